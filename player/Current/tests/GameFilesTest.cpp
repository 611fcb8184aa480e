// The game's shipped data files, applied as the player applies them at start-up.
#include "Current/Settings.h"
#include "Current/UserSettings.h"
#include "Current/tests/PackageFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Morvanel::UI {
namespace {

using ::testing::IsEmpty;

class GameFilesTest : public Current::PackageFixture {
protected:
    // Adds game/GameFiles/<name> to the package; false when the game's file is not there.
    bool UseShippedFile(const std::string& name) {
        const std::filesystem::path path = std::filesystem::path(VELLAMORE_GAME_FILES_DIR) / name;
        // Binary mode keeps the bytes as they are, line ends included.
        std::ifstream file(path, std::ios::binary);
        // The callers turn false into a skipped test, so the suite still runs where the game's
        // files are absent.
        if (!file) return false;
        std::ostringstream text;
        text << file.rdbuf();
        UseGameFile("GameFiles/" + name, text.str());
        return true;
    }
};

TEST_F(GameFilesTest, ShippedSettingsApplyWithoutUnknownKeys) {
    if (!UseShippedFile("Settings.xml")) GTEST_SKIP() << "the game's Settings.xml is not there";
    Settings::Init();
    // Init writes a console line for each key it does not know, so an empty log means every
    // shipped key was recognised.
    EXPECT_THAT(console_.Lines, IsEmpty());
    EXPECT_EQ(Settings::BookWidth, 825);
    // Init derives both sizes by taking 35 off the inner content width and 13 off the height, so
    // these values correspond to 350 and 470 in the file.
    EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, 315);
    EXPECT_EQ(Settings::BookPageInnerInnerContentHeight, 457);
    EXPECT_EQ(Settings::WaitMessages, "Please wait.|Please wait..|Please wait...");
    EXPECT_FALSE(Settings::FirstProtagonistName.empty());
    EXPECT_FALSE(Settings::SecondProtagonistName.empty());
}

TEST_F(GameFilesTest, ShippedFontsAreAllOffered) {
    if (!UseShippedFile("Fonts.xml")) GTEST_SKIP() << "the game's Fonts.xml is not there";
    UserSettings::InitAvailableFontDefs();
    const auto& fonts = UserSettings::AvailableFontDefs();
    // Stops the test on a wrong count, since front and back need a list that is not empty.
    ASSERT_EQ(fonts.size(), 9u);
    EXPECT_EQ(fonts.front().FontFamily, "Arial");
    EXPECT_EQ(fonts.back().FontFamily, "Verdana");
    // An entry with a font file of its own would break this check.
    for (const auto& font : fonts)
        EXPECT_EQ(font.Source, "") << font.Title;
}

} // namespace
} // namespace Morvanel::UI
