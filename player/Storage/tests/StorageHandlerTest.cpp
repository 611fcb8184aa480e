/*
 * Calls the handler's functions against an in-memory local storage and checks what they return,
 * the items left in storage, the script snippets sent to the page and the console lines. The base
 * fixture installs a fresh storage as the page's script runner for each test, so the tests do not
 * depend on their order. Failures are brought about in three ways: by switches on the storage
 * itself, by a runner wrapped around it, or by having no runner at all. In each of them the
 * handler must return a neutral or partial result and let no exception out.
 */
#include "Storage/StorageHandler.h"

#include "Storage/tests/StorageFixture.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Storage {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to the fixture; gtest takes the suite's name from this class.
class StorageHandlerTest : public StorageFixture {};

TEST_F(StorageHandlerTest, TextFileRoundTripsUnderThePrefixedKey) {
    StorageHandler::WriteTextFile("Saves\\one.lvt", "a|b|c\nline two");
    // The key is "VEA_" and the path as given, backslash included. Item looks at the storage
    // directly, which is why the list below holds two snippets and not three.
    EXPECT_EQ(storage_->Item("VEA_Saves\\one.lvt"), "a|b|c\nline two");
    EXPECT_EQ(StorageHandler::ReadTextFile("Saves\\one.lvt"), "a|b|c\nline two");
    EXPECT_THAT(storage_->Snippets, ElementsAre("localStorage.setItem($0, $1)", "localStorage.getItem($0)"));
}

// A stored text of "null" reads the same as a missing item, so a caller cannot tell the two apart,
// and neither case counts as a failure worth a console line.
TEST_F(StorageHandlerTest, AbsentOrNullTextReadsEmpty) {
    EXPECT_EQ(StorageHandler::ReadTextFile("missing"), "");
    StorageHandler::WriteTextFile("n", "null");
    EXPECT_EQ(StorageHandler::ReadTextFile("n"), "");
    EXPECT_THAT(console_.Lines, IsEmpty());
}

TEST_F(StorageHandlerTest, DeleteRemovesTheItem) {
    StorageHandler::WriteTextFile("x", "1");
    StorageHandler::DeleteFile("x");
    EXPECT_EQ(storage_->Item("VEA_x"), std::nullopt);
    // Only the last snippet is compared, because the write before it has left its own in the list.
    EXPECT_EQ(storage_->Snippets.back(), "localStorage.removeItem($0)");
}

TEST_F(StorageHandlerTest, BinaryFileRoundTripsAsBase64) {
    // Seven bytes make two groups of three and one left over: 46 4F 52 gives "Rk9S", 4D 00 FF
    // gives "TQD/" and 10 gives "EA==". The zero byte shows that the data is not cut at a
    // terminator, and FF brings out the "/" of the standard alphabet.
    const std::vector<std::uint8_t> bytes{0x46, 0x4F, 0x52, 0x4D, 0x00, 0xFF, 0x10};
    StorageHandler::WriteBinaryFile("Dir\\game.lvq", bytes);
    EXPECT_EQ(storage_->Item("VEA_Dir\\game.lvq"), "Rk9STQD/EA==");
    EXPECT_EQ(StorageHandler::ReadBinaryFile("Dir\\game.lvq"), bytes);
}

// An empty file does not round trip: writing it leaves an item with empty text, but reading that
// item gives nullopt, just as for an absent one.
TEST_F(StorageHandlerTest, EmptyAbsentOrNullBinaryReadsNone) {
    StorageHandler::WriteBinaryFile("empty", {});
    EXPECT_EQ(storage_->Item("VEA_empty"), "");
    EXPECT_EQ(StorageHandler::ReadBinaryFile("empty"), std::nullopt);
    EXPECT_EQ(StorageHandler::ReadBinaryFile("absent"), std::nullopt);
    StorageHandler::WriteTextFile("null", "null");
    EXPECT_EQ(StorageHandler::ReadBinaryFile("null"), std::nullopt);
    EXPECT_THAT(console_.Lines, IsEmpty());
}

TEST_F(StorageHandlerTest, BinaryThatIsNotBase64FailsWithItsLine) {
    // The space and the "!" lie outside the Base64 alphabet, so decoding must fail. The check
    // below compares only the start of the line and leaves the wording of the reason open.
    StorageHandler::WriteTextFile("bad", "not base64!");
    EXPECT_EQ(StorageHandler::ReadBinaryFile("bad"), std::nullopt);
    ASSERT_EQ(console_.Lines.size(), 1u);
    EXPECT_TRUE(console_.Lines[0].starts_with("[VEA] StorageHandler.ReadBinaryFile failed: "))
        << console_.Lines[0];
}

TEST_F(StorageHandlerTest, ListsOneDirectoryInStorageOrder) {
    // "SavesX\c.lvt" and "Saves.lvt" begin with the directory's name but not with "Saves\", so
    // they show that the separator is part of the match.
    for (const char* path : {"Saves\\b.lvt", "Other\\a.lvt", "SavesX\\c.lvt", "Saves\\a.lvq", "Saves\\a.lvt",
                             "Saves\\sub\\d.lvt", "Saves.lvt"})
        StorageHandler::WriteTextFile(path, "x");
    // Placed straight into the storage, because a write through the handler would add the prefix.
    // An item without it is not one of the handler's files and must stay out of every listing.
    storage_->Items.emplace_back("Saves\\plain.lvt", "no prefix");

    // Names come back without the directory, in the order they were written (b before a), and
    // files in a subdirectory are listed with the rest of their path.
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "*.lvt"), ElementsAre("b.lvt", "a.lvt", "sub\\d.lvt"));
    // A doubled star selects the same as a single one would.
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "**.lvq"), ElementsAre("a.lvq"));
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "*"),
                ElementsAre("b.lvt", "a.lvq", "a.lvt", "sub\\d.lvt"));
    EXPECT_THAT(StorageHandler::GetFileNames("Saves"), ElementsAre("b.lvt", "a.lvq", "a.lvt", "sub\\d.lvt"));
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "a.lvt"), ElementsAre("a.lvt"));
    EXPECT_THAT(StorageHandler::GetFileNames("Nowhere", "*.lvt"), IsEmpty());
    EXPECT_THAT(console_.Lines, IsEmpty());
}

// The probe has to remove what it writes. Its key stands in the snippet itself and lacks the
// "VEA_" prefix, unlike the keys of the handler's files.
TEST_F(StorageHandlerTest, AvailabilityProbeLeavesNothingBehind) {
    EXPECT_TRUE(StorageHandler::IsAvailable());
    EXPECT_THAT(storage_->Items, IsEmpty());
    EXPECT_THAT(storage_->Snippets,
                ElementsAre("localStorage.setItem('__test__', '1')", "localStorage.removeItem('__test__')"));
}

TEST_F(StorageHandlerTest, UnavailableStorageGivesNeutralResultsAndOneLineEach) {
    // Seeded so that the empty listing below comes from the refusal and not from a storage with
    // nothing in it.
    storage_->Items.emplace_back("VEA_Saves\\a.lvt", "x");
    storage_->Available = false;

    StorageHandler::WriteTextFile("t", "x");
    EXPECT_EQ(StorageHandler::ReadTextFile("t"), "");
    StorageHandler::DeleteFile("t");
    StorageHandler::WriteBinaryFile("b", std::vector<std::uint8_t>{1});
    EXPECT_EQ(StorageHandler::ReadBinaryFile("b"), std::nullopt);
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "*.lvt"), IsEmpty());
    // Adds no console line: seven calls are made here, but six lines are expected.
    EXPECT_FALSE(StorageHandler::IsAvailable());

    const std::string reason = "SecurityError: The operation is insecure.";
    EXPECT_THAT(console_.Lines, ElementsAre("[VEA] StorageHandler.WriteTextFile failed: " + reason,
                                            "[VEA] StorageHandler.ReadTextFile failed: " + reason,
                                            "[VEA] StorageHandler.DeleteFile failed: " + reason,
                                            "[VEA] StorageHandler.WriteBinaryFile failed: " + reason,
                                            "[VEA] StorageHandler.ReadBinaryFile failed: " + reason,
                                            "[VEA] StorageHandler.GetFileNames failed: " + reason));
}

TEST_F(StorageHandlerTest, FullStorageStoresNothing) {
    // The text alone has 40 characters, and the 30 bytes become 40 in Base64, so both exceed the
    // quota. The two small writes fit even with their keys counted: "VEA_small" and "x" make 10,
    // "VEA_b" and "AQ==" make 9, together 19 of 20.
    storage_->QuotaCharacters = 20;
    EXPECT_FALSE(StorageHandler::WriteTextFile("big", std::string(40, 'x')));
    EXPECT_FALSE(StorageHandler::WriteBinaryFile("bin", std::vector<std::uint8_t>(30, 7)));
    EXPECT_EQ(storage_->Item("VEA_big"), std::nullopt);
    EXPECT_EQ(storage_->Item("VEA_bin"), std::nullopt);
    EXPECT_TRUE(StorageHandler::WriteTextFile("small", "x"));
    EXPECT_TRUE(StorageHandler::WriteBinaryFile("b", std::vector<std::uint8_t>{1}));
    ASSERT_EQ(console_.Lines.size(), 2u);
    EXPECT_TRUE(console_.Lines[0].starts_with("[VEA] StorageHandler.WriteTextFile failed: "));
    EXPECT_TRUE(console_.Lines[1].starts_with("[VEA] StorageHandler.WriteBinaryFile failed: "));
}

// A key that fails part-way through a listing keeps the names found before it.
class FailingAfter final : public Helpers::ScriptRunner {
public:
    explicit FailingAfter(std::shared_ptr<MemoryLocalStorage> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        // Arguments travel as text and localStorage.key counts from zero, so "2" is the third key.
        // The snippet is compared first, so args[0] is read only for a call that carries an
        // argument.
        if (snippet == "localStorage.key($0)" && args[0] == "2") throw Helpers::ScriptError("gone");
        return inner_->Run(snippet, args);
    }

private:
    std::shared_ptr<MemoryLocalStorage> inner_;
};

TEST_F(StorageHandlerTest, ListingThatFailsKeepsTheNamesFoundBefore) {
    for (const char* path : {"D\\1", "D\\2", "D\\3"})
        StorageHandler::WriteTextFile(path, "x");
    // Swapped in after the writes. Keys 0 and 1 still answer and key 2 throws, so "3" is lost
    // while "1" and "2" are returned: a listing with names in it may still be incomplete, and only
    // the console line tells.
    Helpers::HostPage::SetScriptRunner(std::make_shared<FailingAfter>(storage_));
    EXPECT_THAT(StorageHandler::GetFileNames("D"), ElementsAre("1", "2"));
    EXPECT_THAT(console_.Lines, ElementsAre("[VEA] StorageHandler.GetFileNames failed: gone"));
}

// Without a runner the probe answers false silently, while the read gives its empty result and
// accounts for the single console line.
TEST_F(StorageHandlerTest, NoHostPageMeansUnavailable) {
    Helpers::HostPage::SetScriptRunner(nullptr);
    EXPECT_FALSE(StorageHandler::IsAvailable());
    EXPECT_EQ(StorageHandler::ReadTextFile("x"), "");
    EXPECT_EQ(console_.Lines.size(), 1u);
}

} // namespace
} // namespace Morvanel::UI::Storage
