#pragma once

#include "CommandLine.h"
#include "LumoXmlElementCollection.h"
#include "Section.h"
#include "StoryPage.h"
#include "TypeAhead.h"

#include "toolkit/core/Event.h"
#include "toolkit/core/InputArgs.h"
#include "toolkit/core/Lifetime.h"
#include "toolkit/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// The hub of the story document: every batch of story markup is cut into laid-out sections, kept in
// one list for the game and handed to the two pagers (history pages, then the story page). It places
// the one command line behind the text whenever the story wants input and takes every entered line:
// a "*" note is split off, the game's hooks see the command, the line is echoed and, when meant for
// the story, handed on through InputEntered.
class Document {
public:
    enum class InputTypes : std::int32_t { Normal = 0, KeyPress = 1 };
    enum class HistoryFeed { Continue, Restart };

    struct TopicListEventArgs {
        LumoXmlElementTopicList TopicList;
    };

    // What the document hands to the rest of the book. Each part may be missing.
    struct Links {
        // The history pages' pager, run after every batch with the batch's sections; Restart when the
        // list has begun again since (a restored game's replay), so those are the whole text.
        std::function<void(std::span<const std::shared_ptr<Section>>, HistoryFeed)> HistoryPages;
        // The notes dialog's collection (a line's "*" note, from the "*" on).
        std::function<void(const std::string&)> AddNotes;
        // The hints of the story-aid page.
        std::function<void(const std::string&)> AddHints;
        // Whether a story runs that may still ask for input: only then are keys typed ahead.
        std::function<bool()> StoryWaits{};
        // Whether the page the command line stands on lies open, no turn under way; unset: always.
        std::function<bool()> StoryPageOnView{};
        // Brings the reader to that page.
        std::function<void()> ShowStoryPage{};
    };

    explicit Document(std::shared_ptr<CommandLine> input, LayoutServices services = {});
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void SetLinks(Links links) { links_ = std::move(links); }
    // Where the story-page feeder finds the "Story" page.
    void SetStoryPageLocator(StoryPage::PageLocator locator) {
        storyPage_.SetPageLocator(std::move(locator));
    }

    // Parses, lays out and displays one batch of markup; returns its collection.
    LumoXmlElementCollection& AddLumoXml(std::string_view markup);
    LumoXmlElementCollection& AddStml(std::string_view markup) { return AddLumoXml(markup); }

    // An entered line; the echo shows `transcriptText` (the line itself for the one-argument form).
    void Input(const std::string& text);
    void Input(const std::string& text, const std::string& transcriptText);

    // A key request: the command line goes behind the text in single-key mode (with AddInputHandler).
    void AddInputSingleChar();
    void AddInputHandler();
    // A key request as the story page makes it: the single-key command line is placed once every
    // section has been fed (at once, or after "More"), so no key answers the story's question while
    // the reader is still paging through the text before it.
    void AddInputKeyWhenFed();
    // A line request: when no prompt has placed the command line by the time every section has been
    // fed (at once, or after "More"), it is placed in line mode all the same.
    void AddInputIfMissing();
    void InputFocus() { input_->SetFocus(); }
    // A key down that reached the page's keyboard hub (no dialog is up). A key typed while no
    // command line can take it (a turn computing, the line being replaced, "More", a page turning,
    // another page on view) is kept, in order with those before it, for the next command line; a
    // key typed away from the story page that types or acts on the line brings the reader back to
    // it. Behind "More", Space and Enter only continue the text unless they go on with a line
    // typed ahead.
    void KeyTyped(toolkit::KeyEventArgs& e);
    // The keys typed ahead go to the command line, on a later dispatcher turn, if it can take them
    // then (after every placement and page turn, and after every key kept).
    void OfferTypeAhead();
    bool HasTypeAhead() const { return !typeAhead_.Empty(); }
    bool IsInputVisible() const { return true; }
    bool IsInputEnable() const { return input_->EnableInput(); }
    void SetIsInputEnable(bool enable) { input_->SetEnableInput(enable); }

    void ShowWordDefs();
    void HideWordDefs();
    // Before a restored game's markup is replayed: the list is emptied, the story page's scroller too,
    // and the feed and the markup parser start again.
    void ClearAll();
    void AddHints(const std::string& hints);
    // A topic chosen on the story-aid page goes to the story as a command, echoed with its caption.
    void ChooseTopic(const Topic& topic) { Input(topic.ID, topic.Text); }

    const SectionCollection& Sections() const { return *sections_; }
    StoryPage& Feeder() { return storyPage_; }
    CommandLine& CommandLineControl() { return *input_; }
    bool IsInputAdded() const { return isInputAdded_; }
    InputTypes InputType() const { return inputType_; }

    toolkit::Event<Document&, const InputEventArgs&> InputEntered;
    toolkit::Event<Document&, const TopicListEventArgs&> TopicListRequest;

    // The echo of a typed line: "<TextBlock><Italic>&gt;" + the line escaped + "</Italic></TextBlock>".
    static std::string Echo(std::string_view transcriptText);

private:
    void RemoveInput();
    void AddInput();
    void PlaceRequestedLine();
    void PlaceRequestedKey();
    // The command line stands behind the text, on view, and may be typed into now (no dialog is up).
    bool LineTakesKeys() const;
    // The one answer to whether a key pressed in the line is the line's: it may be typed into, and no
    // key typed before waits to come first.
    bool LineTakesKeyNow() const;
    void DeliverTypeAhead();

    std::shared_ptr<CommandLine> input_;
    LayoutServices services_;
    Links links_;
    std::shared_ptr<SectionCollection> sections_ = std::make_shared<SectionCollection>();
    std::unique_ptr<LumoXmlElementCollection> lumoXmlElements_;
    StoryPage storyPage_;
    bool isInputAdded_ = false;
    bool addInput_ = false;
    InputTypes inputType_ = InputTypes::Normal;
    bool lineRequested_ = false;
    bool keyRequested_ = false;
    bool topicListWanted_ = false;
    HistoryFeed historyFeed_ = HistoryFeed::Continue;
    std::optional<LumoXmlElementTopicList> topics_;
    toolkit::Event<CommandLine&, const InputEventArgs&>::Token inputToken_ = 0;
    TypeAhead typeAhead_;
    bool deliveryQueued_ = false;
    toolkit::Subscription layerChanged_;
    toolkit::Lifetime lifetime_;
};

} // namespace Morvanel::UI::DocSystem
