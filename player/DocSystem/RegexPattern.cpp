/*
 * Wraps PCRE2 for UTF-8 text: a pattern is compiled once on construction and then used to replace
 * or find matches, with fresh match data for each library call. Library errors are thrown as
 * RegexError, while finding no match is an ordinary result. Offsets and lengths count bytes, not
 * characters.
 */
#include "RegexPattern.h"

#include <pcre2.h>

namespace Morvanel::UI::DocSystem {

namespace {

std::string ErrorText(int code) {
    std::vector<PCRE2_UCHAR> buffer(256);
    // The length leaves out the closing zero. It is negative for an unknown code or a buffer that
    // is too small, and the bare number is then reported.
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    return length < 0 ? "regular expression error " + std::to_string(code)
                      : std::string(buffer.begin(), buffer.begin() + length);
}

} // namespace

void RegexPattern::CodeDeleter::operator()(void* code) const {
    pcre2_code_free(static_cast<pcre2_code*>(code));
}

RegexPattern::RegexPattern(std::string_view pattern, Case matching) {
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    // The default newline depends on how PCRE2 was built, so it is fixed here: a dot stops at a
    // line feed but not at a carriage return.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    // Word boundaries and case folding follow Unicode, as the player's texts are not only ASCII.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (matching == Case::Insensitive) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                     &error, &offset, context.get());
    if (code == nullptr)
        throw RegexError("pattern '" + std::string(pattern) + "' does not compile at offset " +
                         std::to_string(offset) + ": " + ErrorText(error));
    code_.reset(code);
}

// The replacement follows PCRE2's syntax, so "$1" inserts the first group and a literal dollar
// sign is written "$$".
std::string RegexPattern::ReplaceAll(std::string_view subject, std::string_view replacement) const {
    auto* code = static_cast<pcre2_code*>(code_.get());
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    const std::uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    // A first guess at the size: 100 bytes of text and 10 of replacement give 204. If that is too
    // small, the overflow option makes the library report the length it needs, and the second
    // attempt uses it.
    std::string output(subject.size() + replacement.size() * 4 + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = output.size();
        const int result =
            pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, options,
                             match.get(), nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                             replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        if (result >= 0) {
            // On success the length no longer counts the closing zero, so the string is cut to the
            // text itself. A result of zero replacements also ends here, with the subject
            // unchanged.
            output.resize(length);
            return output;
        }
        if (result != PCRE2_ERROR_NOMEMORY) throw RegexError(ErrorText(result));
        output.assign(length, '\0');
    }
    throw RegexError("replacement output did not fit");
}

std::vector<RegexPattern::Match> RegexPattern::Matches(std::string_view subject) const {
    std::vector<Match> found;
    std::size_t start = 0;
    // The end position itself is searched too, so that an empty match behind the last byte is
    // found.
    while (start <= subject.size()) {
        const std::optional<Match> match = FirstFrom(subject, start);
        if (!match) break;
        found.push_back(*match);
        // An empty match moves on by one byte, or the search would stand still.
        start = match->Offset + (match->Length > 0 ? match->Length : 1);
    }
    return found;
}

std::optional<RegexPattern::Match> RegexPattern::FirstFrom(std::string_view subject, std::size_t from) const {
    auto* code = static_cast<pcre2_code*>(code_.get());
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    // The whole subject is passed with a start offset, not a shortened view, so that lookbehinds
    // and word boundaries still see the text before the start.
    const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                                   0, match.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (result < 0) throw RegexError(ErrorText(result));
    const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match.get());
    // The first pair holds the start and end of the whole match: 4 and 9 give offset 4 and length
    // 5.
    return Match{range[0], range[1] - range[0]};
}

} // namespace Morvanel::UI::DocSystem
