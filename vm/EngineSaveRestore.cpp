// Placeholder until the save container code lands: saving and restoring fail, restart starts afresh.
#include "Engine.h"

#include <stdexcept>

namespace Morvanel::VM {

void Engine::SaveToStream(MemoryStream&, std::uint32_t, std::uint32_t) {
    throw std::invalid_argument("Saving is not available");
}

void Engine::LoadFromStream(MemoryStream&) {
    throw std::invalid_argument("Restoring is not available");
}

void Engine::Restart() {
    image.Revert();
    heap.reset();
    StartMachine();
    CacheDecodingTable();
}

} // namespace Morvanel::VM
