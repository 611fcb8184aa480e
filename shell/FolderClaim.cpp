#include "FolderClaim.h"

#include "SipHash.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace shell {
namespace {

// A bus that takes longer than this to say who owns the name is taken for none: the reader's window
// should not wait on a stuck first run.
constexpr std::chrono::seconds RegisterPatience{3};

// GIO finds the session bus at DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus; without either it would
// try to launch one for the display, which is slow and leaves a bus behind: such a start goes on alone.
bool SessionBusNamed() {
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// Cancels `cancellable` unless Done comes within the patience.
class Deadline {
public:
    explicit Deadline(GCancellable* cancellable)
        : watcher_([this, cancellable] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, RegisterPatience, [this] { return finished_; }))
                  g_cancellable_cancel(cancellable);
          }) {}
    ~Deadline() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

} // namespace

std::string UniqueNameFor(std::string_view identifier, const std::filesystem::path& dataFolder,
                          const std::filesystem::path& usualFolder) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(dataFolder, error);
    const std::filesystem::path usual = std::filesystem::weakly_canonical(usualFolder, error);
    if (folder == usual) return std::string(identifier);
    // Fixed keys: the name must be the same in every run on this folder.
    const std::uint64_t hash = SipHash64(1, 3, 0x76656c6c616d6f72, 0x65666f6c64657273, folder.string());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(identifier) + ".folder_" + hex;
}

FolderClaim::FolderClaim(const std::string& uniqueName, std::function<void()> raise)
    : raise_(std::move(raise)) {
    if (!SessionBusNamed() || !g_application_id_is_valid(uniqueName.c_str())) return;
    application_ = gtk_application_new(uniqueName.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    GCancellable* cancellable = g_cancellable_new();
    GError* error = nullptr;
    bool registered = false;
    {
        const Deadline deadline(cancellable);
        registered = g_application_register(G_APPLICATION(application_), cancellable, &error);
    }
    g_object_unref(cancellable);
    if (!registered) {
        g_debug("the window's unique name cannot be registered: %s", error ? error->message : "");
        if (error) g_error_free(error);
        return;
    }
    if (g_application_get_is_remote(G_APPLICATION(application_))) {
        // Sends "activate" to the first run and waits until it has gone out.
        g_application_run(G_APPLICATION(application_), 0, nullptr);
        outcome_ = Outcome::Forwarded;
        return;
    }
    activated_ = g_signal_connect(application_, "activate", G_CALLBACK(&FolderClaim::OnActivate), this);
    outcome_ = Outcome::First;
}

FolderClaim::~FolderClaim() {
    if (!application_) return;
    if (activated_) g_signal_handler_disconnect(application_, activated_);
    g_object_unref(application_);
}

void FolderClaim::OnActivate(GApplication*, gpointer self) {
    g_debug("a second start: the window is brought to the front");
    auto* claim = static_cast<FolderClaim*>(self);
    if (claim->raise_) claim->raise_();
}

} // namespace shell
