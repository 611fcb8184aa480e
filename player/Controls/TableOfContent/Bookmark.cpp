#include "Bookmark.h"

namespace Morvanel::UI::Controls {

Bookmark::Bookmark() : layoutRoot_(std::make_shared<toolkit::Grid>()), bookmarkArt_(std::make_shared<Art>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetCursor(toolkit::Cursor::Hand);
    bookmarkArt_->SetName("BookmarkArt");
    layoutRoot_->Children().Add(bookmarkArt_);
    SetContent(layoutRoot_);
    // The root has no background: only the picture takes the mouse, so a bookmark without one
    // cannot be clicked.
    layoutRoot_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        Click.Raise(*this);
    };
}

void Bookmark::SetArtID(std::string artId) {
    artId_ = std::move(artId);
    bookmarkArt_->SetID(artId_);
}

} // namespace Morvanel::UI::Controls
