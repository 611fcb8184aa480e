#pragma once

#include "Controls/Book/TextButton.h"
#include "DocSystem/LumoXmlElement.h"
#include "DocSystem/Topic.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls {

// A conversation's topics: the character's portrait beside one text button per topic, each caption
// "<protagonist> says, <topic text>". A click hands the topic on; its ID is the command for the story.
class Topic : public toolkit::UserControl {
public:
    struct TopicEventArgs {
        DocSystem::Topic Topic;
    };
    static constexpr double ListWidth = 280;
    static constexpr double ButtonWidth = 140;
    static constexpr double ButtonGap = 10;

    Topic();

    // Rebuilds the portrait and the buttons from a topic list (Data = the character).
    void Load(const DocSystem::LumoXmlElementTopicList& topicList);

    // The portrait's art identifier: "CameoArt_" + the character's name without its spaces.
    static std::string PortraitID(std::string_view character);
    // Who speaks in the chapter: the second protagonist when the chapter text contains any of "6",
    // "7", "8", "9", "10" or "11", else the first (the names are game settings).
    static std::string SpeakerName(std::string_view chapter);

    toolkit::Grid& ArtHolder() const { return *artHolder_; }
    toolkit::StackPanel& TopicList() const { return *topicList_; }
    // The topic buttons, in list order.
    std::vector<std::shared_ptr<TextButton>> Buttons() const;

    // A topic button was clicked.
    toolkit::Event<Topic&, const TopicEventArgs&> TopicChosen;

private:
    std::shared_ptr<TextButton> MakeButton(const DocSystem::Topic& topic, const std::string& speaker);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Grid> artHolder_;
    std::shared_ptr<toolkit::StackPanel> topicList_;
};

} // namespace Morvanel::UI::Controls
