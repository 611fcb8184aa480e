#include "Topic.h"

#include "Controls/Art/Art.h"
#include "Controls/Book/ThemeStyle.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"

#include "toolkit/core/Button.h"

namespace Morvanel::UI::Controls {

Topic::Topic()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _artHolder(std::make_shared<toolkit::Grid>()),
      _topicList(std::make_shared<toolkit::StackPanel>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(ListWidth);
    _layoutRoot->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _artHolder->SetName("ArtHolder");
    _artHolder->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    _artHolder->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    _topicList->SetName("TopicList");
    _topicList->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _topicList->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    // The view's two placeholders, in the theme's look; the first list replaces them.
    for (int i = 0; i < 2; ++i) {
        auto placeholder = std::make_shared<toolkit::Button>();
        placeholder->SetCaption("Topic");
        ApplyThemeStyle(*placeholder, "TopicButtonStyle");
        _topicList->Children().Add(placeholder);
    }
    _layoutRoot->Children().Add(_artHolder);
    _layoutRoot->Children().Add(_topicList);
    SetContent(_layoutRoot);
    SetVisibility(toolkit::Visibility::Collapsed);
}

std::string Topic::PortraitID(std::string_view character) {
    std::string id = "CameoArt_";
    for (const char c : character)
        if (c != ' ') id += c;
    return id;
}

std::string Topic::SpeakerName(std::string_view chapter) {
    for (const std::string_view mark : {"6", "7", "8", "9", "10", "11"})
        if (chapter.find(mark) != std::string_view::npos) return Settings::SecondProtagonistName;
    return Settings::FirstProtagonistName;
}

std::vector<std::shared_ptr<TextButton>> Topic::Buttons() const {
    std::vector<std::shared_ptr<TextButton>> buttons;
    for (std::size_t i = 0; i < _topicList->Children().Count(); ++i)
        if (auto button = std::dynamic_pointer_cast<TextButton>(_topicList->Children()[i]))
            buttons.push_back(button);
    return buttons;
}

void Topic::Load(const DocSystem::LumoXmlElementTopicList& topicList) {
    _topicList->Children().Clear();
    _artHolder->Children().Clear();
    auto portrait = std::make_shared<Art>();
    portrait->SetName("Portrait");
    portrait->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    portrait->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    portrait->SetID(PortraitID(topicList.Data));
    _artHolder->Children().Add(portrait);
    const std::string speaker = SpeakerName(Current::Game::Chapter);
    for (const DocSystem::Topic& topic : topicList.Topics)
        _topicList->Children().Add(MakeButton(topic, speaker));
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
    button->Click += [this, topic](TextButton&) {
        Current::Game::IsInputFocusActive = true;
        TopicChosen.Raise(*this, TopicEventArgs{topic});
    };
    return button;
}

} // namespace Morvanel::UI::Controls
