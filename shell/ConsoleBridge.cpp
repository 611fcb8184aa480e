/*
 * Carries the page's console output and unhandled errors to the terminal. A script injected into
 * the page wraps the console methods and posts each call as an object with a level and a text; the
 * handler registered under the same channel name turns that object into one line.
 */
#include "ConsoleBridge.h"

#include <cstdio>
#include <string>

namespace shell {
namespace {

// Must equal the handler name inside the script below. If they differ, the script finds no bridge
// and returns, and the page's output is lost without a message.
constexpr const char* Channel = "vellamoreConsole";

// Runs before the page's own scripts: each console call is also sent to the shell, as is every error
// and rejected promise that nothing handled.
constexpr const char* ForwardingScript = R"js((function () {
    var handlers = window.webkit && window.webkit.messageHandlers;
    var bridge = handlers && handlers.vellamoreConsole;
    if (!bridge) return;
    function text(values) {
        return Array.prototype.map.call(values, function (value) {
            if (typeof value === "string") return value;
            if (value instanceof Error) return value.message;
            try { var json = JSON.stringify(value); return json === undefined ? String(value) : json; }
            catch (e) { return String(value); }
        }).join(" ");
    }
    function send(level, message) {
        try { bridge.postMessage({ level: level, text: message }); } catch (e) {}
    }
    ["log", "info", "warn", "error", "debug"].forEach(function (level) {
        var original = console[level];
        console[level] = function () {
            send(level, text(arguments));
            return original.apply(console, arguments);
        };
    });
    window.addEventListener("error", function (event) {
        send("error", "uncaught " + event.message + (event.filename ? " (" + event.filename + ":" + event.lineno + ")" : ""));
    });
    window.addEventListener("unhandledrejection", function (event) {
        send("error", "unhandled rejection: " + text([event.reason]));
    });
})();)js";

// Reads one property as text. Both the property value and the string belong to the caller and are
// released here. A missing property is JavaScript's undefined and so comes back as the text
// "undefined", not as an empty string.
std::string Property(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return result;
}

void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    // Borrowed from the result, so it is not released here.
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    // A script may post any value on the channel; one that is not an object has no level or text
    // to read.
    if (!jsc_value_is_object(message)) return;
    const std::string level = Property(message, "level");
    const std::string line = "console." + level + ": " + Property(message, "text");
    // The page's debug lines (its start-up marks) are the shell's debug lines too: shown only on request.
    if (level == "debug") {
        // The line is passed as an argument and not as the format, so a percent sign in the page's
        // text is printed as it stands.
        g_debug("%s", line.c_str());
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

void ForwardPageConsole(WebKitUserContentManager* manager) {
    // The part after "::" limits the signal to this channel. Connecting before the handler is
    // registered leaves no moment in which a message could arrive unheard.
    g_signal_connect(manager, (std::string("script-message-received::") + Channel).c_str(),
                     G_CALLBACK(OnMessage), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, Channel);
    // Only the top frame gets the script, so the consoles of embedded frames are not forwarded.
    // The two null lists set no limit on page addresses.
    WebKitUserScript* script =
        webkit_user_script_new(ForwardingScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager holds its own reference, so the one from the constructor is given up.
    webkit_user_script_unref(script);
}

} // namespace shell
