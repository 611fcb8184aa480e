/*
 * Several stacked text blocks carry the same string, and storyboards move their colours, offsets
 * and scales between blurred, grey and readable. The constructor builds the blocks at rest and the
 * storyboards, which the enabling and revealing calls then start. TextCopy::Look holds the current
 * values: animations read it and write back through SetColor and SetShape, which pass them on to
 * the block. A mouse release raises Click while the hint is enabled, and a finished reveal hands
 * the focus on.
 */
#include "Hint.h"

#include "Current/Font.h"
#include "Current/Game.h"

#include <limits>

namespace Morvanel::UI::Controls::Hints {

namespace {

using Color = toolkit::Color;

// The reveal's text colour: the Main role's colour, black while the role has none.
Color FinalColor() {
    // Read once per hint, in the constructor, so a later change of the role's colour does not
    // reach a reveal already built.
    const auto& brush = Current::Font::Get(Current::Font::FontType::Main).Color;
    return brush ? brush->SolidColor : Color::FromUInt(0xFF000000);
}

} // namespace

const std::array<Hint::CopyLook, Hint::CopyCount> Hint::RestLooks{{
    {Color::FromUInt(0xE5DBB58E), 0, 0, 1.05},
    {Color::FromUInt(0xE5C49362), 0, 2, 1.05},
    {Color::FromUInt(0xE5E1BE94), 2, 0, 1.05},
    {Color::FromUInt(0xE5D5AE7E), 5, 2, 1.05},
    {Color::FromUInt(0xE5D0A674), 6, 3, 1.05},
    {Color::FromUInt(0xE5D7AF83), -1, 1, 1.05},
}};

Hint::Hint() : layoutRoot_(std::make_shared<toolkit::Grid>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(HintWidth);
    for (std::size_t i = 0; i < CopyCount; ++i) {
        TextCopy& copy = copies_[i];
        copy.Block = std::make_shared<toolkit::TextBlock>();
        copy.Block->SetName("HintTxt" + std::to_string(i + 1));
        copy.Block->SetTextAlignment(toolkit::TextAlignment::Center);
        copy.Block->SetTextWrapping(toolkit::TextWrapping::Wrap);
        copy.Block->SetMargin({0, 0, 0, 4});
        // Size and colour are set after the font role, so that TextSize and the rest look win over
        // whatever the role sets.
        Current::Font::ApplyFont(Current::Font::FontType::MainItalic, *copy.Block);
        copy.Block->SetFontSize(TextSize);
        copy.Block->SetRenderTransformOrigin({0.5, 0.5});
        copy.Look = RestLooks[i];
        SetColor(copy, copy.Look.Color);
        SetShape(copy);
        layoutRoot_->Children().Add(copy.Block);
    }
    SetContent(layoutRoot_);
    SetCursor(toolkit::Cursor::Arrow);

    const Color final = FinalColor();
    reveal_ = MakeStoryboard({{{final, 2, 2, 1},
                               {Transparent, 2, 2, 1},
                               {Transparent, 2, 2, 1},
                               {Transparent, 2, 2, 1},
                               {Transparent, 2, 2, 1},
                               {Transparent, 0, 0, 1}}},
                             Moves::ColorsAndShape);
    enable_ = MakeStoryboard(RestLooks, Moves::ColorsOnly);
    std::array<CopyLook, CopyCount> grey;
    // Offsets and scale stay at their defaults here; ColorsOnly skips them, so greying a hint
    // leaves its copies where they are.
    grey.fill({DisabledColor});
    disable_ = MakeStoryboard(grey, Moves::ColorsOnly);

    reveal_->Completed += [this] {
        // The flag goes up before the callback runs, because MouseEnter has lowered it while the
        // pointer is over the hint.
        Current::Game::IsInputFocusActive = true;
        if (InputFocus) InputFocus();
    };
    MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (!enabled_ || Click.Empty()) return;
        Click.Raise(*this);
        args.Handled = true;
    };
    // While the reader aims at the hint the command line must not take the focus away.
    MouseEnter += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = false; };
    MouseLeave += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = true; };
}

void Hint::SetText(const std::string& text) {
    for (TextCopy& copy : copies_)
        copy.Block->SetText(text);
}

void Hint::SetIsHintEnabled(bool enabled) {
    enabled_ = enabled;
    // Clicks follow the new state at once, while the colours take 500 ms to catch up.
    Start(enabled ? enable_ : disable_);
    SetCursor(enabled ? toolkit::Cursor::Hand : toolkit::Cursor::Arrow);
}

void Hint::RevealHint() {
    Start(reveal_);
    // The next hint is enabled as the reveal starts, not when it ends; with no next hint, or one
    // already destroyed, nothing happens.
    if (auto next = NextHint()) next->SetIsHintEnabled(true);
}

void Hint::Start(const toolkit::Owned<toolkit::Storyboard>& storyboard) {
    // A second call 200 ms into a run is ignored, so the run goes on rather than starting over.
    if (!storyboard->IsRunning()) storyboard->Begin();
}

void Hint::SetColor(TextCopy& copy, Color color) {
    copy.Look.Color = color;
    copy.Block->SetForeground(toolkit::SolidBrush(color));
}

void Hint::SetShape(TextCopy& copy) {
    toolkit::CompositeTransform transform;
    transform.ScaleX = transform.ScaleY = copy.Look.Scale;
    transform.TranslateX = copy.Look.X;
    transform.TranslateY = copy.Look.Y;
    copy.Block->SetRenderTransform(transform);
}

void Hint::SetCursor(toolkit::Cursor cursor) {
    for (TextCopy& copy : copies_)
        copy.Block->SetCursor(cursor);
}

toolkit::Owned<toolkit::Storyboard> Hint::MakeStoryboard(const std::array<CopyLook, CopyCount>& targets,
                                                         Moves moves) {
    auto storyboard = toolkit::Owned<toolkit::Storyboard>::Make();
    for (std::size_t i = 0; i < CopyCount; ++i) {
        // The pointer stays valid because copies_ is an array inside the hint, which also owns the
        // storyboards using it.
        TextCopy* copy = &copies_[i];
        const CopyLook& target = targets[i];
        storyboard->Add(toolkit::ColorAnimation{[copy] { return copy->Look.Color; },
                                                [this, copy](Color c) { SetColor(*copy, c); },
                                                {{StoryboardMs, target.Color}}});
        if (moves == Moves::ColorsOnly) continue;
        // Makes the getter and setter for one CopyLook field. The setter rebuilds the whole
        // transform, since X, Y and Scale are animated separately but applied together.
        const auto shape = [this, copy](double CopyLook::*field) {
            return std::make_pair([copy, field] { return copy->Look.*field; },
                                  [this, copy, field](double v) {
                                      copy->Look.*field = v;
                                      SetShape(*copy);
                                  });
        };
        // For the fourth copy the reveal moves X from 5 to 2, keeps Y at 2 and takes Scale from
        // 1.05 to 1.
        for (auto [field, to] : {std::pair{&CopyLook::X, target.X}, std::pair{&CopyLook::Y, target.Y},
                                 std::pair{&CopyLook::Scale, target.Scale}}) {
            auto [get, set] = shape(field);
            storyboard->Add(toolkit::DoubleAnimation{get, set, {{StoryboardMs, to}}});
        }
    }
    return storyboard;
}

} // namespace Morvanel::UI::Controls::Hints
