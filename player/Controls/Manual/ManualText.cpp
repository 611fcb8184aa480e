/*
 * Turns a paragraph's raw text into runs of one style. Tokens cuts it into bracketed commands and
 * stretches of text, and Pieces gathers these in a current run until a style command closes it.
 */
#include "ManualText.h"

#include "DocSystem/RegexPattern.h"
#include "Helpers/Text.h"

namespace Morvanel::UI::Controls::Manual {

namespace {

// A command, or a stretch of text from a word character up to the next bracket. Word characters
// follow Unicode, as the manual's text is not only ASCII.
const DocSystem::RegexPattern& TokenPattern() {
    static const DocSystem::RegexPattern pattern(R"(\[\w+[^\]]*\]|\w+[^\]\[]*)",
                                                 DocSystem::RegexPattern::Case::Sensitive);
    return pattern;
}

bool Is(std::string_view token, std::string_view command) {
    return Helpers::Text::EqualsIgnoreCase(token, command);
}

} // namespace

// The views point into the given text, which must outlive them.
std::vector<std::string_view> ManualText::Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (const DocSystem::RegexPattern::Match& match : TokenPattern().Matches(text))
        tokens.push_back(text.substr(match.Offset, match.Length));
    return tokens;
}

std::vector<ManualText::Piece> ManualText::Pieces(std::string_view text) {
    std::vector<Piece> pieces;
    Piece current;
    // Closes the run even when it is empty, so a leading "[italic type]" yields an empty upright
    // run first.
    const auto startRun = [&](bool italic) {
        if (!current.Text.empty()) current.Text += ' ';
        pieces.push_back(std::move(current));
        current = Piece{{}, italic};
    };
    for (const std::string_view token : Tokens(text)) {
        if (Is(token, "[italic type]"))
            startRun(true);
        else if (Is(token, "[roman type]"))
            startRun(false);
        else if (Is(token, "[indent]"))
            current.Text += "    ";
        else if (Is(token, "[linebreak]"))
            current.Text += '\n';
        else
            current.Text += token;
    }
    // Reached for empty text too, which gives a single run holding just the line break.
    current.Text += '\n';
    pieces.push_back(std::move(current));
    return pieces;
}

} // namespace Morvanel::UI::Controls::Manual
