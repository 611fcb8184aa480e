/*
 * Turns a requested address into a key of the embedded table and answers with the file found.
 * AddressPath cuts an address down to its path, RequestedPath makes a bare name of a path, and
 * Respond tries that name in several forms.
 */
#include "SchemeHandler.h"

#include "ContentType.h"
#include "Storage/StorageProtocol.h"

#include <array>
#include <optional>

namespace shell {
namespace {

constexpr std::string_view HostPage = "index.html";

} // namespace

std::string SchemeHandler::RequestedPath(std::string_view path) {
    // Cut before decoding, so a "%3F" in a name stays part of it.
    path = path.substr(0, path.find_first_of("?#"));
    std::string decoded = Morvanel::UI::Storage::Protocol::PercentDecode(path);
    if (decoded.ends_with('/')) decoded.pop_back();
    if (decoded.starts_with('/')) decoded.erase(0, 1);
    if (decoded.empty()) decoded = HostPage;
    return decoded;
}

std::string_view SchemeHandler::AddressPath(std::string_view address) {
    const std::size_t schemeEnd = address.find_first_of(":/?#");
    if (schemeEnd != std::string_view::npos && address[schemeEnd] == ':')
        address.remove_prefix(schemeEnd + 1);
    if (address.starts_with("//")) {
        const std::size_t authorityEnd = address.find_first_of("/?#", 2);
        address.remove_prefix(authorityEnd == std::string_view::npos ? address.size() : authorityEnd);
    }
    return address.substr(0, address.find_first_of("?#"));
}

SchemeResponse SchemeHandler::Respond(std::string_view path) const {
    const std::string requested = RequestedPath(path);
    // For "a" these are "/a", "/a.html", "/a/index.html" and "/index.html", so an unknown path
    // gets the host page.
    const std::array candidates{"/" + requested, "/" + requested + ".html", "/" + requested + "/index.html",
                                "/" + std::string(HostPage)};
    for (const std::string& key : candidates) {
        if (std::optional<std::vector<std::uint8_t>> body = table_.Lookup(key)) {
            SchemeResponse response;
            // The type is taken before the body is moved away.
            response.ContentType = ContentTypeOf(*body, requested);
            response.Body = std::move(*body);
            return response;
        }
    }
    const std::string_view error = "index.html is missing from the embedded files or cannot be decoded";
    return SchemeResponse{500, "text/plain", std::vector<std::uint8_t>(error.begin(), error.end())};
}

} // namespace shell
