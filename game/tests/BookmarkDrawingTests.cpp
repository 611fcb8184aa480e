/*
 * Loads the contents bookmark's drawing through the toolkit's own XAML reader and checks the tree
 * that comes out: a user control holding a grid with three named children in a fixed order.
 */
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/XamlReader.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadDrawing() {
    std::ifstream in(std::string(VELLAMORE_GAME_IMAGES_DIR) + "/bookmarktoc.xaml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The contents bookmark is fetched and read at run time by the toolkit's drawing reader.
TEST(BookmarkDrawing, TheToolkitReadsItIntoATabAnEdgeAndACaption) {
    toolkit::headless::HeadlessApp app({200, 200});
    const std::string xaml = ReadDrawing();
    // A file that can't be opened reads as empty text, so a wrong path fails here and not inside
    // the reader.
    ASSERT_FALSE(xaml.empty());
    toolkit::ElementPtr root = toolkit::XamlReader::Load(xaml);
    auto* control = root->As<toolkit::UserControl>();
    ASSERT_NE(control, nullptr);
    auto* layout = control->Content()->As<toolkit::Grid>();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Cursor(), toolkit::Cursor::Hand);
    // Asserted before the children are indexed, as there must be three to look at.
    ASSERT_EQ(layout->Children().Count(), 3u);
    EXPECT_EQ(layout->Children()[0]->Name(), "BookmarkPath");
    EXPECT_EQ(layout->Children()[1]->Name(), "BookmarkRect");
    EXPECT_EQ(layout->Children()[2]->Name(), "BookmarkText");
}

} // namespace
