#include "EntitiesFixture.h"

#include "Storage/StorageHandler.h"

#include <gmock/gmock.h>

#include <regex>
#include <stdexcept>

namespace Morvanel::UI::Entities::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using SaveFileTest = EntitiesFixture;

TEST_F(SaveFileTest, RecordTextHoldsTheElevenFieldsInOrderWithTenSeparators) {
    SaveFile record = Record("Harbour", "before the storm");
    record.Filename = "abc";
    record.Transcript = "";
    record.StoryTitle = "Vellamore";
    record.Chapter = "Chapter 1: The Dark Lamp";
    record.Theme = "Theme_Harbour";
    record.Hints = "<hints title=\"x\"/>";
    EXPECT_EQ(SaveFile::Serialize(record),
              "abc|Harbour|before the storm|12/15/2026 13:05:09|vea_v1_07e|<paragraph>&gt;look</paragraph>||"
              "Vellamore|Chapter 1: The Dark Lamp|Theme_Harbour|<hints title=\"x\"/>");

    const SaveFile back = SaveFile::Deserialize(SaveFile::Serialize(record));
    EXPECT_EQ(SaveFile::Serialize(back), SaveFile::Serialize(record));
    EXPECT_EQ(back.SaveTime, record.SaveTime);
}

TEST_F(SaveFileTest, BarsInsideFieldsAreEscapedAndTheEscapeReadsBackAsABar) {
    SaveFile record = Record("a|b", "line one\nline | two");
    record.Chapter = "literal &#124; text";
    const std::string text = SaveFile::Serialize(record);
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 10);
    const SaveFile back = SaveFile::Deserialize(text);
    EXPECT_EQ(back.Title, "a|b");
    EXPECT_EQ(back.Description, "line one\nline | two");
    EXPECT_EQ(back.Chapter, "literal | text");
}

TEST_F(SaveFileTest, ShortOrOddRecordTextsReadAsTheFormatSays) {
    const DateTime before = DateTime::Now();
    const SaveFile separatorsOnly = SaveFile::Deserialize("||||||||||");
    EXPECT_EQ(separatorsOnly.Title, "");
    EXPECT_EQ(separatorsOnly.Hints, "");
    // An unreadable save time is the current time.
    EXPECT_GE(separatorsOnly.SaveTime, before);
    EXPECT_LE(separatorsOnly.SaveTime, DateTime::Now());

    struct Case {
        const char* text;
        const char* filename;
        const char* title;
        const char* gameFileVersion;
        DateTime saveTime;
    };
    const Case cases[] = {
        {"no separators at all", "", "", "", DateTime::MinValue()},
        {"a|b|c", "", "", "", DateTime::MinValue()},
        {"f|t|d|01/02/2025 03:04:05", "f", "t", "", DateTime{2025, 1, 2, 3, 4, 5}},
        {"f|t|d|01/02/2025 03:04:05|v|x|y|s|c|th|h|extra|more", "f", "t", "v", DateTime{2025, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const SaveFile record = SaveFile::Deserialize(c.text);
        EXPECT_EQ(record.Filename, c.filename) << c.text;
        EXPECT_EQ(record.Title, c.title) << c.text;
        EXPECT_EQ(record.Description, std::string(c.title).empty() ? "" : "d") << c.text;
        EXPECT_EQ(record.GameFileVersion, c.gameFileVersion) << c.text;
        EXPECT_EQ(record.SaveTime, c.saveTime) << c.text;
    }
    const SaveFile eleven = SaveFile::Deserialize("f|t|d|01/02/2025 03:04:05|v|x|y|s|c|th|h|extra");
    EXPECT_EQ(eleven.LumoXml, "x");
    EXPECT_EQ(eleven.Transcript, "y");
    EXPECT_EQ(eleven.StoryTitle, "s");
    EXPECT_EQ(eleven.Chapter, "c");
    EXPECT_EQ(eleven.Theme, "th");
    EXPECT_EQ(eleven.Hints, "h");
}

TEST_F(SaveFileTest, ANewSaveIsNamedByAGuidAndTheStoryFileNameUnderTheSaveDirectory) {
    SaveFile record = Record("Harbour");
    const std::string statePath = record.Save();
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}vea_v1_07e");
    EXPECT_TRUE(std::regex_match(record.Filename, guid)) << record.Filename;
    EXPECT_EQ(statePath, "VellamoreSaveFiles\\" + record.Filename + ".lvq");
    EXPECT_EQ(record.BinaryStoryFilePath(), statePath);
    EXPECT_THAT(Keys(), ElementsAre("VEA_VellamoreSaveFiles\\" + record.Filename + ".lvt"));
    EXPECT_EQ(*storage->Item(Keys()[0]), SaveFile::Serialize(record));

    SaveFile other = Record("Lighthouse");
    other.Save();
    EXPECT_NE(other.Filename, record.Filename);
}

TEST_F(SaveFileTest, SavingUnderAnExistingTitleTakesOverThatSaveAndOnlyTheExactTitle) {
    const SaveFile first = Saved(Record("Harbour", "first"));
    const SaveFile second = Saved(Record("Harbour", "second"), {'N', 'E', 'W'});
    EXPECT_EQ(second.Filename, first.Filename);
    EXPECT_THAT(Keys(), SizeIs(2));
    const std::vector<SaveFile> listed = SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_EQ(listed[0].Description, "second");
    EXPECT_EQ(Storage::StorageHandler::ReadBinaryFile(first.BinaryStoryFilePath()),
              (std::vector<std::uint8_t>{'N', 'E', 'W'}));

    for (const char* title : {"harbour", "Harbour ", "Harbor"})
        Saved(Record(title));
    EXPECT_THAT(SaveFile::SaveFiles(), SizeIs(4));
    EXPECT_THAT(Keys(), SizeIs(8));
}

TEST_F(SaveFileTest, ListingKeepsOnlyThisStorysRecordsInStoreOrderAndReadsNestedNames) {
    storage->Items = {
        {"VEA_VellamoreSaveFiles\\x1vea_v1_07e.lvt", "x1vea_v1_07e|First||"},
        {"VEA_VellamoreSaveFiles\\y1other_story.lvt", "y1other_story|Other||"},
        {"VEA_VellamoreSaveFilesExtra\\z1vea_v1_07e.lvt", "z1vea_v1_07e|Wrong dir||"},
        {"VEA_VellamoreSaveFiles\\sub\\w1vea_v1_07e.lvt", "w1vea_v1_07e|Nested||"},
        {"VEA_VellamoreSaveFiles\\e1vea_v1_07e.lvt", ""},
        {"VEA_VellamoreSaveFiles\\x1vea_v1_07e.lvq", "AAAA"},
    };
    std::vector<std::string> titles;
    for (const SaveFile& record : SaveFile::SaveFiles())
        titles.push_back(record.Title);
    EXPECT_THAT(titles, ElementsAre("First", "Nested"));
}

TEST_F(SaveFileTest, DeleteRemovesRecordThenStateAndNothingWithoutAFileName) {
    const SaveFile kept = Saved(Record("Kept"));
    const SaveFile gone = Saved(Record("Gone"));
    EXPECT_THAT(Keys(), SizeIs(4));
    gone.Delete();
    EXPECT_THAT(Keys(), ElementsAre("VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvt",
                                    "VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvq"));
    const auto removals = std::count(storage->Snippets.begin(), storage->Snippets.end(),
                                     std::string("localStorage.removeItem($0)"));
    EXPECT_EQ(removals, 2);

    // A listed record whose text could not be read has no file name: deleting it removes nothing.
    storage->Items.emplace_back("VEA_VellamoreSaveFiles\\brokenvea_v1_07e.lvt", "broken");
    const std::vector<SaveFile> listed = SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(2));
    EXPECT_EQ(listed[1].Title, "");
    listed[1].Delete();
    EXPECT_THAT(Keys(), SizeIs(3));
}

TEST_F(SaveFileTest, UnavailableStorageIsProbedAndLoggedOnceAndDisablesEverything) {
    storage->Available = false;
    EXPECT_FALSE(SaveFile::IsStorageAvailable());
    SaveFile record = Record("Harbour");
    EXPECT_EQ(record.Save(), "");
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
    record.Filename = "x";
    record.Delete();
    EXPECT_THAT(console.Lines, ElementsAre("[VEA] localStorage not available \u2014 save/load disabled"));
    EXPECT_EQ(std::count(storage->Snippets.begin(), storage->Snippets.end(),
                         std::string("localStorage.setItem('__test__', '1')")),
              1);
}

TEST_F(SaveFileTest, AvailableStorageIsLoggedOnce) {
    EXPECT_TRUE(SaveFile::IsStorageAvailable());
    EXPECT_TRUE(SaveFile::IsStorageAvailable());
    SaveFile::SaveFiles();
    EXPECT_THAT(console.Lines, ElementsAre("[VEA] localStorage available for save/load"));
    EXPECT_EQ(SaveFile::FreeSpace(), 5242880);
    EXPECT_EQ(SaveFile::TotalSpace(), 5242880);
}

// A save either lands whole (record and state) or leaves the saves as they were before it.
TEST_F(SaveFileTest, ARecordTheStoreRefusesStopsTheSaveBeforeAnyStateIsWritten) {
    storage->QuotaCharacters = 100;
    SaveFile record = Record("Harbour", std::string(200, 'd'));
    EXPECT_THROW(record.Save(), std::runtime_error);
    EXPECT_THAT(Keys(), IsEmpty());
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
}

TEST_F(SaveFileTest, ANewSaveWhoseStateTheStoreRefusesLeavesNoRecordBehind) {
    SaveFile record = Record("Harbour");
    record.Save();
    storage->QuotaCharacters = storage->Items[0].first.size() + storage->Items[0].second.size() + 10;
    EXPECT_THROW(record.SaveState(std::vector<std::uint8_t>(100, 1)), std::runtime_error);
    EXPECT_THAT(Keys(), IsEmpty());
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
}

TEST_F(SaveFileTest, AnOverwriteWhoseStateTheStoreRefusesKeepsTheEarlierSaveWhole) {
    const SaveFile first = Saved(Record("Harbour", "first"), {1, 2, 3});
    const std::string firstRecord = *storage->Item("VEA_" + first.RecordFilePath());
    SaveFile second = Record("Harbour", "second");
    second.Save();
    std::size_t used = 0;
    for (const auto& [key, value] : storage->Items)
        used += key.size() + value.size();
    storage->QuotaCharacters = used + 8;
    EXPECT_THROW(second.SaveState(std::vector<std::uint8_t>(300, 9)), std::runtime_error);
    EXPECT_EQ(*storage->Item("VEA_" + first.RecordFilePath()), firstRecord);
    EXPECT_EQ(Storage::StorageHandler::ReadBinaryFile(first.BinaryStoryFilePath()),
              (std::vector<std::uint8_t>{1, 2, 3}));
    const std::vector<SaveFile> listed = SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_EQ(listed[0].Description, "first");
}

TEST_F(SaveFileTest, RevertUndoesASaveWhoseStateWasNeverWritten) {
    const SaveFile first = Saved(Record("Harbour", "first"), {1, 2, 3});
    const std::vector<std::string> before = Keys();
    SaveFile overwrite = Record("Harbour", "second");
    overwrite.Save();
    overwrite.Revert();
    EXPECT_EQ(Keys(), before);
    EXPECT_EQ(SaveFile::SaveFiles().at(0).Description, "first");

    SaveFile fresh = Record("Storm");
    fresh.Save();
    fresh.Revert();
    EXPECT_EQ(Keys(), before);
    // After a whole save there is nothing to undo.
    SaveFile done = Saved(Record("Lamp"));
    done.Revert();
    EXPECT_THAT(SaveFile::SaveFiles(), SizeIs(2));
}

} // namespace
} // namespace Morvanel::UI::Entities::Testing
