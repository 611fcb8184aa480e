#include "Pages/StoryBook.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Pages/Keyboard.h"

namespace Morvanel::UI::Pages {

StoryBookPage::StoryBookPage()
    : _more(std::make_shared<Controls::More>(Controls::More::SubscriberOf(Keyboard::KeyPress))) {
    SetName("StoryBookPage");
    _more->SetName("ctrlMore");
    _more->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    _more->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    Children().Add(_more);
}

void StoryBookPage::PageScrollViewerReplace(toolkit::ElementPtr scroller) {
    // Empty until the first call, when there is no earlier scroller to remove.
    if (_scroller) Children().Remove(*_scroller);
    _scroller = std::move(scroller);
    // Index 0 keeps the scroller before the prompt in child order, so the prompt is drawn on top.
    Children().Insert(0, _scroller);
}

StoryBook::StoryBook(DocSystem::Document& document)
    : _document(document), _page(std::make_shared<StoryBookPage>()) {
    SetName("MorvanelBook");
    _page->SetWidth(Settings::BookPageInnerContentWidth);
    _page->SetHeight(Settings::BookPageInnerContentHeight);
    _page->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    _page->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _page->SetMargin({0, 60, 40, 0});
    Children().Add(_page);
    // The callback captures this book, so it is valid only during the book's lifetime.
    _document.SetStoryPageLocator([this]() -> DocSystem::StoryPageView* { return _page.get(); });
    Current::Game::SetMorvanelBook(nullptr, this);
}

StoryBook::~StoryBook() {
    Current::Game::SetMorvanelBook(nullptr, nullptr);
}

void StoryBook::SetLocationAndChapter() {
    // Location "Hall" and chapter "One" give "Hall|One"; later changes show only after another
    // call.
    HeaderText = Current::Game::Location + "|" + Current::Game::Chapter;
}

} // namespace Morvanel::UI::Pages
