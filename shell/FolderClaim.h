#pragma once
// One window per data folder, as desktop applications do: the first start owns the application's unique
// name on the session bus (GtkApplication); a second start with the same data folder asks that window
// to come to the front and ends, instead of opening a second web view on the same store. The default
// data folder's name is the application's identifier itself; any other data folder (XDG_DATA_HOME set
// elsewhere, as the tests do) has the identifier with ".folder_" and a hash of the folder's path, so
// two runs on different folders never forward to each other. A start that cannot reach the bus goes on
// alone: the store's lock (StoreLock) keeps two runs on one store apart.
#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <string_view>

namespace shell {

// The unique name for `dataFolder`: `identifier` for `usualFolder`, else `identifier.folder_<hash>`.
std::string UniqueNameFor(std::string_view identifier, const std::filesystem::path& dataFolder,
                          const std::filesystem::path& usualFolder);

class FolderClaim {
public:
    enum class Outcome {
        First,     // this run shows the window; a later start calls the Raise handler
        Forwarded, // the window of this data folder runs already and was asked to come to the front
        Alone,     // no session bus, or none that answered in time: this run goes on on its own
    };
    // Registers the unique name; a bus that does not answer within a few seconds counts as none.
    FolderClaim(const std::string& uniqueName, std::function<void()> raise);
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    ~FolderClaim();

    Outcome Result() const { return outcome_; }

private:
    static void OnActivate(GApplication*, gpointer self);

    GtkApplication* application_ = nullptr;
    std::function<void()> raise_;
    Outcome outcome_ = Outcome::Alone;
    gulong activated_ = 0;
};

} // namespace shell
