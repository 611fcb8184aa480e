#include "Storage/Settings.h"

#include "Storage/tests/StorageFixture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Storage {
namespace {

using ::testing::IsEmpty;

class PreferenceStoreTest : public StorageFixture {
protected:
    std::optional<std::string> File() const { return storage->Item("VEA_VellamoreSettings"); }
    void StoreFile(const std::string& text) { storage->Items.emplace_back("VEA_VellamoreSettings", text); }
};

TEST_F(PreferenceStoreTest, FirstSetOnAnEmptyStoreWritesOnePair) {
    Settings::Set("RestartGame", "1");
    EXPECT_EQ(File(), "RestartGame=1#");
    EXPECT_EQ(Settings::Get("RestartGame"), "1");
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
    storage->Available = false;
    EXPECT_EQ(Settings::Get("A"), "");
    Settings::Set("A", "1");
    EXPECT_EQ(Settings::Get("A"), "1");
    EXPECT_THAT(storage->Items, IsEmpty());
    EXPECT_EQ(console.Lines.size(), 2u); // the failed read at load and the failed rewrite
}

} // namespace
} // namespace Morvanel::UI::Storage
