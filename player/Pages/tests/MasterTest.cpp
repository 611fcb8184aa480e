/*
 * Shows the main page on a headless host, then reads the master page's root transform and the
 * console log to check how the book is fitted to the host's size. The last test instead makes a
 * page from a broken settings resource.
 */
#include "PagesFixture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Testing {
namespace {

class MasterTest : public PagesFixture {};

TEST_F(MasterTest, TheBookIsScaledToFitAndCentredHorizontally) {
    struct Case {
        toolkit::Size host;
        double scale, offset;
    };
    page_ = std::make_shared<Page>();
    app_.Show(page_);
    // The numbers fit a book of 825x600: the scale is the smaller of width/825 and height/600, and
    // the offset is half the width left over. 1650x600 gives min(2, 1) = 1 and (1650 - 825) / 2 =
    // 412.5.
    for (const Case& c : {Case{{1650, 600}, 1, 412.5}, Case{{412.5, 600}, 0.5, 0}, Case{{825, 1200}, 1, 0},
                          Case{{1650, 1200}, 2, 0}}) {
        app_.Resize(c.host);
        app_.RunPending();
        const toolkit::CompositeTransform& t = page_->MasterPage().RootTransform();
        EXPECT_DOUBLE_EQ(t.ScaleX, c.scale) << c.host.Width << "x" << c.host.Height;
        EXPECT_DOUBLE_EQ(t.ScaleY, c.scale);
        EXPECT_DOUBLE_EQ(t.TranslateX, c.offset) << c.host.Width << "x" << c.host.Height;
        EXPECT_DOUBLE_EQ(t.TranslateY, 0);
    }
    EXPECT_EQ(page_->MasterPage().Width(), 825);
    EXPECT_TRUE(Logged("[VEA] Page.Resize: 1650x1200 (Host=1650x1200)"));
}

TEST_F(MasterTest, WithoutResizingTheBookStaysUnscaled) {
    page_ = std::make_shared<Page>();
    // Set after the page is made, since that runs Settings.Init. At 1650x600 the scale is 1 either
    // way; the offset of 0 instead of 412.5 shows the difference.
    Settings::ResizingEnabled = false;
    app_.Show(page_);
    app_.Resize({1650, 600});
    app_.RunPending();
    EXPECT_DOUBLE_EQ(page_->MasterPage().RootTransform().ScaleX, 1);
    EXPECT_DOUBLE_EQ(page_->MasterPage().RootTransform().TranslateX, 0);
}

TEST_F(MasterTest, AHostWithoutSizeFallsBackToItsOwnSize) {
    page_ = std::make_shared<Page>();
    app_.Resize({0, 0});
    app_.Show(page_);
    // The page's own laid-out size (its content, the master surface) stands in for the host's.
    EXPECT_TRUE(Logged("[VEA] Page.Resize: 920x600 (Host=0x0)"));
    EXPECT_GT(page_->MasterPage().RootTransform().ScaleX, 0);
}

TEST_F(MasterTest, ABadSettingsFileIsLoggedAndStartUpGoesOn) {
    // Replaces the fixture's package, so it must come before the page is made. The XML is cut
    // short and there is no Arts.xml, hence the two failures expected in the log.
    Current::Application::SetEntryPointAssembly(std::make_shared<const Current::ResourcePackage>(
        "Vellamore",
        std::vector<Current::ResourcePackage::Resource>{{"Vellamore.GameFiles.Settings.xml", "<x"}}));
    page_ = std::make_shared<Page>();
    EXPECT_TRUE(Logged("[VEA] Settings.Init FAILED: "));
    EXPECT_TRUE(Logged("[VEA] SpotArt.Init FAILED: "));
}

} // namespace
} // namespace Morvanel::UI::Testing
