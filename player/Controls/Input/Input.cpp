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
    : layoutRoot_(std::make_shared<toolkit::Grid>()), tbLeadText_(std::make_shared<toolkit::TextBlock>()),
      tbInput_(std::make_shared<toolkit::TextBox>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetColumnDefinitions({toolkit::GridLength::Stars(), toolkit::GridLength::AutoSize()});
    tbLeadText_->SetName("_tbLeadText");
    tbLeadText_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    tbLeadText_->SetFont({"Verdana", 12, false, false});
    tbInput_->SetName("_tbInput");
    tbInput_->SetWidth(300);
    tbInput_->SetBackground(toolkit::SolidBrush(toolkit::Colors::Transparent));
    ApplyThemeStyle(*tbInput_, "TextBoxStyle1");
    tbInput_->SetFont({"Verdana", 12, false, false});
    Current::Font::ApplyFont(Current::Font::FontType::Input, *tbLeadText_);
    Current::Font::ApplyFont(Current::Font::FontType::Input, *tbInput_);
    toolkit::Grid::SetColumn(*tbInput_, 1);
    layoutRoot_->Children().Add(tbLeadText_);
    layoutRoot_->Children().Add(tbInput_);
    SetContent(layoutRoot_);

    Loaded += [this] {
        // The control is loaded again every time it is placed; one key handler is enough.
        if (isInitInputDone_) return;
        isInitInputDone_ = true;
        tbInput_->KeyDown += [this](toolkit::KeyEventArgs& e) { OnKeyDown(e); };
    };
    // Clicks in the line place the caret; two of them must not count as the page's double-click turn.
    tbInput_->MouseLeftButtonUp += [](toolkit::MouseButtonEventArgs& args) { args.Handled = true; };
    tbInput_->LostFocus += [this] {
        if (storyPage_) SetFocus();
    };
    // A page turn takes the box out of the tree for a moment; the focus it held goes without a
    // LostFocus, so the checks start again from here.
    tbInput_->Unloaded += [this] {
        if (storyPage_) SetFocus();
    };
}

void Input::AddInputToStackPanel(toolkit::Panel& hostPanel) {
    auto& children = hostPanel.Children();
    // Standing aside at the end of this panel, it is shown where it stands; else (a first placing,
    // another panel, text added after it) it goes last.
    if (children.Empty() || children[children.Count() - 1].get() != this) {
        if (auto* panel = dynamic_cast<toolkit::Panel*>(Parent())) panel->Children().Remove(*this);
        children.Add(shared_from_this());
    }
    StandAside(false);
    storyPage_ = &hostPanel;
    const double width = hostPanel.ActualWidth() > 0 ? hostPanel.ActualWidth() : hostPanel.Width();
    if (std::isfinite(width) && width > 20) tbInput_->SetWidth(width - 20);
}

void Input::RemoveInputFromStackPanel() {
    if (storyPage_ && Parent() == storyPage_) StandAside(true);
    storyPage_ = nullptr;
}

void Input::StandAside(bool aside) {
    if (standingAside_ == aside) return;
    standingAside_ = aside;
    // Transparent, not hidden: a hidden box would lose the focus.
    SetHeight(aside ? 0 : toolkit::Auto);
    SetOpacity(aside ? 0 : 1);
}

void Input::SetModeNormal() {
    SetMode(false, ">");
}

void Input::SetModeKeyPress() {
    SetMode(true, "");
}

void Input::SetMode(bool singleChar, const char* leadText) {
    isSingleCharMode_ = singleChar;
    tbInput_->SetText("");
    tbInput_->SetIsReadOnly(false);
    tbInput_->SetIsTabStop(true);
    tbInput_->Focus();
    tbLeadText_->SetText(leadText);
    layoutRoot_->SetColumnDefinition(0, toolkit::GridLength::Pixels(tbLeadText_->TextWidth()));
}

void Input::SetFocus() {
    // While the flag is off (a dialog is up) the checks go on, so the line takes the focus back
    // within one check of the dialog closing.
    if (Current::Game::IsInputFocusActive) {
        tbInput_->SetVisibility(toolkit::Visibility::Visible);
        tbInput_->SetIsTabStop(true);
        tbInput_->Focus();
    }
    if (!inputFocusStoryboard_) {
        inputFocusStoryboard_ = toolkit::Owned<toolkit::Storyboard>::Make(FocusCheckMs);
        inputFocusStoryboard_->Completed += [this] { FocusCheck(); };
    }
    if (!inputFocusStoryboard_->IsRunning()) inputFocusStoryboard_->Begin();
}

void Input::FocusCheck() {
    if (!storyPage_) return; // taken off its page: the next placing focuses it again
    auto* host = toolkit::Host::TryCurrent();
    if (host && host->FocusedElement() != tbInput_.get()) SetFocus();
}

std::string Input::KeyText(int key) {
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
    return " ";
}

void Input::ShowHistoryEntry() {
    if (historyPos_ < history_.size())
        tbInput_->SetText(history_[historyPos_], toolkit::TextBox::Caret::ToEnd);
    else
        tbInput_->SetText("");
}

void Input::OnKeyDown(toolkit::KeyEventArgs& e) {
    // A disabled line swallows its keys.
    if (!enableInput_) {
        e.Handled = true;
        return;
    }
    // Whether the line takes keys now is its document's one answer (TakesKeys); a key it cannot take
    // goes on to the document, which keeps it for the line in order. Alone, the line takes keys
    // while it stands in place.
    if (TakesKeys ? !TakesKeys() : standingAside_) return;
    TakeKey(e);
}

void Input::TypeKey(const DocSystem::TypedKey& key) {
    toolkit::KeyEventArgs e{key.Key, toolkit::ModifierNone, false, tbInput_.get(), key.Text};
    TakeKey(e);
    // What the browser would have typed into the box, at its end.
    if (!e.Handled) tbInput_->TypeKey(key.Key, key.Text);
}

void Input::TakeKey(toolkit::KeyEventArgs& e) {
    if (e.Key == Keys::Up) {
        if (historyPos_ < 1) historyPos_ = 1;
        if (!history_.empty()) {
            --historyPos_;
            ShowHistoryEntry();
        } else {
            tbInput_->SetText("");
        }
        e.Handled = true;
        return;
    }
    if (e.Key == Keys::Down) {
        ++historyPos_;
        ShowHistoryEntry();
        if (historyPos_ > history_.size()) historyPos_ = history_.size();
        e.Handled = true;
        return;
    }
    if (e.Key == Keys::F11)
        if (auto* host = toolkit::Host::TryCurrent()) host->ToggleFullScreen();
    if (e.Key != Keys::Enter && !isSingleCharMode_) return;
    // A modifier alone is half of a key still to come (a capital, the glossary's Ctrl): no answer.
    if (isSingleCharMode_ && Keys::IsModifier(e.Key)) return;
    e.Handled = true;
    if (InputEntered.Empty()) return;
    AddHistory(tbInput_->Text());
    const InputEventArgs args{isSingleCharMode_ ? KeyText(e.Key) : tbInput_->Text()};
    InputEntered.Raise(*this, args);
}

void Input::AddHistory(const std::string& line) {
    if (history_.size() >= HistoryLimit) history_.erase(history_.begin());
    history_.push_back(line);
    historyPos_ = history_.size();
}

} // namespace Morvanel::UI::Controls
