/*
 * Checks how a note is cut from its text and how the notes box keeps it. A table of cases runs
 * through the static NoteOf without any page; the two tests after it put a Notes panel on a
 * headless page and read the box back.
 */
#include "Controls/Notes/Notes.h"

#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::IODialog {
namespace {

struct Case {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* text;
    const char* note;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class NoteOfText : public ::testing::TestWithParam<Case> {};

TEST_P(NoteOfText, KeepsWhatFollowsTheMarker) {
    EXPECT_EQ(Notes::NoteOf(GetParam().text), GetParam().note);
}

// Only one leading marker goes: "**word" loses its first "*" and keeps the second. Text without a
// leading marker comes back whole.
INSTANTIATE_TEST_SUITE_P(Notes, NoteOfText,
                         ::testing::Values(Case{"marker_alone", "*", ""},
                                           Case{"blanks_kept", "*  word", "  word"},
                                           Case{"second_marker_kept", "**word", "*word"},
                                           Case{"markers_inside_kept", "*a * b *", "a * b *"},
                                           Case{"trailing_blanks_kept", "*note  ", "note  "},
                                           Case{"no_marker_kept_whole", "plain", "plain"},
                                           Case{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotesTest, StartsCollapsedWithAnEmptyMultiLineBox) {
    toolkit::headless::HeadlessApp app;
    auto notes = std::make_shared<Notes>();
    app.Show(notes);
    EXPECT_FALSE(notes->IsVisible());
    EXPECT_TRUE(notes->NotesText().AcceptsReturn());
    EXPECT_EQ(notes->Text(), "");
}

TEST(NotesTest, ANoteReplacesTheWholeBoxAndTheMarkerAloneEmptiesIt) {
    toolkit::headless::HeadlessApp app;
    auto notes = std::make_shared<Notes>();
    app.Show(notes);
    notes->AddNotes("*first note");
    EXPECT_EQ(notes->Text(), "first note");
    EXPECT_EQ(notes->NotesText().Text(), "first note");
    // Shorter than the first note, so leftovers of that note would show.
    notes->AddNotes("*second");
    EXPECT_EQ(notes->Text(), "second");
    notes->AddNotes("*");
    EXPECT_EQ(notes->Text(), "");
}

} // namespace
} // namespace Morvanel::UI::Controls::IODialog
