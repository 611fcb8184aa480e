#include "Storage/Settings.h"

#include "Storage/tests/StorageFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Morvanel::UI::Storage {
namespace {

using ::testing::IsEmpty;

class PreferenceStoreTest : public StorageFixture {
protected:
    std::optional<std::string> File() const { return storage_->Item("VEA_VellamoreSettings"); }
    void StoreFile(const std::string& text) { storage_->Items.emplace_back("VEA_VellamoreSettings", text); }
};

TEST_F(PreferenceStoreTest, FirstSetOnAnEmptyStoreWritesOnePair) {
    Settings::Set("RestartGame", "1");
    EXPECT_EQ(File(), "RestartGame=1#");
    EXPECT_EQ(Settings::Get("RestartGame"), "1");
}

// An unreadable file is not an empty one: nothing written replaces the pairs it holds; what was set
// meanwhile is kept for the run and goes over them once the file can be read.
TEST_F(PreferenceStoreTest, AFailedReadNeverLeadsToOverwritingTheFile) {
    StoreFile("FontText=|Georgia|13|&23;FF333333|0|0#Demographic=F|30|Oslo|Viken|Uni#");
    const auto reads = std::make_shared<ReadsFailing>(storage_);
    Helpers::HostPage::SetScriptRunner(reads);
    EXPECT_EQ(Settings::Get("FontText"), "");
    Settings::Set("RestartGame", "1");
    EXPECT_EQ(Settings::Get("RestartGame"), "1");
    EXPECT_EQ(File(), "FontText=|Georgia|13|&23;FF333333|0|0#Demographic=F|30|Oslo|Viken|Uni#");
    reads->Failing = false;
    Settings::Set("PageBgColor", "#FFFFFFFF");
    EXPECT_EQ(File(), "FontText=|Georgia|13|&23;FF333333|0|0#Demographic=F|30|Oslo|Viken|Uni#RestartGame=1#"
                      "PageBgColor=&23;FFFFFFFF#");
    EXPECT_EQ(Settings::Get("Demographic"), "F|30|Oslo|Viken|Uni");
}

// A page without storage fails every read: the console says so once, not at every value the start sets.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeReadIsSaidOnce) {
    Helpers::HostPage::SetScriptRunner(std::make_shared<ReadsFailing>(storage_));
    Settings::Get("FontText");
    for (const char* key : {"FontHeadline", "FontText", "PageBgColor", "MainFontDef"})
        Settings::Set(key, "x", Settings::Kind::Default);
    Settings::Set("RestartGame", "1");
    Settings::Get("RestartGame");
    const auto said =
        std::count_if(console_.Lines.begin(), console_.Lines.end(), [](const std::string& line) {
            return line.starts_with("[VEA] StorageHandler.ReadTextFile failed: ");
        });
    EXPECT_EQ(said, 1);
}

// While the file cannot be read, a default that fills a gap, or a value derived from what is in
// force, serves the run and is never written; the file's own values win once it can be read.
TEST_F(PreferenceStoreTest, DefaultsSetWhileTheFileCannotBeReadAreNeverStored) {
    const std::string stored = "FontText=|Verdana|19|&23;FF333333|0|0#MainFontDef=|Verdana|19#";
    StoreFile(stored);
    const auto reads = std::make_shared<ReadsFailing>(storage_);
    Helpers::HostPage::SetScriptRunner(reads);
    EXPECT_EQ(Settings::Get("FontText"), "");
    Settings::Set("FontText", "|Georgia|13|#FF333333|0|0", Settings::Kind::Default);
    Settings::Set("MainFontDef", "|Georgia|13", Settings::Kind::Derived);
    EXPECT_EQ(Settings::Get("FontText"), "|Georgia|13|#FF333333|0|0");
    EXPECT_EQ(Settings::Get("MainFontDef"), "|Georgia|13");
    EXPECT_EQ(File(), stored);
    // The file can be read again: the reader's own choice is stored beside the file's pairs, and no
    // default of this run goes over them.
    reads->Failing = false;
    Settings::Set("RestartGame", "1");
    EXPECT_EQ(File(), stored + "RestartGame=1#");
    EXPECT_EQ(Settings::Get("FontText"), "|Verdana|19|#FF333333|0|0");
    // A default for a value the file has changes nothing; one for a gap fills it.
    Settings::Set("FontText", "|Georgia|13|#FF333333|0|0", Settings::Kind::Default);
    Settings::Set("PageBgColor", "#00000000", Settings::Kind::Default);
    EXPECT_EQ(File(), stored + "RestartGame=1#PageBgColor=&23;00000000#");
    // A derived value follows what is in force once the file can be read.
    Settings::Set("MainFontDef", "|Arial|15", Settings::Kind::Derived);
    EXPECT_EQ(Settings::Get("MainFontDef"), "|Arial|15");
}

TEST_F(PreferenceStoreTest, SetReplacesInPlaceAndAppendsNewKeys) {
    StoreFile("A=1#B=2#");
    Settings::Set("A", "one");
    Settings::Set("C", "3");
    EXPECT_EQ(File(), "A=one#B=2#C=3#");
}

TEST_F(PreferenceStoreTest, HashInValuesIsEscaped) {
    Settings::Set("PageBgColor", "#00000000");
    EXPECT_EQ(File(), "PageBgColor=&23;00000000#");
    EXPECT_EQ(Settings::Get("PageBgColor"), "#00000000");
    Settings::Unload();
    EXPECT_EQ(Settings::Get("PageBgColor"), "#00000000");
}

TEST_F(PreferenceStoreTest, StoredEscapeReadsAsHash) {
    StoreFile("K=a&23;b#");
    EXPECT_EQ(Settings::Get("K"), "a#b");
}

// Every value reads back as it was set, also one that holds the escapes themselves; values stored
// before "&" was escaped read as they did.
TEST_F(PreferenceStoreTest, EveryValueRoundTripsAcrossAStart) {
    const std::vector<std::string> values{"&23;", "&3D;", "a&26;b", "&&23;;", "#&=", "&", "Tom & Jerry=1#2"};
    for (std::size_t i = 0; i < values.size(); ++i)
        Settings::Set("K" + std::to_string(i), values[i]);
    Settings::Unload();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Settings::Get("K" + std::to_string(i)), values[i]);
}

TEST_F(PreferenceStoreTest, ValuesStoredBeforeTheAmpersandWasEscapedReadAsBefore) {
    StoreFile("Demographic=Tom & Jerry|&3D;|&23;|x&y#");
    EXPECT_EQ(Settings::Get("Demographic"), "Tom & Jerry|=|#|x&y");
}

TEST_F(PreferenceStoreTest, EqualsInValuesSurvivesTheNextStart) {
    Settings::Set("Demographic", "a=b|c");
    Settings::Set("Plain", "x");
    Settings::Unload();
    EXPECT_EQ(Settings::Get("Demographic"), "a=b|c");
    EXPECT_EQ(Settings::Get("Plain"), "x");
}

TEST_F(PreferenceStoreTest, LoadingTrimsKeysAndSkipsBrokenPieces) {
    StoreFile("  Spaced  = keeps blanks #noequals#a=b=c#=empty#  =blank#Good=1#");
    EXPECT_EQ(Settings::Get("Spaced"), " keeps blanks ");
    EXPECT_EQ(Settings::Get("  Spaced  "), "");
    EXPECT_EQ(Settings::Get("a"), "");
    EXPECT_EQ(Settings::Get("Good"), "1");
    Settings::Set("Good", "2");
    EXPECT_EQ(File(), "Spaced= keeps blanks #Good=2#");
}

TEST_F(PreferenceStoreTest, KeysAreExact) {
    Settings::Set("FontText", "x");
    EXPECT_EQ(Settings::Get("fonttext"), "");
    EXPECT_EQ(Settings::Get("Missing"), "");
}

TEST_F(PreferenceStoreTest, LoadedOnceAndNotReadAgain) {
    EXPECT_EQ(Settings::Get("A"), "");
    StoreFile("A=1#");
    EXPECT_EQ(Settings::Get("A"), "");
}

TEST_F(PreferenceStoreTest, DuplicateKeyInADamagedFileKeepsTheLastValue) {
    StoreFile("A=1#B=2#A=3#");
    EXPECT_EQ(Settings::Get("A"), "3");
    Settings::Set("B", "x");
    EXPECT_EQ(File(), "A=3#B=x#");
}

TEST_F(PreferenceStoreTest, UnavailableStorageKeepsChangesForTheRun) {
    storage_->Available = false;
    EXPECT_EQ(Settings::Get("A"), "");
    Settings::Set("A", "1");
    EXPECT_EQ(Settings::Get("A"), "1");
    EXPECT_THAT(storage_->Items, IsEmpty());
    // The failed read, once: the Set tries again quietly and writes nothing over a file it could not read.
    EXPECT_EQ(console_.Lines.size(), 1u);
}

} // namespace
} // namespace Morvanel::UI::Storage
