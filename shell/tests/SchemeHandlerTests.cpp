/*
 * Follows a request from the web view's address to the answer: AddressPath cuts the path out of
 * the address, RequestedPath shows how a request becomes a file name, and Respond gives the body,
 * type and status. The two path steps are tested alone with tables, then Respond is run over a
 * small site held in memory. A path that names no file is answered with the host page and status
 * 200. Status 500 is left for a host page that is absent or cannot be decoded.
 */
#include "InMemoryTable.h"
#include "SchemeHandler.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Used both as the stored file and as the expected body, so the two cannot drift apart.
const std::string HostPage = "<!DOCTYPE html>\r\n<title>Vellamore</title>\r\n";

// The host page must stay first: MissingHostPageIsAServerError removes it by erasing the first
// element.
std::vector<tools::BundleFile> SiteFiles() {
    return {
        {"/index.html", ToBytes(HostPage)},
        {"/_framework/boot.json", ToBytes("{}")},
        {"/libs/ui-runtime.js", ToBytes("let runtime;")},
        {"/docs.html", ToBytes("docs page")},
        {"/guide/index.html", ToBytes("guide page")},
        {"/a b.js", ToBytes("spaced")},
    };
}

TEST(SchemeHandler, RequestedPathRules) {
    struct Case {
        const char* Request;
        const char* Path;
    };
    // One slash goes at each end, so "/guide//" keeps one and "/%2Findex.html" keeps the slash it
    // decodes to. Query and fragment are dropped, and whatever leaves nothing becomes
    // "index.html". Escapes that are not two hex digits, as in "/%zz%4", stay as written.
    for (const Case& c : {Case{"/", "index.html"}, Case{"", "index.html"}, Case{"/index.html", "index.html"},
                          Case{"/libs/ui-runtime.js?date=2026-12-15T10:00:00.000Z", "libs/ui-runtime.js"},
                          Case{"/a%20b.js", "a b.js"}, Case{"/guide/", "guide"}, Case{"/guide//", "guide/"},
                          Case{"/x#frag", "x"}, Case{"/?q=1", "index.html"}, Case{"/%zz%4", "%zz%4"},
                          Case{"/%2Findex.html", "/index.html"}})
        EXPECT_EQ(shell::SchemeHandler::RequestedPath(c.Request), c.Path) << c.Request;
}

// The web view hands over whole addresses; only their path names the file, never a "/" in the query.
TEST(SchemeHandler, AddressPathIsThePathOfTheParsedAddress) {
    struct Case {
        const char* Address;
        const char* Path;
    };
    // The path is cut out but not decoded: "%20" is still there afterwards. An address with no
    // path gives an empty one, not "/", even when its query or fragment contains a slash. Without
    // "//" the path starts right after the scheme's colon, and text with no scheme is taken as a
    // path up to its query.
    for (const Case& c :
         {Case{"vellamore://app/", "/"}, Case{"vellamore://app", ""},
          Case{"vellamore://app/libs/ui-runtime.js?date=2026-12-15T10:00:00.000Z", "/libs/ui-runtime.js"},
          Case{"vellamore://app?x=/other.html", ""}, Case{"vellamore://app#/other.html", ""},
          Case{"vellamore://app/?x=/other.html", "/"}, Case{"vellamore://app/a%20b.js#x/y", "/a%20b.js"},
          Case{"vellamore://app/_framework/boot.json", "/_framework/boot.json"},
          Case{"vellamore:/index.html", "/index.html"}, Case{"/docs?x=/y", "/docs"}})
        EXPECT_EQ(shell::SchemeHandler::AddressPath(c.Address), std::string_view(c.Path)) << c.Address;
}

TEST(SchemeHandler, AddressWithASlashInItsQueryIsAnsweredWithTheHostPage) {
    std::vector<tools::BundleFile> files = SiteFiles();
    // The file named in the queries really exists, so reading the query's slash as the start of
    // the path would return "another page" instead of the host page.
    files.push_back({"/other.html", ToBytes("another page")});
    const tools::InMemoryTable owned(files);
    const shell::SchemeHandler handler(owned.Table());
    for (const char* address :
         {"vellamore://app?x=/other.html", "vellamore://app/?x=/other.html", "vellamore://app#/other.html"})
        EXPECT_EQ(Text(handler.Respond(shell::SchemeHandler::AddressPath(address)).Body), HostPage)
            << address;
    // Shows that the added file can be reached by its path, without which the checks above would
    // prove nothing.
    EXPECT_EQ(Text(handler.Respond(shell::SchemeHandler::AddressPath("vellamore://app/other.html")).Body),
              "another page");
}

TEST(SchemeHandler, ServesFilesAndFallsBackToTheHostPage) {
    const tools::InMemoryTable owned(SiteFiles());
    const shell::SchemeHandler handler(owned.Table());
    struct Case {
        const char* Request;
        std::string Body;
        const char* Type;
    };
    // A path without an extension also finds "<path>.html" or "<path>/index.html", but its type
    // still follows the request: "/docs" has no extension and "docs page" has no known opening, so
    // it is application/octet-stream. The host page is text/html under any name, even
    // "/nothing/here.js", because its doctype is recognised. "/Index.html" differs in case from
    // the stored key and so gets the fallback.
    const Case cases[] = {
        {"/", HostPage, "text/html"},
        {"/index.html", HostPage, "text/html"},
        {"/?date=2026", HostPage, "text/html"},
        {"/libs/ui-runtime.js?date=2026-12-15T10:00:00.000Z", "let runtime;", "text/javascript"},
        {"/libs/ui-runtime.js", "let runtime;", "text/javascript"},
        {"/_framework/boot.json", "{}", "application/json"},
        {"/a%20b.js", "spaced", "text/javascript"},
        {"/docs", "docs page", "application/octet-stream"},
        {"/guide", "guide page", "application/octet-stream"},
        {"/guide/", "guide page", "application/octet-stream"},
        {"/nothing/here.js", HostPage, "text/html"},
        {"/Index.html", HostPage, "text/html"},
    };
    for (const Case& c : cases) {
        const shell::SchemeResponse response = handler.Respond(c.Request);
        EXPECT_EQ(response.Status, 200) << c.Request;
        EXPECT_EQ(Text(response.Body), c.Body) << c.Request;
        EXPECT_EQ(response.ContentType, c.Type) << c.Request;
    }
}

TEST(SchemeHandler, MissingHostPageIsAServerError) {
    std::vector<tools::BundleFile> files = SiteFiles();
    files.erase(files.begin());
    const tools::InMemoryTable owned(files);
    const shell::SchemeHandler handler(owned.Table());
    // Files that exist are served without the host page; only requests that need it fail.
    EXPECT_EQ(handler.Respond("/libs/ui-runtime.js").Status, 200);
    for (const char* request : {"/", "/index.html", "/missing"}) {
        const shell::SchemeResponse response = handler.Respond(request);
        EXPECT_EQ(response.Status, 500) << request;
        EXPECT_EQ(response.ContentType, "text/plain");
        EXPECT_FALSE(response.Body.empty());
    }
    // A table with no entries at all ends the same way.
    EXPECT_EQ(shell::SchemeHandler(shell::EmbeddedFileTable()).Respond("/").Status, 500);
}

TEST(SchemeHandler, UndecodableHostPageIsAServerError) {
    tools::InMemoryTable owned(SiteFiles());
    const shell::EmbeddedEntry* entry = owned.Table().Find("/index.html");
    // Subtracting the pointers needs both Table() calls to present the same array of entries.
    const std::size_t position = static_cast<std::size_t>(entry - owned.Table().Entries().data());
    // Three bytes leave the key in place but a stream that cannot be decoded, so the entry is
    // found and still yields no page.
    owned.SetStream(position, owned.Stream(position).substr(0, 3));
    EXPECT_EQ(shell::SchemeHandler(owned.Table()).Respond("/").Status, 500);
}

} // namespace
