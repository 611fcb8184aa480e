/*
 * Answers script snippets from a list of key and value pairs kept in memory. Run is the entry: it
 * records the snippet, checks that storage is available, then compares the text with the known
 * snippets character by character, so a caller's wording must match exactly. Failures of storage,
 * arguments or quota all leave as ScriptError.
 */
#include "Storage/MemoryLocalStorage.h"

#include <algorithm>
#include <charconv>

namespace Morvanel::UI::Storage {

using Helpers::ScriptError;

namespace {

const std::string& Arg(std::span<const std::string> args, std::size_t index) {
    if (index >= args.size())
        throw ScriptError("ReferenceError: $" + std::to_string(index) + " is not defined");
    return args[index];
}

} // namespace

std::optional<std::string> MemoryLocalStorage::Item(std::string_view key) const {
    const auto it =
        std::find_if(Items.begin(), Items.end(), [key](const auto& item) { return item.first == key; });
    if (it == Items.end()) return std::nullopt;
    return it->second;
}

void MemoryLocalStorage::SetItem(const std::string& key, const std::string& value) {
    // The old value under the same key is not counted, since it is replaced: with a quota of 10,
    // "ab" holding "1234" can take an eight-character value. The check comes before any change, so
    // a refused write leaves the items as they were.
    if (QuotaCharacters) {
        std::size_t used = key.size() + value.size();
        for (const auto& [k, v] : Items)
            if (k != key) used += k.size() + v.size();
        if (used > *QuotaCharacters) throw ScriptError("QuotaExceededError: The quota has been exceeded.");
    }
    const auto it =
        std::find_if(Items.begin(), Items.end(), [&key](const auto& item) { return item.first == key; });
    if (it != Items.end())
        it->second = value;
    else
        Items.emplace_back(key, value);
}

void MemoryLocalStorage::RemoveItem(const std::string& key) {
    // An absent key is no error; items after a removed one move down an index.
    std::erase_if(Items, [&key](const auto& item) { return item.first == key; });
}

std::optional<std::string> MemoryLocalStorage::Run(std::string_view snippet,
                                                   std::span<const std::string> args) {
    // Recorded before the checks, so failed snippets are listed too.
    Snippets.emplace_back(snippet);
    if (!Available) throw ScriptError("SecurityError: The operation is insecure.");
    if (snippet == "localStorage.setItem($0, $1)") {
        SetItem(Arg(args, 0), Arg(args, 1));
        return std::nullopt;
    }
    // An absent key gives nullopt, a key with an empty value an empty string.
    if (snippet == "localStorage.getItem($0)") return Item(Arg(args, 0));
    if (snippet == "localStorage.removeItem($0)") {
        RemoveItem(Arg(args, 0));
        return std::nullopt;
    }
    if (snippet == "localStorage.length") return std::to_string(Items.size());
    if (snippet == "localStorage.key($0)") {
        const std::string& text = Arg(args, 0);
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        // The whole argument must be an index in range: "1x", "-1" and empty text give nullopt.
        if (error != std::errc() || end != text.data() + text.size() || index >= Items.size())
            return std::nullopt;
        return Items[index].first;
    }
    if (snippet == "localStorage.setItem('__test__', '1')") {
        SetItem("__test__", "1");
        return std::nullopt;
    }
    if (snippet == "localStorage.removeItem('__test__')") {
        RemoveItem("__test__");
        return std::nullopt;
    }
    throw ScriptError("MemoryLocalStorage: unexpected snippet: " + std::string(snippet));
}

} // namespace Morvanel::UI::Storage
