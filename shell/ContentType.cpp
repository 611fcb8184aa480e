/*
 * Works out the content type of a served file from its bytes and its path. Binary signatures are
 * tried first, then the openings of HTML and XML documents, and the path's extension decides when
 * neither matches. Paths ending in ".svg" go straight to the extension. The returned views point
 * to string literals, so they stay valid for the whole run.
 */
#include "ContentType.h"

#include <array>
#include <cctype>

namespace shell {
namespace {

struct Signature {
    // Where the bytes must stand, counted from the start of the file. SniffContentType treats
    // offset 8 as the mark of a RIFF container, so a new entry at that offset is held to the same
    // rule.
    std::size_t Offset;
    // Written with the sv suffix because some signatures contain zero bytes: "\0asm"sv has four
    // bytes, while a view made from the plain literal would stop at the first zero and match every
    // file.
    std::string_view Bytes;
    std::string_view Type;
};

using namespace std::string_view_literals;

// Binary formats by their magic bytes; more specific entries come first.
constexpr std::array Signatures{
    Signature{0, "\0asm"sv, "application/wasm"sv},
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{8, "WEBP"sv, "image/webp"sv},
    Signature{0, "\0\0\1\0"sv, "image/vnd.microsoft.icon"sv},
    Signature{0, "BM"sv, "image/bmp"sv},
    Signature{0, "\x1f\x8b"sv, "application/gzip"sv},
    Signature{0, "%PDF"sv, "application/pdf"sv},
    Signature{0, "wOFF"sv, "font/woff"sv},
    Signature{0, "wOF2"sv, "font/woff2"sv},
    Signature{0, "\0\1\0\0\0"sv, "font/ttf"sv},
    Signature{0, "OTTO"sv, "font/otf"sv},
    Signature{0, "ID3"sv, "audio/mpeg"sv},
    Signature{0, "OggS"sv, "audio/ogg"sv},
    Signature{0, "fLaC"sv, "audio/x-flac"sv},
    Signature{8, "WAVE"sv, "audio/x-wav"sv},
    Signature{8, "AVI "sv, "video/x-msvideo"sv},
    Signature{4, "ftyp"sv, "video/mp4"sv},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"sv},
    Signature{0, "PK\3\4"sv, "application/zip"sv},
    Signature{0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed"sv},
    Signature{0,
              "\xfd"
              "7zXZ\0"sv,
              "application/x-xz"sv},
    Signature{0, "BZh"sv, "application/x-bzip2"sv},
    Signature{0, "Rar!\x1a\x07"sv, "application/vnd.rar"sv},
};

// Document openings, matched case-insensitively after leading white space and followed by " " or ">".
constexpr std::array HtmlOpenings{
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv,  "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,   "<DIV"sv, "<FONT"sv,
    "<TABLE"sv,         "<A"sv,    "<STYLE"sv, "<TITLE"sv,  "<B"sv,      "<BODY"sv, "<BR"sv,  "<P"sv,
    "<!--"sv,
};

// A body too short for the signature is no match; this check also keeps the loop inside the body.
bool HasAt(std::span<const std::uint8_t> body, std::size_t offset, std::string_view bytes) {
    if (body.size() < offset + bytes.size()) return false;
    // The cast matters where char is signed: there 0x89 is -119 and would never equal the 137 read
    // from the body.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (body[offset + i] != static_cast<std::uint8_t>(bytes[i])) return false;
    return true;
}

// Returns the body's size when it is empty or all white space; the length checks of the callers
// then find no match.
std::size_t SkipWhiteSpace(std::span<const std::uint8_t> body) {
    std::size_t i = 0;
    while (i < body.size() &&
           (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r' || body[i] == '\f'))
        ++i;
    return i;
}

// Only the body's byte is raised to upper case, so the entries of HtmlOpenings must be written in
// upper case to match at all.
bool OpensWith(std::span<const std::uint8_t> body, std::size_t start, std::string_view opening) {
    // Uses "<=" because one more byte must follow the opening. That byte keeps short tags from
    // matching longer words: "<a href" matches "<A", but "<abbr>" does not, as a "b" follows.
    if (body.size() <= start + opening.size()) return false;
    for (std::size_t i = 0; i < opening.size(); ++i)
        if (std::toupper(body[start + i]) != static_cast<unsigned char>(opening[i])) return false;
    const std::uint8_t next = body[start + opening.size()];
    return next == ' ' || next == '>';
}

std::string_view SniffText(std::span<const std::uint8_t> body) {
    const std::size_t start = SkipWhiteSpace(body);
    for (std::string_view opening : HtmlOpenings)
        if (OpensWith(body, start, opening)) return "text/html";
    // Unlike the HTML openings, this one is case-sensitive and needs no particular byte after it.
    if (HasAt(body, start, "<?xml")) return "text/xml";
    return {};
}

} // namespace

// The first matching entry wins, so the order of Signatures is part of the result.
std::string_view SniffContentType(std::span<const std::uint8_t> body) {
    for (const Signature& signature : Signatures)
        if (HasAt(body, signature.Offset, signature.Bytes)) {
            // WebP, WAVE and AVI share the RIFF header and differ only at byte 8. Without "RIFF"
            // at the start the entry is passed over, and the later ones and the text check still
            // get their turn.
            if (signature.Offset == 8 && !HasAt(body, 0, "RIFF")) continue;
            return signature.Type;
        }
    return SniffText(body);
}

// The comparison is case-sensitive. A path without a dot gives the binary type, while an extension
// not in the table gives "text/html": "data" becomes application/octet-stream and "page.xyz"
// becomes text/html.
std::string_view ContentTypeByExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    const std::string_view ext = path.substr(dot + 1);
    struct Mapping {
        std::string_view Extension;
        std::string_view Type;
    };
    static constexpr std::array Mappings{
        Mapping{"css", "text/css"},
        Mapping{"less", "text/css"},
        Mapping{"sass", "text/css"},
        Mapping{"styl", "text/css"},
        Mapping{"csv", "text/csv"},
        Mapping{"html", "text/html"},
        Mapping{"ico", "image/vnd.microsoft.icon"},
        Mapping{"js", "text/javascript"},
        Mapping{"mjs", "text/javascript"},
        Mapping{"json", "application/json"},
        Mapping{"jsonld", "application/ld+json"},
        Mapping{"mp4", "video/mp4"},
        Mapping{"rtf", "application/rtf"},
        Mapping{"svg", "image/svg+xml"},
        Mapping{"txt", "text/plain"},
        Mapping{"bin", "application/octet-stream"},
    };
    for (const Mapping& mapping : Mappings)
        if (mapping.Extension == ext) return mapping.Type;
    return "text/html";
}

std::string_view ContentTypeOf(std::span<const std::uint8_t> body, std::string_view path) {
    // An SVG file may open with "<?xml" or a comment, which sniffing would report as text/xml or
    // text/html instead of image/svg+xml.
    if (!path.ends_with(".svg")) {
        const std::string_view sniffed = SniffContentType(body);
        // Recognised bytes outrank the name: PNG data under "logo.js" is served as image/png.
        // Ordinary script or style text matches nothing and gets its type from the extension.
        if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
    }
    return ContentTypeByExtension(path);
}

} // namespace shell
