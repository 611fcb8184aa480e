/*
 * Builds the closed cover as layers in one grid and keeps it in place until the book may be
 * opened. The constructor subscribes to the game's StoryReady, whose handler either opens the book
 * directly or arms the click on the picture and the text. Both ways end in OpenBook, which hides
 * the control, raises BookOpen and, after a restart, calls the callback given at construction. The
 * flags clickOpens_, failed_ and open_ decide what a late event may still do.
 */
#include "BookCover.h"
#include "ThemeStyle.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/Color.h"

namespace Morvanel::UI::Controls {

namespace {
// The notice keeps clear of the edges of the left half.
constexpr double NoticeInset = 60;
} // namespace

BookCover::BookCover(std::function<void()> restartGame)
    : restartGame_(std::move(restartGame)), layoutRoot_(std::make_shared<toolkit::Grid>()),
      bookCoverImage_(std::make_shared<Art>()), hideBook_(std::make_shared<toolkit::Rectangle>()),
      loadingText_(std::make_shared<toolkit::TextBlock>()),
      noticeText_(std::make_shared<toolkit::TextBlock>()) {
    // The page and the space to its left. The same value serves as the width of the left half and
    // as the left margin that moves the loading text onto the right half.
    const double leftHalf = Settings::BookPageWidth + Settings::BookPageOffsetLeft;
    SetWidth(Settings::BookWidth);
    SetHeight(600);
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));

    // The art table places the closed cover over the right half of the book picture.
    bookCoverImage_->SetName("BookCoverImage");
    bookCoverImage_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookCoverImage_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    bookCoverImage_->SetID("BookCover");
    layoutRoot_->Children().Add(bookCoverImage_);

    // Added after the picture and before the texts: it covers the left half in the background
    // colour, and the notice still shows on top of it.
    hideBook_->SetName("HideBook");
    hideBook_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    hideBook_->SetWidth(leftHalf);
    hideBook_->SetFill(Helpers::Color::SolidColorBrush(Settings::BackgroundColor));
    layoutRoot_->Children().Add(hideBook_);

    loadingText_->SetName("LoadingText");
    Current::Font::ApplyFont(Current::Font::FontType::Headline, *loadingText_);
    ApplyThemeStyle(*loadingText_, "LoadingText");
    loadingText_->SetTextAlignment(toolkit::TextAlignment::Center);
    loadingText_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    loadingText_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    loadingText_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    loadingText_->SetWidth(leftHalf);
    loadingText_->SetMargin({leftHalf, 370, 0, 0});
    loadingText_->SetText(LoadingMessage);
    layoutRoot_->Children().Add(loadingText_);

    noticeText_->SetName("StorageNotice");
    Current::Font::ApplyFont(Current::Font::FontType::Main, *noticeText_);
    noticeText_->SetForeground(toolkit::SolidBrush(DialogChrome::Notice));
    noticeText_->SetTextAlignment(toolkit::TextAlignment::Center);
    noticeText_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    noticeText_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    noticeText_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    // The inset is taken off on both sides, 120 in all, which keeps the notice centred in the left
    // half.
    noticeText_->SetWidth(leftHalf - 2 * NoticeInset);
    noticeText_->SetMargin({NoticeInset, 340, 0, 0});
    noticeText_->SetVisibility(toolkit::Visibility::Collapsed);
    layoutRoot_->Children().Add(noticeText_);
    SetContent(layoutRoot_);

    // Until the click is armed, the event is left unhandled and nothing opens.
    const auto open = [this](toolkit::MouseButtonEventArgs& args) {
        if (!clickOpens_) return;
        args.Handled = true;
        OpenBook();
    };
    bookCoverImage_->MouseLeftButtonUp += open;
    loadingText_->MouseLeftButtonUp += open;
    // Subscribed last, when all the elements the handler touches exist.
    storyReadyToken_ = Current::Game::StoryReady += [this](MorvanelBook*) { OnStoryReady(); };
}

// StoryReady belongs to the game and outlives the cover. Without this the handler would run with a
// dangling pointer the next time the event is raised.
BookCover::~BookCover() {
    Current::Game::StoryReady -= storyReadyToken_;
}

// A story that becomes ready after an error or after the opening changes nothing: the error
// message stays, and an open cover does not open twice.
void BookCover::OnStoryReady() {
    if (failed_ || open_) return;
    loadingText_->SetText(ReadyMessage);
    if (Settings::AutoOpenBookCover || Settings::IsRestartingGame()) {
        OpenBook();
        return;
    }
    clickOpens_ = true;
    bookCoverImage_->SetCursor(toolkit::Cursor::Hand);
    loadingText_->SetCursor(toolkit::Cursor::Hand);
}

// Takes back a click that was already armed, along with the hand cursor. failed_ is not reset, so
// a later StoryReady cannot replace the message. Once the book is open the message is dropped.
void BookCover::ShowError(const std::string& message) {
    if (open_) return;
    failed_ = true;
    clickOpens_ = false;
    loadingText_->SetText(message);
    bookCoverImage_->SetCursor(toolkit::Cursor::Unset);
    loadingText_->SetCursor(toolkit::Cursor::Unset);
}

void BookCover::ShowNotice(const std::string& text) {
    noticeText_->SetText(text);
    noticeText_->SetVisibility(text.empty() ? toolkit::Visibility::Collapsed : toolkit::Visibility::Visible);
}

// The flags are set before BookOpen is raised, so its listeners already find IsOpen() true. They
// run before the restart flag is cleared and can still see that this is a restart.
void BookCover::OpenBook() {
    open_ = true;
    clickOpens_ = false;
    loadingText_->SetVisibility(toolkit::Visibility::Collapsed);
    SetVisibility(toolkit::Visibility::Collapsed);
    BookOpen.Raise();
    if (Settings::IsRestartingGame()) {
        // Cleared before the callback, so that the restart itself no longer reads as pending. It
        // is cleared even when no callback was given; calling an empty std::function would throw.
        Settings::SetIsRestartingGame(false);
        if (restartGame_) restartGame_();
    }
}

} // namespace Morvanel::UI::Controls
