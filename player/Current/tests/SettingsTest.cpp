/*
 * Checks how Settings::Init lays the game's Settings.xml over built-in defaults, how a bad file or
 * value ends it, and how the restart flag is kept in the preference store instead. UseSettings
 * puts a body of Setting elements into the package; Init then applies them in document order and
 * derives the inner content sizes last. The settings are static and Init does not put defaults
 * back, so a test that loads several bodies has to clear whatever the earlier ones left.
 */
#include "Current/Settings.h"

#include "Current/tests/PackageFixture.h"
#include "Helpers/Errors.h"

#include <gmock/gmock.h>

namespace Morvanel::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SettingsTest : public Current::PackageFixture {
protected:
    // Each call adds one more Settings.xml to files_ and does not replace the earlier one, so
    // clear files_ before loading a second body.
    void UseSettings(const std::string& body) {
        UseGameFile("GameFiles/Settings.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>" + body + "</Settings>");
    }
};

TEST_F(SettingsTest, BuiltInDefaults) {
    EXPECT_EQ(Settings::BackgroundColor, "");
    EXPECT_EQ(Settings::BookWidth, 0);
    EXPECT_EQ(Settings::VersionText, "Version: 1.08.20260312");
    EXPECT_TRUE(Settings::LogEnabled);
    EXPECT_EQ(Settings::StoryID, 1);
    EXPECT_TRUE(Settings::UseIndents);
    EXPECT_FALSE(Settings::UseNewLineAfterParagraph);
    EXPECT_EQ(Settings::ScrollSpeed, 50);
    EXPECT_TRUE(Settings::AutoOpenBookCover);
    EXPECT_EQ(Settings::PageGripSize, 40);
    EXPECT_TRUE(Settings::ResizingEnabled);
    EXPECT_EQ(Settings::PagingMechanism, Settings::PagingMechanismType::StaticPageCreateBackPages);
    EXPECT_TRUE(Settings::CenterHeadline);
    EXPECT_FALSE(Settings::UseRealPageNumbers);
    EXPECT_EQ(Settings::SaveGameDirectory, "Directory");
    EXPECT_EQ(Settings::MaxBackPages, 0);
    EXPECT_EQ(Settings::HeadlineOffset, 35);
    EXPECT_FALSE(Settings::IsDesktopVersion);
    EXPECT_FALSE(Settings::CloseWindowOnQuit);
    // Zero rather than -35, because the derived sizes are worked out by Init, which has not run
    // here.
    EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, 0);
}

TEST_F(SettingsTest, GameFileOverridesAndDerivesTheInnerSizes) {
    UseSettings(R"(
        <Setting Key="BackgroundColor" Value="#FFFFFFFF"/>
        <Setting Key="BookWidth" Value="825"/>
        <Setting Key="BookPageHeight" Value="538"/>
        <Setting Key="BookPageInnerContentWidth" Value="350"/>
        <Setting Key="BookPageInnerContentHeight" Value="470"/>
        <Setting Key="AdditionalWidthForTextLines" Value="25.5"/>
        <Setting Key="LogEnabled" Value="False"/>
        <Setting Key="ScrollSpeed" Value="100"/>
        <Setting Key="TOCs" Value="Map|Hints|Transcript|Settings|Quit"/>
        <Setting Key="PagingMechanism" Value="StaticPageCreateBackPages"/>
        <Setting Key="UseRealPageNumbers" Value="True"/>
        <Setting Key="SaveGameDirectory" Value="VellamoreSaveFiles"/>
        <Setting Key="QuitUrl" Value=""/>
        <Setting Key="StoryID" Value="1"/>)");
    Settings::Init();
    EXPECT_EQ(Settings::BackgroundColor, "#FFFFFFFF");
    EXPECT_EQ(Settings::BookWidth, 825);
    EXPECT_EQ(Settings::BookPageHeight, 538);
    EXPECT_EQ(Settings::AdditionalWidthForTextLines, 25.5);
    EXPECT_FALSE(Settings::LogEnabled);
    EXPECT_EQ(Settings::ScrollSpeed, 100);
    EXPECT_EQ(Settings::TOCs, "Map|Hints|Transcript|Settings|Quit");
    EXPECT_TRUE(Settings::UseRealPageNumbers);
    EXPECT_EQ(Settings::SaveGameDirectory, "VellamoreSaveFiles");
    // 350 - 35 = 315 for the width and 470 - 13 = 457 for the height.
    EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, 315);
    EXPECT_EQ(Settings::BookPageInnerInnerContentHeight, 457);
    EXPECT_EQ(Settings::HeadlineOffset, 35); // not in the file
    EXPECT_THAT(console_.Lines, IsEmpty());
}

TEST_F(SettingsTest, FileWithoutSettingsKeepsDefaultsAndDerivesFromZero) {
    UseSettings("");
    Settings::Init();
    EXPECT_EQ(Settings::VersionText, "Version: 1.08.20260312");
    // The subtraction is not clamped: with no sizes in the file it gives 0 - 35 = -35 and 0 - 13 =
    // -13.
    EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, -35);
    EXPECT_EQ(Settings::BookPageInnerInnerContentHeight, -13);
}

TEST_F(SettingsTest, FlagsInAnyCase) {
    // Letter case does not matter, and neither do blanks around the word, as the last case shows.
    const std::pair<const char*, bool> cases[] = {
        {"True", true},   {"TRUE", true},   {"true", true},   {"tRuE", true},
        {"False", false}, {"FALSE", false}, {"false", false}, {" True ", true},
    };
    for (const auto& [text, expected] : cases) {
        files_.clear();
        // Starting from the opposite value proves that Init wrote the flag and did not merely
        // leave it as it was.
        Settings::UseIndents = !expected;
        UseSettings(std::string(R"(<Setting Key="UseIndents" Value=")") + text + R"("/>)");
        Settings::Init();
        EXPECT_EQ(Settings::UseIndents, expected) << text;
    }
}

TEST_F(SettingsTest, BadValueEndsInitAtThatElement) {
    // Flags take words, not 1; numbers take no comma; StoryID takes no fraction; and Scroll is not
    // the name of a paging mechanism.
    const std::pair<const char*, const char*> cases[] = {
        {"UseIndents", "yes"}, {"UseIndents", "1"}, {"BookWidth", "wide"},
        {"BookWidth", "8,25"}, {"StoryID", "1.5"},  {"PagingMechanism", "Scroll"},
    };
    for (const auto& [key, value] : cases) {
        // Without this the 381 from the previous case would still be there, and the check on the
        // first element would prove nothing.
        Settings::ResetToDefaults();
        files_.clear();
        // The bad element stands between two good ones. The one before it stays applied (381), the
        // one after it is never reached (still 50), and the derivation at the end does not run
        // (still 0, not -35).
        UseSettings(std::string(R"(<Setting Key="BookPageWidth" Value="381"/><Setting Key=")") + key +
                    R"(" Value=")" + value + R"("/><Setting Key="ScrollSpeed" Value="100"/>)");
        EXPECT_ANY_THROW(Settings::Init()) << key << "=" << value;
        EXPECT_EQ(Settings::BookPageWidth, 381) << key << "=" << value;
        EXPECT_EQ(Settings::ScrollSpeed, 50) << key << "=" << value;
        EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, 0) << key << "=" << value;
    }
}

TEST_F(SettingsTest, NumbersThatAreNotNumbersAreNumberErrors) {
    UseSettings(R"(<Setting Key="MaxBackPages" Value="many"/>)");
    EXPECT_THROW(Settings::Init(), Helpers::NumberFormatError);
}

TEST_F(SettingsTest, PagingMechanismByNameInAnyCase) {
    UseSettings(R"(<Setting Key="PagingMechanism" Value="createnewpages"/>)");
    Settings::Init();
    EXPECT_EQ(Settings::PagingMechanism, Settings::PagingMechanismType::CreateNewPages);
}

TEST_F(SettingsTest, UnknownAndMiscasedKeysAreSkippedWithALine) {
    // Keys must match in exact case, unlike flags and paging names. An unknown key costs a console
    // line but does not end Init, so the 825 after it is still applied.
    UseSettings(R"(<Setting Key="bookwidth" Value="1"/><Setting Key="Colour" Value="x"/>
                   <Setting Key="BookWidth" Value="825"/>)");
    Settings::Init();
    EXPECT_EQ(Settings::BookWidth, 825);
    EXPECT_THAT(console_.Lines, ElementsAre("[VEA] Settings: unknown key 'bookwidth', skipping",
                                            "[VEA] Settings: unknown key 'Colour', skipping"));
}

TEST_F(SettingsTest, SettingsAnywhereInTheDocumentApplyInOrder) {
    UseSettings(
        R"(<Group><Setting Key="BookWidth" Value="1"/><Deeper><Setting Key="BookWidth" Value="2"/></Deeper>
                   </Group><Setting Key="BookWidth" Value="3"/><setting Key="BookWidth" Value="4"/>)");
    Settings::Init();
    EXPECT_EQ(Settings::BookWidth, 3);
}

TEST_F(SettingsTest, DerivedAndStartUpFlagsAreOrdinaryKeys) {
    // The 999 is accepted like any other value, but the derivation runs afterwards and overwrites
    // it with 0 - 35 = -35.
    UseSettings(R"(<Setting Key="BookPageInnerInnerContentWidth" Value="999"/>
                   <Setting Key="CloseWindowOnQuit" Value="True"/>)");
    Settings::Init();
    EXPECT_EQ(Settings::BookPageInnerInnerContentWidth, -35);
    EXPECT_TRUE(Settings::CloseWindowOnQuit);
}

TEST_F(SettingsTest, SettingWithoutKeyOrValueEndsInit) {
    // A missing attribute is an error, whereas an unknown key is merely skipped.
    UseSettings(R"(<Setting Value="1"/>)");
    EXPECT_THROW(Settings::Init(), std::invalid_argument);
    files_.clear();
    UseSettings(R"(<Setting Key="BookWidth"/>)");
    EXPECT_THROW(Settings::Init(), std::invalid_argument);
}

TEST_F(SettingsTest, MissingOrBrokenFileEndsInit) {
    // The package exists but has no Settings.xml, which is a different error from a file that is
    // there and cannot be parsed.
    UseGameFile("GameFiles/Other.xml", "<x/>");
    EXPECT_THROW(Settings::Init(), Helpers::FileNotFoundError);
    UseGameFile("GameFiles/Settings.xml", "not xml");
    EXPECT_THROW(Settings::Init(), Helpers::XmlError);
}

TEST_F(SettingsTest, RestartFlagLivesInThePreferenceStore) {
    EXPECT_FALSE(Settings::IsRestartingGame());
    Settings::SetIsRestartingGame(true);
    // The store keeps its preferences in one local-storage item, each written as key=value#. True
    // is stored as 1.
    EXPECT_EQ(storage_->Item("VEA_VellamoreSettings"), "RestartGame=1#");
    EXPECT_TRUE(Settings::IsRestartingGame());
    Settings::SetIsRestartingGame(false);
    // False is stored as an empty value; the key itself stays.
    EXPECT_EQ(storage_->Item("VEA_VellamoreSettings"), "RestartGame=#");
    EXPECT_FALSE(Settings::IsRestartingGame());
    // The comparison is exact: even "1 " with a trailing blank reads as false, although flags in
    // Settings.xml may have blanks around them.
    for (const char* value : {"0", "yes", "1 ", "true"}) {
        Storage::Settings::Set("RestartGame", value);
        EXPECT_FALSE(Settings::IsRestartingGame()) << value;
    }
}

} // namespace
} // namespace Morvanel::UI
