/*
 * Checks the transcript that GameState holds: appending, clearing, and the replay that hands it to
 * four callbacks. The replay case works on the shared instance from Current::Game, because its
 * last callback appends to that same object while the replay is still running. It empties the
 * transcript first, so that earlier text cannot enter the expected calls, and again at the end.
 */
#include "EntitiesFixture.h"

#include "Entities/GameState.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Entities::Testing {
namespace {

using ::testing::ElementsAre;

using GameStateTest = EntitiesFixture;

TEST_F(GameStateTest, TheTranscriptGrowsWithoutSeparatorsAndClearsToEmpty) {
    GameState state;
    EXPECT_EQ(state.LumoXml(), "");
    state.LumoXmlAdd("<paragraph>&gt;look</paragraph>");
    state.LumoXmlAdd("The harbour.");
    EXPECT_EQ(state.LumoXml(), "<paragraph>&gt;look</paragraph>The harbour.");
    state.LumoXmlClear();
    EXPECT_EQ(state.LumoXml(), "");
}

TEST_F(GameStateTest, ReplayClearsTheBookThenLaysTheWholeTranscriptOutWithoutMoreStops) {
    GameState& state = Current::Game::GameState();
    state.LumoXmlClear();
    state.LumoXmlAdd("<paragraph>one</paragraph>");
    // Set to true so that the false seen during and after the replay can only come from
    // ActivateGameState.
    Current::Game::IsScrollLimitEnabled = true;
    std::vector<std::string> calls;
    // Starts as the opposite of the expected value, so the check also fails if the markup callback
    // never runs.
    bool scrollLimitDuringReplay = true;
    state.ActivateGameState({
        [&] { calls.push_back("RemoveBackPages"); },
        [&] { calls.push_back("ClearStoryPage"); },
        [&] { calls.push_back("ClearDocument"); },
        [&](std::string_view markup) {
            scrollLimitDuringReplay = Current::Game::IsScrollLimitEnabled;
            calls.push_back("AddLumoXml " + std::string(markup));
            // The document's layout may touch the transcript; the replayed text is unaffected.
            Current::Game::GameState().LumoXmlAdd("more");
        },
    });
    EXPECT_THAT(calls, ElementsAre("RemoveBackPages", "ClearStoryPage", "ClearDocument",
                                   "AddLumoXml <paragraph>one</paragraph>"));
    EXPECT_FALSE(scrollLimitDuringReplay);
    EXPECT_FALSE(Current::Game::IsScrollLimitEnabled);
    state.LumoXmlClear();
}

} // namespace
} // namespace Morvanel::UI::Entities::Testing
