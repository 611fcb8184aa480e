#include "Pages/Story.h"

#include "Controls/Book/BookCover.h"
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

#include <array>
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
    : layoutRoot_(std::make_shared<toolkit::Grid>()), bookGrid_(std::make_shared<toolkit::Grid>()),
      tbVersion_(std::make_shared<toolkit::TextBlock>()), input_(std::make_shared<Controls::Input>()),
      book_(std::make_shared<Controls::MorvanelBook>()),
      document_(std::make_unique<DocSystem::Document>(
          input_, DocSystem::LayoutServices{&artSource_, &book_->WordDefBubble(), book_.get()})),
      wait_(std::make_shared<Controls::Wait>()),
      save_({[this](Entities::SaveFile& record) { return WriteSave(record); },
             [this](std::shared_ptr<PersistingStream> kept) { AnswerSave(std::move(kept)); },
             [this](const std::string& reason) { AskAgainForSave(reason); },
             [this](const std::string& notice) {
                 book_->SaveGameDialog().SetNotice(notice);
                 book_->RestoreGameDialog().SetNotice(notice);
             }}) {
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    bookGrid_->SetName("BookGrid");
    bookGrid_->SetWidth(920);
    bookGrid_->SetHeight(600);
    bookGrid_->Children().Add(book_);
    // The wait overlay lies over the whole book, on top of everything the book shows.
    wait_->SetName("Wait");
    book_->LayoutRoot().Children().Add(wait_);
    LinkBook();
    tbVersion_->SetName("_tbVersion");
    tbVersion_->SetFontFamily("Verdana");
    tbVersion_->SetFontSize(10);
    tbVersion_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    tbVersion_->SetVerticalAlignment(toolkit::VerticalAlignment::Bottom);
    layoutRoot_->Children().Add(bookGrid_);
    layoutRoot_->Children().Add(tbVersion_);
    SetContent(layoutRoot_);

    bookGrid_->SetWidth(Settings::BookWidth);
    layoutRoot_->SetBackground(Helpers::Color::SolidColorBrush(Settings::BackgroundColor));
    tbVersion_->SetText(Settings::VersionText + " (" + PlatformName() + ")");

    inputToken_ = document_->InputEntered +=
        [this](DocSystem::Document&, const DocSystem::InputEventArgs& e) { OnInputEntered(e.TextEntered); };
    saveToken_ = book_->SaveGameDialog().SaveRequest +=
        [this](Controls::IODialog::Save&, const Controls::IODialog::Save::SaveEventArgs& e) {
            OnDialogAnswered(DialogWait::Save, e.SaveFile);
        };
    restoreToken_ = book_->RestoreGameDialog().RestoreRequest +=
        [this](Controls::IODialog::Restore&, const Controls::IODialog::Restore::RestoreEventArgs& e) {
            book_->RestoreGameDialog().Hide();
            OnDialogAnswered(DialogWait::Restore, e.SaveFile);
        };
    // The dialogs show the wait at once while the story page works.
    book_->SaveGameDialog().ShowWait = [this] { wait_->Show(Controls::Wait::Start::Instantly); };
    book_->RestoreGameDialog().ShowWait = [this] { wait_->Show(Controls::Wait::Start::Instantly); };
    keyPressToken_ = Keyboard::KeyPress +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyPress(e); };
    keyDownToken_ = Keyboard::KeyDown +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyDown(e); };
    keyUpToken_ = Keyboard::KeyUp += [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyUp(e); };
    AskForStorageNotice();
    LoadGame(std::move(storyImage), std::move(storyFileName));
}

// The desktop shell may have had to keep the saved games aside or bring them back from a copy, or may
// refuse saves this run: the reader reads it on the cover as they start, and in both dialogs.
void Story::AskForStorageNotice() {
    toolkit::Host::Current().GetBackend().FetchText(
        Storage::StorageHandler::HostNoticePath, lifetime_.Guard([this](std::optional<std::string> answer) {
            const std::optional<std::string> notice = Storage::StorageHandler::HostNotice(answer);
            if (!notice) return;
            Helpers::Console::WriteLine("[VEA] Storage notice: " + *notice);
            storageNotice_ = *notice;
            book_->Cover().ShowNotice(storageNotice_);
            ShowStorageNotice();
        }));
}

// What the dialogs say above their lists when nothing went wrong in them.
void Story::ShowStorageNotice() {
    book_->SaveGameDialog().SetNotice(storageNotice_);
    book_->RestoreGameDialog().SetNotice(storageNotice_);
}

Story::~Story() {
    book_->Link = {};
    book_->StoryAidControl().TopicChosen.Unsubscribe(topicChosenToken_);
    book_->StoryAidControl().InputFocus = nullptr;
    book_->SaveGameDialog().SaveRequest.Unsubscribe(saveToken_);
    book_->RestoreGameDialog().RestoreRequest.Unsubscribe(restoreToken_);
    book_->SaveGameDialog().ShowWait = nullptr;
    book_->RestoreGameDialog().ShowWait = nullptr;
    Keyboard::KeyPress.Unsubscribe(keyPressToken_);
    Keyboard::KeyDown.Unsubscribe(keyDownToken_);
    Keyboard::KeyUp.Unsubscribe(keyUpToken_);
    document_->InputEntered.Unsubscribe(inputToken_);
}

void Story::LinkBook() {
    DocSystem::Document& document = *document_;
    book_->Link.Input = [&document](const std::string& line) { document.Input(line); };
    book_->Link.PageTurned = [&document] {
        document.SetIsInputEnable(document.IsInputVisible());
        document.OfferTypeAhead();
    };
    book_->Link.AddHints = [&document](const std::string& hints) { document.AddHints(hints); };
    book_->Link.DeleteSaveFile = [this](const Entities::SaveFile& file) { DeleteIfStorageWritable(file); };
    document.SetStoryPageLocator([this] { return StoryPageView(); });
    // The story-aid page shows the topics when the prompt places the command line, sends a chosen
    // topic back as the story's command, and takes the story's hints.
    Controls::StoryAid& aid = book_->StoryAidControl();
    document.TopicListRequest +=
        [&aid](DocSystem::Document&, const DocSystem::Document::TopicListEventArgs& a) {
            aid.ShowTopics(a.TopicList);
        };
    topicChosenToken_ = aid.TopicChosen +=
        [&document](Controls::StoryAid&, const Controls::Topic::TopicEventArgs& a) {
            document.ChooseTopic(a.Topic);
        };
    aid.InputFocus = [&document] { document.InputFocus(); };
    DocSystem::Document::Links links;
    links.AddHints = [&aid](const std::string& hints) { aid.AddHints(hints); };
    links.AddNotes = [book = book_.get()](const std::string& note) { book->NotesDialog().AddNotes(note); };
    links.StoryWaits = [this] { return Game::IsStoryRunning && !ended_; };
    links.StoryPageOnView = [book = book_.get()] { return book->IsOpenOnView("Story"); };
    // At once: the keys typed ahead wait for the page, and the reader for the reply to them.
    links.ShowStoryPage = [book = book_.get()] { book->GoTo("Story"); };
    links.HistoryPages = [book = book_.get()](std::span<const std::shared_ptr<DocSystem::Section>> sections,
                                              DocSystem::Document::HistoryFeed feed) {
        std::vector<DocSystem::HistorySection> history;
        history.reserve(sections.size());
        for (const auto& section : sections)
            history.push_back({section->Type() == DocSystem::SectionType::PageBreak, section->Height(),
                               [section]() -> DocSystem::HistoryVisuals {
                                   auto copy = section->BookCopy();
                                   return {copy->HostGrid(), copy};
                               }});
        if (feed == DocSystem::Document::HistoryFeed::Restart)
            book->History().Do(std::move(history));
        else
            book->History().Add(std::move(history));
    };
    document.SetLinks(std::move(links));
}

DocSystem::StoryPageView* Story::StoryPageView() {
    if (!storyPageView_) {
        Controls::MorvanelBookPage* page = book_->GetFirstPageWithPageID("Story");
        if (!page) return nullptr;
        storyPageView_ = std::make_unique<BookStoryPage>(*page);
    }
    return storyPageView_.get();
}

void Story::Queue(std::function<void()> step) {
    // A queued step outliving the page does nothing.
    toolkit::Host::Current().BeginInvoke(lifetime_.Guard(std::move(step)));
}

void Story::LoadGame(std::vector<std::uint8_t> storyImage, std::string storyFileName) {
    Game::GameFileName = std::move(storyFileName);
    StartGame(std::move(storyImage));
}

void Story::StartGame(std::vector<std::uint8_t> storyImage) {
    try {
        engine_ = std::make_unique<VM::Engine>(std::move(storyImage));
    } catch (const std::exception& e) {
        // Without an engine the cover would say "Loading" for ever: it says why instead, and the
        // application's handler of uncaught errors sees the error, as from the engine's own task.
        ended_ = true;
        Helpers::Console::WriteLine(std::string("[VEA] Story image failed to load: ") + e.what());
        book_->ShowLoadError(std::string("The story could not be loaded: ") + e.what());
        Queue([error = std::current_exception()] { std::rethrow_exception(error); });
        return;
    }
    engine_->OutputReady = [this](VM::Engine&, const VM::OutputReadyEventArgs& e) {
        OnOutputReady(e.Package);
    };
    engine_->LineWantedAsync = [this](VM::Engine&, VM::LineWantedEventArgs& e) { OnLineWanted(e); };
    engine_->KeyWantedAsync = [this](VM::Engine&, VM::KeyWantedEventArgs& e) { OnKeyWanted(e); };
    engine_->SaveRequestedAsync = [this](VM::Engine&, VM::SaveRestoreEventArgs& e) { OnSaveRequested(e); };
    engine_->LoadRequestedAsync = [this](VM::Engine&, VM::SaveRestoreEventArgs& e) { OnLoadRequested(e); };
    engine_->SaveRestoreError = [this](VM::Engine&, VM::SaveRestoreErrorEventArgs& e) {
        OnSaveRestoreError(e);
    };
    Drive(&VM::Engine::Run);
}

void Story::Drive(EngineRequest (VM::Engine::*step)()) {
    try {
        pending_ = ((*engine_).*step)();
    } catch (const VM::VMException& e) {
        pending_ = EngineRequest::Ended;
        Helpers::Console::WriteLine(std::string("[VEA] Engine.RunAsync failed: Morvanel.VM.VMException: ") +
                                    e.what());
    } catch (const std::exception& e) {
        pending_ = EngineRequest::Ended;
        Helpers::Console::WriteLine(std::string("[VEA] Engine.RunAsync failed: ") + e.what());
    }
    if (pending_ == EngineRequest::Ended) {
        if (!ended_) book_->Dispatch().StoryInput(Controls::FlowInput::StoryEnded);
        ended_ = true;
        inputWait_ = InputWait::None;
        lineArgs_ = nullptr;
        keyArgs_ = nullptr;
        saveArgs_ = nullptr;
        dialogWait_ = DialogWait::None;
    }
}

void Story::OnOutputReady(const VM::OutputPackage& package) {
    returnFromVM_ = (Clock::now() - commandStartTime_) - sendToVM_;
    if (package.empty()) return;
    Queue([this, package] { UpdateScreen(package); });
}

void Story::OnLineWanted(VM::LineWantedEventArgs& args) {
    Queue([this] { LineRequestStep(); });
    lineArgs_ = &args;
    inputWait_ = InputWait::Line;
}

void Story::LineRequestStep() {
    // Every request takes the overlay down, also when no package or no prompt came before it.
    wait_->Hide();
    // A restart that waits for a save takes this line for it.
    if (book_->Dispatch().StoryInput(Controls::FlowInput::LineRequest) == Controls::FlowOutcome::SendSave)
        return;
    if (!deferredCommands_.empty()) {
        const std::string command = std::move(deferredCommands_.front());
        deferredCommands_.pop_front();
        OnInputEntered(command);
        return;
    }
    // A line requested without a prompt still needs the command line.
    document_->AddInputIfMissing();
}

void Story::OnKeyWanted(VM::KeyWantedEventArgs& args) {
    Queue([this] {
        wait_->Hide();
        book_->Dispatch().StoryInput(Controls::FlowInput::KeyRequest);
        document_->AddInputKeyWhenFed();
    });
    keyArgs_ = &args;
    inputWait_ = InputWait::Key;
}

void Story::OnSaveRequested(VM::SaveRestoreEventArgs& args) {
    AskForSavedGame(args, DialogWait::Save);
}

void Story::OnLoadRequested(VM::SaveRestoreEventArgs& args) {
    AskForSavedGame(args, DialogWait::Restore);
}

void Story::AskForSavedGame(VM::SaveRestoreEventArgs& args, DialogWait dialog) {
    saveArgs_ = &args;
    const bool saving = dialog == DialogWait::Save;
    // Without local storage the request is refused at once, without a dialog (the story says so).
    if (!Entities::SaveFile::IsStorageAvailable()) {
        Queue([this, saving] { saving ? AnswerSave(nullptr) : AnswerStream(nullptr); });
        return;
    }
    dialogWait_ = dialog;
    Queue([this, saving] {
        // The reader has the story's attention now: the overlay the command started would otherwise
        // come up after its grace delay and cover the dialog.
        wait_->Hide();
        if (saving)
            book_->SaveGameDialog().Show();
        else
            book_->RestoreGameDialog().Show();
    });
}

void Story::OnDialogAnswered(DialogWait dialog, std::optional<Entities::SaveFile> record) {
    if (dialogWait_ != dialog) return;
    dialogWait_ = DialogWait::None;
    ShowStorageNotice(); // a refused deletion's word goes with the dialog
    if (dialog == DialogWait::Save) {
        if (record)
            save_.Begin(std::move(*record));
        else
            Queue([this] { AnswerSave(nullptr); });
        return;
    }
    saveFile_ = std::move(record);
    Queue([this] { CompleteRestore(); });
}

// The page's storage takes a change in memory even when the disk beneath it is full or read-only, or is
// a copy the shell gave it to read: the desktop shell, which can look at its data folder, is asked
// first. A page without it goes on as before.
void Story::WhenStorageWritable(std::string_view change, std::function<void()> go,
                                std::function<void(const std::string&)> refused) {
    toolkit::Host::Current().GetBackend().FetchText(
        Storage::StorageHandler::HostStoragePath,
        lifetime_.Guard([change = std::string(change), go = std::move(go),
                         refused = std::move(refused)](std::optional<std::string> answer) {
            if (const auto refusal = Storage::StorageHandler::HostWriteRefusal(answer)) {
                Helpers::Console::WriteLine("[VEA] " + change +
                                            " refused: the storage cannot be written now: " + *refusal);
                refused(*refusal);
                return;
            }
            go();
        }));
}

// A deletion the shell cannot keep would come back at the next start: the row stays and the dialog
// says why.
void Story::DeleteIfStorageWritable(const Entities::SaveFile& file) {
    WhenStorageWritable(
        "Delete", [this, file] { book_->DeleteSaveFile(file); },
        [this](const std::string& reason) {
            const std::string notice = "The game was not deleted: " + reason + ".";
            book_->SaveGameDialog().SetNotice(notice);
            book_->RestoreGameDialog().SetNotice(notice);
        });
}

// The state is written and stored while the engine still waits, so the story says "Ok." only once the
// shell has found the save on its disk.
std::shared_ptr<PersistingStream> Story::WriteSave(Entities::SaveFile& record) {
    try {
        if (record.Save().empty()) return nullptr;
        auto kept = std::make_shared<PersistingStream>(record);
        engine_->WritePendingSave(*kept);
        kept->Close();
        return kept;
    } catch (const std::exception& e) {
        Helpers::Console::WriteLine(std::string("[VEA] Save failed: ") + e.what());
        return nullptr;
    }
}

// The engine still waits for this save: the reader reads why it was not made, and saves again or
// cancels (which the story answers with "Save failed.").
void Story::AskAgainForSave(const std::string& reason) {
    saveFile_.reset();
    dialogWait_ = DialogWait::Save;
    wait_->Hide();
    book_->SaveGameDialog().Show();
    book_->SaveGameDialog().SetNotice("The game was not saved: " + reason + ".");
}

void Story::AnswerSave(std::shared_ptr<PersistingStream> kept) {
    book_->SaveGameDialog().SetNotice(storageNotice_);
    // The state is written and kept already: the engine only answers the story.
    AnswerStream(kept, VM::StreamContent::Written);
    // Queued after the engine's run: only a save that was really stored lets a restart that waited
    // for it go on.
    Queue([this, kept] {
        book_->Dispatch().StoryInput(kept && kept->IsStored() ? Controls::FlowInput::SaveStored
                                                              : Controls::FlowInput::SaveNotStored);
    });
}

void Story::CompleteRestore() {
    std::shared_ptr<VM::MemoryStream> stream;
    if (saveFile_) {
        try {
            std::optional<std::vector<std::uint8_t>> state =
                Storage::StorageHandler::ReadBinaryFile(saveFile_->BinaryStoryFilePath());
            if (!state || state->empty()) {
                Helpers::Console::WriteLine("[VEA] Restore: no binary data found");
            } else if (saveFile_->IsDamaged()) {
                // Its row says it cannot be restored: its state would come back without its book.
                Helpers::Console::WriteLine("[VEA] Restore refused: the saved game is damaged");
            } else {
                // Only a state the engine takes rebuilds the book; that step is queued while the engine
                // restores, so it runs before the restored story's first output is shown.
                const std::string taken = "[VEA] Restored " + std::to_string(state->size()) + " bytes from " +
                                          saveFile_->BinaryStoryFilePath();
                stream =
                    std::make_shared<RestoringStream>(std::move(*state), [this, taken, record = *saveFile_] {
                        Helpers::Console::WriteLine(taken);
                        Queue([this, record] { RestoreUiState(record); });
                    });
            }
        } catch (const std::exception& e) {
            Helpers::Console::WriteLine(std::string("[VEA] Restore failed: ") + e.what());
        }
    }
    saveFile_.reset();
    AnswerStream(std::move(stream));
}

void Story::AnswerStream(std::shared_ptr<VM::MemoryStream> stream, VM::StreamContent content) {
    if (saveArgs_) {
        saveArgs_->Stream = std::move(stream);
        saveArgs_->Content = content;
    }
    saveArgs_ = nullptr;
    Queue([this] { wait_->Hide(); });
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::RestoreUiState(const Entities::SaveFile& record) {
    try {
        if (!record.LumoXml.empty()) {
            // Taking the history pages away and laying them out again shifts the sheets: the reader is
            // brought back to the page on view before (the story page, as a rule).
            const auto& pages = book_->Pages();
            const int left = Game::LeftPageIndex;
            const std::string onView = left >= 1 && left <= static_cast<int>(pages.size())
                                           ? pages[left - 1]->PageID()
                                           : std::string();
            Entities::GameState& state = Game::GameState();
            state.LumoXmlClear();
            state.LumoXmlAdd(record.LumoXml);
            state.ActivateGameState({[this] { book_->RemoveBackPages(); },
                                     [this] { book_->ClearStoryPage(); }, [this] { document_->ClearAll(); },
                                     [this](std::string_view markup) { document_->AddLumoXml(markup); }});
            if (!onView.empty()) book_->GoTo(onView);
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
    commandStartTime_ = Clock::now();
    if (ended_) return;
    // "save" and "restore" are no answer to a key; a line while a turn computes answers nothing yet.
    const bool notForTheKey = inputWait_ == InputWait::Key && IsSaveOrRestore(text);
    if (inputWait_ == InputWait::None || notForTheKey) {
        // Echoed already, so not lost: it goes to the story at its next line request.
        deferredCommands_.push_back(text);
        if (notForTheKey) document_->AddInputKeyWhenFed();
        return;
    }
    const InputWait waiting = inputWait_;
    inputWait_ = InputWait::None;
    Queue([this, waiting, text] { waiting == InputWait::Line ? CompleteLine(text) : CompleteKey(text); });
}

void Story::CompleteLine(const std::string& command) {
    sendToVM_ = Clock::now() - commandStartTime_;
    book_->Dispatch().StoryInput(Controls::FlowInput::TurnComputing);
    Queue([this, command] {
        wait_->Show();
        Game::IsScrollLimitEnabled = true;
        Game::GameState().LumoXmlAdd(std::string(DocSystem::ScreenUpdate::ParagraphBegin) + "&gt;" +
                                     DocSystem::LumoXml::Escape(command) +
                                     std::string(DocSystem::ScreenUpdate::ParagraphEnd));
    });
    if (lineArgs_) lineArgs_->Line = Text::Utf16(command);
    lineArgs_ = nullptr;
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::CompleteKey(const std::string& text) {
    Game::IsScrollLimitEnabled = true;
    book_->Dispatch().StoryInput(Controls::FlowInput::TurnComputing);
    const std::u16string key = Text::Utf16(text);
    if (keyArgs_) keyArgs_->Char = key.empty() ? u' ' : key.front();
    keyArgs_ = nullptr;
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
    context.ReturnFromVM = std::chrono::duration_cast<std::chrono::nanoseconds>(returnFromVM_);
    context.SinceCommand =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - commandStartTime_);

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
        Queue([this] { wait_->Hide(); });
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
        book_->SetLocationAndChapter();
        break;
    case Kinds::CreditsText:
        book_->SetCreditsText(action.Text);
        break;
    case Kinds::GameModeStory:
        break; // the mode follows the book's restart flow, which is idle while a story opens
    case Kinds::Time:
        book_->SetTime(action.Text);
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
        document_->AddLumoXml(action.Text);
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
        keyShiftPressed_ = true;
        break;
    case Keys::Alt:
        keyAltPressed_ = true;
        break;
    case Keys::Control:
        document_->ShowWordDefs();
        break;
    case Keys::N:
        if (keyAltPressed_ && keyShiftPressed_) document_->Input("*");
        break;
    default:
        break;
    }
    document_->KeyTyped(e);
}

void Story::OnKeyUp(toolkit::KeyEventArgs& e) {
    if (e.Key == Keys::Shift) keyShiftPressed_ = false;
    if (e.Key == Keys::Alt) keyAltPressed_ = false;
    if (e.Key == Keys::Control) document_->HideWordDefs();
}

void Story::OnKeyPress(toolkit::KeyEventArgs& e) {
    if (e.Key == Keys::PageDown) book_->FlipForward();
    if (e.Key == Keys::PageUp) book_->FlipBack();
}

} // namespace Morvanel::UI::Pages
