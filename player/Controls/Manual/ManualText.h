#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Controls::Manual {

// A manual paragraph's text with its inline commands ("[italic type]", "[roman type]", "[indent]",
// "[linebreak]", in any case) turned into runs of upright or italic text.
class ManualText {
public:
    struct Piece {
        std::string Text;
        bool Italic = false;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    // The stretches of the text that are shown: bracketed commands whose first character inside the
    // bracket is a word character, and text from a word character up to the next bracket. What lies
    // between them (leading punctuation and blanks, text right after a command up to its next word
    // character) is dropped.
    static std::vector<std::string_view> Tokens(std::string_view text);

    // The runs of a paragraph. Every run that a style command ends gets a blank after its text when
    // it has any; the last run ends with a line break, so each paragraph ends with an empty line.
    // Unknown bracketed words stay as they are, brackets included.
    static std::vector<Piece> Pieces(std::string_view text);
};

} // namespace Morvanel::UI::Controls::Manual
