/*
 * Loading turns Art elements into a list of entries, and insertion applies that list to the text
 * between the tags of some markup. Each text run is unescaped, cut into pieces of text and art
 * tags by one entry after another, then joined with only the text escaped again. Tags in the
 * markup are copied as they stand.
 */
#include "SpotArtTable.h"

#include "Helpers/Text.h"
#include "LumoXml.h"
#include "LumoXmlTokenizer.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Morvanel::UI::DocSystem {

namespace {

// Walks depth first and adds a parent before its children, which gives document order; an Art
// nested in another Art is found too.
void ArtElements(const pugi::xml_node& node, std::vector<pugi::xml_node>& found) {
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "Art") found.push_back(child);
        ArtElements(child, found);
    }
}

bool ParseShowText(const pugi::xml_attribute& attribute, const std::string& artID) {
    // A missing attribute means the text is shown, but one that is present and empty matches
    // neither word and throws.
    if (!attribute) return true;
    const auto value = Helpers::Text::Trim(attribute.value());
    if (Helpers::Text::EqualsIgnoreCase(value, "true")) return true;
    if (Helpers::Text::EqualsIgnoreCase(value, "false")) return false;
    throw SpotArtError("Art '" + artID + "': ShowText '" + attribute.value() + "' is not a boolean");
}

} // namespace

void SpotArtTable::Load(std::string_view artsXml) {
    pugi::xml_document document;
    const auto parsed =
        document.load_buffer(artsXml.data(), artsXml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) throw SpotArtError(std::string("Arts.xml is not readable XML: ") + parsed.description());
    Load(document);
}

void SpotArtTable::Load(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> arts;
    ArtElements(document, arts);
    for (const auto& art : arts) {
        const auto match = art.attribute("TextMatch");
        // Skipped before the ID checks, so art without a match text may lack an ID or repeat one.
        if (!match) continue;
        const auto id = art.attribute("ID");
        if (!id) throw SpotArtError(std::string("Art with TextMatch '") + match.value() + "' has no ID");
        const std::string artID = id.value();
        // The search covers entries from earlier loads too, so loading the same document twice
        // into one table throws.
        if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.ArtID == artID; }))
            throw SpotArtError("Art '" + artID + "' occurs twice");
        entries_.push_back({artID, match.value(), ParseShowText(art.attribute("ShowText"), artID)});
    }
}

std::string SpotArtTable::InsertSpotArt(std::string_view markup) const {
    if (entries_.empty()) return std::string(markup);
    std::string result;
    result.reserve(markup.size());
    for (const LumoXmlToken& token : LumoXmlTokenizer::Tokens(markup))
        result += token.IsTag() ? std::string(token.Markup) : InsertIntoText(token.Markup);
    return result;
}

std::string SpotArtTable::InsertIntoText(std::string_view run) const {
    // The run as the reader sees it, cut into text and the art tags put in so far: a later entry
    // searches only the text, never an inserted tag.
    struct Piece {
        std::string Text;
        bool IsArt = false;
    };
    // Unescaping first lets a match text containing "&" find "&amp;" in the markup.
    std::vector<Piece> pieces{{LumoXml::Unescape(run)}};
    bool changed = false;
    for (const auto& entry : entries_) {
        // An empty text would be found at once without moving the search forward, so the loop
        // below would never end.
        if (entry.TextMatch.empty()) continue;
        std::vector<Piece> next;
        for (Piece& piece : pieces) {
            std::size_t done = 0;
            // With the match "cat" in "a cat, a cat", hits at 2 and 9 move `done` to 5 and 12, and
            // the pieces are "a ", tag, "cat", ", a ", tag, "cat". An art piece starts at npos and
            // skips the loop.
            for (std::size_t at = piece.IsArt ? std::string::npos : piece.Text.find(entry.TextMatch);
                 at != std::string::npos; at = piece.Text.find(entry.TextMatch, done)) {
                if (at > done) next.push_back({piece.Text.substr(done, at - done)});
                next.push_back({ArtTag(entry.ArtID), true});
                if (entry.ShowText) next.push_back({entry.TextMatch});
                done = at + entry.TextMatch.size();
                changed = true;
            }
            // Zero means no hit, since a hit moves `done` by at least one character; the piece,
            // text or art, passes on whole.
            if (done == 0) {
                next.push_back(std::move(piece));
            } else if (done < piece.Text.size()) {
                next.push_back({piece.Text.substr(done)});
            }
        }
        pieces = std::move(next);
    }
    // Returning the original run keeps its escapes exactly as they were written.
    if (!changed) return std::string(run);
    std::string result;
    for (const Piece& piece : pieces)
        result += piece.IsArt ? piece.Text : LumoXml::Escape(piece.Text);
    return result;
}

std::string SpotArtTable::ArtTag(std::string_view artID) {
    return "<Art ID=\"" + std::string(artID) + "\" />";
}

} // namespace Morvanel::UI::DocSystem
