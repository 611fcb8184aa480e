#pragma once

#include <string>
#include <string_view>

namespace Morvanel::UI::Current {

// The player's survey answers, one record per run, kept in the preference "Demographic" as
// gender|age|city|state|school. Nothing of the play is recorded and nothing is sent anywhere.
class User {
public:
    static const std::string& Gender() { return gender_; }
    static void SetGender(std::string gender) { gender_ = std::move(gender); }
    static int Age() { return age_; }
    static void SetAge(int age) { age_ = age; }
    // The free-text answers lose every vertical bar: it separates the stored answers.
    static const std::string& City() { return city_; }
    static void SetCity(std::string_view city);
    static const std::string& State() { return state_; }
    static void SetState(std::string_view state);
    static const std::string& School() { return school_; }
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
    static inline std::string gender_;
    static inline int age_ = 0;
    static inline std::string city_;
    static inline std::string state_;
    static inline std::string school_;
};

} // namespace Morvanel::UI::Current
