/*
 * Checks the flip control against a table with one row for each pair of state and input. For a
 * row, the test opens the book at sheet 1, brings the control into the row's state with Enter,
 * sends the input with Apply and compares the state at once. It then lets time pass and compares
 * the sheet, the settled state, the curl and the page numbers reported to the game. A last test
 * walks the states and inputs to make sure the table leaves no pair out.
 */
#include "BookFixture.h"

#include "Controls/FlipBook/FlipRules.h"

#include <functional>
#include <ostream>

namespace BookTests {
namespace {

using Controls::FlipBook::FlipInput;
using Controls::FlipBook::FlipRules;
using Controls::FlipBook::FlipState;

// Every input in every state of the flip control, on the real book at the credits and contents sheet
// (1) with forward turning free, where the right page's next turn would show the story page.
struct Cell {
    FlipState State;
    FlipInput Input;
    FlipState Right;   // the flip control's state right after the input
    int Sheet;         // the sheet once everything has run its course
    FlipState Settled; // and the state then
    bool Curled;       // whether the right page is drawn curled then
};

// The enum value is the index into the list, so the names must stand in the order of the
// enumerators; a new state needs its name here too.
const char* Name(FlipState s) {
    static const char* names[] = {"None", "Hint", "Peeled", "Dragging", "Dropping", "Turning"};
    return names[static_cast<int>(s)];
}
const char* Name(FlipInput i) {
    static const char* names[] = {"CornerHover", "MoveOff", "Press", "Drag",     "Release",
                                  "Step",        "FlipTo",  "GoTo",  "HintTick", "Load"};
    return names[static_cast<int>(i)];
}

// Lets GoogleTest name a failing row in words, such as "Hint x Step", instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << Name(c.State) << " x " << Name(c.Input);
}

using S = FlipState;
using I = FlipInput;

// FlipTo aims two sheets ahead (page 6), GoTo at the front page: a turn left running would end a
// sheet off either.
const Cell Cells[] = {
    {S::None, I::CornerHover, S::Peeled, 1, S::Peeled, true},
    {S::None, I::MoveOff, S::Hint, 1, S::Hint, true},
    {S::None, I::Press, S::Dragging, 1, S::Dragging, false},
    {S::None, I::Drag, S::None, 1, S::None, false},
    {S::None, I::Release, S::None, 1, S::None, false},
    {S::None, I::Step, S::Turning, 2, S::None, false},
    {S::None, I::FlipTo, S::Turning, 3, S::None, false},
    {S::None, I::GoTo, S::None, 0, S::None, false},
    {S::None, I::HintTick, S::None, 1, S::None, false},
    {S::None, I::Load, S::None, 0, S::None, false},

    {S::Hint, I::CornerHover, S::Peeled, 1, S::Peeled, true},
    {S::Hint, I::MoveOff, S::Hint, 1, S::Hint, true},
    {S::Hint, I::Press, S::Dragging, 1, S::Dragging, true},
    {S::Hint, I::Drag, S::Hint, 1, S::Hint, true},
    {S::Hint, I::Release, S::Hint, 1, S::Hint, true},
    {S::Hint, I::Step, S::Turning, 2, S::None, false},
    {S::Hint, I::FlipTo, S::Turning, 3, S::None, false},
    {S::Hint, I::GoTo, S::None, 0, S::None, false},
    {S::Hint, I::HintTick, S::Hint, 1, S::Hint, true},
    {S::Hint, I::Load, S::None, 0, S::None, false},

    {S::Peeled, I::CornerHover, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::MoveOff, S::Dropping, 1, S::None, false},
    {S::Peeled, I::Press, S::Dragging, 1, S::Dragging, true},
    {S::Peeled, I::Drag, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::Release, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::Step, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::FlipTo, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::GoTo, S::None, 0, S::None, false},
    {S::Peeled, I::HintTick, S::Peeled, 1, S::Peeled, true},
    {S::Peeled, I::Load, S::None, 0, S::None, false},

    {S::Dragging, I::CornerHover, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::MoveOff, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::Press, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::Drag, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::Release, S::Dropping, 1, S::None, false},
    {S::Dragging, I::Step, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::FlipTo, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::GoTo, S::None, 0, S::None, false},
    {S::Dragging, I::HintTick, S::Dragging, 1, S::Dragging, true},
    {S::Dragging, I::Load, S::None, 0, S::None, false},

    {S::Dropping, I::CornerHover, S::Dropping, 1, S::None, false},
    {S::Dropping, I::MoveOff, S::Dropping, 1, S::None, false},
    {S::Dropping, I::Press, S::Dropping, 1, S::None, false},
    {S::Dropping, I::Drag, S::Dropping, 1, S::None, false},
    {S::Dropping, I::Release, S::Dropping, 1, S::None, false},
    {S::Dropping, I::Step, S::Dropping, 1, S::None, false},
    {S::Dropping, I::FlipTo, S::Dropping, 1, S::None, false},
    {S::Dropping, I::GoTo, S::None, 0, S::None, false},
    {S::Dropping, I::HintTick, S::Dropping, 1, S::None, false},
    {S::Dropping, I::Load, S::None, 0, S::None, false},

    // A move during a turn is remembered and replayed on the newly shown page.
    {S::Turning, I::CornerHover, S::Turning, 2, S::Peeled, true},
    {S::Turning, I::MoveOff, S::Turning, 2, S::None, false},
    {S::Turning, I::Press, S::Turning, 2, S::None, false},
    {S::Turning, I::Drag, S::Turning, 2, S::None, false},
    {S::Turning, I::Release, S::Turning, 2, S::None, false},
    {S::Turning, I::Step, S::Turning, 2, S::None, false},
    {S::Turning, I::FlipTo, S::Turning, 3, S::None, false},
    {S::Turning, I::GoTo, S::None, 0, S::None, false},
    {S::Turning, I::HintTick, S::Turning, 2, S::None, false},
    {S::Turning, I::Load, S::None, 0, S::None, false},
};

class FlipRulesTest : public BookFixture, public ::testing::WithParamInterface<Cell> {
protected:
    // Surface points of the right flip page (the pages grid lies at 31, 33; a page is 381 x 538).
    static constexpr toolkit::Point Corner{788, 566};
    // The right page starts at 31 + 381 = 412 and ends at 793, 571, so Corner lies 5 inside both
    // edges and CornerToo 9. Middle is the page's centre, 412 + 190 and 33 + 269. The second
    // points differ from the first so that a move in Apply always changes the position.
    static constexpr toolkit::Point CornerToo{784, 562};
    static constexpr toolkit::Point Middle{602, 302};
    static constexpr toolkit::Point MiddleToo{602, 350};
    static constexpr toolkit::Point LeftMiddle{221, 302};

    // Remembers the point, because a release is sent to wherever the pointer was last moved.
    void MoveTo(toolkit::Point p) {
        app_.MouseMove(p);
        at_ = p;
    }
    // Reaches each state by the input a player would give, starting from None, so several rows of
    // the table also describe these steps.
    void Enter(FlipState state) {
        switch (state) {
        case S::None:
            break;
        case S::Hint:
            MoveTo(Middle);
            // Lets more time pass than the 100 of a HintTick, so the input meets a hint that has
            // been up for a while.
            app_.Advance(110);
            break;
        case S::Peeled:
            MoveTo(Corner);
            break;
        case S::Dragging:
            // The move after the press is what curls the page: None x Press, which has no move,
            // stays flat, while the Dragging rows that keep the page held are curled.
            app_.MouseDown(Corner);
            MoveTo(Middle);
            break;
        case S::Dropping:
            // Peels the corner first and then leaves it; a move to the middle alone would give
            // Hint.
            MoveTo(Corner);
            MoveTo(Middle);
            break;
        case S::Turning:
            book_->FlipForward();
            break;
        }
    }
    void Apply(FlipInput input) {
        switch (input) {
        case I::CornerHover:
            MoveTo(CornerToo);
            break;
        case I::MoveOff:
            MoveTo(MiddleToo);
            break;
        case I::Press:
            app_.MouseDown(Corner);
            break;
        case I::Drag:
            // Only a held corner can be dragged.
            if (book_->FlipBook().RightPage().IsMouseCaptured()) MoveTo(LeftMiddle);
            break;
        case I::Release:
            // After a drag this is Middle, still on the right page, so the sheet drops back and
            // the book stays at sheet 1. With no move before it, the point is 0, 0, outside the
            // pages.
            app_.MouseUp(at_);
            break;
        case I::Step:
            book_->FlipForward();
            break;
        case I::FlipTo:
            book_->FlipTo("MiscPageLeft");
            break;
        case I::GoTo:
            book_->GoTo("FrontPage");
            break;
        case I::HintTick:
            // Short enough that a drop or a turn is still under way afterwards, as the rows for
            // Dropping and Turning expect.
            app_.Advance(100);
            break;
        case I::Load:
            // Hands the control the same book again; whatever was going on ends, and it is back at
            // sheet 0.
            book_->FlipBook().SetData(book_.get());
            break;
        }
    }

    toolkit::Point at_{0, 0};
};

TEST_P(FlipRulesTest, TheFlipControlAnswersAsTheTableSays) {
    const Cell cell = GetParam();
    ShowBook();
    // Far above any page of this book, so the limit does not hold back a forward turn.
    Current::Game::MaxPageIndex = 999999;
    book_->GoTo("TOC");
    app_.RunPending();
    ASSERT_EQ(book_->FlipBook().CurrentSheetIndex(), 1);
    Enter(cell.State);
    // An assertion that ends the test, so that a start state not reached is not mistaken for a
    // wrong answer to the input.
    ASSERT_EQ(book_->FlipBook().State(), cell.State);

    Apply(cell.Input);
    // Compared as names to make a failure readable. One side is a std::string, so the text is
    // compared and not the two pointers.
    EXPECT_EQ(Name(book_->FlipBook().State()), std::string(Name(cell.Right)));
    // Long enough for the longest case, a FlipTo over two sheets, to come to rest.
    app_.Advance(400);
    EXPECT_EQ(book_->FlipBook().CurrentSheetIndex(), cell.Sheet);
    EXPECT_EQ(Name(book_->FlipBook().State()), std::string(Name(cell.Settled)));
    // A curled page is drawn through a clip on its face layer, so a clip being present stands for
    // the curl.
    EXPECT_EQ(book_->FlipBook().RightPage().FaceLayer().Clip().has_value(), cell.Curled);
    const auto visible = std::make_pair(Current::Game::LeftPageIndex, Current::Game::RightPageIndex);
    // Sheet 1 shows pages 2 and 3, sheet 3 shows 6 and 7. Sheet 0 has no left page, hence -1 and
    // 1.
    EXPECT_EQ(visible, std::make_pair(cell.Sheet == 0 ? -1 : 2 * cell.Sheet, 2 * cell.Sheet + 1));
}

INSTANTIATE_TEST_SUITE_P(EveryStateAndInput, FlipRulesTest, ::testing::ValuesIn(Cells),
                         [](const ::testing::TestParamInfo<Cell>& info) {
                             // Gives test names such as Peeled_MoveOff. GoogleTest wants them
                             // unique, so a pair may stand in the table only once.
                             return std::string(Name(info.param.State)) + "_" + Name(info.param.Input);
                         });

TEST(FlipRules, TheWalkCoversEveryCellOfTheTable) {
    for (std::size_t s = 0; s < FlipRules::StateCount; ++s)
        for (std::size_t i = 0; i < FlipRules::InputCount; ++i) {
            const auto state = static_cast<FlipState>(s);
            const auto input = static_cast<FlipInput>(i);
            // The six states and ten inputs named above make 60 pairs; a newly added one fails
            // here until the table has a row for it.
            EXPECT_TRUE(std::any_of(std::begin(Cells), std::end(Cells),
                                    [&](const Cell& c) { return c.State == state && c.Input == input; }))
                << Name(state) << " x " << Name(input);
        }
}

} // namespace
} // namespace BookTests
