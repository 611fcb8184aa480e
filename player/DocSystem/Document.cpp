#include "Document.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/StoryHandle.h"

namespace Morvanel::UI::DocSystem {

Document::Document(std::shared_ptr<CommandLine> input, LayoutServices services)
    : _input(std::move(input)), _services(services) {
    _inputToken = _input->InputEntered +=
        [this](CommandLine&, const InputEventArgs& args) { Input(args.TextEntered); };
    _input->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF808080)));
    _storyPage.InputWant += [this](StoryPage&, const StoryPage::InputWantEventArgs&) {
        RemoveInput();
        AddInput();
        AddInputHandler();
    };
    _storyPage.FedAll += [this](StoryPage&) {
        PlaceRequestedLine();
        PlaceRequestedKey();
    };
    _storyPage.TopicListWant += [this](StoryPage&, const StoryPage::TopicListWantEventArgs& args) {
        if (!args.TopicList) return;
        _topics = *args.TopicList;
        _topicListWanted = true;
    };
}

Document::~Document() {
    _input->InputEntered.Unsubscribe(_inputToken);
}

std::string Document::Echo(std::string_view transcriptText) {
    return "<TextBlock><Italic>&gt;" + LumoXml::Escape(transcriptText) + "</Italic></TextBlock>";
}

LumoXmlElementCollection& Document::AddLumoXml(std::string_view markup) {
    if (_lumoXmlElements) {
        _lumoXmlElements = std::make_unique<LumoXmlElementCollection>(markup, *_lumoXmlElements);
    } else {
        _lumoXmlElements = std::make_unique<LumoXmlElementCollection>(
            markup, Settings::BookPageInnerInnerContentWidth + Settings::AdditionalWidthForTextLines);
    }
    LumoXmlElementCollection& collection = *_lumoXmlElements;
    while (!collection.Empty()) {
        auto section = std::make_shared<Section>(_services);
        section->Process(collection);
        if (section->Type() == SectionType::Content && section->IsEmpty()) continue;
        _sections->push_back(std::move(section));
    }
    if (_links.HistoryPages) _links.HistoryPages(*_sections);
    _storyPage.Do(_sections);
    return collection;
}

void Document::Input(const std::string& text) {
    Input(text, text);
}

void Document::Input(const std::string& text, const std::string& transcriptText) {
    const std::size_t star = text.find('*');
    std::string command = star == std::string::npos ? text : text.substr(0, star);
    const std::optional<std::string> note =
        star == std::string::npos ? std::nullopt : std::optional<std::string>(text.substr(star));

    Current::Game::IsStoryChanged = true;
    _lineRequested = false;
    _keyRequested = false;

    if (note && command.empty()) {
        _input->ClearText();
        AddLumoXml(Echo(transcriptText));
        if (_links.AddNotes) _links.AddNotes(*note);
        return;
    }
    if (note && _links.AddNotes) _links.AddNotes(*note);

    StoryHandle::ParseInputArgs args{command, transcriptText, true};
    if (Current::Game::StoryHandle) args = Current::Game::StoryHandle->ParseInput(std::move(args));

    if (!args.ContinueWithInput) {
        _input->ClearText();
        AddLumoXml(Echo(args.TranscriptText));
        RemoveInput();
        AddInput();
        AddInputHandler();
        return;
    }
    RemoveInput();
    if (!args.TranscriptText.empty()) AddLumoXml(Echo(args.TranscriptText));
    Current::Game::LastCommand = args.Input;
    InputEntered.Raise(*this, InputEventArgs{args.Input});
}

void Document::RemoveInput() {
    if (!_isInputAdded) return;
    _input->RemoveInputFromStackPanel();
    _isInputAdded = false;
}

void Document::AddInput() {
    _inputType = InputTypes::Normal;
    _addInput = true;
    if (_topicListWanted && _topics && !TopicListRequest.Empty()) {
        _topicListWanted = false;
        TopicListRequest.Raise(*this, TopicListEventArgs{*_topics});
    }
}

void Document::AddInputIfMissing() {
    _lineRequested = true;
    PlaceRequestedLine();
}

void Document::PlaceRequestedLine() {
    if (!_lineRequested || _isInputAdded || _storyPage.IsPaused()) return;
    _lineRequested = false;
    RemoveInput();
    AddInput();
    AddInputHandler();
}

void Document::AddInputKeyWhenFed() {
    _keyRequested = true;
    PlaceRequestedKey();
}

void Document::PlaceRequestedKey() {
    if (!_keyRequested || _storyPage.IsPaused()) return;
    _keyRequested = false;
    AddInputSingleChar();
    AddInputHandler();
}

void Document::AddInputSingleChar() {
    _storyPage.ResetLastScrollingHeight();
    _inputType = InputTypes::KeyPress;
    _addInput = true;
}

void Document::AddInputHandler() {
    if (!_addInput) return;
    toolkit::Panel* host = _storyPage.HostStackPanel();
    _input->RemoveInputFromStackPanel();
    _isInputAdded = true;
    if (_inputType == InputTypes::KeyPress) {
        _input->SetModeKeyPress();
    } else {
        _input->SetModeNormal();
    }
    if (host) _input->AddInputToStackPanel(*host);
    _input->SetEnableInput(IsInputVisible());
    _input->SetFocus();
}

void Document::ShowWordDefs() {
    for (const auto& section : *_sections)
        section->ShowWordDefs();
}

void Document::HideWordDefs() {
    for (const auto& section : *_sections)
        section->HideWordDefs();
}

void Document::ClearAll() {
    RemoveInput();
    // The old text leaves the story page too, or the replay would be laid out below it.
    _storyPage.Clear();
    _sections->clear();
    // The replay is parsed as a new text: no bold, italic or glossary state of the old one carries over.
    _lumoXmlElements.reset();
}

void Document::AddHints(const std::string& hints) {
    if (_links.AddHints) _links.AddHints(hints);
}

} // namespace Morvanel::UI::DocSystem
