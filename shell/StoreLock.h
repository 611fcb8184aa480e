#pragma once
// One run at a time keeps a data folder's store: two web views on one database refuse each other's
// writes ("attempt to write a readonly database") and two guards write the same backup copy. The run
// that keeps the store holds an advisory lock (flock) on a file beside the database until it ends; a
// run that finds it held reads a copy of the store instead (StorageGuard's OfferToRead).
#include "StorageGuard.h"

#include <optional>

namespace shell {

class StoreLock {
public:
    enum class State {
        Taken,         // this run keeps the store
        HeldElsewhere, // another run keeps it now
        Unavailable,   // no lock file can be made there: the guard says why the folder cannot be used
    };
    // The lock of `place`'s store, held by the result until it goes; the folder is made when missing.
    static StoreLock Take(const StoragePlace& place);

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State Held() const { return state_; }

private:
    StoreLock(State state, int descriptor) : state_(state), descriptor_(descriptor) {}

    State state_;
    int descriptor_;
};

// What the guard says for a store another run keeps: Off, with the reason in the reader's words.
StorageGuardResult KeptByAnotherRun(const StoragePlace& place);

} // namespace shell
