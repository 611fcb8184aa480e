#include "Document.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/StoryHandle.h"

#include "toolkit/core/Host.h"
#include "toolkit/core/KeyCodes.h"

namespace Morvanel::UI::DocSystem {

Document::Document(std::shared_ptr<CommandLine> input, LayoutServices services)
    : input_(std::move(input)), services_(services) {
    inputToken_ = input_->InputEntered +=
        [this](CommandLine&, const InputEventArgs& args) { Input(args.TextEntered); };
    // Keys typed ahead come before the keys pressed in the line after them.
    input_->TakesKeys = [this] { return LineTakesKeyNow(); };
    input_->SetForeground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFF808080)));
    storyPage_.InputWant += [this](StoryPage&, const StoryPage::InputWantEventArgs&) {
        RemoveInput();
        AddInput();
        AddInputHandler();
    };
    storyPage_.FedAll += [this](StoryPage&) {
        PlaceRequestedLine();
        PlaceRequestedKey();
    };
    // Keys typed while the command that opens a dialog ran are the dialog's, ahead of any typed after
    // it came: they go the moment it takes the focus.
    if (auto* host = toolkit::Host::TryCurrent())
        layerChanged_ = host->ActiveModalLayerChanged.Connect([this](toolkit::Element* layer) {
            if (layer) DeliverTypeAhead();
        });
    storyPage_.TopicListWant += [this](StoryPage&, const StoryPage::TopicListWantEventArgs& args) {
        if (!args.TopicList) return;
        topics_ = *args.TopicList;
        topicListWanted_ = true;
    };
}

Document::~Document() {
    input_->InputEntered.Unsubscribe(inputToken_);
    input_->TakesKeys = nullptr;
}

std::string Document::Echo(std::string_view transcriptText) {
    return "<TextBlock><Italic>&gt;" + LumoXml::Escape(transcriptText) + "</Italic></TextBlock>";
}

LumoXmlElementCollection& Document::AddLumoXml(std::string_view markup) {
    if (lumoXmlElements_) {
        lumoXmlElements_ = std::make_unique<LumoXmlElementCollection>(markup, *lumoXmlElements_);
    } else {
        lumoXmlElements_ = std::make_unique<LumoXmlElementCollection>(
            markup, Settings::BookPageInnerInnerContentWidth + Settings::AdditionalWidthForTextLines);
    }
    LumoXmlElementCollection& collection = *lumoXmlElements_;
    const std::size_t first = sections_->size();
    while (!collection.Empty()) {
        auto section = std::make_shared<Section>(services_);
        section->Process(collection);
        if (section->Type() == SectionType::Content && section->IsEmpty()) continue;
        sections_->push_back(std::move(section));
    }
    if (links_.HistoryPages) {
        links_.HistoryPages(std::span(*sections_).subspan(first), historyFeed_);
        historyFeed_ = HistoryFeed::Continue;
    }
    storyPage_.Do(sections_);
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
    lineRequested_ = false;
    keyRequested_ = false;

    if (note && command.empty()) {
        input_->ClearText();
        AddLumoXml(Echo(transcriptText));
        if (links_.AddNotes) links_.AddNotes(*note);
        return;
    }
    if (note && links_.AddNotes) links_.AddNotes(*note);

    StoryHandle::ParseInputArgs args{command, transcriptText, true};
    if (Current::Game::StoryHandle) args = Current::Game::StoryHandle->ParseInput(std::move(args));

    if (!args.ContinueWithInput) {
        input_->ClearText();
        // Taken off first, so that the echo goes in before it and the placing shows it in place.
        RemoveInput();
        AddLumoXml(Echo(args.TranscriptText));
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
    if (!isInputAdded_) return;
    input_->RemoveInputFromStackPanel();
    // It stands aside where it was: the text fed until the next placing goes in before it.
    storyPage_.SetTextEnd(input_->Element());
    isInputAdded_ = false;
}

void Document::AddInput() {
    inputType_ = InputTypes::Normal;
    addInput_ = true;
    if (topicListWanted_ && topics_ && !TopicListRequest.Empty()) {
        topicListWanted_ = false;
        TopicListRequest.Raise(*this, TopicListEventArgs{*topics_});
    }
}

void Document::AddInputIfMissing() {
    lineRequested_ = true;
    PlaceRequestedLine();
}

void Document::PlaceRequestedLine() {
    if (!lineRequested_ || isInputAdded_ || storyPage_.IsPaused()) return;
    lineRequested_ = false;
    RemoveInput();
    AddInput();
    AddInputHandler();
}

void Document::AddInputKeyWhenFed() {
    keyRequested_ = true;
    PlaceRequestedKey();
}

void Document::PlaceRequestedKey() {
    if (!keyRequested_ || storyPage_.IsPaused()) return;
    keyRequested_ = false;
    AddInputSingleChar();
    AddInputHandler();
}

void Document::AddInputSingleChar() {
    storyPage_.ResetLastScrollingHeight();
    inputType_ = InputTypes::KeyPress;
    addInput_ = true;
}

void Document::AddInputHandler() {
    if (!addInput_) return;
    toolkit::Panel* host = storyPage_.HostStackPanel();
    input_->RemoveInputFromStackPanel();
    storyPage_.SetTextEnd(nullptr);
    isInputAdded_ = true;
    if (inputType_ == InputTypes::KeyPress) {
        input_->SetModeKeyPress();
    } else {
        input_->SetModeNormal();
    }
    if (host) input_->AddInputToStackPanel(*host);
    input_->SetEnableInput(IsInputVisible());
    input_->SetFocus();
    OfferTypeAhead();
}

bool Document::LineTakesKeys() const {
    return isInputAdded_ && !storyPage_.IsPaused() && input_->EnableInput() && !Current::Game::IsDialogUp() &&
           (!links_.StoryPageOnView || links_.StoryPageOnView());
}

bool Document::LineTakesKeyNow() const {
    return typeAhead_.Empty() && LineTakesKeys();
}

void Document::KeyTyped(toolkit::KeyEventArgs& e) {
    if (e.Handled || !TypeAhead::IsTyping(e)) return;
    if (links_.StoryWaits && !links_.StoryWaits()) return;
    const bool onView = !links_.StoryPageOnView || links_.StoryPageOnView();
    if (typeAhead_.Empty()) {
        if (LineTakesKeys() && e.OriginalSource == input_->KeyTarget()) return; // the line's own key
        // Away from the story page Enter or Backspace on an empty line has nothing to end or take back.
        if (!onView && e.Text.empty() && (!isInputAdded_ || input_->IsEmpty())) return;
    }
    // Behind "More" Space and Enter page on, unless they go on with a line typed ahead.
    const bool pages = e.Key == toolkit::Keys::Space || e.Key == toolkit::Keys::Enter;
    if (pages && storyPage_.IsPaused() && !typeAhead_.MidLine()) return;
    // Handled: the page drops its default, so the character is not typed wherever the focus lies.
    e.Handled = true;
    typeAhead_.Keep({e.Key, e.Text});
    if (!onView && links_.ShowStoryPage) links_.ShowStoryPage();
    OfferTypeAhead();
}

void Document::OfferTypeAhead() {
    if (typeAhead_.Empty() || deliveryQueued_) return;
    auto* host = toolkit::Host::TryCurrent();
    if (!host) return;
    deliveryQueued_ = true;
    // Not inside the feed or the key handler that offers it: a typed-ahead Enter echoes the line
    // and hands it on, which places text and the command line anew.
    host->BeginInvoke(lifetime_.Guard([this] {
        deliveryQueued_ = false;
        DeliverTypeAhead();
    }));
}

void Document::DeliverTypeAhead() {
    if (Current::Game::IsDialogUp()) {
        // Never to the line under a dialog: its focused box types them, in order; what it cannot take
        // (an Enter, a key for a button) answers nothing and goes.
        auto* host = toolkit::Host::TryCurrent();
        while (!typeAhead_.Empty()) {
            const TypedKey key = typeAhead_.Take();
            if (host) host->TypeKey(key.Key, key.Text);
        }
        return;
    }
    // An Enter that reaches the story takes the line away, and the rest waits for the next one.
    while (!typeAhead_.Empty() && LineTakesKeys())
        input_->TypeKey(typeAhead_.Take());
}

void Document::ShowWordDefs() {
    for (const auto& section : *sections_)
        section->ShowWordDefs();
}

void Document::HideWordDefs() {
    for (const auto& section : *sections_)
        section->HideWordDefs();
}

void Document::ClearAll() {
    RemoveInput();
    // The old text leaves the story page too, or the replay would be laid out below it.
    storyPage_.Clear();
    sections_->clear();
    historyFeed_ = HistoryFeed::Restart;
    // The replay is parsed as a new text: no bold, italic or glossary state of the old one carries over.
    lumoXmlElements_.reset();
}

void Document::AddHints(const std::string& hints) {
    if (links_.AddHints) links_.AddHints(hints);
}

} // namespace Morvanel::UI::DocSystem
