// The story document's picture source over the art table, and the game's own art table.
#include "ArtFixture.h"

#include "Controls/Art/ArtPictureSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Morvanel::UI::Controls {
namespace {

// Checks the picture source that hands Art controls to the story document, first over two
// hand-written entries and then over each entry of the game's own table. A test installs its table
// first, then asks CreateArt for an element with its alignment and WidthAndHeight for the room it
// needs.
class ArtPictureSourceTest : public ArtFixture {};

TEST_F(ArtPictureSourceTest, PicturesComeWithTheirEntrysAlignment) {
    UseArts(R"(<Art ID="Left" Path="Images/a.png" Width="100" Height="50" Margin="0,0,10,5" Align="left" />
               <Art ID="Link" LinkUrl="https://example.org/" LinkText="More" Align="Right" />)");
    const ArtPictureSource source;
    const DocSystem::ArtVisual left = source.CreateArt("Left");
    ASSERT_NE(dynamic_cast<Art*>(left.Element.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Art&>(*left.Element).ID(), "Left");
    EXPECT_EQ(left.Align, ArtAlign::Left);
    // Width 100 + 0 + 10 and height 50 + 0 + 5: the margin counts as part of the room.
    EXPECT_EQ(source.WidthAndHeight("Left"), (toolkit::Size{110, 55}));
    // A link is aligned inside its own box and stands centred.
    EXPECT_EQ(source.CreateArt("Link").Align, ArtAlign::Center);
    // An identifier without an entry still gives an element, centred by default, and is not an
    // error.
    EXPECT_EQ(source.CreateArt("Missing").Align, ArtAlign::Center);
    EXPECT_NE(source.CreateArt("Missing").Element, nullptr);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtPictureSourceTest, EveryEntryOfTheGamesTableLoads) {
    const std::filesystem::path path = std::filesystem::path(VELLAMORE_GAME_FILES_DIR) / "Arts.xml";
    std::ifstream file(path, std::ios::binary);
    if (!file) GTEST_SKIP() << "the game's Arts.xml is not there";
    std::ostringstream text;
    text << file.rdbuf();
    UseArtsFile(text.str());

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.str().c_str()));
    const ArtPictureSource source;
    int entries = 0;
    for (const pugi::xpath_node& node : document.select_nodes("//Art")) {
        const std::string id = node.node().attribute("ID").value();
        ++entries;
        // A fault while loading goes to the error handling and not to the caller, so errors_ is
        // looked at after the loop. WidthAndHeight throws instead and is checked here for each
        // entry.
        const DocSystem::ArtVisual visual = source.CreateArt(id);
        EXPECT_EQ(dynamic_cast<Art&>(*visual.Element).ID(), id);
        EXPECT_NO_THROW(source.WidthAndHeight(id)) << id;
    }
    // Without this, a table with no entries would pass with nothing checked.
    EXPECT_GT(entries, 0);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(source.WidthAndHeight("SpotArt_Island"), (toolkit::Size{280, 222}));
}

} // namespace
} // namespace Morvanel::UI::Controls
