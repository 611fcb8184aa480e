/*
 * Checks that the builder's hash key, pairs and order agree with the shell's lookup: TablePosition
 * must send the key at Order[position] back to that position. ManyKeys supplies distinct keys in
 * the requested number. The remaining tests cover repeatable results, repeated keys and an empty
 * key set.
 */
#include "InMemoryTable.h"
#include "PerfectHashBuilder.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

std::vector<std::string> ManyKeys(std::size_t count) {
    std::vector<std::string> keys{"/index.html", "/_framework/boot.json", "/libs/ui-runtime.js"};
    for (std::size_t i = keys.size(); i < count; ++i)
        keys.push_back("/resources/vellamore/images/picture" + std::to_string(i) + ".png");
    // Cuts the three fixed names down when count is 1 or 2; from 3 up the size already matches.
    keys.resize(count);
    return keys;
}

TEST(PerfectHashBuilder, GivesEveryKeyItsOwnPositionForManySizes) {
    for (std::size_t count : {1u, 2u, 5u, 6u, 160u, 797u}) {
        const std::vector<std::string> keys = ManyKeys(count);
        const tools::PerfectHash hash = tools::BuildPerfectHash(keys);
        // One pair per five keys, rounded up: 5 keys give 1 pair, 6 give 2.
        ASSERT_EQ(hash.Pairs.size(), (count + 4) / 5) << count;
        ASSERT_EQ(hash.Order.size(), count);
        std::set<std::size_t> seen;
        for (std::size_t position = 0; position < count; ++position) {
            const std::string& key = keys[hash.Order[position]];
            EXPECT_EQ(shell::TablePosition(hash.HashKey, hash.Pairs, count, key), position) << key;
            seen.insert(hash.Order[position]);
        }
        // Order must be a permutation: a repeated index would leave the set smaller than count.
        EXPECT_EQ(seen.size(), count);
    }
}

TEST(PerfectHashBuilder, IsDeterministic) {
    const std::vector<std::string> keys = ManyKeys(50);
    EXPECT_EQ(tools::BuildPerfectHash(keys).HashKey, tools::BuildPerfectHash(keys).HashKey);
    EXPECT_EQ(tools::BuildPerfectHash(keys).Order, tools::BuildPerfectHash(keys).Order);
}

TEST(PerfectHashBuilder, RejectsRepeatedKeys) {
    EXPECT_THROW(tools::BuildPerfectHash({"/a", "/b", "/a"}), std::runtime_error);
}

TEST(PerfectHashBuilder, EmptyKeySetGivesAnEmptyTableThatFindsNothing) {
    const tools::PerfectHash hash = tools::BuildPerfectHash({});
    EXPECT_TRUE(hash.Order.empty());
    const shell::EmbeddedFileTable table;
    EXPECT_EQ(table.Find("/index.html"), nullptr);
    EXPECT_FALSE(table.Lookup("/index.html"));
}

} // namespace
