/*
 * Turns a batch of story markup into a queue of elements for layout. The constructors hand the
 * markup to the tokenizer, and a parser that lives for that batch alone maps its tokens to
 * elements, decoding references in text on the way. A topic list is gathered aside and enters the
 * queue as one element at its end tag. The parser appends to the queue it is given, so elements
 * left from an earlier batch stay ahead of the new ones.
 */
#include "LumoXmlElementCollection.h"

#include "Helpers/Text.h"
#include "LumoXmlTokenizer.h"

#include <pugixml.hpp>

#include <set>

namespace Morvanel::UI::DocSystem {

namespace {

using Op = LumoXml::OpCode;

// The keys that add one element and do nothing else.
const std::map<std::string, Op, std::less<>>& SimpleTags() {
    // Keys are in lower case because the tokenizer delivers them so. It also leaves a closing
    // slash on a key without attributes, which is why self-closing tags are listed in both
    // spellings.
    static const std::map<std::string, Op, std::less<>> tags{
        {"bold", Op::BoldOn},
        {"/bold", Op::BoldOff},
        {"italic", Op::ItalicOn},
        {"/italic", Op::ItalicOff},
        {"span", Op::SpanBegin},
        {"/span", Op::SpanEnd},
        {"header", Op::HeaderBegin},
        {"/header", Op::HeaderEnd},
        {"prompt", Op::PromptBegin},
        {"/prompt", Op::PromptEnd},
        {"/worddef", Op::WordDefOff},
        {"pagebreak", Op::PageBreak},
        {"pagebreak/", Op::PageBreak},
        {"fullpagebreak", Op::FullPageBreak},
        {"fullpagebreak/", Op::FullPageBreak},
        {"prologuemode", Op::PrologueMode},
        {"prologuemode/", Op::PrologueMode},
        {"storymode", Op::StoryMode},
        {"storymode/", Op::StoryMode},
        {"columnflip", Op::ColumnFlip},
        {"columnflip/", Op::ColumnFlip},
        {"columnscroll", Op::ColumnScroll},
        {"columnscroll/", Op::ColumnScroll},
        {"addimagepage", Op::AddImagePage},
        {"addimagepage/", Op::AddImagePage},
    };
    return tags;
}

// The per-batch state of the splitter: the open topic list, the pending topic and the content flag
// shared by paragraphs and text blocks.
class BatchParser {
public:
    explicit BatchParser(std::deque<LumoXmlElement>& elements) : elements_(elements) {}

    void Token(const LumoXmlToken& token) {
        if (token.IsText()) {
            TextPart(LumoXml::Unescape(token.Markup));
            return;
        }
        const LumoXmlTagParts tag = LumoXmlTagParts::Of(token.Markup);
        Tag(tag.Key, tag.Attributes);
    }

private:
    void Add(Op code, std::string data = {}) { elements_.push_back({code, std::move(data), {}}); }

    // A key that fits no branch adds nothing, so an unknown tag disappears while the text after it
    // is still handled as a token of its own.
    void Tag(const std::string& key, std::string_view attributes) {
        if (const auto simple = SimpleTags().find(key); simple != SimpleTags().end()) {
            Add(simple->second);
        } else if (key == "image" || key == "image/") {
            Add(Op::Image);
            hasContent_ = true;
        } else if (key == "art" || key == "art/") {
            Add(Op::Art, LumoXmlElementCollection::GetAttribute("ID", attributes));
            hasContent_ = true;
        } else if (key == "paragraph" || key == "textblock") {
            Begin(key == "paragraph" ? Op::ParagraphBegin : Op::TextBlockBegin);
        } else if (key == "/paragraph" || key == "/textblock") {
            End(key == "/paragraph" ? Op::ParagraphEnd : Op::TextBlockEnd);
        } else if (key == "worddef") {
            Add(Op::WordDefOn, LumoXmlElementCollection::GetAttribute("ID", attributes));
        } else if (key == "linebreak" || key == "linebreak/") {
            // An open list enters the queue only at its end tag, so a line break added now would
            // land ahead of the list instead of inside it.
            if (!topicList_) Add(Op::LineBreak);
        } else if (key == "topiclist") {
            // The list waits here, outside the queue, until its end tag arrives. The parser's
            // state ends with the batch, so a list must be closed in the same batch to become an
            // element.
            topicList_ = LumoXmlElement{
                Op::TopicList, LumoXmlElementCollection::GetAttribute("Character", attributes), {}};
        } else if (key == "/topiclist") {
            if (topicList_) elements_.push_back(std::move(*topicList_));
            // Moving from an optional leaves it engaged. Without the reset the list would still
            // count as open, and later line breaks would be dropped.
            topicList_.reset();
        } else if (key == "topiclist/" || key == "characterlist/") {
            // The self-closing forms stand for a list without character or topics; a list still
            // open at this point is given up.
            topicList_.reset();
            Add(Op::TopicList);
        } else if (key == "topic") {
            topic_ = Topic{LumoXmlElementCollection::GetAttribute("ID", attributes), {}};
        } else if (key == "/topic") {
            // A topic is kept only when a list is open to receive it; otherwise it is discarded
            // together with its text.
            if (topicList_ && topic_) topicList_->Topics.push_back(std::move(*topic_));
            topic_.reset();
        }
    }

    void Begin(Op code) {
        hasContent_ = false;
        // Taken before the element is added, this is the begin element's own index: with three
        // elements queued it is 3. An index is kept because appending to a deque invalidates its
        // iterators.
        beginPosition_ = elements_.size();
        Add(code);
    }

    // An end tag with no content since its begin tag drops the begin element and adds nothing.
    void End(Op code) {
        if (hasContent_) {
            Add(code);
            return;
        }
        if (beginPosition_ && *beginPosition_ < elements_.size())
            elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(*beginPosition_));
        beginPosition_.reset();
    }

    // Text inside an open topic goes to that topic and not to the queue. Other text becomes an
    // element at once, so text between the topics of an open list comes before the list itself.
    void TextPart(std::string text) {
        if (topic_) {
            topic_->Text = std::move(text);
            return;
        }
        Add(Op::Text, std::move(text));
        hasContent_ = true;
    }

    // The queue belongs to the collection, which must outlive the parser; Parse ensures this by
    // keeping the parser local.
    std::deque<LumoXmlElement>& elements_;
    std::optional<LumoXmlElement> topicList_;
    std::optional<Topic> topic_;
    bool hasContent_ = false;
    std::optional<std::size_t> beginPosition_;
};

void CollectAttributes(const pugi::xml_node& element, std::map<std::string, std::string>& result) {
    std::set<std::string_view> seen;
    for (const auto& attribute : element.attributes()) {
        // A repeated name is not well-formed XML; the tag then reads as having no attributes.
        if (!seen.insert(attribute.name()).second) {
            result.clear();
            return;
        }
        // Only the part after the first colon is kept, so "x:ID" is stored under "ID". Of two
        // names that differ only in their prefix, the later one wins.
        const std::string_view name(attribute.name());
        const auto colon = name.find(':');
        result[std::string(colon == std::string_view::npos ? name : name.substr(colon + 1))] =
            attribute.value();
    }
}

} // namespace

LumoXmlElementCollection::LumoXmlElementCollection(std::string_view markup, double pageWidth)
    : PageWidth(pageWidth), MaxWidth(pageWidth) {
    Parse(markup);
}

LumoXmlElementCollection::LumoXmlElementCollection(std::string_view markup,
                                                   LumoXmlElementCollection& previous)
    : PageWidth(previous.PageWidth), MaxWidth(previous.PageWidth), ContentMode(previous.ContentMode),
      IsWordDefMode(previous.IsWordDefMode), WordDefID(previous.WordDefID) {
    // The leftovers must be in place before parsing, because the new elements are appended behind
    // them.
    elements_ = std::move(previous.elements_);
    // A moved-from deque may hold anything, so this call is what makes the previous collection
    // reliably empty.
    previous.elements_.clear();
    Parse(markup);
}

// The queue must not be empty, as the front of an empty deque is undefined; callers check Empty
// first.
LumoXmlElement LumoXmlElementCollection::TakeFront() {
    LumoXmlElement element = std::move(elements_.front());
    elements_.pop_front();
    return element;
}

void LumoXmlElementCollection::Parse(std::string_view markup) {
    // References are read once, in the text parts and by the attribute reader, never over the whole
    // markup first: "&amp;lt;" stays the text "&lt;", and "&amp;" in an attribute value reads as "&".
    // Escaped tags stay text: only the story's own markup (its unfiltered channels, the filter's tags)
    // is structure, so an echoed command that looks like a topic list is shown as typed.
    BatchParser parser(elements_);
    for (const LumoXmlToken& token : LumoXmlTokenizer::Tokens(markup))
        parser.Token(token);
}

std::string LumoXmlElementCollection::GetAttribute(std::string_view attributeName,
                                                   std::string_view attributeText) {
    // Attribute names are compared with their case, unlike tag keys: a lookup of "ID" does not
    // find an attribute written "id". Each lookup parses the whole attribute text again.
    const auto attributes = GetAttributes(attributeText);
    const auto found = attributes.find(std::string(attributeName));
    return found == attributes.end() ? std::string{} : found->second;
}

std::map<std::string, std::string> LumoXmlElementCollection::GetAttributes(std::string_view attributeText) {
    std::map<std::string, std::string> result;
    const auto text = Helpers::Text::Trim(attributeText);
    if (text.empty() || text == "/") return result;
    // The attributes are put into a dummy element so that the XML parser can read them. A slash
    // already at the end serves to close it, so ID="3" and ID="3"/ both become <TAG ID="3"/>.
    const std::string wrapped =
        text.back() == '/' ? "<TAG " + std::string(text) + ">" : "<TAG " + std::string(text) + "/>";
    pugi::xml_document document;
    if (!document.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8))
        return result;
    // Names and values belong to the local document, so they are copied into the map before it is
    // destroyed.
    CollectAttributes(document.document_element(), result);
    return result;
}

} // namespace Morvanel::UI::DocSystem
