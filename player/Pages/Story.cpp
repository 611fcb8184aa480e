#include "Pages/Story.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"
#include "Controls/Input/Input.h"
#include "Controls/MorePrompt/Wait.h"
#include "Controls/Notes/Notes.h"
#include "Controls/SpeechBubble/Bubble.h"
#include "Controls/StoryAid/StoryAid.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "DocSystem/Document.h"
#include "DocSystem/LumoXml.h"
#include "DocSystem/ScreenUpdate.h"
#include "DocSystem/SpotArt.h"
#include "DocSystem/WordDef.h"
#include "Entities/GameState.h"
#include "Helpers/Color.h"
#include "Helpers/Console.h"
#include "Helpers/Text.h"
#include "Pages/BookStoryPage.h"
#include "Pages/Keyboard.h"
#include "Pages/PersistingStream.h"
#include "Pages/RestoringStream.h"
#include "Storage/StorageHandler.h"

#include "Engine.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/TextBlock.h"

#include <exception>

namespace Morvanel::UI::Pages {

namespace {

using Current::Game;
using Helpers::Text;
using VM::EngineRequest;

namespace Keys = toolkit::Keys;

// The commands the book types on the reader's behalf; they are meant for a line request only.
bool IsSaveOrRestore(std::string_view text) {
    const std::string word = Text::ReplaceAll(text, " ", "");
    return Text::EqualsIgnoreCase(word, "save") || Text::EqualsIgnoreCase(word, "restore");
}

std::string PlatformName() {
    auto* host = toolkit::Host::TryCurrent();
    return host ? host->GetBackend().PlatformText() : std::string("toolkit");
}

} // namespace

Story::Story(std::vector<std::uint8_t> storyImage, std::string storyFileName)
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _bookGrid(std::make_shared<toolkit::Grid>()),
      _tbVersion(std::make_shared<toolkit::TextBlock>()), _input(std::make_shared<Controls::Input>()),
      _book(std::make_shared<Controls::MorvanelBook>()),
      _document(std::make_unique<DocSystem::Document>(
          _input, DocSystem::LayoutServices{&_artSource, &_book->WordDefBubble(), _book.get()})),
      _wait(std::make_shared<Controls::Wait>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    _bookGrid->SetName("BookGrid");
    _bookGrid->SetWidth(920);
    _bookGrid->SetHeight(600);
    _bookGrid->Children().Add(_book);
    // The wait overlay lies over the whole book, on top of everything the book shows.
    _wait->SetName("Wait");
    _book->LayoutRoot().Children().Add(_wait);
    LinkBook();
    _tbVersion->SetName("_tbVersion");
    _tbVersion->SetFontFamily("Verdana");
    _tbVersion->SetFontSize(10);
    _tbVersion->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    _tbVersion->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    _layoutRoot->Children().Add(_bookGrid);
    _layoutRoot->Children().Add(_tbVersion);
    SetContent(_layoutRoot);

    _bookGrid->SetWidth(Settings::BookWidth);
    _layoutRoot->SetBackground(Helpers::Color::SolidColorBrush(Settings::BackgroundColor));
    _tbVersion->SetText(Settings::VersionText + " (" + PlatformName() + ")");

    _inputToken = _document->InputEntered +=
        [this](DocSystem::Document&, const DocSystem::InputEventArgs& e) { OnInputEntered(e.TextEntered); };
    _saveToken = _book->SaveGameDialog().SaveRequest +=
        [this](Controls::IODialog::Save&, const Controls::IODialog::Save::SaveEventArgs& e) {
            OnDialogAnswered(DialogWait::Save, e.SaveFile);
        };
    _restoreToken = _book->RestoreGameDialog().RestoreRequest +=
        [this](Controls::IODialog::Restore&, const Controls::IODialog::Restore::RestoreEventArgs& e) {
            _book->RestoreGameDialog().Hide();
            OnDialogAnswered(DialogWait::Restore, e.SaveFile);
        };
    // The dialogs show the wait at once while the story page works.
    _book->SaveGameDialog().ShowWait = [this] { _wait->Show(Controls::Wait::Start::Instantly); };
    _book->RestoreGameDialog().ShowWait = [this] { _wait->Show(Controls::Wait::Start::Instantly); };
    _keyPressToken = Keyboard::KeyPress +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyPress(e); };
    _keyDownToken = Keyboard::KeyDown +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyDown(e); };
    _keyUpToken = Keyboard::KeyUp += [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyUp(e); };
    LoadGame(std::move(storyImage), std::move(storyFileName));
}

Story::~Story() {
    _book->Link = {};
    _book->StoryAidControl().TopicChosen.Unsubscribe(_topicChosenToken);
    _book->StoryAidControl().InputFocus = nullptr;
    _book->SaveGameDialog().SaveRequest.Unsubscribe(_saveToken);
    _book->RestoreGameDialog().RestoreRequest.Unsubscribe(_restoreToken);
    _book->SaveGameDialog().ShowWait = nullptr;
    _book->RestoreGameDialog().ShowWait = nullptr;
    Keyboard::KeyPress.Unsubscribe(_keyPressToken);
    Keyboard::KeyDown.Unsubscribe(_keyDownToken);
    Keyboard::KeyUp.Unsubscribe(_keyUpToken);
    _document->InputEntered.Unsubscribe(_inputToken);
}

void Story::LinkBook() {
    DocSystem::Document& document = *_document;
    _book->Link.Input = [&document](const std::string& line) { document.Input(line); };
    _book->Link.PageTurned = [&document] { document.SetIsInputEnable(document.IsInputVisible()); };
    _book->Link.AddHints = [&document](const std::string& hints) { document.AddHints(hints); };
    document.SetStoryPageLocator([this] { return StoryPageView(); });
    // The story-aid page shows the topics when the prompt places the command line, sends a chosen
    // topic back as the story's command, and takes the story's hints.
    Controls::StoryAid& aid = _book->StoryAidControl();
    document.TopicListRequest +=
        [&aid](DocSystem::Document&, const DocSystem::Document::TopicListEventArgs& a) {
            aid.ShowTopics(a.TopicList);
        };
    _topicChosenToken = aid.TopicChosen +=
        [&document](Controls::StoryAid&, const Controls::Topic::TopicEventArgs& a) {
            document.ChooseTopic(a.Topic);
        };
    aid.InputFocus = [&document] { document.InputFocus(); };
    DocSystem::Document::Links links;
    links.AddHints = [&aid](const std::string& hints) { aid.AddHints(hints); };
    links.AddNotes = [book = _book.get()](const std::string& note) { book->NotesDialog().AddNotes(note); };
    links.HistoryPages = [book = _book.get()](const DocSystem::SectionCollection& sections) {
        std::vector<DocSystem::HistorySection> history;
        history.reserve(sections.size());
        for (const auto& section : sections)
            history.push_back({section->Type() == DocSystem::SectionType::PageBreak, section->Height(),
                               section->HostGrid()});
        book->History().Do(std::move(history));
    };
    document.SetLinks(std::move(links));
}

DocSystem::StoryPageView* Story::StoryPageView() {
    if (!_storyPageView) {
        Controls::MorvanelBookPage* page = _book->GetFirstPageWithPageID("Story");
        if (!page) return nullptr;
        _storyPageView = std::make_unique<BookStoryPage>(*page);
    }
    return _storyPageView.get();
}

void Story::Queue(std::function<void()> step) {
    // A queued step outliving the page does nothing.
    toolkit::Host::Current().BeginInvoke(_lifetime.Guard(std::move(step)));
}

void Story::LoadGame(std::vector<std::uint8_t> storyImage, std::string storyFileName) {
    Game::GameFileName = std::move(storyFileName);
    StartGame(std::move(storyImage));
}

void Story::StartGame(std::vector<std::uint8_t> storyImage) {
    try {
        _engine = std::make_unique<VM::Engine>(std::move(storyImage));
    } catch (const std::exception& e) {
        // Without an engine the cover would say "Loading" for ever: it says why instead, and the
        // application's handler of uncaught errors sees the error, as from the engine's own task.
        _ended = true;
        Helpers::Console::WriteLine(std::string("[VEA] Story image failed to load: ") + e.what());
        _book->ShowLoadError(std::string("The story could not be loaded: ") + e.what());
        Queue([error = std::current_exception()] { std::rethrow_exception(error); });
        return;
    }
    _engine->OutputReady = [this](VM::Engine&, const VM::OutputReadyEventArgs& e) {
        OnOutputReady(e.Package);
    };
    _engine->LineWantedAsync = [this](VM::Engine&, VM::LineWantedEventArgs& e) { OnLineWanted(e); };
    _engine->KeyWantedAsync = [this](VM::Engine&, VM::KeyWantedEventArgs& e) { OnKeyWanted(e); };
    _engine->SaveRequestedAsync = [this](VM::Engine&, VM::SaveRestoreEventArgs& e) { OnSaveRequested(e); };
    _engine->LoadRequestedAsync = [this](VM::Engine&, VM::SaveRestoreEventArgs& e) { OnLoadRequested(e); };
    _engine->SaveRestoreError = [this](VM::Engine&, VM::SaveRestoreErrorEventArgs& e) {
        OnSaveRestoreError(e);
    };
    Drive(&VM::Engine::Run);
}

void Story::Drive(EngineRequest (VM::Engine::*step)()) {
    try {
        _pending = ((*_engine).*step)();
    } catch (const VM::VMException& e) {
        _pending = EngineRequest::Ended;
        Helpers::Console::WriteLine(std::string("[VEA] Engine.RunAsync failed: Morvanel.VM.VMException: ") +
                                    e.what());
    } catch (const std::exception& e) {
        _pending = EngineRequest::Ended;
        Helpers::Console::WriteLine(std::string("[VEA] Engine.RunAsync failed: ") + e.what());
    }
    if (_pending == EngineRequest::Ended) {
        _ended = true;
        _inputWait = InputWait::None;
        _lineArgs = nullptr;
        _keyArgs = nullptr;
        _saveArgs = nullptr;
        _dialogWait = DialogWait::None;
    }
}

void Story::OnOutputReady(const VM::OutputPackage& package) {
    _returnFromVM = (Clock::now() - _commandStartTime) - _sendToVM;
    if (package.empty()) return;
    Queue([this, package] { UpdateScreen(package); });
}

void Story::OnLineWanted(VM::LineWantedEventArgs& args) {
    Queue([this] { LineRequestStep(); });
    _lineArgs = &args;
    _inputWait = InputWait::Line;
}

void Story::LineRequestStep() {
    // Every request takes the overlay down, also when no package or no prompt came before it.
    _wait->Hide();
    // Under "Save Game?" the reader has not answered yet: no automatic "yes" goes to the story.
    if (Game::GameMode == UI::GameModes::Restart && !Game::IsDialogUp()) {
        if (!_restartAnswered) {
            _restartAnswered = true;
            _document->Input("yes", "");
            Game::IsStoryChanged = false;
            return;
        }
        // The story did not take the answer (it asks with keys): the line goes back to the reader.
        Game::GameMode = UI::GameModes::Story;
    }
    _restartAnswered = false;
    if (_deferredCommand) {
        const std::string command = *_deferredCommand;
        _deferredCommand.reset();
        OnInputEntered(command);
        return;
    }
    // A line requested without a prompt still needs the command line.
    _document->AddInputIfMissing();
}

void Story::OnKeyWanted(VM::KeyWantedEventArgs& args) {
    Queue([this] {
        _wait->Hide();
        _document->AddInputKeyWhenFed();
    });
    _keyArgs = &args;
    _inputWait = InputWait::Key;
}

void Story::OnSaveRequested(VM::SaveRestoreEventArgs& args) {
    AskForSavedGame(args, DialogWait::Save);
}

void Story::OnLoadRequested(VM::SaveRestoreEventArgs& args) {
    AskForSavedGame(args, DialogWait::Restore);
}

void Story::AskForSavedGame(VM::SaveRestoreEventArgs& args, DialogWait dialog) {
    _saveArgs = &args;
    const bool saving = dialog == DialogWait::Save;
    // Without local storage the request is refused at once, without a dialog (the story says so).
    if (!Entities::SaveFile::IsStorageAvailable()) {
        Queue([this, saving] { saving ? AnswerSave(nullptr) : AnswerStream(nullptr); });
        return;
    }
    _dialogWait = dialog;
    Queue([this, saving] {
        // The reader has the story's attention now: the overlay the command started would otherwise
        // come up after its grace delay and cover the dialog.
        _wait->Hide();
        if (saving)
            _book->SaveGameDialog().Show();
        else
            _book->RestoreGameDialog().Show();
    });
}

void Story::OnDialogAnswered(DialogWait dialog, std::optional<Entities::SaveFile> record) {
    if (_dialogWait != dialog) return;
    _dialogWait = DialogWait::None;
    _saveFile = std::move(record);
    Queue([this, dialog] { dialog == DialogWait::Save ? CompleteSave() : CompleteRestore(); });
}

void Story::CompleteSave() {
    std::shared_ptr<PersistingStream> stream;
    if (_saveFile) {
        try {
            // The state and then the record are stored when the engine closes the stream.
            if (!_saveFile->Save().empty()) stream = std::make_shared<PersistingStream>(*_saveFile);
        } catch (const std::exception& e) {
            Helpers::Console::WriteLine(std::string("[VEA] Save failed: ") + e.what());
        }
    }
    _saveFile.reset();
    AnswerSave(std::move(stream));
}

void Story::AnswerSave(std::shared_ptr<PersistingStream> stream) {
    AnswerStream(stream);
    // Queued after the engine's run, which closes (and so stores) the stream: only a save that was
    // really stored lets a restart that waited for it go on.
    Queue([this, stream] {
        _book->SaveCompleted(stream && stream->IsStored()
                                 ? Controls::ContentsDispatch::SaveResult::Stored
                                 : Controls::ContentsDispatch::SaveResult::NotStored);
    });
}

void Story::CompleteRestore() {
    std::shared_ptr<VM::MemoryStream> stream;
    if (_saveFile) {
        try {
            std::optional<std::vector<std::uint8_t>> state =
                Storage::StorageHandler::ReadBinaryFile(_saveFile->BinaryStoryFilePath());
            if (state && !state->empty()) {
                // Only a state the engine takes rebuilds the book; that step is queued while the engine
                // restores, so it runs before the restored story's first output is shown.
                stream = std::make_shared<RestoringStream>(std::move(*state), [this, record = *_saveFile] {
                    Queue([this, record] { RestoreUiState(record); });
                });
            } else {
                Helpers::Console::WriteLine("[VEA] Restore: no binary data found");
            }
        } catch (const std::exception& e) {
            Helpers::Console::WriteLine(std::string("[VEA] Restore failed: ") + e.what());
        }
    }
    _saveFile.reset();
    AnswerStream(std::move(stream));
}

void Story::AnswerStream(std::shared_ptr<VM::MemoryStream> stream) {
    if (_saveArgs) _saveArgs->Stream = std::move(stream);
    _saveArgs = nullptr;
    Queue([this] { _wait->Hide(); });
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::RestoreUiState(const Entities::SaveFile& record) {
    try {
        if (!record.LumoXml.empty()) {
            // Taking the history pages away and laying them out again shifts the sheets: the reader is
            // brought back to the page on view before (the story page, as a rule).
            const auto& pages = _book->Pages();
            const int left = Game::LeftPageIndex;
            const std::string onView = left >= 1 && left <= static_cast<int>(pages.size())
                                           ? pages[left - 1]->PageID()
                                           : std::string();
            Entities::GameState& state = Game::GameState();
            state.LumoXmlClear();
            state.LumoXmlAdd(record.LumoXml);
            state.ActivateGameState({[this] { _book->RemoveBackPages(); },
                                     [this] { _book->ClearStoryPage(); }, [this] { _document->ClearAll(); },
                                     [this](std::string_view markup) { _document->AddLumoXml(markup); }});
            if (!onView.empty()) _book->GoTo(onView);
        }
        if (!record.Theme.empty()) Game::SetThemeID(record.Theme);
        if (!record.Chapter.empty()) Game::Chapter = record.Chapter;
        if (!record.Hints.empty()) Game::SetHints(record.Hints);
    } catch (const std::exception& e) {
        Helpers::Console::WriteLine(std::string("[VEA] Restore UI state failed: ") + e.what());
    }
}

// Runs inside the engine: a state it could not write or read must neither be stored nor rebuild the book.
void Story::OnSaveRestoreError(const VM::SaveRestoreErrorEventArgs& args) {
    if (auto* saving = dynamic_cast<PersistingStream*>(args.Stream.get())) saving->Abandon();
    if (auto* restoring = dynamic_cast<RestoringStream*>(args.Stream.get())) restoring->Refuse();
    std::string message = "unknown error";
    try {
        if (args.Exception) std::rethrow_exception(args.Exception);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Helpers::Console::WriteLine((args.WasSaving ? "[VEA] Save failed: " : "[VEA] Restore failed: ") +
                                message);
}

void Story::OnInputEntered(const std::string& text) {
    _commandStartTime = Clock::now();
    if (IsSaveOrRestore(text) && _inputWait != InputWait::Line && !_ended) {
        // Not an answer to a key, and not lost: it goes to the story at its next line request.
        _deferredCommand = text;
        if (_inputWait == InputWait::Key) _document->AddInputKeyWhenFed();
        return;
    }
    const InputWait waiting = _inputWait;
    if (waiting == InputWait::None) return;
    _inputWait = InputWait::None;
    Queue([this, waiting, text] { waiting == InputWait::Line ? CompleteLine(text) : CompleteKey(text); });
}

void Story::CompleteLine(const std::string& command) {
    _sendToVM = Clock::now() - _commandStartTime;
    Queue([this, command] {
        _wait->Show();
        Game::IsScrollLimitEnabled = true;
        Game::GameState().LumoXmlAdd(std::string(DocSystem::ScreenUpdate::ParagraphBegin) + "&gt;" +
                                     DocSystem::LumoXml::Escape(command) +
                                     std::string(DocSystem::ScreenUpdate::ParagraphEnd));
    });
    if (_lineArgs) _lineArgs->Line = Text::Utf16(command);
    _lineArgs = nullptr;
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::CompleteKey(const std::string& text) {
    Game::IsScrollLimitEnabled = true;
    const std::u16string key = Text::Utf16(text);
    if (_keyArgs) _keyArgs->Char = key.empty() ? u' ' : key.front();
    _keyArgs = nullptr;
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::UpdateScreen(const VM::OutputPackage& package) {
    DocSystem::StoryPackage text;
    for (const auto& [channel, value] : package)
        text[channel] = Text::Utf8(value);
    DocSystem::ScreenUpdateContext context;
    context.IsStoryMode = Game::GameMode == UI::GameModes::Story;
    context.IsStoryReady = Game::IsStoryReady();
    context.Profile = Settings::Profile;
    context.CreateNewPages = Settings::PagingMechanism == Settings::PagingMechanismType::CreateNewPages;
    context.SpotArt = UI::SpotArt::Table();
    context.TagWordDefs = [](std::string_view markup) {
        return DocSystem::WordDef::ParseTextForWordDefs(markup);
    };
    context.ReturnFromVM = std::chrono::duration_cast<std::chrono::nanoseconds>(_returnFromVM);
    context.SinceCommand =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - _commandStartTime);

    std::vector<DocSystem::ScreenAction> actions;
    try {
        actions = DocSystem::ScreenUpdate::UpdateScreen(text, context);
    } catch (const std::exception& e) {
        // Nothing of the package can be shown; a line request still brings the command line back.
        Helpers::Console::WriteLine(std::string("[VEA] UpdateScreen failed: ") + e.what());
        return;
    }
    // Each step on its own: one that fails (hint text that is not well-formed, markup the parser
    // refuses) is logged, and the rest of the turn is still shown.
    for (const DocSystem::ScreenAction& action : actions) {
        try {
            ShowScreenAction(action);
        } catch (const std::exception& e) {
            Helpers::Console::WriteLine("[VEA] UpdateScreen step " +
                                        std::to_string(static_cast<int>(action.Kind)) +
                                        " failed: " + e.what());
        }
    }
}

void Story::ShowScreenAction(const DocSystem::ScreenAction& action) {
    using Kinds = DocSystem::ScreenAction::Kinds;
    switch (action.Kind) {
    case Kinds::QueueWaitHide:
        Queue([this] { _wait->Hide(); });
        break;
    case Kinds::StoryTitle:
        Game::StoryTitle = action.Text;
        break;
    case Kinds::Location:
        Game::Location = action.Text;
        break;
    case Kinds::Chapter:
        Game::Chapter = action.Text;
        break;
    case Kinds::SetLocationAndChapter:
        _book->SetLocationAndChapter();
        break;
    case Kinds::CreditsText:
        _book->SetCreditsText(action.Text);
        break;
    case Kinds::GameModeStory:
        Game::GameMode = UI::GameModes::Story;
        break;
    case Kinds::Time:
        _book->SetTime(action.Text);
        break;
    case Kinds::Hints:
        Game::SetHints(action.Text);
        break;
    case Kinds::ThemeID:
        Game::SetThemeID(action.Text);
        break;
    case Kinds::Transcript:
        Game::GameState().LumoXmlAdd(action.Text);
        break;
    case Kinds::Document:
        _document->AddLumoXml(action.Text);
        break;
    case Kinds::LogCommand:
        break; // the survey record keeps nothing
    case Kinds::StoryReady:
        Game::SetIsStoryReady(true);
        break;
    }
}

void Story::OnKeyDown(toolkit::KeyEventArgs& e) {
    switch (e.Key) {
    case Keys::Shift:
        _keyShiftPressed = true;
        break;
    case Keys::Alt:
        _keyAltPressed = true;
        break;
    case Keys::Control:
        _document->ShowWordDefs();
        break;
    case Keys::N:
        if (_keyAltPressed && _keyShiftPressed) _document->Input("*");
        break;
    default:
        break;
    }
}

void Story::OnKeyUp(toolkit::KeyEventArgs& e) {
    if (e.Key == Keys::Shift) _keyShiftPressed = false;
    if (e.Key == Keys::Alt) _keyAltPressed = false;
    if (e.Key == Keys::Control) _document->HideWordDefs();
}

void Story::OnKeyPress(toolkit::KeyEventArgs& e) {
    if (e.Key == Keys::PageDown) _book->FlipForward();
    if (e.Key == Keys::PageUp) _book->FlipBack();
}

} // namespace Morvanel::UI::Pages
