#pragma once

#include "Entities/SaveFile.h"

#include "MemoryStream.h"

#include <string>

namespace Morvanel::UI::Pages {

// The stream a save is written into. Closing it stores the finished bytes as the saved game's state
// and then its record, in one go. A save the engine could not complete (Abandon) stores nothing;
// bytes the store refuses leave the saves as they were too, and closing then throws, so that the
// engine reports the failed save to the story. The page's store may take items it never gets onto its
// disk: the saved game this one replaces stays until Keep, and Withdraw takes this one away again.
class PersistingStream final : public VM::MemoryStream {
public:
    explicit PersistingStream(Entities::SaveFile record);

    const std::string& Path() const { return path_; }
    // The engine failed to write its state: closing stores nothing.
    void Abandon() { abandoned_ = true; }
    void Close() override;
    // The state and its record are in the store: the save happened.
    bool IsStored() const { return stored_; }
    // The stored save is known kept: the saved game it replaces goes, and the console says it was saved.
    void Keep();
    // The stored save was not kept: its files go, the saved game it would replace stays.
    void Withdraw();

private:
    Entities::SaveFile record_;
    std::string path_;
    bool abandoned_ = false;
    bool stored_ = false;
};

} // namespace Morvanel::UI::Pages
