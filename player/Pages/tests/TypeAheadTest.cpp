// Keys typed ahead: whatever the reader types while no command line can take it (a turn computing,
// "More", a page turning, another page on view) reaches the story whole, once and in order.
#include "PagesFixture.h"

#include "Controls/FlipBook/UCBook.h"
#include "Controls/MorePrompt/More.h"

#include <gmock/gmock.h>

#include <regex>

namespace Morvanel::UI::Testing {
namespace {

using Pace = toolkit::headless::HeadlessApp::Pace;

class TypeAheadTest : public PagesFixture {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(BeginGame());
        ASSERT_TRUE(ReachLine());
        heard_ = Current::Game::GameState().LumoXml().size();
    }
    // The commands the story was given since the game began, in order.
    std::vector<std::string> Heard() const {
        const std::string transcript = Current::Game::GameState().LumoXml().substr(heard_);
        static const std::regex command("<paragraph>&gt;(.*?)</paragraph>");
        std::vector<std::string> out;
        for (std::sregex_iterator i(transcript.begin(), transcript.end(), command), end; i != end; ++i)
            out.push_back((*i)[1]);
        return out;
    }
    Controls::Input& Line() { return Story().InputControl(); }
    std::string LineText() { return Line().TBInput()->Text(); }
    bool LineStands() {
        return Story().PendingRequest() == VM::EngineRequest::LineWanted &&
               Story().Document().IsInputAdded() && !Line().IsSingleCharMode();
    }
    bool StoryPageOpen() { return Story().Book().IsOpenOnView("Story"); }
    Controls::More& StoryMore() {
        return dynamic_cast<Controls::More&>(
            *Story().Book().GetFirstPageWithPageID("Story")->CtrlMore().Children()[0]);
    }

    std::size_t heard_ = 0;
};

struct BurstCase {
    const char* name;
    Pace pace;
};

class TypeAheadBurstTest : public TypeAheadTest, public ::testing::WithParamInterface<BurstCase> {};

// A fast typist on a slow page: the keys of several commands come before the first turn has run.
TEST_P(TypeAheadBurstTest, EveryCommandArrivesWholeOnceAndInOrder) {
    app_.TypeKeys("examine fog\nz\nx charts\ninventory\nx notice\nlook\n", GetParam().pace);
    Settle();
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"examine fog", "z", "x charts", "inventory", "x notice", "look"}));
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(LineText(), "") << "nothing left over in the command line";
    EXPECT_EQ(Line().History().back(), "look");
}

INSTANTIATE_TEST_SUITE_P(Paces, TypeAheadBurstTest,
                         ::testing::Values(BurstCase{"AllKeysBeforeAnyTurn", Pace::Burst},
                                           BurstCase{"EachKeyTakenBeforeTheNext", Pace::Settled}),
                         [](const auto& info) { return std::string(info.param.name); });

// Half a command typed ahead stays in the line, where the reader goes on with it; a Backspace typed
// ahead takes back the character before it.
TEST_F(TypeAheadTest, AHalfCommandTypedAheadWaitsInTheNextLine) {
    app_.TypeKeys("look\nexam\bmine fo", Pace::Burst);
    Settle();
    ASSERT_TRUE(LineStands());
    EXPECT_EQ(LineText(), "examine fo");
    EXPECT_EQ(Heard(), std::vector<std::string>{"look"});
    app_.TypeKeys("g\n");
    Settle();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"look", "examine fog"}));
}

// "quit" asks for one key: the key typed after it answers, and the command after that goes to the
// next line request.
TEST_F(TypeAheadTest, AKeyTypedAheadAnswersAKeyRequest) {
    app_.TypeKeys("quit\nnlook\n", Pace::Burst);
    Settle();
    EXPECT_FALSE(Story().IsEnded());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"quit", "look"}));
    EXPECT_TRUE(LineStands());
    EXPECT_EQ(LineText(), "");
}

struct MoreCase {
    const char* name;
    const char* typed;
    std::vector<std::string> heard;
    const char* left; // in the command line afterwards
};

class TypeAheadMoreTest : public TypeAheadTest, public ::testing::WithParamInterface<MoreCase> {};

// The key that continues "More" continues it; a character typed there is also the first of the
// command, so the story never gets the rest of a word without its start.
TEST_P(TypeAheadMoreTest, TheKeyThatContinuesMoreIsKeptWhenItTypes) {
    // A page so short that every reply waits behind "More".
    Settings::BookPageInnerContentHeight = 10;
    Type("look");
    ASSERT_TRUE(Story().Document().Feeder().IsPaused());
    ASSERT_TRUE(StoryMore().IsArmed());
    int presses = 0;
    const toolkit::Subscription pressed = StoryMore().Press.Connect([&](Controls::More&) { ++presses; });
    app_.TypeKeys(GetParam().typed);
    Settle(1200);
    EXPECT_EQ(presses, 1) << "the first key continued the text";
    // Through the rest of the text with paging keys, as a reader does.
    ASSERT_TRUE(ReachLine());
    std::vector<std::string> heard = {"look"};
    heard.insert(heard.end(), GetParam().heard.begin(), GetParam().heard.end());
    EXPECT_EQ(Heard(), heard);
    EXPECT_EQ(LineText(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadMoreTest,
                         ::testing::Values(MoreCase{"AWordAndEnter", "north\n", {"north"}, ""},
                                           MoreCase{"AWord", "nort", {}, "nort"},
                                           MoreCase{"TwoWords", "x fog", {}, "x fog"},
                                           MoreCase{"SpaceOnlyContinues", " ", {}, ""},
                                           MoreCase{"EnterOnlyContinues", "\n", {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Page Up turns away from the story page, and the reader types at once: the book comes back to the
// story page, and the command goes to the story whole once its line stands there.
TEST_F(TypeAheadTest, KeysTypedWhileThePageTurnsGoToTheStoryPagesLine) {
    app_.Key(toolkit::Keys::PageUp);
    ASSERT_TRUE(Story().Book().FlipBook().IsTurning());
    app_.TypeKeys("inventory\n");
    Settle();
    EXPECT_TRUE(StoryPageOpen());
    EXPECT_EQ(Heard(), std::vector<std::string>{"inventory"});
    ASSERT_TRUE(ReachLine());
    EXPECT_EQ(LineText(), "");
}

enum class Away { HistoryPage, MapSpread, ContentsPage };

class TypeAheadAwayTest : public TypeAheadTest, public ::testing::WithParamInterface<Away> {
protected:
    void Leave(Away away) {
        if (away == Away::ContentsPage) return ClickOn("BookmarkTOC");
        app_.Key(away == Away::HistoryPage ? toolkit::Keys::PageUp : toolkit::Keys::PageDown);
        Settle(1500);
    }
};

// Typed with another page on view, a character brings the reader back to the story page with it and
// the keys after it in the command line: no key is lost, and no command runs out of sight.
TEST_P(TypeAheadAwayTest, ACharacterTypedAwayFromTheStoryPageBringsTheReaderBack) {
    Leave(GetParam());
    ASSERT_FALSE(StoryPageOpen());
    // Enter or Backspace alone has nothing to end or take back there.
    app_.TypeKeys("\n\b");
    Settle();
    EXPECT_FALSE(StoryPageOpen());
    app_.TypeKeys("look");
    Settle();
    EXPECT_TRUE(StoryPageOpen());
    EXPECT_EQ(LineText(), "look");
    EXPECT_EQ(Heard(), std::vector<std::string>{});
    app_.TypeKeys("\n");
    Settle();
    EXPECT_EQ(Heard(), std::vector<std::string>{"look"});
}

std::string AwayName(const ::testing::TestParamInfo<Away>& info) {
    constexpr const char* names[] = {"AHistoryPage", "TheMapSpread", "TheContentsPage"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Pages, TypeAheadAwayTest,
                         ::testing::Values(Away::HistoryPage, Away::MapSpread, Away::ContentsPage), AwayName);

// A line entered for a request already being answered (a topic chosen, a command the book types for
// the reader while a turn computes) is echoed like any other: it goes to the story's next line request.
TEST_F(TypeAheadTest, ALineEnteredWhileATurnComputesGoesToTheNextLineRequest) {
    Story().Document().Input("look");
    Story().Document().Input("x fog");
    Story().Document().Input("z");
    Settle();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"look", "x fog", "z"}));
    EXPECT_TRUE(ReachLine());
}

} // namespace
} // namespace Morvanel::UI::Testing
