// The engine stack: call frames, call stubs, calls and returns, catch/throw and nested calls.
#include "Engine.h"

#include <cstdio>

namespace Morvanel::VM {

void Engine::StackOverflow() {
    throw VMException("Stack overflow");
}

void Engine::StackUnderflow() {
    throw VMException("Stack underflow");
}

std::uint32_t Engine::ValueStackCount() const {
    // A state whose stack pointer lies inside or below the frame is refused here, so no count wraps.
    const std::uint64_t base = std::uint64_t{fp_} + frameLen_;
    if (sp_ < base) throw VMException("Corrupt call frame");
    return static_cast<std::uint32_t>((sp_ - base) / 4);
}

std::uint32_t Engine::StackWord(std::uint32_t position) const {
    if (std::uint64_t{position} + 4 > stackSize_) throw VMException("Stack access out of range");
    return BigEndian::ReadInt32(stack_.data(), position);
}

void Engine::PushCallStub(const CallStub& stub) {
    if (std::uint64_t{sp_} + 16 > stackSize_) StackOverflow();
    std::uint8_t* s = stack_.data();
    BigEndian::WriteInt32(s, sp_, stub.DestType);
    BigEndian::WriteInt32(s, sp_ + 4, stub.DestAddr);
    BigEndian::WriteInt32(s, sp_ + 8, stub.PC);
    BigEndian::WriteInt32(s, sp_ + 12, stub.FramePtr);
    sp_ += 16;
}

CallStub Engine::StubBelow(std::uint32_t position) const {
    if (position < 16) StackUnderflow();
    const std::uint8_t* s = stack_.data();
    const std::uint32_t at = position - 16;
    return {BigEndian::ReadInt32(s, at), BigEndian::ReadInt32(s, at + 4), BigEndian::ReadInt32(s, at + 8),
            BigEndian::ReadInt32(s, at + 12)};
}

void Engine::ReadCallerFrame(const CallStub& stub, std::uint32_t stubAt, std::uint32_t& length,
                             std::uint32_t& locals) const {
    length = StackWord(stub.FramePtr);
    locals = StackWord(stub.FramePtr + 4);
    // The frame must lie wholly below its stub, so that its locals and value stack stay in the array
    // and the stack pointer never ends below the frame.
    if (std::uint64_t{stub.FramePtr} + length > stubAt || locals > length)
        throw VMException("Corrupt call frame");
}

void Engine::EnterFunction(std::uint32_t address, std::span<const std::uint32_t> args) {
    execMode_ = ExecutionMode::Code;
    fp_ = sp_;
    if (std::uint64_t{sp_} + 8 > stackSize_) StackOverflow();
    std::uint8_t* s = stack_.data();
    std::uint32_t position = sp_ + 8;
    std::uint32_t formats = address + 1;
    std::uint64_t localSize = 0;
    for (;;) {
        const std::uint8_t size = image_.ReadByte(formats);
        const std::uint8_t count = image_.ReadByte(formats + 1);
        formats += 2;
        if (position + 2 > stackSize_) StackOverflow();
        s[position] = size;
        s[position + 1] = count;
        position += 2;
        if (size == 0 || count == 0) break;
        localSize = (localSize + size - 1) / size * size + std::uint64_t{size} * count;
        if (localSize > stackSize_) StackOverflow();
    }
    pc_ = formats;
    while (position % 4 != 0) {
        if (position >= stackSize_) StackOverflow();
        s[position++] = 0;
    }
    localsPos_ = position - fp_;
    const std::uint64_t end = (position + localSize + 3) / 4 * 4;
    if (end > stackSize_) StackOverflow();
    std::fill(s + position, s + end, std::uint8_t{0});
    if (!args.empty()) {
        std::uint32_t offset = 0;
        std::size_t index = 0;
        for (std::uint32_t f = address + 1; index < args.size(); f += 2) {
            const std::uint8_t size = image_.ReadByte(f);
            const std::uint8_t count = image_.ReadByte(f + 1);
            if (size == 0 || count == 0) break;
            for (unsigned i = 0; i < count && index < args.size(); ++i, ++index) {
                offset = (offset + size - 1) / size * size;
                const std::uint32_t at = position + offset;
                const std::uint32_t value = args[index];
                if (size == 1)
                    s[at] = static_cast<std::uint8_t>(value);
                else if (size == 2)
                    BigEndian::WriteInt16(s, at, static_cast<std::uint16_t>(value));
                else if (size == 4)
                    BigEndian::WriteInt32(s, at, value);
                offset += size;
            }
        }
    }
    sp_ = static_cast<std::uint32_t>(end);
    frameLen_ = sp_ - fp_;
    BigEndian::WriteInt32(s, fp_, frameLen_);
    BigEndian::WriteInt32(s, fp_ + 4, localsPos_);
}

void Engine::PerformCall(std::uint32_t address, std::span<const std::uint32_t> args, std::uint32_t destType,
                         std::uint32_t destAddr, std::uint32_t stubPC, bool tailCall) {
    std::uint32_t result = 0;
    if (veneer_.InterceptCall(*this, address, args, result)) {
        if (tailCall) {
            LeaveFunction(result);
        } else if (destType <= GLULX_STUB_STORE_STACK) {
            PerformDelayedStore(destType, destAddr, result);
        } else {
            // A resume stub (printing through a filter routine that is a veneer routine) goes on as if
            // the story function had returned into it, so the printing goes on and the stack balances.
            PushCallStub({destType, destAddr, stubPC, fp_});
            ResumeFromCallStub(result, StubUse::FunctionReturn);
        }
        return;
    }
    CallFunction(address, args, destType, destAddr, stubPC, tailCall);
}

void Engine::CallFunction(std::uint32_t address, std::span<const std::uint32_t> args, std::uint32_t destType,
                          std::uint32_t destAddr, std::uint32_t stubPC, bool tailCall) {
    if (tailCall)
        sp_ = fp_;
    else
        PushCallStub({destType, destAddr, stubPC, fp_});
    const std::uint8_t type = image_.ReadByte(address);
    if (type == 0xC0) {
        EnterFunction(address, {});
        for (std::size_t i = args.size(); i-- > 0;)
            Push(args[i]);
        Push(static_cast<std::uint32_t>(args.size()));
    } else if (type == 0xC1) {
        EnterFunction(address, args);
    } else {
        char text[48];
        std::snprintf(text, sizeof text, "Invalid function type %Xh", static_cast<unsigned>(type));
        throw VMException(text);
    }
}

void Engine::LeaveFunction(std::uint32_t result) {
    if (fp_ == 0) {
        storyEnded_ = true;
        stopLoop_ = true;
        return;
    }
    sp_ = fp_;
    ResumeFromCallStub(result, StubUse::FunctionReturn);
}

void Engine::DonePrinting() {
    // The string's stub lies on the current frame's value stack.
    if (ValueStackCount() < 4) StackUnderflow();
    ResumeFromCallStub(0, StubUse::StringEnd);
}

void Engine::ResumeFromCallStub(std::uint32_t result, StubUse use) {
    // The stub and the frame it leads to are checked before anything changes, so a refused stub leaves
    // the machine as it was.
    const CallStub stub = StubBelow(sp_);
    const std::uint32_t below = sp_ - 16;
    // Type 11 keeps the frame registers, which is right only for a string that ends in the frame that
    // printed it; a function's return into it would leave the stack pointer below the frame. A string
    // ends only into code or into the compressed string that printed it.
    if (use == StubUse::FunctionReturn && stub.DestType == GLULX_STUB_RESUME_FUNC)
        throw VMException("String-terminator call stub at end of function call");
    if (use == StubUse::StringEnd && stub.DestType != GLULX_STUB_RESUME_FUNC &&
        stub.DestType != GLULX_STUB_RESUME_HUFFSTR)
        throw VMException("Function-terminator call stub at end of string");
    if (stub.DestType == GLULX_STUB_RESUME_FUNC) {
        if (stub.FramePtr != fp_) throw VMException("Corrupt call frame");
        sp_ = below;
        pc_ = stub.PC;
        execMode_ = ExecutionMode::Code;
        return;
    }
    // The bit number is a shift count: only 0 to 7 name a bit of a byte.
    if (stub.DestType == GLULX_STUB_RESUME_HUFFSTR && stub.DestAddr > 7)
        throw VMException("Invalid bit number in compressed-string call stub");
    std::uint32_t callerFrameLen = 0, callerLocalsPos = 0;
    ReadCallerFrame(stub, below, callerFrameLen, callerLocalsPos);
    sp_ = below;
    pc_ = stub.PC;
    execMode_ = ExecutionMode::Code;
    switch (stub.DestType) {
    case GLULX_STUB_STORE_MEM:
        image_.WriteInt32(stub.DestAddr, result);
        break;
    case GLULX_STUB_STORE_LOCAL: {
        const std::uint64_t position = std::uint64_t{stub.FramePtr} + callerLocalsPos + stub.DestAddr;
        if (position + 4 > stackSize_) throw VMException("Stack access out of range");
        BigEndian::WriteInt32(stack_.data(), static_cast<std::uint32_t>(position), result);
        break;
    }
    case GLULX_STUB_STORE_STACK:
        Push(result);
        break;
    case GLULX_STUB_RESUME_HUFFSTR:
        execMode_ = ExecutionMode::CompressedString;
        printingDigit_ = static_cast<std::uint8_t>(stub.DestAddr);
        break;
    case GLULX_STUB_RESUME_NUMBER:
        execMode_ = ExecutionMode::Number;
        printingDigit_ = static_cast<std::uint8_t>(stub.DestAddr);
        break;
    case GLULX_STUB_RESUME_CSTR:
        execMode_ = ExecutionMode::CString;
        break;
    case GLULX_STUB_RESUME_UNISTR:
        execMode_ = ExecutionMode::UnicodeString;
        break;
    case LUMOVM_STUB_RESUME_NATIVE:
        nestedResult_ = result;
        execMode_ = ExecutionMode::Return;
        break;
    default:
        break;
    }
    fp_ = stub.FramePtr;
    frameLen_ = callerFrameLen;
    localsPos_ = callerLocalsPos;
}

void Engine::PerformDelayedStore(std::uint32_t destType, std::uint32_t destAddr, std::uint32_t value) {
    switch (destType) {
    case GLULX_STUB_STORE_MEM:
        image_.WriteInt32(destAddr, value);
        break;
    case GLULX_STUB_STORE_LOCAL: {
        const std::uint64_t position = std::uint64_t{fp_} + localsPos_ + destAddr;
        if (position + 4 > stackSize_) throw VMException("Stack access out of range");
        BigEndian::WriteInt32(stack_.data(), static_cast<std::uint32_t>(position), value);
        break;
    }
    case GLULX_STUB_STORE_STACK:
        Push(value);
        break;
    default:
        break;
    }
}

std::span<const std::uint32_t> Engine::PopArguments(std::uint32_t count) {
    if (static_cast<std::int32_t>(count) < 0) throw VMException("Negative argument count");
    if (ValueStackCount() < count) StackUnderflow();
    callArgs_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        callArgs_[i] = Pop();
    return callArgs_;
}

void Engine::Op_call(std::uint32_t* a) {
    PerformCall(a[0], PopArguments(a[1]), a[2], a[3], pc_);
}
void Engine::Op_return(std::uint32_t* a) {
    LeaveFunction(a[0]);
}
void Engine::Op_tailcall(std::uint32_t* a) {
    PerformCall(a[0], PopArguments(a[1]), 0, 0, 0, true);
}
void Engine::Op_callf(std::uint32_t* a) {
    PerformCall(a[0], {}, a[1], a[2], pc_);
}
void Engine::Op_callfi(std::uint32_t* a) {
    funcargs1_[0] = a[1];
    PerformCall(a[0], funcargs1_, a[2], a[3], pc_);
}
void Engine::Op_callfii(std::uint32_t* a) {
    funcargs2_ = {a[1], a[2]};
    PerformCall(a[0], funcargs2_, a[3], a[4], pc_);
}
void Engine::Op_callfiii(std::uint32_t* a) {
    funcargs3_ = {a[1], a[2], a[3]};
    PerformCall(a[0], funcargs3_, a[4], a[5], pc_);
}

void Engine::Op_catch(std::uint32_t* a) {
    PushCallStub({a[0], a[1], pc_, fp_});
    PerformDelayedStore(a[0], a[1], sp_);
    Branch(a[2]);
}

void Engine::Op_throw(std::uint32_t* a) {
    const std::uint32_t token = a[1];
    if (token > sp_) throw VMException("Invalid catch token");
    // A throw may not leave a nested call for a catch made outside it, nor for a copy of such a catch's
    // stub, nor end a nested call through a copy of its stub: the native caller would never get its
    // result, or get it with the machine still inside the call.
    if (nestingLevel_ > 0 && token <= nestedFloor_) throw VMException("Invalid catch token");
    const CallStub stub = StubBelow(token);
    if ((nestingLevel_ > 0 && stub.FramePtr < nestedFloor_) || stub.DestType == LUMOVM_STUB_RESUME_NATIVE)
        throw VMException("Invalid catch token");
    // The stub is resumed as a function's return resumes it, a string-resume stub included.
    sp_ = token;
    ResumeFromCallStub(a[0], StubUse::FunctionReturn);
}

std::uint32_t Engine::NestedCall(std::uint32_t address, std::span<const std::uint32_t> args) {
    if (storyEnded_) return 0;
    std::uint32_t result = 0;
    if (veneer_.InterceptCall(*this, address, args, result)) return result;
    return RunNested(address, args);
}

std::uint32_t Engine::CallErrorRoutine(std::uint32_t address, std::span<const std::uint32_t> args) {
    return storyEnded_ ? 0 : RunNested(address, args);
}

std::uint32_t Engine::RunNested(std::uint32_t address, std::span<const std::uint32_t> args) {
    if (nestingLevel_ >= MAX_NESTING_DEPTH) throw VMException("Nested calls too deep");
    const ExecutionMode savedMode = execMode_;
    const std::uint8_t savedDigit = printingDigit_;
    const std::uint32_t savedFloor = nestedFloor_;
    // A host may call in while the engine waits for it; the nested loop runs all the same.
    const bool savedStop = stopLoop_;
    const auto restore = [&] {
        --nestingLevel_;
        nestedFloor_ = savedFloor;
        execMode_ = savedMode;
        printingDigit_ = savedDigit;
        stopLoop_ = savedStop || storyEnded_;
    };
    CallFunction(address, args, LUMOVM_STUB_RESUME_NATIVE, 0, pc_, false);
    nestedFloor_ = fp_; // the stub of this call lies just below the new frame
    ++nestingLevel_;
    stopLoop_ = false;
    try {
        RunLoop();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return nestedResult_;
}

std::uint32_t Engine::NestedCall(std::uint32_t address, std::uint32_t arg0) {
    funcargs1_[0] = arg0;
    return NestedCall(address, std::span<const std::uint32_t>(funcargs1_));
}

std::uint32_t Engine::NestedCall(std::uint32_t address, std::uint32_t arg0, std::uint32_t arg1) {
    funcargs2_ = {arg0, arg1};
    return NestedCall(address, std::span<const std::uint32_t>(funcargs2_));
}

std::uint32_t Engine::NestedCall(std::uint32_t address, std::uint32_t arg0, std::uint32_t arg1,
                                 std::uint32_t arg2) {
    funcargs3_ = {arg0, arg1, arg2};
    return NestedCall(address, std::span<const std::uint32_t>(funcargs3_));
}

} // namespace Morvanel::VM
