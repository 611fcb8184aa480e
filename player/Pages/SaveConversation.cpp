/*
 * Runs a save as a state machine: On looks up the next state and outcome in a constant table, sets
 * the state and lets Carry act on the outcome. Carry calls the page's steps or asks the shell
 * through Ask, whose answer or time-out comes back into On as the next input. Some outcomes feed
 * On directly, so one call can pass through several states. record_ holds the save until it is
 * kept or given up, kept_ the written stream, and replaced_ the earlier save whose removal is
 * being checked.
 */
#include "Pages/SaveConversation.h"

#include "Helpers/Console.h"
#include "Pages/PersistingStream.h"
#include "Storage/StorageHandler.h"

#include "toolkit/core/Host.h"

namespace Morvanel::UI::Pages {
namespace {

using Storage::StorageHandler;

using SaveRow = std::array<SaveStep, SaveConversation::InputCount>;
using SaveTable = std::array<SaveRow, SaveConversation::StateCount>;

constexpr SaveStep Stay(SaveState state) {
    return {state, SaveOutcome::None};
}
constexpr SaveStep To(SaveState state, SaveOutcome outcome) {
    return {state, outcome};
}
// A row is made only whole: an input added to its enum without its column does not compile.
template <class... Cells> constexpr SaveRow Row(Cells... cells) {
    static_assert(sizeof...(Cells) == SaveConversation::InputCount, "one cell for each SaveInput");
    return SaveRow{{cells...}};
}
template <class... Rows> constexpr SaveTable Table(Rows... rows) {
    static_assert(sizeof...(Rows) == SaveConversation::StateCount, "one row for each SaveState");
    return SaveTable{{rows...}};
}

using S = SaveState;
using O = SaveOutcome;
// Also the cell that ends Removing and RemovingAgain without a word once the replaced save is
// gone.
constexpr SaveStep Idle = Stay(S::Idle);

// Columns: Begin, Writable, NoShell, Refused, Written, WriteFailed, Stored, NotStored, Removed,
// NotRemoved, NoAnswer, TimedOut. An answer of an earlier ask that comes late is no input (Ask does not
// hear it). A new save leaves the confirmation of an earlier one's removal behind.
constexpr SaveTable Flow = Table(
    // Idle
    Row(To(S::Checking, O::AskState), Idle, Idle, Idle, Idle, Idle, Idle, Idle, Idle, Idle, Idle, Idle),
    // Checking
    Row(Stay(S::Checking), To(S::Writing, O::Write), To(S::WritingAlone, O::Write), To(S::Idle, O::Refuse),
        Stay(S::Checking), Stay(S::Checking), Stay(S::Checking), Stay(S::Checking), Stay(S::Checking),
        Stay(S::Checking), Stay(S::Checking), To(S::Idle, O::Refuse)),
    // Writing
    Row(Stay(S::Writing), Stay(S::Writing), Stay(S::Writing), Stay(S::Writing), To(S::Confirming, O::Confirm),
        To(S::Idle, O::Fail), Stay(S::Writing), Stay(S::Writing), Stay(S::Writing), Stay(S::Writing),
        Stay(S::Writing), Stay(S::Writing)),
    // WritingAlone: no shell to confirm anything
    Row(Stay(S::WritingAlone), Stay(S::WritingAlone), Stay(S::WritingAlone), Stay(S::WritingAlone),
        To(S::Idle, O::Keep), To(S::Idle, O::Fail), Stay(S::WritingAlone), Stay(S::WritingAlone),
        Stay(S::WritingAlone), Stay(S::WritingAlone), Stay(S::WritingAlone), Stay(S::WritingAlone)),
    // Confirming
    Row(Stay(S::Confirming), Stay(S::Confirming), Stay(S::Confirming), Stay(S::Confirming),
        Stay(S::Confirming), Stay(S::Confirming), To(S::Removing, O::Keep), To(S::Idle, O::Withdraw),
        Stay(S::Confirming), Stay(S::Confirming), To(S::Idle, O::Withdraw), To(S::Idle, O::Withdraw)),
    // Removing
    Row(To(S::Checking, O::AskState), Stay(S::Removing), Stay(S::Removing), Stay(S::Removing),
        Stay(S::Removing), Stay(S::Removing), Stay(S::Removing), Stay(S::Removing), Idle,
        To(S::RemovingAgain, O::RemoveAgain), To(S::RemovingAgain, O::RemoveAgain),
        To(S::RemovingAgain, O::RemoveAgain)),
    // RemovingAgain
    Row(To(S::Checking, O::AskState), Stay(S::RemovingAgain), Stay(S::RemovingAgain), Stay(S::RemovingAgain),
        Stay(S::RemovingAgain), Stay(S::RemovingAgain), Stay(S::RemovingAgain), Stay(S::RemovingAgain), Idle,
        To(S::Idle, O::TellKept), To(S::Idle, O::TellKept), To(S::Idle, O::TellKept)));

std::string Seconds(double ms) {
    return std::to_string(static_cast<int>(ms / 1000)) + " seconds";
}

} // namespace

// The last text completes "could not be asked whether ...", so it must read as a clause.
const SaveConversation::ItemQuestion SaveConversation::WhetherStored{&StorageHandler::HostStoredAddress,
                                                                     &StorageHandler::HostStoreFailure,
                                                                     Storage::Protocol::Stored,
                                                                     SaveInput::Stored,
                                                                     SaveInput::NotStored,
                                                                     "the saved game reached the disk"};
const SaveConversation::ItemQuestion SaveConversation::WhetherRemoved{
    &StorageHandler::HostRemovedAddress,
    &StorageHandler::HostRemoveFailure,
    Storage::Protocol::Removed,
    SaveInput::Removed,
    SaveInput::NotRemoved,
    "the earlier game of this title left the disk"};

SaveStep SaveConversation::Transition(SaveState state, SaveInput input) {
    // Enum values are the indexes, so rows and columns must keep the enums' order. Confirming with
    // Stored is row 4, column 6: on to Removing, with Keep.
    return Flow[static_cast<std::size_t>(state)][static_cast<std::size_t>(input)];
}

SaveConversation::SaveConversation(Steps steps) : steps_(std::move(steps)) {}

void SaveConversation::Begin(Entities::SaveFile record) {
    // Only a removal check may be cut short, since its save is already kept; in the other busy
    // states the new record is dropped.
    if (IsUnderWay() && state_ != SaveState::Removing && state_ != SaveState::RemovingAgain) return;
    replaced_.reset();
    record_ = std::move(record);
    On(SaveInput::Begin);
}

void SaveConversation::On(SaveInput input, const std::string& reason) {
    const SaveStep step = Transition(state_, input);
    // Set before Carry, which may call On again and reads state_ itself after a Keep.
    state_ = step.Next;
    Carry(step.Outcome, reason);
}

void SaveConversation::Carry(SaveOutcome outcome, const std::string& reason) {
    switch (outcome) {
    case SaveOutcome::None:
        return;
    case SaveOutcome::AskState:
        Ask(std::string(StorageHandler::HostStoragePath), [this](std::optional<std::string> answer) {
            if (const auto refusal = StorageHandler::HostWriteRefusal(answer)) {
                Helpers::Console::WriteLine("[VEA] Save refused: the storage cannot be written now: " +
                                            *refusal);
                On(SaveInput::Refused, *refusal);
                return;
            }
            // An answer that is neither a refusal nor the writable word, even an empty one, means
            // no shell and the save goes on; silence until the time-out refuses it instead.
            On(answer == std::string(Storage::Protocol::Writable) ? SaveInput::Writable : SaveInput::NoShell);
        });
        return;
    case SaveOutcome::Write: {
        kept_ = record_ ? steps_.Write(*record_) : nullptr;
        // A stream can come back without being stored, as after Abandon, so having one is not
        // enough.
        On(kept_ && kept_->IsStored() ? SaveInput::Written : SaveInput::WriteFailed);
        return;
    }
    case SaveOutcome::Confirm:
        AskAbout(*record_, WhetherStored);
        return;
    case SaveOutcome::Keep: {
        // Read before record_ is dropped; the removal question below needs it.
        replaced_ = record_->Replaced();
        record_.reset();
        kept_->Keep();
        steps_.Answer(std::exchange(kept_, nullptr));
        // Coming from WritingAlone the state is Idle here, and there is no shell to ask. Coming
        // from Confirming it is Removing; with nothing replaced, Removed is fed in at once and
        // ends the conversation.
        if (state_ != SaveState::Removing) return;
        if (replaced_)
            AskAbout(*replaced_, WhetherRemoved);
        else
            On(SaveInput::Removed);
        return;
    }
    case SaveOutcome::RemoveAgain:
        Helpers::Console::WriteLine("[VEA] Replaced save not removed, removing it again: " + reason);
        // Happens at most once for each save: the same inputs in RemovingAgain lead to TellKept.
        replaced_->Delete();
        AskAbout(*replaced_, WhetherRemoved);
        return;
    case SaveOutcome::TellKept:
        Helpers::Console::WriteLine("[VEA] Replaced save not removed: " + reason);
        replaced_.reset();
        steps_.Tell("The earlier game of this title could not be removed (" + reason +
                    "), so it may be listed beside the new one.");
        return;
    case SaveOutcome::Refuse:
        record_.reset();
        steps_.AskAgain(reason);
        return;
    case SaveOutcome::Withdraw:
        Helpers::Console::WriteLine("[VEA] Save not kept: " + reason);
        record_.reset();
        // Unlike Fail, this does not answer the engine, whose request stays open for another try.
        // The state is Idle by now, so the dialog's next Begin is accepted.
        std::exchange(kept_, nullptr)->Withdraw();
        steps_.AskAgain(reason);
        return;
    case SaveOutcome::Fail:
        record_.reset();
        // A stream left here was never stored, so it is dropped without Withdraw.
        kept_.reset();
        steps_.Answer(nullptr);
        return;
    }
}

void SaveConversation::AskAbout(const Entities::SaveFile& save, const ItemQuestion& question) {
    const std::array<std::string, 2> files{save.BinaryStoryFilePath(), save.RecordFilePath()};
    // The question is captured by reference and must outlive the wait; both questions are static
    // constants.
    Ask(question.Address(files), [this, &question](std::optional<std::string> answer) {
        if (const auto failure = question.Failure(answer)) {
            On(question.No, *failure);
            return;
        }
        // The shell answers every question it is asked: anything but its word is no answer.
        if (answer == std::string(question.Yes))
            On(question.YesInput);
        else
            On(SaveInput::NoAnswer,
               std::string("the desktop shell could not be asked whether ") + question.What);
    });
}

void SaveConversation::Ask(const std::string& path, std::function<void(std::optional<std::string>)> read) {
    // The number is raised when an ask starts and again when it is settled, so whichever of answer
    // and time-out comes second is ignored. If ask 1 times out, asked_ becomes 2, and a late
    // answer still carrying 1 is dropped.
    const unsigned ask = ++asked_;
    patience_ = toolkit::Owned<toolkit::DispatcherTimer>::Make();
    patience_->SetInterval(PatienceMs);
    patience_->Tick += [this, ask] {
        patience_->Stop();
        if (ask != asked_) return;
        ++asked_;
        On(SaveInput::TimedOut, "the desktop shell did not answer within " + Seconds(PatienceMs));
    };
    // Started before the fetch, so that even an answer delivered during the call finds its own
    // timer to stop.
    patience_->Start();
    toolkit::Host::Current().GetBackend().FetchText(
        path, lifetime_.Guard([this, ask, read = std::move(read)](std::optional<std::string> answer) {
            if (ask != asked_) return;
            ++asked_;
            // Must come before read, which may lead through On to a new Ask: stopping afterwards
            // would stop the new ask's timer and leave that wait unbounded. Raising asked_ first
            // likewise keeps the new ask's number intact.
            patience_->Stop();
            read(std::move(answer));
        }));
}

} // namespace Morvanel::UI::Pages
