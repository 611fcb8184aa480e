#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace Morvanel::UI::Helpers {

// Calls visit(element) for every element named `name` below `root`, at any depth, in document order.
template <class Visit>
void ForEachElementNamed(const pugi::xml_node& root, std::string_view name, Visit&& visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && name == node.name()) visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root) return;
        node = node.next_sibling();
    }
}

} // namespace Morvanel::UI::Helpers
