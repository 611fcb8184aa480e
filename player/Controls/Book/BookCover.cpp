#include "BookCover.h"
#include "ThemeStyle.h"

#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/Color.h"

namespace Morvanel::UI::Controls {

BookCover::BookCover(std::function<void()> restartGame)
    : _restartGame(std::move(restartGame)), _layoutRoot(std::make_shared<toolkit::Grid>()),
      _bookCoverImage(std::make_shared<Art>()), _hideBook(std::make_shared<toolkit::Rectangle>()),
      _loadingText(std::make_shared<toolkit::TextBlock>()) {
    const double leftHalf = Settings::BookPageWidth + Settings::BookPageOffsetLeft;
    SetWidth(Settings::BookWidth);
    SetHeight(600);
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetBackground(toolkit::SolidBrush({0, 255, 255, 255}));

    // The art table places the closed cover over the right half of the book picture.
    _bookCoverImage->SetName("BookCoverImage");
    _bookCoverImage->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _bookCoverImage->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _bookCoverImage->SetID("BookCover");
    _layoutRoot->Children().Add(_bookCoverImage);

    _hideBook->SetName("HideBook");
    _hideBook->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _hideBook->SetWidth(leftHalf);
    _hideBook->SetFill(Helpers::Color::SolidColorBrush(Settings::BackgroundColor));
    _layoutRoot->Children().Add(_hideBook);

    _loadingText->SetName("LoadingText");
    Current::Font::ApplyFont(Current::Font::FontType::Headline, *_loadingText);
    ApplyThemeStyle(*_loadingText, "LoadingText");
    _loadingText->SetTextAlignment(toolkit::TextAlignment::Center);
    _loadingText->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _loadingText->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _loadingText->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _loadingText->SetWidth(leftHalf);
    _loadingText->SetMargin({leftHalf, 370, 0, 0});
    _loadingText->SetText(LoadingMessage);
    _layoutRoot->Children().Add(_loadingText);
    SetContent(_layoutRoot);

    const auto open = [this](toolkit::MouseButtonEventArgs& args) {
        if (!_clickOpens) return;
        args.Handled = true;
        OpenBook();
    };
    _bookCoverImage->MouseLeftButtonUp += open;
    _loadingText->MouseLeftButtonUp += open;
    _storyReadyToken = Current::Game::StoryReady += [this](MorvanelBook*) { OnStoryReady(); };
}

BookCover::~BookCover() {
    Current::Game::StoryReady -= _storyReadyToken;
}

void BookCover::OnStoryReady() {
    if (_failed || _open) return;
    _loadingText->SetText(ReadyMessage);
    if (Settings::AutoOpenBookCover || Settings::IsRestartingGame()) {
        OpenBook();
        return;
    }
    _clickOpens = true;
    _bookCoverImage->SetCursor(toolkit::Cursor::Hand);
    _loadingText->SetCursor(toolkit::Cursor::Hand);
}

void BookCover::ShowError(const std::string& message) {
    if (_open) return;
    _failed = true;
    _clickOpens = false;
    _loadingText->SetText(message);
    _bookCoverImage->SetCursor(toolkit::Cursor::Unset);
    _loadingText->SetCursor(toolkit::Cursor::Unset);
}

void BookCover::OpenBook() {
    _open = true;
    _clickOpens = false;
    _loadingText->SetVisibility(toolkit::Visibility::Collapsed);
    SetVisibility(toolkit::Visibility::Collapsed);
    BookOpen.Raise();
    if (Settings::IsRestartingGame()) {
        Settings::SetIsRestartingGame(false);
        if (_restartGame) _restartGame();
    }
}

} // namespace Morvanel::UI::Controls
