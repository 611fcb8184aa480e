#pragma once

#include "ArtRegister.h"
#include "ContentMode.h"
#include "LumoXmlElement.h"
#include "TextFormat.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// One parsed batch of story markup: the elements that layout consumes from the front, plus the state
// layout reads and changes while consuming them. Page width, content mode and the glossary run carry
// over to the next batch; the line width, the text format and pending art start fresh with every batch.
class LumoXmlElementCollection {
public:
    // First batch. `pageWidth` is the text line width: the page's inner-inner content width plus the
    // additional width for text lines.
    LumoXmlElementCollection(std::string_view markup, double pageWidth);
    // A later batch: takes the carried state and any elements left over from `previous`, emptying it.
    LumoXmlElementCollection(std::string_view markup, LumoXmlElementCollection& previous);

    double PageWidth = 0;
    // The width of the line being laid out; layout sets it from the section's own state for every
    // text, so it never carries over to the next batch.
    double MaxWidth = 0;
    DocSystem::ContentMode ContentMode = DocSystem::ContentMode::None;
    bool IsWordDefMode = false;
    std::string WordDefID;
    DocSystem::TextFormat TextFormat;
    std::optional<DocSystem::ArtRegister> ArtRegister;

    const std::deque<LumoXmlElement>& Elements() const { return elements_; }
    bool Empty() const { return elements_.empty(); }
    std::size_t Count() const { return elements_.size(); }
    const LumoXmlElement& Front() const { return elements_.front(); }
    LumoXmlElement TakeFront();
    // Puts an element back so that it is the next one taken.
    void PutBack(LumoXmlElement element) { elements_.push_front(std::move(element)); }

    // The value of one attribute of a tag's attribute text; empty when absent or unreadable.
    static std::string GetAttribute(std::string_view attributeName, std::string_view attributeText);
    // All attributes by local name. Attribute text that is not well-formed reads as no attributes.
    static std::map<std::string, std::string> GetAttributes(std::string_view attributeText);

private:
    void Parse(std::string_view markup);

    std::deque<LumoXmlElement> elements_;
};

} // namespace Morvanel::UI::DocSystem
