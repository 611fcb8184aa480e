#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::Entities {

// A local date and time to the second, as a saved game records when it was made. The text form is
// one fixed general form, "MM/dd/yyyy HH:mm:ss" (24-hour clock), whatever the machine's locale, so
// a record reads back on every machine the way it was written.
struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    // The earliest representable moment, 01/01/0001 00:00:00.
    static constexpr DateTime MinValue() { return {}; }
    // The current local time.
    static DateTime Now();

    std::string ToGeneralString() const;
    // Reads the general form (surrounding blanks allowed); none for any other text or a date that
    // does not exist.
    static std::optional<DateTime> ParseGeneral(std::string_view text);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

} // namespace Morvanel::UI::Entities
