#include "Bookmark.h"

namespace Morvanel::UI::Controls {

Bookmark::Bookmark() : _layoutRoot(std::make_shared<toolkit::Grid>()), _bookmarkArt(std::make_shared<Art>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetCursor(toolkit::Cursor::Hand);
    _bookmarkArt->SetName("BookmarkArt");
    _layoutRoot->Children().Add(_bookmarkArt);
    SetContent(_layoutRoot);
    // The root has no background: only the picture takes the mouse, so a bookmark without one
    // cannot be clicked.
    _layoutRoot->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        Click.Raise(*this);
    };
}

void Bookmark::SetArtID(std::string artId) {
    _artId = std::move(artId);
    _bookmarkArt->SetID(_artId);
}

} // namespace Morvanel::UI::Controls
