/*
 * Checks the response text that Answer builds over a table of two small files; no socket is
 * opened, because Listen and Serve are not called.
 */
#include "InMemoryTable.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class Server : public ::testing::Test {
protected:
    // Declared before server_, whose handler is built from this table: members are initialised in
    // declaration order.
    tools::InMemoryTable owned_{std::vector<tools::BundleFile>{
        {"/index.html", Bytes("<!DOCTYPE html>\r\n<p>host")}, {"/a.js", Bytes("let a;")}}};
    e2e::LoopbackServer server_{shell::SchemeHandler(owned_.Table())};
};

TEST_F(Server, AnswersThroughTheSchemeHandlerWithLengthAndType) {
    const std::string answer = server_.Answer("GET /a.js?date=2026-12-15T10:00:00.000Z HTTP/1.1");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(answer.find("Content-Type: text/javascript\r\n"), std::string::npos);
    // "let a;" is 6 bytes, and the query after "/a.js" does not keep the file from being found.
    EXPECT_NE(answer.find("Content-Length: 6\r\n"), std::string::npos);
    EXPECT_TRUE(answer.ends_with("\r\n\r\nlet a;"));
}

TEST_F(Server, MissingPathGetsTheHostPageAndHeadHasNoBody) {
    EXPECT_TRUE(server_.Answer("GET /nowhere HTTP/1.1").ends_with("<!DOCTYPE html>\r\n<p>host"));
    EXPECT_TRUE(server_.Answer("HEAD / HTTP/1.1").ends_with("Connection: close\r\n\r\n"));
    EXPECT_EQ(server_.Answer("POST / HTTP/1.1").rfind("HTTP/1.1 405", 0), 0u);
}

} // namespace
