#include "Wait.h"

#include "Current/Settings.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls {

namespace {

constexpr std::array<toolkit::Point, 8> DotPlaces{
    {{0, 11}, {3, 3}, {11, 0}, {19, 3}, {22, 11}, {19, 19}, {11, 22}, {3, 19}}};

toolkit::BrushPtr Dot(std::uint8_t alpha) {
    return toolkit::SolidBrush(toolkit::Color::FromArgb(alpha, 0, 0, 0));
}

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
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _waitCanvas(std::make_shared<toolkit::Canvas>()),
      _waitText(std::make_shared<toolkit::TextBlock>("Please wait")),
      _indicatorStoryboard(toolkit::Owned<toolkit::Storyboard>::Make()),
      _storyboardSplitTime(toolkit::Owned<toolkit::Storyboard>::Make(MessagePeriodMs)) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0x80FFFFFF)));

    auto centre = std::make_shared<toolkit::StackPanel>();
    centre->SetOrientation(toolkit::Orientation::Horizontal);
    centre->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    centre->SetVerticalAlignment(toolkit::VerticalAlignment::Center);

    _waitCanvas->SetName("WaitCanvas");
    for (std::size_t k = 0; k < _dots.size(); ++k) {
        auto dot = std::make_shared<toolkit::Ellipse>();
        dot->SetName("Ellipse" + std::to_string(k + 1));
        dot->SetWidth(8);
        dot->SetHeight(8);
        dot->SetFill(Dot(DeclaredAlpha[k]));
        toolkit::Canvas::SetLeft(*dot, DotPlaces[k].X);
        toolkit::Canvas::SetTop(*dot, DotPlaces[k].Y);
        _waitCanvas->Children().Add(dot);
        _dots[k] = dot;

        toolkit::ColorAnimation fill;
        toolkit::Ellipse* target = dot.get();
        fill.Get = [target] { return target->Fill() ? target->Fill()->SolidColor : toolkit::Colors::Black; };
        fill.Set = [target](toolkit::Color c) { target->SetFill(toolkit::SolidBrush(c)); };
        for (std::size_t step = 0; step < SpinnerAlpha.size(); ++step) {
            const std::uint8_t alpha = SpinnerAlpha[(step + SpinnerAlpha.size() - k) % SpinnerAlpha.size()];
            fill.KeyFrames.push_back({static_cast<double>(step) * SpinnerStepMs,
                                      toolkit::Color::FromArgb(alpha, 0, 0, 0),
                                      toolkit::KeyFrameKind::Linear});
        }
        _indicatorStoryboard->Add(std::move(fill));
    }
    _indicatorStoryboard->SetRepeatForever(true);
    centre->Children().Add(_waitCanvas);

    _waitText->SetName("WaitText");
    _waitText->SetFont({"Arial", 20, false, false});
    _waitText->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF333333)));
    _waitText->SetMargin({40, 3, 0, 0});
    centre->Children().Add(_waitText);

    _layoutRoot->Children().Add(centre);
    SetContent(_layoutRoot);
    SetVisibility(toolkit::Visibility::Collapsed);

    _storyboardSplitTime->Completed += [this] { NextMessage(); };
}

void Wait::Show(Start start) {
    _isShowState = true;
    SetVisibility(toolkit::Visibility::Collapsed);
    if (!_messagesSplit) {
        _waitMessages = SplitMessages(Settings::WaitMessages);
        _messagesSplit = true;
    }
    _waitMessagesIdx = 0;
    _waitText->SetText(_waitMessages.front());
    CancelGrace();
    _indicatorStoryboard->Stop();
    if (start == Start::Instantly) {
        Display();
        return;
    }
    _storyboard = toolkit::Owned<toolkit::Storyboard>::Make(GraceDelayMs);
    _storyboard->Completed += [this] {
        _storyboard.Reset();
        Display();
    };
    _storyboard->Begin();
}

void Wait::Hide() {
    _isShowState = false;
    SetVisibility(toolkit::Visibility::Collapsed);
    _indicatorStoryboard->Stop();
}

void Wait::CancelGrace() {
    if (!_storyboard) return;
    _storyboard->Stop();
    _storyboard.Reset();
}

void Wait::Display() {
    if (_isShowState) {
        SetVisibility(toolkit::Visibility::Visible);
        _indicatorStoryboard->Begin();
        _storyboardSplitTime->Begin();
    } else {
        SetVisibility(toolkit::Visibility::Collapsed);
        _indicatorStoryboard->Stop();
    }
}

void Wait::NextMessage() {
    _waitMessagesIdx = (_waitMessagesIdx + 1) % _waitMessages.size();
    _waitText->SetText(_waitMessages[_waitMessagesIdx]);
    if (_isShowState) _storyboardSplitTime->Begin();
}

} // namespace Morvanel::UI::Controls
