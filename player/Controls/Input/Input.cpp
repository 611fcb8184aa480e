#include "Input.h"

#include "Controls/Book/ThemeStyle.h"
#include "Current/Font.h"
#include "Current/Game.h"

#include "toolkit/core/Host.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/Panel.h"

#include <cmath>

namespace Morvanel::UI::Controls {

namespace {
namespace Keys = toolkit::Keys;
} // namespace

Input::Input()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _tbLeadText(std::make_shared<toolkit::TextBlock>()),
      _tbInput(std::make_shared<toolkit::TextBox>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetColumnDefinitions({toolkit::GridLength::Stars(), toolkit::GridLength::AutoSize()});
    _tbLeadText->SetName("_tbLeadText");
    _tbLeadText->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _tbLeadText->SetFont({"Verdana", 12, false, false});
    _tbInput->SetName("_tbInput");
    _tbInput->SetWidth(300);
    _tbInput->SetBackground(toolkit::SolidBrush(toolkit::Colors::Transparent));
    ApplyThemeStyle(*_tbInput, "TextBoxStyle1");
    _tbInput->SetFont({"Verdana", 12, false, false});
    Current::Font::ApplyFont(Current::Font::FontType::Input, *_tbLeadText);
    Current::Font::ApplyFont(Current::Font::FontType::Input, *_tbInput);
    toolkit::Grid::SetColumn(*_tbInput, 1);
    _layoutRoot->Children().Add(_tbLeadText);
    _layoutRoot->Children().Add(_tbInput);
    SetContent(_layoutRoot);

    Loaded += [this] {
        // The control is loaded again every time it is placed; one key handler is enough.
        if (_isInitInputDone) return;
        _isInitInputDone = true;
        _tbInput->KeyDown += [this](toolkit::KeyEventArgs& e) { OnKeyDown(e); };
    };
    // Clicks in the line place the caret; two of them must not count as the page's double-click turn.
    _tbInput->MouseLeftButtonUp += [](toolkit::MouseButtonEventArgs& args) { args.Handled = true; };
    _tbInput->LostFocus += [this] {
        if (_storyPage) SetFocus();
    };
    // A page turn takes the box out of the tree for a moment; the focus it held goes without a
    // LostFocus, so the checks start again from here.
    _tbInput->Unloaded += [this] {
        if (_storyPage) SetFocus();
    };
}

void Input::AddInputToStackPanel(toolkit::Panel& hostPanel) {
    _storyPage = &hostPanel;
    hostPanel.Children().Add(shared_from_this());
    const double width = hostPanel.ActualWidth() > 0 ? hostPanel.ActualWidth() : hostPanel.Width();
    if (std::isfinite(width) && width > 20) _tbInput->SetWidth(width - 20);
}

void Input::RemoveInputFromStackPanel() {
    if (_storyPage && _storyPage->Children().Contains(*this)) _storyPage->Children().Remove(*this);
    _storyPage = nullptr;
}

void Input::SetModeNormal() {
    SetMode(false, ">");
}

void Input::SetModeKeyPress() {
    SetMode(true, "");
}

void Input::SetMode(bool singleChar, const char* leadText) {
    _isSingleCharMode = singleChar;
    _tbInput->SetText("");
    _tbInput->SetIsReadOnly(false);
    _tbInput->SetIsTabStop(true);
    _tbInput->Focus();
    _tbLeadText->SetText(leadText);
    _layoutRoot->SetColumnDefinition(0, toolkit::GridLength::Pixels(_tbLeadText->TextWidth()));
}

void Input::SetFocus() {
    // While the flag is off (a dialog is up) the checks go on, so the line takes the focus back
    // within one check of the dialog closing.
    if (Current::Game::IsInputFocusActive) {
        _tbInput->SetVisibility(toolkit::Visibility::Visible);
        _tbInput->SetIsTabStop(true);
        _tbInput->Focus();
    }
    if (!_inputFocusStoryboard) {
        _inputFocusStoryboard = toolkit::Owned<toolkit::Storyboard>::Make(FocusCheckMs);
        _inputFocusStoryboard->Completed += [this] { FocusCheck(); };
    }
    if (!_inputFocusStoryboard->IsRunning()) _inputFocusStoryboard->Begin();
}

void Input::FocusCheck() {
    if (!_storyPage) return; // taken off its page: the next placing focuses it again
    auto* host = toolkit::Host::TryCurrent();
    if (host && host->FocusedElement() != _tbInput.get()) SetFocus();
}

std::string Input::KeyText(int key) {
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    return " ";
}

void Input::ShowHistoryEntry() {
    if (_historyPos < _history.size())
        _tbInput->SetText(_history[_historyPos], toolkit::TextBox::Caret::ToEnd);
    else
        _tbInput->SetText("");
}

void Input::OnKeyDown(toolkit::KeyEventArgs& e) {
    // A dialog over the book owns the keys, even one that the line still holds the focus under.
    if (!_enableInput || Current::Game::IsDialogUp()) {
        e.Handled = true;
        return;
    }
    if (e.Key == Keys::Up) {
        if (_historyPos < 1) _historyPos = 1;
        if (!_history.empty()) {
            --_historyPos;
            ShowHistoryEntry();
        } else {
            _tbInput->SetText("");
        }
        e.Handled = true;
        return;
    }
    if (e.Key == Keys::Down) {
        ++_historyPos;
        ShowHistoryEntry();
        if (_historyPos > _history.size()) _historyPos = _history.size();
        e.Handled = true;
        return;
    }
    if (e.Key == Keys::F11)
        if (auto* host = toolkit::Host::TryCurrent()) host->ToggleFullScreen();
    if (e.Key != Keys::Enter && !_isSingleCharMode) return;
    e.Handled = true;
    if (InputEntered.Empty()) return;
    AddHistory(_tbInput->Text());
    const InputEventArgs args{_isSingleCharMode ? KeyText(e.Key) : _tbInput->Text()};
    InputEntered.Raise(*this, args);
}

void Input::AddHistory(const std::string& line) {
    if (_history.size() >= HistoryLimit) _history.erase(_history.begin());
    _history.push_back(line);
    _historyPos = _history.size();
}

} // namespace Morvanel::UI::Controls
