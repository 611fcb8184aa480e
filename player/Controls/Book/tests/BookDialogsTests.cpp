/*
 * Drives the save and restore dialogs through real clicks on the shown book and checks what a
 * delete does to the rows, the typed title and the stored files. Each test starts from two saved
 * games, Harbour and Storm, written by SetUp. A click on a row's delete button opens the book's
 * confirmation, and the answer given there decides whether the record goes and the dialogs are
 * refreshed. The results are read both from the dialogs' rows and from the store itself.
 */
#include "BookFixture.h"

#include "Controls/IODialog/DialogFrame.h"
#include "Controls/IODialog/File.h"
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"
#include "Entities/SaveFile.h"
#include "Storage/StorageHandler.h"
#include "toolkit/core/Grid.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace BookTests {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The save and restore dialogs in the book, and the book's confirmation of a delete asked for in them.
class BookDialogsTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        // Set before any record is saved; the damaged record's file name further down ends in this
        // same text.
        Current::Game::GameFileName = "vea_v1_07e";
        ShowBook();
        // Two records, so that a delete can be seen to take the chosen one and leave the other.
        for (const char* title : {"Harbour", "Storm"}) {
            Entities::SaveFile record;
            record.Title = title;
            record.Save();
            // One byte will do as the saved state, as no test here loads it back.
            record.SaveState(std::vector<std::uint8_t>{1});
        }
    }
    static std::vector<std::string> Titles(const Controls::IODialog::DialogFrame& frame) {
        std::vector<std::string> titles;
        for (const auto& row : frame.Rows)
            titles.push_back(row->Record().Title);
        return titles;
    }
    // The row of that title (the store lists in its own key order).
    template <class Dialog> static Controls::IODialog::File& Row(Dialog& dialog, const std::string& title) {
        // The result refers to a row held by the frame, so fetch it just before the click and do
        // not keep it over a refresh.
        for (const auto& row : dialog.Frame().Rows)
            if (row->Record().Title == title) return *row;
        throw std::out_of_range("no row " + title);
    }
    std::size_t IndexInBook(const toolkit::Element& e) const {
        const auto& children = book_->LayoutRoot().Children();
        for (std::size_t i = 0; i < children.Count(); ++i)
            if (children[i].get() == &e) return i;
        // An element that is not a direct child of the layout root gives the count, one past the
        // last valid index.
        return children.Count();
    }
};

TEST_F(BookDialogsTest, TheDialogsLieCollapsedOverTheCoverAndUnderTheirConfirmation) {
    EXPECT_FALSE(book_->SaveGameDialog().IsShown());
    EXPECT_FALSE(book_->RestoreGameDialog().IsShown());
    EXPECT_FALSE(book_->ConfirmDeleteFileDialog().IsShown());
    // A later child lies over an earlier one, so rising indexes mean cover, save dialog, restore
    // dialog, confirmation from bottom to top.
    EXPECT_LT(IndexInBook(book_->Cover()), IndexInBook(book_->SaveGameDialog()));
    EXPECT_LT(IndexInBook(book_->SaveGameDialog()), IndexInBook(book_->RestoreGameDialog()));
    EXPECT_LT(IndexInBook(book_->RestoreGameDialog()), IndexInBook(book_->ConfirmDeleteFileDialog()));
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().Title(), "Delete File?");
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().OKText(), "Yes");
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().CancelText(), "No");
}

TEST_F(BookDialogsTest, YesDeletesTheSavedGameAndRefreshesBothDialogs) {
    book_->SaveGameDialog().Show();
    // Typed only to be lost: the refresh after the delete has to clear it, which is checked at the
    // end.
    book_->SaveGameDialog().TbTitle().SetText("typed");
    book_->RestoreGameDialog().Show();
    app_.RunPending();
    ClickOnElement(Row(book_->RestoreGameDialog(), "Storm").DeleteButton());
    ASSERT_TRUE(book_->ConfirmDeleteFileDialog().IsShown());
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().Message(), "Are you sure you want to delete Storm?");
    EXPECT_TRUE(book_->RestoreGameDialog().IsShown());

    ClickOnElement(book_->ConfirmDeleteFileDialog().OKButton());
    EXPECT_FALSE(book_->ConfirmDeleteFileDialog().IsShown());
    EXPECT_TRUE(book_->RestoreGameDialog().IsShown());
    EXPECT_THAT(Titles(book_->RestoreGameDialog().Frame()), ElementsAre("Harbour"));
    // The delete was asked for in the restore dialog, yet the save dialog must drop the row too.
    EXPECT_THAT(Titles(book_->SaveGameDialog().Frame()), ElementsAre("Harbour"));
    EXPECT_EQ(book_->SaveGameDialog().TbTitle().Text(), "");
    // Asks the store, since rows could vanish from the dialogs while the record stayed on disk.
    EXPECT_EQ(Entities::SaveFile::SaveFiles().size(), 1u);
    // The dialog is still in use: the command line keeps away from the keyboard.
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
}

// A record the format cannot explain is listed as damaged, named in the question, and deleted with
// its own files.
TEST_F(BookDialogsTest, ADamagedRecordIsShownAsSuchAndCanBeDeleted) {
    Entities::SaveFile broken;
    broken.Filename = "brokenvea_v1_07e";
    // Writes the record file directly instead of through Save, so its content is plain text and no
    // proper record.
    Storage::StorageHandler::WriteTextFile(broken.RecordFilePath(), "broken");
    book_->RestoreGameDialog().Show();
    app_.RunPending();
    Controls::IODialog::File* damaged = nullptr;
    for (const auto& row : book_->RestoreGameDialog().Frame().Rows)
        if (row->Record().IsDamaged()) damaged = row.get();
    // Stops the test here if no row is damaged, because the pointer is used next. It is not
    // touched after the delete is confirmed, when the rows are refreshed.
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->TxtFilename().Text(), "Damaged saved game");
    ClickOnElement(damaged->DeleteButton());
    ASSERT_TRUE(book_->ConfirmDeleteFileDialog().IsShown());
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().Message(),
              "Are you sure you want to delete Damaged saved game?");
    ClickOnElement(book_->ConfirmDeleteFileDialog().OKButton());
    // Unordered, as two rows remain and the store's key order is not what is tested.
    EXPECT_THAT(Titles(book_->RestoreGameDialog().Frame()), UnorderedElementsAre("Harbour", "Storm"));
    EXPECT_EQ(Storage::StorageHandler::ReadTextFile(broken.RecordFilePath()), "");
}

TEST_F(BookDialogsTest, NoChangesNothing) {
    book_->SaveGameDialog().Show();
    app_.RunPending();
    // A refresh would wipe this text, as the test of the Yes answer shows, so finding it unchanged
    // later proves that No refreshed nothing.
    book_->SaveGameDialog().TbTitle().SetText("typed");
    ClickOnElement(Row(book_->SaveGameDialog(), "Harbour").DeleteButton());
    ASSERT_TRUE(book_->ConfirmDeleteFileDialog().IsShown());
    EXPECT_EQ(book_->ConfirmDeleteFileDialog().Message(), "Are you sure you want to delete Harbour?");
    ClickOnElement(book_->ConfirmDeleteFileDialog().CancelButton());
    EXPECT_THAT(Titles(book_->SaveGameDialog().Frame()), UnorderedElementsAre("Harbour", "Storm"));
    EXPECT_EQ(book_->SaveGameDialog().TbTitle().Text(), "typed");
    EXPECT_EQ(Entities::SaveFile::SaveFiles().size(), 2u);
    // A later answer without a request behind it deletes nothing.
    book_->ConfirmDeleteFileDialog().ConfirmAnswer.Raise(book_->ConfirmDeleteFileDialog(), {true});
    EXPECT_EQ(Entities::SaveFile::SaveFiles().size(), 2u);
}

} // namespace
} // namespace BookTests
