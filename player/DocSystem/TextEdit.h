#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem::TextEdit {

// Every non-overlapping occurrence of `from`, left to right, in one pass (markup batches can be a
// whole replayed transcript); an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Splits at every occurrence of `separator`, keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);

// ASCII white space at both ends removed.
std::string_view Trim(std::string_view text);

// ASCII letters lowered; other bytes (UTF-8 sequences included) unchanged.
std::string ToLowerAscii(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace Morvanel::UI::DocSystem::TextEdit
