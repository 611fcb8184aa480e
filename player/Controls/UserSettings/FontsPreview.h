#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/TextBlock.h"

#include <memory>

namespace Morvanel::UI::Controls::UserSettings {

// The settings form's preview: the right-hand book page picture, tinted by the chosen page colour,
// with one sample line per text role. The form sets the lines' fonts and the tint itself.
class FontsPreview : public toolkit::UserControl {
public:
    static constexpr double PreviewWidth = 400;
    static constexpr double PreviewHeight = 170;

    FontsPreview();

    toolkit::Grid& PageColorizer() { return *pageColorizer_; }
    toolkit::TextBlock& TbHeader() { return *tbHeader_; }
    toolkit::TextBlock& TbHeadline() { return *tbHeadline_; }
    toolkit::TextBlock& TbText() { return *tbText_; }
    toolkit::TextBlock& TbInput() { return *tbInput_; }
    toolkit::TextBlock& TbFooter() { return *tbFooter_; }
    toolkit::TextBlock& TbConversation() { return *tbConversation_; }

private:
    std::shared_ptr<toolkit::Grid> pageColorizer_;
    std::shared_ptr<toolkit::TextBlock> tbHeader_, tbHeadline_, tbText_, tbInput_, tbFooter_, tbConversation_;
};

} // namespace Morvanel::UI::Controls::UserSettings
