/*
 * Checks how Application finds and parses packaged files, builds resource paths, detects the
 * platform and fetches drawings. Most tests first give the fixture a package, through UseGameFile
 * or an assembly of their own, and then compare what the lookup returns. The drawing tests also
 * need a headless app, because their results arrive only once its pending work has run.
 */
#include "Current/Application.h"

#include "Current/tests/PackageFixture.h"
#include "Current/tests/PlatformBackend.h"
#include "Helpers/Errors.h"
#include "toolkit/core/Grid.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Current {
namespace {

class ApplicationTest : public PackageFixture {};

constexpr const char* kSettings = R"(<Settings><Setting Key="BookWidth" Value="825"/></Settings>)";

std::string RootName(const pugi::xml_document& document) {
    return document.document_element().name();
}

TEST_F(ApplicationTest, FindsTheGameFileThroughTheApplicationPackage) {
    UseGameFile("GameFiles/Settings.xml", kSettings);
    // With no game assembly set, the document can only have come from the application package.
    EXPECT_EQ(Application::GameAssembly(), nullptr);
    EXPECT_EQ(RootName(Application::LoadResourceXml("GameFiles/Settings.xml")), "Settings");
    // A path with a backslash must find the same resource as one with a slash.
    EXPECT_EQ(RootName(Application::LoadResourceXml("GameFiles\\Settings.xml")), "Settings");
}

TEST_F(ApplicationTest, GameAssemblyWinsOverTheApplicationPackage) {
    UseGameFile("GameFiles/Fonts.xml", "<Application/>");
    // The same file exists in both packages with different root elements, so the root's name tells
    // which one was read.
    Application::SetGameAssembly(Package({{"Game.GameFiles.Fonts.xml", "<Game/>"}}));
    EXPECT_EQ(RootName(Application::LoadResourceXml("GameFiles/Fonts.xml")), "Game");
}

TEST_F(ApplicationTest, SuffixRuleIgnoresCaseAndTakesTheFirstListed) {
    // Both names end in ".GameFiles.Settings.xml" when case is ignored. The second matches the
    // case exactly, yet the first must win because it is listed first.
    Application::SetEntryPointAssembly(Package({{"Other.gamefiles.settings.XML", "<First/>"},
                                                {"Vellamore.Data.GameFiles.Settings.xml", "<Second/>"}}));
    EXPECT_EQ(RootName(Application::LoadResourceXml("GameFiles/Settings.xml")), "First");
}

TEST_F(ApplicationTest, SuffixMustStartAtADot) {
    // The name does end in "GameFiles.Settings.xml", but the character before it is "y" and not a
    // dot, so it must not match.
    Application::SetEntryPointAssembly(Package({{"Vellamore.MyGameFiles.Settings.xml", "<X/>"}}));
    EXPECT_THROW(Application::LoadResourceXml("GameFiles/Settings.xml"), Helpers::FileNotFoundError);
}

TEST_F(ApplicationTest, MissingFileListsEveryResource) {
    UseGameFile("GameFiles/Arts.xml", "<Arts/>");
    UseGameFile("GameFiles/Fonts.xml", "<Fonts/>");
    try {
        Application::LoadResourceXml("GameFiles/Manual.xml");
        // Reached only when the load does not throw, which would otherwise let the test pass
        // without checking the message.
        FAIL();
    } catch (const Helpers::FileNotFoundError& e) {
        // The whole text is compared, so the tried name with its dots, the order of the list and
        // its separators are all fixed by this test.
        EXPECT_STREQ(e.what(), "Embedded resource not found: GameFiles/Manual.xml (tried "
                               "Vellamore.GameFiles.Manual.xml). Available: Vellamore.GameFiles.Arts.xml, "
                               "Vellamore.GameFiles.Fonts.xml");
    }
}

TEST_F(ApplicationTest, XmlErrorsAndByteOrderMark) {
    // The end tag closes Settings while Setting is still open, so the text is not well-formed.
    UseGameFile("GameFiles/Bad.xml", "<Settings><Setting></Settings>");
    EXPECT_THROW(Application::LoadResourceXml("GameFiles/Bad.xml"), Helpers::XmlError);
    // The first three bytes are the UTF-8 byte order mark, which must not disturb parsing. C3 A9
    // is one accented letter in UTF-8 and must come back as the same two bytes.
    UseGameFile("GameFiles/Bom.xml", "\xEF\xBB\xBF<Fonts T=\"\xC3\xA9\"/>");
    const pugi::xml_document document = Application::LoadResourceXml("GameFiles/Bom.xml");
    EXPECT_STREQ(document.document_element().attribute("T").value(), "\xC3\xA9");
}

TEST_F(ApplicationTest, ResourcePaths) {
    UseGameFile("x", "<x/>");
    EXPECT_EQ(Application::ResBasePath(), "/Vellamore;component/");
    EXPECT_EQ(Application::GetResPath("/Images/a.png"), "/Vellamore;component/Images/a.png");
    EXPECT_EQ(Application::GetResPath("Images/a.png"), "/Vellamore;component/Images/a.png");
    // Just one leading slash is dropped before the base path is put in front, so the second one of
    // "//a" remains.
    EXPECT_EQ(Application::GetResPath("//a"), "/Vellamore;component//a");
}

TEST_F(ApplicationTest, PicturesAreServedUnderTheLowerCasedPackagePath) {
    UseGameFile("x", "<x/>");
    EXPECT_EQ(Application::GetImageBitmap("Images/OpenBook.jpg"), "/resources/vellamore/images/openbook.jpg");
    EXPECT_EQ(Application::GetImageBitmap("/Images/a.png"), "/resources/vellamore/images/a.png");
    EXPECT_EQ(Application::ResourceUrl("/Game;component/Maps/M.xaml"), "/resources/game/maps/m.xaml");
    // A path without ";component/" is returned as it is; the others lose that part, gain
    // "/resources/" and are lower-cased.
    EXPECT_EQ(Application::ResourceUrl("/libs/x.js"), "/libs/x.js");
}

TEST(PlatformTest, DetectsFromTheBrowserText) {
    // "Mac Linux" shows that Mac is tested before Linux, and "linux" that case matters. Text that
    // matches nothing, the empty one included, counts as Windows.
    const std::pair<const char*, Platform> cases[] = {
        {"MacIntel", Platform::Mac},       {"Linux x86_64", Platform::Linux}, {"Mac Linux", Platform::Mac},
        {"FreeBSD Unix", Platform::Linux}, {"Win32", Platform::Windows},      {"", Platform::Windows},
        {"linux", Platform::Windows},
    };
    for (const auto& [text, platform] : cases)
        EXPECT_EQ(Application::PlatformFromText(text), platform) << text;
}

TEST_F(ApplicationTest, PlatformIsDetectedOnceAndKept) {
    PlatformHost page("MacIntel");
    EXPECT_EQ(Application::Platform(), Platform::Mac);
    EXPECT_EQ(Application::Platform(), Platform::Mac);
    // The count of reads proves that the second answer came from the kept value and not from
    // asking the page again.
    EXPECT_EQ(page.backend.Reads, 1);
}

TEST_F(ApplicationTest, PlatformWithoutAPageIsWindows) {
    EXPECT_EQ(Application::Platform(), Platform::Windows);
}

TEST_F(ApplicationTest, DrawingsAreFetchedAndParsed) {
    UseGameFile("x", "<x/>");
    toolkit::headless::HeadlessApp app;
    app.Show(std::make_shared<toolkit::Grid>());
    // The file is registered under the lower-cased path, although the request below spells it
    // "Maps/Map.xaml".
    app.Backend().AddFile("/resources/vellamore/maps/map.xaml",
                          R"(<UserControl><Grid x:Name="MapRoot" Width="20" Height="10"/></UserControl>)");
    toolkit::ElementPtr drawing;
    Application::GetImageXamlAsync("Maps/Map.xaml", [&](toolkit::ElementPtr element) { drawing = element; });
    // Still null here, because the callback must not run inside the call itself; RunPending
    // delivers it.
    EXPECT_EQ(drawing, nullptr);
    app.RunPending();
    ASSERT_NE(drawing, nullptr);
}

TEST_F(ApplicationTest, MissingDrawingFailsOnTheLaterTurn) {
    UseGameFile("x", "<x/>");
    toolkit::headless::HeadlessApp app;
    app.Show(std::make_shared<toolkit::Grid>());
    std::vector<std::string> failures;
    // The failure surfaces as an unhandled exception of the host, not as a throw from the call, so
    // the handler has to be attached before the pending work runs.
    app.GetHost().UnhandledException += [&](toolkit::UnhandledExceptionEventArgs& args) {
        failures.push_back(args.Message);
        args.Handled = true;
    };
    bool called = false;
    Application::GetImageXamlAsync("Maps/None.xaml", [&](toolkit::ElementPtr) { called = true; });
    app.RunPending();
    EXPECT_FALSE(called);
    ASSERT_EQ(failures.size(), 1u);
    // The message must name the path that was fetched, in its lower-cased form.
    EXPECT_NE(failures[0].find("/resources/vellamore/maps/none.xaml"), std::string::npos) << failures[0];
}

} // namespace
} // namespace Morvanel::UI::Current
