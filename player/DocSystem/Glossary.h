#pragma once

#include "RegexPattern.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Morvanel::UI::DocSystem {

class GlossaryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The glossary of WordDefinition.xml: its words (longest first) with their entry ids, the entries'
// descriptions, and the tagging of story markup with WordDef tags.
class Glossary {
public:
    struct WD {
        std::string Word; // trimmed, lower case
        std::string ID;   // the entry's position among all WordDef elements, from 0
        RegexPattern Pattern;
    };

    // Reads the file's entries, in document order, after any read before. Throws GlossaryError on a
    // file that is not XML and at an entry without a Description; what was read before it is kept
    // (and sorted), so tagging can go on with it.
    void Load(std::string_view xml);
    void Load(const pugi::xml_document& document);

    const std::vector<WD>& WordDefs() const { return words_; }
    std::string GetDescription(std::string_view id) const;

    // Wraps every glossary word in the text nodes of the markup in a WordDef tag; tags and their
    // attributes, and text already inside a WordDef tag, stay as they are. Longer words and phrases
    // are taken first, and a word inside one that is taken is not tagged again.
    std::string ParseTextForWordDefs(std::string_view markup) const;

    static std::string Key(std::string_view word);
    // The matching pattern for one word: whole word, optional trailing punctuation and quotes,
    // not after "<", not before "'", "-" or ">".
    static std::string Pattern(std::string_view word);

private:
    // The words' letters in a tree: one walk over a text finds every place where any word begins.
    struct TrieNode {
        std::vector<std::pair<char, std::uint32_t>> Next;
        std::vector<std::uint32_t> Words; // indices into words_ of the words that end here
    };

    // Sorts the words and indexes them anew.
    void SortLongestFirst();
    // One text node tagged.
    std::string TagText(std::string_view text) const;
    // Where each word of words_ occurs in the text, regardless of case: the only places its pattern
    // can match.
    std::vector<std::vector<std::size_t>> Occurrences(std::string_view text) const;
    // The matches of one word's pattern, as a left-to-right search over the whole text finds them.
    std::vector<RegexPattern::Match> MatchesOf(std::size_t word, std::string_view text,
                                               const std::vector<std::size_t>& occurrences) const;

    std::vector<WD> words_;
    std::vector<TrieNode> trie_;
    // Words with letters beyond ASCII, whose other cases the tree cannot know: searched whole.
    std::vector<bool> searchedWhole_;
    std::map<std::string, std::string, std::less<>> descriptions_;
    int nextID_ = 0;
};

} // namespace Morvanel::UI::DocSystem
