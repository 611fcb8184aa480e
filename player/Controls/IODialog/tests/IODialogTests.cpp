/*
 * Drives the save and restore dialogs through a headless host with simulated mouse and keyboard
 * input, over an in-memory store. The base fixture sets up the global player state, the store and
 * the input helpers; the two derived fixtures each add a dialog and record the events it raises. A
 * test usually stores some games, opens the dialog, clicks or types, and compares the recorded
 * events and the rows. Handlers also note the dialog's visibility and the wait count at the moment
 * of a request, which is how the order of steps is checked.
 */
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Entities/GameState.h"
#include "Helpers/HostPage.h"
#include "Storage/MemoryLocalStorage.h"
#include "toolkit/core/Border.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/Style.h"
#include "toolkit/headless/HeadlessApp.h"

#include "Storage/StorageHandler.h"
#include "tests/ResetPlayerState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls::IODialog {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The book as far as the running-game state needs one: setting a theme or hints goes nowhere.
class QuietBook final : public Current::BookLink {
public:
    void SetStoryAidPageArt(const std::string&) override {}
    void AddPageArtPage(const std::string&) override {}
    void AddHints(const std::string&) override {}
    void RestartGameInit() override {}
    void QuitGameInit() override {}
    void ShowManual() override {}
    void ShowStoryAidHints() override {}
    void GoTo(std::string_view) override {}
    void FlipTo(std::string_view) override {}
    void AddToPage(Controls::MorvanelBookPage&, toolkit::ElementPtr) override {}
};

class IODialogTest : public ::testing::Test {
protected:
    // The state set here is global, so it is reset first and then given values. Members with
    // initialisers exist before this body runs, so storage_ and book_ can already be handed out.
    IODialogTest() {
        ResetPlayerState();
        Settings::SaveGameDirectory = "VellamoreSaveFiles";
        Helpers::HostPage::SetScriptRunner(storage_);
        Current::Game::SetMorvanelBook(nullptr, &book_);
        // The running game's file name decides which stored games belong in the lists; the restore
        // test relies on this value in its keys.
        Current::Game::GameFileName = "vea_v1_07e";
    }
    ~IODialogTest() override {
        // The store is unhooked while storage_ still exists, since members are destroyed after
        // this body.
        Helpers::HostPage::SetScriptRunner(nullptr);
        ResetPlayerState();
    }

    // A saved game already in the store.
    static Entities::SaveFile Stored(std::string title, std::string description) {
        // Writes through the global store, so the fixture must have set the script runner. The
        // record is returned after saving, so a test can compare its Filename or look up its
        // files.
        Entities::SaveFile record;
        record.Title = std::move(title);
        record.Description = std::move(description);
        record.Save();
        // The bytes are arbitrary; the tests look at whether a state file exists, not at what it
        // holds.
        record.SaveState(std::vector<std::uint8_t>{1, 2, 3});
        return record;
    }
    // Clicks the centre of the element's bounds on the surface, as a user would, so the element
    // must be laid out and visible first. Pending work is run afterwards, so that its results can
    // be checked at once.
    void Click(const toolkit::Element& element) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(element);
        const toolkit::Point p{r.X + r.Width / 2, r.Y + r.Height / 2};
        app_.MouseMove(p);
        app_.Click(p);
        app_.RunPending();
    }
    void TypeInto(toolkit::TextBox& box, const std::string& text) {
        // The click gives the box the focus; the typed text goes wherever the focus is.
        Click(box);
        app_.TypeText(text);
        app_.RunPending();
    }
    // Reads the titles from the records, not from the text on screen, so a row with an empty title
    // shows up as an empty string.
    std::vector<std::string> RowTitles(const DialogFrame& frame) const {
        std::vector<std::string> titles;
        for (const auto& row : frame.Rows)
            titles.push_back(row->Record().Title);
        return titles;
    }

    QuietBook book_;
    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    // The surface is larger than the 640 x 480 panel, so the whole dialog can be reached by
    // clicks.
    toolkit::headless::HeadlessApp app_{{900, 650}};
    // Counts the ShowWait calls of the dialog under test; the derived fixtures increase it.
    int waitShown_ = 0;
};

class SaveDialogTest : public IODialogTest {
protected:
    SaveDialogTest() {
        dialog_->ShowWait = [this] { ++waitShown_; };
        // Adds one entry to each of the three vectors per request, so equal indexes describe the
        // same request. Visibility and wait count are sampled here because they could have changed
        // by the time the test looks.
        dialog_->SaveRequest += [this](Save& sender, const Save::SaveEventArgs& e) {
            requests_.push_back(e.SaveFile);
            shownWhenRequested_.push_back(sender.IsShown());
            waitWhenRequested_.push_back(waitShown_);
        };
        dialog_->DeleteRequest +=
            [this](Save&, const FileEventArgs& e) { deletes_.push_back(e.SaveFile.Title); };
        app_.Show(dialog_);
        app_.RunPending();
    }
    void Open() {
        dialog_->Show();
        app_.RunPending();
    }

    // Created after the base fixture's constructor has run, so the list read in the dialog's own
    // constructor already goes to the in-memory store.
    std::shared_ptr<Save> dialog_ = std::make_shared<Save>();
    std::vector<std::optional<Entities::SaveFile>> requests_;
    std::vector<bool> shownWhenRequested_;
    std::vector<int> waitWhenRequested_;
    std::vector<std::string> deletes_;
};

TEST_F(SaveDialogTest, OpensWithItsTextsTheFreeSpaceAndTheListReadAgain) {
    EXPECT_FALSE(dialog_->IsShown());
    // The dialog was built before these games were stored, so they can appear only if Show reads
    // the list again.
    Stored("Harbour", "at the quay");
    Stored("Lamp room", "");
    Open();
    EXPECT_TRUE(dialog_->IsShown());
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    EXPECT_EQ(app_.TextOf("DialogTitle"), "Save Game");
    // The free figure equals the total although two games are stored. Because kilobytes are
    // rounded down, even one byte taken off would show as 5119K.
    EXPECT_EQ(app_.TextOf("MemoryText"), "Free: 5120K / 5120K");
    EXPECT_EQ(app_.TextOf("TxtTitle"), "Title");
    EXPECT_EQ(app_.TextOf("BtnSave"), "Save");
    EXPECT_EQ(app_.TextOf("BtnCancel"), "Cancel");
    EXPECT_EQ(app_.TextOf("BtnIncreaseStorageSpace"), "Increase Storage Space");
    EXPECT_THAT(RowTitles(dialog_->Frame()), ElementsAre("Harbour", "Lamp room"));
    EXPECT_EQ(app_.BoundsOf("LayoutRoot").Width, 640);
    EXPECT_EQ(app_.BoundsOf("LayoutRoot").Height, 480);

    // Hide has to give the keyboard back to the command line, undoing what Show did.
    dialog_->Hide();
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(SaveDialogTest, WithTheThemesViewerStyleTheListStillFillsItsRowAndEachRowTheList) {
    // The theme's viewer style gives the viewer its frame and bars; where the viewer stands is the
    // dialog's own layout.
    auto style = std::make_shared<toolkit::Style>();
    style->Setters = [](toolkit::Element& e) {
        if (auto* viewer = e.As<toolkit::ScrollViewer>()) {
            viewer->SetBorderThickness(1);
            viewer->SetVerticalScrollBarVisibility(toolkit::ScrollBarVisibility::Visible);
        }
    };
    // The style must be registered before the dialog is built, because the frame applies it in its
    // constructor. That is why the test makes a second dialog instead of using dialog_.
    app_.GetHost().Resources().Add("ScrollViewerStyle1", toolkit::StylePtr(style));
    Stored("Harbour", "at the quay");
    auto styled = std::make_shared<Save>();
    app_.Show(styled);
    styled->Show();
    app_.RunPending();
    const toolkit::Rect list =
        toolkit::headless::HeadlessApp::SurfaceBounds(*styled->Frame().FilesListScrollViewer);
    // The viewer has a margin of 4 on each side of the 640-pixel panel.
    EXPECT_EQ(list.Width, 640 - 8);
    // The rows above and below take 40 + 50 + 40 pixels, so the list's row is 350 high and the
    // viewer 342 after its margins.
    EXPECT_GT(list.Height, 300);
    // A row that shrank to the width of its short texts would fall well below this.
    EXPECT_GT(toolkit::headless::HeadlessApp::SurfaceBounds(*styled->Frame().Rows.at(0)).Width, 500);
}

// The text boxes wear the platform's white face and grey edge themselves, framed by nothing else.
TEST_F(SaveDialogTest, TheTextBoxesHaveTheirOwnFaceAndEdge) {
    Open();
    for (const toolkit::TextBox* box : {&dialog_->TbTitle(), &dialog_->TbDescription()}) {
        ASSERT_TRUE(box->Background());
        EXPECT_EQ(box->Background()->SolidColor, toolkit::Colors::White);
        ASSERT_TRUE(box->BorderBrush());
        EXPECT_EQ(box->BorderBrush()->SolidColor, toolkit::Color::FromUInt(0xFF808080));
        EXPECT_EQ(box->BorderThickness(), toolkit::Thickness(1));
        // The cast gives null when the parent is not a Border, which shows that no extra frame was
        // put around the box.
        EXPECT_EQ(dynamic_cast<const toolkit::Border*>(box->Parent()), nullptr);
    }
}

TEST_F(SaveDialogTest, ABlankTitleIsRefusedSilently) {
    // Spaces, and the no-break and other Unicode spaces a reader can type or paste.
    for (const char* blank : {"   ", "\u00A0\u00A0", "\u2002\u3000 \u202F"}) {
        // From the second round on the dialog is still open; showing it again empties the title
        // box, so the box holds only this round's blanks.
        Open();
        TypeInto(dialog_->TbTitle(), blank);
        Click(dialog_->BtnSave());
        EXPECT_THAT(requests_, IsEmpty()) << blank;
        EXPECT_TRUE(dialog_->IsShown());
        // The refused text stays in the box as it was typed, not trimmed.
        EXPECT_EQ(dialog_->TbTitle().Text(), blank);
        EXPECT_EQ(waitShown_, 0);
    }
}

TEST_F(SaveDialogTest, SaveHidesShowsTheWaitAndRequestsARecordOfTheRunningGame) {
    // Each of these globals must turn up unchanged in the requested record, so they get distinct
    // values.
    Current::Game::StoryTitle = "Vellamore";
    Current::Game::Chapter = "Chapter 1: The Dark Lamp";
    Current::Game::SetThemeID("Theme_Harbour");
    Current::Game::SetHints("<hints/>");
    Current::Game::GameState().LumoXmlAdd("<paragraph>&gt;look</paragraph>");
    Open();
    // The blanks around both texts are there to be trimmed by OnSave.
    TypeInto(dialog_->TbTitle(), "  Harbour ");
    TypeInto(dialog_->TbDescription(), " before the storm  ");
    // Taken just before the click, so the record's time can be compared without knowing it
    // exactly.
    const Entities::DateTime before = Entities::DateTime::Now();
    Click(dialog_->BtnSave());

    ASSERT_THAT(requests_, SizeIs(1));
    ASSERT_TRUE(requests_[0].has_value());
    const Entities::SaveFile& record = *requests_[0];
    EXPECT_EQ(record.Title, "Harbour");
    EXPECT_EQ(record.Description, "before the storm");
    // The dialog leaves Filename and Transcript unset, so both are expected empty.
    EXPECT_EQ(record.Filename, "");
    EXPECT_GE(record.SaveTime, before);
    EXPECT_EQ(record.GameFileVersion, "vea_v1_07e");
    EXPECT_EQ(record.LumoXml, "<paragraph>&gt;look</paragraph>");
    EXPECT_EQ(record.Transcript, "");
    EXPECT_EQ(record.StoryTitle, "Vellamore");
    EXPECT_EQ(record.Chapter, "Chapter 1: The Dark Lamp");
    EXPECT_EQ(record.Theme, "Theme_Harbour");
    EXPECT_EQ(record.Hints, "<hints/>");
    // These two lines prove the order: at the time of the request the dialog was already hidden
    // and the wait had been called once.
    EXPECT_THAT(shownWhenRequested_, ElementsAre(false));
    EXPECT_THAT(waitWhenRequested_, ElementsAre(1));
}

// No theme, hints or story title is set in this test, so the record must carry empty strings and
// saving must still work.
TEST_F(SaveDialogTest, BeforeTheStoryNamedThemeOrHintsTheRecordKeepsThemEmpty) {
    Open();
    TypeInto(dialog_->TbTitle(), "Early");
    Click(dialog_->BtnSave());
    ASSERT_THAT(requests_, SizeIs(1));
    EXPECT_EQ(requests_[0]->Theme, "");
    EXPECT_EQ(requests_[0]->Hints, "");
    EXPECT_EQ(requests_[0]->StoryTitle, "");
}

TEST_F(SaveDialogTest, CancelHidesAndRequestsNothingWithoutTheWait) {
    Open();
    // A valid title is typed first, to show that Cancel drops it and requests an empty optional
    // all the same.
    TypeInto(dialog_->TbTitle(), "Harbour");
    Click(dialog_->BtnCancel());
    ASSERT_THAT(requests_, SizeIs(1));
    EXPECT_FALSE(requests_[0].has_value());
    EXPECT_FALSE(dialog_->IsShown());
    EXPECT_EQ(waitShown_, 0);
}

TEST_F(SaveDialogTest, ARowClickTakesItsTitleAndDescriptionSoSaveOverwritesThatGame) {
    const Entities::SaveFile harbour = Stored("Harbour", "at the quay");
    Stored("Lamp room", "high up");
    Open();
    Click(dialog_->Frame().Rows.at(0)->MainButton());
    // Picking a row fills the boxes and requests nothing until Save is clicked.
    EXPECT_THAT(requests_, IsEmpty());
    EXPECT_EQ(dialog_->TbTitle().Text(), "Harbour");
    EXPECT_EQ(dialog_->TbDescription().Text(), "at the quay");

    // The typed text is expected to take the place of "at the quay", not to be added to it; the
    // row read at the end must show it alone.
    TypeInto(dialog_->TbDescription(), "after the storm");
    Click(dialog_->BtnSave());
    ASSERT_THAT(requests_, SizeIs(1));
    // The dialog only asks for the save, so the test does the subscriber's part and writes the
    // record itself.
    Entities::SaveFile record = *requests_[0];
    record.Save();
    record.SaveState(std::vector<std::uint8_t>{9});
    EXPECT_FALSE(Storage::StorageHandler::ReadBinaryFile(harbour.BinaryStoryFilePath()))
        << "the save it replaces is gone";

    // The replacing save has keys of its own, which the store lists after the others.
    Open();
    EXPECT_THAT(RowTitles(dialog_->Frame()), ElementsAre("Lamp room", "Harbour"));
    EXPECT_EQ(dialog_->Frame().Rows[1]->Record().Description, "after the storm");
}

TEST_F(SaveDialogTest, IncreaseStorageSpaceOnlyEmptiesTheEntriesAndRereadsTheList) {
    Open();
    TypeInto(dialog_->TbTitle(), "Harbour");
    TypeInto(dialog_->TbDescription(), "quay");
    // Stored while the dialog is open, so the row can appear only if the button rereads the list.
    Stored("Storm", "");
    Click(dialog_->BtnIncreaseStorageSpace());
    EXPECT_EQ(dialog_->TbTitle().Text(), "");
    EXPECT_EQ(dialog_->TbDescription().Text(), "");
    EXPECT_THAT(RowTitles(dialog_->Frame()), ElementsAre("Storm"));
    EXPECT_THAT(requests_, IsEmpty());
    EXPECT_TRUE(dialog_->IsShown());
}

TEST_F(SaveDialogTest, TheDeleteGlyphAsksForTheDeleteAndTheDialogStaysOpen) {
    Stored("Harbour", "");
    Open();
    Click(dialog_->Frame().Rows.at(0)->DeleteButton());
    EXPECT_THAT(deletes_, ElementsAre("Harbour"));
    EXPECT_TRUE(dialog_->IsShown());
    EXPECT_THAT(requests_, IsEmpty());
    // The game is still in the store: the glyph raises the event, and deleting is up to the
    // subscriber.
    EXPECT_THAT(Entities::SaveFile::SaveFiles(), SizeIs(1));
}

// Mirrors the save fixture for the restore dialog, with the same three vectors filled together,
// one entry per request.
class RestoreDialogTest : public IODialogTest {
protected:
    RestoreDialogTest() {
        dialog_->ShowWait = [this] { ++waitShown_; };
        dialog_->RestoreRequest += [this](Restore& sender, const Restore::RestoreEventArgs& e) {
            requests_.push_back(e.SaveFile);
            shownWhenRequested_.push_back(sender.IsShown());
            waitWhenRequested_.push_back(waitShown_);
        };
        dialog_->DeleteRequest +=
            [this](Restore&, const FileEventArgs& e) { deletes_.push_back(e.SaveFile.Title); };
        app_.Show(dialog_);
        app_.RunPending();
    }
    void Open() {
        dialog_->Show();
        app_.RunPending();
    }

    std::shared_ptr<Restore> dialog_ = std::make_shared<Restore>();
    std::vector<std::optional<Entities::SaveFile>> requests_;
    std::vector<bool> shownWhenRequested_;
    std::vector<int> waitWhenRequested_;
    std::vector<std::string> deletes_;
};

TEST_F(RestoreDialogTest, ListsOnlyTheRunningStorysSavesAndABrokenRecordAsAnEmptyRow) {
    Stored("Harbour", "at the quay");
    // These two entries go straight into the store. The first names another game file than the
    // running one and must be left out; the second names the running one but has broken content,
    // and must still give a row.
    storage_->Items.emplace_back("VEA_VellamoreSaveFiles\\oldother_story.lvt", "oldother_story|Other||");
    storage_->Items.emplace_back("VEA_VellamoreSaveFiles\\brokenvea_v1_07e.lvt", "broken");
    Open();
    EXPECT_EQ(app_.TextOf("DialogTitle"), "Restore Game");
    EXPECT_EQ(app_.TextOf("MemoryText"), "Free: 5120K / 5120K");
    EXPECT_THAT(RowTitles(dialog_->Frame()), ElementsAre("Harbour", ""));
    const File& harbour = *dialog_->Frame().Rows[0];
    // Both rows contain an element of this name; the text expected is that of the first row.
    EXPECT_EQ(app_.TextOf("TxtFilename"), "Harbour");
    EXPECT_EQ(app_.TextOf("TxtDescription"), "at the quay");
    EXPECT_EQ(harbour.Record().Description, "at the quay");
    EXPECT_EQ(dialog_->Frame().Rows[1]->Record().Description, "");
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
}

TEST_F(RestoreDialogTest, ARowClickShowsTheWaitAndRequestsItsRecordWhileTheDialogStaysOpen) {
    const Entities::SaveFile harbour = Stored("Harbour", "at the quay");
    Open();
    Click(dialog_->Frame().Rows.at(0)->MainButton());
    ASSERT_THAT(requests_, SizeIs(1));
    ASSERT_TRUE(requests_[0].has_value());
    // The file name shows that the request carries the stored game itself, not merely one with the
    // same title.
    EXPECT_EQ(requests_[0]->Filename, harbour.Filename);
    EXPECT_EQ(requests_[0]->Title, "Harbour");
    // Unlike a save, a restore request is raised while the dialog is still open; the wait has been
    // called by then.
    EXPECT_THAT(shownWhenRequested_, ElementsAre(true));
    EXPECT_THAT(waitWhenRequested_, ElementsAre(1));
    EXPECT_TRUE(dialog_->IsShown());
}

TEST_F(RestoreDialogTest, CancelHidesThenRequestsNothing) {
    Stored("Harbour", "");
    Open();
    Click(dialog_->BtnCancel());
    ASSERT_THAT(requests_, SizeIs(1));
    EXPECT_FALSE(requests_[0].has_value());
    // Cancel hides the dialog before raising the request, so the handler must have seen it closed.
    EXPECT_THAT(shownWhenRequested_, ElementsAre(false));
    EXPECT_EQ(waitShown_, 0);
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(RestoreDialogTest, DeleteGlyphRequestsADeleteAndARefreshInsideAClickIsSafe) {
    Stored("Harbour", "");
    Stored("Storm", "");
    // A subscriber that deletes and refreshes at once, from inside the row's own click.
    dialog_->DeleteRequest += [this](Restore&, const FileEventArgs& e) {
        // The refresh that follows replaces the very row whose click is still running. The event
        // carries its own copy of the record, so e.SaveFile does not depend on that row.
        e.SaveFile.Delete();
        dialog_->Refresh();
    };
    Open();
    Click(dialog_->Frame().Rows.at(1)->DeleteButton());
    // The fixture's recording handler is subscribed as well, so the title is noted even though
    // this test adds a second subscriber.
    EXPECT_THAT(deletes_, ElementsAre("Storm"));
    EXPECT_THAT(RowTitles(dialog_->Frame()), ElementsAre("Harbour"));
    EXPECT_TRUE(dialog_->IsShown());
    // Runs whatever is still queued, so that a late use of the replaced rows would show up within
    // this test.
    app_.RunPending();
}

// Stands outside the fixtures because the store must be unavailable before the dialogs are built;
// their constructors already read the list.
TEST(IODialogWithoutStorage, ListsAreEmptyWhenTheStoreIsUnavailable) {
    ResetPlayerState();
    auto storage = std::make_shared<Storage::MemoryLocalStorage>();
    storage->Available = false;
    Helpers::HostPage::SetScriptRunner(storage);
    toolkit::headless::HeadlessApp app;
    auto save = std::make_shared<Save>();
    auto restore = std::make_shared<Restore>();
    // Neither dialog is shown in the app, since only the rows are examined and no layout or input
    // is needed.
    save->Show();
    restore->Show();
    EXPECT_THAT(save->Frame().Rows, IsEmpty());
    EXPECT_THAT(restore->Frame().Rows, IsEmpty());
    // There is no fixture destructor here, so the global state is put back by hand for the tests
    // that follow.
    Helpers::HostPage::SetScriptRunner(nullptr);
    ResetPlayerState();
}

} // namespace
} // namespace Morvanel::UI::Controls::IODialog
