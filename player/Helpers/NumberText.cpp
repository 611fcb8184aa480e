#include "Helpers/NumberText.h"

#include "Helpers/Text.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Morvanel::UI::Helpers {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits, optional "." and digits, optional exponent; at least one digit in the mantissa.
bool IsDecimalSyntax(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

} // namespace

std::optional<double> NumberText::ParseDecimal(std::string_view text) {
    text = Text::Trim(text);
    if (!IsDecimalSyntax(text)) return std::nullopt;
    // The syntax is checked above; the stream in the classic locale does the conversion so that
    // a process-wide locale cannot change what "." means.
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    if (stream.fail() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> NumberText::ParseWholeNumber(std::string_view text) {
    text = Text::Trim(text);
    // One sign at most: "+-5" is no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string NumberText::FormatDecimal(double value) {
    // Whole values are written without exponent ("1000000", not "1e+06").
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    for (int precision = 1; precision <= 17; ++precision) {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << std::setprecision(precision) << value;
        std::string text = stream.str();
        if (ParseDecimal(text) == value) return text;
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::setprecision(17) << value;
    return stream.str();
}

} // namespace Morvanel::UI::Helpers
