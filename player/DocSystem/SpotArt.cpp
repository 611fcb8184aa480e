/*
 * Keeps one optional table in a function-local static and forwards to it; while the optional is
 * empty, text passes through unchanged and the table pointer is null.
 */
#include "SpotArt.h"

namespace Morvanel::UI {

std::optional<DocSystem::SpotArtTable>& SpotArt::Instance() {
    static std::optional<DocSystem::SpotArtTable> table;
    return table;
}

void SpotArt::Init(const std::function<pugi::xml_document()>& load) {
    Instance().emplace();
    Instance()->Load(load());
}

std::string SpotArt::InsertSpotArt(std::string_view text) {
    return Instance() ? Instance()->InsertSpotArt(text) : std::string(text);
}

const DocSystem::SpotArtTable* SpotArt::Table() {
    return Instance() ? &*Instance() : nullptr;
}

void SpotArt::Reset() {
    Instance().reset();
}

} // namespace Morvanel::UI
