#pragma once

#include "Current/TableOfContentAction.h"
#include "Current/UserSettings.h"
#include "toolkit/core/Element.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {
class MorvanelBookPage;
}

namespace Morvanel::UI {

// The hooks through which a game package shapes the player: every entered line, every contents
// choice and the first-start font defaults pass through an instance of the game's subclass.
class StoryHandle {
public:
    struct ParseInputArgs {
        std::string Input;          // the command, without a "*" note
        std::string TranscriptText; // the echo in the story text; empty shows none
        bool ContinueWithInput = true;
    };

    // One contents-page choice, filled by the book before the hook sees it.
    struct TocArgs {
        TableOfContentAction TocItem = TableOfContentAction::Introduction;
        Controls::MorvanelBookPage* LeftPage = nullptr;
        Controls::MorvanelBookPage* RightPage = nullptr;
        bool GoToItem = false;
        bool GoDirectly = true;
        bool IsItemHandled = false;

        // Append an element to the root grid of the left or right miscellaneous page.
        void LeftPageControlsAdd(toolkit::ElementPtr element) const;
        void RightPageControlsAdd(toolkit::ElementPtr element) const;
    };

    StoryHandle() = default;
    virtual ~StoryHandle() = default;

    // The running game's hooks, or plain ones while no game has given its own.
    static std::shared_ptr<StoryHandle> Running();

    virtual ParseInputArgs ParseInput(ParseInputArgs args);
    // True when the hook has fully handled the choice.
    virtual bool TocSelect(TocArgs& args);
    // Fills every font role and the page colour the player has not chosen, then the font registry.
    virtual void UserSettingsInit();
    virtual UserSettings::FontDef UserSettingsDefaultFontHeadline();
    virtual UserSettings::FontDef UserSettingsDefaultFontText();
    virtual UserSettings::FontDef UserSettingsDefaultFontInput();
    virtual UserSettings::FontDef UserSettingsDefaultFontHeader();
    virtual UserSettings::FontDef UserSettingsDefaultFontFooter();
    virtual UserSettings::FontDef UserSettingsDefaultFontConversation();
    virtual std::string UserSettingsDefaultPageBackgroundColor();

    // Ready-made actions for a game's hooks; each is one call on the book.
    void RestartGame();
    void QuitGame();
    void ShowManual();
    void ShowHints();
    void GoToMiscPages();
};

} // namespace Morvanel::UI
