#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls::Hints {

// The story's hint text (its Hints channel): an XML document in which every <hints title="..."> holds
// <topic title="..."> elements, each holding <hint> elements whose text is one hint. Elements count
// at any depth below their parent, in document order; anything else is ignored.
class HintText {
public:
    // Throws std::runtime_error when the text is not well-formed XML.
    explicit HintText(std::string_view text);

    // The <hints> elements of the document, in document order.
    std::vector<pugi::xml_node> HintsElements() const { return Descendants(document_, "hints"); }

    // The elements of that name below `parent`, in document order, at any depth.
    static std::vector<pugi::xml_node> Descendants(const pugi::xml_node& parent, const char* name);
    // The required "title" attribute; throws std::runtime_error when it is missing.
    static std::string Title(const pugi::xml_node& element);
    // All text inside the element, markup removed.
    static std::string Content(const pugi::xml_node& element);

private:
    pugi::xml_document document_;
};

} // namespace Morvanel::UI::Controls::Hints
