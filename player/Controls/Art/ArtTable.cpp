/*
 * Reads the art table's XML and turns attribute text into typed values. ArtTable owns the parsed
 * document and walks it again for each lookup; an ArtEntry is a light handle on one node and
 * parses an attribute each time it is asked. Absent optional attributes become nullopt, which lets
 * the caller keep its own value, while an unreadable number, alignment or fade value throws
 * ArtError with the entry, attribute and text.
 */
#include "ArtTable.h"

#include "Current/Application.h"
#include "Helpers/NumberText.h"
#include "Helpers/Text.h"

namespace Morvanel::UI::Controls {

namespace {

using Helpers::Text;

// Common start of the error messages, such as: Art 'x': Width 'abc'.
std::string Describe(const ArtEntry& entry, const char* attribute, std::string_view value) {
    return "Art '" + entry.ID() + "': " + attribute + " '" + std::string(value) + "'";
}

double ParseNumber(const ArtEntry& entry, const char* attribute, std::string_view value) {
    const auto number = Helpers::NumberText::ParseDecimal(value);
    if (!number) throw ArtError(Describe(entry, attribute, value) + " is not a number");
    return *number;
}

// Adds an element before descending into it, which gives document order. Art elements are searched
// too, so one nested in another is found as well.
void CollectArt(const pugi::xml_node& node, std::vector<pugi::xml_node>& found) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "Art") found.push_back(child);
        CollectArt(child, found);
    }
}

} // namespace

std::string ArtEntry::ID() const {
    // pugixml gives "" for a missing attribute, so this needs no null check.
    return node_.attribute("ID").value();
}

std::optional<double> ArtEntry::Number(const char* name) const {
    const pugi::xml_attribute attribute = node_.attribute(name);
    if (!attribute) return std::nullopt;
    return ParseNumber(*this, name, attribute.value());
}

std::optional<double> ArtEntry::Width() const {
    return Number("Width");
}

std::optional<double> ArtEntry::Height() const {
    return Number("Height");
}

std::optional<toolkit::Thickness> ArtEntry::Margin() const {
    const pugi::xml_attribute attribute = node_.attribute("Margin");
    if (!attribute) return std::nullopt;
    const std::vector<std::string_view> parts = Text::Split(attribute.value(), ',');
    // The count is checked before any number is parsed: "5" or "a,b" gives no margin and no error,
    // while "1,2,x,4" throws. The order is left, top, right, bottom.
    if (parts.size() != 4) return std::nullopt;
    toolkit::Thickness margin;
    margin.Left = ParseNumber(*this, "Margin", parts[0]);
    margin.Top = ParseNumber(*this, "Margin", parts[1]);
    margin.Right = ParseNumber(*this, "Margin", parts[2]);
    margin.Bottom = ParseNumber(*this, "Margin", parts[3]);
    return margin;
}

std::optional<ArtAlign> ArtEntry::Align() const {
    const pugi::xml_attribute attribute = node_.attribute("Align");
    if (!attribute) return std::nullopt;
    const std::string_view value = Text::Trim(attribute.value());
    if (Text::EqualsIgnoreCase(value, "Center")) return ArtAlign::Center;
    if (Text::EqualsIgnoreCase(value, "Left")) return ArtAlign::Left;
    if (Text::EqualsIgnoreCase(value, "Right")) return ArtAlign::Right;
    throw ArtError(Describe(*this, "Align", attribute.value()) + " is not Center, Left or Right");
}

std::optional<bool> ArtEntry::Fade() const {
    const pugi::xml_attribute attribute = node_.attribute("Fade");
    if (!attribute) return std::nullopt;
    const std::string_view value = Text::Trim(attribute.value());
    if (Text::EqualsIgnoreCase(value, "True")) return true;
    if (Text::EqualsIgnoreCase(value, "False")) return false;
    throw ArtError(Describe(*this, "Fade", attribute.value()) + " is not True or False");
}

std::string ArtEntry::Path() const {
    return std::string(Text::Trim(node_.attribute("Path").value()));
}

std::string ArtEntry::LinkUrl() const {
    return std::string(Text::Trim(node_.attribute("LinkUrl").value()));
}

std::string ArtEntry::LinkText() const {
    return std::string(Text::Trim(node_.attribute("LinkText").value()));
}

// The link attributes are tested for presence, not content: an empty LinkText still makes a link,
// and an empty LinkUrl is left for the control's address check to refuse.
bool ArtEntry::IsLink() const {
    return Path().empty() && node_.attribute("LinkUrl") && node_.attribute("LinkText");
}

ArtTable ArtTable::Read() {
    return ArtTable(Current::Application::LoadResourceXml(FilePath));
}

ArtTable::ArtTable(pugi::xml_document document) : document_(std::move(document)) {}

std::vector<ArtEntry> ArtTable::EntriesWithID(std::string_view artId) const {
    std::vector<pugi::xml_node> arts;
    CollectArt(document_, arts);
    std::vector<ArtEntry> entries;
    for (const pugi::xml_node& art : arts) {
        const pugi::xml_attribute id = art.attribute("ID");
        // Checked for every element, matching or not, so a single Art without ID makes every
        // lookup fail, whatever identifier is asked for.
        if (!id) throw ArtError("The art table has an Art element without ID");
        // artId is a string_view, so this compares the text and not the pointers.
        if (id.value() == artId) entries.emplace_back(art);
    }
    return entries;
}

std::optional<ArtEntry> ArtTable::Find(std::string_view artId) const {
    std::vector<ArtEntry> entries = EntriesWithID(artId);
    if (entries.empty()) return std::nullopt;
    // A duplicate is an error here, whereas EntriesWithID returns them all and leaves the decision
    // to its caller.
    if (entries.size() > 1) throw ArtError("Art '" + std::string(artId) + "' occurs more than once");
    return entries.front();
}

} // namespace Morvanel::UI::Controls
