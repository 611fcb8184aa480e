/*
 * Keeps the survey answers in static members and turns them into one preference string and back.
 * Save joins the five answers with a separator, and IsStored and Load split the string again and
 * accept it only with exactly five parts. The setters for free text therefore remove the
 * separator.
 */
#include "Controls/Demographic/User.h"

#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "Storage/Settings.h"

#include <algorithm>
#include <vector>

namespace Morvanel::UI::Current {

namespace {

constexpr std::string_view Key = "Demographic";
constexpr char Separator = '|';
constexpr std::size_t FieldCount = 5;

// Drops the separator instead of escaping it: "North|School" becomes "NorthSchool". Left in, it
// would make a sixth part and the whole record would no longer count as stored.
std::string WithoutSeparators(std::string_view text) {
    std::string kept(text);
    std::erase(kept, Separator);
    return kept;
}

std::vector<std::string> StoredFields() {
    const std::string stored = Storage::Settings::Get(Key);
    std::vector<std::string> fields;
    if (stored.empty()) return fields;
    for (std::string_view field : Helpers::Text::Split(stored, Separator))
        fields.emplace_back(field);
    return fields;
}

} // namespace

void User::SetCity(std::string_view city) {
    s_city = WithoutSeparators(city);
}
void User::SetState(std::string_view state) {
    s_state = WithoutSeparators(state);
}
void User::SetSchool(std::string_view school) {
    s_school = WithoutSeparators(school);
}

bool User::IsStored() {
    return StoredFields().size() == FieldCount;
}

void User::Load() {
    const std::vector<std::string> fields = StoredFields();
    // Checked before the first assignment, so an unusable record leaves the current answers as
    // they are.
    if (fields.size() != FieldCount) return;
    s_gender = fields[0];
    s_age = Helpers::NumberText::ParseWholeNumber(fields[1]).value_or(0);
    s_city = fields[2];
    s_state = fields[3];
    s_school = fields[4];
}

// The order here must match the indexes in Load.
void User::Save() {
    const std::string separator(1, Separator);
    Storage::Settings::Set(Key, s_gender + separator + std::to_string(s_age) + separator + s_city +
                                    separator + s_state + separator + s_school);
}

void User::Reset() {
    s_gender.clear();
    s_age = 0;
    s_city.clear();
    s_state.clear();
    s_school.clear();
}

} // namespace Morvanel::UI::Current
