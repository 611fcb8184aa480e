/*
 * Checks the general text form in both directions: valid moments survive a round trip, and
 * malformed or impossible dates give no value.
 */
#include "Entities/DateTime.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Entities {
namespace {

TEST(DateTimeTest, GeneralFormRoundTripsAndTheEarliestMomentIsItsOwnText) {
    // The last moment is a leap day at its final second, so it meets several upper limits at once.
    const DateTime moments[] = {DateTime::MinValue(), {2026, 12, 15, 13, 5, 9}, {2024, 2, 29, 23, 59, 59}};
    for (const DateTime& moment : moments)
        EXPECT_EQ(DateTime::ParseGeneral(moment.ToGeneralString()), moment) << moment.ToGeneralString();
    EXPECT_EQ(DateTime::MinValue().ToGeneralString(), "01/01/0001 00:00:00");
    EXPECT_EQ((DateTime{2026, 12, 15, 9, 5, 0}.ToGeneralString()), "12/15/2026 09:05:00");
    EXPECT_EQ(DateTime::ParseGeneral("  12/15/2026 09:05:00 "), (DateTime{2026, 12, 15, 9, 5, 0}));
}

TEST(DateTimeTest, TextsThatAreNotAGeneralDateAndTimeReadAsNone) {
    // The texts fail at different stages: "9:05:00" makes the text 18 characters long, "1a" fails
    // as digits, and 02/29/2025 fails only against the month's length.
    for (const char* text :
         {"", "12/15/2026", "12/15/2026 9:05:00", "13/01/2026 00:00:00", "02/29/2025 00:00:00",
          "04/31/2026 00:00:00", "12/15/2026 24:00:00", "12/15/2026 23:60:00", "00/10/2026 00:00:00",
          "12-15-2026 00:00:00", "1a/15/2026 00:00:00", "12/15/0000 00:00:00"})
        EXPECT_EQ(DateTime::ParseGeneral(text), std::nullopt) << text;
}

TEST(DateTimeTest, NowIsAPlausibleLocalTime) {
    const DateTime now = DateTime::Now();
    // A year left as an offset from 1900 would fail here.
    EXPECT_GE(now.Year, 2024);
    EXPECT_EQ(DateTime::ParseGeneral(now.ToGeneralString()), now);
}

} // namespace
} // namespace Morvanel::UI::Entities
