/*
 * Tags glossary words in a text by running one substitution per word, each on the result of the
 * one before. LoadWords supplies the words longest first, so a phrase is wrapped whole before a
 * shorter word inside it gets its own tag. Substitute does the PCRE2 work, ignoring case and
 * growing its buffer as needed.
 */
#include "GlossaryTagging.h"

#include "GameFiles.h"

#include <pcre2.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Vellamore::Tests {

namespace {

struct Word {
    std::string Text;
    std::string Id;
};

std::vector<Word> LoadWords() {
    const pugi::xml_document doc = LoadGameFile("WordDefinition.xml");
    std::vector<Word> words;
    int id = 0;
    for (const pugi::xpath_node& entry : doc.select_nodes("//WordDef")) {
        for (const pugi::xpath_node& word : entry.node().select_nodes(".//Word"))
            words.push_back({word.node().text().get(), std::to_string(id)});
        // The ID is the entry's position in the file, shared by all its words. Reordering WordDefs
        // changes the IDs.
        ++id;
    }
    // Stable, so words of equal length keep their file order.
    std::stable_sort(words.begin(), words.end(),
                     [](const Word& a, const Word& b) { return a.Text.size() > b.Text.size(); });
    return words;
}

std::string Substitute(const std::string& text, const std::string& pattern, const std::string& replacement) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), PCRE2_ZERO_TERMINATED,
                                     PCRE2_CASELESS | PCRE2_UTF, &error, &offset, nullptr);
    if (code == nullptr) throw std::runtime_error("bad pattern " + pattern);
    std::string out(text.size() * 2 + 256, '\0');
    for (;;) {
        PCRE2_SIZE length = out.size();
        const int rc =
            pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                             PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, nullptr,
                             reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                             reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        // With the overflow flag set, length now holds the size needed, so the next round fits.
        if (rc == PCRE2_ERROR_NOMEMORY) {
            out.resize(length);
            continue;
        }
        pcre2_code_free(code);
        if (rc < 0) throw std::runtime_error("substitution failed");
        out.resize(length);
        return out;
    }
}

} // namespace

std::string TagGlossaryWords(const std::string& text) {
    static const std::vector<Word> words = LoadWords();
    std::string tagged = text;
    for (const Word& word : words) {
        // Punctuation is taken into the tag, so "lamp." is wrapped with its full stop, while
        // "lamp's" and "lamp-post" are left alone. The outer look-arounds spare a word right after
        // "<" or right before ">".
        const std::string pattern = "(?<!<)(\"?)(\\b" + word.Text + "\\b[,.:;?!]|\\b" + word.Text +
                                    "\\b)(?!')(?!-)(?(1)(?<=.{0})(\"?))(?!>)";
        tagged = Substitute(tagged, pattern, "<WordDef ID=\"" + word.Id + "\">$0</WordDef>");
    }
    return tagged;
}

} // namespace Vellamore::Tests
