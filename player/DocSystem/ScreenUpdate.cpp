#include "ScreenUpdate.h"

#include "Helpers/Text.h"
#include "LumoXml.h"
#include "LumoXmlTokenizer.h"

#include <cstdio>
#include <optional>

namespace Morvanel::UI::DocSystem {

namespace {

using Kinds = ScreenAction::Kinds;

// Collects the actions and applies the per-text steps the context asks for.
class ActionList {
public:
    explicit ActionList(const ScreenUpdateContext& context) : context_(context) {}

    void Add(Kinds kind, std::string text = {}) { actions_.push_back({kind, std::move(text)}); }

    void Shown(std::string markup) {
        Add(Kinds::Transcript, markup);
        Add(Kinds::Document, std::move(markup));
    }

    void ProfileLine(std::string_view label, std::chrono::nanoseconds elapsed) {
        if (!context_.Profile) return;
        Add(Kinds::Document, std::string(ScreenUpdate::ParagraphBegin) + std::string(label) +
                                 ScreenUpdate::TimeText(elapsed) + std::string(ScreenUpdate::ParagraphEnd));
    }

    std::string SpotArt(std::string_view text) const {
        return context_.SpotArt ? context_.SpotArt->InsertSpotArt(text) : std::string(text);
    }

    std::string WordDefs(std::string_view text) const {
        return context_.TagWordDefs ? context_.TagWordDefs(text) : std::string(text);
    }

    std::vector<ScreenAction> Take() { return std::move(actions_); }

private:
    const ScreenUpdateContext& context_;
    std::vector<ScreenAction> actions_;
};

// A channel has output when the package holds it with text that is not empty.
const std::string* Output(const StoryPackage& package, VM::OutputChannel channel) {
    const auto found = package.find(channel);
    return found == package.end() || found->second.empty() ? nullptr : &found->second;
}

std::string WrapInParagraph(std::string_view text) {
    return std::string(ScreenUpdate::ParagraphBegin) + std::string(text) +
           std::string(ScreenUpdate::ParagraphEnd);
}

// Whether the token at `at` is the tag written exactly so.
bool IsTag(const std::vector<LumoXmlToken>& tokens, std::size_t at, std::string_view markup) {
    return at < tokens.size() && tokens[at].IsTag() && tokens[at].Markup == markup;
}

// Two tags with nothing between them: the text token after the first is empty.
bool AreTags(const std::vector<LumoXmlToken>& tokens, std::size_t at, std::string_view first,
             std::string_view second) {
    return IsTag(tokens, at, first) && at + 1 < tokens.size() && tokens[at + 1].Markup.empty() &&
           IsTag(tokens, at + 2, second);
}

// Where the room name that opens at `at` ends (the index of its "</Bold>"), if one does: a paragraph
// that opens with a bold run which a line break ends, on the paragraph's first line, so that the run
// crosses no bold end, line break, paragraph tag or line feed.
std::optional<std::size_t> HeadlineEnd(const std::vector<LumoXmlToken>& tokens, std::size_t at) {
    if (!AreTags(tokens, at, "<Paragraph>", "<Bold>")) return std::nullopt;
    for (std::size_t i = at + 3; i < tokens.size(); ++i) {
        const std::string_view markup = tokens[i].Markup;
        if (tokens[i].IsText()) {
            if (markup.find('\n') != std::string_view::npos) return std::nullopt;
        } else if (markup == "</Bold>") {
            if (AreTags(tokens, i, "</Bold>", "<LineBreak/>")) return i;
            return std::nullopt;
        } else if (markup == "<LineBreak/>" || markup == "<Paragraph>" || markup == "</Paragraph>") {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void Prologue(const std::string& text, const ScreenUpdateContext& context, ActionList& actions) {
    std::string p = text;
    if (!p.starts_with(ScreenUpdate::ParagraphPartialBegin)) p = WrapInParagraph(p);
    p = actions.SpotArt(p);
    p = std::string(ScreenUpdate::PrologueMode) + p +
        std::string(context.CreateNewPages ? ScreenUpdate::StoryMode : ScreenUpdate::PrologueContents);
    actions.Shown(actions.WordDefs(p));
}

void Main(const std::string& text, const ScreenUpdateContext& context, ActionList& actions) {
    actions.ProfileLine("Elapsed Time: ", context.SinceCommand);
    std::string log;
    for (const auto piece : Helpers::Text::Split(text, '~')) {
        if (piece.empty()) continue;
        // A "~" here is a batch mark the story wrote with the filter off: a printed one is "&#126;".
        std::string s = actions.WordDefs(ScreenUpdate::RewriteHeadline(actions.SpotArt(piece)));
        log += s;
        actions.Shown(std::move(s));
    }
    actions.Add(Kinds::LogCommand, std::move(log));
}

} // namespace

std::vector<ScreenAction> ScreenUpdate::UpdateScreen(const StoryPackage& package,
                                                     const ScreenUpdateContext& context) {
    ActionList actions(context);
    bool storyMode = context.IsStoryMode;
    actions.Add(Kinds::QueueWaitHide);
    actions.ProfileLine("Elapsed VM Time: ", context.ReturnFromVM);
    if (const auto* title = Output(package, VM::OutputChannel::Title)) actions.Add(Kinds::StoryTitle, *title);
    const auto* location = Output(package, VM::OutputChannel::Location);
    if (location) actions.Add(Kinds::Location, *location);
    const auto* chapter = Output(package, VM::OutputChannel::Chapter);
    if (chapter) actions.Add(Kinds::Chapter, *chapter);
    if (location || chapter) actions.Add(Kinds::SetLocationAndChapter);
    if (const auto* credits = Output(package, VM::OutputChannel::Credits))
        actions.Add(Kinds::CreditsText, CleanCredits(*credits));
    if (const auto* prologue = Output(package, VM::OutputChannel::Prologue)) {
        actions.Add(Kinds::GameModeStory);
        storyMode = true;
        // Only the first package's prologue is shown; a later one only sets the mode.
        if (!context.IsStoryReady) Prologue(*prologue, context, actions);
    }
    if (const auto* time = Output(package, VM::OutputChannel::Time)) actions.Add(Kinds::Time, *time);
    if (const auto* conversation = Output(package, VM::OutputChannel::Conversation))
        actions.Shown(Helpers::Text::ReplaceAll(*conversation, "\n", ""));
    if (const auto* hints = Output(package, VM::OutputChannel::Hints))
        actions.Add(Kinds::Hints, Helpers::Text::ReplaceAll(*hints, "\n", ""));
    if (const auto* main = Output(package, VM::OutputChannel::Main)) Main(*main, context, actions);
    if (const auto* theme = Output(package, VM::OutputChannel::Theme)) actions.Add(Kinds::ThemeID, *theme);
    if (const auto* death = Output(package, VM::OutputChannel::Death)) {
        // The transcript keeps the death text as it came; only the screen gets the paragraph.
        actions.Add(Kinds::Transcript, *death);
        actions.Add(Kinds::Document,
                    death->starts_with(ParagraphPartialBegin) ? *death : WrapInParagraph(*death));
    }
    if (const auto* prompt = Output(package, VM::OutputChannel::Prompt); prompt && storyMode) {
        actions.ProfileLine("Elapsed Time: ", context.SinceCommand);
        // The prompt channel is plain text: nothing in it may read as a tag or a reference.
        actions.Add(Kinds::Document,
                    std::string(PromptStart) + LumoXml::Escape(*prompt) + std::string(PromptEnd));
    }
    actions.Add(Kinds::StoryReady);
    return actions.Take();
}

std::string ScreenUpdate::RewriteHeadline(std::string_view markup) {
    const std::vector<LumoXmlToken> tokens = LumoXmlTokenizer::Tokens(markup);
    std::string result;
    result.reserve(markup.size());
    for (std::size_t i = 0; i < tokens.size();) {
        const std::optional<std::size_t> end = HeadlineEnd(tokens, i);
        if (!end) {
            result += tokens[i++].Markup;
            continue;
        }
        result += HeaderBegin;
        for (std::size_t j = i + 3; j < *end; ++j)
            result += tokens[j].Markup;
        result += HeaderEndParagraphBegin;
        i = *end + 3;
    }
    return result;
}

std::string ScreenUpdate::CleanCredits(std::string_view credits) {
    std::string text = Helpers::Text::ReplaceAll(credits, "&#169;", "\u00A9");
    text = Helpers::Text::ReplaceAll(text, "\n ", "\n");
    return Helpers::Text::ReplaceAll(text, "\n ", "\n");
}

std::string ScreenUpdate::TimeText(std::chrono::nanoseconds elapsed) {
    // Whole ticks of 100 ns, the resolution of the seven fraction digits.
    long long ticks = elapsed.count() / 100;
    std::string sign;
    if (ticks < 0) sign = "-", ticks = -ticks;
    constexpr long long perSecond = 10'000'000;
    const long long fraction = ticks % perSecond;
    long long seconds = ticks / perSecond;
    const long long days = seconds / 86400;
    seconds %= 86400;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    std::string text = sign + (days > 0 ? std::to_string(days) + "." : std::string{}) + buffer;
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", fraction);
        text += buffer;
    }
    return text;
}

} // namespace Morvanel::UI::DocSystem
