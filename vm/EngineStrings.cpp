// Printing: the three string types, compressed strings through the decoding table (a ready-made tree
// when the table lies in ROM), numbers, and the output systems Null, Filter and Channels.
#include "DecodingTree.h"
#include "Engine.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

namespace Morvanel::VM {

namespace {

// StreamString compares these types by size: values from GLULX_HUFF_NODE_INDIRECT up are the
// references, which may call a function or enter another string, so a new plain leaf type must
// stay below 8.
constexpr std::uint8_t GLULX_HUFF_NODE_CHAR = 2;
constexpr std::uint8_t GLULX_HUFF_NODE_CSTR = 3;
constexpr std::uint8_t GLULX_HUFF_NODE_UNICHAR = 4;
constexpr std::uint8_t GLULX_HUFF_NODE_UNISTR = 5;
constexpr std::uint8_t GLULX_HUFF_NODE_INDIRECT = 8;
constexpr std::uint8_t GLULX_HUFF_NODE_DBLINDIRECT = 9;
constexpr std::uint8_t GLULX_HUFF_NODE_INDIRECT_ARGS = 10;
constexpr std::uint8_t GLULX_HUFF_NODE_DBLINDIRECT_ARGS = 11;
constexpr std::uint32_t GLULX_HUFF_TABLESIZE_OFFSET = 0;
constexpr std::uint32_t GLULX_HUFF_ROOTNODE_OFFSET = 8;

[[noreturn]] void HexFault(const char* format, unsigned value) {
    char text[80];
    std::snprintf(text, sizeof text, format, value);
    throw VMException(text);
}

[[noreturn]] void UnknownNodeType(unsigned type) {
    throw VMException("Unrecognized compressed string node type " + std::to_string(type));
}

// A branch whose child address is 0: no node, in the tree or in memory.
[[noreturn]] void MissingNode() {
    throw VMException("String decoding table has a missing node");
}

// The gap at 6 and 7 is refused. ReadDecodingTable asks this before it tells branches from leaves,
// so the branch type has to pass here too.
bool IsKnownNodeType(std::uint8_t type) {
    return type <= 5 || (type >= 8 && type <= 11);
}

// The signed decimal text of a number.
struct NumberText {
    // The longest text is "-2147483648", 11 characters, and the twelfth place holds the 0 that
    // snprintf adds.
    char digits[12];
    unsigned length;
    explicit NumberText(std::uint32_t value) {
        length = static_cast<unsigned>(
            std::snprintf(digits, sizeof digits, "%d", static_cast<std::int32_t>(value)));
    }
};

} // namespace

// ---- where characters go ----

void Engine::SendCharToOutput(std::uint32_t ch) {
    // Under Null the character is dropped. Filter never prints here either, so callers must test
    // for it first and go through CallFilter.
    if (outputSystem_ == IOSystem::Channels) outputBuffer_.WriteChar(ch);
}

void Engine::SendStringToOutput(std::u16string_view text) {
    if (outputSystem_ == IOSystem::Channels) outputBuffer_.Write(text);
}

// The three stub values say where printing goes on after the filter function. Callers pass a pc_
// that is already past the character being sent, otherwise it would be sent again.
void Engine::CallFilter(std::uint32_t ch, std::uint32_t stubType, std::uint32_t stubAddr,
                        std::uint32_t stubPC) {
    filterArg_[0] = ch;
    PerformCall(filterAddress_, filterArg_, stubType, stubAddr, stubPC);
}

// The rock counts only for Filter. The other systems leave filterAddress_ as it was, and an
// unknown number throws before anything has changed.
void Engine::SelectOutputSystem(std::uint32_t number, std::uint32_t rock) {
    switch (number) {
    case 0:
        outputSystem_ = IOSystem::Null;
        break;
    case 1:
        outputSystem_ = IOSystem::Filter;
        filterAddress_ = rock;
        break;
    case 20:
        outputSystem_ = IOSystem::Channels;
        break;
    default:
        throw VMException("Unrecognized output system " + std::to_string(number));
    }
}

void Engine::Op_setiosys(std::uint32_t* a) {
    SelectOutputSystem(a[0], a[1]);
}

// Answers the same numbers SelectOutputSystem takes. The rock is 0 outside Filter, even when
// filterAddress_ still holds an earlier function.
void Engine::Op_getiosys(std::uint32_t* a) {
    switch (outputSystem_) {
    case IOSystem::Null:
        a[0] = 0;
        a[1] = 0;
        break;
    case IOSystem::Filter:
        a[0] = 1;
        a[1] = filterAddress_;
        break;
    case IOSystem::Channels:
        a[0] = 20;
        a[1] = 0;
        break;
    }
}

void Engine::Op_getstringtbl(std::uint32_t* a) {
    a[0] = decodingTable_;
}

// Setting the table reads it afresh even when the address is the same, which replaces both the
// kept tree and any remembered fault.
void Engine::Op_setstringtbl(std::uint32_t* a) {
    decodingTable_ = a[0];
    CacheDecodingTable();
}

// ---- characters and numbers ----

void Engine::StreamChar(std::uint32_t ch) {
    if (outputSystem_ == IOSystem::Filter)
        CallFilter(ch, GLULX_STUB_STORE_NULL, 0, pc_);
    else
        SendCharToOutput(ch);
}

void Engine::Op_streamchar(std::uint32_t* a) {
    // Only the low byte is printed: 0x141 comes out as 0x41. Op_streamunichar passes the whole
    // value.
    StreamChar(a[0] & 0xFF);
}
void Engine::Op_streamunichar(std::uint32_t* a) {
    StreamChar(a[0]);
}

// Without a filter the whole text goes out at once. With one, each character is a separate call:
// -57 sends '-' here with next index 1, then NextDigit sends '5' with index 2 and '7' with index
// 3, and at index 3 finds the text used up.
void Engine::StreamNumber(std::uint32_t value) {
    const NumberText text(value);
    if (outputSystem_ != IOSystem::Filter) {
        if (outputSystem_ == IOSystem::Channels)
            outputBuffer_.WriteLatin1(std::string_view(text.digits, text.length));
        return;
    }
    // The lower stub keeps the real pc_, because the one CallFilter pushes uses its pc field for
    // the number itself and its address field for the index of the next character.
    PushCallStub({GLULX_STUB_RESUME_FUNC, 0, pc_, fp_});
    CallFilter(static_cast<std::uint8_t>(text.digits[0]), GLULX_STUB_RESUME_NUMBER, 1, value);
}

void Engine::Op_streamnum(std::uint32_t* a) {
    StreamNumber(a[0]);
}

// While a number prints, pc_ holds its value and not an address, and printingDigit_ is the index
// into its text. The text is made again on each call, so these two are all that must survive a
// filter call.
void Engine::NextDigit() {
    const NumberText text(pc_);
    if (printingDigit_ >= text.length) {
        DonePrinting();
        return;
    }
    const auto ch = static_cast<std::uint8_t>(text.digits[printingDigit_]);
    // The output system is looked at for each digit, since a filter function may have changed it.
    // A filter call carries the next index in its stub; without one the index is advanced in
    // place.
    if (outputSystem_ == IOSystem::Filter) {
        CallFilter(ch, GLULX_STUB_RESUME_NUMBER, printingDigit_ + 1u, pc_);
    } else {
        SendCharToOutput(ch);
        ++printingDigit_;
    }
}

// ---- C and Unicode strings ----

void Engine::NextCStringChar() {
    // pc_ moves on before the filter is called, so the stub resumes at the next character and does
    // not repeat this one.
    const std::uint8_t ch = image_.ReadByte(pc_++);
    if (ch == 0)
        DonePrinting();
    else if (outputSystem_ == IOSystem::Filter)
        CallFilter(ch, GLULX_STUB_RESUME_CSTR, 0, pc_);
    else
        SendCharToOutput(ch);
}

void Engine::NextUniStringChar() {
    const std::uint32_t ch = image_.ReadInt32(pc_);
    pc_ += 4;
    if (ch == 0)
        DonePrinting();
    else if (outputSystem_ == IOSystem::Filter)
        CallFilter(ch, GLULX_STUB_RESUME_UNISTR, 0, pc_);
    else
        SendCharToOutput(ch);
}

namespace {

// The C string from `address` up to its 0 byte; a string without one runs out of memory, a fault.
std::string_view CStringAt(const UlxImage& image, std::uint32_t address) {
    // The answer is a view into the image's memory, not a copy, so it must be used before that
    // memory can change or be resized.
    const std::vector<std::uint8_t>& memory = image.GetMemory();
    if (address >= memory.size()) UlxImage::OutOfRange(address);
    const void* end = std::memchr(memory.data() + address, 0, memory.size() - address);
    if (end == nullptr) UlxImage::OutOfRange(static_cast<std::uint32_t>(memory.size()));
    return {reinterpret_cast<const char*>(memory.data() + address),
            static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (memory.data() + address))};
}

// Adds to what `out` already holds, so callers clear the scratch string first. A whole zero word
// ends the string, not a zero byte.
void AppendUniString(const UlxImage& image, std::uint32_t address, std::u16string& out) {
    for (;; address += 4) {
        const std::uint32_t ch = image.ReadInt32(address);
        if (ch == 0) return;
        OutputBuffer::AppendChar(out, ch);
    }
}

} // namespace

// ---- compressed strings ----

std::uint32_t Engine::ReadBit() {
    // Bits are taken from the lowest up: a byte 0x06 gives 0, 1, 1 and then five zeros. pc_ and
    // printingDigit_ together are the reading position, and pc_ moves on only after the eighth
    // bit.
    const std::uint32_t bit = (image_.ReadByte(pc_) >> printingDigit_) & 1;
    if (++printingDigit_ == 8) {
        printingDigit_ = 0;
        ++pc_;
    }
    return bit;
}

// Prints what a reference in a compressed string points at. The type byte at the target decides,
// and the arguments matter only to functions. On entry pc_ and printingDigit_ must already be past
// the reference's own bits, as they go into the stub that resumes the outer string.
void Engine::PrintIndirect(std::uint32_t target, std::span<const std::uint32_t> args) {
    const std::uint8_t type = image_.ReadByte(target);
    switch (type) {
    case 0xC0:
    case 0xC1:
        PerformCall(target, args, GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_);
        break;
    case 0xE0:
        // Only a filter needs the string taken one character at a time, with a stub to come back
        // by. Under Channels it is written whole and the outer string simply goes on; under Null
        // it is skipped.
        if (outputSystem_ == IOSystem::Filter) {
            PushCallStub({GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_, fp_});
            execMode_ = ExecutionMode::CString;
            pc_ = target + 1;
        } else if (outputSystem_ == IOSystem::Channels) {
            outputBuffer_.WriteLatin1(CStringAt(image_, target + 1));
        }
        break;
    case 0xE1:
        // A nested compressed string is entered under each output system, Null included, since it
        // may refer to functions that have to run. The stub is pushed before pc_ and
        // printingDigit_ are overwritten, and the new string starts at bit 0.
        PushCallStub({GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_, fp_});
        execMode_ = ExecutionMode::CompressedString;
        pc_ = target + 1;
        printingDigit_ = 0;
        break;
    case 0xE2:
        if (outputSystem_ == IOSystem::Filter) {
            PushCallStub({GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_, fp_});
            execMode_ = ExecutionMode::UnicodeString;
            pc_ = target + 4;
        } else if (outputSystem_ == IOSystem::Channels) {
            scratch_.clear();
            AppendUniString(image_, target + 4, scratch_);
            outputBuffer_.Write(scratch_);
        }
        break;
    default:
        HexFault("Invalid type for indirect printing: %Xh", type);
    }
}

// Acts on one decoded leaf for both the tree and the memory walk. The leaf's bits must have been
// read already, so that a stub pushed here resumes with the next leaf.
void Engine::HandleLeaf(const StrLeaf& leaf) {
    switch (leaf.type) {
    case GLULX_HUFF_NODE_END:
        DonePrinting();
        break;
    case GLULX_HUFF_NODE_CHAR:
    case GLULX_HUFF_NODE_UNICHAR:
        if (outputSystem_ == IOSystem::Filter)
            CallFilter(leaf.ch, GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_);
        else
            SendCharToOutput(leaf.ch);
        break;
    case GLULX_HUFF_NODE_CSTR:
    case GLULX_HUFF_NODE_UNISTR:
        if (outputSystem_ == IOSystem::Filter) {
            PushCallStub({GLULX_STUB_RESUME_HUFFSTR, printingDigit_, pc_, fp_});
            execMode_ =
                leaf.type == GLULX_HUFF_NODE_CSTR ? ExecutionMode::CString : ExecutionMode::UnicodeString;
            // A string embedded in the table has no type byte, so its address is the first
            // character itself, unlike the targets in PrintIndirect.
            pc_ = leaf.address;
        } else if (outputSystem_ == IOSystem::Channels) {
            if (leaf.type == GLULX_HUFF_NODE_CSTR) {
                outputBuffer_.WriteLatin1(CStringAt(image_, leaf.address));
            } else {
                scratch_.clear();
                AppendUniString(image_, leaf.address, scratch_);
                outputBuffer_.Write(scratch_);
            }
        }
        break;
    default: {
        const bool dbl =
            leaf.type == GLULX_HUFF_NODE_DBLINDIRECT || leaf.type == GLULX_HUFF_NODE_DBLINDIRECT_ARGS;
        // The double forms go through one more word: the leaf gives the address of a word that
        // holds the target. It is read at each printing, so a story that changes the word changes
        // what is printed, even with a kept tree.
        const std::uint32_t target = dbl ? image_.ReadInt32(leaf.address) : leaf.address;
        indirectArgs_.clear();
        if (leaf.type == GLULX_HUFF_NODE_INDIRECT_ARGS || leaf.type == GLULX_HUFF_NODE_DBLINDIRECT_ARGS) {
            const std::uint32_t count = image_.ReadInt32(leaf.argsAt - 4);
            // The count comes from the story, so it is checked before anything is copied. Dividing
            // the space left avoids an overflow in 4 * count: with 40 bytes left at most 10
            // arguments pass. The position is tested first because the subtraction would wrap for
            // an argsAt beyond the end.
            if (!image_.Contains(leaf.argsAt, 0) || (image_.EndMem() - leaf.argsAt) / 4 < count)
                UlxImage::OutOfRange(leaf.argsAt);
            for (std::uint32_t i = 0; i < count; ++i)
                indirectArgs_.push_back(image_.ReadInt32(leaf.argsAt + 4 * i));
        }
        PrintIndirect(target, indirectArgs_);
        break;
    }
    }
}

namespace {

// Reads the leaf stored at a node address in memory (not a branch).
StrLeaf LeafAt(const UlxImage& image, std::uint32_t node, std::uint8_t type) {
    // The node's data follows its type byte, so it starts at node + 1 with no alignment. With
    // arguments, a node at 0x200 has its target at 0x201, the count at 0x205 and the first
    // argument at 0x209. A branch ends in the default case, so callers must sort it out first.
    StrLeaf leaf;
    leaf.type = type;
    switch (type) {
    case GLULX_HUFF_NODE_END:
        break;
    case GLULX_HUFF_NODE_CHAR:
        leaf.ch = image.ReadByte(node + 1);
        break;
    case GLULX_HUFF_NODE_UNICHAR:
        leaf.ch = image.ReadInt32(node + 1);
        break;
    case GLULX_HUFF_NODE_CSTR:
    case GLULX_HUFF_NODE_UNISTR:
        // The address of the text, not the text: it is read from memory when printed.
        leaf.address = node + 1;
        break;
    case GLULX_HUFF_NODE_INDIRECT:
    case GLULX_HUFF_NODE_DBLINDIRECT:
        leaf.address = image.ReadInt32(node + 1);
        break;
    case GLULX_HUFF_NODE_INDIRECT_ARGS:
    case GLULX_HUFF_NODE_DBLINDIRECT_ARGS:
        leaf.address = image.ReadInt32(node + 1);
        leaf.argCount = image.ReadInt32(node + 5);
        leaf.argsAt = node + 9;
        break;
    default:
        UnknownNodeType(type);
    }
    return leaf;
}

} // namespace

// Decodes one leaf by walking the table in memory, from the root each time, so a table in RAM is
// seen as it is now. A fault kept by CacheDecodingTable is raised here, after one new attempt to
// read the table.
void Engine::NextCompressedChar() {
    if (decodingTable_ == 0) throw VMException("No string decoding table is set");
    if (!decodingTableFault_.empty()) {
        // A table in RAM may have been mended since; one in ROM fails again.
        CacheDecodingTable();
        if (!decodingTableFault_.empty()) throw VMException(decodingTableFault_);
        if (nativeDecodingTable_) return NextCompressedCharNative();
    }
    std::uint32_t node = image_.ReadInt32(decodingTable_ + GLULX_HUFF_ROOTNODE_OFFSET);
    for (;;) {
        const std::uint8_t type = image_.ReadByte(node);
        if (type != GLULX_HUFF_NODE_BRANCH) {
            HandleLeaf(LeafAt(image_, node, type));
            return;
        }
        // The child for bit 0 is at node + 1 and the one for bit 1 at node + 5, so ReadBit picks
        // the word: a branch at 0x100 reads 0x101 or 0x105.
        node = image_.ReadInt32(node + 1 + 4 * ReadBit());
        if (node == 0) MissingNode();
    }
}

// The same walk over the kept tree, which must exist. The reference points into that tree and dies
// when CacheDecodingTable replaces it. A negative index marks a child whose address was 0.
const StrLeaf& Engine::NextTreeLeaf() {
    const DecodingTree& tree = *nativeDecodingTable_;
    std::int32_t index = tree.root;
    for (;;) {
        if (index < 0) MissingNode();
        const DecodingTree::Node& node = tree.nodes[static_cast<std::size_t>(index)];
        if (node.leaf.type != GLULX_HUFF_NODE_BRANCH) return node.leaf;
        index = ReadBit() ? node.right : node.left;
    }
}

void Engine::NextCompressedCharNative() {
    HandleLeaf(NextTreeLeaf());
}

// ---- streamstr ----

void Engine::StreamString(std::uint32_t address) {
    // Under Null the characters go nowhere, but the functions a compressed string refers to still run.
    const std::uint8_t type = image_.ReadByte(address);
    // This return comes before the type is judged, so under Null an unknown type is passed over
    // without a fault.
    if (outputSystem_ == IOSystem::Null && type != 0xE1) return;
    std::uint32_t start = address + 1;
    std::uint8_t bit = 0;
    const StrLeaf* keptLeaf = nullptr;
    // Without a filter, printing a plain string needs no return to the interpreter loop, so it is
    // done here with no call stub.
    if (outputSystem_ != IOSystem::Filter) {
        if (type == 0xE0) {
            outputBuffer_.WriteLatin1(CStringAt(image_, address + 1));
            return;
        }
        if (type == 0xE2) {
            scratch_.clear();
            AppendUniString(image_, address + 4, scratch_);
            outputBuffer_.Write(scratch_);
            return;
        }
        if (type == 0xE1 && nativeDecodingTable_) {
            // ReadBit uses pc_ and printingDigit_ as its position, so they are borrowed for the
            // string and put back afterwards. The stub pushed further down must hold the caller's
            // pc_.
            const std::uint32_t savedPC = pc_;
            const std::uint8_t savedDigit = printingDigit_;
            pc_ = address + 1;
            printingDigit_ = 0;
            for (;;) {
                const StrLeaf& leaf = NextTreeLeaf();
                // The end is handled here and not by HandleLeaf, whose DonePrinting would finish a
                // string for which no stub was pushed.
                if (leaf.type == GLULX_HUFF_NODE_END) break;
                // A reference may call a function or enter another string, which needs the stubs
                // in place. The loop stops with its bits already read and keeps the leaf for
                // later.
                if (leaf.type >= GLULX_HUFF_NODE_INDIRECT) {
                    keptLeaf = &leaf;
                    break;
                }
                HandleLeaf(leaf);
            }
            start = pc_;
            bit = printingDigit_;
            pc_ = savedPC;
            printingDigit_ = savedDigit;
            if (keptLeaf == nullptr) return;
        }
    }
    // Checked before the stub is pushed, so this fault leaves the stack as it was.
    if (type == 0xE1 && decodingTable_ == 0) throw VMException("No string decoding table is set");
    PushCallStub({GLULX_STUB_RESUME_FUNC, 0, pc_, fp_});
    switch (type) {
    case 0xE0:
        execMode_ = ExecutionMode::CString;
        pc_ = address + 1;
        break;
    case 0xE1:
        execMode_ = ExecutionMode::CompressedString;
        // For a string begun above, this is the place after the kept leaf, so what was printed
        // there is not printed twice. Otherwise it is the first byte at bit 0.
        pc_ = start;
        printingDigit_ = bit;
        // The kept leaf's bits are behind pc_ now, so it would be lost if not handled here. The
        // stub it pushes lies above the one that returns to the caller.
        if (keptLeaf != nullptr) HandleLeaf(*keptLeaf);
        break;
    case 0xE2:
        execMode_ = ExecutionMode::UnicodeString;
        pc_ = address + 4;
        break;
    default:
        HexFault("Invalid string type %Xh", type);
    }
}

void Engine::Op_streamstr(std::uint32_t* a) {
    StreamString(a[0]);
}

// ---- the decoding table ----

namespace {

// Reads the decoding table at `table` into a tree, by one rule wherever the table lies: every node
// reachable from the root is known, no node leads back to one on its way from the root, the root is a
// branch (a leaf there would print for ever without reading a bit), some node ends a string, and there
// are at most MAX_DECODING_NODES nodes, so that neither the walk nor the tree can take the process's
// memory. A table in ROM keeps the tree; one in RAM, which may change, is decoded from memory.
std::unique_ptr<DecodingTree> ReadDecodingTable(const UlxImage& image, std::uint32_t table) {
    auto tree = std::make_unique<DecodingTree>();
    // Walked without recursion; a node met again while it is still on the way from the root is a cycle.
    std::unordered_map<std::uint32_t, std::int32_t> indexOf;
    // Holds only branches whose subtrees are still being walked. indexOf holds each node met so
    // far, so a subtree shared by two branches is walked once and becomes one node with two
    // parents.
    std::set<std::uint32_t> onPath;
    bool anyEnd = false;
    // One step of the walk: either a node to visit and hang on its parent, with parent -1 for the
    // root, or a note that a branch's subtrees are done and it leaves the path.
    struct Pending {
        std::uint32_t address;
        std::int32_t parent;
        bool right;
        bool leaving;
    };
    std::vector<Pending> work{{image.ReadInt32(table + GLULX_HUFF_ROOTNODE_OFFSET), -1, false, false}};
    while (!work.empty()) {
        const Pending item = work.back();
        work.pop_back();
        if (item.leaving) {
            onPath.erase(item.address);
            continue;
        }
        std::int32_t index = -1;
        if (item.address != 0) {
            // Must come before the lookup in indexOf: a branch on the path is in there too and
            // would be linked as if it were merely shared.
            if (onPath.count(item.address) != 0) throw VMException("String decoding table contains a cycle");
            const auto found = indexOf.find(item.address);
            if (found != indexOf.end()) {
                index = found->second;
            } else {
                const std::uint8_t type = image.ReadByte(item.address);
                if (!IsKnownNodeType(type)) UnknownNodeType(type);
                if (tree->nodes.size() == Engine::MAX_DECODING_NODES)
                    throw VMException("String decoding table has too many nodes");
                index = static_cast<std::int32_t>(tree->nodes.size());
                indexOf.emplace(item.address, index);
                tree->nodes.emplace_back();
                DecodingTree::Node& node = tree->nodes.back();
                if (type == GLULX_HUFF_NODE_BRANCH) {
                    node.leaf.type = GLULX_HUFF_NODE_BRANCH;
                    onPath.insert(item.address);
                    // The last one pushed is taken first: the left subtree is finished, then the
                    // right, and only then does the branch leave the path. Children are hung on by
                    // index, as the node vector may move while it grows.
                    work.push_back({item.address, -1, false, true});
                    work.push_back({image.ReadInt32(item.address + 5), index, true, false});
                    work.push_back({image.ReadInt32(item.address + 1), index, false, false});
                } else {
                    // Embedded strings stay in memory and print from there: copies of strings that
                    // overlap could take memory quadratic in the table's size.
                    node.leaf = LeafAt(image, item.address, type);
                    anyEnd = anyEnd || type == GLULX_HUFF_NODE_END;
                }
            }
        }
        // A child address of 0 arrives here as index -1. That alone does not refuse the table; it
        // faults only when a string's bits lead there.
        if (item.parent < 0)
            tree->root = index;
        else if (item.right)
            tree->nodes[static_cast<std::size_t>(item.parent)].right = index;
        else
            tree->nodes[static_cast<std::size_t>(item.parent)].left = index;
    }
    if (tree->root < 0 ||
        tree->nodes[static_cast<std::size_t>(tree->root)].leaf.type != GLULX_HUFF_NODE_BRANCH)
        throw VMException("String decoding table contains no branches");
    if (!anyEnd) throw VMException("String decoding table contains no end markers");
    return tree;
}

} // namespace

void Engine::CacheDecodingTable() {
    // Both are cleared first, so a tree and a fault never stand together. With a table set, having
    // neither means it is decoded from memory.
    nativeDecodingTable_.reset();
    decodingTableFault_.clear();
    if (decodingTable_ == 0) return;
    // A table that cannot be used is refused at the first compressed string, not here: a story that
    // never prints one runs.
    try {
        std::unique_ptr<DecodingTree> tree = ReadDecodingTable(image_, decodingTable_);
        const std::uint32_t length = image_.ReadInt32(decodingTable_ + GLULX_HUFF_TABLESIZE_OFFSET);
        // The table's last byte must lie below RAM: at 0x100 with length 0x50 that is 0x14F, which
        // fits when RAM starts at 0x150. The sum is made in 64 bits so it cannot wrap, and length
        // 0 is ruled out since it would test the byte before the table.
        const bool inRom = length != 0 && std::uint64_t{decodingTable_} + length - 1 < image_.RamStart();
        if (inRom) nativeDecodingTable_ = std::move(tree);
    } catch (const VMException& fault) {
        decodingTableFault_ = fault.what();
    }
}

} // namespace Morvanel::VM
