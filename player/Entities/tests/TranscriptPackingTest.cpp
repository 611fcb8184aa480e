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

// The place of the first reference back in packed text, past its first 16 characters (the mark and
// what stands beside it).
std::size_t FirstReference(const std::string& packed) {
    for (std::size_t at = 16; at + 1 < packed.size(); ++at)
        if (packed[at] == '\x01' && packed[at + 1] != '\x01' && packed[at - 1] != '\x01') return at;
    return std::string::npos;
}

// The digit beside `digit` in the packing's digits: the number it stands for moves by one.
char OtherDigit(char digit) {
    constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    return digits[digits.find(digit) ^ 1];
}

// Any damage to packed text is found, also where what is left would still unpack: a reference that
// points one character off, copies one more, or a text cut after a whole reference.
TEST(TranscriptPacking, PackedTextThatDoesNotUnpackWholeIsRefused) {
    const std::string packed = TranscriptPacking::Pack(LongTranscript(40));
    const std::size_t token = FirstReference(packed);
    ASSERT_NE(token, std::string::npos);
    const auto changed = [&packed](std::size_t at, char to) {
        std::string text = packed;
        text[at] = to;
        return text;
    };
    const struct {
        const char* name;
        std::string damaged;
    } cases[] = {
        {"a reference points elsewhere", changed(token + 3, OtherDigit(packed[token + 3]))},
        {"a reference copies another length", changed(token + 5, OtherDigit(packed[token + 5]))},
        {"a character changed", changed(token - 1, packed[token - 1] == 'x' ? 'y' : 'x')},
        {"cut inside a reference", packed.substr(0, token + 3)},
        {"cut after a reference", packed.substr(0, token + 6)},
        {"cut at its end", packed.substr(0, packed.size() - 1)},
        {"cut near its start", packed.substr(0, 10)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(TranscriptPacking::Unpack(c.damaged).has_value()) << c.name;
}

// Packed text written by earlier builds (the mark, then the text with its references) reads as it did.
TEST(TranscriptPacking, PackedTextOfAnEarlierRecordReadsAsItDid) {
    EXPECT_EQ(TranscriptPacking::Unpack("\x01\x02"
                                        "abcdefgh\x01"
                                        "00808"),
              "abcdefghabcdefgh");
    EXPECT_EQ(TranscriptPacking::Unpack("\x01\x02\x01\x01"
                                        "a"),
              "\x01"
              "a");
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

// A record keeps a plain transcript as it is, unless it would read as packed: every transcript comes
// back from its record as it was, the marks of the packed forms included.
TEST_F(TranscriptRecordTest, EveryTranscriptReadsBackFromItsRecordAsItWas) {
    const std::string cases[] = {
        "",
        "<paragraph>&gt;look</paragraph>",
        "\x01\x02short, but it begins as packed text does",
        std::string("\x01\x02") + std::string(5000, 'a'),
        "\x01\x02\x01P",
        "\x01\x02\x01"
        "C000000000000",
        "\x01\x01\x02 and \x01 alone",
        LongTranscript(300),
    };
    SaveFile record = Record("Quay");
    for (const std::string& text : cases) {
        record.LumoXml = text;
        const SaveFile read = SaveFile::Deserialize(SaveFile::Serialize(record));
        EXPECT_EQ(read.LumoXml, text) << text.substr(0, 60);
        EXPECT_FALSE(read.IsDamaged()) << text.substr(0, 60);
    }
    // Plain text that cannot be taken for packed text is stored as it stands.
    record.LumoXml = "\x01 alone";
    EXPECT_NE(SaveFile::Serialize(record).find("|\x01 alone|"), std::string::npos);
}

// A packed transcript that does not unpack whole makes its record damaged: listed as such and never
// restored with a book that is not its own. A record cut off inside its transcript is damaged too.
TEST_F(TranscriptRecordTest, ARecordWhosePackedTranscriptIsDamagedIsDamaged) {
    SaveFile record = Record("Long game", "a thousand turns");
    record.LumoXml = LongTranscript(1000);
    const std::string text = SaveFile::Serialize(record);
    const std::size_t token = FirstReference(text.substr(text.find('\x01')));
    ASSERT_NE(token, std::string::npos);
    const std::size_t at = text.find('\x01') + token;
    std::string otherDistance = text;
    otherDistance[at + 3] = OtherDigit(text[at + 3]);
    for (const std::string& damaged : {otherDistance, text.substr(0, at + 2)}) {
        const SaveFile read = SaveFile::Deserialize(damaged);
        EXPECT_TRUE(read.IsDamaged());
        EXPECT_EQ(read.Title, "Long game");
        EXPECT_EQ(read.LumoXml, "");
    }
    EXPECT_FALSE(SaveFile::Deserialize(text).IsDamaged());
    // A record without a transcript is sound: it has none to replace the book's with.
    record.LumoXml.clear();
    EXPECT_FALSE(SaveFile::Deserialize(SaveFile::Serialize(record)).IsDamaged());
}

} // namespace
} // namespace Morvanel::UI::Entities::Testing
