#include "StoryHost.h"
#include "Veneer.h"

#include <gtest/gtest.h>

using namespace Morvanel::VM;
using Morvanel::VM::Testing::StoryHost;

namespace {

// The story applies every routine to one object model, errors included, and prints each result and
// each call of its error routine with the error routine's arguments.
TEST(Veneer, NativeRoutinesGiveTheStorysResults) {
    StoryHost own("VeneerModel", "n");
    own.RunToEnd();
    StoryHost native("VeneerModel", "a");
    native.RunToEnd();
    ASSERT_FALSE(own.Main().empty());
    EXPECT_NE(own.Main().find("<err 23 "), std::string::npos);
    EXPECT_NE(own.Main().find("RT__ChSTW 99 3 <err 27 0 0>"), std::string::npos) << own.Main();
    // 0x70 is an object only at or above RAMSTART; 0xC1 a routine, 0xE1 a (compressed) string.
    EXPECT_NE(own.Main().find("Z__Region of types: 0 1 2 3\n"), std::string::npos) << own.Main();
    const std::string& a = own.Main();
    const std::string& b = native.Main();
    // Compare line by line so a difference names its routine.
    std::size_t lineStart = 0;
    std::string section;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            const std::size_t end = a.find('\n', lineStart);
            ADD_FAILURE() << "after " << section << ": story's own\n  "
                          << a.substr(lineStart, end - lineStart) << "\nnative\n  "
                          << b.substr(lineStart, b.find('\n', lineStart) - lineStart);
            break;
        }
        if (a[i] == '\n') {
            if (!std::isdigit(static_cast<unsigned char>(a[lineStart])))
                section = a.substr(lineStart, i - lineStart);
            lineStart = i + 1;
        }
    }
    EXPECT_EQ(a.size(), b.size());
}

TEST(Veneer, RegistrationAndInterception) {
    StoryHost native("VeneerModel", "a");
    native.RunToEnd();
    // Unknown slots answer 0; a story routine registered in a slot is answered natively (no "<spy").
    EXPECT_EQ(native.channels[OutputChannel::Hints], "slots 000 spy 1");
}

TEST(Veneer, ErrorWithoutErrorRoutineIsFault) {
    StoryHost host("VeneerModel", "z");
    EXPECT_THROW(host.RunToEnd(), VMException);
}

TEST(Veneer, SlotTable) {
    Veneer veneer;
    for (std::uint32_t slot = 0; slot < 1100; ++slot) {
        const bool known = (slot >= 1 && slot <= 12) || (slot >= 1001 && slot <= 1011);
        EXPECT_EQ(veneer.SetSlot(slot, 0), known) << slot;
    }
}

} // namespace
