#pragma once

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Vellamore::Tests {

inline std::string GameFilePath(const std::string& name) {
    return std::string(VELLAMORE_GAME_FILES_DIR) + "/" + name;
}

// Parses one of the game's data files; a file that does not parse fails the calling test.
inline pugi::xml_document LoadGameFile(const std::string& name) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(GameFilePath(name).c_str());
    if (!result) throw std::runtime_error(name + ": " + result.description());
    return doc;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The story source with every run of white space made one space, as the compiler prints its strings.
inline std::string StorySourceText() {
    std::string out;
    for (const char c : ReadText(VELLAMORE_STORY_SOURCE)) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

} // namespace Vellamore::Tests
