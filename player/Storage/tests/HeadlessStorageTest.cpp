/*
 * Runs the file store and the preferences together against the headless host's storage, then looks
 * at the raw items and console lines that result. Settings keeps a loaded copy between calls, so
 * the fixture drops it around each test.
 */
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/Settings.h"
#include "Storage/StorageHandler.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Storage {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The store on the user-interface host's own local storage, as the player runs in native tests.
class HeadlessStorageTest : public ::testing::Test {
protected:
    // app_ is built before this body runs and destroyed after the destructor's body, so both
    // Unload calls happen while the host exists.
    HeadlessStorageTest() { Settings::Unload(); }
    ~HeadlessStorageTest() override { Settings::Unload(); }

    toolkit::headless::HeadlessApp app_;
};

TEST_F(HeadlessStorageTest, FilesAndPreferencesRoundTrip) {
    StorageHandler::WriteTextFile("Saves\\a.lvt", "record");
    StorageHandler::WriteBinaryFile("Saves\\a.lvq", std::vector<std::uint8_t>{1, 2, 3});
    Settings::Set("PageBgColor", "#FF000000");
    EXPECT_EQ(app_.Backend().Storage().at("VEA_Saves\\a.lvq"), "AQID");
    // The value's own "#" is escaped; the last "#" ends the pair.
    EXPECT_EQ(app_.Backend().Storage().at("VEA_VellamoreSettings"), "PageBgColor=&23;FF000000#");
    EXPECT_EQ(StorageHandler::ReadTextFile("Saves\\a.lvt"), "record");
    EXPECT_EQ(StorageHandler::ReadBinaryFile("Saves\\a.lvq"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_THAT(StorageHandler::GetFileNames("Saves", "*.lvt"), ElementsAre("a.lvt"));
    EXPECT_TRUE(StorageHandler::IsAvailable());
    // The availability probe must leave no item behind.
    EXPECT_EQ(app_.Backend().Storage().count("__test__"), 0u);
    EXPECT_THAT(app_.Backend().Console(), IsEmpty());
}

TEST_F(HeadlessStorageTest, UnavailableStorageWritesItsLinesToTheConsole) {
    app_.Backend().SetStorageAvailable(false);
    EXPECT_FALSE(StorageHandler::IsAvailable());
    EXPECT_EQ(StorageHandler::ReadTextFile("x"), "");
    StorageHandler::WriteTextFile("x", "y");
    // Three calls failed but only two lines are expected, because IsAvailable reports through its
    // result alone. ASSERT stops the test here, before the indexing below could go out of range.
    ASSERT_EQ(app_.Backend().Console().size(), 2u);
    EXPECT_TRUE(app_.Backend().Console()[0].starts_with("[VEA] StorageHandler.ReadTextFile failed: "));
    EXPECT_TRUE(app_.Backend().Console()[1].starts_with("[VEA] StorageHandler.WriteTextFile failed: "));
}

} // namespace
} // namespace Morvanel::UI::Storage
