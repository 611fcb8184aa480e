#pragma once

#include "DocSystem/ArtSource.h"
#include "toolkit/core/Primitives.h"

#include <pugixml.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls {

using DocSystem::ArtAlign;

// A fault in the art table or in one of its entries.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One `Art` element of the art table. Each attribute is read when asked for, so a picture keeps
// what was applied before a bad value; an absent attribute gives none. It reads its table's document:
// valid only while that table lives.
class ArtEntry {
public:
    explicit ArtEntry(pugi::xml_node node) : node_(node) {}

    std::string ID() const;
    std::optional<double> Width() const;
    std::optional<double> Height() const;
    // None when absent or when the value has other than four parts.
    std::optional<toolkit::Thickness> Margin() const;
    std::optional<ArtAlign> Align() const;
    std::optional<bool> Fade() const;
    // Trimmed; "" when absent.
    std::string Path() const;
    std::string LinkUrl() const;
    std::string LinkText() const;
    // No path, and both link attributes.
    bool IsLink() const;

private:
    std::optional<double> Number(const char* name) const;
    pugi::xml_node node_;
};

// The game's art table, GameFiles/Arts.xml: `Art` elements anywhere in the document, each with a
// unique, case-sensitive `ID`.
class ArtTable {
public:
    static constexpr std::string_view FilePath = "GameFiles/Arts.xml";

    // Reads and parses the table through the application's resource loader.
    static ArtTable Read();
    explicit ArtTable(pugi::xml_document document);

    // The entries with exactly this identifier, in document order. Throws ArtError when an `Art`
    // element has no `ID`.
    std::vector<ArtEntry> EntriesWithID(std::string_view artId) const;
    // The one entry with this identifier, none when there is none; throws ArtError when there are several.
    std::optional<ArtEntry> Find(std::string_view artId) const;

private:
    pugi::xml_document document_;
};

} // namespace Morvanel::UI::Controls
