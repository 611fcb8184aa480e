#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Morvanel::UI::Storage {

// The preference store: key/value pairs in the one file "VellamoreSettings", written as
// key + "=" + value + "#" per pair. Loaded on first use, rewritten whole on every Set.
// Inside values "#" is stored as "&23;", "=" as "&3D;" (without it a value holding "=" would not
// read back at the next start) and "&" as "&26;" (so a value holding an escape reads back as set). A file
// that cannot be read is not taken for an empty one: the reader's changes then stay in memory and are
// written over the file's pairs once it can be read; defaults and derived values serve the run only.
class Settings {
public:
    static constexpr std::string_view FileName = "VellamoreSettings";

    // What a value set is, which decides what happens to it while the file cannot be read.
    enum class Kind {
        Choice,  // the reader's own: kept for the run and written, once the file can be read, over its pairs
        Derived, // follows from what is in force this run: written while the file can be read, else kept for
                 // the run
        Default, // stands in for a value the file lacks: written only into a gap of a file that was read,
                 // else kept for the run; a value read from the file always wins over it
    };

    // Empty text for an absent key.
    static std::string Get(std::string_view key);
    static void Set(std::string_view key, std::string_view value, Kind kind = Kind::Choice);

    // Drops the loaded copy so that the next use reads the file again (a new run, for tests).
    static void Unload();

private:
    using PairList = std::vector<std::pair<std::string, std::string>>;
    struct Store {
        bool Loaded = false;     // the file has been read
        bool ReadFailed = false; // the last try to read it failed
        PairList Pairs;          // stored (escaped) values, file order; only this run's choices until read
        PairList RunOnly;        // defaults and derived values set while the file could not be read
    };
    static Store& TheStore();
    // Reads the file unless it has been read (or, with `retry` No, the last try failed).
    enum class Retry { No, Yes };
    static Store& Loaded(Retry retry);
    static void Write(const Store& store);
};

} // namespace Morvanel::UI::Storage
