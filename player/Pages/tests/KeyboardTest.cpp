#include "Pages/Keyboard.h"

#include "tests/ResetPlayerState.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Morvanel::UI {
namespace {

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        ResetPlayerState();
        Keyboard::KeyDown += [this](toolkit::Element& s, toolkit::KeyEventArgs& e) { Seen("down", s, e); };
        Keyboard::KeyUp += [this](toolkit::Element& s, toolkit::KeyEventArgs& e) { Seen("up", s, e); };
        Keyboard::KeyPress += [this](toolkit::Element& s, toolkit::KeyEventArgs& e) { Seen("press", s, e); };
    }
    ~KeyboardTest() override { ResetPlayerState(); }
    void Seen(const char* what, toolkit::Element& sender, toolkit::KeyEventArgs& e) {
        events.push_back(std::string(what) + (&sender == surface.get() ? "" : "?") + std::to_string(e.Key));
    }
    void Press(int key) {
        toolkit::KeyEventArgs e{key};
        surface->KeyDown.Raise(e);
        surface->KeyUp.Raise(e);
    }

    std::shared_ptr<toolkit::Grid> surface = std::make_shared<toolkit::Grid>();
    std::vector<std::string> events;
};

TEST_F(KeyboardTest, AKeyArrivesAsDownUpAndPressFromTheSurface) {
    Keyboard::Init(*surface);
    Press(toolkit::Keys::A);
    EXPECT_EQ(events, (std::vector<std::string>{"down65", "up65", "press65"}));
}

TEST_F(KeyboardTest, InitOnEveryLoadDoesNotDoubleTheEvents) {
    for (int i = 0; i < 3; ++i)
        Keyboard::Init(*surface);
    Press(toolkit::Keys::PageDown);
    EXPECT_EQ(events, (std::vector<std::string>{"down34", "up34", "press34"}));
}

TEST_F(KeyboardTest, ANewSurfaceReplacesTheOld) {
    auto old = std::make_shared<toolkit::Grid>();
    Keyboard::Init(*old);
    Keyboard::Init(*surface);
    toolkit::KeyEventArgs e{toolkit::Keys::Enter};
    old->KeyUp.Raise(e);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Keyboard::Element(), surface.get());
}

TEST_F(KeyboardTest, ASurfaceThatGoesFirstIsForgottenAndLetGoWithoutBeingTouched) {
    auto old = std::make_shared<toolkit::Grid>();
    Keyboard::Init(*old);
    old.reset();
    EXPECT_EQ(Keyboard::Element(), nullptr);
    // Letting go of the gone surface, and following the next one, must not reach into it.
    Keyboard::Init(*surface);
    Press(toolkit::Keys::Enter);
    EXPECT_EQ(events, (std::vector<std::string>{"down13", "up13", "press13"}));
}

} // namespace
} // namespace Morvanel::UI
