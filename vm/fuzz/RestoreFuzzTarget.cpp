// Fuzz target: any bytes as a save container, restored into a running test story through the restore
// opcode; a restored state then runs for a bounded number of turns.
#include "FuzzHost.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

using namespace Morvanel::VM;

namespace {

const std::vector<std::uint8_t>& Story() {
    static const std::vector<std::uint8_t> story = [] {
        std::ifstream file(VM_FUZZ_STORY, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>());
    }();
    return story;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine engine(Story());
    // The story: the first save, then 'm' (malloc), then 'r' restores the fuzzer's container.
    Fuzzing::FuzzHost host(engine, {u'm', u'r', u'h', u'w', u's', u'U', u'u', u'f', u'h', u'q'});
    host.restoreWith = std::make_shared<MemoryStream>(std::vector<std::uint8_t>(data, data + size));
    host.Run(true);
    return 0;
}
