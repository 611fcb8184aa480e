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

    toolkit::Grid& PageColorizer() { return *_pageColorizer; }
    toolkit::TextBlock& TbHeader() { return *_tbHeader; }
    toolkit::TextBlock& TbHeadline() { return *_tbHeadline; }
    toolkit::TextBlock& TbText() { return *_tbText; }
    toolkit::TextBlock& TbInput() { return *_tbInput; }
    toolkit::TextBlock& TbFooter() { return *_tbFooter; }
    toolkit::TextBlock& TbConversation() { return *_tbConversation; }

private:
    std::shared_ptr<toolkit::Grid> _pageColorizer;
    std::shared_ptr<toolkit::TextBlock> _tbHeader, _tbHeadline, _tbText, _tbInput, _tbFooter, _tbConversation;
};

} // namespace Morvanel::UI::Controls::UserSettings
