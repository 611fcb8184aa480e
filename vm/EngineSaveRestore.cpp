// Saving the machine state into the save container, restoring it, and restarting the story.
#include "Engine.h"
#include "FuzzBudget.h"
#include "Quetzal.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Morvanel::VM {

namespace {

constexpr std::uint32_t CallStubSize = 16;
// The highest memory size that still rounds up to a multiple of 256 within 32 bits.
constexpr std::uint64_t MaxMemoryEnd = 0xFFFFFF00u;

[[noreturn]] void Refuse(const char* message) {
    throw std::invalid_argument(message);
}

std::uint64_t RoundUp256(std::uint64_t size) {
    return (size + 0xFF) & ~std::uint64_t{0xFF};
}

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    BigEndian::WriteInt32(out.data(), static_cast<std::uint32_t>(at), value);
}

// The protected range as the running game sees it: the bytes of it that exist (below the memory size),
// and where it ends. What lies beyond the memory size does not exist for the game: put back, it reads
// as the zeros that memory grown over it would hold.
struct ProtectedRange {
    std::uint64_t from = 0, to = 0;
    std::vector<std::uint8_t> bytes; // the bytes from `from` on that exist

    ProtectedRange(const UlxImage& image, std::uint32_t start, std::uint32_t length)
        : from(std::uint64_t{image.RamStart()} + start), to(from + length) {
        const std::uint64_t existing = std::min<std::uint64_t>(to, image.EndMem());
        if (from >= existing) return;
        const auto& memory = image.GetMemory();
        bytes.assign(memory.begin() + static_cast<std::ptrdiff_t>(from),
                     memory.begin() + static_cast<std::ptrdiff_t>(existing));
    }
    // The memory size the kept bytes need.
    std::uint64_t End() const { return bytes.empty() ? 0 : from + bytes.size(); }
    // Puts the range back into memory that holds its kept bytes.
    void WriteBack(std::span<std::uint8_t> memory) const {
        std::copy(bytes.begin(), bytes.end(), memory.begin() + static_cast<std::ptrdiff_t>(from));
        const std::uint64_t beyond = std::max<std::uint64_t>(from, End());
        const std::uint64_t end = std::min<std::uint64_t>(to, memory.size());
        if (beyond < end)
            std::fill(memory.begin() + static_cast<std::ptrdiff_t>(beyond),
                      memory.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
    }
};

// Reads the frame at `frame` from saved stack words: it must lie wholly below `end` (the stub above it)
// with its locals inside it.
bool ReadFrame(std::span<const std::uint8_t> words, std::uint32_t frame, std::uint32_t end,
               std::uint32_t& frameLen, std::uint32_t& localsPos) {
    if (frame % 4 != 0 || std::uint64_t{frame} + 8 > end) return false;
    frameLen = BigEndian::ReadInt32(words.data(), frame);
    localsPos = BigEndian::ReadInt32(words.data(), frame + 4);
    return std::uint64_t{frame} + frameLen <= end && localsPos >= 8 && localsPos <= frameLen;
}

// Every frame but the top-level one at 0 has its call stub right below it; each stub must be one a
// function's return can resume, and lead to a valid frame further down. So every later return of the
// restored story lands in a frame, never below one.
void CheckCallChain(std::span<const std::uint8_t> words, std::uint32_t frame) {
    while (frame != 0) {
        if (frame < CallStubSize) Refuse("Stks block holds no valid frame");
        const std::uint32_t at = frame - CallStubSize;
        const std::uint32_t type = BigEndian::ReadInt32(words.data(), at);
        const std::uint32_t destAddr = BigEndian::ReadInt32(words.data(), at + 4);
        const bool resumable =
            type <= Engine::GLULX_STUB_STORE_STACK ||
            (type == Engine::GLULX_STUB_RESUME_HUFFSTR && destAddr <= 7) ||
            (type >= Engine::GLULX_STUB_RESUME_NUMBER && type <= Engine::GLULX_STUB_RESUME_UNISTR);
        if (!resumable) Refuse("Stks block holds a call stub no return can resume");
        const std::uint32_t caller = BigEndian::ReadInt32(words.data(), at + 12);
        std::uint32_t frameLen = 0, localsPos = 0;
        if (!ReadFrame(words, caller, at, frameLen, localsPos)) Refuse("Stks block holds no valid frame");
        frame = caller;
    }
}

// A state read from a container and checked in full, before any part of the machine changes.
struct RestoredState {
    std::vector<std::uint8_t> memory;
    std::vector<std::uint8_t> stack;
    CallStub stub;
    std::uint32_t frameLen = 0;
    std::uint32_t localsPos = 0;
    const std::vector<std::uint8_t>* heapRecord = nullptr; // with at least one block
};

} // namespace

void Engine::SaveToStream(MemoryStream& stream, std::uint32_t destType, std::uint32_t destAddr) {
    VELLAMORE_FUZZ_SPEND_MEMORY_COPY();
    const std::vector<std::uint8_t>& originalRam = image_.GetOriginalRAM();
    const std::uint32_t ramStart = image_.RamStart();
    const std::uint32_t endMem = image_.EndMem();
    if (std::uint64_t{endMem} < std::uint64_t{ramStart} + originalRam.size())
        Refuse("New block must be no smaller than old block");

    Quetzal container;
    container.Set("IFhd", image_.GetOriginalIFHD());
    container.Set("CMem",
                  Quetzal::CompressMemory(originalRam, 0, static_cast<std::uint32_t>(originalRam.size()),
                                          image_.GetMemory(), ramStart, endMem - ramStart));
    // The stack with the saving opcode's call stub on top; the running stack itself stays as it is.
    std::vector<std::uint8_t> stacked;
    stacked.reserve(std::size_t{sp_} + CallStubSize);
    stacked.assign(stack_.begin(), stack_.begin() + sp_);
    for (const std::uint32_t word : {destType, destAddr, pc_, fp_})
        AppendWord(stacked, word);
    container.Set("Stks", std::move(stacked));
    if (heap_) container.Set("MAll", heap_->Save());

    const std::size_t start = stream.Position();
    stream.Write(container.ToBytes());
    stream.Seek(start + 8);
}

void Engine::LoadFromStream(MemoryStream& stream) {
    VELLAMORE_FUZZ_SPEND_MEMORY_COPY();
    std::vector<std::uint8_t> file(stream.Length() > stream.Position() ? stream.Length() - stream.Position()
                                                                       : 0);
    file.resize(stream.Read(file));
    const Quetzal container = Quetzal::FromBytes(file);

    const std::vector<std::uint8_t>& header = image_.GetOriginalIFHD();
    const auto* ifhd = container.Find("IFhd");
    if (ifhd == nullptr || ifhd->size() != header.size()) Refuse("Missing or invalid IFhd block");
    if (*ifhd != header) Refuse("Saved game doesn't match this story file");

    RestoredState state;
    const auto* stks = container.Find("Stks");
    if (stks == nullptr) Refuse("Missing Stks block");
    if (stks->size() > stackSize_ || stks->size() < CallStubSize || stks->size() % 4 != 0)
        Refuse("Stks block does not fit the stack");
    const auto top = static_cast<std::uint32_t>(stks->size() - CallStubSize);
    const std::uint8_t* words = stks->data();
    state.stub = {BigEndian::ReadInt32(words, top), BigEndian::ReadInt32(words, top + 4),
                  BigEndian::ReadInt32(words, top + 8), BigEndian::ReadInt32(words, top + 12)};
    // The stub's frame must lie wholly below the stub.
    if (state.stub.DestType > GLULX_STUB_STORE_STACK) Refuse("Stks block's call stub is not a save's");
    const std::uint32_t frame = state.stub.FramePtr;
    if (!ReadFrame(*stks, frame, top, state.frameLen, state.localsPos))
        Refuse("Stks block holds no valid frame");
    CheckCallChain(*stks, frame);

    // Memory may grow up to the bound (and never has to shrink below the story's own size); what a saved
    // game claims beyond it is refused before any of it is made.
    const std::uint32_t ramStart = image_.RamStart();
    const std::vector<std::uint8_t>& originalRam = image_.GetOriginalRAM();
    const std::uint64_t storyEnd = RoundUp256(std::uint64_t{ramStart} + originalRam.size());
    const std::uint64_t limit = std::min(MaxMemoryEnd, std::max<std::uint64_t>(image_.MaxEndMem(), storyEnd));
    const auto maxRam = static_cast<std::uint32_t>(limit - std::min<std::uint64_t>(ramStart, limit));
    const auto* cmem = container.Find("CMem");
    const auto* umem = cmem == nullptr ? container.Find("UMem") : nullptr;
    std::uint32_t ramLength = 0;
    if (cmem != nullptr) {
        ramLength = Quetzal::DecompressedLength(originalRam, *cmem, maxRam);
    } else if (umem != nullptr) {
        if (umem->size() < 4 || umem->size() - 4 != BigEndian::ReadInt32(umem->data(), 0))
            Refuse("UMem block does not hold its length");
        if (umem->size() - 4 > maxRam) Refuse("UMem block's length tag is too large");
        // Shorter than the story's RAM, memory would end below the initial ENDMEM, where no later save
        // or undo could be made.
        if (umem->size() - 4 < originalRam.size())
            Refuse("UMem block must be no smaller than the story's RAM");
        ramLength = static_cast<std::uint32_t>(umem->size() - 4);
    } else {
        Refuse("Missing CMem/UMem blocks");
    }

    // The heap is rebuilt against a requester that only notes the memory it asks for; that memory is made
    // together with the RAM below, and the machine changes only once all of it has been had.
    std::uint64_t heapEnd = 0;
    if (const auto* mall = container.Find("MAll")) {
        const HeapAllocator rebuilt(*mall, [&heapEnd, limit](std::uint32_t size) {
            heapEnd = RoundUp256(size);
            return heapEnd <= limit;
        });
        // A heap begins at a memory size in force, never inside the story's own memory.
        if (rebuilt.BlockCount() > 0 && rebuilt.Address() < storyEnd)
            Refuse("Saved heap starts inside the story's memory");
        if (rebuilt.BlockCount() > 0) state.heapRecord = mall;
    }

    try {
        // One memory image, made once: ROM as it is (from the story file where memory was made smaller
        // than RAMSTART), the restored RAM decoded in place, the protected range put back, then the
        // memory ended where the heap ends.
        const ProtectedRange range(image_, protectionStart_, protectionLength_);
        const std::uint64_t size =
            std::max({RoundUp256(std::uint64_t{ramStart} + ramLength), RoundUp256(range.End()),
                      state.heapRecord != nullptr ? heapEnd : 0});
        if (size > limit)
            Refuse(state.heapRecord != nullptr ? "Can't allocate VM memory to fit saved heap"
                                               : "Can't allocate VM memory to fit saved RAM");
        state.memory.assign(static_cast<std::size_t>(size), 0);
        const auto& current = image_.GetMemory();
        const auto& story = image_.OriginalStream();
        const std::size_t fromMemory = std::min<std::size_t>(ramStart, current.size());
        std::copy_n(current.begin(), fromMemory, state.memory.begin());
        if (fromMemory < ramStart && story.size() > fromMemory)
            std::copy(story.begin() + static_cast<std::ptrdiff_t>(fromMemory),
                      story.begin() +
                          static_cast<std::ptrdiff_t>(std::min<std::size_t>(ramStart, story.size())),
                      state.memory.begin() + static_cast<std::ptrdiff_t>(fromMemory));
        const std::span<std::uint8_t> ram(state.memory.data() + ramStart, ramLength);
        if (cmem != nullptr)
            Quetzal::DecompressMemoryInto(originalRam, *cmem, ram);
        else
            std::copy(umem->begin() + 4, umem->end(), ram.begin());
        range.WriteBack(state.memory);
        if (state.heapRecord != nullptr) state.memory.resize(static_cast<std::size_t>(heapEnd));

        state.stack.assign(stackSize_, 0);
        std::copy(stks->begin(), stks->begin() + top, state.stack.begin());
    } catch (const std::bad_alloc&) {
        Refuse(state.heapRecord != nullptr ? "Can't allocate VM memory to fit saved heap"
                                           : "Can't allocate VM memory to fit saved RAM");
    } catch (const std::length_error&) {
        Refuse("Can't allocate VM memory to fit saved RAM");
    }

    // The stub's result destination must take the -1 that the restored save receives.
    const std::uint32_t destAddr = state.stub.DestAddr;
    switch (state.stub.DestType) {
    case GLULX_STUB_STORE_MEM:
        if (destAddr < ramStart || std::uint64_t{destAddr} + 4 > state.memory.size())
            Refuse("Stks block's call stub stores outside memory");
        break;
    case GLULX_STUB_STORE_LOCAL:
        if (std::uint64_t{frame} + state.localsPos + destAddr + 4 > stackSize_)
            Refuse("Stks block's call stub stores outside the stack");
        break;
    case GLULX_STUB_STORE_STACK:
        if (std::uint64_t{top} + 4 > stackSize_) Refuse("Stks block's call stub stores outside the stack");
        break;
    default:
        break;
    }

    // Accepted: from here nothing can fail.
    image_.GetMemory().swap(state.memory);
    stack_.swap(state.stack);
    sp_ = top;
    pc_ = state.stub.PC;
    fp_ = frame;
    frameLen_ = state.frameLen;
    localsPos_ = state.localsPos;
    execMode_ = ExecutionMode::Code;
    if (state.heapRecord != nullptr) {
        // Memory already ends where the heap does, so the rebuilt heap's request changes nothing.
        heap_ = std::make_unique<HeapAllocator>(
            *state.heapRecord, [this](std::uint32_t size) { return HandleHeapMemoryRequest(size); });
        heap_->SetMaxSize(maxHeapSize_);
    } else {
        heap_.reset();
    }
    PerformDelayedStore(state.stub.DestType, destAddr, 0xFFFFFFFFu);
}

void Engine::Restart() {
    VELLAMORE_FUZZ_SPEND_MEMORY_COPY();
    const ProtectedRange range(image_, protectionStart_, protectionLength_);
    image_.Revert();
    heap_.reset();
    StartMachine();
    if (!range.bytes.empty()) image_.WriteRAM(protectionStart_, range.bytes);
    // Cached after the write-back, so a table inside the protected range is read as it now stands.
    CacheDecodingTable();
}

} // namespace Morvanel::VM
