#pragma once

#include "EngineEventArgs.h"
#include "HeapAllocator.h"
#include "OutputBuffer.h"
#include "RandomGenerator.h"
#include "UlxImage.h"
#include "VMException.h"
#include "Veneer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Morvanel::VM {

enum class ExecutionMode : std::uint8_t {
    Code = 0,
    CString = 1,
    CompressedString = 2,
    UnicodeString = 3,
    Number = 4,
    Return = 5,
};

enum class IOSystem : std::uint8_t { Null = 0, Filter = 1, Channels = 2 };

// How an opcode's operands are treated.
enum class OpcodeRule : std::uint8_t {
    None = 0,
    Indirect8Bit = 1,
    Indirect16Bit = 2,
    DelayedStore = 3,
    Catch = 4
};

// The declaration of one opcode.
struct OpcodeAttribute {
    std::uint32_t Number;
    const char* Name;
    std::uint8_t LoadArgs;
    std::uint8_t StoreArgs;
    OpcodeRule Rule;
};

struct CallStub {
    std::uint32_t DestType = 0;
    std::uint32_t DestAddr = 0;
    std::uint32_t PC = 0;
    std::uint32_t FramePtr = 0;
};

// The story virtual machine as its host sees it: a Glulx interpreter without a window library, whose
// text goes into numbered output channels and reaches the host once per turn as one output package.
//
// The run is a resumable state machine, so a single-threaded host can answer on a later turn of its
// event loop: Run() executes the story synchronously until it needs the host and returns what it waits
// for; the host answers by filling the record it was given and calling Resume(), which again runs until
// the next request or the end. Nested calls (veneer error routines) run to their end inside one
// instruction and never wait. How the asynchronous members of the host interface map onto this form:
//   RunAsync            -> Run() once, then Resume() after each answer; the run has ended when either
//                          returns EngineRequest::Ended; a fault of the story is thrown out of the call
//                          that met it (VMException, or std::invalid_argument for "Invalid operand
//                          type") and the engine stays failed
//   OutputReady         -> OutputReady callback, raised before every line or key request and once at the end
//   LineWantedAsync ... -> callbacks called with the engine and the pending record when the request is
//   LoadRequestedAsync     made; the host fills the record (now or later) and then calls Resume(). An unset
//                          callback answers at once without the host. A failing host task -> Fail(error).
//   the task's stream   -> SaveRestoreEventArgs::Stream, a MemoryStream the engine closes when done
struct StrLeaf;
struct DecodingTree;

class Engine {
public:
    static constexpr std::uint32_t GLULX_STUB_STORE_NULL = 0;
    static constexpr std::uint32_t GLULX_STUB_STORE_MEM = 1;
    static constexpr std::uint32_t GLULX_STUB_STORE_LOCAL = 2;
    static constexpr std::uint32_t GLULX_STUB_STORE_STACK = 3;
    static constexpr std::uint32_t GLULX_STUB_RESUME_HUFFSTR = 10;
    static constexpr std::uint32_t GLULX_STUB_RESUME_FUNC = 11;
    static constexpr std::uint32_t GLULX_STUB_RESUME_NUMBER = 12;
    static constexpr std::uint32_t GLULX_STUB_RESUME_CSTR = 13;
    static constexpr std::uint32_t GLULX_STUB_RESUME_UNISTR = 14;
    static constexpr std::uint32_t LUMOVM_STUB_RESUME_NATIVE = 99;
    static constexpr std::size_t MAX_UNDO_LEVEL = 3;
    // The default bound on the memory size (see SetMaxMemorySize): far above what stories use.
    static constexpr std::uint32_t DEFAULT_MAX_MEMORY_SIZE = UlxImage::DEFAULT_MAX_END_MEM;
    // How deep nested calls (the veneer's error reports) may go; one more ends the run with a fault.
    // Each level costs native stack, so the depth is bounded here rather than by the story's stack
    // size: about 600 bytes a level natively, and in WebAssembly about 700 bytes of the JavaScript
    // engine's stack (some 1,300 levels fit in its 1 MB) and 384 bytes of the 5 MB shadow stack.
    static constexpr int MAX_NESTING_DEPTH = 100;
    // How many nodes a string-decoding table may have, in ROM or RAM: a table has about two per
    // distinct character or reference (the shipped story's has 173), and reading one of the bound's
    // size costs some tens of megabytes at most.
    static constexpr std::size_t MAX_DECODING_NODES = std::size_t{1} << 18;

    // Loads and checks the image (std::invalid_argument with the load messages), allocates the stack.
    explicit Engine(std::vector<std::uint8_t> storyImage);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // ---- host interface ----
    EngineRequest Run();
    EngineRequest Resume();
    // The host's answer failed: the run ends with that error, which is rethrown.
    [[noreturn]] void Fail(std::exception_ptr error);
    bool IsWaiting() const { return state_ == RunState::Waiting; }

    std::function<void(Engine&, const OutputReadyEventArgs&)> OutputReady;
    std::function<void(Engine&, LineWantedEventArgs&)> LineWantedAsync;
    std::function<void(Engine&, KeyWantedEventArgs&)> KeyWantedAsync;
    std::function<void(Engine&, SaveRestoreEventArgs&)> SaveRequestedAsync;
    std::function<void(Engine&, SaveRestoreEventArgs&)> LoadRequestedAsync;
    std::function<void(Engine&, SaveRestoreErrorEventArgs&)> SaveRestoreError;

    bool OutputFilterEnabled() const { return allowFiltering_; }
    void SetOutputFilterEnabled(bool value);
    OutputFilterTags& GetOutputFilterTags() { return outputBuffer_.FilterTags(); }
    std::uint32_t MaxHeapSize() const { return maxHeapSize_; }
    void SetMaxHeapSize(std::uint32_t value);
    // How large memory may grow through setmemsize, the heap or a restore; a restore that needs more
    // is refused with the running game untouched.
    std::uint32_t MaxMemorySize() const { return image_.MaxEndMem(); }
    void SetMaxMemorySize(std::uint32_t value) { image_.SetMaxEndMem(value); }

    // ---- for the veneer, save/restore and tests ----
    UlxImage& Image() { return image_; }
    const UlxImage& Image() const { return image_; }
    // Runs a story function to its end from native code and answers its result; a registered veneer
    // routine is answered by the veneer. Once the story has ended nothing runs and the answer is 0.
    std::uint32_t NestedCall(std::uint32_t address, std::span<const std::uint32_t> args = {});
    std::uint32_t NestedCall(std::uint32_t address, std::uint32_t arg0);
    std::uint32_t NestedCall(std::uint32_t address, std::uint32_t arg0, std::uint32_t arg1);
    std::uint32_t NestedCall(std::uint32_t address, std::uint32_t arg0, std::uint32_t arg1,
                             std::uint32_t arg2);
    // The veneer's error report: the story's error routine runs as the story function at `address`,
    // never answered by the veneer, so a report can't re-enter the routine that made it.
    std::uint32_t CallErrorRoutine(std::uint32_t address, std::span<const std::uint32_t> args);
    // The binarysearch opcode's search (options as SearchOptions).
    std::uint32_t BinarySearch(std::uint32_t key, std::uint32_t keySize, std::uint32_t start,
                               std::uint32_t structSize, std::uint32_t numStructs, std::uint32_t keyOffset,
                               std::uint32_t options) const;
    Veneer& GetVeneer() { return veneer_; }
    const HeapAllocator* Heap() const { return heap_.get(); }
    std::uint32_t StackPointer() const { return sp_; }
    std::uint32_t FramePointer() const { return fp_; }
    std::uint32_t ProgramCounter() const { return pc_; }

    // Save, restore and restart of the machine state (EngineSaveRestore.cpp).
    // Writes the state with a stub naming the saving opcode's result destination.
    void SaveToStream(MemoryStream& stream, std::uint32_t destType, std::uint32_t destAddr);
    // While the engine waits for a save's stream: writes into `stream` the state that save writes, so a
    // host can keep it (and learn that it was kept) before it answers. std::logic_error otherwise.
    void WritePendingSave(MemoryStream& stream);
    // Replaces the state; std::invalid_argument with the restore messages and the machine untouched.
    void LoadFromStream(MemoryStream& stream);
    void Restart();

    static const std::vector<OpcodeAttribute>& OpcodeTable();

private:
    enum class RunState : std::uint8_t { Constructed, Running, Waiting, Ended, Failed };
    struct StoreDest {
        std::uint8_t type = 0; // a GLULX_STUB_STORE_* type
        std::uint32_t addr = 0;
    };
    struct PendingRequest {
        EngineRequest kind = EngineRequest::Ended;
        std::uint32_t bufAddr = 0;
        std::uint32_t bufSize = 0;
        StoreDest dest;
        std::uint32_t destType = 0; // save and restore: the delayed-store destination type
    };
    using Handler = void (*)(Engine&);

    // ---- loop and operands (EngineInterpreter.cpp) ----
    void RunLoop();
    void RunCodeSlice();
    void ExecuteInstruction();
    Handler LookupHandler(std::uint32_t opcode) const;
    static const Handler* DispatchTable();
    std::uint32_t FetchByte(std::uint32_t address) const { return image_.ReadByte(address); }
    template <unsigned Width, class Reader> std::uint32_t LoadOperand(unsigned mode, Reader& data);
    template <class Reader> StoreDest DecodeStore(unsigned mode, Reader& data);
    template <std::uint8_t L, std::uint8_t S, OpcodeRule R, class Reader, class Modes>
    void DecodeOperands(std::uint32_t* args, StoreDest* dests, Reader& data, Modes mode);
    template <unsigned Width> void StoreResult(StoreDest dest, std::uint32_t value);
    template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*)>
    static void Execute(Engine& e);
    template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*)>
    static void ExecuteAtMemoryEnd(Engine& e);
    template <std::uint8_t L, std::uint8_t S, OpcodeRule R, void (Engine::*Op)(std::uint32_t*), class Reader,
              class Modes>
    void ExecuteWith(Reader& data, Modes mode);
    void Branch(std::uint32_t offset);

    // ---- stack, frames and calls (EngineCalls.cpp) ----
    void Push(std::uint32_t value) {
        if (std::uint64_t{sp_} + 4 > stackSize_) StackOverflow();
        BigEndian::WriteInt32(stack_.data(), sp_, value);
        sp_ += 4;
    }
    std::uint32_t Pop() {
        if (sp_ < fp_ + frameLen_ + 4) [[unlikely]]
            StackUnderflow();
        sp_ -= 4;
        return BigEndian::ReadInt32(stack_.data(), sp_);
    }
    // The number of words on the current frame's value stack; a fault when the stack pointer lies
    // below the frame's end.
    std::uint32_t ValueStackCount() const;
    std::uint32_t StackWord(std::uint32_t position) const;
    [[noreturn]] static void StackOverflow();
    [[noreturn]] static void StackUnderflow();
    void PushCallStub(const CallStub& stub);
    // The stub whose last word lies just below `position`; it stays on the stack.
    CallStub StubBelow(std::uint32_t position) const;
    // The length and locals position of the frame a stub at `stubAt` leads back to, checked.
    void ReadCallerFrame(const CallStub& stub, std::uint32_t stubAt, std::uint32_t& length,
                         std::uint32_t& locals) const;
    void EnterFunction(std::uint32_t address, std::span<const std::uint32_t> args);
    void PerformCall(std::uint32_t address, std::span<const std::uint32_t> args, std::uint32_t destType,
                     std::uint32_t destAddr, std::uint32_t stubPC, bool tailCall = false);
    // The call of a story function, past the veneer.
    void CallFunction(std::uint32_t address, std::span<const std::uint32_t> args, std::uint32_t destType,
                      std::uint32_t destAddr, std::uint32_t stubPC, bool tailCall);
    // A nested call of the story function at `address`, bounded in depth.
    std::uint32_t RunNested(std::uint32_t address, std::span<const std::uint32_t> args);
    void LeaveFunction(std::uint32_t result);
    // Who resumes a stub: a function returning (return, throw) or a string ending.
    enum class StubUse : std::uint8_t { FunctionReturn, StringEnd };
    void ResumeFromCallStub(std::uint32_t result, StubUse use);
    void PerformDelayedStore(std::uint32_t destType, std::uint32_t destAddr, std::uint32_t value);
    std::span<const std::uint32_t> PopArguments(std::uint32_t count);
    // Start of the machine: empty stack, frame registers 0, Null output, mode Code, the decoding-table
    // address from the header, the start function entered. The caller caches the decoding table.
    void StartMachine();

    // ---- strings and output systems (EngineStrings.cpp) ----
    void SendCharToOutput(std::uint32_t ch);
    void SendStringToOutput(std::u16string_view text);
    void SelectOutputSystem(std::uint32_t number, std::uint32_t rock);
    void CacheDecodingTable();
    void DonePrinting();
    void NextCStringChar();
    void NextUniStringChar();
    void NextDigit();
    void NextCompressedChar();
    void NextCompressedCharNative();
    void StreamString(std::uint32_t address);
    void StreamNumber(std::uint32_t value);
    void StreamChar(std::uint32_t ch);
    void CallFilter(std::uint32_t ch, std::uint32_t stubType, std::uint32_t stubAddr, std::uint32_t stubPC);
    // One leaf of a compressed string met at the cursor (pc, printingDigit).
    void PrintIndirect(std::uint32_t target, std::span<const std::uint32_t> args);
    void HandleLeaf(const StrLeaf& leaf);
    const StrLeaf& NextTreeLeaf();
    std::uint32_t ReadBit();

    // ---- host exchange (Engine.cpp) ----
    void DeliverOutput();
    // The run has failed: the state says so and the text printed before the fault is delivered.
    void EnterFailed() noexcept;
    // Runs a step of the run; any error it throws fails the run (std::bad_alloc as "Out of memory").
    template <class Step> void FailingTheRun(Step&& step);
    EngineRequest Continue();
    void RequestLine(std::uint32_t bufAddr, std::uint32_t bufSize);
    void RequestKey();
    void CompleteLine();
    void RequestStream(EngineRequest kind, bool hostAnswers, std::uint32_t destType, std::uint32_t destAddr);
    // Whether the host's stream answers a save or a restore.
    enum class StreamUse { Save, Restore };
    void CompleteStream(StreamUse use);
    void MakeRequest(EngineRequest kind);
    bool HandleHeapMemoryRequest(std::uint32_t newEndMem);

    // ---- opcode handlers (operands as in the operand array; results written into it) ----
#define VM_OPCODE(number, name, loads, stores, rule, hot) void Op_##name(std::uint32_t* args);
#include "EngineOpcodeList.inc"
#undef VM_OPCODE
    friend struct OpcodeTableBuilder;

    UlxImage image_;
    const Handler* dispatch_ = nullptr; // the opcode table below 0x180, indexed by opcode number
    std::vector<std::uint8_t> stack_;
    std::uint32_t stackSize_ = 0;
    std::uint32_t sp_ = 0, fp_ = 0, frameLen_ = 0, localsPos_ = 0;
    std::uint32_t pc_ = 0;
    ExecutionMode execMode_ = ExecutionMode::Code;
    std::uint8_t printingDigit_ = 0;
    bool storyEnded_ = false; // the story quit or its start function returned
    RunState state_ = RunState::Constructed;
    int nestingLevel_ = 0;
    std::uint32_t nestedResult_ = 0;
    std::uint32_t nestedFloor_ = 0; // frame of the innermost nested call

    OutputBuffer outputBuffer_;
    bool allowFiltering_ = true;
    bool gameWantsFiltering_ = true;
    IOSystem outputSystem_ = IOSystem::Null;
    std::uint32_t filterAddress_ = 0;
    std::uint32_t decodingTable_ = 0;
    std::unique_ptr<DecodingTree> nativeDecodingTable_;
    std::string decodingTableFault_; // why the current table cannot be used, met at its first string
    std::u16string scratch_;         // reused for text printed in one go
    std::array<std::uint32_t, 1> filterArg_{};
    std::vector<std::uint32_t> indirectArgs_; // arguments of an indirect string reference, reused

    std::unique_ptr<HeapAllocator> heap_;
    std::uint32_t maxHeapSize_ = 0;

    RandomGenerator randomGenerator_;

    std::deque<std::vector<std::uint8_t>> undoBuffers_;
    std::uint32_t protectionStart_ = 0, protectionLength_ = 0;
    Veneer veneer_;

    std::array<std::uint32_t, 1> funcargs1_{};
    std::array<std::uint32_t, 2> funcargs2_{};
    std::array<std::uint32_t, 3> funcargs3_{};
    std::vector<std::uint32_t> callArgs_; // arguments popped by call/tailcall, reused

    PendingRequest pending_;
    bool deferStore_ = false; // the executing opcode stores its result when the host answers
    bool stopLoop_ = false;   // the loop leaves after the current instruction (quit, end, host request)
    bool inRequestCallback_ = false; // a line, key, save or restore callback is running
    LineWantedEventArgs lineArgs_;
    KeyWantedEventArgs keyArgs_;
    SaveRestoreEventArgs saveRestoreArgs_;
};

} // namespace Morvanel::VM
