#pragma once

#include "Controls/Art/Art.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// A small clickable picture on the book's edge; it only raises Click, the book acts on it. A
// bookmark without a picture shows nothing and presents no surface to click.
class Bookmark : public toolkit::UserControl {
public:
    Bookmark();

    const std::string& ArtID() const { return artId_; }
    void SetArtID(std::string artId);

    toolkit::Event<Bookmark&> Click;

private:
    std::string artId_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Art> bookmarkArt_;
};

} // namespace Morvanel::UI::Controls
