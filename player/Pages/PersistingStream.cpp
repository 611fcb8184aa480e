/*
 * Hands a save's finished bytes to its record once, on the first close, and leaves the caller to
 * keep or withdraw them.
 */
#include "Pages/PersistingStream.h"

#include "Helpers/Console.h"

namespace Morvanel::UI::Pages {

PersistingStream::PersistingStream(Entities::SaveFile record)
    : record_(std::move(record)), path_(record_.BinaryStoryFilePath()) {}

void PersistingStream::Close() {
    if (IsClosed()) return;
    VM::MemoryStream::Close();
    if (abandoned_) return;
    // If this throws, stored_ stays false and a second Close returns early.
    record_.StoreState(Bytes());
    stored_ = true;
}

void PersistingStream::Keep() {
    record_.KeepReplacing();
    Helpers::Console::WriteLine("[VEA] Saved " + std::to_string(Length()) + " bytes to " + path_);
}

void PersistingStream::Withdraw() {
    record_.Withdraw();
    stored_ = false;
}

} // namespace Morvanel::UI::Pages
