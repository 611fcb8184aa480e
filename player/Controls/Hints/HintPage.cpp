/*
 * Turns the hint XML into a titled column of topic groups with a close button. AddHints parses the
 * text through HintText and makes one HintGroup per topic, and AddGroup wires it to the page.
 * Opening events come up from the groups, and the request for focus passes from hint to group to
 * page.
 */
#include "HintPage.h"

#include "HintText.h"

#include "Current/Font.h"

namespace Morvanel::UI::Controls::Hints {

HintPage::HintPage()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), mainPanel_(std::make_shared<toolkit::StackPanel>()),
      txtTitle_(std::make_shared<toolkit::TextBlock>()), hintsPanel_(std::make_shared<toolkit::StackPanel>()),
      btnClose_(std::make_shared<TextButton>()) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(PageWidth);
    mainPanel_->SetName("MainPanel");
    txtTitle_->SetName("TxtTitle");
    txtTitle_->SetTextAlignment(toolkit::TextAlignment::Center);
    txtTitle_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    txtTitle_->SetTextWrapping(toolkit::TextWrapping::Wrap);
    txtTitle_->SetMargin({0, 0, 0, 5});
    hintsPanel_->SetName("HintsPanel");
    btnClose_->SetName("BtnClose");
    btnClose_->SetText("Close");
    btnClose_->SetWidth(100);
    btnClose_->SetMargin({0, 20, 0, 0});
    btnClose_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    mainPanel_->Children().Add(txtTitle_);
    mainPanel_->Children().Add(hintsPanel_);
    mainPanel_->Children().Add(btnClose_);
    layoutRoot_->Children().Add(mainPanel_);
    SetContent(layoutRoot_);

    // The headline font is applied when the page loads, not at construction.
    Loaded += [this] { Current::Font::ApplyFont(Current::Font::FontType::Headline, *txtTitle_); };
    btnClose_->Click += [this](TextButton&) { CloseClick.Raise(*this); };
}

void HintPage::AddHints(std::string_view channelData) {
    // Clearing comes before parsing, so malformed text leaves no groups, while the old title
    // stays.
    groups_.clear();
    hintsPanel_->Children().Clear();
    // The nodes below are handles into this document, so it must outlive the loops.
    const HintText text(channelData);
    for (const pugi::xml_node& hints : text.HintsElements()) {
        txtTitle_->SetText(HintText::Title(hints));
        // A topic nested in another gets its own group, and its hints also appear in the outer
        // one.
        for (const pugi::xml_node& topic : HintText::Descendants(hints, "topic")) {
            auto group = std::make_shared<HintGroup>();
            group->SetQuestion(HintText::Title(topic));
            AddGroup(group);
            for (const pugi::xml_node& hint : HintText::Descendants(topic, "hint"))
                group->AddHint(HintText::Content(hint));
        }
    }
}

void HintPage::AddGroup(const std::shared_ptr<HintGroup>& group) {
    // Opening one topic closes every other (the opening one is not Open, so it is left alone).
    group->HintGroupOpen += [this](HintGroup&) {
        for (const auto& each : groups_)
            each->Close();
    };
    // The page's InputFocus is looked up at the time of the call, so it may be assigned after
    // AddHints.
    group->InputFocus = [this] {
        if (InputFocus) InputFocus();
    };
    hintsPanel_->Children().Add(group);
    groups_.push_back(group);
}

} // namespace Morvanel::UI::Controls::Hints
