#include "ManualControl.h"

#include "ManualText.h"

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

pugi::xml_document ReadManual() {
    return Current::Application::LoadResourceXml(ManualPath);
}

// The first menu in document order.
pugi::xml_node RootMenu(const pugi::xml_document& manual) {
    const pugi::xml_node menu = manual.select_node("//menu").node();
    if (!menu) throw ManualFormatError("Manual.xml has no menu");
    return menu;
}

bool HasChildElement(const pugi::xml_node& node) {
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

// A topic is found and listed by its title, so an item without one makes the manual unreadable.
std::string TitleOf(const pugi::xml_node& element) {
    const pugi::xml_attribute title = element.attribute("title");
    if (!title)
        throw ManualFormatError("Manual.xml has an " + std::string(element.name()) + " without title");
    return title.value();
}

// All text inside the element, as the XML reader's value of an element gives it.
std::string TextContent(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xpath_node& node : element.select_nodes(".//text()"))
        text += node.node().value();
    return text;
}

} // namespace

ManualControl::ManualControl()
    : _textWidth(Settings::BookPageWidth - 80), _layoutRoot(std::make_shared<toolkit::Grid>()),
      _pagePicture(std::make_shared<Art>()), _colorizer(std::make_shared<toolkit::Grid>()),
      _scroller(std::make_shared<toolkit::ScrollViewer>()),
      _contentStack(std::make_shared<toolkit::StackPanel>()), _title(std::make_shared<toolkit::TextBlock>()),
      _topics(std::make_shared<toolkit::StackPanel>()) {
    _layoutRoot->SetName("LayoutRoot");
    _pagePicture->SetName("ManualPagePicture");
    _pagePicture->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _pagePicture->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _pagePicture->SetID("BookPage2");
    // The reader's page colour lies over the page picture (transparent by default, so it shows).
    _colorizer->SetName("BookPageColorizer");
    _colorizer->SetBackground(UserSettings::PageBackgroundBrush());

    _scroller->SetName("ManualScroller");
    ApplyThemeStyle(*_scroller, "ScrollViewerStyle1");
    _scroller->SetBorderThickness(0);
    _scroller->SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Auto);
    _scroller->SetMargin({20, 20, 20, 20});

    _contentStack->SetName("ContentStack");
    _title->SetName("Title");
    _topics->SetName("Topics");
    _contentStack->Children().Add(_title);
    _contentStack->Children().Add(_topics);
    _scroller->SetContent(_contentStack);

    _layoutRoot->Children().Add(_pagePicture);
    _layoutRoot->Children().Add(_colorizer);
    _layoutRoot->Children().Add(_scroller);
    SetContent(_layoutRoot);

    SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    SetVisibility(toolkit::Visibility::Collapsed);
    Loaded += [this] { OnLoaded(); };
}

void ManualControl::OnLoaded() {
    // Over the right-hand page of the open book.
    SetWidth(Settings::BookPageWidth);
    SetHeight(Settings::BookPageHeight);
    SetMargin({Settings::BookPageWidth + Settings::BookPageOffsetLeft, Settings::BookPageOffsetTop, 0, 0});
}

void ManualControl::Show() {
    _titleStack.clear();
    const pugi::xml_document manual = ReadManual();
    const pugi::xml_node menu = RootMenu(manual);
    _mainTitle = menu.attribute("title").value();

    _contentStack->SetWidth(_textWidth);
    _title->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _title->SetTextAlignment(toolkit::TextAlignment::Center);
    _title->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _title->SetWidth(_textWidth);
    Current::Font::ApplyFont(FontType::Header, *_title);
    _title->SetFontSize(24);
    _title->SetMargin({0, 0, 0, 20});
    SetTitle(_mainTitle);

    ClearTopics();
    ShowIndex(menu);
    SetVisibility(toolkit::Visibility::Visible);
}

void ManualControl::Hide() {
    SetVisibility(toolkit::Visibility::Collapsed);
}

void ManualControl::SetTitle(const std::string& text) {
    _title->SetText(text);
}

void ManualControl::ClearTopics() {
    // Clamped to the top.
    _scroller->ScrollToVerticalOffset(-999999);
    _topics->Children().Clear();
}

void ManualControl::ShowIndex(const pugi::xml_node& menu) {
    ListLinks(menu, nullptr, CloseLine::Add);
    SetTitle(menu.attribute("title").value());
}

void ManualControl::ListLinks(const pugi::xml_node& parent, const char* onlyNamed, CloseLine closeLine) {
    for (const pugi::xml_node& element : parent.children()) {
        if (element.type() != pugi::node_element) continue;
        if (onlyNamed && std::strcmp(element.name(), onlyNamed) != 0) continue;
        // Only topics with content are listed.
        if (!HasChildElement(element)) continue;
        auto link = std::make_shared<toolkit::TextBlock>(TitleOf(element));
        link->SetTextAlignment(toolkit::TextAlignment::Center);
        link->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        link->SetWidth(_textWidth);
        link->SetCursor(toolkit::Cursor::Hand);
        Current::Font::ApplyFont(FontType::Headline, *link);
        link->SetMargin({0, 0, 0, 10});
        toolkit::TextBlock* self = link.get();
        link->MouseLeftButtonUp += [this, self](toolkit::MouseButtonEventArgs& args) {
            args.Handled = true;
            const std::string title = self->Text();
            ClearTopics();
            ShowTopic(title);
        };
        _topics->Children().Add(link);
    }
    if (closeLine == CloseLine::Add) {
        auto line = LinkLine();
        line->Children().Add(CloseLink());
        _topics->Children().Add(line);
    }
}

void ManualControl::ShowTopic(const std::string& title) {
    _titleStack.push_back(title);
    SetTitle(title);

    const pugi::xml_document manual = ReadManual();
    std::vector<pugi::xml_node> items;
    for (const pugi::xpath_node& found : manual.select_nodes("//item"))
        if (TitleOf(found.node()) == title) items.push_back(found.node());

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
    _topics->Children().Add(navigation);
}

void ManualControl::AddParagraph(const pugi::xml_node& paragraph) {
    auto block = std::make_shared<toolkit::TextBlock>();
    block->SetTextWrapping(toolkit::TextWrapping::Wrap);
    block->SetTextAlignment(toolkit::TextAlignment::Left);
    Current::Font::ApplyFont(FontType::Main, *block);
    for (ManualText::Piece& piece : ManualText::Pieces(TextContent(paragraph))) {
        auto run = std::make_shared<toolkit::Run>(std::move(piece.Text));
        run->SetItalic(piece.Italic);
        block->AddRun(std::move(run));
    }
    _topics->Children().Add(block);
}

void ManualControl::Back() {
    ClearTopics();
    if (_titleStack.size() >= 2) {
        _titleStack.pop_back();
        const std::string previous = std::move(_titleStack.back());
        _titleStack.pop_back();
        ShowTopic(previous);
        return;
    }
    _titleStack.clear();
    const pugi::xml_document manual = ReadManual();
    ShowIndex(RootMenu(manual));
}

void ManualControl::Index() {
    _titleStack.clear();
    ClearTopics();
    SetTitle(_mainTitle);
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
