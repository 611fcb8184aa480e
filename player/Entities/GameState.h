#pragma once

#include <string>
#include <string_view>

namespace Morvanel::UI::Entities {

// The transcript of the running game: the story markup shown so far, with the command lines the
// story page adds, in arrival order. A saved game keeps it to rebuild the book on restore.
class GameState {
public:
    const std::string& LumoXml() const { return _lumoXml; }
    // Appends markup with no separator.
    void LumoXmlAdd(std::string_view markup) { _lumoXml += markup; }
    void LumoXmlClear() { _lumoXml.clear(); }

private:
    std::string _lumoXml;
};

} // namespace Morvanel::UI::Entities
