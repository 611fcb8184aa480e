/*
 * Checks how a file's media type is chosen: by its leading bytes when they are recognised,
 * otherwise by the extension of its path. Most tests run tables of Case through ContentTypeOf,
 * each row pairing a body and a path with the type expected. The last test calls SniffContentType
 * alone, where an empty result means that the bytes decided nothing.
 */
#include "ContentType.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Body is a std::string and not a C string because some signatures contain zero bytes.
struct Case {
    std::string Body;
    std::string Path;
    std::string Expected;
};

TEST(ContentType, LeadingBytesWinOverTheExtension) {
    using namespace std::string_literals;
    // The s suffix keeps each literal's full length; without it "\0asm" would end at its first
    // byte and become an empty body. The two HTML rows after the first show that leading blanks
    // and letter case do not matter, and that the bytes win even over a .js name.
    const Case cases[] = {
        {"\0asm\1\0\0\0"s, "/_framework/vellamore.wasm", "application/wasm"},
        {"\x89PNG\r\n\x1a\n...."s, "/resources/vellamore/images/a.png", "image/png"},
        {"\xff\xd8\xff\xe0JFIF"s, "/resources/vellamore/images/a.jpg", "image/jpeg"},
        {"GIF89a...."s, "/x.gif", "image/gif"},
        {"RIFF\0\0\0\0WEBPVP8 "s, "/x.webp", "image/webp"},
        {"\0\0\1\0\1\0"s, "/favicon.ico", "image/vnd.microsoft.icon"},
        {"\x1f\x8b\x08\0"s, "/x.js.gz", "application/gzip"},
        {"%PDF-1.7"s, "/doc.pdf", "application/pdf"},
        {"wOF2...."s, "/font.woff2", "font/woff2"},
        {"<!DOCTYPE html>\r\n<html>"s, "/index.html", "text/html"},
        {"  \r\n<!doctype HTML>"s, "/page", "text/html"},
        {"<html><body>"s, "/misnamed.js", "text/html"},
        {"<?xml version=\"1.0\"?><a/>"s, "/data.xml", "text/xml"},
        {"PK\3\4...."s, "/a.zip", "application/zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ContentTypeOf(Bytes(c.Body), c.Path), c.Expected) << c.Path;
}

TEST(ContentType, UnrecognisedBytesAreTypedByTheExtension) {
    // An extension that is not known, such as .dat or .xaml, gives text/html, while a path without
    // a dot gives application/octet-stream. A dot in a folder's name counts as well, so
    // "/dir.v2/file" falls under the first rule. An empty body has nothing to recognise and is
    // typed by its name.
    const Case cases[] = {
        {"body{}", "/libs/ui.css", "text/css"},
        {"x", "/a.less", "text/css"},
        {"x", "/a.sass", "text/css"},
        {"x", "/a.styl", "text/css"},
        {"a,b", "/a.csv", "text/csv"},
        {"hello", "/a.html", "text/html"},
        {"x", "/a.ico", "image/vnd.microsoft.icon"},
        {"let a;", "/libs/ui-runtime.js", "text/javascript"},
        {"export{}", "/m.mjs", "text/javascript"},
        {"{}", "/_framework/boot.json", "application/json"},
        {"{}", "/a.jsonld", "application/ld+json"},
        {"x", "/a.mp4", "video/mp4"},
        {"{\\rtf", "/a.rtf", "application/rtf"},
        {"<svg/>", "/a.svg", "image/svg+xml"},
        {"text", "/a.txt", "text/plain"},
        {"x", "/a.bin", "application/octet-stream"},
        {"x", "/icudt.dat", "text/html"},
        {"<Canvas/>", "/images/bookmarktoc.xaml", "text/html"},
        {"x", "/no-extension", "application/octet-stream"},
        {"x", "/dir.v2/file", "text/html"},
        {"", "/empty.js", "text/javascript"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::ContentTypeOf(Bytes(c.Body), c.Path), c.Expected) << c.Path;
}

TEST(ContentType, SvgPathsSkipTheSniffing) {
    // The same XML opening gives text/xml under a .xml name two lines below, so the .svg name
    // decides here; even a PNG signature does not override it.
    EXPECT_EQ(shell::ContentTypeOf(Bytes("<?xml version=\"1.0\"?><svg/>"), "/a.svg"), "image/svg+xml");
    EXPECT_EQ(shell::ContentTypeOf(Bytes("\x89PNG\r\n\x1a\n"), "/a.svg"), "image/svg+xml");
    EXPECT_EQ(shell::ContentTypeOf(Bytes("<?xml version=\"1.0\"?><svg/>"), "/a.xml"), "text/xml");
}

TEST(ContentType, HtmlOpeningMustEndTheTagName) {
    // An opening counts only when the tag's name ends there: "<p>" is HTML, but "<pre>" merely
    // begins with the same letters.
    EXPECT_EQ(shell::SniffContentType(Bytes("<htmlx>")), "");
    EXPECT_EQ(shell::SniffContentType(Bytes("<p>text")), "text/html");
    EXPECT_EQ(shell::SniffContentType(Bytes("<pre>")), "");
    EXPECT_EQ(shell::SniffContentType(Bytes("")), "");
}

} // namespace
