#include "Bookmark.h"

namespace Morvanel::UI::Controls {

namespace {
// The size of the contents bookmark's drawing in the game's art.
constexpr double ArtWidth = 40;
constexpr double ArtHeight = 50;
} // namespace

Bookmark::Bookmark()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _bookmarkArt(std::make_shared<toolkit::Grid>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetCursor(toolkit::Cursor::Hand);
    _bookmarkArt->SetName("BookmarkArt");
    _layoutRoot->Children().Add(_bookmarkArt);
    SetContent(_layoutRoot);
    _layoutRoot->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        Click.Raise(*this);
    };
}

void Bookmark::SetArtID(std::string artId) {
    _artId = std::move(artId);
    // Stands in for the picture: a surface only where there is one.
    if (_artId.empty()) {
        _bookmarkArt->SetBackground(nullptr);
        _bookmarkArt->SetWidth(toolkit::Auto);
        _bookmarkArt->SetHeight(toolkit::Auto);
        return;
    }
    _bookmarkArt->SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));
    _bookmarkArt->SetWidth(ArtWidth);
    _bookmarkArt->SetHeight(ArtHeight);
}

} // namespace Morvanel::UI::Controls
