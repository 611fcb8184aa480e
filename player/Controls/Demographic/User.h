#pragma once

#include <string>
#include <string_view>

namespace Morvanel::UI::Current {

// The player's survey answers, one record per run, kept in the preference "Demographic" as
// gender|age|city|state|school. Nothing of the play is recorded and nothing is sent anywhere.
class User {
public:
    static const std::string& Gender() { return s_gender; }
    static void SetGender(std::string gender) { s_gender = std::move(gender); }
    static int Age() { return s_age; }
    static void SetAge(int age) { s_age = age; }
    // The free-text answers lose every vertical bar: it separates the stored answers.
    static const std::string& City() { return s_city; }
    static void SetCity(std::string_view city);
    static const std::string& State() { return s_state; }
    static void SetState(std::string_view state);
    static const std::string& School() { return s_school; }
    static void SetSchool(std::string_view school);

    // A stored record: the preference splits at the vertical bar into exactly five answers.
    static bool IsStored();
    // Reads a stored record (an age that is not a whole number reads as 0); without one nothing.
    static void Load();
    static void Save();

    // Nothing of the play is recorded.
    static void LogCommand(std::string_view) {}
    static void LogNotes(std::string_view, std::string_view) {}

    // Every answer back to empty (a new run, for tests).
    static void Reset();

private:
    static inline std::string s_gender;
    static inline int s_age = 0;
    static inline std::string s_city;
    static inline std::string s_state;
    static inline std::string s_school;
};

} // namespace Morvanel::UI::Current
