// The instruction loop: opcode fetch, operand decoding, dense dispatch, and the opcodes that are plain
// arithmetic, branches, copies, array and stack access, searches and random numbers.
#include "Engine.h"
#include "FuzzBudget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// The operand decoders are inlined into every opcode's executor, where the operand counts are constants.
#define VM_ALWAYS_INLINE inline __attribute__((always_inline))

namespace Morvanel::VM {

namespace {

// Opcodes below this index the handler array directly. The table builder puts an entry at or above
// it into the single lumocall slot, so a second opcode up there would replace the first without a
// sign.
constexpr std::uint32_t DenseOpcodeLimit = 0x180;
// The one number above the dense range that LookupHandler accepts. In the two-byte opcode form it
// is fetched as 0x9000, less 0x8000.
constexpr std::uint32_t LumoCallOpcode = 0x1000;
// The most bytes of mode and operand data one instruction has: 4 mode bytes and 8 operands of 4 bytes.
constexpr std::uint64_t MaxOperandBytes = 36;

// Kept out of line because the decoders are inlined into every executor. Being noreturn, it also
// lets LoadOperand's default case leave the address unset.
[[noreturn]] [[gnu::noinline]] void InvalidOperandType() {
    throw std::invalid_argument("Invalid operand type");
}

// Bits above the low eight are ignored: 0x80 and 0x1280 both become 0xFFFFFF80. Op_sexb relies on
// this, as its operand can be a full word.
std::uint32_t SignExtend8(std::uint32_t v) {
    return static_cast<std::uint32_t>(static_cast<std::int8_t>(v));
}
std::uint32_t SignExtend16(std::uint32_t v) {
    return static_cast<std::uint32_t>(static_cast<std::int16_t>(v));
}
std::int32_t Signed(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

} // namespace

// ---- operands ----

// Operand data is read through one of two readers: straight from memory for an instruction that lies
// wholly inside it (nearly every one), or with a bounds test per byte for one at the very end of memory.
struct DirectReader {
    // These raw pointers serve only while operands are decoded. ExecuteWith takes the position
    // before it runs the opcode's body, so nothing the body does to memory can disturb a read.
    const std::uint8_t* memory;
    const std::uint8_t* at;
    std::uint32_t Position() const { return static_cast<std::uint32_t>(at - memory); }
    std::uint32_t U8() { return *at++; }
    std::uint32_t U16() {
        const std::uint32_t v = BigEndian::ReadInt16(at, 0);
        at += 2;
        return v;
    }
    std::uint32_t U32() {
        const std::uint32_t v = BigEndian::ReadInt32(at, 0);
        at += 4;
        return v;
    }
};

struct CheckedReader {
    const UlxImage& image;
    // An address rather than a pointer, so each read goes through the image and its bounds test.
    std::uint32_t at;
    std::uint32_t Position() const { return at; }
    std::uint32_t U8() { return image.ReadByte(at++); }
    std::uint32_t U16() {
        const std::uint32_t v = image.ReadInt16(at);
        at += 2;
        return v;
    }
    std::uint32_t U32() {
        const std::uint32_t v = image.ReadInt32(at);
        at += 4;
        return v;
    }
};

namespace {

// The operand data of modes 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15: 1, 2 or 4 bytes by the low two bits.
template <class Reader> VM_ALWAYS_INLINE std::uint32_t OperandData(unsigned mode, Reader& data) {
    // Modes 5, 9 and 13 give 1, modes 6, 10 and 14 give 2, and modes 7, 11 and 15 give 3. The data
    // is an unsigned address or offset: a byte 0xF0 means 240, while LoadOperand sign-extends the
    // same byte when it is a constant.
    switch (mode & 3) {
    case 1:
        return data.U8();
    case 2:
        return data.U16();
    case 3:
        return data.U32();
    default:
        return 0;
    }
}

} // namespace

// Width narrows only operands read from memory or locals. Constants and popped words come back
// whole, so an opcode that needs a narrower value must cut it itself. Modes 4 and 12 name no
// operand kind and are refused.
template <unsigned Width, class Reader>
VM_ALWAYS_INLINE std::uint32_t Engine::LoadOperand(unsigned mode, Reader& data) {
    std::uint32_t address;
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return SignExtend8(data.U8());
    case 2:
        return SignExtend16(data.U16());
    case 3:
        return data.U32();
    case 5:
    case 6:
    case 7:
        address = OperandData(mode, data);
        break;
    case 8:
        return Pop();
    case 9:
    case 10:
    case 11: {
        // The sum is taken in 64 bits so that a huge offset cannot wrap back into the frame. With
        // fp_ 100, localsPos_ 12 and frameLen_ 20, a four-byte read at offset 4 ends at 120 and
        // passes; offset 5 is refused. The limit is the frame's end, so this mode cannot reach the
        // value stack above it.
        const std::uint64_t position = std::uint64_t{fp_} + localsPos_ + OperandData(mode, data);
        if (position + Width > std::uint64_t{fp_} + frameLen_)
            throw VMException("Reading outside local storage bounds");
        const auto p = static_cast<std::uint32_t>(position);
        if constexpr (Width == 1)
            return stack_[p];
        else if constexpr (Width == 2)
            return BigEndian::ReadInt16(stack_.data(), p);
        else
            return BigEndian::ReadInt32(stack_.data(), p);
    }
    case 13:
    case 14:
    case 15:
        // The operand counts from the start of RAM: with RAM at 0x4000, data 0x10 reads address
        // 0x4010.
        address = image_.RamStart() + OperandData(mode, data);
        break;
    default:
        InvalidOperandType();
    }
    if constexpr (Width == 1)
        return image_.ReadByte(address);
    else if constexpr (Width == 2)
        return image_.ReadInt16(address);
    else
        return image_.ReadInt32(address);
}

// Only names the destination; nothing is written or pushed here. That lets the store wait until
// the opcode has its result, or travel inside a call stub until a function returns. The constant
// modes 1 to 3 are refused, since a constant cannot be stored into.
template <class Reader> VM_ALWAYS_INLINE Engine::StoreDest Engine::DecodeStore(unsigned mode, Reader& data) {
    switch (mode) {
    case 0:
        return {GLULX_STUB_STORE_NULL, 0};
    case 5:
    case 6:
    case 7:
        return {GLULX_STUB_STORE_MEM, OperandData(mode, data)};
    case 8:
        return {GLULX_STUB_STORE_STACK, 0};
    case 9:
    case 10:
    case 11:
        // Kept as an offset into the locals, not a stack position, because that is the form a call
        // stub holds; whoever stores adds the frame's base. The bounds test therefore comes with
        // the store.
        return {GLULX_STUB_STORE_LOCAL, OperandData(mode, data)};
    case 13:
    case 14:
    case 15:
        return {GLULX_STUB_STORE_MEM, image_.RamStart() + OperandData(mode, data)};
    default:
        InvalidOperandType();
    }
}

// The counterpart of LoadOperand: memory and locals take Width bytes, while a push takes the whole
// word. A null destination falls to the default case and the value is dropped.
template <unsigned Width> VM_ALWAYS_INLINE void Engine::StoreResult(StoreDest dest, std::uint32_t value) {
    switch (dest.type) {
    case GLULX_STUB_STORE_MEM:
        if constexpr (Width == 1)
            image_.WriteByte(dest.addr, static_cast<std::uint8_t>(value));
        else if constexpr (Width == 2)
            image_.WriteInt16(dest.addr, static_cast<std::uint16_t>(value));
        else
            image_.WriteInt32(dest.addr, value);
        break;
    case GLULX_STUB_STORE_LOCAL: {
        // The frame registers are read when the store happens, after the opcode's body has run,
        // and the offset from DecodeStore gets its first bounds test here.
        const std::uint64_t position = std::uint64_t{fp_} + localsPos_ + dest.addr;
        if (position + Width > std::uint64_t{fp_} + frameLen_)
            throw VMException("Writing outside local storage bounds");
        const auto p = static_cast<std::uint32_t>(position);
        if constexpr (Width == 1)
            stack_[p] = static_cast<std::uint8_t>(value);
        else if constexpr (Width == 2)
            BigEndian::WriteInt16(stack_.data(), p, static_cast<std::uint16_t>(value));
        else
            BigEndian::WriteInt32(stack_.data(), p, value);
        break;
    }
    case GLULX_STUB_STORE_STACK:
        Push(value);
        break;
    default:
        break;
    }
}

namespace {

// The width of a rule's memory and local operands; its operands beyond the loaded and stored ones (a
// delayed store's destination; catch's destination and branch); the mode bytes of all of them.
template <OpcodeRule R>
constexpr unsigned OperandWidth = R == OpcodeRule::Indirect8Bit    ? 1
                                  : R == OpcodeRule::Indirect16Bit ? 2
                                                                   : 4;
template <OpcodeRule R>
constexpr unsigned ExtraOperands = R == OpcodeRule::DelayedStore ? 1
                                   : R == OpcodeRule::Catch      ? 2
                                                                 : 0;
// Each operand's mode is four bits, rounded up to whole bytes: three operands take 2 bytes with
// the last half unused, eight take 4. A delayed store's destination counts as one operand although
// it fills two argument slots.
template <std::uint8_t L, std::uint8_t S, OpcodeRule R>
constexpr unsigned ModeBytes = (L + S + ExtraOperands<R> + 1) / 2;

} // namespace

// Lays out the array that the Op_ methods index: loaded values first, then one slot per result for
// the method to fill. A delayed store or catch instead gets a destination's type and address after
// the loads, which is why Op_callf finds them in a[1] and a[2].
template <std::uint8_t L, std::uint8_t S, OpcodeRule R, class Reader, class Modes>
VM_ALWAYS_INLINE void Engine::DecodeOperands(std::uint32_t* args, StoreDest* dests, Reader& data,
                                             Modes mode) {
    constexpr unsigned Width = OperandWidth<R>;
    constexpr unsigned Extra = ExtraOperands<R>;
    // Operands must be decoded left to right, since their data bytes follow one another and each
    // stack operand pops. When a subtraction takes both operands from the stack, the top value is
    // the one subtracted from.
    for (unsigned i = 0; i < L; ++i)
        args[i] = LoadOperand<Width>(mode(i), data);
    for (unsigned i = 0; i < S; ++i)
        dests[i] = DecodeStore(mode(L + i), data);
    if constexpr (Extra >= 1) {
        const StoreDest d = DecodeStore(mode(L + S), data);
        args[L + S] = d.type;
        args[L + S + 1] = d.addr;
    }
    // For catch, the branch offset is the second mode but the third slot, because the destination
    // before it took two. It is always read as a full word.
    if constexpr (Extra == 2) args[L + S + 2] = LoadOperand<4>(mode(L + S + 1), data);
}

// One instruction, its operands read through `data` after the mode bytes.
template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*), class Reader,
          class Modes>
VM_ALWAYS_INLINE void Engine::ExecuteWith(Reader& data, Modes mode) {
    // Eight slots fit the longest case, linearsearch, with seven operands and a result. They start
    // uninitialised, so an opcode with results must fill its result slots or set deferStore_.
    std::uint32_t args[8];
    StoreDest dests[S > 0 ? S : 1];
    DecodeOperands<L, S, R>(args, dests, data, mode);
    // Must be set before the opcode runs: branches count from the following instruction, and calls
    // and catches save pc_ in their stubs as the place to go on from.
    pc_ = data.Position();
    (this->*Op)(args);
    if constexpr (S > 0) {
        // Clearing the flag here makes it cover this instruction alone; the next one stores its
        // results as usual.
        if (deferStore_) {
            // The result is known only when the host answers.
            deferStore_ = false;
            // Only the first destination is kept, so an opcode that defers can have just one
            // result.
            pending_.dest = dests[0];
            return;
        }
        // Results are stored in operand order, so of two results bound for the stack the second
        // ends on top.
        for (unsigned i = 0; i < S; ++i)
            StoreResult<OperandWidth<R>>(dests[i], args[L + i]);
    }
}

// The executor of one opcode: operands straight from memory, unless the instruction lies at its very end.
template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*)>
VM_ALWAYS_INLINE void Engine::Execute(Engine& e) {
    // pc_ already stands past the opcode number, so only modes and operand data are counted. With
    // memory ending at 1000, pc_ 964 still reads directly and 965 takes the checked path, even if
    // the instruction itself is short.
    if (std::uint64_t{e.pc_} + MaxOperandBytes > e.image_.EndMem()) [[unlikely]]
        return ExecuteAtMemoryEnd<L, S, R, Op>(e);
    const std::uint8_t* memory = e.image_.GetMemory().data();
    const std::uint8_t* modes = memory + e.pc_;
    DirectReader data{memory, modes + ModeBytes<L, S, R>};
    // The low half of a mode byte belongs to the earlier operand: 0x81 gives mode 1 to operand 0
    // and mode 8 to operand 1.
    e.ExecuteWith<L, S, R, Op>(
        data, [modes](unsigned i) -> unsigned { return (i & 1) ? modes[i / 2] >> 4 : modes[i / 2] & 0x0F; });
}

// An instruction that may run past the end of memory: every byte is read with a bounds test. Out of line,
// being rare, so that every executor inlines only the direct reading.
template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*)>
[[gnu::noinline]] void Engine::ExecuteAtMemoryEnd(Engine& e) {
    const std::uint32_t modes = e.pc_;
    CheckedReader data{e.image_, modes + ModeBytes<L, S, R>};
    const UlxImage& image = e.image_;
    // The mode byte is read anew for each operand, two to a byte, so a mode byte beyond memory is
    // met only when its operand is decoded.
    e.ExecuteWith<L, S, R, Op>(data, [modes, &image](unsigned i) -> unsigned {
        const std::uint8_t b = image.ReadByte(modes + i / 2);
        return (i & 1) ? b >> 4 : b & 0x0F;
    });
}

// ---- the opcode table ----

struct OpcodeTableBuilder {
    struct Entry {
        OpcodeAttribute attr;
        Engine::Handler handler;
    };
    template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*)>
    static constexpr Entry Make(std::uint32_t number, const char* name) {
        return {{number, name, L, S, R}, &Engine::Execute<L, S, R, Op>};
    }
    // Built on first use from the opcode list, which is expanded again for the inline switch in
    // ExecuteInstruction; both thus agree on numbers and operand counts. The hot flag plays no
    // part here.
    static const std::vector<Entry>& Entries() {
        static const std::vector<Entry> entries{
#define VM_OPCODE(number, name, loads, stores, rule, hot)                                                    \
    Make<loads, stores, OpcodeRule::rule, &Engine::Op_##name>(number, #name),
#include "EngineOpcodeList.inc"
#undef VM_OPCODE
        };
        return entries;
    }
    // Handlers start as null, and numbers the list leaves out stay so, which is how
    // ExecuteInstruction tells an unknown opcode. If a number were listed twice, the later entry
    // would win.
    struct Dense {
        Engine::Handler handlers[DenseOpcodeLimit] = {};
        Engine::Handler lumocall = nullptr;
        Dense() {
            for (const Entry& entry : Entries()) {
                if (entry.attr.Number < DenseOpcodeLimit)
                    handlers[entry.attr.Number] = entry.handler;
                else
                    lumocall = entry.handler;
            }
        }
    };
    static const Dense& Table() {
        static const Dense dense;
        return dense;
    }
};

// The descriptions alone, without the handlers, copied once from the builder's entries; the
// reference stays good for the life of the program.
const std::vector<OpcodeAttribute>& Engine::OpcodeTable() {
    static const std::vector<OpcodeAttribute> attributes = [] {
        std::vector<OpcodeAttribute> list;
        for (const auto& entry : OpcodeTableBuilder::Entries())
            list.push_back(entry.attr);
        return list;
    }();
    return attributes;
}

// The array has DenseOpcodeLimit entries but the pointer carries no length, so an opcode must be
// tested against the limit before it is used as an index.
const Engine::Handler* Engine::DispatchTable() {
    return OpcodeTableBuilder::Table().handlers;
}

VM_ALWAYS_INLINE Engine::Handler Engine::LookupHandler(std::uint32_t opcode) const {
    if (opcode < DenseOpcodeLimit) return dispatch_[opcode];
    return opcode == LumoCallOpcode ? OpcodeTableBuilder::Table().lumocall : nullptr;
}

// ---- the loop ----

namespace {

[[noreturn]] [[gnu::noinline]] void UnrecognizedOpcode(std::uint32_t opcode) {
    char text[48];
    std::snprintf(text, sizeof text, "Unrecognized opcode %Xh", static_cast<unsigned>(opcode));
    throw VMException(text);
}

} // namespace

// The first byte tells the length of the opcode number: below 0x80 one byte, below 0xC0 two,
// otherwise four. The longer forms are read again from the same first byte and their marker bits
// subtracted, so 0x8120 and 0xC0000120 both mean opcode 0x120. pc_ is left at the mode bytes,
// where the executor expects it.
VM_ALWAYS_INLINE void Engine::ExecuteInstruction() {
    std::uint32_t opcode = image_.ReadByte(pc_);
    if (opcode < 0x80) [[likely]] {
        pc_ += 1;
    } else if (opcode < 0xC0) {
        opcode = image_.ReadInt16(pc_) - 0x8000u;
        pc_ += 2;
    } else {
        opcode = image_.ReadInt32(pc_) - 0xC0000000u;
        pc_ += 4;
    }
#ifdef __EMSCRIPTEN__
    // The common opcodes run inline here: WebAssembly pays dearly for the table's indirect call.
    switch (opcode) {
// hot is a constant in each case, so only the common opcodes return from here; the others break
// out to the table lookup below.
#define VM_OPCODE(number, name, loads, stores, rule, hot)                                                    \
    case number:                                                                                             \
        if (hot) return Execute<loads, stores, OpcodeRule::rule, &Engine::Op_##name>(*this);                 \
        break;
#include "EngineOpcodeList.inc"
#undef VM_OPCODE
    }
#endif
    const Handler handler = LookupHandler(opcode);
    if (handler == nullptr) [[unlikely]]
        UnrecognizedOpcode(opcode);
    handler(*this);
}

// A bounded run of instructions: V8 puts a wasm function's optimised code in place only at its next call.
[[gnu::noinline]] void Engine::RunCodeSlice() {
    // Running out the count has no effect on the story: the mode is still Code, so RunLoop simply
    // calls the slice again.
    for (int count = 0; count < 4096; ++count) {
        VELLAMORE_FUZZ_SPEND();
        ExecuteInstruction();
        // Tested after each instruction, because one may begin printing a string, end a nested
        // call or stop to wait for the host. RunLoop then decides what comes next.
        if (execMode_ != ExecutionMode::Code || stopLoop_) return;
    }
}

// Drives the machine until stopLoop_ is set or the mode becomes Return. The latter happens when a
// function returns into the stub that RunNested pushed, and it ends only this inner loop;
// RunNested then puts the outer mode back.
void Engine::RunLoop() {
    // Through a volatile pointer, or binaryen would inline the slice (called once) back into this loop.
    void (Engine::*volatile codeSlice)() = &Engine::RunCodeSlice;
    while (!stopLoop_) {
        VELLAMORE_FUZZ_SPEND();
        // The string and number modes do one step per pass, then come back here, so a step that
        // changes the mode, say by calling a story function, takes effect at once.
        switch (execMode_) {
        case ExecutionMode::Code:
            (this->*codeSlice)();
            break;
        case ExecutionMode::CString:
            NextCStringChar();
            break;
        case ExecutionMode::UnicodeString:
            NextUniStringChar();
            break;
        case ExecutionMode::Number:
            NextDigit();
            break;
        case ExecutionMode::CompressedString:
            if (nativeDecodingTable_)
                NextCompressedCharNative();
            else
                NextCompressedChar();
            break;
        case ExecutionMode::Return:
            return;
        }
    }
}

// Offsets 0 and 1 do not jump but return that value from the current function. Others count from
// two bytes before the next instruction, so 2 goes straight on: with pc_ at 0x1000, offset 0x10
// leads to 0x100E. Backward jumps rely on unsigned wrapping: 0xFFFFFFF0 leads to 0xFEE.
void Engine::Branch(std::uint32_t offset) {
    if (offset == 0 || offset == 1)
        LeaveFunction(offset);
    else
        pc_ = pc_ + offset - 2;
}

// ---- arithmetic and bits ----

void Engine::Op_nop(std::uint32_t*) {}
void Engine::Op_add(std::uint32_t* a) {
    // Addition, subtraction and multiplication stay unsigned: the low 32 bits are the same for
    // signed values, and overflow wraps instead of being undefined.
    a[2] = a[0] + a[1];
}
void Engine::Op_sub(std::uint32_t* a) {
    a[2] = a[0] - a[1];
}
void Engine::Op_mul(std::uint32_t* a) {
    a[2] = a[0] * a[1];
}
void Engine::Op_div(std::uint32_t* a) {
    if (a[1] == 0) throw VMException("Division by zero");
    // The quotient 2^31 does not fit in a signed word, and C++ leaves the division undefined.
    // Other quotients round toward zero: -7 / 2 is -3.
    if (a[0] == 0x80000000u && a[1] == 0xFFFFFFFFu) throw VMException("Division overflow");
    a[2] = static_cast<std::uint32_t>(Signed(a[0]) / Signed(a[1]));
}
void Engine::Op_mod(std::uint32_t* a) {
    if (a[1] == 0) throw VMException("Division by zero");
    // The remainder would be 0, but C++ leaves it undefined when the quotient overflows, so it is
    // refused as in Op_div. The result takes the dividend's sign: -7 % 2 is -1 and 7 % -2 is 1.
    if (a[0] == 0x80000000u && a[1] == 0xFFFFFFFFu) throw VMException("Division overflow");
    a[2] = static_cast<std::uint32_t>(Signed(a[0]) % Signed(a[1]));
}
void Engine::Op_neg(std::uint32_t* a) {
    // Unsigned, so 0x80000000 yields itself rather than overflowing.
    a[1] = 0u - a[0];
}
void Engine::Op_bitand(std::uint32_t* a) {
    a[2] = a[0] & a[1];
}
void Engine::Op_bitor(std::uint32_t* a) {
    a[2] = a[0] | a[1];
}
void Engine::Op_bitxor(std::uint32_t* a) {
    a[2] = a[0] ^ a[1];
}
void Engine::Op_bitnot(std::uint32_t* a) {
    a[1] = ~a[0];
}
void Engine::Op_shiftl(std::uint32_t* a) {
    // C++ leaves shifts by 32 or more undefined, so they are answered here. The count is unsigned,
    // which makes a negative one huge and the result 0.
    a[2] = a[1] >= 32 ? 0 : a[0] << a[1];
}
void Engine::Op_ushiftr(std::uint32_t* a) {
    a[2] = a[1] >= 32 ? 0 : a[0] >> a[1];
}
void Engine::Op_sshiftr(std::uint32_t* a) {
    // The sign fills in from the left: -8 by 1 gives -4, and a count of 32 or more leaves only
    // sign bits, -1 or 0.
    const bool negative = (a[0] & 0x80000000u) != 0;
    if (a[1] >= 32)
        a[2] = negative ? 0xFFFFFFFFu : 0;
    else
        a[2] = static_cast<std::uint32_t>(Signed(a[0]) >> a[1]);
}

// ---- branches ----

void Engine::Op_jump(std::uint32_t* a) {
    Branch(a[0]);
}
void Engine::Op_jz(std::uint32_t* a) {
    // A branch not taken needs no work, as pc_ already points at the next instruction.
    if (a[0] == 0) Branch(a[1]);
}
void Engine::Op_jnz(std::uint32_t* a) {
    if (a[0] != 0) Branch(a[1]);
}
void Engine::Op_jeq(std::uint32_t* a) {
    if (a[0] == a[1]) Branch(a[2]);
}
void Engine::Op_jne(std::uint32_t* a) {
    if (a[0] != a[1]) Branch(a[2]);
}
void Engine::Op_jlt(std::uint32_t* a) {
    // Signed here and unsigned in Op_jltu: for 0xFFFFFFFF against 1 this one branches, since -1 is
    // less than 1, and the other does not.
    if (Signed(a[0]) < Signed(a[1])) Branch(a[2]);
}
void Engine::Op_jge(std::uint32_t* a) {
    if (Signed(a[0]) >= Signed(a[1])) Branch(a[2]);
}
void Engine::Op_jgt(std::uint32_t* a) {
    if (Signed(a[0]) > Signed(a[1])) Branch(a[2]);
}
void Engine::Op_jle(std::uint32_t* a) {
    if (Signed(a[0]) <= Signed(a[1])) Branch(a[2]);
}
void Engine::Op_jltu(std::uint32_t* a) {
    if (a[0] < a[1]) Branch(a[2]);
}
void Engine::Op_jgeu(std::uint32_t* a) {
    if (a[0] >= a[1]) Branch(a[2]);
}
void Engine::Op_jgtu(std::uint32_t* a) {
    if (a[0] > a[1]) Branch(a[2]);
}
void Engine::Op_jleu(std::uint32_t* a) {
    if (a[0] <= a[1]) Branch(a[2]);
}
void Engine::Op_jumpabs(std::uint32_t* a) {
    // An address, not an offset, so it bypasses Branch, and 0 and 1 do not mean a return.
    pc_ = a[0];
}

// ---- copies and arrays ----

void Engine::Op_copy(std::uint32_t* a) {
    a[1] = a[0];
}
// A constant or a popped word is cut to 16 or 8 bits as well, and the stack takes the cut value.
void Engine::Op_copys(std::uint32_t* a) {
    a[1] = a[0] & 0xFFFF;
}
void Engine::Op_copyb(std::uint32_t* a) {
    a[1] = a[0] & 0xFF;
}
void Engine::Op_sexs(std::uint32_t* a) {
    a[1] = SignExtend16(a[0]);
}
void Engine::Op_sexb(std::uint32_t* a) {
    a[1] = SignExtend8(a[0]);
}
void Engine::Op_aload(std::uint32_t* a) {
    // The address wraps at 32 bits, so a negative index reaches below the base: base 0x1000 with
    // index -1 reads 0xFFC.
    a[2] = image_.ReadInt32(a[0] + 4 * a[1]);
}
void Engine::Op_aloads(std::uint32_t* a) {
    // Short and byte loads fill the upper bits with zeros: 0xFFFE arrives as 65534, and a story
    // wanting -2 follows with a sign extension.
    a[2] = image_.ReadInt16(a[0] + 2 * a[1]);
}
void Engine::Op_aloadb(std::uint32_t* a) {
    a[2] = image_.ReadByte(a[0] + a[1]);
}
void Engine::Op_astore(std::uint32_t* a) {
    image_.WriteInt32(a[0] + 4 * a[1], a[2]);
}
void Engine::Op_astores(std::uint32_t* a) {
    image_.WriteInt16(a[0] + 2 * a[1], static_cast<std::uint16_t>(a[2]));
}
void Engine::Op_astoreb(std::uint32_t* a) {
    image_.WriteByte(a[0] + a[1], static_cast<std::uint8_t>(a[2]));
}

namespace {

// The byte and bit of a signed bit number counted from an address.
void BitPosition(std::uint32_t base, std::uint32_t bitNumber, std::uint32_t& address, unsigned& bit) {
    const std::int32_t n = Signed(bitNumber);
    // Rounds down, not toward zero, so the bit stays within 0 to 7. Bit 10 is bit 2 of the next
    // byte; -1 is bit 7 of the byte before the base, -8 its bit 0, and -9 bit 7 two bytes before.
    // Adding 1 before negating keeps the lowest integer from overflowing.
    const std::int32_t byteOffset = n >= 0 ? n / 8 : -((-(n + 1)) / 8) - 1;
    address = base + static_cast<std::uint32_t>(byteOffset);
    bit = static_cast<unsigned>(n - byteOffset * 8);
}

} // namespace

void Engine::Op_aloadbit(std::uint32_t* a) {
    std::uint32_t address;
    unsigned bit;
    BitPosition(a[0], a[1], address, bit);
    a[2] = (image_.ReadByte(address) >> bit) & 1;
}

void Engine::Op_astorebit(std::uint32_t* a) {
    std::uint32_t address;
    unsigned bit;
    BitPosition(a[0], a[1], address, bit);
    // The whole byte is read and written back so that its other seven bits survive.
    std::uint8_t value = image_.ReadByte(address);
    if (a[2] != 0)
        value = static_cast<std::uint8_t>(value | (1u << bit));
    else
        value = static_cast<std::uint8_t>(value & ~(1u << bit));
    image_.WriteByte(address, value);
}

void Engine::Op_mzero(std::uint32_t* a) {
    // A zero length is done before the address is looked at, so no address is an error then. The
    // other tests precede the fill, which writes memory directly instead of through the image's
    // write methods.
    if (a[0] == 0) return;
    if (a[1] < image_.RamStart()) throw VMException("Writing into ROM");
    if (!image_.Contains(a[1], a[0])) UlxImage::OutOfRange(a[1]);
    std::fill_n(image_.GetMemory().begin() + a[1], a[0], std::uint8_t{0});
}

void Engine::Op_mcopy(std::uint32_t* a) {
    const std::uint32_t count = a[0], from = a[1], to = a[2];
    if (count == 0) return;
    // The source may lie in ROM, but the destination may not. Both ranges are tested whole before
    // the first byte moves, so a refused copy changes nothing.
    if (!image_.Contains(from, count)) UlxImage::OutOfRange(from);
    if (to < image_.RamStart()) throw VMException("Writing into ROM");
    if (!image_.Contains(to, count)) UlxImage::OutOfRange(to);
    std::uint8_t* memory = image_.GetMemory().data();
    // Overlapping ranges copy correctly in both directions.
    std::memmove(memory + to, memory + from, count);
}

// ---- stack ----

void Engine::Op_stkcount(std::uint32_t* a) {
    // Counted before the result is stored: with three values on the stack and the result going
    // there too, it pushes 3 and leaves four.
    a[0] = ValueStackCount();
}

void Engine::Op_stkpeek(std::uint32_t* a) {
    // Position 0 is the top value. An index that was itself popped no longer counts. Staying below
    // the count also keeps the subtraction below from wrapping.
    if (a[0] >= ValueStackCount()) StackUnderflow();
    a[1] = BigEndian::ReadInt32(stack_.data(), sp_ - 4 * (a[0] + 1));
}

void Engine::Op_stkswap(std::uint32_t*) {
    if (ValueStackCount() < 2) StackUnderflow();
    const std::uint32_t top = BigEndian::ReadInt32(stack_.data(), sp_ - 4);
    BigEndian::WriteInt32(stack_.data(), sp_ - 4, BigEndian::ReadInt32(stack_.data(), sp_ - 8));
    BigEndian::WriteInt32(stack_.data(), sp_ - 8, top);
}

void Engine::Op_stkroll(std::uint32_t* a) {
    const std::int32_t count = Signed(a[0]);
    const std::int32_t places = Signed(a[1]);
    if (count == 0) return;
    // The remainder is taken in 64 bits: INT_MIN % -1 overflows in 32.
    if (count < 0) {
        // Only a rotation by a multiple of the count, which changes nothing, is allowed.
        if (std::int64_t{places} % count == 0) return;
        throw VMException("Negative stkroll count");
    }
    // Positive places move values toward the top. With count 5, 7 places become 2, and -1 becomes
    // -1 and then 4, so one direction serves for both signs.
    auto d = static_cast<std::int32_t>(std::int64_t{places} % count);
    if (d == 0) return;
    if (d < 0) d += count;
    // Comes after the early returns, so a roll that changes nothing does not ask for that many
    // values. It comes before the buffer is sized, which keeps a huge count from causing a huge
    // allocation.
    if (ValueStackCount() < static_cast<std::uint32_t>(count)) StackUnderflow();
    // The values are copied out first, since writing in place would overwrite ones not yet moved.
    // Up to 64 need no heap allocation.
    std::uint32_t values[64];
    std::vector<std::uint32_t> large;
    std::uint32_t* v = values;
    if (count > 64) {
        large.resize(static_cast<std::size_t>(count));
        v = large.data();
    }
    const std::uint32_t base = sp_ - 4 * static_cast<std::uint32_t>(count);
    for (std::int32_t i = 0; i < count; ++i)
        v[i] = BigEndian::ReadInt32(stack_.data(), base + 4 * static_cast<std::uint32_t>(i));
    // The top d values move below the others.
    for (std::int32_t i = 0; i < count; ++i) {
        // With count 3 and d 1, the values A B C from the bottom become C A B.
        const std::int32_t to = (i + d) % count;
        BigEndian::WriteInt32(stack_.data(), base + 4 * static_cast<std::uint32_t>(to), v[i]);
    }
}

void Engine::Op_stkcopy(std::uint32_t* a) {
    const std::uint32_t count = a[0];
    // Passing this test means 4 * count is no more than sp_, so the base below cannot wrap. Source
    // and target then lie side by side without overlapping, as memcpy requires: A B becomes A B A
    // B.
    if (ValueStackCount() < count) StackUnderflow();
    if (std::uint64_t{sp_} + 4ull * count > stackSize_) StackOverflow();
    const std::uint32_t base = sp_ - 4 * count;
    std::memcpy(stack_.data() + sp_, stack_.data() + base, 4ull * count);
    sp_ += 4 * count;
}

// ---- searches ----

namespace {

// Bits that combine: 5 asks for an indirect key and an index as the answer.
enum SearchOptions : std::uint32_t { KeyIndirect = 1, ZeroKeyTerminates = 2, ReturnIndex = 4 };

} // namespace

// Holds one search's key and compares it with the key in each structure. With indirect set, key is
// the address of the searched bytes; otherwise it is the value itself.
struct SearchKey {
    const UlxImage& image;
    std::uint32_t key;
    std::uint32_t size;
    bool indirect;

    // Negative, zero or positive as the searched key is below, equal to or above the key at `address`.
    int Compare(std::uint32_t address) const {
        if (indirect) {
            if (!image.Contains(key, size)) UlxImage::OutOfRange(key);
            if (!image.Contains(address, size)) UlxImage::OutOfRange(address);
            const std::uint8_t* m = image.GetMemory().data();
            // Comparing from the first byte gives the order of big-endian unsigned numbers at any
            // length. A size of 0 compares equal at once.
            for (std::uint32_t i = 0; i < size; ++i)
                if (m[key + i] != m[address + i]) return m[key + i] < m[address + i] ? -1 : 1;
            return 0;
        }
        std::uint32_t mine = key, theirs;
        switch (size) {
        case 1:
            // A direct key is cut to the size of the stored one, or its upper bits would prevent a
            // match: 0x1234 with size 1 looks for 0x34. Sizes other than 1 to 3 compare four
            // bytes.
            mine &= 0xFF;
            theirs = image.ReadByte(address);
            break;
        case 2:
            mine &= 0xFFFF;
            theirs = image.ReadInt16(address);
            break;
        case 3:
            mine &= 0xFFFFFF;
            // Three bytes are put together from two reads: 0x1234 and then 0x56 give 0x123456.
            theirs = (std::uint32_t{image.ReadInt16(address)} << 8) | image.ReadByte(address + 2);
            break;
        default:
            theirs = image.ReadInt32(address);
            break;
        }
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    }
    bool IsZero(std::uint32_t address) const {
        // The same widths as Compare uses, so the terminator test looks at exactly the bytes just
        // compared.
        const std::uint32_t width = indirect ? size : (size >= 1 && size <= 3 ? size : 4);
        if (!image.Contains(address, width)) UlxImage::OutOfRange(address);
        const std::uint8_t* m = image.GetMemory().data();
        for (std::uint32_t i = 0; i < width; ++i)
            if (m[address + i] != 0) return false;
        return true;
    }
};

void Engine::Op_linearsearch(std::uint32_t* a) {
    const std::uint32_t keyValue = a[0], keySize = a[1], start = a[2], structSize = a[3], numStructs = a[4],
                        keyOffset = a[5], options = a[6];
    std::uint32_t& result = a[7];
    if (keySize > 4 && (options & KeyIndirect) == 0)
        throw VMException("KeyIndirect option must be used when searching for a >4 byte key");
    const SearchKey key{image_, keyValue, keySize, (options & KeyIndirect) != 0};
    for (std::uint32_t i = 0; i < numStructs; ++i) {
        VELLAMORE_FUZZ_SPEND(); // a zero struct size walks one place up to 2^32 times
        const std::uint32_t address = start + i * structSize;
        // The match is tried before the terminator test, so a search for a zero key finds the
        // terminating structure instead of stopping at it.
        if (key.Compare(address + keyOffset) == 0) {
            result = (options & ReturnIndex) ? i : address;
            return;
        }
        if ((options & ZeroKeyTerminates) && key.IsZero(address + keyOffset)) break;
    }
    // Failure has to differ from a valid answer: index 0 is a real place, so an index search
    // reports 0xFFFFFFFF, while an address search reports 0.
    result = (options & ReturnIndex) ? 0xFFFFFFFFu : 0;
}

std::uint32_t Engine::BinarySearch(std::uint32_t keyValue, std::uint32_t keySize, std::uint32_t start,
                                   std::uint32_t structSize, std::uint32_t numStructs,
                                   std::uint32_t keyOffset, std::uint32_t options) const {
    if (keySize > 4 && (options & KeyIndirect) == 0)
        throw VMException("KeyIndirect option must be used when searching for a >4 byte key");
    const SearchKey key{image_, keyValue, keySize, (options & KeyIndirect) != 0};
    // The structures must be in ascending unsigned key order. A match can only lie from low up to
    // but not including high. With five structures the first probe is 2; a smaller key then tries
    // 1, a larger one 4. Among equal keys, the one probed first is returned. ZeroKeyTerminates has
    // no effect here.
    std::uint32_t low = 0, high = numStructs;
    while (low < high) {
        // Written this way because low + high could exceed 32 bits when there are very many
        // structures.
        const std::uint32_t mid = low + (high - low) / 2;
        const std::uint32_t address = start + mid * structSize;
        const int c = key.Compare(address + keyOffset);
        if (c == 0) return (options & ReturnIndex) ? mid : address;
        if (c < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return (options & ReturnIndex) ? 0xFFFFFFFFu : 0;
}

void Engine::Op_binarysearch(std::uint32_t* a) {
    const std::uint32_t keyValue = a[0], keySize = a[1], start = a[2], structSize = a[3], numStructs = a[4],
                        keyOffset = a[5], options = a[6];
    std::uint32_t& result = a[7];
    result = BinarySearch(keyValue, keySize, start, structSize, numStructs, keyOffset, options);
}

void Engine::Op_linkedsearch(std::uint32_t* a) {
    const std::uint32_t keyValue = a[0], keySize = a[1], first = a[2], keyOffset = a[3], nextOffset = a[4],
                        options = a[5];
    std::uint32_t& result = a[6];
    const SearchKey key{image_, keyValue, keySize, (options & KeyIndirect) != 0};
    // Address 0 ends the list, so an empty list fails at once. The link is read only after the
    // structure has neither matched nor ended the search. ReturnIndex is not consulted: the answer
    // is an address.
    for (std::uint32_t address = first; address != 0; address = image_.ReadInt32(address + nextOffset)) {
        VELLAMORE_FUZZ_SPEND(); // a list that links back into itself never ends
        if (key.Compare(address + keyOffset) == 0) {
            result = address;
            return;
        }
        if ((options & ZeroKeyTerminates) && key.IsZero(address + keyOffset)) break;
    }
    result = 0;
}

// ---- random numbers ----

void Engine::Op_random(std::uint32_t* a) {
    const std::int32_t range = Signed(a[0]);
    // A range of 0 asks for all 32 random bits, and has to be dealt with before the remainders
    // below divide by it.
    if (range == 0) {
        a[1] = randomGenerator_.Next();
        return;
    }
    // Uniform in [0, n) by rejection, so no value is favoured.
    const std::uint32_t n =
        range > 0 ? static_cast<std::uint32_t>(range) : 0u - static_cast<std::uint32_t>(range);
    // The highest draw that keeps whole groups of n. For n = 3 it is 0xFFFFFFFE, so only
    // 0xFFFFFFFF is drawn again; for a power of two nothing is rejected.
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % n + 1) % n;
    std::uint32_t r;
    do {
        r = randomGenerator_.Next();
    } while (r > limit);
    r %= n;
    // A negative range mirrors the result: 3 gives 0 to 2, and -3 gives -2 to 0.
    a[1] = range > 0 ? r : 0u - r;
}

void Engine::Op_setrandom(std::uint32_t* a) {
    // Zero is a request for an unpredictable start, so it never reaches Seed as a seed value.
    if (a[0] == 0)
        randomGenerator_.SeedUnpredictably();
    else
        randomGenerator_.Seed(a[0]);
}

} // namespace Morvanel::VM

namespace Morvanel::VM {
// The host exchange stores the answer to a line or key request through the same path.
template void Engine::StoreResult<4>(StoreDest dest, std::uint32_t value);
} // namespace Morvanel::VM
