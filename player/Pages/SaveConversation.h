#pragma once
// One save's conversation with the desktop shell, from the title the reader chose to the story's answer:
// the shell is asked whether its disk can take the save, the engine's state is written into the store,
// and the shell is asked whether the save's items reached its disk. Its states are one table; it owns
// the bounded wait for each of the shell's answers, so a save is never left waiting for ever (as when
// the web view's helper process that carries the answer has died). A page without the shell (a plain
// web server answers the state question with no answer of the shell's words) saves without asking.
#include "Entities/SaveFile.h"

#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Lifetime.h"
#include "toolkit/core/Owned.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Morvanel::UI::Pages {

class PersistingStream;

enum class SaveState {
    Idle,          // no save under way
    Checking,      // the shell is asked whether its disk can take a save
    Writing,       // the state is being written, for the shell to confirm
    WritingAlone,  // the state is being written on a page without the shell
    Confirming,    // the shell is asked whether the save's items reached its disk
    Removing,      // the save is kept; the shell is asked whether the save it replaced left its disk
    RemovingAgain, // the save it replaced was removed once more, and the shell is asked again
    Count,         // not a state: how many there are
};

enum class SaveInput {
    Begin,       // the reader chose the save's title
    Writable,    // the shell's disk can take the save
    NoShell,     // no shell answered: a plain web server
    Refused,     // the shell's disk cannot take it now
    Written,     // the state and its record are in the store
    WriteFailed, // the engine or the store refused them
    Stored,      // the shell found the items on its disk
    NotStored,   // the shell says they did not reach its disk
    Removed,     // the shell found none of the replaced save's items on its disk (or none was replaced)
    NotRemoved,  // the shell still finds them there
    NoAnswer,    // the shell's answer could not be fetched
    TimedOut,    // no answer came within the patience
    Count,       // not an input: how many there are
};

enum class SaveOutcome {
    None,
    AskState,    // ask the shell whether its disk can take a save
    Write,       // write the engine's state into the store
    Confirm,     // ask the shell whether the items reached its disk
    Keep,        // the save happened: the story says so
    Refuse,      // nothing was written: the dialog says why, for another try
    Withdraw,    // what was written goes again, the save it would replace stays; the dialog says why
    Fail,        // the save failed: the story says so
    RemoveAgain, // the replaced save is removed once more, and the shell asked again
    TellKept,    // the replaced save is still on the disk: the dialogs say so (it may come back)
};

struct SaveStep {
    SaveState Next;
    SaveOutcome Outcome;
};

class SaveConversation {
public:
    // What the story page carries out for it.
    struct Steps {
        // Writes the engine's pending save for the record into the store: the stream that holds it, or
        // none when it could not be written.
        std::function<std::shared_ptr<PersistingStream>(Entities::SaveFile&)> Write;
        // Answers the engine: the save kept, or none for a failed save.
        std::function<void(std::shared_ptr<PersistingStream>)> Answer;
        // The save was not made: the dialog comes back with the reason.
        std::function<void(const std::string& reason)> AskAgain;
        // Words for the reader above the dialogs' lists.
        std::function<void(const std::string& notice)> Tell;
    };
    // How long an answer of the shell is awaited; the shell itself looks for a save on its disk for
    // four seconds.
    static constexpr double PatienceMs = 10000;

    explicit SaveConversation(Steps steps);

    // Starts the save of `record`; a save under way already is left to finish first (the dialog is
    // not open again until it has).
    void Begin(Entities::SaveFile record);
    bool IsUnderWay() const { return state_ != SaveState::Idle; }
    SaveState State() const { return state_; }

    static constexpr std::size_t StateCount = static_cast<std::size_t>(SaveState::Count);
    static constexpr std::size_t InputCount = static_cast<std::size_t>(SaveInput::Count);
    static SaveStep Transition(SaveState state, SaveInput input);

private:
    void On(SaveInput input, const std::string& reason = {});
    void Carry(SaveOutcome outcome, const std::string& reason);
    // A question about a save's two items on the shell's disk: whether they are there, or gone.
    struct ItemQuestion {
        std::string (*Address)(std::span<const std::string> paths);
        std::optional<std::string> (*Failure)(const std::optional<std::string>& answer);
        std::string_view Yes; // the shell's word for yes
        SaveInput YesInput;
        SaveInput No;
        const char* What; // what was asked, for the reader
    };
    static const ItemQuestion WhetherStored;
    static const ItemQuestion WhetherRemoved;
    void AskAbout(const Entities::SaveFile& save, const ItemQuestion& question);
    // Fetches `path`; the answer (or its time-out) goes to `read` only while this ask is the latest.
    void Ask(const std::string& path, std::function<void(std::optional<std::string>)> read);

    Steps steps_;
    SaveState state_ = SaveState::Idle;
    std::optional<Entities::SaveFile> record_;
    std::shared_ptr<PersistingStream> kept_;
    // The save the kept one replaced, while its removal is confirmed.
    std::optional<Entities::SaveFile> replaced_;
    // Each ask's number: an answer that comes after its time-out, or after a newer ask, is not heard.
    unsigned asked_ = 0;
    toolkit::Owned<toolkit::DispatcherTimer> patience_;
    toolkit::Lifetime lifetime_;
};

} // namespace Morvanel::UI::Pages
