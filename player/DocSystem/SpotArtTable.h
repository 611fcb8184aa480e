#pragma once

#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

class SpotArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The spot-art entries of the art table: pictures inserted before (or instead of) given passages.
class SpotArtTable {
public:
    struct Entry {
        std::string ArtID;
        std::string TextMatch;
        bool ShowText = true;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Adds every Art element with a TextMatch attribute, in document order. Throws SpotArtError at an
    // element without ID, with a repeated ID or with a ShowText other than true/false; the entries
    // added before it stay.
    void Load(std::string_view artsXml);
    void Load(const pugi::xml_document& document);

    const std::vector<Entry>& Entries() const { return entries_; }

    // Each entry in table order replaces every occurrence of its match text by the art tag followed by
    // the text (or the tag alone); later entries see the text as changed by earlier ones. Only the
    // markup's text runs are searched, as the reader sees them: never a tag or its attributes.
    std::string InsertSpotArt(std::string_view markup) const;

    static std::string ArtTag(std::string_view artID);

private:
    std::string InsertIntoText(std::string_view run) const;

    std::vector<Entry> entries_;
};

} // namespace Morvanel::UI::DocSystem
