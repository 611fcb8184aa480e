#include "Storage/Settings.h"

#include "Helpers/Text.h"
#include "Storage/StorageHandler.h"

#include <algorithm>

namespace Morvanel::UI::Storage {

using Helpers::Text;

namespace {

// "&" leads every escape and is escaped itself, so any value reads back as it was set. A value
// stored before that ("&" as it stood) reads as before: only the three escapes are turned back.
constexpr Text::Replacement Escapes[] = {{"&", "&26;"}, {"#", "&23;"}, {"=", "&3D;"}};
constexpr Text::Replacement Unescapes[] = {{"&26;", "&"}, {"&23;", "#"}, {"&3D;", "="}};

std::string Escape(std::string_view value) {
    return Text::ReplaceEach(value, Escapes);
}

std::string Unescape(std::string_view stored) {
    return Text::ReplaceEach(stored, Unescapes);
}

auto FindKey(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view key) {
    return std::find_if(pairs.begin(), pairs.end(), [key](const auto& pair) { return pair.first == key; });
}

// Replaces the value in place, or adds the pair at the end.
void Put(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view key, std::string value) {
    if (auto it = FindKey(pairs, key); it != pairs.end())
        it->second = std::move(value);
    else
        pairs.emplace_back(std::string(key), std::move(value));
}

} // namespace

Settings::Store& Settings::TheStore() {
    static Store store;
    return store;
}

Settings::Store& Settings::Loaded(Retry retry) {
    Store& store = TheStore();
    if (store.Loaded || (store.ReadFailed && retry == Retry::No)) return store;
    // A page without storage fails every try: the console hears of it once.
    const std::optional<std::string> text =
        StorageHandler::TryReadTextFile(FileName, store.ReadFailed ? StorageHandler::FailureLine::Quiet
                                                                   : StorageHandler::FailureLine::Written);
    store.ReadFailed = !text;
    if (!text) return store;
    // What was set while the file could not be read goes over the pairs it holds.
    PairList changed = std::move(store.Pairs);
    store.Pairs.clear();
    store.Loaded = true;
    for (const std::string_view piece : Text::Split(*text, '#')) {
        const std::vector<std::string_view> parts = Text::Split(piece, '=');
        if (parts.size() != 2) continue;
        const std::string_view key = Text::Trim(parts[0]);
        if (key.empty()) continue;
        // A damaged file may repeat a key: the pair keeps its first place and its last value.
        Put(store.Pairs, key, std::string(parts[1]));
    }
    for (auto& [key, value] : changed)
        Put(store.Pairs, key, std::move(value));
    if (!changed.empty()) Write(store);
    return store;
}

void Settings::Write(const Store& store) {
    std::string text;
    for (const auto& [k, v] : store.Pairs)
        text += k + "=" + v + "#";
    StorageHandler::WriteTextFile(FileName, text);
}

std::string Settings::Get(std::string_view key) {
    Store& store = Loaded(Retry::No);
    if (const auto it = FindKey(store.Pairs, key); it != store.Pairs.end()) return Unescape(it->second);
    const auto it = FindKey(store.RunOnly, key);
    return it == store.RunOnly.end() ? std::string() : Unescape(it->second);
}

void Settings::Set(std::string_view key, std::string_view value, Kind kind) {
    Store& store = Loaded(Retry::Yes);
    if (!store.Loaded) {
        // Only the reader's own choices may later go over what the file holds.
        Put(kind == Kind::Choice ? store.Pairs : store.RunOnly, key, Escape(value));
        return;
    }
    // A default was chosen because nothing was read; the file, read now, may hold the value after all.
    if (kind == Kind::Default && FindKey(store.Pairs, key) != store.Pairs.end()) return;
    Put(store.Pairs, key, Escape(value));
    Write(store);
}

void Settings::Unload() {
    TheStore() = Store{};
}

} // namespace Morvanel::UI::Storage
