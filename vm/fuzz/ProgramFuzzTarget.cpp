// Fuzz target: the input chooses a story program (functions, instructions, operand modes and values),
// built into a valid image that then runs for a bounded number of instructions and turns.
#include "FuzzHost.h"
#include "ProgramGenerator.h"

#include <cstddef>
#include <cstdint>

using namespace Morvanel::VM;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The generator makes only images the loader accepts: a refusal escapes as a finding.
    Engine engine(Fuzzing::ProgramGenerator(input).Build());
    Fuzzing::FuzzHost host(engine);
    host.Run(true);
    return 0;
}
