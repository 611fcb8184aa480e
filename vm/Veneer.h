#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace Morvanel::VM {

class Engine;

// Native replacements of the story library's veneer routines (the object model: memory regions,
// property lookup, class membership, metaclasses, checked array access). The story registers the
// routines' addresses and a few constants through the maker call; from then on a call to a registered
// address is answered here without entering the story function. An error found here is reported by the
// story's own run-time error routine through a nested call.
class Veneer {
public:
    // Slot numbers of the maker call SetVeneer.
    enum class Slot : std::uint32_t {
        Z__Region = 1,
        CP__Tab = 2,
        OC__Cl = 3,
        RA__Pr = 4,
        RT__ChLDW = 5,
        Unsigned__Compare = 6,
        RL__Pr = 7,
        RV__Pr = 8,
        OP__Pr = 9,
        RT__ChSTW = 10,
        RT__ChLDB = 11,
        Meta__class = 12,
        String = 1001,
        Routine = 1002,
        Class = 1003,
        Object = 1004,
        RT__Err = 1005,
        NUM_ATTR_BYTES = 1006,
        classes_table = 1007,
        INDIV_PROP_START = 1008,
        cpv__start = 1009,
        ofclass_err = 1010,
        readprop_err = 1011,
    };

    static constexpr std::uint32_t SELF_OFFSET = 16;
    static constexpr std::uint32_t SENDER_OFFSET = 20;
    static constexpr std::uint32_t CALL_PROP = 5;
    static constexpr std::uint32_t PRINT_PROP = 6;
    static constexpr std::uint32_t PRINT_TO_ARRAY_PROP = 7;

    // True when the slot is known; the value is then stored in it. A routine slot set to 0 stops its
    // interception.
    bool SetSlot(std::uint32_t slot, std::uint32_t value);

    // Called by every call before a frame is built: true when the address is a registered routine, whose
    // result is then in `result`. Arguments the call does not supply count as 0.
    bool InterceptCall(Engine& engine, std::uint32_t address, std::span<const std::uint32_t> args,
                       std::uint32_t& result) {
        if (address == 0 || !anyRoutine_) return false;
        return Dispatch(engine, address, args, result);
    }

private:
    static constexpr int RoutineCount = 12;

    bool Dispatch(Engine& engine, std::uint32_t address, std::span<const std::uint32_t> args,
                  std::uint32_t& result) const;

    // The native routines; a reads the story's memory, o is an object or address, p a property number.
    std::uint32_t ZRegion(const Engine& e, std::uint32_t a) const;
    std::uint32_t CPTab(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t OCCl(Engine& e, std::uint32_t o, std::uint32_t c) const;
    std::uint32_t RAPr(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t RLPr(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t RVPr(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t OPPr(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t MetaClass(const Engine& e, std::uint32_t o) const;
    std::uint32_t ChLDW(Engine& e, std::uint32_t a, std::uint32_t i) const;
    std::uint32_t ChLDB(Engine& e, std::uint32_t a, std::uint32_t i) const;
    std::uint32_t ChSTW(Engine& e, std::uint32_t a, std::uint32_t i, std::uint32_t v) const;

    // The property-table entry of o's property p after the visibility rules, or 0.
    std::uint32_t VisibleEntry(Engine& e, std::uint32_t o, std::uint32_t p) const;
    std::uint32_t Parent(const Engine& e, std::uint32_t o) const;
    bool IsMetaclassObject(std::uint32_t o) const {
        return o == string_mc_ || o == routine_mc_ || o == class_mc_ || o == object_mc_;
    }
    // Class objects and the four metaclass objects.
    bool IsClassLike(const Engine& e, std::uint32_t o) const {
        return Parent(e, o) == class_mc_ || IsMetaclassObject(o);
    }
    // Runs the story's error routine with the report's arguments and answers its result.
    std::uint32_t Report(Engine& e, std::initializer_list<std::uint32_t> args) const;

    // Routine addresses by slot number 1 to 12.
    std::uint32_t routines_[RoutineCount] = {};
    bool anyRoutine_ = false;

    std::uint32_t string_mc_ = 0;
    std::uint32_t routine_mc_ = 0;
    std::uint32_t class_mc_ = 0;
    std::uint32_t object_mc_ = 0;
    std::uint32_t rt_err_fn_ = 0;
    std::uint32_t num_attr_bytes_ = 0;
    std::uint32_t classes_table_ = 0;
    std::uint32_t indiv_prop_start_ = 0;
    std::uint32_t cpv_start_ = 0;
    std::uint32_t ofclass_err_ = 0;
    std::uint32_t readprop_err_ = 0;
};

} // namespace Morvanel::VM
