#pragma once

#include "Controls/Art/ArtPictureSource.h"
#include "DocSystem/ScreenUpdate.h"
#include "Entities/SaveFile.h"

#include "EngineEventArgs.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/InputArgs.h"
#include "toolkit/core/Lifetime.h"

#include <chrono>
#include <cstdint>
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

    DocSystem::Document& Document() { return *_document; }
    Controls::MorvanelBook& Book() { return *_book; }
    Controls::Wait& WaitControl() { return *_wait; }
    Controls::Input& InputControl() { return *_input; }

    // The run has ended (the story quit) or failed; no further request comes.
    bool IsEnded() const { return _ended; }
    // What the engine waits for now (Ended also while a turn is being computed).
    VM::EngineRequest PendingRequest() const { return _pending; }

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
    // Answers the pending save (no stream refuses it) and, once the engine goes on, tells the book
    // whether it was stored: only then does a restart that waited for this save continue.
    void AnswerSave(std::shared_ptr<PersistingStream> stream);
    void OnLoadRequested(VM::SaveRestoreEventArgs& args);
    enum class DialogWait { None, Save, Restore };
    // Opens the save or restore dialog for the engine's request, or refuses it without local storage.
    void AskForSavedGame(VM::SaveRestoreEventArgs& args, DialogWait dialog);
    void OnDialogAnswered(DialogWait dialog, std::optional<Entities::SaveFile> record);
    // Answers the pending save or restore; the engine goes on on a later turn.
    void AnswerStream(std::shared_ptr<VM::MemoryStream> stream);
    void CompleteSave();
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

    toolkit::Lifetime _lifetime;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::Grid> _bookGrid;
    std::shared_ptr<toolkit::TextBlock> _tbVersion;
    std::shared_ptr<Controls::Input> _input;
    std::shared_ptr<Controls::MorvanelBook> _book;
    // The document's pictures; alive as long as the document.
    Controls::ArtPictureSource _artSource;
    // Outlives the document, whose feed unsubscribes from its "More" prompt when destroyed.
    std::unique_ptr<BookStoryPage> _storyPageView;
    std::unique_ptr<DocSystem::Document> _document;
    std::shared_ptr<Controls::Wait> _wait;

    std::unique_ptr<VM::Engine> _engine;
    VM::EngineRequest _pending = VM::EngineRequest::Ended;
    InputWait _inputWait = InputWait::None;
    VM::LineWantedEventArgs* _lineArgs = nullptr;
    VM::KeyWantedEventArgs* _keyArgs = nullptr;
    // The save or restore request being answered (the engine has one record for both).
    VM::SaveRestoreEventArgs* _saveArgs = nullptr;
    DialogWait _dialogWait = DialogWait::None;
    // The saved game chosen in the save or restore dialog; none when it was cancelled.
    std::optional<Entities::SaveFile> _saveFile;
    bool _ended = false;
    // "save" or "restore" typed while the story waits for a key or computes: kept for the next line.
    std::optional<std::string> _deferredCommand;
    bool _restartAnswered = false;

    Clock::time_point _commandStartTime = Clock::now();
    Clock::duration _sendToVM{};
    Clock::duration _returnFromVM{};
    bool _keyShiftPressed = false;
    bool _keyAltPressed = false;

    toolkit::EventToken _inputToken = 0;
    toolkit::EventToken _saveToken = 0;
    toolkit::EventToken _restoreToken = 0;
    toolkit::EventToken _keyPressToken = 0, _keyDownToken = 0, _keyUpToken = 0;
    toolkit::EventToken _topicChosenToken = 0;
};

} // namespace Morvanel::UI::Pages
