/*
 * Parses the hint XML once and answers queries on the resulting tree. The constructor rejects
 * malformed text; Descendants and Content then walk the nodes with an explicit stack. Nodes
 * returned by Descendants are valid only while the document they came from lives.
 */
#include "HintText.h"

#include <stdexcept>

namespace Morvanel::UI::Controls::Hints {

HintText::HintText(std::string_view text) {
    const pugi::xml_parse_result result =
        document_.load_buffer(text.data(), text.size(), pugi::parse_default);
    // Empty text is refused too, as it has no document element.
    if (!result)
        throw std::runtime_error(std::string("The hint text is not well-formed XML: ") +
                                 result.description() + " at offset " + std::to_string(result.offset));
}

std::vector<pugi::xml_node> HintText::Descendants(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> found;
    // Iterative pre-order walk: document order, and no recursion depth set by the story's nesting.
    std::vector<pugi::xml_node> stack;
    // Children are pushed last to first, so the first is popped first and its subtree is finished
    // before the next sibling.
    for (pugi::xml_node child = parent.last_child(); child; child = child.previous_sibling())
        stack.push_back(child);
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() != pugi::node_element) continue;
        // A match is still descended into, so elements of the same name inside it are found as
        // well.
        if (std::string_view(node.name()) == name) found.push_back(node);
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    return found;
}

std::string HintText::Title(const pugi::xml_node& element) {
    const pugi::xml_attribute title = element.attribute("title");
    // An empty title passes; the exception is for a missing attribute.
    if (!title)
        throw std::runtime_error(std::string("A <") + element.name() + "> of the hint text has no title");
    return title.value();
}

std::string HintText::Content(const pugi::xml_node& element) {
    std::string text;
    std::vector<pugi::xml_node> stack{element};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        // Pieces join in document order without separators: text a, a child element holding c,
        // then text d give acd.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    return text;
}

} // namespace Morvanel::UI::Controls::Hints
