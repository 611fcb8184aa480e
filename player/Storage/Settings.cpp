#include "Storage/Settings.h"

#include "Helpers/Text.h"
#include "Storage/StorageHandler.h"

#include <algorithm>

namespace Morvanel::UI::Storage {

using Helpers::Text;

namespace {

std::string Escape(std::string_view value) {
    return Text::ReplaceAll(Text::ReplaceAll(std::string(value), "#", "&23;"), "=", "&3D;");
}

std::string Unescape(std::string_view stored) {
    return Text::ReplaceAll(Text::ReplaceAll(std::string(stored), "&3D;", "="), "&23;", "#");
}

auto FindKey(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view key) {
    return std::find_if(pairs.begin(), pairs.end(), [key](const auto& pair) { return pair.first == key; });
}

} // namespace

Settings::Store& Settings::TheStore() {
    static Store store;
    return store;
}

Settings::Store& Settings::Loaded() {
    Store& store = TheStore();
    if (store.Loaded) return store;
    store.Loaded = true;
    store.Pairs.clear();
    const std::string text = StorageHandler::ReadTextFile(FileName);
    for (const std::string_view piece : Text::Split(text, '#')) {
        const std::vector<std::string_view> parts = Text::Split(piece, '=');
        if (parts.size() != 2) continue;
        const std::string_view key = Text::Trim(parts[0]);
        if (key.empty()) continue;
        // A damaged file may repeat a key: the pair keeps its first place and its last value.
        if (auto it = FindKey(store.Pairs, key); it != store.Pairs.end())
            it->second = std::string(parts[1]);
        else
            store.Pairs.emplace_back(std::string(key), std::string(parts[1]));
    }
    return store;
}

std::string Settings::Get(std::string_view key) {
    Store& store = Loaded();
    const auto it = FindKey(store.Pairs, key);
    return it == store.Pairs.end() ? std::string() : Unescape(it->second);
}

void Settings::Set(std::string_view key, std::string_view value) {
    Store& store = Loaded();
    if (auto it = FindKey(store.Pairs, key); it != store.Pairs.end())
        it->second = Escape(value);
    else
        store.Pairs.emplace_back(std::string(key), Escape(value));
    std::string text;
    for (const auto& [k, v] : store.Pairs)
        text += k + "=" + v + "#";
    StorageHandler::WriteTextFile(FileName, text);
}

void Settings::Unload() {
    TheStore() = Store{};
}

} // namespace Morvanel::UI::Storage
