// What the backend is told to draw of the book's header and footer lines, after the page turns a
// reader makes: each line's text is its page's, its box is its laid-out box, and its text stands
// centred in that box, however late the page was filled or renumbered.
#include "ReaderSession.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Morvanel::UI::Controls::MorvanelBookPage;
using Vellamore::Tests::ReaderSession;

class BookDrawing : public ReaderSession {
protected:
    MorvanelBookPage& PageOnView(int number) {
        auto* page = dynamic_cast<MorvanelBookPage*>(Game::MorvanelBook()->GetItem(number - 1).get());
        if (!page) throw std::runtime_error("no page " + std::to_string(number));
        return *page;
    }
    void Turn(int key) {
        host_.Key(key);
        host_.Advance(1500);
    }
    // The line as the backend draws it: the text, in the element's box, centred in it.
    void ExpectDrawnCentred(const toolkit::TextBlock& line, const std::string& text,
                            const std::string& what) {
        SCOPED_TRACE(what);
        const auto* node = host_.Backend().FindNode(line.Id());
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->Text.Lines.size(), 1u);
        const toolkit::TextLine& drawn = node->Text.Lines[0];
        std::string shown;
        for (const auto& span : drawn.Spans)
            shown += span.Text;
        EXPECT_EQ(shown, text);
        EXPECT_EQ(node->Bounds, line.LayoutRect());
        EXPECT_NEAR(drawn.X + drawn.Width / 2, line.LayoutRect().Width / 2, 0.5);
    }
    void ExpectFootersOfTheSpread(const std::string& when) {
        for (const int number : {Game::LeftPageIndex, Game::RightPageIndex}) {
            MorvanelBookPage& page = PageOnView(number);
            if (!page.TimeChannel().IsVisible()) continue;
            ExpectDrawnCentred(page.TimeChannel(), std::to_string(number),
                               when + ", footer of page " + std::to_string(number));
        }
    }
};

// The first Page Up of a long session shows the two history pages that were filled last, after many
// renumberings while they lay under the story's leaf.
TEST_F(BookDrawing, FootersOfTheFirstPageUpsAfterFortyTurnsReadTheirPageAndStandCentred) {
    ASSERT_TRUE(BeginGame());
    for (int turn = 0; turn < 40; ++turn)
        ASSERT_TRUE(Command(turn % 2 == 0 ? "look" : "inventory")) << "turn " << turn;
    ASSERT_GE(StoryPageNumber(), 12) << "the story text fills a dozen pages";
    for (int up = 1; up <= 3; ++up) {
        Turn(toolkit::Keys::PageUp);
        ASSERT_EQ(Game::LeftPageIndex, StoryPageNumber() - 2 * up);
        ExpectFootersOfTheSpread("Page Up " + std::to_string(up));
    }
}

// A way away from the story spread and back to it.
struct Trip {
    const char* Name;
    std::vector<int> Keys;
};

void PrintTo(const Trip& trip, std::ostream* out) {
    *out << trip.Name;
}

class HeaderAfterATrip : public BookDrawing, public ::testing::WithParamInterface<Trip> {};

// The story aid page's header (the room) is centred over the page after the story spread is left and
// come back to, through the history or through the map pages.
TEST_P(HeaderAfterATrip, TheStorySpreadsLinesStandCentred) {
    const Trip& trip = GetParam();
    ASSERT_TRUE(BeginGame());
    for (int turn = 0; turn < 40; ++turn)
        ASSERT_TRUE(Command(turn % 2 == 0 ? "look" : "inventory"));
    for (const int key : trip.Keys)
        Turn(key);
    ASSERT_EQ(Game::LeftPageIndex, StoryPageNumber());
    ASSERT_TRUE(Command("look"));
    MorvanelBookPage& left = PageOnView(Game::LeftPageIndex);
    MorvanelBookPage& right = PageOnView(Game::RightPageIndex);
    ASSERT_FALSE(Game::Location.empty());
    ExpectDrawnCentred(right.LocationChannel(), Game::Location, "right header");
    ASSERT_FALSE(Game::Chapter.empty());
    ExpectDrawnCentred(left.LocationChannel(), Game::Chapter, "left header");
    ExpectFootersOfTheSpread(trip.Name);
}

INSTANTIATE_TEST_SUITE_P(
    BookDrawing, HeaderAfterATrip,
    ::testing::Values(Trip{"ThreeSpreadsIntoTheHistoryAndBack",
                           {toolkit::Keys::PageUp, toolkit::Keys::PageUp, toolkit::Keys::PageUp,
                            toolkit::Keys::PageDown, toolkit::Keys::PageDown, toolkit::Keys::PageDown}},
                      Trip{"ToTheMapPagesAndBack", {toolkit::Keys::PageDown, toolkit::Keys::PageUp}}),
    [](const ::testing::TestParamInfo<Trip>& info) { return std::string(info.param.Name); });

} // namespace
