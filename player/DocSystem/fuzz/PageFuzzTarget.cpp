// Fuzz target over the story page's whole road from an output package to laid-out sections: channel
// texts (markup-looking characters, references and tag fragments among them) through UpdateScreen's
// steps, the markup parser, glossary tagging and section layout on the headless backend.
//
// Besides never crashing or hanging, three oracles hold for every input:
// - plain text (no "<", ">", "&", "~") on the main channel is laid out as exactly that text;
// - any printable text the story prints (a typed word it echoes, markup-looking or not) goes through
//   the engine's own filter and is laid out as exactly that text, in one paragraph after its indent,
//   and never as a topic list;
// - any prompt shows exactly as it came, and any echoed command exactly as it was typed.

#include "DocSystem/ArtSource.h"
#include "DocSystem/Document.h"
#include "DocSystem/Glossary.h"
#include "DocSystem/LumoXml.h"
#include "DocSystem/ScreenUpdate.h"
#include "DocSystem/Section.h"
#include "DocSystem/SpotArtTable.h"

#include "Current/Font.h"
#include "Current/Settings.h"
#include "Helpers/Text.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"
#include "vm/OutputBuffer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Morvanel::UI;
using namespace Morvanel::UI::DocSystem;
using Channel = Morvanel::VM::OutputChannel;

// Pictures of each alignment, a picture wider than the page's text and one taller than many lines.
class Pictures final : public ArtSource {
public:
    toolkit::Size WidthAndHeight(std::string_view id) const override {
        const Entry* entry = Find(id);
        return entry ? toolkit::Size{entry->Width, entry->Height} : toolkit::Size{};
    }
    ArtVisual CreateArt(const std::string& id) const override {
        auto picture = std::make_shared<toolkit::Grid>();
        const Entry* entry = Find(id);
        if (!entry) return {picture, ArtAlign::Center};
        picture->SetWidth(entry->Width);
        picture->SetHeight(entry->Height);
        return {picture, entry->Align};
    }

private:
    struct Entry {
        std::string_view ID;
        double Width, Height;
        ArtAlign Align;
    };
    static const Entry* Find(std::string_view id) {
        static const Entry entries[] = {
            {"gate", 100, 60, ArtAlign::Left},     {"Right", 120, 45, ArtAlign::Right},
            {"Centre", 200, 50, ArtAlign::Center}, {"Wide", 338, 60, ArtAlign::Left},
            {"Tall", 90, 900, ArtAlign::Left},     {"Huge", 500, 20, ArtAlign::Right}};
        for (const Entry& e : entries)
            if (e.ID == id) return &e;
        return nullptr;
    }
};

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own glossary (phrases, words inside phrases, words that are also markup-looking) and a
// spot-art table with a passage the fuzzer's dictionary holds.
struct World {
    World() {
        Settings::ResetToDefaults();
        Settings::BookPageInnerInnerContentWidth = 315;
        Settings::AdditionalWidthForTextLines = 25;
        Current::Font::Set(Current::Font::FontType::Main, Current::Font::FontDefinition("Georgia", 16));
        Current::Font::Set(Current::Font::FontType::Headline, Current::Font::FontDefinition("Georgia", 20));
        glossary.Load(ReadFile(PAGE_FUZZ_GLOSSARY));
        art.Load(R"(<Arts><Art ID="gate" TextMatch="Once upon"/><Art ID="Centre" TextMatch="keeper's"/>)"
                 R"(<Art ID="Wide" TextMatch="lamp room" ShowText="false"/></Arts>)");
    }
    toolkit::headless::HeadlessApp app{{900, 650}};
    Glossary glossary;
    SpotArtTable art;
    Pictures pictures;
};

World& TheWorld() {
    static World world;
    return world;
}

// What layout drew: the text of every text block of the section's visuals, in tree order.
void CollectText(const toolkit::Element& element, std::string& text) {
    if (const auto* block = dynamic_cast<const toolkit::TextBlock*>(&element)) text += block->Text();
    for (std::size_t i = 0; i < element.VisualChildCount(); ++i)
        if (const toolkit::Element* child = element.VisualChild(i)) CollectText(*child, text);
}

struct Laid {
    std::string Text;    // the lines of content sections
    std::string Prompts; // prompt sections' texts
    int TopicLists = 0;  // topic-list sections
};

// Lays out batches one after the other, as the document does.
class Layout {
public:
    Laid Add(std::string_view markup) {
        collection_ = collection_ ? std::make_unique<LumoXmlElementCollection>(markup, *collection_)
                                  : std::make_unique<LumoXmlElementCollection>(markup, 340);
        Laid laid;
        // Every section consumes at least one element or breaks a word: far fewer sections than
        // bytes of markup and characters, so a runaway loop is a fault, not a slow input.
        const std::size_t limit = 64 + 4 * markup.size();
        for (std::size_t n = 0; !collection_->Empty(); ++n) {
            if (n > limit) Fail("layout does not end", markup);
            Section section(LayoutServices{&TheWorld().pictures, nullptr, nullptr});
            section.Process(*collection_);
            if (section.Type() == SectionType::Prompt) laid.Prompts += section.Text();
            if (section.Type() == SectionType::TopicList) ++laid.TopicLists;
            const auto copy = section.BookCopy();
            if (section.Type() == SectionType::Content) CollectText(*copy->HostGrid(), laid.Text);
            const double width = copy->Block().TextBlockElement()->TextWidth();
            // A line is never wider than the page, but for its trailing blank (a word that fits stands
            // with its space) or a single character that fits nowhere.
            if (width > 340 + 12 && section.Text().size() > 4) Fail("line wider than the page", markup);
        }
        return laid;
    }

    [[noreturn]] static void Fail(const char* what, std::string_view markup) {
        std::fprintf(stderr, "%s\nmarkup: %.*s\n", what, static_cast<int>(markup.size()), markup.data());
        std::abort();
    }

private:
    std::unique_ptr<LumoXmlElementCollection> collection_;
};

void Expect(bool holds, const char* what, std::string_view expected, std::string_view got) {
    if (holds) return;
    std::fprintf(stderr, "%s\nexpected: [%.*s]\ngot:      [%.*s]\n", what, static_cast<int>(expected.size()),
                 expected.data(), static_cast<int>(got.size()), got.data());
    std::abort();
}

// Pieces a channel text is made of: markup-looking fragments, references, glossary words, and plain
// characters.
constexpr const char* Fragments[] = {"<",
                                     ">",
                                     "&",
                                     "/",
                                     "\"",
                                     "=",
                                     " ",
                                     "~",
                                     "\n",
                                     ";",
                                     "<paragraph>",
                                     "</paragraph>",
                                     "<Paragraph>",
                                     "</Paragraph>",
                                     "<Bold>",
                                     "</Bold>",
                                     "<italic>",
                                     "</Italic>",
                                     "<LineBreak/>",
                                     "<Header>",
                                     "</Header>",
                                     "<prompt>",
                                     "</prompt>",
                                     "<PageBreak/>",
                                     "<TextBlock>",
                                     "</TextBlock>",
                                     "<Art ID=\"gate\" />",
                                     "<Art ID=\"Centre\"/>",
                                     "<art ID=\"Wide\"/>",
                                     "<Art ID=\"Tall\"/>",
                                     "<Art ID=\"Huge\"/>",
                                     "<WordDef ID=\"3\">",
                                     "</WordDef>",
                                     "<Span FontFamily=\"Courier New\">",
                                     "</Span>",
                                     "<TopicList Character=\"Ida\">",
                                     "</TopicList>",
                                     "<Topic ID=\"ask\">",
                                     "</Topic>",
                                     "<TopicList/>",
                                     "&lt;",
                                     "&gt;",
                                     "&amp;",
                                     "&#169;",
                                     "&lt;TopicList&gt;",
                                     "&lt;Topic ID=\"x\"&gt;",
                                     "<PrologueMode/>",
                                     "<StoryMode/>",
                                     "<image/>",
                                     "lighthouse keeper",
                                     "keeper",
                                     "prism",
                                     "mariners",
                                     "new",
                                     "lamp",
                                     "Once upon",
                                     "keeper's",
                                     "lamp room",
                                     "sea.",
                                     "\"sea\"",
                                     "The Lamp Room",
                                     "Ida",
                                     "harbour",
                                     "x86_64",
                                     "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"};

std::string Text(FuzzedDataProvider& data, std::size_t maxPieces) {
    std::string text;
    const std::size_t pieces = data.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
    for (std::size_t i = 0; i < pieces && data.remaining_bytes() > 0; ++i) {
        const auto pick = data.ConsumeIntegral<std::uint8_t>();
        if (pick < std::size(Fragments))
            text += Fragments[pick];
        else
            text += static_cast<char>(data.ConsumeIntegralInRange<int>(' ', '~'));
    }
    return text;
}

bool HasAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// Whether story markup holds a prompt element's tag, in any case.
bool HasPromptTag(std::string_view markup) {
    const std::string lower = Helpers::Text::ToLowerAscii(markup);
    return lower.find("<prompt") != std::string::npos || lower.find("</prompt") != std::string::npos;
}

// A spot-art passage that the picture replaces is the one thing taken away from the text.
std::string WithoutReplacedPassages(std::string text) {
    constexpr std::string_view replaced = "lamp room";
    for (std::size_t at = text.find(replaced); at != std::string::npos; at = text.find(replaced, at))
        text.erase(at, replaced.size());
    return text;
}

// The laid-out text of escaped story text may differ from it only where layout adds to it: the
// paragraph's four-space indent.
std::string Indented(std::string_view text) {
    return "    " + std::string(text);
}

// A running story's context, with the world's spot art and glossary.
ScreenUpdateContext StoryContext(bool storyReady) {
    ScreenUpdateContext context;
    context.IsStoryMode = true;
    context.IsStoryReady = storyReady;
    context.SpotArt = &TheWorld().art;
    context.TagWordDefs = [](std::string_view t) { return TheWorld().glossary.ParseTextForWordDefs(t); };
    return context;
}

// What a package with only main text lays out, on a fresh document.
Laid LaidOutMain(const std::string& main) {
    Layout layout;
    Laid shown;
    for (const ScreenAction& action :
         ScreenUpdate::UpdateScreen({{Channel::Main, main}}, StoryContext(true))) {
        if (action.Kind != ScreenAction::Kinds::Document) continue;
        const Laid laid = layout.Add(action.Text);
        shown.Text += laid.Text;
        shown.TopicLists += laid.TopicLists;
    }
    return shown;
}

// The main text as the engine's filter writes what the story prints.
std::string Printed(std::string_view text) {
    Morvanel::VM::OutputBuffer buffer;
    buffer.Write(Helpers::Text::Utf16(text));
    const auto package = buffer.Flush();
    const auto main = package.find(Channel::Main);
    return main == package.end() ? std::string() : Helpers::Text::Utf8(main->second);
}

void OnePackage(FuzzedDataProvider& data, Layout& layout, bool first) {
    StoryPackage package;
    package[Channel::Main] = Text(data, 24);
    if (data.ConsumeBool()) package[Channel::Prologue] = Text(data, 12);
    if (data.ConsumeBool()) package[Channel::Conversation] = Text(data, 12);
    if (data.ConsumeBool()) package[Channel::Death] = Text(data, 8);
    const std::string prompt = Text(data, 6);
    package[Channel::Prompt] = prompt;
    package[Channel::Location] = Text(data, 4);

    ScreenUpdateContext context = StoryContext(!first);
    context.CreateNewPages = data.ConsumeBool();

    std::string shownPrompts;
    for (const ScreenAction& action : ScreenUpdate::UpdateScreen(package, context))
        if (action.Kind == ScreenAction::Kinds::Document) shownPrompts += layout.Add(action.Text).Prompts;
    // The story's own channels carry markup by design: a prompt element the story writes there shows
    // its text as a prompt too, so the prompt channel alone is compared only when none is written.
    const bool storyWritesPrompt = std::any_of(package.begin(), package.end(), [](const auto& channel) {
        return channel.first != Channel::Prompt && HasPromptTag(channel.second);
    });
    if (!prompt.empty() && !storyWritesPrompt)
        Expect(shownPrompts == prompt, "prompt not shown as it came", prompt, shownPrompts);
}

// Main text alone through the whole road: what comes out of layout is what went in.
void PlainMain(FuzzedDataProvider& data) {
    std::string text;
    for (const char c : Text(data, 32))
        if (!HasAny(std::string_view(&c, 1), "<>&~")) text += c;
    const std::string shown = LaidOutMain(text).Text;
    Expect(shown == WithoutReplacedPassages(text), "plain main text not laid out as it came",
           WithoutReplacedPassages(text), shown);
}

// Printable story text, markup-looking or not, as the engine's filter writes it (its own brackets,
// ampersands and "~" escaped) and, the same text escaped by the player, in a paragraph: laid out
// exactly, after the one indent of its one paragraph, and no topic list comes of it.
void PrintedMain(FuzzedDataProvider& data) {
    std::string text;
    for (const char c : Text(data, 32))
        if (c != '\n') text += c;
    const std::string expected = WithoutReplacedPassages(text);
    if (text.empty()) return;
    for (const std::string& main : {Printed(text), "<Paragraph>" + LumoXml::Escape(text) + "</Paragraph>"}) {
        const Laid shown = LaidOutMain(main);
        Expect(shown.Text == Indented(expected) || (expected.empty() && shown.Text.empty()),
               "printed story text not laid out exactly, in one paragraph", Indented(expected), shown.Text);
        Expect(shown.TopicLists == 0, "printed story text laid out as a topic list", text, main);
    }
}

// A typed command, echoed: exactly as typed, after the echo's ">".
void Echo(FuzzedDataProvider& data) {
    const std::string typed = Text(data, 16);
    Layout layout;
    const Laid laid = layout.Add(Document::Echo(typed));
    std::string expected = ">" + typed;
    Expect(laid.Text == expected, "echo not as typed", expected, laid.Text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    TheWorld();
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        Layout layout;
        for (bool first = true; data.remaining_bytes() > 0; first = false)
            OnePackage(data, layout, first);
        break;
    }
    case 1:
        PlainMain(data);
        break;
    case 2:
        PrintedMain(data);
        break;
    default:
        Echo(data);
        break;
    }
    return 0;
}
