#pragma once

#include "SpotArtTable.h"

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI {

// The process-wide spot-art table, built once by the root control from GameFiles/Arts.xml.
class SpotArt {
public:
    // Starts a new, empty table (replacing any earlier one), then reads the file through `load` (the
    // application's resource loader). A failed load or a bad element throws; the entries read before
    // stay in use.
    static void Init(const std::function<pugi::xml_document()>& load);

    // The text with the art tags inserted; unchanged before Init has run.
    static std::string InsertSpotArt(std::string_view text);

    // The table, or none before Init.
    static const DocSystem::SpotArtTable* Table();
    // Forgets the table (a new run, for tests).
    static void Reset();

private:
    static std::optional<DocSystem::SpotArtTable>& Instance();
};

} // namespace Morvanel::UI
