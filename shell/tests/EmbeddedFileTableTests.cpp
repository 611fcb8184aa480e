/*
 * Tests the table of compressed files from key to contents: a key's hash gives one position, the
 * key stored there is compared, and the entry's Brotli stream is decoded. TableTest builds such a
 * table in memory from sample files, and its tests then look for absent keys, force a collision
 * and damage streams. The BrotliStream tests call the decoder directly on streams made by
 * CompressBrotli. The last test applies the position rule to the generated table the program
 * carries.
 */
#include "BrotliStream.h"
#include "BundledFiles.h"
#include "InMemoryTable.h"
#include "SipHash.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::vector<tools::BundleFile> SampleFiles() {
    std::vector<tools::BundleFile> files{
        {"/index.html", ToBytes("<!DOCTYPE html>\r\n<title>Vellamore</title>\r\n")},
        {"/_framework/boot.json", ToBytes("{\"mainAssemblyName\":\"Vellamore.Browser\"}")},
        {"/libs/ui-runtime.js", ToBytes("console.log('runtime');")},
    };
    // Brings the table to 63 entries. Each image has its own length and fill byte (art5 is 105
    // bytes of 5), so a lookup that returned a neighbour's contents would be noticed.
    for (int i = 0; i < 60; ++i)
        files.push_back({"/resources/vellamore/images/art" + std::to_string(i) + ".png",
                         Bytes(static_cast<std::size_t>(100 + i), static_cast<std::uint8_t>(i))});
    return files;
}

// Members are initialised in the order they are declared: owned_ is built from files_ and table_
// is taken from owned_, so the three must not be reordered.
class TableTest : public ::testing::Test {
protected:
    std::vector<tools::BundleFile> files_ = SampleFiles();
    tools::InMemoryTable owned_{files_};
    shell::EmbeddedFileTable table_ = owned_.Table();
};

TEST_F(TableTest, EveryKeyIsFoundAtThePositionItsHashGivesWithItsContents) {
    for (const tools::BundleFile& file : files_) {
        // Works out the position from the hash alone, apart from Find, so that the two can be
        // checked against each other.
        const std::size_t position =
            shell::TablePosition(table_.HashKey(), table_.Pairs(), table_.Entries().size(), file.Key);
        EXPECT_EQ(table_.Entries()[position].Key, file.Key);
        EXPECT_EQ(table_.Find(file.Key), &table_.Entries()[position]);
        EXPECT_EQ(table_.Lookup(file.Key), file.Contents) << file.Key;
    }
}

TEST_F(TableTest, KeysThatAreNotStoredAreAbsent) {
    // Keys match byte for byte: another case, a missing leading slash or an extra one at the end
    // makes a different key.
    for (const char* key : {"/Index.html", "/INDEX.HTML", "index.html", "/index.html/", "", "/missing.js"}) {
        EXPECT_EQ(table_.Find(key), nullptr) << key;
        EXPECT_FALSE(table_.Lookup(key)) << key;
    }
}

TEST_F(TableTest, KeyLandingOnAnOccupiedPositionIsAbsentAfterTheComparison) {
    // Find an unstored key whose hash lands on the position of "/index.html".
    const shell::EmbeddedEntry* target = table_.Find("/index.html");
    ASSERT_NE(target, nullptr);
    // The distance from the first entry is the entry's index in the table.
    const std::size_t wanted = static_cast<std::size_t>(target - table_.Entries().data());
    std::string collider;
    // The loop has no bound but ends quickly: with 63 positions, about one candidate in 63 can be
    // expected to land on the wanted one.
    for (int i = 0; collider.empty(); ++i) {
        const std::string candidate = "/collider" + std::to_string(i);
        if (shell::TablePosition(table_.HashKey(), table_.Pairs(), table_.Entries().size(), candidate) ==
            wanted)
            collider = candidate;
    }
    // The hash leads to a real entry here, so only the comparison of the keys can turn the lookup
    // into a miss. Without it the caller would get the contents of "/index.html".
    EXPECT_EQ(table_.Find(collider), nullptr);
    EXPECT_FALSE(table_.Lookup(collider));
}

TEST_F(TableTest, TruncatedOrDamagedStreamMakesTheFileAbsent) {
    const shell::EmbeddedEntry* entry = table_.Find("/index.html");
    // Taken while the stream is whole; the index stays valid as the streams are replaced below,
    // since only the contents of that entry change.
    const std::size_t position = static_cast<std::size_t>(entry - table_.Entries().data());
    const std::string whole = owned_.Stream(position);
    owned_.SetStream(position, whole.substr(0, whole.size() / 2));
    // The table is fetched again after each SetStream so that the lookup works on the stream just
    // set.
    table_ = owned_.Table();
    EXPECT_FALSE(table_.Lookup("/index.html"));
    owned_.SetStream(position, "not a brotli stream at all, just text");
    table_ = owned_.Table();
    EXPECT_FALSE(table_.Lookup("/index.html"));
    // Damage to one stream must not make the other files absent.
    EXPECT_TRUE(table_.Lookup("/libs/ui-runtime.js"));
}

TEST(BrotliStream, TruncatedStreamFailsWithUnexpectedEof) {
    std::vector<std::uint8_t> contents(20000);
    // The low eight bits of (i * i) >> 5, which vary along the file: i = 100 gives 10000 >> 5 =
    // 312, stored as 56.
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<std::uint8_t>(i * i >> 5);
    const std::vector<std::uint8_t> stream = tools::CompressBrotli(contents);
    const std::string_view whole(reinterpret_cast<const char*>(stream.data()), stream.size());
    // No input at all, a single byte, half the stream and all but its last byte: each has to be
    // reported as an error, never returned as a shorter file.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, stream.size() / 2, stream.size() - 1}) {
        try {
            shell::DecodeBrotli(whole.substr(0, cut));
            // Reached only if the decoder accepted the cut stream; the failure is recorded and the
            // remaining cuts are still tried.
            ADD_FAILURE() << "decoded a stream cut at " << cut;
        } catch (const shell::BrotliError& error) {
            EXPECT_STREQ(error.what(), "Unexpected EOF") << cut;
        }
    }
}

TEST(BrotliStream, DecodesThroughBuffersSmallerThanTheFile) {
    std::vector<std::uint8_t> contents;
    // The pattern repeats every 251 bytes, which does not divide a power of two. A chunk of, say,
    // 4096 bytes lost or written twice would shift the rest by 80 places in the pattern and fail
    // the comparison.
    for (int i = 0; i < 100000; ++i)
        contents.push_back(static_cast<std::uint8_t>(i % 251));
    const std::vector<std::uint8_t> stream = tools::CompressBrotli(contents);
    EXPECT_EQ(
        shell::DecodeBrotli(std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size())),
        contents);
}

// The generated table of the built page: it holds the page's start, and every key sits where its hash
// says.
TEST(BundledFiles, EveryKeyOfTheGeneratedTableIsAtItsHashPosition) {
    const shell::EmbeddedFileTable table = shell::BundledFiles();
    // An empty table would pass the loop below without checking anything.
    ASSERT_FALSE(table.Entries().empty());
    for (const char* key : {"/index.html", "/_framework/boot.json", "/_framework/loader.js"})
        EXPECT_TRUE(table.Lookup(key)) << key;
    for (std::size_t i = 0; i < table.Entries().size(); ++i) {
        const std::string_view key = table.Entries()[i].Key;
        EXPECT_EQ(shell::TablePosition(table.HashKey(), table.Pairs(), table.Entries().size(), key), i)
            << key;
        EXPECT_TRUE(table.Lookup(key)) << key;
    }
}

} // namespace
