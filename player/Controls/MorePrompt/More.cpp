#include "More.h"

#include "Current/Font.h"

namespace Morvanel::UI::Controls {

More::More(KeyPressSubscriber keyPress)
    : _keyPress(std::move(keyPress)), _layoutRoot(std::make_shared<toolkit::Grid>()),
      _tbMore(std::make_shared<toolkit::TextBlock>()) {
    _layoutRoot->SetName("LayoutRoot");
    _tbMore->SetName("TBMore");
    _tbMore->SetFont({"Verdana", 10, true, false});
    Current::Font::ApplyFont(Current::Font::FontType::Headline, *_tbMore);
    _tbMore->SetFontSize(14);
    _tbMore->SetMargin({5, 3, 0, 0});
    _layoutRoot->Children().Add(_tbMore);
    SetContent(_layoutRoot);
    SetVisibility(toolkit::Visibility::Collapsed);
    // The armed prompt holds the focus: the released key then travels up to the surface whose keys
    // the keyboard hub follows. Nothing else may hold it then (the command line has left the page).
    SetIsTabStop(true);
    Loaded += [this] {
        if (_tbMore->Text().empty()) _tbMore->SetText("<More>");
    };
}

void More::Show() {
    if (!_delaysb) {
        _delaysb = toolkit::Owned<toolkit::Storyboard>::Make(ArmingDelayMs);
        _delaysb->Completed += [this] { Arm(); };
    }
    if (_delaysb->IsRunning()) _delaysb->Stop();
    _delaysb->Begin();
}

void More::Arm() {
    if (!_keyPressSubscription.Connected() && _keyPress)
        _keyPressSubscription = _keyPress([this] { OnKeyPress(); });
    _isShown = true;
    SetVisibility(toolkit::Visibility::Visible);
    Focus();
}

void More::OnKeyPress() {
    if (_isShown && !Press.Empty()) Press.Raise(*this);
}

void More::Hide() {
    // A pending arming delay would show the prompt again after it was hidden.
    if (_delaysb) _delaysb->Stop();
    _keyPressSubscription.Reset();
    _isShown = false;
    SetVisibility(toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls
