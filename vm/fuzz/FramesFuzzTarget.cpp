// Fuzz target: a story saves inside a chain of calls (one call deep, then three), and restores each save
// with its call stubs, frames and locals changed as the input says; the restored story then returns
// through every frame, using the stack opcodes at each level, and throws to a catch token it kept.
#include "FuzzHost.h"
#include "Quetzal.h"
#include "StoryBuilder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

constexpr std::uint32_t Scratch = 0x100; // RAM offsets the stack opcodes write to
constexpr std::uint32_t Thrown = 0x110;
constexpr std::uint32_t Restores = 0x200; // protected, so it counts across restores

// The stack opcodes on the current frame, as code that trusts stkcount would use them: the bottom value
// peeked; with at least eight values, the top eight peeked, rolled, swapped and copied.
void UseTheStack(StoryBuilder& story) {
    const int done = story.NewLabel();
    story.I(Op::stkcount, {Ram(Scratch)});
    story.I(Op::jz, {Ram(Scratch), story.To(done)});
    story.I(Op::sub, {Ram(Scratch), C(1), Ram(Scratch + 4)});
    story.I(Op::stkpeek, {Ram(Scratch + 4), Ram(Scratch + 8)});
    story.I(Op::jltu, {Ram(Scratch), C(8), story.To(done)});
    story.I(Op::stkpeek, {C(7), Ram(Scratch + 8)});
    story.I(Op::stkroll, {C(8), C(1)});
    story.I(Op::stkswap);
    story.I(Op::stkcopy, {C(8)});
    story.Bind(done);
}

const std::vector<std::uint8_t>& Story() {
    static const std::vector<std::uint8_t> image = [] {
        StoryBuilder story;
        // C saves; restoring makes the save answer -1, and C returns through B and A to the start.
        const std::uint32_t c = story.Locals(2);
        const int restored = story.NewLabel();
        story.I(Op::save, {C(0), Local(0)});
        story.I(Op::jeq, {Local(0), C4(0xFFFFFFFF), story.To(restored)});
        // A state whose result destination was changed never sees -1: three restores in all.
        const int enough = story.NewLabel();
        story.I(Op::jgeu, {Ram(Restores), C(3), story.To(enough)});
        story.I(Op::add, {Ram(Restores), C(1), Ram(Restores)});
        story.I(Op::restore, {C(0), Local(4)});
        story.Bind(enough);
        story.I(Op::return_, {C(1)});
        story.Bind(restored);
        UseTheStack(story);
        story.I(Op::return_, {Local(4)});
        // B takes its arguments on the stack.
        const std::uint32_t b = story.Function(0xC0);
        story.I(Op::copy, {C(5), Sp()});
        story.I(Op::callfi, {C4(c), C(7), Sp()});
        UseTheStack(story);
        story.I(Op::return_, {C(0)});
        // A keeps a catch token in a local and throws to it once, after B has returned.
        const std::uint32_t a = story.Locals(3);
        const int caught = story.NewLabel();
        story.I(Op::copy, {C(3), Sp()});
        story.I(Op::catch_, {Local(8), story.To(caught)});
        story.Bind(caught);
        story.I(Op::copy, {C(1), Sp()});
        story.I(Op::copy, {C(2), Sp()});
        story.I(Op::call, {C4(b), C(2), Local(4)});
        UseTheStack(story);
        const int done = story.NewLabel();
        story.I(Op::jnz, {Ram(Thrown), story.To(done)});
        story.I(Op::copy, {C(1), Ram(Thrown)});
        story.I(Op::throw_, {C(9), Local(8)});
        story.Bind(done);
        story.I(Op::return_, {C(0)});
        // The start function calls C itself first, so one restored chain is shallow, then A.
        story.startFunc = story.Locals(2);
        story.I(Op::protect, {C4(story.ramStart + Restores), C(4)});
        story.I(Op::callf, {C4(c), Local(0)});
        UseTheStack(story);
        story.I(Op::callf, {C4(a), Local(0)});
        UseTheStack(story);
        story.I(Op::quit);
        return story.Build();
    }();
    return image;
}

// The positions of the saved call stubs, the save's own on top first, and of the frames they lead to,
// as far as the chain holds together.
void Chain(const std::vector<std::uint8_t>& stack, std::vector<std::uint32_t>& stubs,
           std::vector<std::uint32_t>& frames) {
    if (stack.size() < 16 || stack.size() % 4 != 0) return;
    std::uint32_t stub = static_cast<std::uint32_t>(stack.size() - 16);
    for (int guard = 0; guard < 16; ++guard) {
        stubs.push_back(stub);
        const std::uint32_t frame = BigEndian::ReadInt32(stack.data(), stub + 12);
        if (frame % 4 != 0 || std::uint64_t{frame} + 8 > stub) return;
        frames.push_back(frame);
        if (frame < 16) return;
        stub = frame - 16;
    }
}

std::uint32_t Value(FuzzedDataProvider& in, const std::vector<std::uint32_t>& positions) {
    static constexpr std::uint32_t words[] = {0,   1,     2,          3,          8,          10,
                                              11,  12,    13,         14,         16,         99,
                                              255, 0x100, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return words[in.ConsumeIntegralInRange<std::size_t>(0, std::size(words) - 1)];
    case 1:
        if (!positions.empty())
            return positions[in.ConsumeIntegralInRange<std::size_t>(0, positions.size() - 1)] +
                   4 * in.ConsumeIntegralInRange<std::uint32_t>(0, 8) - 16;
        [[fallthrough]];
    default:
        return in.ConsumeIntegral<std::uint32_t>();
    }
}

// The save with words of its stubs, frames and anywhere else in its stack changed.
std::vector<std::uint8_t> Mutated(const std::vector<std::uint8_t>& save, FuzzedDataProvider& in) {
    Quetzal container = Quetzal::FromBytes(save);
    std::vector<std::uint8_t> stack = *container.Find("Stks");
    std::vector<std::uint32_t> stubs, frames;
    Chain(stack, stubs, frames);
    std::vector<std::uint32_t> positions = stubs;
    positions.insert(positions.end(), frames.begin(), frames.end());
    for (int edits = in.ConsumeIntegralInRange(1, 4); edits > 0 && !stack.empty(); --edits) {
        std::uint32_t at = 0;
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: // a field of a stub: type, destination, PC, frame
            at = stubs.empty() ? 0
                               : stubs[in.ConsumeIntegralInRange<std::size_t>(0, stubs.size() - 1)] +
                                     4 * in.ConsumeIntegralInRange<std::uint32_t>(0, 3);
            break;
        case 1: // a frame's length, locals position or a local
            at = frames.empty() ? 0
                                : frames[in.ConsumeIntegralInRange<std::size_t>(0, frames.size() - 1)] +
                                      4 * in.ConsumeIntegralInRange<std::uint32_t>(0, 5);
            break;
        default:
            at = 4 * in.ConsumeIntegralInRange<std::uint32_t>(
                         0, static_cast<std::uint32_t>(stack.size() / 4 - 1));
            break;
        }
        if (at + 4 <= stack.size()) BigEndian::WriteInt32(stack.data(), at, Value(in, positions));
    }
    container.Set("Stks", std::move(stack));
    return container.ToBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Engine engine(Story());
    Fuzzing::FuzzHost host(engine);
    engine.LoadRequestedAsync = [&](Engine&, SaveRestoreEventArgs& args) {
        if (host.lastSave)
            args.Stream = std::make_shared<MemoryStream>(Mutated(host.lastSave->Bytes(), input));
    };
    host.Run(true);
    return 0;
}
