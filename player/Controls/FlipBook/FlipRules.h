#pragma once

#include "PageStatus.h"

#include <array>
#include <cstddef>

namespace Morvanel::UI::Controls::FlipBook {

// The flip control's state: the busier of its two flip pages (a page whose corner hint runs counts
// as Hint), so that an input on one page sees what the facing page is doing.
enum class FlipState { None, Hint, Peeled, Dragging, Dropping, Turning };

// The inputs the flip control answers.
enum class FlipInput {
    CornerHover, // a mouse move onto, or within, an enabled corner's grip square
    MoveOff,     // a mouse move off every grip square, or the mouse leaving the flip page
    Press,       // the left button pressed on a grip square
    Drag,        // a mouse move while a corner is held
    Release,     // the left button released
    Step,        // one automatic turn: a double click, PageDown or PageUp, FlipForward or FlipBack
    FlipTo,      // the book's animated turning to a page, sheet by sheet
    GoTo,        // a jump to a sheet without animation
    HintTick,    // the corner hint's 100 ms storyboard has completed
    Load,        // the page source is set (the book has loaded)
};

// What an input does.
enum class FlipOutcome {
    Ignored,   // nothing changes (a move is still remembered for the replay after a turn)
    Peel,      // the corner follows the mouse without capture (DraggingWithoutCapture); a hint ends
    Grab,      // the corner is captured (Dragging); a hint ends
    Follow,    // the peeled or held corner follows the mouse
    Drop,      // the peeled corner falls back (DropAnimation)
    Release,   // a turn over 200 ms (released in a grip square or past the spine), else a drop
    Turn,      // an automatic turn starts (TurnAnimation), where a sheet lies that way; a hint ends
    AfterTurn, // FlipTo: the target waits for the running turn's end, which turns on towards it
    Jump,      // whatever runs stops at once, flat, capture released and no PageTurned; the sheet shows
    MayHint,   // the corner hint starts, once per page, while the next turn would show the story page
    HintFrame, // the hint draws its next wobble; it ends flat once the story page is no longer next
    EndHint,   // the hint stops for good and its page, unless it moves itself, lies flat
};

// The one table of the flip control: outcome = Table[state][input]. Forward corners and forward
// turns are refused beneath it while forward turning is not allowed.
class FlipRules {
public:
    static constexpr std::size_t StateCount = 6;
    static constexpr std::size_t InputCount = 10;
    using Row = std::array<FlipOutcome, InputCount>;

    static constexpr FlipOutcome Outcome(FlipState state, FlipInput input) {
        return Table[static_cast<std::size_t>(state)][static_cast<std::size_t>(input)];
    }

    // The state of a flip page, from its status and whether its corner hint runs.
    static constexpr FlipState StateOf(PageStatus status, bool hintRunning) {
        switch (status) {
        case PageStatus::Dragging:
            return FlipState::Dragging;
        case PageStatus::DraggingWithoutCapture:
            return FlipState::Peeled;
        case PageStatus::DropAnimation:
            return FlipState::Dropping;
        case PageStatus::TurnAnimation:
            return FlipState::Turning;
        case PageStatus::None:
            break;
        }
        return hintRunning ? FlipState::Hint : FlipState::None;
    }

    // The flip control's state from its two pages': the busier one.
    static constexpr FlipState Busier(FlipState a, FlipState b) { return a > b ? a : b; }

    // A page's state as the facing page sees it: a corner falling back stays on its own side and
    // holds back nothing there (the flip control's own turns still wait for it).
    static constexpr FlipState AsFacing(FlipState s) {
        return s == FlipState::Dropping ? FlipState::None : s;
    }

private:
    using O = FlipOutcome;
    // Columns: CornerHover, MoveOff, Press, Drag, Release, Step, FlipTo, GoTo, HintTick, Load.
    static constexpr std::array<Row, StateCount> Table{{
        /* None     */ {O::Peel, O::MayHint, O::Grab, O::Ignored, O::Ignored, O::Turn, O::Turn, O::Jump,
                        O::Ignored, O::Jump},
        /* Hint     */
        {O::Peel, O::Ignored, O::Grab, O::Ignored, O::Ignored, O::Turn, O::Turn, O::Jump, O::HintFrame,
         O::Jump},
        /* Peeled   */
        {O::Follow, O::Drop, O::Grab, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Jump, O::EndHint,
         O::Jump},
        /* Dragging */
        {O::Follow, O::Follow, O::Ignored, O::Follow, O::Release, O::Ignored, O::Ignored, O::Jump, O::EndHint,
         O::Jump},
        /* Dropping */
        {O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Jump,
         O::EndHint, O::Jump},
        /* Turning  */
        {O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::Ignored, O::AfterTurn, O::Jump,
         O::EndHint, O::Jump},
    }};
};

} // namespace Morvanel::UI::Controls::FlipBook
