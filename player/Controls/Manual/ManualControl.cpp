/*
 * Builds a page-sized view over the right half of the open book and fills one stack panel with
 * either the manual's index or a single topic. Show, a click on a topic, Back and Index each parse
 * the XML afresh, so nodes live only as long as the document local to that call, and just titles
 * are kept in between. ShowTopic pushes to the title stack and Back pops from it, which decides
 * whether Back leads to a topic or to the index. ShowTopic and ShowIndex only append, so their
 * callers clear the panel first.
 */
#include "ManualControl.h"

#include "ManualText.h"

#include "Controls/Art/PagePicture.h"
#include "Controls/Book/ThemeStyle.h"
#include "Current/Application.h"
#include "Current/Font.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"

#include <cstring>
#include <utility>

namespace Morvanel::UI::Controls::Manual {

namespace {

using FontType = Current::Font::FontType;

constexpr const char* ManualPath = "GameFiles/Manual.xml";

// The document owns its nodes, so the caller must keep the result in a local for as long as it
// uses any node from it.
pugi::xml_document ReadManual() {
    return Current::Application::LoadResourceXml(ManualPath);
}

// The first menu in document order.
pugi::xml_node RootMenu(const pugi::xml_document& manual) {
    // Without a match the XPath result holds a null node, which tests false.
    const pugi::xml_node menu = manual.select_node("//menu").node();
    if (!menu) throw ManualFormatError("Manual.xml has no menu");
    return menu;
}

// Text and comments do not count, so an item that holds only bare text is treated as empty.
bool HasChildElement(const pugi::xml_node& node) {
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

// A topic is found and listed by its title, so an item without one makes the manual unreadable.
std::string TitleOf(const pugi::xml_node& element) {
    // Only a missing attribute throws; a title that is present but empty passes.
    const pugi::xml_attribute title = element.attribute("title");
    if (!title)
        throw ManualFormatError("Manual.xml has an " + std::string(element.name()) + " without title");
    return title.value();
}

// All text inside the element, as the XML reader's value of an element gives it.
std::string TextContent(const pugi::xml_node& element) {
    // The query reaches text at any depth, where child_value() would give only the first direct
    // text child.
    std::string text;
    for (const pugi::xpath_node& node : element.select_nodes(".//text()"))
        text += node.node().value();
    return text;
}

} // namespace

// Reads no manual, so a missing file shows up in Show and not here. The 80 taken off the page
// width covers the scroller's margins of 20 on either side and leaves 40 more.
ManualControl::ManualControl()
    : textWidth_(Settings::BookPageWidth - 80), layoutRoot_(std::make_shared<toolkit::Grid>()),
      pagePicture_(std::make_shared<Art>()), colorizer_(std::make_shared<toolkit::Grid>()),
      scroller_(std::make_shared<toolkit::ScrollViewer>()),
      contentStack_(std::make_shared<toolkit::StackPanel>()), title_(std::make_shared<toolkit::TextBlock>()),
      topics_(std::make_shared<toolkit::StackPanel>()) {
    layoutRoot_->SetName("LayoutRoot");
    pagePicture_->SetName("ManualPagePicture");
    pagePicture_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    pagePicture_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    pagePicture_->SetID("BookPage2");
    // The reader's page colour lies over the page picture (transparent by default, so it shows).
    colorizer_->SetName("BookPageColorizer");
    colorizer_->SetBackground(UserSettings::PageBackgroundBrush());

    scroller_->SetName("ManualScroller");
    ApplyThemeStyle(*scroller_, "ScrollViewerStyle1");
    scroller_->SetBorderThickness(0);
    scroller_->SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Auto);
    scroller_->SetMargin({20, 20, 20, 20});

    contentStack_->SetName("ContentStack");
    title_->SetName("Title");
    topics_->SetName("Topics");
    contentStack_->Children().Add(title_);
    contentStack_->Children().Add(topics_);
    scroller_->SetContent(contentStack_);

    // The order of adding is the stacking order: picture, then colour, then text on top.
    layoutRoot_->Children().Add(pagePicture_);
    layoutRoot_->Children().Add(colorizer_);
    layoutRoot_->Children().Add(scroller_);
    SetContent(layoutRoot_);

    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetVisibility(toolkit::Visibility::Collapsed);
    Loaded += [this] { OnLoaded(); };
}

// The page size is read here, on loading, but the text width was fixed in the constructor; a page
// width changed in between would leave the text at the old width.
void ManualControl::OnLoaded() {
    // Over the right-hand page of the open book.
    SetWidth(Settings::BookPageWidth);
    SetHeight(Settings::BookPageHeight);
    // With a page width of 381 and a left offset of 31 the view starts at 412.
    SetMargin({Settings::BookPageWidth + Settings::BookPageOffsetLeft, Settings::BookPageOffsetTop, 0, 0});
    // Its page picture, as a book page's, is cut at the page's edges.
    layoutRoot_->SetClip(PageBoundsClip());
}

void ManualControl::Show() {
    // Cleared before the file is read, so the path is gone even when reading throws.
    titleStack_.clear();
    const pugi::xml_document manual = ReadManual();
    const pugi::xml_node menu = RootMenu(manual);
    // A menu without a title gives an empty string here, whereas a listed item without one throws.
    mainTitle_ = menu.attribute("title").value();

    contentStack_->SetWidth(textWidth_);
    title_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    title_->SetTextAlignment(toolkit::TextAlignment::Center);
    title_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    title_->SetWidth(textWidth_);
    Current::Font::ApplyFont(FontType::Header, *title_);
    // The font definition carries a size of its own, so the fixed 24 is set after it.
    title_->SetFontSize(24);
    title_->SetMargin({0, 0, 0, 20});
    SetTitle(mainTitle_);

    ClearTopics();
    ShowIndex(menu);
    // Comes last, so a failure above leaves a collapsed view collapsed.
    SetVisibility(toolkit::Visibility::Visible);
}

void ManualControl::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ManualControl::SetTitle(const std::string& text) {
    title_->SetText(text);
}

void ManualControl::ClearTopics() {
    // Clamped to the top.
    scroller_->ScrollToVerticalOffset(-999999);
    topics_->Children().Clear();
}

void ManualControl::ShowIndex(const pugi::xml_node& menu) {
    ListLinks(menu, nullptr, CloseLine::Add);
    // Taken from the menu just read, so the heading follows the file even while mainTitle_ still
    // holds the title from the last Show.
    SetTitle(menu.attribute("title").value());
}

// Appends one link for each child element with content. A null onlyNamed accepts elements of any
// name, as the index does.
void ManualControl::ListLinks(const pugi::xml_node& parent, const char* onlyNamed, CloseLine closeLine) {
    for (const pugi::xml_node& element : parent.children()) {
        if (element.type() != pugi::node_element) continue;
        if (onlyNamed && std::strcmp(element.name(), onlyNamed) != 0) continue;
        // Only topics with content are listed.
        if (!HasChildElement(element)) continue;
        // Reached only by elements with content, so an empty item without a title does not fail
        // the index.
        auto link = std::make_shared<toolkit::TextBlock>(TitleOf(element));
        link->SetTextAlignment(toolkit::TextAlignment::Center);
        link->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        link->SetWidth(textWidth_);
        link->SetCursor(toolkit::Cursor::Hand);
        Current::Font::ApplyFont(FontType::Headline, *link);
        link->SetMargin({0, 0, 0, 10});
        // A raw pointer, because a shared one held by the link's own handler would keep the link
        // alive in a cycle.
        toolkit::TextBlock* self = link.get();
        link->MouseLeftButtonUp += [this, self](toolkit::MouseButtonEventArgs& args) {
            args.Handled = true;
            // Copied first, because ClearTopics takes this link out of the panel.
            const std::string title = self->Text();
            ClearTopics();
            ShowTopic(title);
        };
        topics_->Children().Add(link);
    }
    if (closeLine == CloseLine::Add) {
        auto line = LinkLine();
        line->Children().Add(CloseLink());
        topics_->Children().Add(line);
    }
}

void ManualControl::ShowTopic(const std::string& title) {
    titleStack_.push_back(title);
    SetTitle(title);

    const pugi::xml_document manual = ReadManual();
    std::vector<pugi::xml_node> items;
    // Every item in the file is asked for its title, at any depth, so one without a title throws
    // even when the wanted topic has already been found. No match is not an error: the topic then
    // shows just its heading and the navigation line.
    for (const pugi::xpath_node& found : manual.select_nodes("//item"))
        if (TitleOf(found.node()) == title) items.push_back(found.node());

    // Of several items with this title, only the first menu found is listed, while the paragraphs
    // of all of them are shown.
    for (const pugi::xml_node& item : items)
        if (const pugi::xml_node menu = item.child("menu")) {
            ListLinks(menu, "item", CloseLine::Omit);
            break;
        }
    for (const pugi::xml_node& item : items)
        for (const pugi::xml_node& paragraph : item.children("paragraph"))
            AddParagraph(paragraph);

    auto navigation = LinkLine();
    navigation->Children().Add(Link(BackText, &ManualControl::Back));
    navigation->Children().Add(Link(IndexText, &ManualControl::Index));
    navigation->Children().Add(CloseLink());
    topics_->Children().Add(navigation);
}

void ManualControl::AddParagraph(const pugi::xml_node& paragraph) {
    auto block = std::make_shared<toolkit::TextBlock>();
    block->SetTextWrapping(toolkit::TextWrapping::Wrap);
    block->SetTextAlignment(toolkit::TextAlignment::Left);
    Current::Font::ApplyFont(FontType::Main, *block);
    // The pieces own their text, so they do not depend on the temporary string from TextContent.
    for (ManualText::Piece& piece : ManualText::Pieces(TextContent(paragraph))) {
        auto run = std::make_shared<toolkit::Run>(std::move(piece.Text));
        run->SetItalic(piece.Italic);
        block->AddRun(std::move(run));
    }
    topics_->Children().Add(block);
}

void ManualControl::Back() {
    ClearTopics();
    // The last entry is the topic on view. Both it and the one before are popped, since ShowTopic
    // pushes the latter again: {Parent, Child B} becomes empty and then {Parent}.
    if (titleStack_.size() >= 2) {
        titleStack_.pop_back();
        // Moved into a local because ShowTopic takes a reference, and the pop destroys the
        // element.
        const std::string previous = std::move(titleStack_.back());
        titleStack_.pop_back();
        ShowTopic(previous);
        return;
    }
    titleStack_.clear();
    const pugi::xml_document manual = ReadManual();
    ShowIndex(RootMenu(manual));
}

void ManualControl::Index() {
    titleStack_.clear();
    ClearTopics();
    // Stands until ShowIndex sets the title just read; if reading throws, it remains as the
    // heading over an empty panel.
    SetTitle(mainTitle_);
    const pugi::xml_document manual = ReadManual();
    ShowIndex(RootMenu(manual));
}

std::shared_ptr<toolkit::StackPanel> ManualControl::LinkLine() {
    auto line = std::make_shared<toolkit::StackPanel>();
    line->SetOrientation(toolkit::Orientation::Horizontal);
    line->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    line->SetMargin({0, 10, 0, 0});
    return line;
}

std::shared_ptr<toolkit::TextBlock> ManualControl::Link(std::string text, void (ManualControl::*action)()) {
    auto link = std::make_shared<toolkit::TextBlock>(std::move(text));
    link->SetCursor(toolkit::Cursor::Hand);
    Current::Font::ApplyFont(FontType::Footer, *link);
    link->MouseLeftButtonUp += [this, action](toolkit::MouseButtonEventArgs& args) {
        args.Handled = true;
        (this->*action)();
    };
    return link;
}

std::shared_ptr<toolkit::TextBlock> ManualControl::CloseLink() {
    auto link = Link(CloseText, &ManualControl::Hide);
    link->SetTextWrapping(toolkit::TextWrapping::Wrap);
    link->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    link->SetTextAlignment(toolkit::TextAlignment::Left);
    return link;
}

} // namespace Morvanel::UI::Controls::Manual
