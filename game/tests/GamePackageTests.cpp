// The game package's embedded resources: the story image accessor and the data files the player
// finds through the running application's package.
#include "Current/Application.h"
#include "GameFiles/GameFile.h"
#include "GamePackage.h"
#include "tests/ResetPlayerState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using Morvanel::UI::Current::Application;
using Vellamore::GameFiles::GameFile;

namespace {

// Opened as binary so that no line end is translated, since the results are compared byte for byte
// with the embedded data.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the most significant byte first: 00 00 01 2C gives 256 + 44 = 300. Each high byte is
// widened before its shift, as a byte promoted to int could be shifted into the sign bit. The
// caller must make sure that at + 3 is within the vector.
std::uint32_t BigEndianWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

} // namespace

TEST(GameFile, StoryImageIsGlulxOfTheLengthItsHeaderGives) {
    const std::vector<std::uint8_t>& image = GameFile::vea_v1_07e();
    // A Glulx header is 36 bytes long, so the reads of the first four bytes and of the word at 12
    // stay in range.
    ASSERT_GE(image.size(), 36u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "Glul");
    // EXTSTART: the length of the image file.
    EXPECT_EQ(BigEndianWord(image, 12), image.size());
    EXPECT_EQ(std::string(image.begin(), image.end()), ReadFile(VELLAMORE_STORY_IMAGE));
    EXPECT_EQ(&GameFile::vea_v1_07e(), &image); // read once and kept
}

TEST(GamePackage, DataFilesAreTheSourceFilesUnderTheirResourceNames) {
    const auto& package = Vellamore::GamePackage();
    EXPECT_EQ(package->Name(), "Vellamore");
    for (const char* file :
         {"Settings.xml", "Arts.xml", "Fonts.xml", "WordDefinition.xml", "Manual.xml", "Map.xml"}) {
        SCOPED_TRACE(file);
        // Resource names use dots where a path has slashes, such as Vellamore.GameFiles.Map.xml.
        const auto data = package->Open(std::string("Vellamore.GameFiles.") + file);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(std::string(*data), ReadFile(std::string(VELLAMORE_GAME_FILES_DIR) + "/" + file));
    }
}

TEST(GamePackage, PlayerFindsTheDataFilesBeforeTheGameAssemblyIsSet) {
    // The entry point package is static state of Application, hence the reset on both sides of the
    // test.
    Morvanel::UI::ResetPlayerState();
    Application::SetEntryPointAssembly(Vellamore::GamePackage());
    EXPECT_EQ(Application::LoadResourceXml("GameFiles/Settings.xml")
                  .child("Settings")
                  .select_nodes("Setting")
                  .size(),
              33u);
    // The same kind of path written with a backslash has to find its resource too.
    EXPECT_TRUE(Application::LoadResourceXml("GameFiles\\Arts.xml").child("Arts"));
    Morvanel::UI::ResetPlayerState();
}
