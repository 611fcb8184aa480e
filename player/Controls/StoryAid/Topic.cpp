/*
 * Builds the view of a conversation: a column of caption buttons on the left of a fixed-width grid
 * and a portrait on the right. Load discards the previous content and makes a new portrait and new
 * buttons, taking the speaker's name from the current chapter. The buttons also steer the shared
 * flag Current::Game::IsInputFocusActive, lowered when the pointer enters one and raised again on
 * leaving or clicking. A click then raises TopicChosen with the button's own copy of its topic.
 */
#include "Topic.h"

#include "Controls/Art/Art.h"
#include "Controls/Book/ThemeStyle.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"

#include "toolkit/core/Button.h"

namespace Morvanel::UI::Controls {

Topic::Topic()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), artHolder_(std::make_shared<toolkit::Grid>()),
      topicList_(std::make_shared<toolkit::StackPanel>()) {
    layoutRoot_->SetName("LayoutRoot");
    // The buttons take 140 of these 280 units, which leaves 280 - 140 = 140 for the portrait.
    layoutRoot_->SetWidth(ListWidth);
    layoutRoot_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    artHolder_->SetName("ArtHolder");
    artHolder_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    artHolder_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    topicList_->SetName("TopicList");
    topicList_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    topicList_->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    // The view's two placeholders, in the theme's look; the first list replaces them.
    for (int i = 0; i < 2; ++i) {
        auto placeholder = std::make_shared<toolkit::Button>();
        placeholder->SetCaption("Topic");
        ApplyThemeStyle(*placeholder, "TopicButtonStyle");
        topicList_->Children().Add(placeholder);
    }
    layoutRoot_->Children().Add(artHolder_);
    layoutRoot_->Children().Add(topicList_);
    SetContent(layoutRoot_);
    // Load does not change this, so the owner has to make the control visible.
    SetVisibility(toolkit::Visibility::Collapsed);
}

std::string Topic::PortraitID(std::string_view character) {
    std::string id = "CameoArt_";
    for (const char c : character)
        if (c != ' ') id += c;
    return id;
}

std::string Topic::SpeakerName(std::string_view chapter) {
    // A mark counts anywhere in the text, so "Chapter 16" matches through "6". "10" and "11" need
    // their own entries because they contain none of the single digits. "Chapter 1" and an empty
    // text match nothing.
    for (const std::string_view mark : {"6", "7", "8", "9", "10", "11"})
        if (chapter.find(mark) != std::string_view::npos) return Settings::SecondProtagonistName;
    return Settings::FirstProtagonistName;
}

std::vector<std::shared_ptr<TextButton>> Topic::Buttons() const {
    std::vector<std::shared_ptr<TextButton>> buttons;
    // The placeholders are plain toolkit::Button objects, so the cast gives null and they are
    // skipped.
    for (std::size_t i = 0; i < topicList_->Children().Count(); ++i)
        if (auto button = std::dynamic_pointer_cast<TextButton>(topicList_->Children()[i]))
            buttons.push_back(button);
    return buttons;
}

void Topic::Load(const DocSystem::LumoXmlElementTopicList& topicList) {
    topicList_->Children().Clear();
    artHolder_->Children().Clear();
    auto portrait = std::make_shared<Art>();
    portrait->SetName("Portrait");
    portrait->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    portrait->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    portrait->SetID(PortraitID(topicList.Data));
    artHolder_->Children().Add(portrait);
    // Read once per list: captions already built keep their name if the chapter changes later.
    const std::string speaker = SpeakerName(Current::Game::Chapter);
    for (const DocSystem::Topic& topic : topicList.Topics)
        topicList_->Children().Add(MakeButton(topic, speaker));
}

std::shared_ptr<TextButton> Topic::MakeButton(const DocSystem::Topic& topic, const std::string& speaker) {
    auto button = std::make_shared<TextButton>();
    button->SetFontType(Current::Font::FontType::Conversation);
    button->SetText(speaker + " says, " + topic.Text);
    button->SetMargin({0, 0, 0, ButtonGap});
    button->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    button->ButtonText().SetTextAlignment(toolkit::TextAlignment::Left);
    button->ButtonText().SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    button->SetWidth(ButtonWidth);
    // While the reader aims at the topic the command line must not take the focus away.
    button->MouseEnter += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = false; };
    button->MouseLeave += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = true; };
    // The topic is captured by value, so the button does not depend on the list passed to Load
    // staying alive.
    button->Click += [this, topic](TextButton&) {
        // Raised before the event, so handlers run with the flag set although the pointer is still
        // over the button.
        Current::Game::IsInputFocusActive = true;
        TopicChosen.Raise(*this, TopicEventArgs{topic});
    };
    return button;
}

} // namespace Morvanel::UI::Controls
