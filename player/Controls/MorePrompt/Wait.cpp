/*
 * Builds the waiting overlay and drives it with three storyboards: an endless spinner, a grace
 * delay and a message timer. Show goes back to the first message and reaches Display at once or
 * when the grace delay completes; Display makes the overlay visible and starts spinner and message
 * timer. Hide clears isShowState_, which Display and NextMessage check, and stops all three.
 */
#include "Wait.h"

#include "Current/Settings.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls {

namespace {

// Left and top of each 8-pixel dot, clockwise from the left: (11, 0) is the top, (22, 11) the
// right. The spinner's direction comes from this order.
constexpr std::array<toolkit::Point, 8> DotPlaces{
    {{0, 11}, {3, 3}, {11, 0}, {19, 3}, {22, 11}, {19, 19}, {11, 22}, {3, 19}}};

toolkit::BrushPtr Dot(std::uint8_t alpha) {
    return toolkit::SolidBrush(toolkit::Color::FromArgb(alpha, 0, 0, 0));
}

// Gives at least one piece, even for an empty text, which Show's front() and NextMessage's modulo
// rely on. "one|two" gives "one" up to the bar at 3, then the rest from 4; a bar at the end adds
// an empty piece.
std::vector<std::string> SplitMessages(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        pieces.push_back(text.substr(start, bar - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

Wait::Wait()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), waitCanvas_(std::make_shared<toolkit::Canvas>()),
      waitText_(std::make_shared<toolkit::TextBlock>("Please wait")),
      indicatorStoryboard_(toolkit::Owned<toolkit::Storyboard>::Make()),
      storyboardSplitTime_(toolkit::Owned<toolkit::Storyboard>::Make(MessagePeriodMs)) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0x80FFFFFF)));

    auto centre = std::make_shared<toolkit::StackPanel>();
    centre->SetOrientation(toolkit::Orientation::Horizontal);
    centre->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    centre->SetVerticalAlignment(toolkit::VerticalAlignment::Center);

    waitCanvas_->SetName("WaitCanvas");
    for (std::size_t k = 0; k < dots_.size(); ++k) {
        auto dot = std::make_shared<toolkit::Ellipse>();
        dot->SetName("Ellipse" + std::to_string(k + 1));
        dot->SetWidth(8);
        dot->SetHeight(8);
        dot->SetFill(Dot(DeclaredAlpha[k]));
        toolkit::Canvas::SetLeft(*dot, DotPlaces[k].X);
        toolkit::Canvas::SetTop(*dot, DotPlaces[k].Y);
        waitCanvas_->Children().Add(dot);
        dots_[k] = dot;

        toolkit::ColorAnimation fill;
        toolkit::Ellipse* target = dot.get();
        fill.Get = [target] { return target->Fill() ? target->Fill()->SolidColor : toolkit::Colors::Black; };
        fill.Set = [target](toolkit::Color c) { target->SetFill(toolkit::SolidBrush(c)); };
        for (std::size_t step = 0; step < SpinnerAlpha.size(); ++step) {
            // Adding the size before taking k off keeps the unsigned index from going below zero.
            // For k = 1, step 0 gives 7 (0x1E) and step 1 gives 0 (0xCC).
            const std::uint8_t alpha = SpinnerAlpha[(step + SpinnerAlpha.size() - k) % SpinnerAlpha.size()];
            fill.KeyFrames.push_back({static_cast<double>(step) * SpinnerStepMs,
                                      toolkit::Color::FromArgb(alpha, 0, 0, 0),
                                      toolkit::KeyFrameKind::Linear});
        }
        indicatorStoryboard_->Add(std::move(fill));
    }
    indicatorStoryboard_->SetRepeatForever(true);
    centre->Children().Add(waitCanvas_);

    waitText_->SetName("WaitText");
    waitText_->SetFont({"Arial", 20, false, false});
    waitText_->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF333333)));
    waitText_->SetMargin({40, 3, 0, 0});
    centre->Children().Add(waitText_);

    layoutRoot_->Children().Add(centre);
    SetContent(layoutRoot_);
    SetVisibility(toolkit::Visibility::Collapsed);

    storyboardSplitTime_->Completed += [this] { NextMessage(); };
}

void Wait::Show(Start start) {
    isShowState_ = true;
    SetVisibility(toolkit::Visibility::Collapsed);
    // Split at the first Show, not in the constructor, so the setting can still be filled after
    // the overlay is built; later changes to it are not read.
    if (!messagesSplit_) {
        waitMessages_ = SplitMessages(Settings::WaitMessages);
        messagesSplit_ = true;
    }
    waitMessagesIdx_ = 0;
    waitText_->SetText(waitMessages_.front());
    // Needed before either start: a grace delay left from an earlier Show would otherwise end in a
    // second Display.
    CancelGrace();
    indicatorStoryboard_->Stop();
    if (start == Start::Instantly) {
        Display();
        return;
    }
    storyboard_ = toolkit::Owned<toolkit::Storyboard>::Make(GraceDelayMs);
    storyboard_->Completed += [this] {
        storyboard_.Reset();
        Display();
    };
    storyboard_->Begin();
}

void Wait::Hide() {
    isShowState_ = false;
    SetVisibility(toolkit::Visibility::Collapsed);
    // Nothing of a hidden overlay goes on running: each would keep the page awake for its length.
    CancelGrace();
    indicatorStoryboard_->Stop();
    storyboardSplitTime_->Stop();
}

// storyboard_ is held only while a grace delay is pending, so null means nothing to cancel.
void Wait::CancelGrace() {
    if (!storyboard_) return;
    storyboard_->Stop();
    storyboard_.Reset();
}

void Wait::Display() {
    if (isShowState_) {
        SetVisibility(toolkit::Visibility::Visible);
        indicatorStoryboard_->Begin();
        storyboardSplitTime_->Begin();
    } else {
        SetVisibility(toolkit::Visibility::Collapsed);
        indicatorStoryboard_->Stop();
    }
}

// One timer run lasts one message, so it is begun again here while the overlay is wanted. The
// index wraps: with three messages, 2 goes to 0.
void Wait::NextMessage() {
    waitMessagesIdx_ = (waitMessagesIdx_ + 1) % waitMessages_.size();
    waitText_->SetText(waitMessages_[waitMessagesIdx_]);
    if (isShowState_) storyboardSplitTime_->Begin();
}

} // namespace Morvanel::UI::Controls
