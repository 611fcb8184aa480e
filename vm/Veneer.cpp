/*
 * Answers calls to registered routine addresses by reading the story's object tables straight from
 * memory. SetSlot fills the address table and the constants, and Dispatch matches a call against
 * that table and hands it to one native routine. Property queries meet in VisibleEntry, which
 * takes the raw entry from CPTab and applies the access rules; RAPr and RLPr read fields of that
 * entry, and RVPr, OPPr and OCCl build on them. No object data is cached, so changes the story
 * makes to its objects count at the next call. The constants start at 0, so the story must set
 * them before it relies on the routines that use them.
 */
#include "Veneer.h"

#include "Engine.h"

namespace Morvanel::VM {

namespace {

// These values are also the results the story gets from Z__Region, so they cannot be renumbered
// freely.
constexpr std::uint32_t RegionNone = 0;
constexpr std::uint32_t RegionObject = 1;
constexpr std::uint32_t RegionRoutine = 2;
constexpr std::uint32_t RegionString = 3;

// Property-table entries: number (16 bits), length in words (16), data address (32), flags (16).
constexpr std::uint32_t EntrySize = 10;
constexpr std::uint32_t EntryLengthOffset = 2;
constexpr std::uint32_t EntryAddressOffset = 4;
constexpr std::uint32_t EntryFlagsOffset = 8;
constexpr std::uint32_t PropertyTableOffset = 16;
constexpr std::uint32_t ClassListProperty = 2;

// Passed as the first argument to the story's own error routine, which has to recognise them.
constexpr std::uint32_t CpTabError = 23;
constexpr std::uint32_t ChLDBError = 24;
constexpr std::uint32_t ChLDWError = 25;
constexpr std::uint32_t ChSTWError = 27;

} // namespace

// Routine slots 1 to 12 are contiguous and map to index slot - 1; the others each set one
// constant. An unknown number, such as 13, changes nothing and gives false.
bool Veneer::SetSlot(std::uint32_t slot, std::uint32_t value) {
    if (slot >= static_cast<std::uint32_t>(Slot::Z__Region) &&
        slot <= static_cast<std::uint32_t>(Slot::Meta__class)) {
        routines_[slot - 1] = value;
        // Recomputed over the whole table, because clearing one slot must not stop interception
        // while another is still set.
        anyRoutine_ = false;
        for (const std::uint32_t address : routines_)
            anyRoutine_ = anyRoutine_ || address != 0;
        return true;
    }
    switch (static_cast<Slot>(slot)) {
    case Slot::String:
        string_mc_ = value;
        return true;
    case Slot::Routine:
        routine_mc_ = value;
        return true;
    case Slot::Class:
        class_mc_ = value;
        return true;
    case Slot::Object:
        object_mc_ = value;
        return true;
    case Slot::RT__Err:
        rt_err_fn_ = value;
        return true;
    case Slot::NUM_ATTR_BYTES:
        num_attr_bytes_ = value;
        return true;
    case Slot::classes_table:
        classes_table_ = value;
        return true;
    case Slot::INDIV_PROP_START:
        indiv_prop_start_ = value;
        return true;
    case Slot::cpv__start:
        cpv_start_ = value;
        return true;
    case Slot::ofclass_err:
        ofclass_err_ = value;
        return true;
    case Slot::readprop_err:
        readprop_err_ = value;
        return true;
    default:
        return false;
    }
}

// Finds the address by linear search; if two slots hold the same address, the lower slot answers.
// Empty slots hold 0, so address 0 must be turned away beforehand, as InterceptCall does.
bool Veneer::Dispatch(Engine& e, std::uint32_t address, std::span<const std::uint32_t> args,
                      std::uint32_t& result) const {
    int slot = 0;
    while (slot < RoutineCount && routines_[slot] != address)
        ++slot;
    if (slot == RoutineCount) return false;
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : 0u; };
    switch (static_cast<Slot>(slot + 1)) {
    case Slot::Z__Region:
        result = ZRegion(e, arg(0));
        break;
    case Slot::CP__Tab:
        result = CPTab(e, arg(0), arg(1));
        break;
    case Slot::OC__Cl:
        result = OCCl(e, arg(0), arg(1));
        break;
    case Slot::RA__Pr:
        result = RAPr(e, arg(0), arg(1));
        break;
    case Slot::RT__ChLDW:
        result = ChLDW(e, arg(0), arg(1));
        break;
    case Slot::Unsigned__Compare:
        // The comparison is unsigned: 0x80000000 against 1 gives 1, though it would be negative as
        // a signed number. 0xFFFFFFFF is -1 to the story.
        result = arg(0) > arg(1) ? 1u : arg(0) == arg(1) ? 0u : 0xFFFFFFFFu;
        break;
    case Slot::RL__Pr:
        result = RLPr(e, arg(0), arg(1));
        break;
    case Slot::RV__Pr:
        result = RVPr(e, arg(0), arg(1));
        break;
    case Slot::OP__Pr:
        result = OPPr(e, arg(0), arg(1));
        break;
    case Slot::RT__ChSTW:
        result = ChSTW(e, arg(0), arg(1), arg(2));
        break;
    case Slot::RT__ChLDB:
        result = ChLDB(e, arg(0), arg(1));
        break;
    case Slot::Meta__class:
        result = MetaClass(e, arg(0));
        break;
    default:
        return false;
    }
    return true;
}

// Classifies an address by the type byte found there. The range test comes first so that 0, header
// addresses and anything past memory give RegionNone instead of a fault in ReadByte.
std::uint32_t Veneer::ZRegion(const Engine& e, std::uint32_t a) const {
    const UlxImage& image = e.Image();
    if (a < UlxImage::GLULX_HDR_SIZE || a >= image.EndMem()) return RegionNone;
    const std::uint8_t type = image.ReadByte(a);
    if (type >= 0xE0) return RegionString;
    if (type >= 0xC0) return RegionRoutine;
    // Objects count only in RAM, while strings and routines are accepted in ROM too.
    if (type >= 0x70 && type <= 0x7F && a >= image.RamStart()) return RegionObject;
    return RegionNone;
}

// The parent field follows the type byte, the attribute bytes and three words: with 7 attribute
// bytes it is at o + 20.
std::uint32_t Veneer::Parent(const Engine& e, std::uint32_t o) const {
    return e.Image().ReadInt32(o + 1 + num_attr_bytes_ + 12);
}

// The argument list lives until the caller's full expression ends, so the span stays valid
// throughout the nested call.
std::uint32_t Veneer::Report(Engine& e, std::initializer_list<std::uint32_t> args) const {
    return e.CallErrorRoutine(rt_err_fn_, std::span<const std::uint32_t>(args.begin(), args.size()));
}

// Finds the raw table entry, with no visibility rules applied. Gives 0 for a non-object (after a
// report), for an object without a table and for a property not found.
std::uint32_t Veneer::CPTab(Engine& e, std::uint32_t o, std::uint32_t p) const {
    if (ZRegion(e, o) != RegionObject) {
        Report(e, {CpTabError, o});
        return 0;
    }
    const std::uint32_t table = e.Image().ReadInt32(o + PropertyTableOffset);
    if (table == 0) return 0;
    const std::uint32_t count = e.Image().ReadInt32(table);
    // The table opens with a 4-byte entry count, so entry n starts at table + 4 + 10 * n. The
    // search relies on entries sorted by their leading 16-bit number.
    return e.BinarySearch(p, 2, table + 4, EntrySize, count, 0, 0);
}

// Strings and routines belong only to their own metaclass. For objects the four metaclasses are
// settled first, and only then is c required to be a class and sought in o's class list.
std::uint32_t Veneer::OCCl(Engine& e, std::uint32_t o, std::uint32_t c) const {
    switch (ZRegion(e, o)) {
    case RegionString:
        return c == string_mc_ ? 1 : 0;
    case RegionRoutine:
        return c == routine_mc_ ? 1 : 0;
    case RegionObject:
        break;
    default:
        return 0;
    }
    if (c == class_mc_) return IsClassLike(e, o) ? 1 : 0;
    if (c == object_mc_) return IsClassLike(e, o) ? 0 : 1;
    if (c == string_mc_ || c == routine_mc_) return 0;
    if (Parent(e, c) != class_mc_) {
        Report(e, {ofclass_err_, c, 0xFFFFFFFFu});
        return 0;
    }
    // This property number has an empty upper half, so VisibleEntry does not call back into OCCl
    // and the recursion ends here.
    const std::uint32_t list = RAPr(e, o, ClassListProperty);
    if (list == 0) return 0;
    // RLPr answers in bytes; a list of 12 bytes holds 3 class addresses.
    const std::uint32_t count = RLPr(e, o, ClassListProperty) / 4;
    for (std::uint32_t i = 0; i < count; ++i)
        if (e.Image().ReadInt32(list + 4 * i) == c) return 1;
    return 0;
}

std::uint32_t Veneer::VisibleEntry(Engine& e, std::uint32_t o, std::uint32_t p) const {
    // For example, p = 0x00450003 means property 0x45 of the class stored at classes_table_ + 12.
    const bool qualified = (p & 0xFFFF0000u) != 0;
    if (qualified) {
        // The upper half names the property, the lower half the class to look it up in.
        const std::uint32_t c = e.Image().ReadInt32(classes_table_ + 4 * (p & 0xFFFFu));
        if (OCCl(e, o, c) == 0) return 0;
        o = c;
        p >>= 16;
    }
    const std::uint32_t entry = CPTab(e, o, p);
    if (entry == 0) return 0;
    // A class object shows only the properties every object shares through the veneer.
    if (!qualified && Parent(e, o) == class_mc_ && (p < indiv_prop_start_ || p > indiv_prop_start_ + 7))
        return 0;
    // Read afresh each time, since the story changes this variable as it runs.
    const std::uint32_t self = e.Image().ReadInt32(e.Image().RamStart() + SELF_OFFSET);
    // Bit 0 of the flags hides the entry unless o is the current self. After a qualified lookup o
    // is the class, so it is the class that is compared.
    if (o != self && (e.Image().ReadInt16(entry + EntryFlagsOffset) & 1) != 0) return 0;
    return entry;
}

std::uint32_t Veneer::RAPr(Engine& e, std::uint32_t o, std::uint32_t p) const {
    const std::uint32_t entry = VisibleEntry(e, o, p);
    return entry == 0 ? 0 : e.Image().ReadInt32(entry + EntryAddressOffset);
}

std::uint32_t Veneer::RLPr(Engine& e, std::uint32_t o, std::uint32_t p) const {
    const std::uint32_t entry = VisibleEntry(e, o, p);
    return entry == 0 ? 0 : 4u * e.Image().ReadInt16(entry + EntryLengthOffset);
}

// Falls back to the table of defaults for common properties: with p = 3 and no entry, the word at
// cpv_start_ + 12 is the answer. Individual properties have no default and are reported.
std::uint32_t Veneer::RVPr(Engine& e, std::uint32_t o, std::uint32_t p) const {
    const std::uint32_t address = RAPr(e, o, p);
    if (address != 0) return e.Image().ReadInt32(address);
    if (p > 0 && p < indiv_prop_start_) return e.Image().ReadInt32(cpv_start_ + 4 * p);
    Report(e, {readprop_err_, o, p});
    return 0;
}

// Tests for presence without reporting a missing property; an address in no region gives 0.
std::uint32_t Veneer::OPPr(Engine& e, std::uint32_t o, std::uint32_t p) const {
    switch (ZRegion(e, o)) {
    case RegionString:
        return p == indiv_prop_start_ + PRINT_PROP || p == indiv_prop_start_ + PRINT_TO_ARRAY_PROP ? 1 : 0;
    case RegionRoutine:
        return p == indiv_prop_start_ + CALL_PROP ? 1 : 0;
    case RegionObject:
        // Answered before the table lookup, so a class object provides these eight properties even
        // without entries for them.
        if (p >= indiv_prop_start_ && p <= indiv_prop_start_ + 7 && Parent(e, o) == class_mc_) return 1;
        return RAPr(e, o, p) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

std::uint32_t Veneer::MetaClass(const Engine& e, std::uint32_t o) const {
    switch (ZRegion(e, o)) {
    case RegionRoutine:
        return routine_mc_;
    case RegionString:
        return string_mc_;
    case RegionObject:
        return IsClassLike(e, o) ? class_mc_ : object_mc_;
    default:
        return 0;
    }
}

// The sum wraps at 32 bits, so a negative index works: a = 0x1000 with i = 0xFFFFFFFF reads 0xFFC.
// On a failed check the error routine's result becomes the value read.
std::uint32_t Veneer::ChLDW(Engine& e, std::uint32_t a, std::uint32_t i) const {
    const std::uint32_t address = a + 4 * i;
    if (address >= e.Image().EndMem()) return Report(e, {ChLDWError});
    return e.Image().ReadInt32(address);
}

std::uint32_t Veneer::ChLDB(Engine& e, std::uint32_t a, std::uint32_t i) const {
    const std::uint32_t address = a + i;
    if (address >= e.Image().EndMem()) return Report(e, {ChLDBError});
    return e.Image().ReadByte(address);
}

std::uint32_t Veneer::ChSTW(Engine& e, std::uint32_t a, std::uint32_t i, std::uint32_t v) const {
    const std::uint32_t address = a + 4 * i;
    // ROM is tested here as well, so such a store reaches the story's error routine instead of
    // ending the run with a VMException from WriteInt32.
    if (address >= e.Image().EndMem() || address < e.Image().RamStart()) return Report(e, {ChSTWError});
    e.Image().WriteInt32(address, v);
    return 0;
}

} // namespace Morvanel::VM
