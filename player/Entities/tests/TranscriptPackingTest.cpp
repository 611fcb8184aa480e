#include "EntitiesFixture.h"

#include "Entities/TranscriptPacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Morvanel::UI::Entities::Testing {
namespace {

// A long game's transcript: the same rooms and answers again and again, with the commands between.
std::string LongTranscript(int turns) {
    const char* rooms[] = {"<paragraph>The Harbour Office. Charts curl on the walls; a brass lamp hangs "
                           "unlit above the desk.</paragraph>",
                           "<paragraph>Wet stones. The quay runs north to the harbour office, and the "
                           "sea breathes below it \xe2\x80\x94 grey, patient.</paragraph>"};
    std::string text;
    for (int turn = 0; turn < turns; ++turn)
        text += "<paragraph>&gt;" + std::string(turn % 2 ? "north" : "south") + "</paragraph>" +
                rooms[turn % 2] + "<paragraph>Turn " + std::to_string(turn) + ".</paragraph>";
    return text;
}

TEST(TranscriptPacking, EveryTextComesBackAsItWas) {
    const std::string cases[] = {
        "",
        "<paragraph>&gt;look</paragraph>",
        std::string(5000, 'a'),
        "control \x01 and \x01\x02 inside, \x01\x01 twice, and at the end \x01",
        "bars | and &#124; and # and & stay " + std::string(300, '|'),
        // UTF-8 of two, three and four bytes repeated: a repeat never cuts a character.
        std::string(40, 'x') + "\xc3\xa9\xe2\x80\x94\xf0\x9f\x8c\x8a" + std::string(40, 'x') +
            "\xc3\xa9\xe2\x80\x94\xf0\x9f\x8c\x8a" + std::string(40, 'x') + "\xc3\xa9",
        LongTranscript(300),
    };
    for (const std::string& text : cases) {
        const std::string packed = TranscriptPacking::Pack(text);
        EXPECT_EQ(TranscriptPacking::Unpack(packed), text) << text.substr(0, 60);
        // The packed text adds none of the record's special characters.
        for (const char special : {'|', '&', '#'})
            EXPECT_LE(std::count(packed.begin(), packed.end(), special),
                      std::count(text.begin(), text.end(), special));
    }
}

TEST(TranscriptPacking, PlainTextOfAnEarlierRecordReadsAsItIs) {
    EXPECT_EQ(TranscriptPacking::Unpack("<paragraph>&gt;look</paragraph>"),
              "<paragraph>&gt;look</paragraph>");
    EXPECT_EQ(TranscriptPacking::Unpack(""), "");
}

TEST(TranscriptPacking, DamagedPackedTextIsRefused) {
    for (const std::string& damaged : {std::string("\x01\x02\x01"),
                                       std::string("\x01\x02"
                                                   "ab\x01"
                                                   "00A01"),
                                       std::string("\x01\x02"
                                                   "ab\x01"
                                                   "!!!!!"),
                                       std::string("\x01\x02\x01"
                                                   "00001")})
        EXPECT_EQ(TranscriptPacking::Unpack(damaged), std::nullopt) << damaged.substr(2);
}

TEST(TranscriptPacking, ALongGamesTranscriptTakesAFractionOfItsSize) {
    const std::string text = LongTranscript(1000);
    const std::string packed = TranscriptPacking::Pack(text);
    EXPECT_LT(packed.size() * 8, text.size()) << packed.size() << " of " << text.size();
}

using TranscriptRecordTest = EntitiesFixture;

// A record keeps a long transcript packed and reads it back whole; a short one stays plain, so the
// record text of a short game is the one it always was.
TEST_F(TranscriptRecordTest, ARecordKeepsALongTranscriptPackedAndReadsItBack) {
    SaveFile record = Record("Long game", "a thousand turns");
    record.LumoXml = LongTranscript(1000);
    const std::string text = SaveFile::Serialize(record);
    EXPECT_LT(text.size() * 8, record.LumoXml.size());
    EXPECT_EQ(SaveFile::Deserialize(text).LumoXml, record.LumoXml);
    EXPECT_EQ(SaveFile::Deserialize(text).Title, "Long game");

    record.LumoXml = "<paragraph>&gt;look</paragraph>";
    EXPECT_NE(SaveFile::Serialize(record).find("|<paragraph>&gt;look</paragraph>|"), std::string::npos);
}

} // namespace
} // namespace Morvanel::UI::Entities::Testing
