#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Morvanel::UI::Storage {

// The preference store: key/value pairs in the one file "VellamoreSettings", written as
// key + "=" + value + "#" per pair. Loaded on first use, rewritten whole on every Set.
// Inside values "#" is stored as "&23;" and "=" as "&3D;" (without the latter a value holding
// "=" would not read back at the next start).
class Settings {
public:
    static constexpr std::string_view FileName = "VellamoreSettings";

    // Empty text for an absent key.
    static std::string Get(std::string_view key);
    static void Set(std::string_view key, std::string_view value);

    // Drops the loaded copy so that the next use reads the file again (a new run, for tests).
    static void Unload();

private:
    struct Store {
        bool Loaded = false;
        std::vector<std::pair<std::string, std::string>> Pairs; // stored (escaped) values, file order
    };
    static Store& TheStore();
    static Store& Loaded();
};

} // namespace Morvanel::UI::Storage
