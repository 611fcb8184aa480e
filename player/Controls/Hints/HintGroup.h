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

    void SetQuestion(const std::string& question) { _txtTitle->SetText(question); }
    // Nothing is shown until the topic is opened.
    void AddHint(const std::string& hint) { _hintTexts.push_back(hint); }
    // Closes an open topic; in any other state nothing happens.
    void Close();

    State GetState() const { return _state; }
    double FullHeight() const { return _fullHeight; }
    double CurrentHeight() const { return _currentHeight; }
    const std::vector<std::string>& HintTexts() const { return _hintTexts; }
    // The hint controls of the open topic, top to bottom.
    std::vector<std::shared_ptr<Hint>> Hints() const;
    toolkit::TextBlock& TitleText() const { return *_txtTitle; }
    toolkit::StackPanel& HintsPanel() const { return *_hintsPanel; }

    // Handed to every hint: the command line takes the focus after a reveal.
    std::function<void()> InputFocus;

    // The reader starts opening this topic.
    toolkit::Event<HintGroup&> HintGroupOpen;

private:
    void Toggle();
    void OnTick();
    void CreateHints();
    void SetAreaHeight(double height);

    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::StackPanel> _mainPanel;
    std::shared_ptr<toolkit::TextBlock> _txtTitle;
    std::shared_ptr<toolkit::StackPanel> _hintsPanel;
    std::vector<std::string> _hintTexts;
    State _state = State::Closed;
    double _fullHeight = 0;
    double _currentHeight = 0;
    std::shared_ptr<Hint> _previousHint;
    // Its Completed slides this group: it goes with the group, even while running.
    toolkit::Owned<toolkit::Storyboard> _ticker;
};

} // namespace Morvanel::UI::Controls::Hints
