#pragma once

#include "LumoXml.h"
#include "Topic.h"

#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem {

// One parsed element. A topic list is the element with code TopicList: Data is the speaking character
// and Topics its topics; every other element leaves Topics empty.
struct LumoXmlElement {
    LumoXml::OpCode OpCode = LumoXml::OpCode::Text;
    std::string Data;
    std::vector<Topic> Topics;

    friend bool operator==(const LumoXmlElement&, const LumoXmlElement&) = default;
};

// The composite topic-list element is the same value type; the name marks where one is expected.
using LumoXmlElementTopicList = LumoXmlElement;

} // namespace Morvanel::UI::DocSystem
