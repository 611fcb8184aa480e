#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Image.h"

#include <memory>
#include <string>

namespace Vellamore::Controls {

// One half of the game map on a miscellaneous page: a root grid "LayoutRoot" holding the picture
// "mapArt" (top left). Each time the control is loaded the picture shows its art-table entry.
class MapPage : public toolkit::ContentControl {
public:
    const std::string& ArtID() const { return artId_; }
    toolkit::Grid& LayoutRoot() const { return *layoutRoot_; }
    toolkit::Image& MapArt() const { return *mapArt_; }

protected:
    explicit MapPage(std::string artId);

private:
    // The picture of the art-table entry: its address, size and margin.
    void ShowArt();

    std::string artId_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Image> mapArt_;
};

} // namespace Vellamore::Controls
