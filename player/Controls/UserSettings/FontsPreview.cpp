/*
 * Lays out a fixed-size sample page in three layers: the page picture, a tint grid and a column of
 * text lines. The constructor does all the work; afterwards the layers stay as they are, and the
 * tint and fonts are changed from outside through the accessors. The tint and line elements are
 * held as members for that purpose, while the picture is left to the layout.
 */
#include "Controls/UserSettings/FontsPreview.h"

#include "Controls/Art/Art.h"

#include "toolkit/core/Geometry.h"
#include "toolkit/core/StackPanel.h"

namespace Morvanel::UI::Controls::UserSettings {

namespace {

// Each line stands 10 below the one before it; the first, below none, starts at the top.
enum class Gap { None, Above };

std::shared_ptr<toolkit::TextBlock> Line(const char* name, const char* text, Gap gap = Gap::Above) {
    auto line = std::make_shared<toolkit::TextBlock>();
    line->SetName(name);
    line->SetText(text);
    line->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    // The gap is a top margin, so it moves with the line whatever font size the line is given.
    line->SetMargin({0, gap == Gap::Above ? 10.0 : 0.0, 0, 0});
    return line;
}

} // namespace

FontsPreview::FontsPreview()
    : pageColorizer_(std::make_shared<toolkit::Grid>()), tbHeader_(Line("TbHeader", "Header", Gap::None)),
      tbHeadline_(Line("TbHeadline", "Headline")), tbText_(Line("TbText", "")),
      tbInput_(Line("TbInput", ">Input ")), tbFooter_(Line("TbFooter", "Footer")),
      tbConversation_(Line("TbConversation", "Conversation")) {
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

    // The order of adding is the order of drawing: the tint has to come after the picture to
    // colour it and before the lines to leave their text untinted.
    pageColorizer_->SetName("PageColorizer");
    layoutRoot->Children().Add(pageColorizer_);

    const std::string sentence = "The quick brown fox jumped over the lazy dog.";
    // Two sentences on separate lines show the line spacing as well as the font; wrapping keeps a
    // large size within the width.
    tbText_->SetText(sentence + "\n" + sentence);
    tbText_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    tbText_->SetTextAlignment(toolkit::TextAlignment::Center);
    auto lines = std::make_shared<toolkit::StackPanel>();
    lines->SetOrientation(toolkit::Orientation::Vertical);
    // The order on the page, which differs from the order of the form's rows. The header must stay
    // first, as it is the line made without a gap.
    for (const auto& line : {tbHeader_, tbHeadline_, tbText_, tbInput_, tbFooter_, tbConversation_})
        lines->Children().Add(line);
    layoutRoot->Children().Add(lines);
    SetContent(layoutRoot);
}

} // namespace Morvanel::UI::Controls::UserSettings
