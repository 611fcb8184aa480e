#include "ManualText.h"

#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace Morvanel::UI::Controls::Manual {

namespace {

using Code = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

// A command, or a stretch of text from a word character up to the next bracket. Word characters
// follow Unicode, as the manual's text is not only ASCII.
const pcre2_code& TokenPattern() {
    static const Code code = [] {
        constexpr std::string_view pattern = R"(\[\w+[^\]]*\]|\w+[^\]\[]*)";
        int error = 0;
        PCRE2_SIZE offset = 0;
        Code compiled(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset,
                                    nullptr),
                      &pcre2_code_free);
        if (!compiled) throw std::logic_error("manual token pattern does not compile");
        return compiled;
    }();
    return *code;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::vector<std::string_view> ManualText::Tokens(std::string_view text) {
    const pcre2_code& code = TokenPattern();
    MatchData match(pcre2_match_data_create_from_pattern(&code, nullptr), &pcre2_match_data_free);
    std::vector<std::string_view> tokens;
    PCRE2_SIZE start = 0;
    while (start < text.size()) {
        const int result = pcre2_match(&code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                                       0, match.get(), nullptr);
        if (result < 0) break; // no further token (or text that is not UTF-8: nothing more is shown)
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        tokens.push_back(text.substr(ovector[0], ovector[1] - ovector[0]));
        // Every token is at least one character long, so this always moves on.
        start = ovector[1];
    }
    return tokens;
}

std::vector<ManualText::Piece> ManualText::Pieces(std::string_view text) {
    std::vector<Piece> pieces;
    Piece current;
    const auto startRun = [&](bool italic) {
        if (!current.Text.empty()) current.Text += ' ';
        pieces.push_back(std::move(current));
        current = Piece{{}, italic};
    };
    for (const std::string_view token : Tokens(text)) {
        const std::string command = Lower(token);
        if (command == "[italic type]")
            startRun(true);
        else if (command == "[roman type]")
            startRun(false);
        else if (command == "[indent]")
            current.Text += "    ";
        else if (command == "[linebreak]")
            current.Text += '\n';
        else
            current.Text += token;
    }
    current.Text += '\n';
    pieces.push_back(std::move(current));
    return pieces;
}

} // namespace Morvanel::UI::Controls::Manual
