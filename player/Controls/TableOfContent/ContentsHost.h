#pragma once

#include "Current/UserSettings.h"

#include <string>
#include <string_view>

namespace Morvanel::UI::Controls {

class MorvanelBookPage;

// What the contents dispatch and its flows ask of the book.
class ContentsHost {
public:
    virtual ~ContentsHost() = default;

    // Jump without animation to the sheet of the first page with that identity.
    virtual void GoTo(std::string_view pageId) = 0;
    // The document's Input: the line as if the player had typed it.
    virtual void Input(const std::string& line) = 0;
    virtual void ShowManual() = 0;
    virtual void ShowStoryAidHints() = 0;
    using SettingsChoices = ::Morvanel::UI::UserSettings::Choices;
    // Shows the settings form with the stored preferences and, over them, the choices a waiting
    // restart carries.
    virtual void ShowSettings(const SettingsChoices& carried) = 0;
    // The choices a restart carries: stored when it is carried out; shown again in the form, as the
    // reader left them, when it was given up.
    virtual void StoreSettings(const SettingsChoices& choices) = 0;
    virtual void ShowSettingsAgain(const SettingsChoices& choices) = 0;
    // Makes the contents, load and save bookmarks visible.
    virtual void ShowBookmarks() = 0;
    // The contents page's Refresh.
    virtual void RefreshContents() = 0;
    // The pages handed to the story hooks with every contents choice.
    virtual MorvanelBookPage* MiscPageLeft() = 0;
    virtual MorvanelBookPage* MiscPageRight() = 0;
};

} // namespace Morvanel::UI::Controls
