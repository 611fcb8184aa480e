/*
 * Checks the static state that Game shares across the player: the limit on turning pages, the
 * theme and hints setters that pass their value on to the book, and the story-ready flag with its
 * event. Because that state outlives a test, the fixture resets it before and after each one.
 * Tests that expect book calls create a FakeBook first and compare its log.
 */
#include "Current/Game.h"

#include "Current/Settings.h"
#include "Current/tests/FakeBook.h"
#include "tests/ResetPlayerState.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Morvanel::UI::Current {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameTest : public ::testing::Test {
protected:
    GameTest() { ResetPlayerState(); }
    ~GameTest() override { ResetPlayerState(); }
};

TEST_F(GameTest, StartValues) {
    EXPECT_EQ(Game::MaxPageIndex, -1);
    EXPECT_FALSE(Game::CanPageFlipForward());
    EXPECT_EQ(Game::GameMode, GameModes::Story);
    EXPECT_TRUE(Game::IsScrollLimitEnabled);
    EXPECT_TRUE(Game::IsInputFocusActive);
    EXPECT_FALSE(Game::IsStoryReady());
    EXPECT_EQ(Game::MorvanelBook(), nullptr);
}

TEST_F(GameTest, ForwardTurnsOnlyBelowTheMaximum) {
    Game::MaxPageIndex = 3;
    Game::RightPageIndex = 2;
    EXPECT_TRUE(Game::CanPageFlipForward());
    // The comparison is strict, so MaxPageIndex is the last index that can be reached, not a page
    // count.
    Game::RightPageIndex = 3;
    EXPECT_FALSE(Game::CanPageFlipForward());
}

TEST_F(GameTest, ThemeGoesToTheStoryAidPageWithTheFixedSpread) {
    FakeBook book;
    Game::SetThemeID("Harbour");
    // Repeating the same theme shows that the setter does not compare with the old value: the book
    // is told again.
    Game::SetThemeID("Harbour");
    EXPECT_EQ(Game::ThemeID(), "Harbour");
    EXPECT_THAT(book.Calls, ElementsAre("PageArtID=Harbour", "PageArtID=Harbour"));
}

TEST_F(GameTest, ThemeAppendsAPageEveryTimeWithNewPages) {
    FakeBook book;
    // Has to be chosen before the theme is set, because the setter picks between its two book
    // calls by this value.
    Settings::PagingMechanism = Settings::PagingMechanismType::CreateNewPages;
    Game::SetThemeID("Harbour");
    Game::SetThemeID("Harbour");
    EXPECT_THAT(book.Calls, ElementsAre("AddPageArtPage Harbour", "AddPageArtPage Harbour"));
}

TEST_F(GameTest, OnlyNonEmptyHintsReachTheBook) {
    FakeBook book;
    Game::SetHints("");
    Game::SetHints("<hints title=\"Help\"/>");
    EXPECT_EQ(Game::Hints(), "<hints title=\"Help\"/>");
    EXPECT_THAT(book.Calls, ElementsAre("AddHints <hints title=\"Help\"/>"));
}

TEST_F(GameTest, SettersWithEffectsNeedTheBook) {
    EXPECT_THROW(Game::SetThemeID("x"), std::logic_error);
    // The value is stored before the book is needed, so a caller that catches the error still
    // finds the new theme in place.
    EXPECT_EQ(Game::ThemeID(), "x");
    EXPECT_THROW(Game::SetHints("h"), std::logic_error);
    // Empty hints are never passed on, so they need no book.
    EXPECT_NO_THROW(Game::SetHints(""));
}

TEST_F(GameTest, StoryReadyIsRaisedOnceWithTheBook) {
    static int somewhere = 0;
    // The pointer is only compared, never followed, so the address of a plain int will do. Nothing
    // may call into the book through it.
    auto* const book = reinterpret_cast<Controls::MorvanelBook*>(&somewhere);
    Game::SetMorvanelBook(book, nullptr);
    std::vector<Controls::MorvanelBook*> senders;
    Game::StoryReady += [&](Controls::MorvanelBook* sender) { senders.push_back(sender); };
    Game::SetIsStoryReady(true);
    // The event belongs to the change from false to true: a repeated true raises nothing, and
    // neither does the later false.
    Game::SetIsStoryReady(true);
    EXPECT_THAT(senders, ElementsAre(book));
    Game::SetIsStoryReady(false);
    EXPECT_FALSE(Game::IsStoryReady());
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(GameTest, StoryReadyWithoutSubscribers) {
    Game::SetIsStoryReady(true);
    EXPECT_TRUE(Game::IsStoryReady());
}

} // namespace
} // namespace Morvanel::UI::Current
