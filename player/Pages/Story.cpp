#include "Pages/Story.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "DocSystem/ScreenUpdate.h"
#include "DocSystem/SpotArt.h"
#include "DocSystem/WordDef.h"
#include "Entities/GameState.h"
#include "Helpers/Color.h"
#include "Helpers/Console.h"

#include "toolkit/core/Host.h"

#include <exception>

namespace Morvanel::UI::Pages {

namespace {

using Current::Game;
using VM::EngineRequest;

constexpr int KeyShift = 16, KeyCtrl = 17, KeyAlt = 18, KeyPageUp = 33, KeyPageDown = 34, KeyN = 78;

std::string Utf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string EscapeCommand(std::string_view command) {
    std::string escaped;
    for (const char c : command) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The commands the book types on the reader's behalf; they are meant for a line request only.
bool IsSaveOrRestore(std::string_view text) {
    std::string lower;
    for (const char c : text)
        if (c != ' ') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "save" || lower == "restore";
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
          _input, DocSystem::LayoutServices{&_artSource, nullptr, _book.get()})),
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
    _keyPressToken = Keyboard::KeyPress +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyPress(e); };
    _keyDownToken = Keyboard::KeyDown +=
        [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyDown(e); };
    _keyUpToken = Keyboard::KeyUp += [this](toolkit::Element&, toolkit::KeyEventArgs& e) { OnKeyUp(e); };
    LoadGame(std::move(storyImage), std::move(storyFileName));
}

Story::~Story() {
    _book->Link = {};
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
    DocSystem::Document::Links links;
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
    toolkit::Host::Current().BeginInvoke([life = std::weak_ptr<int>(_life), step = std::move(step)] {
        if (!life.expired()) step();
    });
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
    // Restoring needs the restore dialog; until it exists the engine refuses at once (the story
    // reports the failure in its own words).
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
    if (Game::GameMode == UI::GameModes::Restart) {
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
        _document->AddInputSingleChar();
        _document->AddInputHandler();
    });
    _keyArgs = &args;
    _inputWait = InputWait::Key;
}

void Story::OnSaveRequested(VM::SaveRestoreEventArgs& args) {
    _saveArgs = &args;
    // Until the save dialog exists every save is refused (the story says so in its own words).
    Queue([this] { AnswerSave(nullptr); });
}

void Story::AnswerSave(std::shared_ptr<VM::MemoryStream> stream) {
    if (_saveArgs) _saveArgs->Stream = std::move(stream);
    _saveArgs = nullptr;
    Queue([this] { _wait->Hide(); });
    Queue([this] { Drive(&VM::Engine::Resume); });
    Queue([this] { _book->SaveCompleted(); });
}

void Story::OnInputEntered(const std::string& text) {
    _commandStartTime = Clock::now();
    if (IsSaveOrRestore(text) && _inputWait != InputWait::Line && !_ended) {
        // Not an answer to a key, and not lost: it goes to the story at its next line request.
        _deferredCommand = text;
        if (_inputWait == InputWait::Key) {
            _document->AddInputSingleChar();
            _document->AddInputHandler();
        }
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
                                     EscapeCommand(command) +
                                     std::string(DocSystem::ScreenUpdate::ParagraphEnd));
    });
    if (_lineArgs) _lineArgs->Line = Utf16(command);
    _lineArgs = nullptr;
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::CompleteKey(const std::string& text) {
    Game::IsScrollLimitEnabled = true;
    const std::u16string key = Utf16(text);
    if (_keyArgs) _keyArgs->Char = key.empty() ? u' ' : key.front();
    _keyArgs = nullptr;
    Queue([this] { Drive(&VM::Engine::Resume); });
}

void Story::UpdateScreen(const VM::OutputPackage& package) {
    using Kinds = DocSystem::ScreenAction::Kinds;
    DocSystem::StoryPackage text;
    for (const auto& [channel, value] : package)
        text[channel] = Utf8(value);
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

    for (const DocSystem::ScreenAction& action : DocSystem::ScreenUpdate::UpdateScreen(text, context)) {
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
}

void Story::OnKeyDown(toolkit::KeyEventArgs& e) {
    switch (e.Key) {
    case KeyShift:
        _keyShiftPressed = true;
        break;
    case KeyAlt:
        _keyAltPressed = true;
        break;
    case KeyCtrl:
        _document->ShowWordDefs();
        break;
    case KeyN:
        if (_keyAltPressed && _keyShiftPressed) _document->Input("*");
        break;
    default:
        break;
    }
}

void Story::OnKeyUp(toolkit::KeyEventArgs& e) {
    if (e.Key == KeyShift) _keyShiftPressed = false;
    if (e.Key == KeyAlt) _keyAltPressed = false;
    if (e.Key == KeyCtrl) _document->HideWordDefs();
}

void Story::OnKeyPress(toolkit::KeyEventArgs& e) {
    if (e.Key == KeyPageDown) _book->FlipForward();
    if (e.Key == KeyPageUp) _book->FlipBack();
}

} // namespace Morvanel::UI::Pages
