#pragma once

#include "HintGroup.h"

#include "Controls/Book/TextButton.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls::Hints {

// The hints of the story-aid page: the title, one group per topic (opening one closes the others)
// and the "Close" button. Every new hint text from the story rebuilds it.
class HintPage : public toolkit::UserControl {
public:
    static constexpr double PageWidth = 280;

    HintPage();

    // Empties the page and builds it from the story's hint text. Text that is not well-formed XML, or
    // a hints or topic element without a title, throws std::runtime_error; the groups added before
    // the fault stay.
    void AddHints(std::string_view channelData);

    const std::vector<std::shared_ptr<HintGroup>>& Groups() const { return groups_; }
    std::string Title() const { return txtTitle_->Text(); }
    TextButton& CloseButton() const { return *btnClose_; }

    // Handed to every hint: the command line takes the focus after a reveal (Document.InputFocus).
    std::function<void()> InputFocus;

    // The "Close" button was clicked: the story-aid page hides the hints.
    toolkit::Event<HintPage&> CloseClick;

private:
    void AddGroup(const std::shared_ptr<HintGroup>& group);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::StackPanel> mainPanel_;
    std::shared_ptr<toolkit::TextBlock> txtTitle_;
    std::shared_ptr<toolkit::StackPanel> hintsPanel_;
    std::shared_ptr<TextButton> btnClose_;
    std::vector<std::shared_ptr<HintGroup>> groups_;
};

} // namespace Morvanel::UI::Controls::Hints
