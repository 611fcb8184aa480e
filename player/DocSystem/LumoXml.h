#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// The story markup: an XML-like tag stream that is split tolerantly, never parsed as XML.
struct LumoXml {
    enum class OpCode : std::int32_t {
        Text = 0,
        BoldOn = 1,
        BoldOff = 2,
        ItalicOn = 3,
        ItalicOff = 4,
        Image = 5,
        ParagraphBegin = 6,
        ParagraphEnd = 7,
        TopicList = 8,
        PageBreak = 9,
        FullPageBreak = 10,
        HeaderBegin = 11,
        HeaderEnd = 12,
        PromptBegin = 13,
        PromptEnd = 14,
        ColumnFlip = 15,
        ColumnScroll = 16,
        AddImagePage = 17,
        WordDefOn = 18,
        WordDefOff = 19,
        PrologueMode = 20,
        StoryMode = 21,
        LineBreak = 22,
        Art = 23,
        SpanBegin = 24,
        SpanEnd = 25,
        TextBlockBegin = 26,
        TextBlockEnd = 27,
    };

    // Plain text as markup text: "&", "<", ">" and "~" as "&amp;", "&lt;", "&gt;" and "&#126;", so
    // that nothing in it reads as a tag, a reference or a batch mark.
    static std::string Escape(std::string_view text);
    // The four references back, in one pass from left to right: each is read once, so "&amp;lt;" is
    // the text "&lt;". Any other "&" stays as written.
    static std::string Unescape(std::string_view text);
};

} // namespace Morvanel::UI::DocSystem
