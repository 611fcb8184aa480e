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
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _mainPanel(std::make_shared<toolkit::StackPanel>()),
      _txtTitle(std::make_shared<toolkit::TextBlock>()), _hintsPanel(std::make_shared<toolkit::StackPanel>()),
      _ticker(toolkit::Owned<toolkit::Storyboard>::Make(TickMs)) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(GroupWidth);
    _mainPanel->SetName("MainPanel");
    _txtTitle->SetName("TxtTitle");
    _txtTitle->SetTextAlignment(toolkit::TextAlignment::Center);
    _txtTitle->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _txtTitle->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _txtTitle->SetMargin({0, 5, 0, 0});
    _txtTitle->SetCursor(toolkit::Cursor::Hand);
    Current::Font::ApplyFont(Current::Font::FontType::Main, *_txtTitle);
    _hintsPanel->SetName("HintsPanel");
    SetAreaHeight(0);
    _mainPanel->Children().Add(_txtTitle);
    _mainPanel->Children().Add(_hintsPanel);
    _layoutRoot->Children().Add(_mainPanel);
    SetContent(_layoutRoot);

    _txtTitle->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        Toggle();
    };
    _ticker->Completed += [this] { OnTick(); };
}

void HintGroup::Close() {
    if (_state == State::Open) Toggle();
}

std::vector<std::shared_ptr<Hint>> HintGroup::Hints() const {
    std::vector<std::shared_ptr<Hint>> hints;
    for (std::size_t i = 0; i < _hintsPanel->Children().Count(); ++i)
        if (auto hint = std::dynamic_pointer_cast<Hint>(_hintsPanel->Children()[i])) hints.push_back(hint);
    return hints;
}

void HintGroup::Toggle() {
    switch (_state) {
    case State::Opening:
    case State::Closing:
        return;
    case State::Closed:
        HintGroupOpen.Raise(*this);
        CreateHints();
        _state = State::Opening;
        break;
    case State::Open:
        _state = State::Closing;
        break;
    }
    _ticker->Begin();
}

void HintGroup::OnTick() {
    if (_state == State::Opening) {
        if (_currentHeight < _fullHeight) {
            _currentHeight += Step;
            if (_currentHeight >= _fullHeight) _currentHeight = _fullHeight;
        }
        SetAreaHeight(_currentHeight);
        if (_currentHeight < _fullHeight)
            _ticker->Begin();
        else
            _state = State::Open;
    } else if (_state == State::Closing) {
        if (_currentHeight > 0) {
            _currentHeight -= Step;
            if (_currentHeight <= 0) _currentHeight = 0;
        }
        SetAreaHeight(_currentHeight);
        if (_currentHeight > 0) {
            _ticker->Begin();
        } else {
            _previousHint.reset();
            _hintsPanel->Children().Clear();
            _fullHeight = 0;
            _state = State::Closed;
        }
    }
}

void HintGroup::CreateHints() {
    for (const std::string& text : _hintTexts) {
        auto hint = std::make_shared<Hint>();
        hint->SetText(text);
        hint->InputFocus = [this] {
            if (InputFocus) InputFocus();
        };
        Hint* self = hint.get();
        hint->Click += [self](Hint&) { self->RevealHint(); };
        _hintsPanel->Children().Add(hint);
        if (!_previousHint) {
            hint->SetIsHintEnabled(true);
        } else {
            hint->SetIsHintEnabled(false);
            _previousHint->SetNextHint(hint);
        }
        // The area is still shut, so the hint is measured on its own at the area's width.
        hint->Measure({GroupWidth, std::numeric_limits<double>::infinity()});
        const toolkit::TextBlock& first = hint->Copy(0);
        double height = first.DesiredSize().Height - first.Margin().Top - first.Margin().Bottom;
        if (!(height > 0)) height = EmptyHintHeight;
        _fullHeight += height + HintGap;
        _previousHint = hint;
    }
}

void HintGroup::SetAreaHeight(double height) {
    _hintsPanel->SetHeight(height);
    _hintsPanel->SetClip(toolkit::Geometry::FromRect({-SideRoom, 0, GroupWidth + 2 * SideRoom, height}));
}

} // namespace Morvanel::UI::Controls::Hints
