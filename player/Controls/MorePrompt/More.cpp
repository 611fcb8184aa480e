#include "More.h"

#include "Current/Font.h"

namespace Morvanel::UI::Controls {

More::More(KeyPressSubscriber keyPress)
    : keyPress_(std::move(keyPress)), layoutRoot_(std::make_shared<toolkit::Grid>()),
      tbMore_(std::make_shared<toolkit::TextBlock>()) {
    layoutRoot_->SetName("LayoutRoot");
    tbMore_->SetName("TBMore");
    tbMore_->SetFont({"Verdana", 10, true, false});
    Current::Font::ApplyFont(Current::Font::FontType::Headline, *tbMore_);
    tbMore_->SetFontSize(14);
    tbMore_->SetMargin({5, 3, 0, 0});
    layoutRoot_->Children().Add(tbMore_);
    SetContent(layoutRoot_);
    SetVisibility(toolkit::Visibility::Collapsed);
    // The armed prompt holds the focus: the released key then travels up to the surface whose keys
    // the keyboard hub follows. Nothing else may hold it then (the command line has left the page).
    SetIsTabStop(true);
    Loaded += [this] {
        if (tbMore_->Text().empty()) tbMore_->SetText("<More>");
    };
}

void More::Show() {
    if (!delaysb_) {
        delaysb_ = toolkit::Owned<toolkit::Storyboard>::Make(ArmingDelayMs);
        delaysb_->Completed += [this] { Arm(); };
    }
    if (delaysb_->IsRunning()) delaysb_->Stop();
    delaysb_->Begin();
}

void More::Arm() {
    if (!keyPressSubscription_.Connected() && keyPress_)
        keyPressSubscription_ = keyPress_([this] { OnKeyPress(); });
    isShown_ = true;
    SetVisibility(toolkit::Visibility::Visible);
    Focus();
}

void More::OnKeyPress() {
    if (isShown_ && !Press.Empty()) Press.Raise(*this);
}

void More::Hide() {
    // A pending arming delay would show the prompt again after it was hidden.
    if (delaysb_) delaysb_->Stop();
    keyPressSubscription_.Reset();
    isShown_ = false;
    SetVisibility(toolkit::Visibility::Collapsed);
}

} // namespace Morvanel::UI::Controls
