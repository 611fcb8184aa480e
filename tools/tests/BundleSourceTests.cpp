/*
 * Checks the path from a page folder on disk to generated C++ source, and the Brotli round trip on
 * its own. The PageFolder fixture builds a small valid folder before each of its tests and removes
 * it afterwards; the failure cases add their broken folders beneath it, so the same removal covers
 * them. The remaining tests work in memory.
 */
#include "BrotliStream.h"
#include "BundleSource.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class PageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("bundlegen-test-" + std::to_string(::getpid()));
        // Must precede the writes, since an ofstream does not create missing directories.
        fs::create_directories(folder_ / "_framework");
        Write("index.html", "<!DOCTYPE html>\r\n<html></html>\r\n");
        Write("_framework/boot.json", "{}");
        Write("empty.txt", "");
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    fs::path folder_;
};

TEST_F(PageFolder, ReadsEveryFileWithItsUrlPathAsKey) {
    const std::vector<tools::BundleFile> files = tools::ReadPageFolder(folder_);
    ASSERT_EQ(files.size(), 3u);
    // Keys sort by byte value, and '_' (0x5F) comes before the lowercase letters.
    EXPECT_EQ(files[0].Key, "/_framework/boot.json");
    // A file of zero bytes still counts as an entry.
    EXPECT_EQ(files[1].Key, "/empty.txt");
    EXPECT_EQ(files[2].Key, "/index.html");
    EXPECT_EQ(std::string(files[2].Contents.begin(), files[2].Contents.end()),
              "<!DOCTYPE html>\r\n<html></html>\r\n");
}

// A table made from any of these would answer every request of the window with an error.
TEST_F(PageFolder, MissingEmptyOrIncompleteFolderFailsNamingWhatIsMissing) {
    fs::create_directories(folder_ / "empty");
    fs::create_directories(folder_ / "no-boot");
    std::ofstream(folder_ / "no-boot" / "index.html") << "<!DOCTYPE html>";
    fs::create_directories(folder_ / "no-host-page" / "_framework");
    std::ofstream(folder_ / "no-host-page" / "_framework" / "boot.json") << "{}";
    // Holds a directory but no file, so it must be reported like an empty folder.
    fs::create_directories(folder_ / "only-folders" / "_framework");
    struct Case {
        fs::path Folder;
        std::string Message;
    };
    for (const Case& c :
         {Case{folder_ / "absent", "does not exist"}, Case{folder_ / "empty", "holds no files"},
          Case{folder_ / "only-folders", "holds no files"},
          Case{folder_ / "no-boot", "lacks _framework/boot.json"},
          Case{folder_ / "no-host-page", "lacks index.html"}}) {
        try {
            tools::ReadPageFolder(c.Folder);
            // Reached only when the call returns normally; without it a folder that was wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << c.Folder << " was read";
        } catch (const std::runtime_error& error) {
            // The message has to name the folder as well as the problem.
            EXPECT_NE(std::string(error.what()).find(c.Folder.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

TEST_F(PageFolder, GeneratedSourceListsEntriesInHashOrderWithTheTableFunction) {
    std::ostringstream source;
    tools::WriteBundleSource(tools::ReadPageFolder(folder_), source);
    const std::string text = source.str();
    EXPECT_NE(text.find("EmbeddedFileTable BundledFiles()"), std::string::npos);
    // Matches only the start of the entry, leaving the number of its data array open, because that
    // may depend on the hash order.
    EXPECT_NE(text.find("{\"/index.html\", {Data"), std::string::npos);
    EXPECT_NE(text.find("constexpr DisplacementPair Pairs[]"), std::string::npos);
}

TEST(BundleSource, NoFilesGiveNoTable) {
    std::ostringstream source;
    EXPECT_THROW(tools::WriteBundleSource({}, source), std::runtime_error);
    // The error must come before the function's definition reaches the stream.
    EXPECT_EQ(source.str().find("BundledFiles()"), std::string::npos);
}

TEST(BundleSource, CompressedStreamsDecodeToTheOriginalBytes) {
    std::vector<std::uint8_t> big;
    // Gives a varied but repeatable pattern: i = 0, 1, 2 yield 0, 221 (989 mod 256) and 187 (1979
    // mod 256).
    for (std::size_t i = 0; i < 300000; ++i)
        big.push_back(static_cast<std::uint8_t>((i * 7919) >> 3));
    // Covers the empty input, which must still produce a stream that decodes to nothing, a single
    // byte, and 300000 bytes.
    for (const std::vector<std::uint8_t>& contents :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'a'}, big}) {
        const std::vector<std::uint8_t> stream = tools::CompressBrotli(contents);
        EXPECT_EQ(shell::DecodeBrotli(
                      std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size())),
                  contents);
    }
}

} // namespace
