// Fuzz target: a story that repeats a short body many times between its input requests, the body drawn
// from the instructions that collect text or heap blocks (strings of each type, one compressed string
// that runs to the end of memory, characters, numbers, style and channel changes, the filter switch,
// malloc and mfree, undo states, memory growth). However the story loops, every output package stays
// within the engine's bound on one turn's text and the heap within its bound on blocks; a package or a
// heap past them is a finding.
#include "FuzzHost.h"
#include "StoryBuilder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// Enough for a million-block heap or a few million characters printed one by one.
constexpr std::uint64_t LoopBudget = 20'000'000;
// One character's tags and a flush's closing tags beyond the bound.
constexpr std::size_t TagSlack = 256;

constexpr std::uint32_t DataStart = 0x2000;
constexpr std::uint32_t RamStart = 0x3000;
constexpr std::uint32_t EndMem = 0x4000;
constexpr std::uint32_t Slots = 16;      // RAM words that keep block addresses, from SlotsAt
constexpr std::uint32_t SlotsAt = 0xE00; // far from the start of RAM, where the endless string runs
constexpr std::uint32_t LineBuffer = 0xF00;

struct Data {
    std::uint32_t text = 0, uniText = 0, compressed = 0, endless = 0;
};

Data WriteData(StoryBuilder& story) {
    Data data;
    story.Org(DataStart);
    data.text = story.CString("All work and no play makes a dull story; all work and no play!!");
    data.uniText = story.UniString(U"\u00E9t\u00E9 \U0001F600 <&> \"quoted\"\n\n");
    // The table: 0 -> "a", 1 -> (0 -> end, 1 -> "b").
    const std::uint32_t table = story.Here(), root = table + 12, inner = root + 9;
    story.Word(inner + 9 + 5 - table);
    story.Word(5);
    story.Word(root);
    story.Byte(0);
    story.Word(inner + 9);
    story.Word(inner);
    story.Byte(0);
    story.Word(inner + 11);
    story.Word(inner + 12);
    story.Bytes({2, 'a', 1, 2, 'b'});
    story.decodingTable = table;
    data.compressed = story.Here();
    story.Bytes({0xE1, 0x7B, 0x02}); // "babb" and the end
    // Zero bits from here to the end of memory: an "a" each, as far as memory goes.
    data.endless = RamStart - 4;
    story.Org(data.endless).Byte(0xE1);
    return data;
}

void WriteBodyInstruction(StoryBuilder& story, FuzzedDataProvider& in, const Data& data) {
    const auto slot = [&] {
        return Ram(SlotsAt + 4 * in.ConsumeIntegralInRange<std::uint32_t>(0, Slots - 1));
    };
    switch (in.ConsumeIntegralInRange(0, 13)) {
    case 0:
        story.I(Op::streamstr, {C4(data.text)});
        break;
    case 1:
        story.I(Op::streamstr, {C4(data.uniText)});
        break;
    case 2:
        story.I(Op::streamstr, {C4(data.compressed)});
        break;
    case 3:
        story.I(Op::streamstr, {C4(data.endless)});
        break;
    case 4:
        story.I(Op::streamchar, {C(in.PickValueInArray({'x', '\n', '<', '"', ' '}))});
        break;
    case 5:
        story.I(Op::streamnum, {C4(in.ConsumeIntegral<std::uint32_t>())});
        break;
    case 6:
        story.I(Op::lumocall, {C(2), C(in.ConsumeIntegralInRange<std::uint32_t>(1, 5)), C(0), Discard()});
        break;
    case 7:
        story.I(Op::lumocall, {C(5), C(in.ConsumeIntegralInRange<std::uint32_t>(1, 17)), C(0), Discard()});
        break;
    case 8:
        story.I(Op::lumocall, {C(6), C(in.ConsumeIntegralInRange<std::uint32_t>(0, 1)), C(0), Discard()});
        break;
    case 9:
    case 10:
        story.I(Op::malloc, {C(in.ConsumeIntegralInRange<std::uint32_t>(1, 64)), slot()});
        break;
    case 11:
        story.I(Op::mfree, {slot()});
        break;
    case 12:
        story.I(Op::saveundo, {Discard()});
        break;
    default:
        story.I(Op::setmemsize,
                {C4(EndMem + in.ConsumeIntegralInRange<std::uint32_t>(0, 1u << 20)), Discard()});
        break;
    }
}

// The start selects the channels, then repeats: a loop of the body, a line request.
std::vector<std::uint8_t> BuildStory(FuzzedDataProvider& in) {
    StoryBuilder story;
    story.ramStart = RamStart;
    story.endMem = EndMem;
    const Data data = WriteData(story);
    story.Org(0x100);
    story.startFunc = story.Locals(1);
    story.I(Op::setiosys, {C(20), C(0)});
    const int turn = story.NewLabel(), body = story.NewLabel();
    story.Bind(turn);
    story.I(Op::copy, {C(0), Local(0)});
    story.Bind(body);
    for (int n = in.ConsumeIntegralInRange(1, 4); n > 0; --n)
        WriteBodyInstruction(story, in, data);
    story.I(Op::add, {Local(0), C(1), Local(0)});
    story.I(Op::jltu, {Local(0), C4(in.ConsumeIntegralInRange<std::uint32_t>(1, 1u << 22)), story.To(body)});
    story.I(Op::lumocall, {C(1), C4(RamStart + LineBuffer), C(16), Discard()});
    story.I(Op::jump, {story.To(turn)});
    return story.Build();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    Engine engine(BuildStory(input));
    Fuzzing::FuzzHost host(engine);
    host.budget = LoopBudget;
    engine.OutputReady = [](Engine&, const OutputReadyEventArgs& e) {
        std::size_t held = 0;
        for (const auto& [channel, text] : e.Package)
            held += text.size();
        if (held > OutputBuffer::MAX_TURN_TEXT + TagSlack) std::abort();
    };
    host.Run(true);
    if (engine.Heap() != nullptr && engine.Heap()->BlockCount() > HeapAllocator::MAX_BLOCKS) std::abort();
    return 0;
}
