#pragma once

// Builds a valid story image from fuzz input: a checked header, a few functions whose bodies are drawn
// from the opcode table with legal operand modes (memory operands inside memory, locals inside the
// frame, pops only where something was pushed, branches to labels of the same function, calls to the
// story's functions), strings of each type and a decoding table in ROM. So nearly every input runs many
// instructions instead of stopping at the loader's checks.
#include "Engine.h"
#include "StoryBuilder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace Morvanel::VM::Fuzzing {

class ProgramGenerator {
public:
    explicit ProgramGenerator(FuzzedDataProvider& input) : in_(input) {}

    std::vector<std::uint8_t> Build() {
        story_.ramStart = RamStart;
        story_.endMem = EndMem;
        story_.stackSize = in_.ConsumeBool() ? 0x400 : 0x2000;
        const std::size_t functionCount = in_.ConsumeIntegralInRange<std::size_t>(1, 6);
        // The functions' headers first, so every body can call any of them.
        std::uint32_t at = CodeStart;
        for (std::size_t i = 0; i < functionCount; ++i) {
            Function f;
            f.address = at;
            f.stackArguments = i > 0 && in_.ConsumeIntegralInRange(0, 3) == 0;
            f.locals = in_.ConsumeIntegralInRange(0, 4);
            functions_.push_back(f);
            at += FunctionSpace;
        }
        WriteData();
        for (Function& f : functions_)
            WriteFunction(f);
        story_.startFunc = functions_[0].address;
        return story_.Build();
    }

private:
    static constexpr std::uint32_t CodeStart = 0x100;
    static constexpr std::uint32_t FunctionSpace = 0x400; // room for the longest body
    static constexpr std::uint32_t DataStart = 0x2000;
    static constexpr std::uint32_t RamStart = 0x3000;
    static constexpr std::uint32_t EndMem = 0x4000;

    struct Function {
        std::uint32_t address = 0;
        bool stackArguments = false;
        int locals = 0;
    };

    // Values that reach the edges of the opcodes' arithmetic and of the stub and frame words.
    std::uint32_t Interesting() {
        static constexpr std::uint32_t values[] = {
            0,      1,       2,       3,        4,      7,          8,          10,         11,        12,
            13,     14,      16,      31,       32,     99,         0xFF,       0x100,      0x7FFF,    0x8000,
            0xFFFF, 0x10000, 0x1F600, RamStart, EndMem, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
        return values[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(values) - 1)];
    }

    // Mostly the interesting values: the edges are where the faults are.
    VmTest::Operand Constant() {
        if (in_.ConsumeIntegralInRange(0, 3) == 0) return VmTest::C4(in_.ConsumeIntegral<std::uint32_t>());
        return VmTest::C(Interesting());
    }

    VmTest::Operand Load(const Function& f) {
        switch (in_.ConsumeIntegralInRange(0, 6)) {
        case 2:
            return VmTest::Ram(4 * in_.ConsumeIntegralInRange<std::uint32_t>(0, 0x3FF));
        case 3:
            return VmTest::Mem(in_.ConsumeIntegralInRange<std::uint32_t>(0, EndMem - 4));
        case 4:
            if (f.locals > 0)
                return VmTest::Local(4 * in_.ConsumeIntegralInRange<std::uint32_t>(0, f.locals - 1));
            return Constant();
        case 5:
            if (depth_ > 0) {
                --depth_;
                return VmTest::Sp();
            }
            return Constant();
        default: // 0, 1 and 6: three in seven operands are constants
            return Constant();
        }
    }

    VmTest::Operand Store(const Function& f) {
        switch (in_.ConsumeIntegralInRange(0, 4)) {
        case 0:
            return VmTest::Discard();
        case 1:
            return VmTest::Ram(4 * in_.ConsumeIntegralInRange<std::uint32_t>(0, 0x3FF));
        case 2:
            if (f.locals > 0)
                return VmTest::Local(4 * in_.ConsumeIntegralInRange<std::uint32_t>(0, f.locals - 1));
            [[fallthrough]];
        default:
            ++depth_;
            return VmTest::Sp();
        }
    }

    // A count or a distance of the stack opcodes: small, or at the edges of a signed word.
    VmTest::Operand StackCount() {
        if (in_.ConsumeIntegralInRange(0, 4) == 0) return VmTest::C(Interesting());
        return VmTest::C(in_.PickValueInArray(
            {0u, 1u, 2u, 3u, 4u, 8u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x7FFFFFFFu, 0x80000000u, 0x40000000u}));
    }

    VmTest::Operand FunctionAddress() {
        return VmTest::C4(
            functions_[in_.ConsumeIntegralInRange<std::size_t>(0, functions_.size() - 1)].address);
    }

    VmTest::Operand Branch() {
        switch (in_.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return VmTest::C(0);
        case 1:
            return VmTest::C(1);
        default:
            return story_.To(labels_[in_.ConsumeIntegralInRange<std::size_t>(0, labels_.size() - 1)]);
        }
    }

    bool IsBranch(std::uint32_t number) const { return number == 0x20 || (number >= 0x22 && number <= 0x2D); }

    // The operands of one instruction: each by its place and the opcode's meaning where that matters.
    std::vector<VmTest::Operand> Operands(const OpcodeAttribute& op, const Function& f) {
        std::vector<VmTest::Operand> list;
        for (unsigned i = 0; i < op.LoadArgs; ++i) {
            if (i == 0 &&
                (op.Number == 0x30 || op.Number == 0x34 || (op.Number >= 0x160 && op.Number <= 0x163))) {
                list.push_back(FunctionAddress()); // call, tailcall, callf...
            } else if (i + 1 == op.LoadArgs && IsBranch(op.Number)) {
                list.push_back(Branch());
            } else if (i == 1 && (op.Number == 0x30 || op.Number == 0x34 || op.Number == 0x130)) {
                list.push_back(
                    VmTest::C(in_.ConsumeIntegralInRange<std::uint32_t>(0, 3))); // arguments popped
            } else if (op.Number >= 0x51 && op.Number <= 0x54) {                 // stkpeek, stkroll, stkcopy
                list.push_back(StackCount());
            } else if (i == 0 && op.Number == 0x72) {
                list.push_back(
                    VmTest::C4(strings_[in_.ConsumeIntegralInRange<std::size_t>(0, strings_.size() - 1)]));
            } else if (op.Number == 0x149) { // setiosys: a system and a filter routine
                list.push_back(i == 0 ? VmTest::C(in_.PickValueInArray({0u, 1u, 20u})) : FunctionAddress());
            } else if (i == 0 && op.Number == 0x1000) { // lumocall's sub-function
                list.push_back(VmTest::C(in_.ConsumeIntegralInRange<std::uint32_t>(1, 9)));
            } else if (i == 1 && op.Number == 0x1000 && in_.ConsumeBool()) {
                list.push_back(in_.ConsumeBool() ? FunctionAddress() : VmTest::C4(RamStart + 0x800));
            } else {
                list.push_back(Load(f));
            }
        }
        for (unsigned i = 0; i < op.StoreArgs; ++i)
            list.push_back(Store(f));
        if (op.Rule == OpcodeRule::DelayedStore || op.Rule == OpcodeRule::Catch) list.push_back(Store(f));
        if (op.Rule == OpcodeRule::Catch) list.push_back(Branch());
        return list;
    }

    void WriteFunction(const Function& f) {
        story_.Org(f.address);
        if (f.locals == 0)
            story_.Function(f.stackArguments ? 0xC0 : 0xC1);
        else
            story_.Function(f.stackArguments ? 0xC0 : 0xC1, {{4, f.locals}});
        depth_ = f.stackArguments ? 1 : 0;
        if (f.address == functions_[0].address) RegisterVeneer();
        labels_.clear();
        for (int i = in_.ConsumeIntegralInRange(1, 4); i > 0; --i)
            labels_.push_back(story_.NewLabel());
        const auto& table = Engine::OpcodeTable();
        const int count = in_.ConsumeIntegralInRange(1, 24);
        for (int n = 0; n < count && in_.remaining_bytes() > 0; ++n) {
            if (in_.ConsumeIntegralInRange(0, 3) == 0) {
                const int label = labels_[in_.ConsumeIntegralInRange<std::size_t>(0, labels_.size() - 1)];
                if (!story_.IsBound(label)) story_.Bind(label);
            }
            const OpcodeAttribute& op = table[in_.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
            story_.I(op.Number, Operands(op, f));
        }
        for (const int label : labels_)
            if (!story_.IsBound(label)) story_.Bind(label);
        story_.I(0x31, {Load(f)}); // return
    }

    // The start registers some of the story's functions as veneer routines and as the error routine, so
    // the calls between them reach the native routines, their error reports and the nesting of both.
    void RegisterVeneer() {
        for (int n = in_.ConsumeIntegralInRange(0, 5); n > 0; --n) {
            const std::uint32_t slot =
                in_.ConsumeIntegralInRange(0, 3) == 0
                    ? in_.PickValueInArray(
                          {1001u, 1002u, 1003u, 1004u, 1006u, 1007u, 1008u, 1009u, 1010u, 1011u})
                    : in_.PickValueInArray({1005u, 1005u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u});
            const VmTest::Operand value = slot > 1000 && slot != 1005 ? Constant() : FunctionAddress();
            story_.I(0x1000, {VmTest::C(8), VmTest::C(slot), value, VmTest::Discard()}); // SetVeneer
        }
    }

    // Strings of each type and a decoding table whose leaves print a character, end, and call the
    // first function.
    void WriteData() {
        story_.Org(DataStart);
        strings_.push_back(story_.CString("ab"));
        strings_.push_back(story_.UniString(U"\U0001F600x"));
        const std::uint32_t table = story_.Here();
        const std::uint32_t root = table + 12, inner = root + 9, leafChar = inner + 9, leafEnd = leafChar + 2,
                            leafCall = leafEnd + 1;
        story_.Word(leafCall + 5 - table);
        story_.Word(5);
        story_.Word(root);
        story_.Byte(0); // root: 0 -> 'a', 1 -> inner
        story_.Word(leafChar);
        story_.Word(inner);
        story_.Byte(0); // inner: 0 -> end, 1 -> call
        story_.Word(leafEnd);
        story_.Word(leafCall);
        story_.Bytes({2, 'a', 1, 8});
        story_.Word(functions_[in_.ConsumeIntegralInRange<std::size_t>(0, functions_.size() - 1)].address);
        story_.decodingTable = table;
        // "a a <call> a <end>" and "a <end>", bits from the lowest of each byte.
        strings_.push_back(story_.Here());
        story_.Bytes({0xE1, 0x2C});
        strings_.push_back(story_.Here());
        story_.Bytes({0xE1, 0x02});
        strings_.push_back(story_.Here());
        story_.Bytes({0x5A}); // not a string
    }

    FuzzedDataProvider& in_;
    VmTest::StoryBuilder story_;
    std::vector<Function> functions_;
    std::vector<std::uint32_t> strings_;
    std::vector<int> labels_;
    int depth_ = 0; // values the body has pushed and not popped, as far as straight-line code tells
};

} // namespace Morvanel::VM::Fuzzing
