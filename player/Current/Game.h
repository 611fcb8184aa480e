#pragma once

#include "Current/BookLink.h"
#include "Current/GameModes.h"
#include "toolkit/core/Event.h"

#include <memory>
#include <string>

namespace Morvanel::UI {
class StoryHandle;
}
namespace Morvanel::UI::Entities {
class GameState;
}

namespace Morvanel::UI::Current {

// The running game, one per process: the game's hooks, the book control, the transcript, what the
// story last said about itself, and the flags the story page, book, document and dialogs share.
class Game {
public:
    static inline std::shared_ptr<UI::StoryHandle> StoryHandle;
    static inline std::string GameFileName;

    // The book registers itself once, from its constructor.
    static void SetMorvanelBook(Controls::MorvanelBook* book, BookLink* link);
    static Controls::MorvanelBook* MorvanelBook() { return s_book; }
    // Throws std::logic_error while no book exists.
    static BookLink& Book();

    static inline int LeftPageIndex = 0;
    static inline int RightPageIndex = 0;
    static inline int MaxPageIndex = -1;
    // Once the book has opened (or the survey is done) it may turn from its front page to the contents.
    static constexpr int OpeningMaxPageIndex = 3;
    static bool CanPageFlipForward() { return RightPageIndex < MaxPageIndex; }

    static inline std::string Location;
    static inline std::string Chapter;
    static inline std::string StoryTitle;

    // Setting the theme shows it: on the story-aid page with the fixed story spread, as a new
    // picture page with CreateNewPages; every time, also when it is unchanged.
    static const std::string& ThemeID() { return s_themeId; }
    static void SetThemeID(std::string themeId);

    // Setting non-empty hints hands them to the hints page.
    static const std::string& Hints() { return s_hints; }
    static void SetHints(std::string hints);

    // Set only from the book's restart and quit flow (Controls::RestartFlow), which owns it.
    static inline GameModes GameMode = GameModes::Story;

    // The transcript, created with the running game and kept for the run; defined with the
    // transcript type (Entities/GameState).
    static Entities::GameState& GameState();

    // Becoming true the first time raises StoryReady with the book as sender.
    static bool IsStoryReady() { return s_isStoryReady; }
    static void SetIsStoryReady(bool ready);
    static inline toolkit::Event<Controls::MorvanelBook*> StoryReady;

    static inline bool IsStoryRunning = false;
    static inline std::string LastCommand;
    static inline bool IsStoryChanged = false;
    static inline bool IsScrollLimitEnabled = true;
    static inline bool IsInputFocusActive = true;
    // A dialog is up: the host has an active modal layer (a dialog, the survey while on view). No key
    // goes to the command line or the story, and the story page sends no automatic answer.
    static bool IsDialogUp();

    // Every value back to its start (a new run, for tests).
    static void Reset();

private:
    static inline Controls::MorvanelBook* s_book = nullptr;
    static inline BookLink* s_link = nullptr;
    static inline std::string s_themeId;
    static inline std::string s_hints;
    static inline bool s_isStoryReady = false;
};

} // namespace Morvanel::UI::Current
