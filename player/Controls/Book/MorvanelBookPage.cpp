#include "MorvanelBookPage.h"
#include "ThemeStyle.h"

#include "Current/Font.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"

#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls {

namespace {

constexpr int DoubleClickTimeoutMs = 300;

std::shared_ptr<Art> Picture(const char* artId) {
    auto art = std::make_shared<Art>();
    art->SetName(artId);
    art->SetID(artId);
    return art;
}

std::shared_ptr<toolkit::Grid> NamedGrid(const char* name) {
    auto grid = std::make_shared<toolkit::Grid>();
    grid->SetName(name);
    return grid;
}

void Show(toolkit::Element& e, bool shown) {
    e.SetVisibility(shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
}

} // namespace

MorvanelBookPage::MorvanelBookPage(std::string pageId, int pageNumber)
    : BookPageIndex(pageNumber), _pageId(std::move(pageId)), _layoutRoot(NamedGrid("LayoutRoot")),
      _bookPage1(Picture("BookPage1")), _bookPage2(Picture("BookPage2")),
      _colorizer(NamedGrid("BookPageColorizer")), _locationChannel(std::make_shared<toolkit::TextBlock>()),
      _timeChannel(std::make_shared<toolkit::TextBlock>()),
      _pageScrollViewer(std::make_shared<toolkit::ScrollViewer>()), _ctrlMore(NamedGrid("ctrlMore")),
      _ctrlFlipButton(std::make_shared<FlipButton>()), _clickManager(this, DoubleClickTimeoutMs) {
    SetWidth(Settings::BookPageWidth);
    SetHeight(Settings::BookPageHeight);
    _layoutRoot->SetWidth(Settings::BookPageWidth);
    _layoutRoot->SetHeight(Settings::BookPageHeight);
    // The page pictures are a little larger than a page: the page shows them within its own bounds.
    toolkit::PathFigure bounds;
    bounds.StartPoint = {0, 0};
    bounds.Points = {{Settings::BookPageWidth, 0},
                     {Settings::BookPageWidth, Settings::BookPageHeight},
                     {0, Settings::BookPageHeight}};
    bounds.IsClosed = true;
    _layoutRoot->SetClip(toolkit::Geometry{{bounds}});

    Show(*_bookPage2, false);
    // Until the player's page colour is stored, the tint is transparent.
    _colorizer->SetBackground(UserSettings::PageBackgroundColor().empty()
                                  ? toolkit::SolidBrush({0, 255, 255, 255})
                                  : UserSettings::PageBackgroundBrush());

    _locationChannel->SetName("LocationChannel");
    _locationChannel->SetMargin({-10, 10, 0, 0});
    _locationChannel->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _locationChannel->SetHeight(57);
    _locationChannel->SetTextAlignment(toolkit::TextAlignment::Center);
    _locationChannel->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Header, *_locationChannel);

    _timeChannel->SetName("TimeChannel");
    _timeChannel->SetMargin({-10, 0, 0, 10});
    _timeChannel->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    _timeChannel->SetHeight(18);
    _timeChannel->SetTextAlignment(toolkit::TextAlignment::Center);
    _timeChannel->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Footer, *_timeChannel);

    _pageScrollViewer->SetName("PageScrollViewer");
    ApplyThemeStyle(*_pageScrollViewer, "ScrollViewerStyle1");
    _pageScrollViewer->SetBorderThickness(0);
    _pageScrollViewer->SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Auto);
    _pageScrollViewer->SetWidth(Settings::BookPageInnerContentWidth);
    _pageScrollViewer->SetHeight(Settings::BookPageInnerContentHeight);
    // Centred in the page below its margin, as the story scroller that takes its place on the story
    // page: history text and story text start at the same height.
    _pageScrollViewer->SetMargin(
        {Settings::BookPageInnerContentOffsetLeft, Settings::BookPageInnerContentOffsetTop, 0, 0});

    Show(*_ctrlMore, false);
    _ctrlFlipButton->SetName("ctrlFlipButton");
    _ctrlFlipButton->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);

    for (const toolkit::ElementPtr& e : std::initializer_list<toolkit::ElementPtr>{
             _bookPage1, _bookPage2, _colorizer, _locationChannel, _timeChannel, _pageScrollViewer, _ctrlMore,
             _ctrlFlipButton})
        _layoutRoot->Children().Add(e);
    SetContent(_layoutRoot);

    MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (!args.Handled) _clickManager.HandleClick(this, args);
    };
    _clickManager.Click +=
        [this](toolkit::Element*, const toolkit::MouseButtonEventArgs& args) { Click.Raise(*this, args); };
    _clickManager.DoubleClick += [this](toolkit::Element*, const toolkit::MouseButtonEventArgs& args) {
        DoubleClick.Raise(*this, args);
    };
    SetIsEvenPage(false);
}

void MorvanelBookPage::SetIsEvenPage(bool isEvenPage) {
    _isEvenPage = isEvenPage;
    Show(*_bookPage2, isEvenPage);
    Show(*_bookPage1, !isEvenPage);
    const auto right = toolkit::HorizontalAlignment::Right;
    const auto left = toolkit::HorizontalAlignment::Left;
    _ctrlMore->SetHorizontalAlignment(isEvenPage ? right : left);
    _ctrlMore->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    _ctrlMore->SetMargin(isEvenPage ? toolkit::Thickness{0, 0, 30, 20} : toolkit::Thickness{20, 0, 0, 20});
    _ctrlFlipButton->SetHorizontalAlignment(isEvenPage ? right : left);
    _ctrlFlipButton->SetMargin(isEvenPage ? toolkit::Thickness{0, 0, 20, 15}
                                          : toolkit::Thickness{10, 0, 0, 15});
    _ctrlFlipButton->SetIsEvenPage(isEvenPage);
}

void MorvanelBookPage::SetTime(const std::string& time) {
    _timeChannel->SetText(Settings::UseRealPageNumbers ? std::to_string(BookPageIndex) : time);
}

void MorvanelBookPage::HideHeader() {
    Show(*_locationChannel, false);
}

void MorvanelBookPage::HideFooter() {
    Show(*_timeChannel, false);
}

void MorvanelBookPage::PageScrollViewerReplace(toolkit::ElementPtr element) {
    auto& children = _layoutRoot->Children();
    const int index = children.IndexOf(*_pageScrollViewer);
    if (index < 0) return;
    children.RemoveAt(static_cast<std::size_t>(index));
    children.Insert(static_cast<std::size_t>(index), std::move(element));
}

bool MorvanelBookPage::IsEmpty() const {
    const auto& content = _pageScrollViewer->Content();
    if (!content) return true;
    const auto* panel = dynamic_cast<const toolkit::StackPanel*>(content.get());
    return panel && panel->Children().Empty();
}

} // namespace Morvanel::UI::Controls
