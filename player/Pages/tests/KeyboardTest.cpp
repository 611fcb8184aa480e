/*
 * Raises key events on a toolkit grid and checks which static Keyboard events follow, and in what
 * order. Handlers turn each event into a short string in events_, so a test compares the whole
 * sequence at once. Player state is reset before and after each test, because the events are
 * static while their handlers capture the fixture.
 */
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
        // A sender other than surface_ adds a question mark: key A gives "down65" from the surface
        // but "down?65" from elsewhere, so the expected lists check the sender too.
        events_.push_back(std::string(what) + (&sender == surface_.get() ? "" : "?") + std::to_string(e.Key));
    }
    // Raises no press itself: the third entry the tests expect has to come from Keyboard, after
    // the up.
    void Press(int key) {
        toolkit::KeyEventArgs e{key};
        surface_->KeyDown.Raise(e);
        surface_->KeyUp.Raise(e);
    }

    std::shared_ptr<toolkit::Grid> surface_ = std::make_shared<toolkit::Grid>();
    std::vector<std::string> events_;
};

TEST_F(KeyboardTest, AKeyArrivesAsDownUpAndPressFromTheSurface) {
    Keyboard::Init(*surface_);
    Press(toolkit::Keys::A);
    EXPECT_EQ(events_, (std::vector<std::string>{"down65", "up65", "press65"}));
}

TEST_F(KeyboardTest, InitOnEveryLoadDoesNotDoubleTheEvents) {
    // A handler added on each of the three calls would give nine entries instead of three.
    for (int i = 0; i < 3; ++i)
        Keyboard::Init(*surface_);
    Press(toolkit::Keys::PageDown);
    EXPECT_EQ(events_, (std::vector<std::string>{"down34", "up34", "press34"}));
}

TEST_F(KeyboardTest, ANewSurfaceReplacesTheOld) {
    auto old = std::make_shared<toolkit::Grid>();
    Keyboard::Init(*old);
    Keyboard::Init(*surface_);
    toolkit::KeyEventArgs e{toolkit::Keys::Enter};
    // The old grid is still alive here, so silence means that Keyboard let go of it.
    old->KeyUp.Raise(e);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Keyboard::Element(), surface_.get());
}

TEST_F(KeyboardTest, ASurfaceThatGoesFirstIsForgottenAndLetGoWithoutBeingTouched) {
    auto old = std::make_shared<toolkit::Grid>();
    Keyboard::Init(*old);
    old.reset();
    EXPECT_EQ(Keyboard::Element(), nullptr);
    // Letting go of the gone surface, and following the next one, must not reach into it.
    Keyboard::Init(*surface_);
    Press(toolkit::Keys::Enter);
    EXPECT_EQ(events_, (std::vector<std::string>{"down13", "up13", "press13"}));
}

} // namespace
} // namespace Morvanel::UI
