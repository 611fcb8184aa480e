/*
 * Turns the six date fields into one fixed 19-character text and back, and fills them from the
 * machine's clock. Parsing goes from layout to digits to ranges, and each stage relies on the one
 * before it.
 */
#include "Entities/DateTime.h"

#include "Helpers/Text.h"

#include <cstdio>
#include <ctime>

namespace Morvanel::UI::Entities {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so it must be 1 to 12; ParseGeneral tests that earlier in
// the same condition. February 2024 gives 29, February 2100 gives 28.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Exactly `width` decimal digits at `text[pos]`.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

DateTime DateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // std::tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTime::ToGeneralString() const {
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", Month, Day, Year, Hour, Minute, Second);
    return text;
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
    text = Helpers::Text::Trim(text);
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // Hour, minute and second need no lower bound: Digits accepts no sign, so its values are never
    // negative.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return DateTime{*year, *month, *day, *hour, *minute, *second};
}

} // namespace Morvanel::UI::Entities
