/*
 * Drives a test story with key letters and compares the text it prints, and the save files it
 * makes, with the state that a save, restore, undo or restart has to leave. The host object plays
 * the application: it gives the engine streams for saves and loads and keeps them, with the
 * reported errors, for inspection. The story saves once at start, so index 0 in the save list is
 * that save and index 1 the first one made by a key. The RestoreRefusal tests feed altered
 * containers straight to a waiting engine, and the last tests assemble small stories of their own.
 */
#include "EngineHarness.h"
#include "Quetzal.h"
#include "StoryHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Morvanel::VM;
using Morvanel::VM::Testing::StoryHost;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The save container's chunk ids in file order.
std::vector<std::string> ChunkOrder(const Bytes& file) {
    std::vector<std::string> ids;
    const std::uint32_t formLength = BigEndian::ReadInt32(file.data(), 4);
    std::size_t at = 12;
    // The form length counts from offset 8, so 8 + formLength is the end of the form, and a chunk
    // is read only if its whole 8-byte header of id and length lies before that end.
    while (at + 8 <= 8 + std::size_t{formLength}) {
        ids.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                         file.begin() + static_cast<std::ptrdiff_t>(at + 4));
        at += 8 + BigEndian::ReadInt32(file.data(), static_cast<std::uint32_t>(at + 4));
    }
    return ids;
}

std::shared_ptr<MemoryStream> StreamOf(const Quetzal& container) {
    return std::make_shared<MemoryStream>(container.ToBytes());
}

TEST(SaveRestore, SaveAtStartWritesThreeChunksOfUnchangedRam) {
    StoryHost host("SaveRestore");
    host.RunToEnd();
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_TRUE(host.saves[0]->IsClosed());
    const Bytes& file = host.saves[0]->Bytes();
    ASSERT_GE(file.size(), 12u) << host.Main() << (host.errors.empty() ? "" : host.errors[0]);
    EXPECT_EQ(ChunkOrder(file), (std::vector<std::string>{"IFhd", "CMem", "Stks"}));
    const std::uint32_t formLength = BigEndian::ReadInt32(file.data(), 4);
    // An odd form length is followed by one zero byte that the length itself does not count: a
    // form length of 301 makes a file of 8 + 301 + 1 = 310 bytes.
    EXPECT_EQ(file.size(), 8 + formLength + formLength % 2);
    if (formLength % 2 != 0) {
        EXPECT_EQ(file.back(), 0);
    }

    const Quetzal container = Quetzal::FromBytes(file);
    EXPECT_EQ(*container.Find("IFhd"), Bytes(host.file.begin(), host.file.begin() + 128));
    // Unchanged RAM: the length word and one (0, 255) pair per 256 bytes, a shorter pair for the rest.
    const std::uint32_t ramStart = BigEndian::ReadInt32(host.file.data(), 8);
    const std::uint32_t endMem = BigEndian::ReadInt32(host.file.data(), 16);
    const std::uint32_t ramLength = endMem - ramStart;
    Bytes expected(4);
    BigEndian::WriteInt32(expected.data(), 0, ramLength);
    // A pair is a zero byte and the number of further zeros, so 256 zeros become (0, 255). For 600
    // bytes the loop yields (0, 255), (0, 255), (0, 87), as 600 - 512 = 88 zeros are left.
    for (std::uint32_t left = ramLength; left > 0; left -= std::min<std::uint32_t>(left, 256)) {
        expected.push_back(0);
        expected.push_back(static_cast<std::uint8_t>(std::min<std::uint32_t>(left, 256) - 1));
    }
    EXPECT_EQ(*container.Find("CMem"), expected);
    EXPECT_EQ(host.Main(), "first save=0\nquit\n");
}

// The counter is 1 when the 's' key saves and 3 when 'r' restores. Execution then resumes in the
// saved save call, which this time gives -1 rather than 0, and 'h' shows the counter back at 1.
// The restore prints no result of its own, because the code after it is not reached on success.
TEST(SaveRestore, RestoreContinuesAfterSaveWithOldRam) {
    StoryHost host("SaveRestore", "wswwrh");
    host.nextLoad = [&host] { return host.CopyOfSave(1); };
    host.RunToEnd();
    EXPECT_EQ(host.Main(), "first save=0\ncounter=1\nsave=0\ncounter=2\ncounter=3\nsave=-1\n"
                           "counter=1 mark=1 mem=" +
                               std::to_string(host.engine.Image().EndMem()) + " heap=0 last=0\nquit\n");
    ASSERT_EQ(host.loads.size(), 1u);
    EXPECT_TRUE(host.loads[0]->IsClosed());
}

TEST(SaveRestore, RestoreWithoutStreamStoresOne) {
    StoryHost host("SaveRestore", "wrh");
    host.RunToEnd();
    EXPECT_NE(host.Main().find("counter=1\nrestore=1\ncounter=1 "), std::string::npos) << host.Main();
    EXPECT_TRUE(host.loads.empty());
    EXPECT_TRUE(host.errors.empty());
}

TEST(SaveRestore, SaveRefusedWithoutStreamStoresOne) {
    StoryHost host("SaveRestore", "s");
    host.offerSaves = false;
    host.RunToEnd();
    EXPECT_EQ(host.Main(), "first save=1\nsave=1\nquit\n");
}

// A host stream that cannot keep what it was given: closing it fails after the bytes are complete.
class UnkeptStream final : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    // The base closes first, so the stream already counts as closed and holds its bytes when the
    // exception leaves. The save test relies on that order, as it checks IsClosed after the
    // failure.
    void Close() override {
        MemoryStream::Close();
        throw std::runtime_error("storage is full");
    }
};

TEST(SaveRestore, ASaveTheHostCannotKeepOnCloseFails) {
    StoryHost host("SaveRestore", "s");
    host.engine.SaveRequestedAsync = [&host](Engine&, SaveRestoreEventArgs& args) {
        args.Stream = std::make_shared<UnkeptStream>();
        host.saves.push_back(args.Stream);
    };
    host.RunToEnd();
    EXPECT_EQ(host.Main(), "first save=1\nsave=1\nquit\n");
    EXPECT_EQ(host.errors, (std::vector<std::string>{"storage is full", "storage is full"}));
    ASSERT_EQ(host.saves.size(), 2u);
    EXPECT_TRUE(host.saves[0]->IsClosed());
}

// A host that keeps a save before it answers: the state written while the engine waits is the one the
// save writes on the answer, and restores as that save.
TEST(SaveRestore, APendingSaveIsWrittenAsTheAnswerWritesIt) {
    StoryHost host("SaveRestore", "wswwrh");
    std::vector<Bytes> early;
    host.engine.SaveRequestedAsync = [&host, &early](Engine& engine, SaveRestoreEventArgs& args) {
        // WritePendingSave needs a save request that is still open, so it is called inside the
        // handler, before the answer. The stream given as the answer is a different one, which
        // lets the two writings be compared byte by byte.
        MemoryStream kept;
        engine.WritePendingSave(kept);
        early.push_back(kept.Bytes());
        args.Stream = std::make_shared<MemoryStream>();
        host.saves.push_back(args.Stream);
    };
    host.nextLoad = [&early] { return std::make_shared<MemoryStream>(early.at(1)); };
    host.RunToEnd();
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0], host.saves[0]->Bytes());
    EXPECT_EQ(early[1], host.saves[1]->Bytes());
    EXPECT_NE(host.Main().find("save=-1\ncounter=1 "), std::string::npos) << host.Main();

    MemoryStream none;
    EXPECT_THROW(host.engine.WritePendingSave(none), std::logic_error);
}

// A host that wrote and kept the state already answers that it is written: the engine takes the save
// as made and does not write the state a second time, into that stream or any other.
TEST(SaveRestore, AStateTheHostWroteAheadIsNotWrittenAgain) {
    StoryHost host("SaveRestore", "s");
    std::vector<Bytes> early;
    host.engine.SaveRequestedAsync = [&host, &early](Engine& engine, SaveRestoreEventArgs& args) {
        auto kept = std::make_shared<MemoryStream>();
        engine.WritePendingSave(*kept);
        kept->Close();
        early.push_back(kept->Bytes());
        args.Stream = kept;
        args.Content = StreamContent::Written;
        host.saves.push_back(kept);
    };
    host.RunToEnd();
    EXPECT_EQ(host.Main(), "first save=0\nsave=0\nquit\n");
    EXPECT_TRUE(host.errors.empty());
    ASSERT_EQ(host.saves.size(), 2u);
    EXPECT_EQ(host.saves[0]->Bytes(), early[0]);
    EXPECT_EQ(host.saves[1]->Bytes(), early[1]);
}

TEST(SaveRestore, ARestoreStreamFailingOnCloseStillRestores) {
    StoryHost host("SaveRestore", "wswwrh");
    // By the time the stream is closed its bytes have been read, so a failure there costs the
    // restore nothing: the story resumes at counter 1 and no error is reported. A save is treated
    // the other way, as its data may be lost.
    host.nextLoad = [&host] { return std::make_shared<UnkeptStream>(host.saves.at(1)->Bytes()); };
    host.RunToEnd();
    EXPECT_NE(host.Main().find("save=-1\ncounter=1 "), std::string::npos) << host.Main();
    EXPECT_TRUE(host.errors.empty());
}

// The save is made at counter 1 and the refused restore is asked for at counter 2, so an unchanged
// 2 shows that the saved counter did not get in. The stream is closed even so.
TEST(SaveRestore, ForeignSaveIsRefusedAndStateKept) {
    StoryHost host("SaveRestore", "wswrh");
    host.nextLoad = [&host] {
        Quetzal container = Quetzal::FromBytes(host.saves.at(1)->Bytes());
        Bytes header = *container.Find("IFhd");
        header[40] ^= 1; // another story file
        container.Set("IFhd", header);
        return StreamOf(container);
    };
    host.RunToEnd();
    EXPECT_NE(host.Main().find("counter=2\nrestore=1\ncounter=2 "), std::string::npos) << host.Main();
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Saved game doesn't match this story file"}));
    ASSERT_EQ(host.loads.size(), 1u);
    EXPECT_TRUE(host.loads[0]->IsClosed());
}

// Both ways back are tried with memory 256 bytes larger than the story declares. The first 'U'
// comes before any undo state exists. The later 'u', 'g', 'w', 'U' grow memory a second time after
// the state is made, and the undo must drop that growth but keep the first.
TEST(SaveRestore, GrownMemoryComesBack) {
    StoryHost host("SaveRestore", "gswrhUuhgwUh");
    host.nextLoad = [&host] { return host.CopyOfSave(1); };
    host.RunToEnd();
    const std::string mem = std::to_string(BigEndian::ReadInt32(host.file.data(), 16) + 256);
    const std::string text = host.Main();
    EXPECT_NE(text.find("save=-1\ncounter=0 mark=0 mem=" + mem + " heap=0 last=77\n"), std::string::npos)
        << text;
    // Undo brings memory back to its size when the undo state was made, the grown part included.
    EXPECT_NE(text.find("saveundo=-1\ncounter=0 mark=0 mem=" + mem + " heap=0 last=77\n"), std::string::npos)
        << text;
}

// The block is freed after the save, and a free follows the undo state too, so the heap shown
// afterwards can come only from the restored state. Another 'm' runs between the two, which is why
// the undo leaves two blocks while the saved file held one.
TEST(SaveRestore, HeapBlocksComeBack) {
    StoryHost host("SaveRestore", "msfrhmufUh");
    host.nextLoad = [&host] { return host.CopyOfSave(1); };
    host.RunToEnd();
    const std::string text = host.Main();
    EXPECT_NE(text.find("mfree\nsave=-1\ncounter=0 mark=0 mem="), std::string::npos) << text;
    EXPECT_NE(text.find("heap=1 block=4660"), std::string::npos) << text;
    EXPECT_NE(text.find("mfree\nsaveundo=-1\ncounter=0 mark=0 mem="), std::string::npos) << text;
    ASSERT_NE(host.engine.Heap(), nullptr);
    EXPECT_EQ(host.engine.Heap()->BlockCount(), 2u); // the undo state was made after a second malloc
}

TEST(SaveRestore, StateWithoutHeapEndsActiveHeap) {
    StoryHost host("SaveRestore", "smrh");
    host.nextLoad = [&host] { return host.CopyOfSave(1); };
    host.RunToEnd();
    EXPECT_NE(host.Main().find("save=-1\ncounter=0 mark=0 mem=" +
                               std::to_string(BigEndian::ReadInt32(host.file.data(), 16)) + " heap=0"),
              std::string::npos)
        << host.Main();
    EXPECT_EQ(host.engine.Heap(), nullptr);
}

// Four states are made, at counters 1 to 4, and four undos are asked for. The first three go back
// to 4, 3 and 2. The state at 1 was dropped to make room for the fourth, so the last undo gives 1
// and leaves the counter at 2.
TEST(SaveRestore, UndoKeepsThreeLevels) {
    StoryHost host("SaveRestore", "wuwuwuwuUUUUh");
    host.RunToEnd();
    EXPECT_NE(host.Main().find("counter=4\nsaveundo=0\n"
                               "saveundo=-1\nsaveundo=-1\nsaveundo=-1\nrestoreundo=1\ncounter=2 "),
              std::string::npos)
        << host.Main();
}

TEST(SaveRestore, RestoreDoesNotClearUndo) {
    StoryHost host("SaveRestore", "swuwrUh");
    host.nextLoad = [&host] { return host.CopyOfSave(1); };
    host.RunToEnd();
    // After the restore (counter 0) the undo state made at counter 1 is still there.
    EXPECT_NE(host.Main().find("save=-1\nsaveundo=-1\ncounter=1 "), std::string::npos) << host.Main();
}

// Both the counter and the mark follow 'w', and 'p' protects only the mark, so comparing the two
// in `after` shows whether the restart kept just the protected part.
struct RestartCase {
    const char* name;
    const char* keys;
    const char* after; // what 'h' shows after the restart
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class Restart : public testing::TestWithParam<RestartCase> {};

TEST_P(Restart, KeepsOnlyTheProtectedRange) {
    StoryHost host("SaveRestore", GetParam().keys);
    host.offerSaves = false;
    host.RunToEnd();
    const std::string text = host.Main();
    const auto restarted = text.find("restartfirst save=1\n");
    ASSERT_NE(restarted, std::string::npos) << text;
    const std::string mem = std::to_string(BigEndian::ReadInt32(host.file.data(), 16));
    // The marker is 20 characters long: 7 for the word restart, which is printed without a line
    // end, 12 for the text of the opening save and 1 for its newline. What follows must match up
    // to the end of the output.
    EXPECT_EQ(text.substr(restarted + 20),
              std::string(GetParam().after) + " mem=" + mem + " heap=0 last=0\nquit\n");
}

// The last argument turns the case name into the test's name suffix, so names must be unique and
// hold only letters, digits and underscores. In ZeroLengthProtectsNothing 'P' follows 'p', and the
// expected mark of 0 shows that a zero-length range replaces the earlier one.
INSTANTIATE_TEST_SUITE_P(Cases, Restart,
                         testing::Values(RestartCase{"NothingProtected", "wwRh", "counter=0 mark=0"},
                                         RestartCase{"ProtectedByteKept", "wwpRh", "counter=0 mark=2"},
                                         RestartCase{"ZeroLengthProtectsNothing", "wwpPRh",
                                                     "counter=0 mark=0"},
                                         // A range from address 0 keeps the part from RAMSTART on.
                                         RestartCase{"RangeFromRomKeepsRam", "wwbRh", "counter=2 mark=2"},
                                         RestartCase{"StartAtEndKeepsRange", "wwpcRh", "counter=0 mark=2"},
                                         RestartCase{"HeapAndGrownMemoryDropped", "wmRh", "counter=0 mark=0"},
                                         RestartCase{"GrownMemoryDropped", "wpgRh", "counter=0 mark=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Restores made directly on an engine waiting for a key: every refusal keeps the machine as it was.
class RestoreRefusal : public testing::Test {
protected:
    // The 'w' makes RAM differ from the story file and the 'm' starts a heap, so the saved state
    // has real content in its RAM and heap chunks to damage. The engine then stays at this same
    // point, so restoring the valid state leaves it as it is.
    void SetUp() override {
        host_.AddKeys("wm");
        host_.RunUntilKeysUsed();
        // The valid state everything below is made from: saved at this point, with a heap.
        MemoryStream stream;
        host_.engine.SaveToStream(stream, 0, 0);
        valid_ = Quetzal::FromBytes(stream.Bytes());
    }

    // Tries the bytes on the waiting engine and returns the refusal's text, or <restored> if they
    // were accepted. Memory and the three registers are copied first and compared in both cases;
    // this holds for an accepted state too, because the fixture saved it at this very point.
    // Exceptions other than invalid_argument are let through and fail the test.
    std::string RefusalOf(const Bytes& bytes) {
        const Bytes memory = host_.engine.Image().GetMemory();
        const auto sp = host_.engine.StackPointer(), fp = host_.engine.FramePointer(),
                   pc = host_.engine.ProgramCounter();
        MemoryStream stream(bytes);
        std::string message = "<restored>";
        try {
            host_.engine.LoadFromStream(stream);
        } catch (const std::invalid_argument& error) {
            message = error.what();
        }
        EXPECT_EQ(host_.engine.Image().GetMemory(), memory) << message;
        EXPECT_EQ(host_.engine.StackPointer(), sp);
        EXPECT_EQ(host_.engine.FramePointer(), fp);
        EXPECT_EQ(host_.engine.ProgramCounter(), pc);
        EXPECT_NE(host_.engine.Heap(), nullptr);
        return message;
    }
    std::string RefusalOf(const Quetzal& container) { return RefusalOf(container.ToBytes()); }
    Quetzal With(std::string_view id, Bytes data) const {
        Quetzal changed = valid_;
        changed.Set(id, std::move(data));
        return changed;
    }
    Quetzal Without(std::initializer_list<std::string_view> ids) const {
        Quetzal changed;
        for (const auto* name : {"IFhd", "CMem", "UMem", "Stks", "MAll"}) {
            bool drop = false;
            for (const auto id : ids)
                drop = drop || id == name;
            if (!drop && valid_.Find(name) != nullptr) changed.Set(name, *valid_.Find(name));
        }
        return changed;
    }
    // The position of the call stub below the saved top frame (which is not the top-level one).
    static std::uint32_t CallerStub(const Bytes& s) {
        // A call stub is four words, 16 bytes: destination type, destination address, program
        // counter and frame pointer. The last word of the saved stack is therefore the top frame's
        // position, and the stub of the call that made this frame lies in the 16 bytes below it: a
        // frame at 0x50 has its stub at 0x40.
        const std::uint32_t frame = BigEndian::ReadInt32(s.data(), static_cast<std::uint32_t>(s.size() - 4));
        EXPECT_GE(frame, 16u);
        return frame - 16;
    }
    Bytes Stks(std::function<void(Bytes&)> change) const {
        Bytes stack = *valid_.Find("Stks");
        change(stack);
        return stack;
    }

    StoryHost host_{"SaveRestore"};
    Quetzal valid_;
};

TEST_F(RestoreRefusal, Messages) {
    Bytes shortHeader = *valid_.Find("IFhd");
    shortHeader.pop_back();
    Bytes otherStory = *valid_.Find("IFhd");
    otherStory[127] ^= 0xFF;
    Bytes smallRam(4);
    BigEndian::WriteInt32(smallRam.data(), 0, 16);
    Bytes hugeHeap(16);
    // A heap record is the heap's start, the number of blocks, then an address and a length for
    // each block. This block ends at 0xFFFFFE00 + 0x1F0 = 0xFFFFFFF0, still below 2^32, so the
    // refusal must come from the size asked for and not from an overflow in the sum.
    BigEndian::WriteInt32(hugeHeap.data(), 0, 0xFFFFFE00u);
    BigEndian::WriteInt32(hugeHeap.data(), 4, 1);
    BigEndian::WriteInt32(hugeHeap.data(), 8, 0xFFFFFE00u);
    BigEndian::WriteInt32(hugeHeap.data(), 12, 0x1F0);
    Bytes valid12 = valid_.ToBytes();
    valid12.resize(12);
    // RAM lengths above the bound on memory, one just above it, one of about 4 GB.
    const auto claim = [this](std::uint32_t length) {
        Bytes delta = *valid_.Find("CMem");
        BigEndian::WriteInt32(delta.data(), 0, length);
        return delta;
    };
    const std::uint32_t storyRamStart = BigEndian::ReadInt32(host_.file.data(), 8);
    Bytes heapInStory(16);
    BigEndian::WriteInt32(heapInStory.data(), 0, storyRamStart);
    BigEndian::WriteInt32(heapInStory.data(), 4, 1);
    BigEndian::WriteInt32(heapInStory.data(), 8, storyRamStart);
    BigEndian::WriteInt32(heapInStory.data(), 12, 16);

    // Each entry is tried while this list is being built, one after another on the same engine.
    // That works because a refusal leaves the engine unchanged, which RefusalOf checks for each
    // entry; the loop at the end only compares the texts.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {RefusalOf(Bytes{'F', 'O', 'R', 'X', 0, 0, 0, 4, 'I', 'F', 'Z', 'S'}), "Invalid IFF type"},
        {RefusalOf(valid12), "Quetzal file is too short"},
        {RefusalOf(Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'F', 'Z', 'Z'}),
         "Wrong IFF sub-type: not a Quetzal file"},
        {RefusalOf(Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 9, 'I', 'F', 'Z', 'S', 'I', 'F', 'h', 'd', 0}),
         "Chunk extends past end of file"},
        {RefusalOf(Without({"IFhd"})), "Missing or invalid IFhd block"},
        {RefusalOf(With("IFhd", shortHeader)), "Missing or invalid IFhd block"},
        {RefusalOf(With("IFhd", otherStory)), "Saved game doesn't match this story file"},
        {RefusalOf(Without({"Stks"})), "Missing Stks block"},
        {RefusalOf(Without({"CMem"})), "Missing CMem/UMem blocks"},
        {RefusalOf(With("CMem", smallRam)),
         "Compressed block's length tag must be no less than original block's size"},
        {RefusalOf(With("MAll", hugeHeap)), "Can't allocate VM memory to fit saved heap"},
        {RefusalOf(With("CMem", claim(Engine::DEFAULT_MAX_MEMORY_SIZE))),
         "Compressed block's length tag is too large"},
        {RefusalOf(With("CMem", claim(0xFFFFF000u))), "Compressed block's length tag is too large"},
        {RefusalOf(With("MAll", heapInStory)), "Saved heap starts inside the story's memory"},
        // Malformed parts whose wording is ours.
        {RefusalOf(With("MAll", Bytes{0, 0, 0, 0, 0, 0, 0, 2})), "Saved heap record is too short"},
        {RefusalOf([this] {
             Quetzal container = Without({"CMem"});
             container.Set("UMem", Bytes{0, 0, 0, 9, 1});
             return container;
         }()),
         "UMem block does not hold its length"},
        {RefusalOf(With("Stks", Bytes(12))), "Stks block does not fit the stack"},
        {RefusalOf(With("Stks", Bytes(BigEndian::ReadInt32(host_.file.data(), 20) + 16))),
         "Stks block does not fit the stack"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) { s.pop_back(); }))), "Stks block does not fit the stack"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            BigEndian::WriteInt32(s.data(), static_cast<std::uint32_t>(s.size() - 4),
                                                  0x7FFFFFF0);
                        }))),
         "Stks block holds no valid frame"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            const std::uint32_t frame =
                                BigEndian::ReadInt32(s.data(), static_cast<std::uint32_t>(s.size() - 4));
                            // A frame begins with its length. With 0xFFFFFF00 there, a frame at
                            // 0x100 would end at 0 in 32-bit arithmetic, so the bound must hold
                            // without relying on that sum.
                            BigEndian::WriteInt32(s.data(), frame, 0xFFFFFF00u);
                        }))),
         "Stks block holds no valid frame"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            // The top stub fills the last 16 bytes, so its destination type is at
                            // size - 16 and its address at size - 12. Address 0 is in ROM, where
                            // no result may be stored.
                            BigEndian::WriteInt32(s.data(), static_cast<std::uint32_t>(s.size() - 16),
                                                  Engine::GLULX_STUB_STORE_MEM);
                            BigEndian::WriteInt32(s.data(), static_cast<std::uint32_t>(s.size() - 12), 0);
                        }))),
         "Stks block's call stub stores outside memory"},
        {RefusalOf([this] {
             Quetzal container = Without({"CMem"});
             container.Set("UMem", Bytes{0, 0, 0, 4, 1, 2, 3, 4});
             return container;
         }()),
         "UMem block must be no smaller than the story's RAM"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            BigEndian::WriteInt32(s.data(), static_cast<std::uint32_t>(s.size() - 16), 11);
                        }))),
         "Stks block's call stub is not a save's"},
        // Below the top frame lies the stub of its call; a return would resume it.
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            BigEndian::WriteInt32(s.data(), CallerStub(s), Engine::GLULX_STUB_RESUME_FUNC);
                        }))),
         "Stks block holds a call stub no return can resume"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            BigEndian::WriteInt32(s.data(), CallerStub(s), Engine::GLULX_STUB_RESUME_HUFFSTR);
                            // In this kind of stub the second word is a bit number within a byte,
                            // 0 to 7, so 8 is the first value out of range.
                            BigEndian::WriteInt32(s.data(), CallerStub(s) + 4, 8);
                        }))),
         "Stks block holds a call stub no return can resume"},
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            BigEndian::WriteInt32(s.data(), CallerStub(s), Engine::LUMOVM_STUB_RESUME_NATIVE);
                        }))),
         "Stks block holds a call stub no return can resume"},
        // The caller's frame reaching over its callee's stub.
        {RefusalOf(With("Stks", Stks([](Bytes& s) {
                            // The stub's fourth word gives the caller's frame. With the caller at
                            // 0x20 and the stub at 0x60 the new length is 0x60 - 0x20 + 4 = 0x44,
                            // so the frame would end at 0x64, one word inside the stub.
                            const std::uint32_t caller = BigEndian::ReadInt32(s.data(), CallerStub(s) + 12);
                            BigEndian::WriteInt32(s.data(), caller, CallerStub(s) - caller + 4);
                        }))),
         "Stks block holds no valid frame"},
        {RefusalOf(With("CMem",
                        [this] {
                            Bytes delta = *valid_.Find("CMem");
                            delta.push_back(0);
                            return delta;
                        }())),
         "Compressed block ends inside a run"},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(message, expected);
}

TEST_F(RestoreRefusal, UncompressedRamIsRead) {
    // The same state written with an uncompressed RAM chunk instead of the delta.
    const Bytes& memory = host_.engine.Image().GetMemory();
    const std::uint32_t ramStart = host_.engine.Image().RamStart();
    Bytes umem(4);
    BigEndian::WriteInt32(umem.data(), 0, static_cast<std::uint32_t>(memory.size() - ramStart));
    umem.insert(umem.end(), memory.begin() + ramStart, memory.end());
    Quetzal container = Without({"CMem"});
    container.Set("UMem", umem);
    const Bytes before = memory;
    EXPECT_EQ(RefusalOf(container), "<restored>");
    EXPECT_EQ(host_.engine.Image().GetMemory(), before);
}

} // namespace

namespace {

// A story that does `before`, saves an undo state, does `changed` and restores the undo state, then ends.
std::vector<std::uint8_t> UndoStory(const std::function<void(VmTest::StoryBuilder&)>& before,
                                    const std::function<void(VmTest::StoryBuilder&)>& changed) {
    using namespace VmTest;
    StoryBuilder story;
    Begin(story, 1);
    before(story);
    // Local 0 gets 0 when the undo state is made and -1 when execution comes back here through
    // restoreundo, which is how the story tells the two passes apart. Without the jump below, the
    // restored pass would run `changed` again and overwrite what the tests read.
    story.I(Op::saveundo, {Local(0)});
    const int restored = story.NewLabel();
    story.I(Op::jeq, {Local(0), C4(0xFFFFFFFF), story.To(restored)});
    changed(story);
    story.I(Op::restoreundo, {Discard()});
    story.I(Op::return_, {C(9)});
    story.Bind(restored);
    story.I(Op::return_, {C(0)});
    return story.Build();
}

// A protected range reaching beyond the memory size when it is made keeps, at an undo, the part that
// exists then: memory grown after the protect is protected too.
TEST(SaveRestore, ProtectedRangeBeyondTheMemorySizeKeepsWhatExistsAtUndo) {
    using namespace VmTest;
    // A word holds 5 when the undo state is made and 7 when it is restored, so a 7 afterwards
    // means it was protected. RAM starts at 0x800: a length of 0x200 ends at 0xA00 and covers
    // 0x900 but not 0x1800, while 0x10000 covers both.
    struct Case {
        const char* name;
        std::uint32_t protectLength; // from RAMSTART
        std::uint32_t low, high;     // the words at 0x900 and 0x1800 after the undo
    } cases[] = {
        {"nothing protected", 0, 5, 5},
        {"range beyond memory", 0x10000, 7, 7},
        {"range inside the initial memory", 0x200, 7, 5},
    };
    for (const Case& c : cases) {
        Harness run(UndoStory(
            [&c](StoryBuilder& story) {
                // The protect comes before memory grows to 0x2000, so the long range reaches past
                // the end of memory at that moment. A length of 0 leaves the instruction out.
                if (c.protectLength != 0) story.I(Op::protect, {C4(story.ramStart), C4(c.protectLength)});
                story.I(Op::setmemsize, {C4(0x2000), Discard()});
                story.I(Op::astore, {C4(0x900), C(0), C(5)});
                story.I(Op::astore, {C4(0x1800), C(0), C(5)});
            },
            [](StoryBuilder& story) {
                story.I(Op::astore, {C4(0x900), C(0), C(7)});
                story.I(Op::astore, {C4(0x1800), C(0), C(7)});
            }));
        ASSERT_EQ(run.Fault(), "") << c.name;
        EXPECT_EQ(run.engine->Image().ReadInt32(0x900), c.low) << c.name;
        EXPECT_EQ(run.engine->Image().ReadInt32(0x1800), c.high) << c.name;
    }
}

// A protected range that reaches beyond the memory size when an undo state is restored keeps the part
// that exists; the rest does not exist for the game, and reads as zeros in the restored memory.
TEST(SaveRestore, ProtectedRangeBeyondTheMemorySizeAtTheUndoReadsAsZeros) {
    using namespace VmTest;
    // The eight bytes are 1 to 8 when the undo state is made and 9 later. For a start of 0xFFC the
    // range ends at 0x1004 and memory at 0x1000, so four 9s are kept and the other four bytes
    // become 0, not the saved 5 to 8.
    struct Case {
        const char* name;
        std::uint32_t start; // 8 bytes protected from here; memory is 0x1000 bytes at the undo
        std::vector<std::uint8_t> after;
    } cases[] = {
        {"range inside memory", 0x900, {9, 9, 9, 9, 9, 9, 9, 9}},
        {"range straddling the end", 0xFFC, {9, 9, 9, 9, 0, 0, 0, 0}},
        {"range wholly beyond memory", 0x1800, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Harness run(UndoStory(
            [&c](StoryBuilder& story) {
                story.I(Op::setmemsize, {C4(0x2000), Discard()});
                for (std::uint32_t i = 0; i < 8; ++i)
                    story.I(Op::astoreb, {C4(c.start), C(i), C(i + 1)});
                story.I(Op::protect, {C4(c.start), C(8)});
            },
            [&c](StoryBuilder& story) {
                for (std::uint32_t i = 0; i < 8; ++i)
                    story.I(Op::astoreb, {C4(c.start), C(i), C(9)});
                story.I(Op::setmemsize, {C4(0x1000), Discard()});
            }));
        ASSERT_EQ(run.Fault(), "") << c.name;
        // The undo brings back the size of 0x2000 held in the state. This must be certain before
        // the slice below is taken, since the last case reads at 0x1800.
        ASSERT_EQ(run.engine->Image().EndMem(), 0x2000u) << c.name;
        const auto& memory = run.engine->Image().GetMemory();
        EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + c.start, memory.begin() + c.start + 8), c.after)
            << c.name;
    }
}

} // namespace
