#include "Pages/PersistingStream.h"

#include "Helpers/Console.h"

namespace Morvanel::UI::Pages {

PersistingStream::PersistingStream(Entities::SaveFile record)
    : record_(std::move(record)), path_(record_.BinaryStoryFilePath()) {}

void PersistingStream::Close() {
    if (IsClosed()) return;
    VM::MemoryStream::Close();
    if (abandoned_) return;
    record_.SaveState(Bytes());
    stored_ = true;
    Helpers::Console::WriteLine("[VEA] Saved " + std::to_string(Length()) + " bytes to " + path_);
}

} // namespace Morvanel::UI::Pages
