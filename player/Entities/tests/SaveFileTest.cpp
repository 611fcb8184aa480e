/*
 * Exercises SaveFile from its text format up to localStorage, with storage_ as the store and
 * console_ collecting the log. A save takes two steps: Save() picks the name and returns the path
 * for the state, then SaveState() writes the state under a .lvq key and the record text under a
 * .lvt key. The listing starts from the .lvt keys, so some cases put entries straight into
 * storage_->Items to see which it accepts. The last cases set QuotaCharacters to make a write fail
 * and check what remains in the store.
 */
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
    // An empty field still keeps its place, which shows as the double bar before Vellamore in the
    // expected text.
    record.Transcript = "";
    record.StoryTitle = "Vellamore";
    record.Chapter = "Chapter 1: The Dark Lamp";
    record.Theme = "Theme_Harbour";
    record.Hints = "<hints title=\"x\"/>";
    EXPECT_EQ(SaveFile::Serialize(record),
              "abc|Harbour|before the storm|12/15/2026 13:05:09|vea_v1_07e|<paragraph>&gt;look</paragraph>||"
              "Vellamore|Chapter 1: The Dark Lamp|Theme_Harbour|<hints title=\"x\"/>");

    // Comparing the two texts covers all eleven fields at once; the time is then compared as a
    // parsed value too.
    const SaveFile back = SaveFile::Deserialize(SaveFile::Serialize(record));
    EXPECT_EQ(SaveFile::Serialize(back), SaveFile::Serialize(record));
    EXPECT_EQ(back.SaveTime, record.SaveTime);
}

TEST_F(SaveFileTest, BarsAndTheirEscapeInsideFieldsReadBackAsTyped) {
    // The title mixes a real bar with the literal text of the bar's escape, so reading back has to
    // tell an escaped bar from an escape that was typed.
    SaveFile record = Record("a|b &#124; c", "line one\nline | two");
    record.Chapter = "literal &#124; text &#38; &amp;";
    const std::string text = SaveFile::Serialize(record);
    // Bars typed into the title and the description must be stored escaped, so the ten that remain
    // are the separators between eleven fields.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 10);
    const SaveFile back = SaveFile::Deserialize(text);
    EXPECT_EQ(back.Title, "a|b &#124; c");
    EXPECT_EQ(back.Description, "line one\nline | two");
    EXPECT_EQ(back.Chapter, "literal &#124; text &#38; &amp;");
    EXPECT_EQ(back.LumoXml, record.LumoXml);
    // A record written before the escape was escaped reads as it always did.
    EXPECT_EQ(SaveFile::Deserialize("f|a&#124;b|d|01/02/2025 03:04:05").Title, "a|b");
}

TEST_F(SaveFileTest, ShortOrOddRecordTextsReadAsTheFormatSays) {
    // The fallback time comes from the clock, so the test brackets it between two readings instead
    // of expecting a fixed value.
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
    // Three fields leave the record at its defaults with DateTime::MinValue(), four are enough for
    // it to be read, and a twelfth or later field does not disturb the ones before it.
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
        // In this table a row without a title is one that was not read at all, so the title
        // decides whether the description is d or empty.
        EXPECT_EQ(record.Description, std::string(c.title).empty() ? "" : "d") << c.text;
        EXPECT_EQ(record.GameFileVersion, c.gameFileVersion) << c.text;
        EXPECT_EQ(record.SaveTime, c.saveTime) << c.text;
    }
    // A different value in each position shows that no field slips into its neighbour and that the
    // surplus text is not joined to Hints.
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
    // A GUID in lower-case hexadecimal, directly followed by the story's name without a separator;
    // regex_match demands that the whole file name fits.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}vea_v1_07e");
    EXPECT_TRUE(std::regex_match(record.Filename, guid)) << record.Filename;
    // The path has no VEA_ prefix; the keys in the store are this path with VEA_ in front.
    EXPECT_EQ(statePath, "VellamoreSaveFiles\\" + record.Filename + ".lvq");
    EXPECT_EQ(record.BinaryStoryFilePath(), statePath);
    EXPECT_THAT(Keys(), IsEmpty()) << "nothing is written before the state has come";
    record.SaveState(std::vector<std::uint8_t>{'F', 'O', 'R', 'M'});
    // The state first, the record last: a listed record always has its state.
    EXPECT_THAT(Keys(), ElementsAre("VEA_VellamoreSaveFiles\\" + record.Filename + ".lvq",
                                    "VEA_VellamoreSaveFiles\\" + record.Filename + ".lvt"));
    // Keys()[1] is the .lvt key, as the order checked just above guarantees.
    EXPECT_EQ(*storage_->Item(Keys()[1]), SaveFile::Serialize(record));

    SaveFile other = Record("Lighthouse");
    other.Save();
    EXPECT_NE(other.Filename, record.Filename);
}

TEST_F(SaveFileTest, SavingUnderAnExistingTitleReplacesThatSaveAndOnlyTheExactTitle) {
    const SaveFile first = Saved(Record("Harbour", "first"));
    SaveFile second = Record("Harbour", "second");
    second.Save();
    EXPECT_THAT(SaveFile::SaveFiles(), SizeIs(1)) << "the first save stays until the second is stored";
    // The earlier save of the same title goes only when this call has stored the new one, which
    // leaves a single pair of keys.
    second.SaveState(std::vector<std::uint8_t>{'N', 'E', 'W'});
    EXPECT_THAT(Keys(), SizeIs(2));
    const std::vector<SaveFile> listed = SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_EQ(listed[0].Description, "second");
    EXPECT_EQ(listed[0].Filename, second.Filename);
    // Reading by the listed record's own path shows that it leads to the new state and not to the
    // first one.
    EXPECT_EQ(Storage::StorageHandler::ReadBinaryFile(listed[0].BinaryStoryFilePath()),
              (std::vector<std::uint8_t>{'N', 'E', 'W'}));
    // Item looks up the raw key, so the prefix that ReadBinaryFile does without is added by hand
    // here.
    EXPECT_FALSE(storage_->Item("VEA_" + first.RecordFilePath()));
    EXPECT_FALSE(storage_->Item("VEA_" + first.BinaryStoryFilePath()));

    // Case, a trailing space and spelling each make a different title: the one save already there
    // plus three new ones gives four records and eight keys.
    for (const char* title : {"harbour", "Harbour ", "Harbor"})
        Saved(Record(title));
    EXPECT_THAT(SaveFile::SaveFiles(), SizeIs(4));
    EXPECT_THAT(Keys(), SizeIs(8));
}

TEST_F(SaveFileTest, ListingKeepsOnlyThisStorysRecordsInStoreOrderAndReadsNestedNames) {
    // Two entries qualify. The others fail by the story name at the end of the file name, by a
    // directory that merely starts alike, by empty text and by the .lvq ending. The w1 record is
    // listed although it has no state.
    storage_->Items = {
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

TEST_F(SaveFileTest, DeleteRemovesRecordThenState) {
    const SaveFile kept = Saved(Record("Kept"));
    const SaveFile gone = Saved(Record("Gone"));
    EXPECT_THAT(Keys(), SizeIs(4));
    // Forgets the scripts run while saving, so that the check at the end sees those of Delete()
    // alone.
    storage_->Snippets.clear();
    gone.Delete();
    EXPECT_THAT(Keys(), ElementsAre("VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvq",
                                    "VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvt"));
    // Snippets holds the script with its $0 placeholder and not the key, so the two removals
    // appear as equal entries.
    EXPECT_THAT(storage_->Snippets,
                ElementsAre("localStorage.removeItem($0)", "localStorage.removeItem($0)"));
}

// A record whose text the format cannot explain, or whose state is missing, is listed as damaged
// under the key it was found by, so that deleting it removes its own files and no other.
TEST_F(SaveFileTest, DamagedRecordsAreListedByTheirKeyAndCanBeDeleted) {
    const SaveFile kept = Saved(Record("Kept"));
    // This record does have a state, so only its text, which contains no separator, can make it
    // damaged.
    storage_->Items.emplace_back("VEA_VellamoreSaveFiles\\brokenvea_v1_07e.lvt", "broken");
    storage_->Items.emplace_back("VEA_VellamoreSaveFiles\\brokenvea_v1_07e.lvq", "AAAA");
    // A record without its state, whose text names the kept save's files.
    storage_->Items.emplace_back("VEA_VellamoreSaveFiles\\stalevea_v1_07e.lvt",
                                 kept.Filename + "|Stale|d|01/02/2025 03:04:05");
    const std::vector<SaveFile> listed = SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(3));
    EXPECT_FALSE(listed[0].IsDamaged());
    EXPECT_EQ(listed[0].ShownTitle(), "Kept");
    EXPECT_TRUE(listed[1].IsDamaged());
    EXPECT_EQ(listed[1].Filename, "brokenvea_v1_07e");
    // No title could be read here, so a fixed text is shown; the stale record keeps its own title
    // because its four fields are enough to be read.
    EXPECT_EQ(listed[1].ShownTitle(), "Damaged saved game");
    EXPECT_TRUE(listed[2].IsDamaged());
    // The name comes from the key although the text names the kept save. Taken from the text, it
    // would make the Delete() below remove the kept save's entries.
    EXPECT_EQ(listed[2].Filename, "stalevea_v1_07e");
    EXPECT_EQ(listed[2].ShownTitle(), "Stale");
    listed[1].Delete();
    listed[2].Delete();
    EXPECT_THAT(Keys(), ElementsAre("VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvq",
                                    "VEA_VellamoreSaveFiles\\" + kept.Filename + ".lvt"));
}

TEST_F(SaveFileTest, UnavailableStorageIsProbedAndLoggedOnceAndDisablesEverything) {
    // Has to come before the first use of SaveFile in this test, because the storage is probed
    // once and later calls rely on that answer.
    storage_->Available = false;
    EXPECT_FALSE(SaveFile::IsStorageAvailable());
    SaveFile record = Record("Harbour");
    EXPECT_EQ(record.Save(), "");
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
    record.Filename = "x";
    record.Delete();
    EXPECT_THAT(console_.Lines, ElementsAre("[VEA] localStorage not available \u2014 save/load disabled"));
    // One write of the test key serves IsStorageAvailable(), Save(), SaveFiles() and Delete()
    // together.
    EXPECT_EQ(std::count(storage_->Snippets.begin(), storage_->Snippets.end(),
                         std::string("localStorage.setItem('__test__', '1')")),
              1);
}

TEST_F(SaveFileTest, AvailableStorageIsLoggedOnce) {
    EXPECT_TRUE(SaveFile::IsStorageAvailable());
    // Asked twice, and again through SaveFiles(), to show that only the first answer is logged.
    EXPECT_TRUE(SaveFile::IsStorageAvailable());
    SaveFile::SaveFiles();
    EXPECT_THAT(console_.Lines, ElementsAre("[VEA] localStorage available for save/load"));
    EXPECT_EQ(SaveFile::FreeSpace(), 5242880);
    EXPECT_EQ(SaveFile::TotalSpace(), 5242880);
}

// A save either lands whole (state and record) or leaves the saves as they were before it.
TEST_F(SaveFileTest, ARecordTheStoreRefusesTakesItsStateBackAndLeavesNoSave) {
    // The description alone has 200 characters, more than the quota of 150 set below, while the
    // four bytes of state fit. The failure therefore comes at the second write, when the state is
    // already stored and has to be removed again.
    SaveFile record = Record("Harbour", std::string(200, 'd'));
    record.Save();
    storage_->QuotaCharacters = 150;
    EXPECT_THROW(record.SaveState(std::vector<std::uint8_t>(4, 1)), std::runtime_error);
    EXPECT_THAT(Keys(), IsEmpty());
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
}

TEST_F(SaveFileTest, ANewSaveWhoseStateTheStoreRefusesLeavesNothingBehind) {
    SaveFile record = Record("Harbour");
    record.Save();
    // The state's key alone takes 73 characters, so 100 bytes of state cannot fit and the first
    // write already fails.
    storage_->QuotaCharacters = 100;
    EXPECT_THROW(record.SaveState(std::vector<std::uint8_t>(100, 1)), std::runtime_error);
    EXPECT_THAT(Keys(), IsEmpty());
    EXPECT_THAT(SaveFile::SaveFiles(), IsEmpty());
}

TEST_F(SaveFileTest, AnOverwriteTheStoreRefusesKeepsTheEarlierSaveWhole) {
    // Room for 8 more characters cannot even hold the key of the state, so the first write fails.
    // Room for 500 holds the state of 300 bytes but not the record, whose description alone has
    // 600 characters, so the second write fails.
    for (const std::size_t room : {std::size_t{8}, std::size_t{500}}) {
        SCOPED_TRACE(room == 8 ? "state refused" : "record refused");
        storage_->Items.clear();
        // The quota left from the previous round would otherwise apply to the first save of this
        // one.
        storage_->QuotaCharacters.reset();
        const SaveFile first = Saved(Record("Harbour", "first"), {1, 2, 3});
        // A full copy, so the comparison after the failure covers keys, values and their order,
        // not just how many there are.
        const auto before = storage_->Items;
        SaveFile second = Record("Harbour", std::string(600, 's'));
        second.Save();
        // The quota becomes the present use, keys included, plus the room, so it limits what the
        // second save may add while the first is still stored.
        std::size_t used = 0;
        for (const auto& [key, value] : storage_->Items)
            used += key.size() + value.size();
        storage_->QuotaCharacters = used + room;
        EXPECT_THROW(second.SaveState(std::vector<std::uint8_t>(300, 9)), std::runtime_error);
        EXPECT_EQ(storage_->Items, before);
        const std::vector<SaveFile> listed = SaveFile::SaveFiles();
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_EQ(listed[0].Description, "first");
        EXPECT_FALSE(listed[0].IsDamaged());
    }
}

} // namespace
} // namespace Morvanel::UI::Entities::Testing
