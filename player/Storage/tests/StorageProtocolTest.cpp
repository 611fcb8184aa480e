// The words the shell and the page speak about the saved games: one encoding of keys in an address
// that the shell reads back as the page wrote them, and the answers read back into their reasons.
#include "Storage/StorageProtocol.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Storage::Protocol {
namespace {

using ::testing::ElementsAre;

TEST(StorageProtocol, KeysTravelInAnAddressAndComeBackAsTheyWere) {
    const std::vector<std::string> keys{"VEA_VellamoreSaveFiles\\a1vea.lvq", "VEA_Dir\\with space|and%.lvt",
                                        "é"};
    const std::string list = KeyList(keys);
    EXPECT_EQ(list.find_first_of(" \\|é"), std::string::npos) << list;
    EXPECT_EQ(KeysOf(list), std::vector<std::string>({"VEA_VellamoreSaveFiles\\a1vea.lvq",
                                                      "VEA_Dir\\with space", "and%.lvt", "é"}));
    EXPECT_EQ(PercentDecode(PercentEncode("a b\\c%")), "a b\\c%");
    EXPECT_EQ(PercentDecode("100%"), "100%");
    EXPECT_THAT(KeysOf(""), ElementsAre());
}

TEST(StorageProtocol, AnAnswerIsReadBackIntoItsReason) {
    struct Case {
        std::optional<std::string> Answer;
        std::string_view Word;
        std::optional<std::string> Reason;
    };
    const Case cases[] = {
        {Answer(NotStored, "the disk is full"), NotStored, "the disk is full"},
        {Answer(NotStored), NotStored, "otherwise"},
        {Answer(Stored), NotStored, std::nullopt},
        {std::string("unwritableness"), Unwritable, std::nullopt},
        {std::nullopt, Unwritable, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer.value_or("(none)"));
        EXPECT_EQ(ReasonAfter(c.Answer, c.Word, "otherwise"), c.Reason);
    }
    EXPECT_EQ(SavedGameKeyPrefix("VellamoreSaveFiles"), "VEA_VellamoreSaveFiles\\");
}

} // namespace
} // namespace Morvanel::UI::Storage::Protocol
