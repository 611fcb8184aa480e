#pragma once

#include <string>

namespace Morvanel::UI {

// The game settings: named values with built-in defaults, overwritten once at start-up from the
// game's GameFiles/Settings.xml and read directly afterwards. Keys in Settings.xml are the
// members' names, case-sensitive. Values: numbers with "." for a fraction, flags "True"/"False" and the
// paging mechanism's member names in any case (blanks around these allowed), texts as they are.
class Settings {
public:
    enum class PagingMechanismType { StaticPageCreateBackPages = 0, CreateNewPages = 1 };

    // type, name, built-in default; in declaration order.
#define VEA_GAME_SETTINGS(X)                                                                                 \
    X(std::string, BackgroundColor, "")                                                                      \
    X(double, BookWidth, 0)                                                                                  \
    X(double, BookPageWidth, 0)                                                                              \
    X(double, BookPageHeight, 0)                                                                             \
    X(double, BookPageOffsetLeft, 0)                                                                         \
    X(double, BookPageOffsetTop, 0)                                                                          \
    X(double, BookPageInnerContentWidth, 0)                                                                  \
    X(double, AdditionalWidthForTextLines, 0)                                                                \
    X(double, BookPageInnerContentHeight, 0)                                                                 \
    X(double, BookPageInnerContentOffsetLeft, 0)                                                             \
    X(double, BookPageInnerContentOffsetTop, 0)                                                              \
    X(std::string, VersionText, "Version: 1.08.20260312")                                                    \
    X(bool, LogEnabled, true)                                                                                \
    X(int, StoryID, 1)                                                                                       \
    X(bool, UseIndents, true)                                                                                \
    X(bool, UseNewLineAfterParagraph, false)                                                                 \
    X(double, ScrollSpeed, 50)                                                                               \
    X(bool, AutoOpenBookCover, true)                                                                         \
    X(double, PageGripSize, 40)                                                                              \
    X(std::string, TOCs, "")                                                                                 \
    X(bool, ResizingEnabled, true)                                                                           \
    X(int, PrologueNewLines, 0)                                                                              \
    X(PagingMechanismType, PagingMechanism, PagingMechanismType::StaticPageCreateBackPages)                  \
    X(std::string, WaitMessages, "")                                                                         \
    X(bool, CenterHeadline, true)                                                                            \
    X(bool, UseRealPageNumbers, false)                                                                       \
    X(std::string, SaveGameDirectory, "Directory")                                                           \
    X(std::string, TextBetweenPrologueAndStory, "")                                                          \
    X(std::string, QuitUrl, "")                                                                              \
    X(bool, Profile, false)                                                                                  \
    X(int, MaxBackPages, 0)                                                                                  \
    X(double, HeadlineOffset, 35)                                                                            \
    X(bool, IsDesktopVersion, false)                                                                         \
    X(bool, CloseWindowOnQuit, false)                                                                        \
    X(double, BookPageInnerInnerContentWidth, 0)                                                             \
    X(double, BookPageInnerInnerContentHeight, 0)                                                            \
    /* the speakers of the topic captions: story content, supplied by the game's data */                     \
    X(std::string, FirstProtagonistName, "")                                                                 \
    X(std::string, SecondProtagonistName, "")

    struct Values {
#define VEA_SETTING_FIELD(type, name, initial) type name = initial;
        VEA_GAME_SETTINGS(VEA_SETTING_FIELD)
#undef VEA_SETTING_FIELD
    };

private:
    static Values s_values;

public:
    // Each setting, read and written as Settings::BookWidth.
#define VEA_SETTING_REFERENCE(type, name, initial) static inline type& name = s_values.name;
    VEA_GAME_SETTINGS(VEA_SETTING_REFERENCE)
#undef VEA_SETTING_REFERENCE

    // Applies GameFiles/Settings.xml in document order, then the derived widths and heights.
    // An unknown key is skipped with a console line; a missing file, bad XML, a Setting without
    // Key or Value, or a value of the wrong form throws at that element (earlier ones stay applied).
    static void Init();

    // The preference "RestartGame": true only when it holds "1".
    static bool IsRestartingGame();
    static void SetIsRestartingGame(bool restarting);

    // Every setting back to its built-in default (a new run, for tests).
    static void ResetToDefaults() {
        s_values = Values{};
    }
};

inline Settings::Values Settings::s_values;

} // namespace Morvanel::UI
