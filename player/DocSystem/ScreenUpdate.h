#pragma once

#include "SpotArtTable.h"
#include "vm/OutputChannel.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

// One turn's output package as UTF-8 text per channel (the engine's package, converted).
using StoryPackage = std::map<VM::OutputChannel, std::string>;

// One effect of an output package, in the order the story page must carry them out.
struct ScreenAction {
    enum class Kinds {
        QueueWaitHide,         // queue the hiding of the wait overlay on the dispatcher
        StoryTitle,            // Game.StoryTitle = Text
        Location,              // Game.Location = Text
        Chapter,               // Game.Chapter = Text
        SetLocationAndChapter, // the book's SetLocationAndChapter()
        CreditsText,           // the book's SetCreditsText(Text)
        GameModeStory,         // Game.GameMode = Story
        Time,                  // the book's SetTime(Text)
        Hints,                 // Game.Hints = Text
        ThemeID,               // Game.ThemeID = Text
        Transcript,            // append Text to the transcript
        Document,              // Document.AddLumoXml(Text)
        LogCommand,            // User.LogCommand(Text)
        StoryReady,            // Game.IsStoryReady = true
    };
    Kinds Kind;
    std::string Text;

    friend bool operator==(const ScreenAction&, const ScreenAction&) = default;
};

// What the conversion reads besides the package.
struct ScreenUpdateContext {
    bool IsStoryMode = false;                                 // Game.GameMode is Story
    bool IsStoryReady = false;                                // Game.IsStoryReady
    bool Profile = false;                                     // setting Profile
    bool CreateNewPages = false;                              // setting PagingMechanism is CreateNewPages
    const SpotArtTable* SpotArt = nullptr;                    // none before the table was built
    std::function<std::string(std::string_view)> TagWordDefs; // glossary tagging; none tags nothing
    std::chrono::nanoseconds ReturnFromVM{};                  // profile lines only
    std::chrono::nanoseconds SinceCommand{};                  // profile lines only
};

// Turns one output package into story markup and the effects on the running game, in the fixed
// channel order: title, location and chapter, credits, prologue, time, conversation, hints, main text,
// theme, death, prompt. Score, help, map, progress and sound are not read.
class ScreenUpdate {
public:
    static std::vector<ScreenAction> UpdateScreen(const StoryPackage& package,
                                                  const ScreenUpdateContext& context);

    // A paragraph whose first line is one bold run (the filter's room name) becomes a header. Only the
    // markup's tags are read, never text or attributes that look like them.
    static std::string RewriteHeadline(std::string_view markup);
    // "&#169;" as the character, and up to two blanks at the start of each line removed.
    static std::string CleanCredits(std::string_view credits);
    // [d.]hh:mm:ss[.fffffff]
    static std::string TimeText(std::chrono::nanoseconds elapsed);

    static constexpr std::string_view ParagraphBegin = "<paragraph>";
    static constexpr std::string_view ParagraphEnd = "</paragraph>";
    static constexpr std::string_view ParagraphPartialBegin = "<paragraph";
    static constexpr std::string_view PrologueMode = "<PrologueMode/>";
    static constexpr std::string_view StoryMode = "<StoryMode/>";
    static constexpr std::string_view PrologueContents =
        "<StoryMode/><FullPageBreak/><ColumnScroll/><AddImagePage/>";
    static constexpr std::string_view PromptStart = "<prompt>";
    static constexpr std::string_view PromptEnd = "</prompt>";
    // What stands around a room name in place of its paragraph's opening bold run and line break.
    static constexpr std::string_view HeaderBegin = "<Header>";
    static constexpr std::string_view HeaderEndParagraphBegin = "</Header><Paragraph>";
};

} // namespace Morvanel::UI::DocSystem
