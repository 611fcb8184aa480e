// Construction, the host exchange (run, requests, resume), and the opcodes that talk to the host or to
// the machine as a whole: the maker call, gestalt, glk, quit, memory size, heap, save/restore/undo.
#include "Engine.h"
#include "DecodingTree.h"

#include <stdexcept>
#include <string>

namespace Morvanel::VM {

namespace {

constexpr std::uint32_t MaxUndoLevel = Engine::MAX_UNDO_LEVEL;

// Unicode simple case mapping of the Latin-1 range (the maker call leaves characters above 255 alone).
std::uint32_t ToLowerLatin1(std::uint32_t ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)) return ch + 0x20;
    return ch;
}

std::uint32_t ToUpperLatin1(std::uint32_t ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)) return ch - 0x20;
    if (ch == 0xB5) return 0x39C;
    if (ch == 0xFF) return 0x178;
    return ch;
}

VMException OutOfMemory() {
    return VMException("Out of memory");
}

} // namespace

Engine::Engine(std::vector<std::uint8_t> storyImage)
    : image_(std::move(storyImage)), dispatch_(DispatchTable()) {
    randomGenerator_.SeedUnpredictably();
    const std::uint32_t version = image_.ReadInt32(UlxImage::GLULX_HDR_VERSION_OFFSET);
    const std::uint32_t major = version >> 16;
    const std::uint32_t minor = (version >> 8) & 0xFF;
    if (major < 2 || major > 3 || (major == 3 && minor > 1))
        throw std::invalid_argument("Game version is out of the supported range");
    stackSize_ = image_.ReadInt32(UlxImage::GLULX_HDR_STACKSIZE_OFFSET);
    // The stack is bounded as memory is: a header is outside input.
    if (stackSize_ > image_.MaxEndMem())
        throw std::invalid_argument(".ulx file asks for a stack larger than is available");
    try {
        stack_.assign(stackSize_, 0);
    } catch (const std::exception&) {
        throw std::invalid_argument(".ulx file asks for a stack larger than is available");
    }
}

Engine::~Engine() = default;

// ---- running ----

// Every error of a step of the run fails the run. A story that asks for more memory than the machine
// has (endless output, huge tables) ends like any other fault of the story.
template <class Step> void Engine::FailingTheRun(Step&& step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        EnterFailed();
        throw OutOfMemory();
    } catch (...) {
        EnterFailed();
        throw;
    }
}

EngineRequest Engine::Run() {
    if (state_ != RunState::Constructed) throw std::logic_error("The engine has already run");
    state_ = RunState::Running;
    storyEnded_ = false;
    FailingTheRun([this] {
        StartMachine();
        CacheDecodingTable();
    });
    return Continue();
}

EngineRequest Engine::Resume() {
    // The pending request's destination is recorded once its callback has returned.
    if (inRequestCallback_)
        throw std::logic_error("Resume() may not be called from inside a request callback");
    if (state_ != RunState::Waiting) throw std::logic_error("The engine is not waiting for the host");
    state_ = RunState::Running;
    stopLoop_ = false;
    const EngineRequest kind = pending_.kind;
    pending_.kind = EngineRequest::Ended;
    FailingTheRun([this, kind] {
        switch (kind) {
        case EngineRequest::LineWanted:
            CompleteLine();
            break;
        case EngineRequest::KeyWanted:
            StoreResult<4>(pending_.dest, keyArgs_.Char.value_or(u'\0'));
            break;
        case EngineRequest::SaveRequested:
            CompleteStream(StreamUse::Save);
            break;
        case EngineRequest::LoadRequested:
            CompleteStream(StreamUse::Restore);
            break;
        case EngineRequest::Ended:
            break;
        }
    });
    return Continue();
}

void Engine::Fail(std::exception_ptr error) {
    EnterFailed();
    std::rethrow_exception(error);
}

EngineRequest Engine::Continue() {
    FailingTheRun([this] {
        RunLoop();
        if (state_ == RunState::Waiting) return;
        if (!storyEnded_) throw VMException("Native return outside a nested call");
        DeliverOutput();
        state_ = RunState::Ended;
    });
    return state_ == RunState::Waiting ? pending_.kind : EngineRequest::Ended;
}

void Engine::StartMachine() {
    sp_ = fp_ = frameLen_ = localsPos_ = 0;
    outputSystem_ = IOSystem::Null;
    execMode_ = ExecutionMode::Code;
    decodingTable_ = image_.ReadInt32(UlxImage::GLULX_HDR_DECODINGTBL_OFFSET);
    EnterFunction(image_.ReadInt32(UlxImage::GLULX_HDR_STARTFUNC_OFFSET), {});
}

void Engine::MakeRequest(EngineRequest kind) {
    pending_.kind = kind;
    state_ = RunState::Waiting;
    stopLoop_ = true;
    struct CallbackScope {
        bool& flag;
        explicit CallbackScope(bool& f) : flag(f) { flag = true; }
        ~CallbackScope() { flag = false; }
    } scope(inRequestCallback_);
    switch (kind) {
    case EngineRequest::LineWanted:
        lineArgs_ = {};
        LineWantedAsync(*this, lineArgs_);
        break;
    case EngineRequest::KeyWanted:
        keyArgs_ = {};
        KeyWantedAsync(*this, keyArgs_);
        break;
    case EngineRequest::SaveRequested:
        saveRestoreArgs_ = {};
        SaveRequestedAsync(*this, saveRestoreArgs_);
        break;
    case EngineRequest::LoadRequested:
        saveRestoreArgs_ = {};
        LoadRequestedAsync(*this, saveRestoreArgs_);
        break;
    case EngineRequest::Ended:
        break;
    }
}

void Engine::EnterFailed() noexcept {
    state_ = RunState::Failed;
    // The reader sees how far the story got: the text printed before the fault is delivered. A host
    // whose handler fails here still hears of the fault itself, which is rethrown after this.
    if (!OutputReady || !outputBuffer_.HasText()) return;
    try {
        DeliverOutput();
    } catch (...) {
    }
}

void Engine::DeliverOutput() {
    if (!OutputReady) return;
    const OutputReadyEventArgs args{outputBuffer_.Flush()};
    OutputReady(*this, args);
}

void Engine::SetOutputFilterEnabled(bool value) {
    allowFiltering_ = value;
    outputBuffer_.SetFilterEnabled(allowFiltering_ && gameWantsFiltering_);
}

void Engine::SetMaxHeapSize(std::uint32_t value) {
    maxHeapSize_ = value;
    if (heap_) heap_->SetMaxSize(value);
}

// ---- lines and keys ----

void Engine::RequestLine(std::uint32_t bufAddr, std::uint32_t bufSize) {
    DeliverOutput();
    if (bufSize < 4) return;
    // Inside a nested call the loop cannot wait: the request gets the answer "no line".
    if (!LineWantedAsync || nestingLevel_ > 0) {
        image_.WriteInt32(bufAddr, 0);
        return;
    }
    pending_.bufAddr = bufAddr;
    pending_.bufSize = bufSize;
    deferStore_ = true;
    MakeRequest(EngineRequest::LineWanted);
}

void Engine::CompleteLine() {
    std::uint32_t length = 0;
    if (lineArgs_.Line) {
        const std::u16string& line = *lineArgs_.Line;
        // The length word tells how many bytes were copied, never more than the buffer holds, so a
        // story that trusts it cannot read or write past its buffer.
        length = static_cast<std::uint32_t>(std::min<std::size_t>(line.size(), pending_.bufSize));
        if (pending_.bufAddr < image_.RamStart()) throw VMException("Writing into ROM");
        if (!image_.Contains(pending_.bufAddr, 4 + length)) UlxImage::OutOfRange(pending_.bufAddr);
        for (std::uint32_t i = 0; i < length; ++i) {
            const char16_t ch = line[i];
            image_.WriteByte(pending_.bufAddr + 4 + i,
                             ch <= 0xFF ? static_cast<std::uint8_t>(ch) : std::uint8_t{'?'});
        }
    }
    image_.WriteInt32(pending_.bufAddr, length);
    StoreResult<4>(pending_.dest, 0);
}

void Engine::RequestKey() {
    DeliverOutput();
    if (!KeyWantedAsync || nestingLevel_ > 0) return;
    deferStore_ = true;
    MakeRequest(EngineRequest::KeyWanted);
}

void Engine::Op_lumocall(std::uint32_t* a) {
    a[3] = 0;
    switch (a[0]) {
    case 1:
        RequestLine(a[1], a[2]);
        break;
    case 2:
        outputBuffer_.SetStyle(a[1]);
        break;
    case 3:
        a[3] = a[1] > 255 ? a[1] : ToLowerLatin1(a[1]);
        break;
    case 4:
        a[3] = a[1] > 255 ? a[1] : ToUpperLatin1(a[1]);
        break;
    case 5:
        outputBuffer_.SetChannel(a[1]);
        break;
    case 6:
        gameWantsFiltering_ = a[1] != 0;
        outputBuffer_.SetFilterEnabled(allowFiltering_ && gameWantsFiltering_);
        break;
    case 7:
        RequestKey();
        break;
    case 8:
        a[3] = veneer_.SetSlot(a[1], a[2]) ? 1 : 0;
        break;
    default:
        throw VMException("Unrecognized LumoVM system call #" + std::to_string(a[0]));
    }
}

// ---- machine queries ----

void Engine::Op_gestalt(std::uint32_t* a) {
    switch (a[0]) {
    case 0:
        a[2] = 0x00030100;
        break;
    case 1:
        a[2] = 0x00000900;
        break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        a[2] = 1;
        break;
    case 4:
        a[2] = (a[1] == 0 || a[1] == 1 || a[1] == 20) ? 1 : 0;
        break;
    case 8:
        a[2] = heap_ ? heap_->Address() : 0;
        break;
    default:
        a[2] = 0;
        break;
    }
}

void Engine::Op_glk(std::uint32_t* a) {
    PopArguments(a[1]);
    a[2] = 0;
}

void Engine::Op_debugtrap(std::uint32_t*) {}

void Engine::Op_quit(std::uint32_t*) {
    storyEnded_ = true;
    stopLoop_ = true;
}

void Engine::Op_verify(std::uint32_t* a) {
    a[0] = 0;
}

void Engine::Op_getmemsize(std::uint32_t* a) {
    a[0] = image_.EndMem();
}

void Engine::Op_setmemsize(std::uint32_t* a) {
    if (heap_) throw VMException("setmemsize is not allowed while the heap is active");
    // Below the initial size RAM would be shorter than the story file's, and every later save would fail.
    if (a[0] < image_.ReadInt32(UlxImage::GLULX_HDR_ENDMEM_OFFSET) && a[0] < image_.EndMem() &&
        a[0] < static_cast<std::uint32_t>(image_.GetOriginalRAM().size() + image_.RamStart())) {
        a[1] = 1;
        return;
    }
    a[1] = image_.SetEndMem(a[0]) ? 0 : 1;
}

// ---- heap ----

bool Engine::HandleHeapMemoryRequest(std::uint32_t newEndMem) {
    return image_.SetEndMem(newEndMem);
}

void Engine::Op_malloc(std::uint32_t* a) {
    if (static_cast<std::int32_t>(a[0]) <= 0) {
        a[1] = 0;
        return;
    }
    if (heap_) {
        a[1] = heap_->Alloc(a[0]);
        return;
    }
    const std::uint32_t noted = image_.EndMem();
    heap_ = std::make_unique<HeapAllocator>(
        noted, [this](std::uint32_t size) { return HandleHeapMemoryRequest(size); });
    heap_->SetMaxSize(maxHeapSize_);
    a[1] = heap_->Alloc(a[0]);
    if (a[1] == 0) {
        heap_.reset();
        image_.SetEndMem(noted);
    }
}

void Engine::Op_mfree(std::uint32_t* a) {
    if (!heap_) return;
    heap_->Free(a[0]);
    if (heap_->BlockCount() == 0) {
        const std::uint32_t start = heap_->Address();
        heap_.reset();
        image_.SetEndMem(start);
    }
}

// ---- save, restore, undo, restart ----

void Engine::RequestStream(EngineRequest kind, bool hostAnswers, std::uint32_t destType,
                           std::uint32_t destAddr) {
    // A nested call cannot wait for the host: there the request is refused.
    if (nestingLevel_ > 0 || !hostAnswers) {
        PerformDelayedStore(destType, destAddr, 1);
        return;
    }
    pending_.destType = destType;
    pending_.dest.addr = destAddr;
    MakeRequest(kind);
}

void Engine::Op_save(std::uint32_t* a) {
    RequestStream(EngineRequest::SaveRequested, static_cast<bool>(SaveRequestedAsync), a[1], a[2]);
}

void Engine::Op_restore(std::uint32_t* a) {
    RequestStream(EngineRequest::LoadRequested, static_cast<bool>(LoadRequestedAsync), a[1], a[2]);
}

void Engine::WritePendingSave(MemoryStream& stream) {
    if (state_ != RunState::Waiting || pending_.kind != EngineRequest::SaveRequested)
        throw std::logic_error("The engine is not waiting for a save");
    SaveToStream(stream, pending_.destType, pending_.dest.addr);
}

void Engine::CompleteStream(StreamUse use) {
    const bool saving = use == StreamUse::Save;
    const std::shared_ptr<MemoryStream> stream = saveRestoreArgs_.Stream;
    const StreamContent content = saveRestoreArgs_.Content;
    saveRestoreArgs_ = {};
    if (!stream) {
        PerformDelayedStore(pending_.destType, pending_.dest.addr, 1);
        return;
    }
    if (saving && content == StreamContent::Written) {
        PerformDelayedStore(pending_.destType, pending_.dest.addr, 0);
        return;
    }
    const auto reportError = [&] {
        if (!SaveRestoreError) return;
        SaveRestoreErrorEventArgs error{std::current_exception(), saving, stream, false};
        SaveRestoreError(*this, error);
    };
    bool done = false;
    try {
        if (saving)
            SaveToStream(*stream, pending_.destType, pending_.dest.addr);
        else
            LoadFromStream(*stream);
        done = true;
    } catch (const std::exception&) {
        reportError();
    }
    // Closed before the result is stored, so the host has a save's bytes before the story goes on.
    // A save the host could not keep when the stream closed has failed; a restore has nothing to keep.
    try {
        stream->Close();
    } catch (const std::exception&) {
        if (saving && done) {
            done = false;
            reportError();
        }
    }
    // A successful restore has stored -1 in the restored state itself.
    if (saving || !done) PerformDelayedStore(pending_.destType, pending_.dest.addr, saving && done ? 0 : 1);
}

void Engine::Op_saveundo(std::uint32_t* a) {
    if (nestingLevel_ > 0) {
        PerformDelayedStore(a[0], a[1], 1);
        return;
    }
    MemoryStream stream;
    SaveToStream(stream, a[0], a[1]);
    undoBuffers_.push_back(stream.Bytes());
    while (undoBuffers_.size() > MaxUndoLevel)
        undoBuffers_.pop_front();
    PerformDelayedStore(a[0], a[1], 0);
}

void Engine::Op_restoreundo(std::uint32_t* a) {
    // Replacing the whole machine under a native caller would leave it waiting for a result forever.
    if (undoBuffers_.empty() || nestingLevel_ > 0) {
        PerformDelayedStore(a[0], a[1], 1);
        return;
    }
    MemoryStream stream(std::move(undoBuffers_.back()));
    undoBuffers_.pop_back();
    LoadFromStream(stream);
}

void Engine::Op_restart(std::uint32_t*) {
    if (nestingLevel_ > 0) throw VMException("restart is not allowed inside a nested call");
    Restart();
}

void Engine::Op_protect(std::uint32_t* a) {
    if (a[0] >= image_.EndMem()) return;
    // The range may reach beyond the memory size: a restore keeps the part that exists then.
    const std::uint64_t low = std::max(a[0], image_.RamStart());
    const std::uint64_t high = std::min<std::uint64_t>(std::uint64_t{a[0]} + a[1], 0xFFFFFFFFu);
    if (high <= low) {
        protectionStart_ = 0;
        protectionLength_ = 0;
    } else {
        protectionStart_ = static_cast<std::uint32_t>(low - image_.RamStart());
        protectionLength_ = static_cast<std::uint32_t>(high - low);
    }
}

} // namespace Morvanel::VM
