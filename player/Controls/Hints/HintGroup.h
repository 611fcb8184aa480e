#pragma once

#include "Hint.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls::Hints {

// One hint topic: its title line and, below it, its hints, which slide open and shut 25 px every
// 100 ms. Hint controls exist only while the topic is open; every opening starts unrevealed.
class HintGroup : public toolkit::UserControl {
public:
    enum class State : std::int32_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };
    static constexpr double GroupWidth = 280;
    static constexpr double TickMs = 100;
    static constexpr double Step = 25;
    // Counted for a hint whose first copy has no height.
    static constexpr double EmptyHintHeight = 20;
    static constexpr double HintGap = 5;

    HintGroup();

    void SetQuestion(const std::string& question) { txtTitle_->SetText(question); }
    // Nothing is shown until the topic is opened.
    void AddHint(const std::string& hint) { hintTexts_.push_back(hint); }
    // Closes an open topic; in any other state nothing happens.
    void Close();

    State GetState() const { return state_; }
    double FullHeight() const { return fullHeight_; }
    double CurrentHeight() const { return currentHeight_; }
    const std::vector<std::string>& HintTexts() const { return hintTexts_; }
    // The hint controls of the open topic, top to bottom.
    std::vector<std::shared_ptr<Hint>> Hints() const;
    toolkit::TextBlock& TitleText() const { return *txtTitle_; }
    toolkit::StackPanel& HintsPanel() const { return *hintsPanel_; }

    // Handed to every hint: the command line takes the focus after a reveal.
    std::function<void()> InputFocus;

    // The reader starts opening this topic.
    toolkit::Event<HintGroup&> HintGroupOpen;

private:
    void Toggle();
    void OnTick();
    void CreateHints();
    void SetAreaHeight(double height);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::StackPanel> mainPanel_;
    std::shared_ptr<toolkit::TextBlock> txtTitle_;
    std::shared_ptr<toolkit::StackPanel> hintsPanel_;
    std::vector<std::string> hintTexts_;
    State state_ = State::Closed;
    double fullHeight_ = 0;
    double currentHeight_ = 0;
    std::shared_ptr<Hint> previousHint_;
    // Its Completed slides this group: it goes with the group, even while running.
    toolkit::Owned<toolkit::Storyboard> ticker_;
};

} // namespace Morvanel::UI::Controls::Hints
