#pragma once

#include "Current/Font.h"
#include "Storage/Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI {

// The player's preferences in the preference store: a font per text role and the page colour.
class UserSettings {
public:
    // A preference set is the reader's choice or the game's default filling a gap: while the store
    // cannot be read, a default serves the run and is never stored.
    using Kind = Storage::Settings::Kind;

    // One stored font preference; text form Source|FontFamily|Size|Color|bold|italic.
    class FontDef {
    public:
        FontDef() = default;
        FontDef(std::string_view family, double size, std::string_view color, bool italic);
        // Empty text gives an empty record; a short or malformed text is read as far as it goes.
        explicit FontDef(std::string_view settingsFormat);

        std::string GetSettingsFormat() const;
        bool operator==(const FontDef&) const = default;

        std::string Source;
        std::string FontFamily;
        double Size = 0;
        std::string Color; // colour text
        bool IsBold = false;
        bool IsItalic = false;
    };

    // What the reader chose in the settings form: each preference they changed; one left unset
    // keeps what is stored. A restart that waits carries it until it is stored or shown again.
    struct Choices {
        std::optional<FontDef> Headline, Text, Input, Header, Footer, Conversation;
        std::optional<std::string> PageBackgroundColor;

        bool Empty() const;
        // Each choice that `later` sets takes the place of this one's.
        void Add(const Choices& later);
        // Stores each choice that is set, as the reader's.
        void Store() const;
    };

    // A font offered in the settings form's pickers (GameFiles/Fonts.xml).
    struct AvailFontDef {
        std::string Title;
        std::string Source;
        std::string FontFamily;
    };

    // The sizes the settings form offers, whole numbers from the one to the other.
    static constexpr int SmallestFontSize = 7;
    static constexpr int LargestFontSize = 24;

    // Each read parses the stored text anew; an absent key gives an empty FontDef. A stored text that
    // does not parse (no number for the size, a size the form cannot write, a colour that is no
    // colour text) is logged once and read as the running game's default for the role.
    static FontDef FontHeadline();
    static FontDef FontText();
    static FontDef FontInput();
    static FontDef FontHeader();
    static FontDef FontFooter();
    static FontDef FontConversation();
    static void SetFontHeadline(const FontDef& font, Kind kind = Kind::Choice);
    static void SetFontText(const FontDef& font, Kind kind = Kind::Choice);
    static void SetFontInput(const FontDef& font, Kind kind = Kind::Choice);
    static void SetFontHeader(const FontDef& font, Kind kind = Kind::Choice);
    static void SetFontFooter(const FontDef& font, Kind kind = Kind::Choice);
    static void SetFontConversation(const FontDef& font, Kind kind = Kind::Choice);

    // Empty when never stored; a stored text that is no colour text is logged once and read as the
    // game's default.
    static std::string PageBackgroundColor();
    // The preference is stored but cannot be read: it reads as the game's default, which the
    // settings form then stores in its place.
    static bool IsDamaged(std::string_view key);
    static void SetPageBackgroundColor(std::string_view color, Kind kind = Kind::Choice);
    // The brush of PageBackgroundColor, made on first use and kept for the run.
    static const toolkit::BrushPtr& PageBackgroundBrush();

    // Fills the font registry from the stored preferences, every role in turn.
    static void SetFonts();
    static Current::Font::FontDefinition FromFontDef(const FontDef& font);

    // Fills AvailableFontDefs from GameFiles/Fonts.xml once; fonts marked IsWinOnly only on Windows.
    static void InitAvailableFontDefs();
    static const std::vector<AvailFontDef>& AvailableFontDefs();

    // Forgets the kept brush, the font list and the damaged preferences logged (a new run, for tests).
    static void Reset();
};

} // namespace Morvanel::UI
