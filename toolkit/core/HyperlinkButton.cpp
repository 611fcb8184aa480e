/*
 * A click runs the base button's handling first, then navigates if an address and a host exist.
 */
#include "HyperlinkButton.h"

#include "Host.h"

namespace toolkit {

HyperlinkButton::HyperlinkButton() {
    SetCursor(Cursor::Hand);
}

void HyperlinkButton::OnClick() {
    Button::OnClick();
    if (!uri_.empty())
        if (Host* h = GetHost()) h->GetBackend().Navigate(uri_, target_);
}

} // namespace toolkit
