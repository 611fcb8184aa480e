/*
 * Answers the document system's picture requests through Art. The alignment is read only after
 * SetID, which applies the entry's own value.
 */
#include "ArtPictureSource.h"

#include "Art.h"

namespace Morvanel::UI::Controls {

toolkit::Size ArtPictureSource::WidthAndHeight(std::string_view artId) const {
    return Art::WidthAndHeight(artId);
}

DocSystem::ArtVisual ArtPictureSource::CreateArt(const std::string& artId) const {
    auto art = std::make_shared<Art>();
    art->SetID(artId);
    return {art, art->Align};
}

} // namespace Morvanel::UI::Controls
