#pragma once

#include "Controls/Art/ArtPictureSource.h"
#include "DocSystem/ScreenUpdate.h"
#include "Entities/SaveFile.h"
#include "Pages/SaveConversation.h"

#include "EngineEventArgs.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/InputArgs.h"
#include "toolkit/core/Lifetime.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {
class Grid;
class TextBlock;
} // namespace toolkit

namespace Morvanel::VM {
class Engine;
class MemoryStream;
} // namespace Morvanel::VM

namespace Morvanel::UI::Controls {
class Input;
class MorvanelBook;
class Wait;
} // namespace Morvanel::UI::Controls

namespace Morvanel::UI::DocSystem {
class Document;
class StoryPageView;
} // namespace Morvanel::UI::DocSystem

namespace Morvanel::UI::Pages {
class BookStoryPage;
class PersistingStream;
} // namespace Morvanel::UI::Pages

namespace Morvanel::UI::Pages {

// The control that owns the running story: it hosts the book, runs the engine on the story image and
// answers the engine's requests with the lines and keys the document hands on. Nothing is answered
// inside the handler that completes a request: the answer and the engine's next run each follow on a
// later dispatcher turn, and every output package is shown through the dispatcher too.
class Story final : public toolkit::UserControl {
public:
    using Clock = std::chrono::steady_clock;

    // Builds the view and the book and starts the story, which runs to its first input request. A story
    // image the engine refuses is logged, shown on the book's cover and handed to the host's handler
    // of uncaught errors on the next dispatcher turn (the book stays, so the reader sees why).
    Story(std::vector<std::uint8_t> storyImage, std::string storyFileName);
    ~Story() override;

    DocSystem::Document& Document() { return *document_; }
    Controls::MorvanelBook& Book() { return *book_; }
    Controls::Wait& WaitControl() { return *wait_; }
    Controls::Input& InputControl() { return *input_; }

    // The run has ended (the story quit) or failed; no further request comes.
    bool IsEnded() const { return ended_; }
    // What the engine waits for now (Ended also while a turn is being computed).
    VM::EngineRequest PendingRequest() const { return pending_; }

private:
    enum class InputWait { None, Line, Key };

    void LoadGame(std::vector<std::uint8_t> storyImage, std::string storyFileName);
    void StartGame(std::vector<std::uint8_t> storyImage);
    void Drive(VM::EngineRequest (VM::Engine::*step)());
    void Queue(std::function<void()> step);

    void OnOutputReady(const VM::OutputPackage& package);
    void OnLineWanted(VM::LineWantedEventArgs& args);
    void OnKeyWanted(VM::KeyWantedEventArgs& args);
    void OnSaveRequested(VM::SaveRestoreEventArgs& args);
    // Answers the pending save (none refuses it) and, once the engine goes on, tells the book's
    // restart flow whether it was stored: only then does a restart that waited for this save go on.
    void AnswerSave(std::shared_ptr<PersistingStream> kept);
    void OnLoadRequested(VM::SaveRestoreEventArgs& args);
    enum class DialogWait { None, Save, Restore };
    // Opens the save or restore dialog for the engine's request, or refuses it without local storage.
    void AskForSavedGame(VM::SaveRestoreEventArgs& args, DialogWait dialog);
    void OnDialogAnswered(DialogWait dialog, std::optional<Entities::SaveFile> record);
    // Answers the pending save or restore; the engine goes on on a later turn.
    void AnswerStream(std::shared_ptr<VM::MemoryStream> stream,
                      VM::StreamContent content = VM::StreamContent::ToWrite);
    // Calls `go` once the shell says its store can take a change, else `refused` with the reason.
    void WhenStorageWritable(std::string_view change, std::function<void()> go,
                             std::function<void(const std::string&)> refused);
    // Writes the engine's pending save into the store for `record`: none when it cannot be written.
    std::shared_ptr<PersistingStream> WriteSave(Entities::SaveFile& record);
    void AskAgainForSave(const std::string& reason);
    void DeleteIfStorageWritable(const Entities::SaveFile& file);
    void AskForStorageNotice();
    void ShowStorageNotice();
    void CompleteRestore();
    // The book follows a restored state: the saved transcript replayed, theme, chapter and hints.
    void RestoreUiState(const Entities::SaveFile& record);
    void OnSaveRestoreError(const VM::SaveRestoreErrorEventArgs& args);
    void LinkBook();
    DocSystem::StoryPageView* StoryPageView();
    void OnInputEntered(const std::string& text);
    void CompleteLine(const std::string& command);
    void CompleteKey(const std::string& text);
    void LineRequestStep();
    void UpdateScreen(const VM::OutputPackage& package);
    void ShowScreenAction(const DocSystem::ScreenAction& action);

    void OnKeyDown(toolkit::KeyEventArgs& e);
    void OnKeyUp(toolkit::KeyEventArgs& e);
    void OnKeyPress(toolkit::KeyEventArgs& e);

    toolkit::Lifetime lifetime_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::Grid> bookGrid_;
    std::shared_ptr<toolkit::TextBlock> tbVersion_;
    std::shared_ptr<Controls::Input> input_;
    std::shared_ptr<Controls::MorvanelBook> book_;
    // The document's pictures; alive as long as the document.
    Controls::ArtPictureSource artSource_;
    // Outlives the document, whose feed unsubscribes from its "More" prompt when destroyed.
    std::unique_ptr<BookStoryPage> storyPageView_;
    std::unique_ptr<DocSystem::Document> document_;
    std::shared_ptr<Controls::Wait> wait_;

    std::unique_ptr<VM::Engine> engine_;
    VM::EngineRequest pending_ = VM::EngineRequest::Ended;
    InputWait inputWait_ = InputWait::None;
    VM::LineWantedEventArgs* lineArgs_ = nullptr;
    VM::KeyWantedEventArgs* keyArgs_ = nullptr;
    // The save or restore request being answered (the engine has one record for both).
    VM::SaveRestoreEventArgs* saveArgs_ = nullptr;
    DialogWait dialogWait_ = DialogWait::None;
    // The saved game chosen in the save or restore dialog; none when it was cancelled.
    std::optional<Entities::SaveFile> saveFile_;
    // The save the reader asked for, from its title to the story's answer.
    SaveConversation save_;
    // What the desktop shell told at the start about the saved games (brought back from a copy, kept
    // aside); shown in both dialogs.
    std::string storageNotice_;
    bool ended_ = false;
    // Lines entered while the story computes (a topic chosen, "save" from a bookmark), and "save" or
    // "restore" while it waits for a key: each goes to a later line request, oldest first. A
    // restart's save is the book's restart flow's own.
    std::deque<std::string> deferredCommands_;

    Clock::time_point commandStartTime_ = Clock::now();
    Clock::duration sendToVM_{};
    Clock::duration returnFromVM_{};
    bool keyShiftPressed_ = false;
    bool keyAltPressed_ = false;

    toolkit::EventToken inputToken_ = 0;
    toolkit::EventToken saveToken_ = 0;
    toolkit::EventToken restoreToken_ = 0;
    toolkit::EventToken keyPressToken_ = 0, keyDownToken_ = 0, keyUpToken_ = 0;
    toolkit::EventToken topicChosenToken_ = 0;
};

} // namespace Morvanel::UI::Pages
