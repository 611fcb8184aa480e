#pragma once

#include "Entities/SaveFile.h"

#include "MemoryStream.h"

#include <string>

namespace Morvanel::UI::Pages {

// The stream a save is written into. Its record was written before the engine started; closing the
// stream stores the finished bytes as that saved game's state. A save the engine could not complete
// (Abandon) leaves the saves as they were before it; bytes the store refuses do too, and closing
// then throws, so that the engine reports the failed save to the story.
class PersistingStream final : public VM::MemoryStream {
public:
    explicit PersistingStream(Entities::SaveFile record);

    const std::string& Path() const { return _path; }
    // The engine failed to write its state: closing stores nothing.
    void Abandon() { _abandoned = true; }
    void Close() override;
    // The state and its record are in the store: the save happened.
    bool IsStored() const { return _stored; }

private:
    Entities::SaveFile _record;
    std::string _path;
    bool _abandoned = false;
    bool _stored = false;
};

} // namespace Morvanel::UI::Pages
