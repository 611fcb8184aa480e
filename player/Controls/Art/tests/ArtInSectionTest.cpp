// Spot art of the story text laid out by the document's sections with the art table's pictures.
#include "Controls/Art/Art.h"
#include "Controls/Art/ArtPictureSource.h"
#include "Current/Application.h"
#include "DocSystem/tests/DocumentFixture.h"
#include "toolkit/core/Image.h"
#include "toolkit/core/StackPanel.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls {
namespace {

// Lays out story markup through the document's own sections while the pictures come from a small
// art table held in memory. The constructor installs that table as the entry point's resource
// package, and LayoutWithArtTable hands each section the address of the fixture's one picture
// source. ArtIn then picks the Art control out of a section's grid, so that a test can compare its
// size, margin and column with the table's entry.
class ArtInSectionTest : public DocSystem::Testing::DocumentFixture {
protected:
    ArtInSectionTest() {
        Current::Application::SetEntryPointAssembly(std::make_shared<const Current::ResourcePackage>(
            "Vellamore",
            std::vector<Current::ResourcePackage::Resource>{{"Vellamore.GameFiles.Arts.xml", R"(<Arts>
                <Art ID="SpotArt_Island" Path="Images/spot_island.png" Width="280" Height="182" Margin="0,0,0,40" />
                <Art ID="Beacon" Path="Images/beacon.png" Width="100" Height="50" Margin="0,0,10,0" Align="Right" />
            </Arts>)"}}));
    }

    std::vector<std::shared_ptr<DocSystem::Section>> LayoutWithArtTable(std::string_view markup) {
        DocSystem::LumoXmlElementCollection collection(markup, 340);
        std::vector<std::shared_ptr<DocSystem::Section>> sections;
        // Each pass must take something off the collection, as the loop ends only when nothing is
        // left in it.
        while (!collection.Empty()) {
            auto section =
                std::make_shared<DocSystem::Section>(DocSystem::LayoutServices{&pictures_, nullptr, nullptr});
            section->Process(collection);
            // An empty content section is dropped, so that index 0 in the tests is the first
            // section with something to show. The type is tested too, so a section of another type
            // stays whatever IsEmpty says.
            if (section->Type() == DocSystem::SectionType::Content && section->IsEmpty()) continue;
            sections.push_back(section);
        }
        return sections;
    }

    static const Art* ArtIn(const toolkit::Grid& grid) {
        for (const auto& child : grid.Children())
            if (const auto* art = dynamic_cast<const Art*>(child.get())) return art;
        return nullptr;
    }

    const ArtPictureSource pictures_;
};

TEST_F(ArtInSectionTest, CentredSpotArtTakesItsRoomWithTheMargin) {
    const auto sections = LayoutWithArtTable(
        "<paragraph><Art ID=\"SpotArt_Island\" />The island of Vellamore lies off the coast.</paragraph>");
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections[0]->Type(), DocSystem::SectionType::ArtOnly);
    // The picture's height of 182 and its bottom margin of 40 make 222.
    EXPECT_EQ(sections[0]->Height(), 222);
    for (const auto& grid : {BookCopy(*sections[0]).HostGrid(), sections[0]->HostGridScroll()}) {
        const Art* art = ArtIn(*grid);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->Width(), 280);
        EXPECT_EQ(art->Margin().Bottom, 40);
        ASSERT_EQ(art->LayoutRoot()->Children().Count(), 1u);
        // The table says "Images/spot_island.png"; the source is that path in lower case under the
        // package's resource folder.
        EXPECT_EQ(dynamic_cast<const toolkit::Image&>(*art->LayoutRoot()->Children()[0]).Source(),
                  "/resources/vellamore/images/spot_island.png");
    }
    EXPECT_NE(sections[1]->Text().find("The island"), std::string::npos);
}

TEST_F(ArtInSectionTest, TextStandsBesideRightAlignedArt) {
    const auto sections = LayoutWithArtTable("<paragraph><Art ID=\"Beacon\" />The lamp turns and turns above "
                                             "the black water of the bay.</paragraph>");
    ASSERT_FALSE(sections.empty());
    const toolkit::Grid& grid = *BookCopy(*sections[0]).HostGrid();
    ASSERT_EQ(grid.ColumnDefinitions().size(), 2u);
    // The art column takes the picture's 100 and its right margin of 10, and the text keeps the
    // rest of the layout width: 340 - 110 = 230.
    EXPECT_EQ(grid.ColumnDefinitions()[0].Value, 230);
    EXPECT_EQ(grid.ColumnDefinitions()[1].Value, 110);
    const Art* art = ArtIn(grid);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GridColumn(), 1);
    EXPECT_EQ(art->Align, ArtAlign::Right);
    // Only a lower bound, since the text beside the picture may run taller than its 50.
    EXPECT_GE(sections[0]->Height(), 50);
}

} // namespace
} // namespace Morvanel::UI::Controls
