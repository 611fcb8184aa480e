/*
 * Checks how the static User answers travel to and from the "Demographic" setting, which holds
 * them as one bar-separated record of gender, age, city, state and school. Some tests fill the
 * answers through the setters and save them; others write the setting directly and read it back
 * through IsStored and Load.
 */
#include "Controls/Demographic/User.h"

#include "Current/tests/PackageFixture.h"
#include "Storage/Settings.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Current {
namespace {

class UserTest : public PackageFixture {};

TEST_F(UserTest, SavesTheAnswersInStoredOrder) {
    User::SetGender("F");
    User::SetAge(-12);
    User::SetSchool("North School");
    User::SetCity(" Port Ansel ");
    User::SetState("Vell");
    User::Save();
    // School is set before city and state but comes last in the record. The negative age and the
    // spaces around the city are kept as given.
    EXPECT_EQ(Storage::Settings::Get("Demographic"), "F|-12| Port Ansel |Vell|North School");
}

TEST_F(UserTest, FreeTextAnswersLoseTheirVerticalBars) {
    // The bar separates the record's pieces, so one left inside an answer would add a piece and
    // the record would no longer count as stored.
    User::SetCity("a|b||c");
    User::SetState("|");
    User::SetSchool("x|y");
    EXPECT_EQ(User::City(), "abc");
    EXPECT_EQ(User::State(), "");
    EXPECT_EQ(User::School(), "xy");
}

TEST_F(UserTest, OnlyFivePiecesAreAStoredRecord) {
    struct Case {
        const char* Stored;
        bool IsStored;
    };
    // The number of pieces decides, not their content: four bars alone make five empty pieces and
    // still count.
    const Case cases[] = {{"", false},
                          {"M|30|City|State", false},
                          {"M|30|City|State|School|More", false},
                          {"M|30|City|State|School", true},
                          {"||||", true}};
    for (const Case& c : cases) {
        Storage::Settings::Set("Demographic", c.Stored);
        EXPECT_EQ(User::IsStored(), c.IsStored) << c.Stored;
    }
}

TEST_F(UserTest, LoadReadsAStoredRecordAndNothingElse) {
    Storage::Settings::Set("Demographic", "M|30|City|State");
    User::Load();
    EXPECT_EQ(User::Gender(), "");
    EXPECT_EQ(User::Age(), 0);

    Storage::Settings::Set("Demographic", "M|41|Harbour Town|Vell|Lamp School");
    User::Load();
    EXPECT_EQ(User::Gender(), "M");
    EXPECT_EQ(User::Age(), 41);
    EXPECT_EQ(User::City(), "Harbour Town");
    EXPECT_EQ(User::State(), "Vell");
    EXPECT_EQ(User::School(), "Lamp School");

    // An age that is not a whole number reads as 0.
    Storage::Settings::Set("Demographic", "F|old|a|b|c");
    User::Load();
    EXPECT_EQ(User::Age(), 0);
    EXPECT_EQ(User::School(), "c");
}

TEST_F(UserTest, AnswersWithEqualsAndHashSurviveTheNextStart) {
    User::SetGender("F");
    User::SetCity("A=B");
    User::SetState("#1");
    User::SetSchool("x");
    User::Save();
    Storage::Settings::Unload();
    // With the answers reset, the values checked below have to come from Load.
    User::Reset();
    ASSERT_TRUE(User::IsStored());
    User::Load();
    EXPECT_EQ(User::City(), "A=B");
    EXPECT_EQ(User::State(), "#1");
}

} // namespace
} // namespace Morvanel::UI::Current
