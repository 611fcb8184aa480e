#pragma once

#include "toolkit/core/Brush.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {
class TextBlock;
class TextBox;
} // namespace toolkit

namespace Morvanel::UI::Current {

// The font registry: every control that shows text asks it for its role's family, size, colour,
// weight and style. Filled at start-up from the stored preferences (UserSettings::SetFonts).
class Font {
public:
    enum class FontType {
        Headline = 0,
        Main = 1,
        MainItalic = 2,
        Header = 3,
        Footer = 4,
        Input = 5,
        Conversation = 6
    };
    static constexpr std::size_t RoleCount = 7;

    // One role's font. Its definition text is source + "|" + family + "|" + size.
    class FontDefinition {
    public:
        FontDefinition() = default;
        // A malformed text shows the message box "Error splitting fontdef - {" + text + "}" and keeps
        // the fields read before the fault.
        explicit FontDefinition(std::string_view definitionText);
        FontDefinition(std::string_view source, std::string_view family, double size);
        FontDefinition(std::string_view family, double size);

        std::string GetDef() const;

        // Family and size always; weight, style and colour only when set.
        void Apply(toolkit::TextBlock& text) const;
        void Apply(toolkit::TextBox& box) const;

        std::string FontSourcePath; // an embedded font file; empty for a system family (not loaded)
        std::string FontFamilyName;
        double FontSize = 0;
        toolkit::BrushPtr Color;    // none leaves the control's colour
        std::optional<bool> Bold;   // weight, when set
        std::optional<bool> Italic; // style, when set
    };

    // The role's definition; an empty slot is first filled from the text stored under the role's key.
    static const FontDefinition& Get(FontType role);
    // Stores the definition and writes its text under the role's key.
    static void Set(FontType role, FontDefinition definition);

    static const FontDefinition& Headline() { return Get(FontType::Headline); }
    static const FontDefinition& Main() { return Get(FontType::Main); }
    static const FontDefinition& MainItalic() { return Get(FontType::MainItalic); }
    static const FontDefinition& Header() { return Get(FontType::Header); }
    static const FontDefinition& Footer() { return Get(FontType::Footer); }
    static const FontDefinition& Input() { return Get(FontType::Input); }
    static const FontDefinition& Conversation() { return Get(FontType::Conversation); }

    static void ApplyFont(FontType role, toolkit::TextBlock& text) { Get(role).Apply(text); }
    static void ApplyFont(FontType role, toolkit::TextBox& box) { Get(role).Apply(box); }

    // The preference key holding a role's definition text ("HeadlineFontDef", ...).
    static std::string_view PreferenceKey(FontType role);

    // Empties every slot (a new run, for tests).
    static void Reset();

private:
    static std::array<std::optional<FontDefinition>, RoleCount>& Slots();
};

} // namespace Morvanel::UI::Current
