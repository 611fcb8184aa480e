#include "Glossary.h"

#include "Helpers/Text.h"
#include "LumoXmlTokenizer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

namespace Morvanel::UI::DocSystem {

namespace {

std::string InnerText(const pugi::xml_node& node) {
    std::string text;
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            text += InnerText(child);
    }
    return text;
}

// Elements of that name below `node`, at any depth, in document order.
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& node, const char* name) {
    std::vector<pugi::xml_node> found;
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == name) found.push_back(child);
        auto below = Descendants(child, name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The stretches of "&name;" and "&#digits;" references in a text node.
std::vector<std::pair<std::size_t, std::size_t>> References(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
        std::size_t end = amp + 1;
        while (end < text.size() && end - amp < 12 &&
               (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#'))
            ++end;
        if (end < text.size() && text[end] == ';' && end > amp + 1) found.emplace_back(amp, end + 1);
    }
    return found;
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void Glossary::Load(std::string_view xml) {
    pugi::xml_document document;
    const auto parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw GlossaryError(std::string("WordDefinition.xml is not readable XML: ") + parsed.description());
    Load(document);
}

void Glossary::Load(const pugi::xml_document& document) {
    try {
        for (const auto& entry : Descendants(document, "WordDef")) {
            const std::string id = std::to_string(nextID_++);
            const auto description = entry.child("Description");
            if (!description) throw GlossaryError("WordDef entry " + id + " has no Description");
            descriptions_[id] = InnerText(description);
            for (const auto& word : Descendants(entry, "Word")) {
                std::string key = Key(InnerText(word));
                // An empty word would match between every pair of words.
                if (key.empty()) continue;
                RegexPattern pattern(Pattern(key), RegexPattern::Case::Insensitive);
                words_.push_back({std::move(key), id, std::move(pattern)});
            }
        }
    } catch (...) {
        SortLongestFirst();
        throw;
    }
    SortLongestFirst();
}

void Glossary::SortLongestFirst() {
    std::stable_sort(words_.begin(), words_.end(),
                     [](const WD& a, const WD& b) { return CodePoints(a.Word) > CodePoints(b.Word); });
    trie_.assign(1, TrieNode{});
    searchedWhole_.assign(words_.size(), false);
    for (std::size_t w = 0; w < words_.size(); ++w) {
        const std::string& word = words_[w].Word;
        if (std::any_of(word.begin(), word.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            searchedWhole_[w] = true;
            continue;
        }
        std::uint32_t node = 0;
        for (const char c : word) {
            const auto& next = trie_[node].Next;
            const auto found =
                std::find_if(next.begin(), next.end(), [c](const auto& n) { return n.first == c; });
            if (found != next.end()) {
                node = found->second;
                continue;
            }
            const auto added = static_cast<std::uint32_t>(trie_.size());
            trie_[node].Next.emplace_back(c, added);
            trie_.emplace_back();
            node = added;
        }
        trie_[node].Words.push_back(static_cast<std::uint32_t>(w));
    }
}

std::string Glossary::GetDescription(std::string_view id) const {
    const auto found = descriptions_.find(id);
    return found == descriptions_.end() ? std::string{} : found->second;
}

std::string Glossary::ParseTextForWordDefs(std::string_view markup) const {
    std::string result;
    result.reserve(markup.size());
    std::string text; // the text node being collected: text runs with no tag between them
    int insideWordDef = 0;
    const auto flush = [&] {
        result += insideWordDef > 0 ? text : TagText(text);
        text.clear();
    };
    for (const LumoXmlToken& token : LumoXmlTokenizer::Tokens(markup)) {
        if (token.IsText()) {
            text += token.Markup;
            continue;
        }
        flush();
        const std::string key = LumoXmlTagParts::Of(token.Markup).Key;
        // Text already inside a glossary tag is not tagged again.
        if (key == "worddef") ++insideWordDef;
        if (key == "/worddef" && insideWordDef > 0) --insideWordDef;
        result += token.Markup;
    }
    flush();
    return result;
}

namespace {

// The letter at `at` as the words are written (ASCII in lower case), and how many bytes it takes;
// 0 bytes for a character no ASCII word can match. Without regard to case the Kelvin sign matches
// "k" and the long s "s".
std::pair<char, std::size_t> FoldedLetter(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return {static_cast<char>(std::tolower(c)), 1};
    if (text.substr(at, 3) == "\xE2\x84\xAA") return {'k', 3};
    if (text.substr(at, 2) == "\xC5\xBF") return {'s', 2};
    return {'\0', 0};
}

} // namespace

std::vector<std::vector<std::size_t>> Glossary::Occurrences(std::string_view text) const {
    std::vector<std::vector<std::size_t>> found(words_.size());
    for (std::size_t begin = 0; begin < text.size(); ++begin) {
        std::uint32_t node = 0;
        for (std::size_t at = begin; at < text.size();) {
            // Not a structured binding: clang 14 cannot capture one in the lambda below.
            const std::pair<char, std::size_t> folded = FoldedLetter(text, at);
            const char letter = folded.first;
            const std::size_t width = folded.second;
            if (width == 0) break;
            const auto& next = trie_[node].Next;
            const auto child =
                std::find_if(next.begin(), next.end(), [l = letter](const auto& n) { return n.first == l; });
            if (child == next.end()) break;
            node = child->second;
            at += width;
            for (const std::uint32_t word : trie_[node].Words)
                found[word].push_back(begin);
        }
    }
    return found;
}

std::vector<RegexPattern::Match> Glossary::MatchesOf(std::size_t word, std::string_view text,
                                                     const std::vector<std::size_t>& occurrences) const {
    const RegexPattern& pattern = words_[word].Pattern;
    if (searchedWhole_[word]) return pattern.Matches(text);
    // A match starts at an occurrence, or at the double quote just before it: the search from the
    // first occurrence not yet passed finds the same next match as one from the end of the last.
    std::vector<RegexPattern::Match> found;
    std::size_t searchFrom = 0;
    for (const std::size_t at : occurrences) {
        if (at < searchFrom) continue;
        const std::size_t quoted = at > 0 && text[at - 1] == '"' ? at - 1 : at;
        const auto match = pattern.FirstFrom(text, std::max(quoted, searchFrom));
        if (!match) break;
        found.push_back(*match);
        searchFrom = match->Offset + match->Length;
    }
    return found;
}

std::string Glossary::TagText(std::string_view text) const {
    if (text.empty() || words_.empty()) return std::string(text);
    // Stretches already taken, in text order: a character reference, then the matches of longer words
    // first, so a short word inside a tagged phrase (or inside "&amp;") is never tagged.
    std::vector<std::pair<std::size_t, std::size_t>> taken = References(text);
    struct Tagged {
        std::size_t Offset, Length;
        const WD* Word;
    };
    std::vector<Tagged> tagged;
    const auto isFree = [&taken](std::size_t begin, std::size_t end) {
        return std::none_of(taken.begin(), taken.end(),
                            [&](const auto& t) { return begin < t.second && t.first < end; });
    };
    // One walk over the text finds the words that occur; only their patterns are tried, and only there.
    const auto occurrences = Occurrences(text);
    for (std::size_t w = 0; w < words_.size(); ++w) {
        if (occurrences[w].empty() && !searchedWhole_[w]) continue;
        for (const RegexPattern::Match& match : MatchesOf(w, text, occurrences[w])) {
            const std::size_t end = match.Offset + match.Length;
            if (!isFree(match.Offset, end)) continue;
            taken.emplace_back(match.Offset, end);
            tagged.push_back({match.Offset, match.Length, &words_[w]});
        }
    }
    if (tagged.empty()) return std::string(text);
    std::sort(tagged.begin(), tagged.end(),
              [](const Tagged& a, const Tagged& b) { return a.Offset < b.Offset; });
    std::string result;
    std::size_t done = 0;
    for (const Tagged& t : tagged) {
        result.append(text.substr(done, t.Offset - done));
        result += "<WordDef ID=\"" + t.Word->ID + "\">";
        result.append(text.substr(t.Offset, t.Length));
        result += "</WordDef>";
        done = t.Offset + t.Length;
    }
    result.append(text.substr(done));
    return result;
}

std::string Glossary::Key(std::string_view word) {
    return Helpers::Text::ToLowerAscii(Helpers::Text::Trim(word));
}

std::string Glossary::Pattern(std::string_view word) {
    const std::string w(word);
    return "(?<!<)(\"?)(\\b" + w + "\\b[,.:;?!]|\\b" + w + "\\b)(?!')(?!-)(?(1)(?<=.{0})(\"?))(?!>)";
}

} // namespace Morvanel::UI::DocSystem
