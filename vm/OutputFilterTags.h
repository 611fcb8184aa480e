#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Morvanel::VM {

// A null argument where a value is required.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')") {}
};

// The texts the markup filter writes; the host may replace any of them before running.
class OutputFilterTags {
public:
    enum Tag : std::size_t {
        StartParagraph,
        EndParagraph,
        LineBreak,
        LeftAngleBracket,
        RightAngleBracket,
        Ampersand,
        LeftDoubleQuote,
        RightDoubleQuote,
        LeftSingleQuote,
        RightSingleQuote,
        StartFixedPitch,
        EndFixedPitch,
        StartItalicType,
        EndItalicType,
        StartBoldType,
        EndBoldType,
        // The player cuts the main text into batches at each "~" the story writes with the filter
        // off, so one it prints under the filter must not stay a "~".
        Tilde,
        TagCount,
    };

    const std::u16string& operator[](Tag tag) const { return tags_[tag]; }

    // A null text is refused and the old tag kept.
    void Set(Tag tag, const char16_t* text) {
        if (text == nullptr) throw ArgumentNullError("value");
        tags_[tag] = text;
    }
    void Set(Tag tag, std::u16string text) { tags_[tag] = std::move(text); }

private:
    std::array<std::u16string, TagCount> tags_{
        u"<Paragraph>",
        u"</Paragraph>",
        u"<LineBreak/>",
        u"&lt;",
        u"&gt;",
        u"&amp;",
        u"\"",
        u"\"",
        u"'",
        u"'",
        u"<Span FontFamily=\"Courier New\">",
        u"</Span>",
        u"<Italic>",
        u"</Italic>",
        u"<Bold>",
        u"</Bold>",
        u"&#126;",
    };
};

} // namespace Morvanel::VM
