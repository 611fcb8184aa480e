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
    city_ = WithoutSeparators(city);
}
void User::SetState(std::string_view state) {
    state_ = WithoutSeparators(state);
}
void User::SetSchool(std::string_view school) {
    school_ = WithoutSeparators(school);
}

bool User::IsStored() {
    return StoredFields().size() == FieldCount;
}

void User::Load() {
    const std::vector<std::string> fields = StoredFields();
    if (fields.size() != FieldCount) return;
    gender_ = fields[0];
    age_ = Helpers::NumberText::ParseWholeNumber(fields[1]).value_or(0);
    city_ = fields[2];
    state_ = fields[3];
    school_ = fields[4];
}

void User::Save() {
    const std::string separator(1, Separator);
    Storage::Settings::Set(Key, gender_ + separator + std::to_string(age_) + separator + city_ + separator +
                                    state_ + separator + school_);
}

void User::Reset() {
    gender_.clear();
    age_ = 0;
    city_.clear();
    state_.clear();
    school_.clear();
}

} // namespace Morvanel::UI::Current
