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
        folder = fs::temp_directory_path() / ("bundlegen-test-" + std::to_string(::getpid()));
        fs::create_directories(folder / "_framework");
        Write("index.html", "<!DOCTYPE html>\r\n<html></html>\r\n");
        Write("_framework/boot.json", "{}");
        Write("empty.txt", "");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    fs::path folder;
};

TEST_F(PageFolder, ReadsEveryFileWithItsUrlPathAsKey) {
    const std::vector<tools::BundleFile> files = tools::ReadPageFolder(folder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].Key, "/_framework/boot.json");
    EXPECT_EQ(files[1].Key, "/empty.txt");
    EXPECT_EQ(files[2].Key, "/index.html");
    EXPECT_EQ(std::string(files[2].Contents.begin(), files[2].Contents.end()),
              "<!DOCTYPE html>\r\n<html></html>\r\n");
}

TEST_F(PageFolder, MissingFolderGivesNoFiles) {
    EXPECT_TRUE(tools::ReadPageFolder(folder / "absent").empty());
}

TEST_F(PageFolder, GeneratedSourceListsEntriesInHashOrderWithTheTableFunction) {
    std::ostringstream source;
    tools::WriteBundleSource(tools::ReadPageFolder(folder), source);
    const std::string text = source.str();
    EXPECT_NE(text.find("EmbeddedFileTable BundledFiles()"), std::string::npos);
    EXPECT_NE(text.find("{\"/index.html\", {Data"), std::string::npos);
    EXPECT_NE(text.find("constexpr DisplacementPair Pairs[]"), std::string::npos);
}

TEST(BundleSource, EmptyFolderGivesAnEmptyTableDefinition) {
    std::ostringstream source;
    tools::WriteBundleSource({}, source);
    EXPECT_NE(source.str().find("EmbeddedFileTable BundledFiles() { return {}; }"), std::string::npos);
    EXPECT_EQ(source.str().find("Pairs[]"), std::string::npos);
}

TEST(BundleSource, CompressedStreamsDecodeToTheOriginalBytes) {
    std::vector<std::uint8_t> big;
    for (std::size_t i = 0; i < 300000; ++i)
        big.push_back(static_cast<std::uint8_t>((i * 7919) >> 3));
    for (const std::vector<std::uint8_t>& contents :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'a'}, big}) {
        const std::vector<std::uint8_t> stream = tools::CompressBrotli(contents);
        EXPECT_EQ(shell::DecodeBrotli(
                      std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size())),
                  contents);
    }
}

} // namespace
