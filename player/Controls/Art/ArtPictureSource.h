#pragma once

#include "DocSystem/ArtSource.h"

namespace Morvanel::UI::Controls {

// The story document's pictures: the art table's room for an entry and a new Art control for it.
// Stateless; one instance can serve every document for the whole run.
class ArtPictureSource : public DocSystem::ArtSource {
public:
    toolkit::Size WidthAndHeight(std::string_view artId) const override;
    DocSystem::ArtVisual CreateArt(const std::string& artId) const override;
};

} // namespace Morvanel::UI::Controls
