/*
 * Keeps the player's fonts and page colour as text in the preference store and converts them into
 * registered fonts and a brush. Each getter fetches and checks its text anew, and a damaged one is
 * replaced by the default of StoryHandle::Running. The setters write only to the store, so a
 * changed font reaches the registry when SetFonts runs again. The page brush, the offered fonts
 * and the record of logged keys are state shared for the run, which Reset clears.
 */
#include "Current/UserSettings.h"

#include "Current/Application.h"
#include "Current/StoryHandle.h"
#include "Helpers/Color.h"
#include "Helpers/Console.h"
#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "Helpers/Xml.h"
#include "Storage/Settings.h"

#include <exception>
#include <set>
#include <stdexcept>

namespace Morvanel::UI {

namespace {

using Current::Font;
using Helpers::Text;

struct RunState {
    toolkit::BrushPtr PageBackgroundBrush;
    std::vector<UserSettings::AvailFontDef> AvailableFontDefs;
    // The damaged preferences already logged this run.
    std::set<std::string, std::less<>> Damaged;
};

// The local static is built on the first call, so the state does not depend on the order in which
// other statics are initialised.
RunState& State() {
    static RunState state;
    return state;
}

// Parse reports a bad colour by throwing, so the attempt itself is the check and its result is
// dropped.
bool IsColorText(std::string_view text) {
    try {
        Helpers::Color::Parse(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A font preference as the player writes it: source, family, a size the settings form offers and,
// when there, a colour text. Any other size would lay the book out unreadable (no height at 0, pages
// that never fill at 100000), and the form could not even show it.
bool IsWellFormed(std::string_view text) {
    // "|Georgia|13|#FF333333|0|0" gives six fields: an empty source, the family, 13 at index 2 and
    // the colour at index 3. The bold and italic fields are not checked, since the reader takes
    // anything but "1" as off.
    const std::vector<std::string_view> fields = Text::Split(text, '|');
    if (fields.size() < 3) return false;
    const std::optional<double> size = Helpers::NumberText::ParseDecimal(fields[2]);
    // Both bounds are included: 7 and 24 pass, 6 and 25 do not. A fraction between them is
    // accepted as well, although the form offers whole numbers.
    if (!size || *size < UserSettings::SmallestFontSize || *size > UserSettings::LargestFontSize)
        return false;
    return fields.size() < 4 || IsColorText(fields[3]);
}

// A damaged stored value is written to the console once per run; the caller then uses the game's
// default, which the settings form stores in its place the next time it saves (IsDamaged).
void LogDamaged(std::string_view key, std::string_view stored) {
    // The record holds keys, not texts, so a second damaged text under the same key is not logged
    // in the same run.
    if (!State().Damaged.insert(std::string(key)).second) return;
    Helpers::Console::WriteLine("[VEA] Preference " + std::string(key) +
                                " cannot be read, the game's default is used: " + std::string(stored));
}

// Each preference is read on its own, so one that is damaged leaves the others as they are.
UserSettings::FontDef Read(std::string_view key, UserSettings::FontDef (StoryHandle::*fallback)()) {
    const std::string stored = Storage::Settings::Get(key);
    // Empty text must pass here: it yields the empty FontDef by which UserSettingsInit recognises
    // a gap.
    if (stored.empty() || IsWellFormed(stored)) return UserSettings::FontDef(stored);
    LogDamaged(key, stored);
    // The call through the member pointer is still virtual, so a game's override supplies the
    // default. The result is only returned, and the damaged text stays in the store.
    return ((*StoryHandle::Running()).*fallback)();
}
void Write(std::string_view key, const UserSettings::FontDef& font, UserSettings::Kind kind) {
    Storage::Settings::Set(key, font.GetSettingsFormat(), kind);
}

// For a missing attribute pugixml gives an empty string, not null, so the conversion to
// std::string holds.
std::string Attribute(const pugi::xml_node& element, const char* name) {
    return element.attribute(name).value();
}

} // namespace

UserSettings::FontDef::FontDef(std::string_view family, double size, std::string_view color, bool italic)
    : FontFamily(family), Size(size), Color(color), IsItalic(italic) {}

// Reading stops at the first missing field or unreadable size, and the later members keep their
// defaults: "|Georgia|abc|#FF000000" sets the family but leaves Size 0 and Color empty. The size
// range is not checked here; that is the work of IsWellFormed.
UserSettings::FontDef::FontDef(std::string_view settingsFormat) {
    if (settingsFormat.empty()) return;
    const std::vector<std::string_view> fields = Text::Split(settingsFormat, '|');
    Source = std::string(fields[0]);
    if (fields.size() < 2) return;
    FontFamily = std::string(fields[1]);
    if (fields.size() < 3) return;
    const std::optional<double> size = Helpers::NumberText::ParseDecimal(fields[2]);
    if (!size) return;
    Size = *size;
    if (fields.size() < 4) return;
    Color = std::string(fields[3]);
    if (fields.size() < 5) return;
    IsBold = fields[4] == "1";
    if (fields.size() < 6) return;
    IsItalic = fields[5] == "1";
}

// Writes the six fields in the order the text constructor reads them. No field may contain "|": a
// family "A|B" would put "B" where the size is expected.
std::string UserSettings::FontDef::GetSettingsFormat() const {
    return Source + "|" + FontFamily + "|" + Helpers::NumberText::FormatDecimal(Size) + "|" + Color + "|" +
           (IsBold ? "1" : "0") + "|" + (IsItalic ? "1" : "0");
}

// The key here must equal the one in the matching setter, and the fallback must belong to the same
// role; the compiler catches neither mistake.
UserSettings::FontDef UserSettings::FontHeadline() {
    return Read("FontHeadline", &StoryHandle::UserSettingsDefaultFontHeadline);
}
UserSettings::FontDef UserSettings::FontText() {
    return Read("FontText", &StoryHandle::UserSettingsDefaultFontText);
}
UserSettings::FontDef UserSettings::FontInput() {
    return Read("FontInput", &StoryHandle::UserSettingsDefaultFontInput);
}
UserSettings::FontDef UserSettings::FontHeader() {
    return Read("FontHeader", &StoryHandle::UserSettingsDefaultFontHeader);
}
UserSettings::FontDef UserSettings::FontFooter() {
    return Read("FontFooter", &StoryHandle::UserSettingsDefaultFontFooter);
}
UserSettings::FontDef UserSettings::FontConversation() {
    return Read("FontConversation", &StoryHandle::UserSettingsDefaultFontConversation);
}
void UserSettings::SetFontHeadline(const FontDef& font, Kind kind) {
    Write("FontHeadline", font, kind);
}
void UserSettings::SetFontText(const FontDef& font, Kind kind) {
    Write("FontText", font, kind);
}
void UserSettings::SetFontInput(const FontDef& font, Kind kind) {
    Write("FontInput", font, kind);
}
void UserSettings::SetFontHeader(const FontDef& font, Kind kind) {
    Write("FontHeader", font, kind);
}
void UserSettings::SetFontFooter(const FontDef& font, Kind kind) {
    Write("FontFooter", font, kind);
}
void UserSettings::SetFontConversation(const FontDef& font, Kind kind) {
    Write("FontConversation", font, kind);
}

// Counts what is set, not what it holds: a page colour set to empty text still makes the choices
// non-empty.
bool UserSettings::Choices::Empty() const {
    return !Headline && !Text && !Input && !Header && !Footer && !Conversation && !PageBackgroundColor;
}

void UserSettings::Choices::Add(const Choices& later) {
    // Member pointers let one loop serve the six fonts; the colour has another type and follows
    // separately. With headline 17 and text 13 here and only text 15 in later, the result is
    // headline 17 and text 15. A new role must be added here, in Empty and in Store, or its choice
    // is lost.
    for (auto member : {&Choices::Headline, &Choices::Text, &Choices::Input, &Choices::Header,
                        &Choices::Footer, &Choices::Conversation})
        if (later.*member) this->*member = later.*member;
    if (later.PageBackgroundColor) PageBackgroundColor = later.PageBackgroundColor;
}

void UserSettings::Choices::Store() const {
    // The setters' default argument is not part of the function pointer type, so the loop has to
    // pass Kind::Choice itself. The pairs refer to the members without copying them.
    const std::pair<const std::optional<FontDef>&, void (*)(const FontDef&, Kind)> fonts[] = {
        {Headline, &SetFontHeadline}, {Text, &SetFontText},     {Input, &SetFontInput},
        {Header, &SetFontHeader},     {Footer, &SetFontFooter}, {Conversation, &SetFontConversation}};
    for (const auto& [choice, store] : fonts)
        if (choice) store(*choice, Kind::Choice);
    if (PageBackgroundColor) SetPageBackgroundColor(*PageBackgroundColor, Kind::Choice);
}

std::string UserSettings::PageBackgroundColor() {
    const std::string stored = Storage::Settings::Get("PageBgColor");
    if (IsColorText(stored)) return stored;
    LogDamaged("PageBgColor", stored);
    return StoryHandle::Running()->UserSettingsDefaultPageBackgroundColor();
}
// Every key other than PageBgColor is checked by the font rules. Asking logs nothing, so a later
// read can still report the damage.
bool UserSettings::IsDamaged(std::string_view key) {
    const std::string stored = Storage::Settings::Get(key);
    if (key == "PageBgColor") return !IsColorText(stored);
    return !stored.empty() && !IsWellFormed(stored);
}

void UserSettings::SetPageBackgroundColor(std::string_view color, Kind kind) {
    Storage::Settings::Set("PageBgColor", color, kind);
}

const toolkit::BrushPtr& UserSettings::PageBackgroundBrush() {
    toolkit::BrushPtr& brush = State().PageBackgroundBrush;
    // The colour is read only while no brush is kept; a colour stored afterwards shows in a brush
    // made after Reset.
    if (!brush) brush = Helpers::Color::SolidColorBrush(PageBackgroundColor());
    return brush;
}

Font::FontDefinition UserSettings::FromFontDef(const FontDef& font) {
    Font::FontDefinition definition(font.Source, font.FontFamily, font.Size);
    definition.Color = Helpers::Color::SolidColorBrush(font.Color);
    // The flags are only ever switched on, so a plain font leaves the definition's own initial
    // values alone.
    if (font.IsItalic) definition.Italic = true;
    if (font.IsBold) definition.Bold = true;
    return definition;
}

void UserSettings::SetFonts() {
    Font::Set(Font::FontType::Headline, FromFontDef(FontHeadline()));
    // The text font is read once because it feeds two roles: Main as chosen, and MainItalic with
    // the same family, size, colour and weight but italic forced on.
    const FontDef text = FontText();
    Font::Set(Font::FontType::Main, FromFontDef(text));
    Font::FontDefinition italic = FromFontDef(text);
    italic.Italic = true;
    Font::Set(Font::FontType::MainItalic, std::move(italic));
    Font::Set(Font::FontType::Input, FromFontDef(FontInput()));
    Font::Set(Font::FontType::Header, FromFontDef(FontHeader()));
    Font::Set(Font::FontType::Footer, FromFontDef(FontFooter()));
    Font::Set(Font::FontType::Conversation, FromFontDef(FontConversation()));
}

void UserSettings::InitAvailableFontDefs() {
    std::vector<AvailFontDef>& fonts = State().AvailableFontDefs;
    // A filled list is the sign that loading is done; a file that yields no fonts is loaded again
    // on the next call.
    if (!fonts.empty()) return;
    const pugi::xml_document document = Current::Application::LoadResourceXml("GameFiles/Fonts.xml");
    Helpers::ForEachElementNamed(document, "Font", [&fonts](const pugi::xml_node& element) {
        const pugi::xml_attribute winOnly = element.attribute("IsWinOnly");
        // A font without the attribute is offered everywhere. True and False count in any case,
        // and a value such as "yes" throws with the font's title.
        bool isWinOnly = false;
        if (winOnly && Text::EqualsIgnoreCase(winOnly.value(), "True"))
            isWinOnly = true;
        else if (winOnly && !Text::EqualsIgnoreCase(winOnly.value(), "False"))
            throw std::invalid_argument("Font '" + Attribute(element, "Title") + "': IsWinOnly '" +
                                        winOnly.value() + "' is not True or False");
        // The platform test comes after the value check, so a wrong IsWinOnly fails on every
        // platform, not just on Windows.
        if (isWinOnly && Current::Application::Platform() != Current::Platform::Windows) return;
        fonts.push_back(
            {Attribute(element, "Title"), Attribute(element, "Source"), Attribute(element, "FontFamily")});
    });
}

const std::vector<UserSettings::AvailFontDef>& UserSettings::AvailableFontDefs() {
    return State().AvailableFontDefs;
}

// The state object is replaced in place, so a reference obtained from AvailableFontDefs stays
// valid but then sees an empty list.
void UserSettings::Reset() {
    State() = RunState{};
}

} // namespace Morvanel::UI
