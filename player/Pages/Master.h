#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Matrix.h"
#include "toolkit/core/Subscription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {
class Grid;
}

namespace Morvanel::UI {
class StoryHandle;
}

namespace Morvanel::UI::Pages {
class Story;
}

namespace Morvanel::UI {

// The fixed-size master surface: laid out at the book's design size and scaled uniformly to fit the
// host, centred horizontally. It creates the story page and feeds the keyboard hub.
class Master final : public toolkit::UserControl {
public:
    Master();

    void SetSize();
    void Resize();
    void LoadStory(std::vector<std::uint8_t> storyImage, std::string storyFileName);

    Pages::Story* StoryPage() const { return story_.get(); }
    const toolkit::CompositeTransform& RootTransform() const { return transform_; }

private:
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Pages::Story> story_;
    toolkit::CompositeTransform transform_;
    double originalWidth_ = 0;
    double originalHeight_ = 0;
};

// The root player control the game's main page places: it applies the game settings and the
// spot-art table before anything else of the player exists, follows the host's size, and loads the
// story.
class Page final : public toolkit::UserControl {
public:
    Page();

    void LoadStory(std::vector<std::uint8_t> storyImage, std::string storyFileName,
                   std::shared_ptr<UI::StoryHandle> handle = nullptr);
    void Resize();

    Master& MasterPage() { return *master_; }

private:
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Master> master_;
    // The host may go first (a test's headless host): the subscription then touches nothing.
    toolkit::Subscription hostResized_;
};

} // namespace Morvanel::UI
