#include "Controls/UserSettings/FontsPreview.h"

#include "Controls/Art/Art.h"

#include "toolkit/core/Geometry.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls::UserSettings {

namespace {

std::shared_ptr<toolkit::TextBlock> Line(const char* name, const char* text) {
    auto line = std::make_shared<toolkit::TextBlock>();
    line->SetName(name);
    line->SetText(text);
    line->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    line->SetMargin({0, 10, 0, 0});
    return line;
}

} // namespace

FontsPreview::FontsPreview()
    : _pageColorizer(std::make_shared<toolkit::Grid>()), _tbHeader(Line("TbHeader", "Header")),
      _tbHeadline(Line("TbHeadline", "Headline")), _tbText(Line("TbText", "")),
      _tbInput(Line("TbInput", ">Input ")), _tbFooter(Line("TbFooter", "Footer")),
      _tbConversation(Line("TbConversation", "Conversation")) {
    auto layoutRoot = std::make_shared<toolkit::Grid>();
    layoutRoot->SetName("LayoutRoot");
    layoutRoot->SetWidth(PreviewWidth);
    layoutRoot->SetHeight(PreviewHeight);
    // Large sizes must not spill over the rest of the form.
    layoutRoot->SetClip(toolkit::Geometry::FromRect({0, 0, PreviewWidth, PreviewHeight}));

    // The page picture stretched over the preview, whatever size its entry gives it.
    auto page = std::make_shared<Art>();
    page->SetName("PreviewPage");
    page->SetID("BookPage2");
    page->SetWidth(toolkit::Auto);
    page->SetHeight(toolkit::Auto);
    page->SetMargin({});
    layoutRoot->Children().Add(page);

    _pageColorizer->SetName("PageColorizer");
    layoutRoot->Children().Add(_pageColorizer);

    const std::string sentence = "The quick brown fox jumped over the lazy dog.";
    _tbText->SetText(sentence + "\n" + sentence);
    _tbText->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _tbText->SetTextAlignment(toolkit::TextAlignment::Center);
    auto lines = std::make_shared<toolkit::StackPanel>();
    lines->SetOrientation(toolkit::Orientation::Vertical);
    for (const auto& line : {_tbHeader, _tbHeadline, _tbText, _tbInput, _tbFooter, _tbConversation})
        lines->Children().Add(line);
    layoutRoot->Children().Add(lines);
    SetContent(layoutRoot);
}

} // namespace Morvanel::UI::Controls::UserSettings
