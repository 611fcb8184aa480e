#pragma once

#include "toolkit/core/Canvas.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Ellipse.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls {

// The translucent overlay laid over the book while the reader must wait: a spinner of eight dots and
// a message from the WaitMessages setting that changes every 20 s. The delayed form appears only after
// a 2 s grace, so a quick turn never shows it.
class Wait : public toolkit::UserControl {
public:
    static constexpr double GraceDelayMs = 2000;
    static constexpr double MessagePeriodMs = 20000;
    static constexpr double SpinnerStepMs = 150;

    Wait();

    // Shown after the grace delay, or at once (a dialog's save or restore, whose wait is expected).
    enum class Start { AfterGrace, Instantly };
    void Show(Start start = Start::AfterGrace);
    // No longer wanted: collapsed at once, and a pending grace delay shows nothing.
    void Hide();

    bool IsWanted() const { return isShowState_; }
    bool IsSpinning() const { return indicatorStoryboard_->IsRunning(); }
    const std::shared_ptr<toolkit::TextBlock>& WaitText() const { return waitText_; }
    const std::array<std::shared_ptr<toolkit::Ellipse>, 8>& Dots() const { return dots_; }

    // The alpha of each dot (1 to 8) while the spinner stands still.
    static constexpr std::array<std::uint8_t, 8> DeclaredAlpha{0x1E, 0x1E, 0x1E, 0x2E,
                                                               0x3E, 0x6D, 0x9C, 0xCC};
    // The alphas a dot runs through, one step every 150 ms; dot k starts k - 1 steps late.
    static constexpr std::array<std::uint8_t, 8> SpinnerAlpha{0xCC, 0x9C, 0x6D, 0x3E, 0x2E, 0x1E, 0x1E, 0x1E};

private:
    void Display();
    void NextMessage();
    void CancelGrace();

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Canvas> waitCanvas_;
    std::array<std::shared_ptr<toolkit::Ellipse>, 8> dots_;
    std::shared_ptr<toolkit::TextBlock> waitText_;
    toolkit::Owned<toolkit::Storyboard> indicatorStoryboard_;
    toolkit::Owned<toolkit::Storyboard> storyboard_;
    toolkit::Owned<toolkit::Storyboard> storyboardSplitTime_;
    std::vector<std::string> waitMessages_;
    bool messagesSplit_ = false;
    std::size_t waitMessagesIdx_ = 0;
    bool isShowState_ = false;
};

} // namespace Morvanel::UI::Controls
