#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A compiled PCRE2 pattern over UTF-8 text (line feed is the only newline, so "." stops at it).
// Invalid UTF-8 in a subject never matches instead of failing the whole replacement.
class RegexPattern {
public:
    enum class Case { Sensitive, Insensitive };

    // Throws RegexError with the engine's message when the pattern does not compile.
    RegexPattern(std::string_view pattern, Case matching);

    // Every match replaced; in `replacement` "$0" is the whole match and "$n" group n.
    std::string ReplaceAll(std::string_view subject, std::string_view replacement) const;

    // Where the whole match lies: `Offset` and `Length` in bytes of the subject.
    struct Match {
        std::size_t Offset = 0;
        std::size_t Length = 0;
    };
    // Every non-overlapping match, left to right.
    std::vector<Match> Matches(std::string_view subject) const;
    // The first match that starts at `from` or later (the text before it is still seen by
    // look-behinds).
    std::optional<Match> FirstFrom(std::string_view subject, std::size_t from) const;

private:
    struct CodeDeleter {
        void operator()(void* code) const;
    };
    std::unique_ptr<void, CodeDeleter> code_;
};

} // namespace Morvanel::UI::DocSystem
