#include "Glossary.h"

#include "TextEdit.h"

#include <pugixml.hpp>

#include <algorithm>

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
            const std::string id = std::to_string(_nextID++);
            const auto description = entry.child("Description");
            if (!description) throw GlossaryError("WordDef entry " + id + " has no Description");
            _descriptions[id] = InnerText(description);
            for (const auto& word : Descendants(entry, "Word")) {
                std::string key = Key(InnerText(word));
                // An empty word would match between every pair of words.
                if (key.empty()) continue;
                RegexPattern pattern(Pattern(key), RegexPattern::Case::Insensitive);
                _words.push_back({std::move(key), id, std::move(pattern)});
            }
        }
    } catch (...) {
        SortLongestFirst();
        throw;
    }
    SortLongestFirst();
}

void Glossary::SortLongestFirst() {
    std::stable_sort(_words.begin(), _words.end(),
                     [](const WD& a, const WD& b) { return CodePoints(a.Word) > CodePoints(b.Word); });
}

std::string Glossary::GetDescription(std::string_view id) const {
    const auto found = _descriptions.find(id);
    return found == _descriptions.end() ? std::string{} : found->second;
}

std::string Glossary::ParseTextForWordDefs(std::string_view text) const {
    std::string result(text);
    for (const auto& word : _words)
        result = word.Pattern.ReplaceAll(result, "<WordDef ID=\"" + word.ID + "\">$0</WordDef>");
    return result;
}

std::string Glossary::Key(std::string_view word) {
    return TextEdit::ToLowerAscii(TextEdit::Trim(word));
}

std::string Glossary::Pattern(std::string_view word) {
    const std::string w(word);
    return "(?<!<)(\"?)(\\b" + w + "\\b[,.:;?!]|\\b" + w + "\\b)(?!')(?!-)(?(1)(?<=.{0})(\"?))(?!>)";
}

} // namespace Morvanel::UI::DocSystem
