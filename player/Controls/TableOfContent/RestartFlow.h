#pragma once

#include "Current/GameModes.h"

#include <array>
#include <cstddef>

namespace Morvanel::UI::Controls {

// Where a restart (a new game, or the settings form's restart) or a quit that the reader asked for
// stands. Only one is under way at a time.
enum class FlowState {
    Idle,       // nothing asked: the game runs
    AskingQuit, // "Quit?" is up
    Asking,     // "Save Game?" is up, before a restart
    SaveWanted, // "Yes": the save waits for the story's next line request (it waits for a key or computes)
    Saving,     // "save" went to the story as its line; the story's save runs
    Restarting, // the restart is carried out: the host page is to reload the player
    Count,      // not a state: how many there are (the table has a row for each)
};

// What the flow hears: the reader's requests and answers, and what the story page sees the story do.
enum class FlowInput {
    Restart,       // a new game or the settings' restart is asked for
    Quit,          // quitting is asked for
    Yes,           // the confirmation's OK ("Yes" to saving first, "Quit")
    No,            // its other answer; also what a restart hears when nothing was played to save
    LineRequest,   // the story waits for a line (in dispatcher order: after the answer of a save before it)
    KeyRequest,    // the story waits for a key
    TurnComputing, // a line or a key went to the story, which computes its turn
    SaveStored,    // the story's save was stored
    SaveNotStored, // the story's save was refused, cancelled in its dialog, or failed
    StillRunning,  // the restart left the player running: a first start, or a host page that cannot reset
    StoryEnded,    // the story's run ended (it quit, or failed): no line comes again, nothing can be saved
    Count,         // not an input: how many there are (each row has a cell for each)
};

// What the flow's owner carries out for an input.
enum class FlowOutcome {
    None,     // nothing
    AskSave,  // show "Save Game?"
    AskQuit,  // show "Quit?"
    Wait,     // nothing yet: the save goes with the story's next line request
    SendSave, // the story's line is "save", typed on the reader's behalf
    Reset,    // carry the restart out: the book's restart flag and reset, or the settings' store and reset
    GiveBack, // the running game goes on; a settings restart shows its form again with the choices
    Quit,     // quit the player
};

// One cell of the flow's table: the state an input leads to and what is carried out.
struct FlowStep {
    FlowState Next;
    FlowOutcome Outcome;
};

// A cell that keeps the state and carries nothing out.
constexpr FlowStep Stay(FlowState state) {
    return {state, FlowOutcome::None};
}
constexpr FlowStep To(FlowState state, FlowOutcome outcome) {
    return {state, outcome};
}

inline constexpr std::size_t FlowStateCount = static_cast<std::size_t>(FlowState::Count);
inline constexpr std::size_t FlowInputCount = static_cast<std::size_t>(FlowInput::Count);
using FlowRow = std::array<FlowStep, FlowInputCount>;
using FlowTable = std::array<FlowRow, FlowStateCount>;

// A row and the table are made only whole: a state or an input added to its enum without its row
// or its column does not compile.
template <class... Cells> constexpr FlowRow MakeFlowRow(Cells... cells) {
    static_assert(sizeof...(Cells) == FlowInputCount, "a row of the flow has one cell for each FlowInput");
    return FlowRow{{cells...}};
}
template <class... Rows> constexpr FlowTable MakeFlowTable(Rows... rows) {
    static_assert(sizeof...(Rows) == FlowStateCount, "the flow has one row for each FlowState");
    return FlowTable{{rows...}};
}

// The restart and quit flows as one table: (state, input) gives the next state and the outcome. It
// also keeps what the story waits for, so that a "Yes" while the story already waits for a line
// sends the save with that line, and so that a story that has ended is not offered to be saved.
class RestartFlow {
public:
    using Step = FlowStep;
    static constexpr std::size_t StateCount = FlowStateCount;
    static constexpr std::size_t InputCount = FlowInputCount;

    static constexpr Step Transition(FlowState state, FlowInput input) {
        return Table[static_cast<std::size_t>(state)][static_cast<std::size_t>(input)];
    }

    // Takes the input; returns what to carry out.
    FlowOutcome On(FlowInput input) {
        if (story_ != StoryWait::Ended) {
            if (input == FlowInput::LineRequest) story_ = StoryWait::Line;
            if (input == FlowInput::KeyRequest || input == FlowInput::TurnComputing)
                story_ = StoryWait::Other;
        }
        if (input == FlowInput::StoryEnded) story_ = StoryWait::Ended;
        Step step = Transition(state_, input);
        state_ = step.Next;
        // The end is told once but stands: a state the flow comes to afterwards hears it too, so that
        // nothing waits for a story that has ended (a restart asked then needs no save).
        while (story_ == StoryWait::Ended && Transition(state_, FlowInput::StoryEnded).Next != state_) {
            step = Transition(state_, FlowInput::StoryEnded);
            state_ = step.Next;
        }
        // The line the story already waits for is the next line request the save waits for.
        if (step.Outcome == FlowOutcome::Wait && story_ == StoryWait::Line) return On(FlowInput::LineRequest);
        return step.Outcome;
    }

    FlowState State() const { return state_; }

    // The running game's mode in each state: prompts are shown in Story mode only.
    static constexpr GameModes ModeOf(FlowState state) {
        switch (state) {
        case FlowState::Idle:
            return GameModes::Story;
        case FlowState::AskingQuit:
            return GameModes::Quit;
        case FlowState::Asking:
        case FlowState::SaveWanted:
        case FlowState::Saving:
            return GameModes::Restart;
        case FlowState::Restarting:
        case FlowState::Count:
            break;
        }
        return GameModes::ExecuteRestart;
    }

    // Following StoryEnded from any state comes to rest in a state that keeps it: in a state where
    // the story's end leaves nothing to wait for.
    static constexpr bool EndComesToRest() {
        for (std::size_t s = 0; s < StateCount; ++s) {
            auto state = static_cast<FlowState>(s);
            for (std::size_t steps = 0; Transition(state, FlowInput::StoryEnded).Next != state; ++steps) {
                if (steps == StateCount) return false;
                state = Transition(state, FlowInput::StoryEnded).Next;
            }
            if (state == FlowState::SaveWanted || state == FlowState::Saving) return false;
        }
        return true;
    }

private:
    using S = FlowState;
    using O = FlowOutcome;
    // Columns: Restart, Quit, Yes, No, LineRequest, KeyRequest, TurnComputing, SaveStored,
    // SaveNotStored, StillRunning, StoryEnded.
    // clang-format off
    static constexpr FlowTable Table = MakeFlowTable(
        /* Idle */
        MakeFlowRow(To(S::Asking, O::AskSave), To(S::AskingQuit, O::AskQuit), Stay(S::Idle), Stay(S::Idle),
          Stay(S::Idle), Stay(S::Idle), Stay(S::Idle), Stay(S::Idle),
          Stay(S::Idle), Stay(S::Idle), Stay(S::Idle)),
        /* AskingQuit: "Cancel" gives back a restart that the quit question set aside */
        MakeFlowRow(Stay(S::AskingQuit), Stay(S::AskingQuit), To(S::Idle, O::Quit), To(S::Idle, O::GiveBack),
          Stay(S::AskingQuit), Stay(S::AskingQuit), Stay(S::AskingQuit), Stay(S::AskingQuit),
          Stay(S::AskingQuit), Stay(S::AskingQuit), Stay(S::AskingQuit)),
        /* Asking: a story that ends has nothing left to save, and the restart goes on */
        MakeFlowRow(Stay(S::Asking), Stay(S::Asking), To(S::SaveWanted, O::Wait), To(S::Restarting, O::Reset),
          Stay(S::Asking), Stay(S::Asking), Stay(S::Asking), Stay(S::Asking),
          Stay(S::Asking), Stay(S::Asking), To(S::Restarting, O::Reset)),
        /* SaveWanted: the reader may still quit instead, and the restart is given up; a story that
           ends can save nothing, and the game is given back */
        MakeFlowRow(Stay(S::SaveWanted), To(S::AskingQuit, O::AskQuit), Stay(S::SaveWanted), Stay(S::SaveWanted),
          To(S::Saving, O::SendSave), Stay(S::SaveWanted), Stay(S::SaveWanted), Stay(S::SaveWanted),
          Stay(S::SaveWanted), Stay(S::SaveWanted), To(S::Idle, O::GiveBack)),
        /* Saving: a request before the save's answer means the story took "save" without saving */
        MakeFlowRow(Stay(S::Saving), Stay(S::Saving), Stay(S::Saving), Stay(S::Saving),
          To(S::Idle, O::GiveBack), To(S::Idle, O::GiveBack), Stay(S::Saving), To(S::Restarting, O::Reset),
          To(S::Idle, O::GiveBack), Stay(S::Saving), To(S::Idle, O::GiveBack)),
        /* Restarting: the old story is answered nothing on the reader's behalf while the page reloads */
        MakeFlowRow(Stay(S::Restarting), Stay(S::Restarting), Stay(S::Restarting), Stay(S::Restarting),
          Stay(S::Restarting), Stay(S::Restarting), Stay(S::Restarting), Stay(S::Restarting),
          Stay(S::Restarting), Stay(S::Idle), Stay(S::Restarting)));
    // clang-format on

    enum class StoryWait { Other, Line, Ended };
    FlowState state_ = FlowState::Idle;
    StoryWait story_ = StoryWait::Other;
};

static_assert(RestartFlow::EndComesToRest(), "after the story's end the flow must not wait for it");

} // namespace Morvanel::UI::Controls
