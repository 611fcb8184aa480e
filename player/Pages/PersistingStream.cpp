#include "Pages/PersistingStream.h"

#include "Helpers/Console.h"

namespace Morvanel::UI::Pages {

PersistingStream::PersistingStream(Entities::SaveFile record)
    : _record(std::move(record)), _path(_record.BinaryStoryFilePath()) {}

void PersistingStream::Close() {
    if (IsClosed()) return;
    VM::MemoryStream::Close();
    if (_abandoned) return;
    _record.SaveState(Bytes());
    _stored = true;
    Helpers::Console::WriteLine("[VEA] Saved " + std::to_string(Length()) + " bytes to " + _path);
}

} // namespace Morvanel::UI::Pages
