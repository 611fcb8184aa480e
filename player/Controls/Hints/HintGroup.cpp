/*
 * A click on the title line slides a list of hints open or shut. Toggle picks the direction and
 * starts ticker_, which OnTick begins again until currentHeight_ reaches fullHeight_ or 0. Opening
 * first builds the hints from the stored texts, because their measured heights make up
 * fullHeight_; the end of closing discards them. state_ decides what a click or a tick does.
 */
#include "HintGroup.h"

#include "Current/Font.h"

#include "toolkit/core/Geometry.h"

#include <limits>

namespace Morvanel::UI::Controls::Hints {

namespace {
// The hints area cuts off what lies below its height; the copies' offsets and enlargement may reach
// a little beyond its sides.
constexpr double SideRoom = 40;
} // namespace

HintGroup::HintGroup()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), mainPanel_(std::make_shared<toolkit::StackPanel>()),
      txtTitle_(std::make_shared<toolkit::TextBlock>()), hintsPanel_(std::make_shared<toolkit::StackPanel>()),
      ticker_(toolkit::Owned<toolkit::Storyboard>::Make(TickMs)) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(GroupWidth);
    mainPanel_->SetName("MainPanel");
    txtTitle_->SetName("TxtTitle");
    txtTitle_->SetTextAlignment(toolkit::TextAlignment::Center);
    txtTitle_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    txtTitle_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    txtTitle_->SetMargin({0, 5, 0, 0});
    txtTitle_->SetCursor(toolkit::Cursor::Hand);
    Current::Font::ApplyFont(Current::Font::FontType::Main, *txtTitle_);
    hintsPanel_->SetName("HintsPanel");
    SetAreaHeight(0);
    mainPanel_->Children().Add(txtTitle_);
    mainPanel_->Children().Add(hintsPanel_);
    layoutRoot_->Children().Add(mainPanel_);
    SetContent(layoutRoot_);

    txtTitle_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        Toggle();
    };
    ticker_->Completed += [this] { OnTick(); };
}

void HintGroup::Close() {
    if (state_ == State::Open) Toggle();
}

std::vector<std::shared_ptr<Hint>> HintGroup::Hints() const {
    std::vector<std::shared_ptr<Hint>> hints;
    for (std::size_t i = 0; i < hintsPanel_->Children().Count(); ++i)
        if (auto hint = std::dynamic_pointer_cast<Hint>(hintsPanel_->Children()[i])) hints.push_back(hint);
    return hints;
}

void HintGroup::Toggle() {
    switch (state_) {
    case State::Opening:
    case State::Closing:
        return;
    case State::Closed:
        // Raised while state_ is still Closed, so a listener that calls Close on every group
        // leaves this one alone.
        HintGroupOpen.Raise(*this);
        CreateHints();
        state_ = State::Opening;
        break;
    case State::Open:
        state_ = State::Closing;
        break;
    }
    ticker_->Begin();
}

// With a full height of 60, opening passes through 25, 50 and 60, and closing through 35, 10 and
// 0; the clamps replace 75 and -15. Without hints the full height is 0, and the first tick already
// ends the opening.
void HintGroup::OnTick() {
    if (state_ == State::Opening) {
        if (currentHeight_ < fullHeight_) {
            currentHeight_ += Step;
            if (currentHeight_ >= fullHeight_) currentHeight_ = fullHeight_;
        }
        SetAreaHeight(currentHeight_);
        if (currentHeight_ < fullHeight_)
            ticker_->Begin();
        else
            state_ = State::Open;
    } else if (state_ == State::Closing) {
        if (currentHeight_ > 0) {
            currentHeight_ -= Step;
            if (currentHeight_ <= 0) currentHeight_ = 0;
        }
        SetAreaHeight(currentHeight_);
        if (currentHeight_ > 0) {
            ticker_->Begin();
        } else {
            // These resets prepare the next opening: a leftover previousHint_ would make the new
            // first hint start disabled, and CreateHints adds to fullHeight_ rather than setting
            // it.
            previousHint_.reset();
            hintsPanel_->Children().Clear();
            fullHeight_ = 0;
            state_ = State::Closed;
        }
    }
}

void HintGroup::CreateHints() {
    for (const std::string& text : hintTexts_) {
        auto hint = std::make_shared<Hint>();
        hint->SetText(text);
        hint->InputFocus = [this] {
            if (InputFocus) InputFocus();
        };
        // A raw pointer, since a shared_ptr held by the hint's own handler would keep the hint
        // alive for good.
        Hint* self = hint.get();
        hint->Click += [self](Hint&) { self->RevealHint(); };
        hintsPanel_->Children().Add(hint);
        if (!previousHint_) {
            hint->SetIsHintEnabled(true);
        } else {
            hint->SetIsHintEnabled(false);
            previousHint_->SetNextHint(hint);
        }
        // The area is still shut, so the hint is measured on its own at the area's width.
        hint->Measure({GroupWidth, std::numeric_limits<double>::infinity()});
        // The copies share text, font and margin, so one stands for all. A desired height of 34
        // less the bottom margin of 4 gives 30, and with its gap the hint adds 35.
        const toolkit::TextBlock& first = hint->Copy(0);
        double height = first.DesiredSize().Height - first.Margin().Top - first.Margin().Bottom;
        if (!(height > 0)) height = EmptyHintHeight;
        fullHeight_ += height + HintGap;
        previousHint_ = hint;
    }
}

void HintGroup::SetAreaHeight(double height) {
    hintsPanel_->SetHeight(height);
    // The rectangle spans -40 to 320. A copy 280 wide at scale 1.05 sticks out 7 on either side,
    // and an offset of 6 brings that to 13.
    hintsPanel_->SetClip(toolkit::Geometry::FromRect({-SideRoom, 0, GroupWidth + 2 * SideRoom, height}));
}

} // namespace Morvanel::UI::Controls::Hints
