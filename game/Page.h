#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"

#include <memory>

namespace Morvanel::UI {
class Page;
}

namespace Vellamore {

// The game's main page: a root grid "LayoutRoot" holding the player's root view "StoryPage"
// (which builds the whole player). When it first enters the view it registers the game package
// and hands the player the story.
class Page final : public toolkit::UserControl {
public:
    Page();

    Morvanel::UI::Page& StoryPage() const { return *storyPage_; }

private:
    // Registers the package and resources and loads the story; a failure is logged, not retried.
    void OnLoaded();

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Morvanel::UI::Page> storyPage_;
    bool loaded_ = false;
};

} // namespace Vellamore
