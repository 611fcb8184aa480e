#pragma once
// Answers the web view's requests for the private origin from the embedded file table.
#include "EmbeddedFileTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct SchemeResponse {
    int Status = 200;
    std::string ContentType;
    std::vector<std::uint8_t> Body;
};

class SchemeHandler {
public:
    explicit SchemeHandler(EmbeddedFileTable table) : table_(table) {}

    // `path` is the request's path; a query or fragment after it is ignored. Files missing from the table
    // are answered with the host page, and only a missing host page is an error (500).
    SchemeResponse Respond(std::string_view path) const;

    // The table path a request path names: query and fragment cut, escapes decoded, one trailing "/" and
    // the leading "/" dropped, "" becoming "index.html".
    static std::string RequestedPath(std::string_view path);

    // The path of a whole request address, split as RFC 3986 parses it: after the scheme and the
    // authority ("//" up to the first "/", "?" or "#"), up to the query or fragment. A "/" inside the
    // query or fragment is no part of it ("vellamore://app?x=/a.html" has the path "").
    static std::string_view AddressPath(std::string_view address);

private:
    EmbeddedFileTable table_;
};

} // namespace shell
