/*
 * Hands a snippet and its arguments from C++ to the page's JavaScript and brings the value back as
 * text. Run lends pointers into the caller's strings to vea_script_run, which evaluates the
 * snippet and parks the outcome on Module. vea_script_take then moves the text out, and
 * vea_script_failed tells whether that text is a result or an error message. The parked state is
 * shared between runs, so the calls for one snippet must stay together and in this order.
 */
#include "Helpers/PageScriptRunner.h"

#include <emscripten.h>
#include <vector>

// The result travels in two steps so that no allocation happens on the script side: the first call
// runs the snippet and keeps its text, the second copies it into a buffer of the reported size.
// clang-format off
EM_JS(int, vea_script_run, (const char* snippet, int snippetLength, int argc, const char* const* argv,
                            const int* argLengths), {
    var cache = Module.veaScriptCache || (Module.veaScriptCache = {});
    var body = UTF8ToString(snippet, snippetLength);
    var args = [];
    var names = [];
    for (var i = 0; i < argc; i++) {
        args.push(UTF8ToString(HEAPU32[(argv >> 2) + i], HEAP32[(argLengths >> 2) + i]));
        names.push("$" + i);
    }
    var key = argc + ":" + body;
    Module.veaScriptFailed = false;
    try {
        // The argument count is part of the key because it fixes the parameter list: one body run
        // with one and then two arguments needs two functions.
        var fn = cache[key];
        if (!fn) {
            fn = Function.apply(null, names.concat(["return (" + body + ");"]));
            cache[key] = fn;
        }
        var value = fn.apply(null, args);
        if (value === null || value === undefined) {
            Module.veaScriptText = "";
            return -1;
        }
        Module.veaScriptText = String(value);
    } catch (e) {
        Module.veaScriptFailed = true;
        Module.veaScriptText = (e && e.name ? e.name + ": " : "") + (e && e.message !== undefined ? e.message : String(e));
    }
    return lengthBytesUTF8(Module.veaScriptText);
});

EM_JS(int, vea_script_failed, (), { return Module.veaScriptFailed ? 1 : 0; });

EM_JS(void, vea_script_take, (char* buffer, int size), {
    stringToUTF8(Module.veaScriptText, buffer, size);
    Module.veaScriptText = "";
});
// clang-format on

namespace Morvanel::UI::Helpers {

std::optional<std::string> PageScriptRunner::Run(std::string_view snippet,
                                                 std::span<const std::string> args) {
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    for (const std::string& arg : args) {
        pointers.push_back(arg.data());
        lengths.push_back(static_cast<int>(arg.size()));
    }
    const int length = vea_script_run(snippet.data(), static_cast<int>(snippet.size()),
                                      static_cast<int>(args.size()), pointers.data(), lengths.data());
    if (length < 0) return std::nullopt;
    // One byte more for the NUL that stringToUTF8 writes; an empty result has length 0 and still
    // comes back as "", unlike the -1 of null.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    vea_script_take(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    // The flag outlives vea_script_take, which clears only the text.
    if (vea_script_failed()) throw ScriptError(text);
    return text;
}

} // namespace Morvanel::UI::Helpers
