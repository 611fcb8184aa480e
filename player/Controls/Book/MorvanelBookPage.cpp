/*
 * Builds one page of the book as layers in a single grid and keeps the page picture, the "More"
 * slot and the flip marker matched to the side the page lies on. The constructor makes the layers,
 * wires the mouse and ends with SetIsEvenPage, which can be called again to change sides. A
 * left-button release goes from the page's own event to clickManager_, which tells single from
 * double and hands it back to be raised as Click or DoubleClick with the page as sender.
 */
#include "MorvanelBookPage.h"
#include "ThemeStyle.h"

#include "Controls/Art/PagePicture.h"
#include "Current/Font.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"

#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls {

namespace {

// A lone click is reported only after this wait, so a larger value also makes single clicks slower
// to answer.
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
    : BookPageIndex(pageNumber), pageId_(std::move(pageId)), layoutRoot_(NamedGrid("LayoutRoot")),
      bookPage1_(Picture("BookPage1")), bookPage2_(Picture("BookPage2")),
      colorizer_(NamedGrid("BookPageColorizer")), locationChannel_(std::make_shared<toolkit::TextBlock>()),
      timeChannel_(std::make_shared<toolkit::TextBlock>()),
      pageScrollViewer_(std::make_shared<toolkit::ScrollViewer>()), ctrlMore_(NamedGrid("ctrlMore")),
      ctrlFlipButton_(std::make_shared<FlipButton>()), clickManager_(this, DoubleClickTimeoutMs) {
    SetWidth(Settings::BookPageWidth);
    SetHeight(Settings::BookPageHeight);
    layoutRoot_->SetWidth(Settings::BookPageWidth);
    layoutRoot_->SetHeight(Settings::BookPageHeight);
    layoutRoot_->SetClip(PageBoundsClip());

    Show(*bookPage2_, false);
    // Until the player's page colour is stored, the tint is transparent.
    colorizer_->SetBackground(UserSettings::PageBackgroundColor().empty()
                                  ? toolkit::SolidBrush({0, 255, 255, 255})
                                  : UserSettings::PageBackgroundBrush());

    locationChannel_->SetName("LocationChannel");
    locationChannel_->SetMargin({-10, 10, 0, 0});
    locationChannel_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    locationChannel_->SetHeight(57);
    locationChannel_->SetTextAlignment(toolkit::TextAlignment::Center);
    locationChannel_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Header, *locationChannel_);

    timeChannel_->SetName("TimeChannel");
    timeChannel_->SetMargin({-10, 0, 0, 10});
    timeChannel_->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    timeChannel_->SetHeight(18);
    timeChannel_->SetTextAlignment(toolkit::TextAlignment::Center);
    timeChannel_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Footer, *timeChannel_);

    pageScrollViewer_->SetName("PageScrollViewer");
    ApplyThemeStyle(*pageScrollViewer_, "ScrollViewerStyle1");
    pageScrollViewer_->SetBorderThickness(0);
    pageScrollViewer_->SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Auto);
    pageScrollViewer_->SetWidth(Settings::BookPageInnerContentWidth);
    pageScrollViewer_->SetHeight(Settings::BookPageInnerContentHeight);
    // Centred in the page below its margin, as the story scroller that takes its place on the story
    // page: history text and story text start at the same height.
    pageScrollViewer_->SetMargin(
        {Settings::BookPageInnerContentOffsetLeft, Settings::BookPageInnerContentOffsetTop, 0, 0});

    Show(*ctrlMore_, false);
    ctrlFlipButton_->SetName("ctrlFlipButton");
    ctrlFlipButton_->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);

    // The order is from back to front: the tint covers both pictures but lies under the text, and
    // the flip marker comes last, on top.
    for (const toolkit::ElementPtr& e : std::initializer_list<toolkit::ElementPtr>{
             bookPage1_, bookPage2_, colorizer_, locationChannel_, timeChannel_, pageScrollViewer_, ctrlMore_,
             ctrlFlipButton_})
        layoutRoot_->Children().Add(e);
    SetContent(layoutRoot_);

    // A release that a control on the page has marked as handled, as TextButton does for a
    // completed click, must not count as a click on the page as well.
    MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (!args.Handled) clickManager_.HandleClick(this, args);
    };
    clickManager_.Click +=
        [this](toolkit::Element*, const toolkit::MouseButtonEventArgs& args) { Click.Raise(*this, args); };
    clickManager_.DoubleClick += [this](toolkit::Element*, const toolkit::MouseButtonEventArgs& args) {
        DoubleClick.Raise(*this, args);
    };
    // Has to follow the creation of the parts: it sets the horizontal alignment and margins of
    // ctrlMore_ and ctrlFlipButton_, which nothing above has set.
    SetIsEvenPage(false);
}

// Both lower controls go to the outer corner: with true they keep 30 and 20 from the right edge,
// with false 20 and 10 from the left.
void MorvanelBookPage::SetIsEvenPage(bool isEvenPage) {
    isEvenPage_ = isEvenPage;
    Show(*bookPage2_, isEvenPage);
    Show(*bookPage1_, !isEvenPage);
    const auto right = toolkit::HorizontalAlignment::Right;
    const auto left = toolkit::HorizontalAlignment::Left;
    ctrlMore_->SetHorizontalAlignment(isEvenPage ? right : left);
    ctrlMore_->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    ctrlMore_->SetMargin(isEvenPage ? toolkit::Thickness{0, 0, 30, 20} : toolkit::Thickness{20, 0, 0, 20});
    ctrlFlipButton_->SetHorizontalAlignment(isEvenPage ? right : left);
    ctrlFlipButton_->SetMargin(isEvenPage ? toolkit::Thickness{0, 0, 20, 15}
                                          : toolkit::Thickness{10, 0, 0, 15});
    ctrlFlipButton_->SetIsEvenPage(isEvenPage);
}

void MorvanelBookPage::SetTime(const std::string& time) {
    // BookPageIndex is read at the time of the call, so a page renumbered later shows its old
    // number until SetTime runs again.
    timeChannel_->SetText(Settings::UseRealPageNumbers ? std::to_string(BookPageIndex) : time);
}

void MorvanelBookPage::HideHeader() {
    Show(*locationChannel_, false);
}

void MorvanelBookPage::HideFooter() {
    Show(*timeChannel_, false);
}

void MorvanelBookPage::PageScrollViewerReplace(toolkit::ElementPtr element) {
    auto& children = layoutRoot_->Children();
    // The new element takes over the old index to keep its place between the layers: in the order
    // built by the constructor that is 5, above the footer line and below ctrlMore_.
    const int index = children.IndexOf(*pageScrollViewer_);
    // Once the scroll viewer has been replaced it is no longer found, and a further call leaves
    // the page as it is.
    if (index < 0) return;
    children.RemoveAt(static_cast<std::size_t>(index));
    children.Insert(static_cast<std::size_t>(index), std::move(element));
}

bool MorvanelBookPage::IsEmpty() const {
    const auto& content = pageScrollViewer_->Content();
    if (!content) return true;
    const auto* panel = dynamic_cast<const toolkit::StackPanel*>(content.get());
    // Content that is not a stack panel makes the cast give null, so the page counts as filled.
    return panel && panel->Children().Empty();
}

} // namespace Morvanel::UI::Controls
