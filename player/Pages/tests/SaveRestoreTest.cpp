#include "PagesFixture.h"

#include "Controls/Book/BookCover.h"
#include "Controls/IODialog/Restore.h"
#include "Controls/IODialog/Save.h"
#include "Controls/MorePrompt/Wait.h"
#include "Controls/StoryAid/StoryAid.h"
#include "Controls/StoryAid/Topic.h"
#include "Controls/TableOfContent/Confirm.h"
#include "Controls/UserSettings/FontPicker.h"
#include "Controls/UserSettings/UserSettingsForm.h"
#include "Current/TableOfContentAction.h"
#include "Entities/SaveFile.h"
#include "Pages/PersistingStream.h"
#include "Storage/StorageHandler.h"
#include "toolkit/core/ComboBox.h"
#include "toolkit/core/TextBlock.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The page's local storage with writes of saved-game states refused, as a full storage refuses them.
class StatesRefused final : public Helpers::ScriptRunner {
public:
    explicit StatesRefused(std::shared_ptr<Storage::MemoryLocalStorage> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (Refusing && snippet == "localStorage.setItem($0, $1)" && args[0].ends_with(".lvq"))
            throw Helpers::ScriptError("QuotaExceededError: The quota has been exceeded.");
        return inner_->Run(snippet, args);
    }
    bool Refusing = true;

private:
    std::shared_ptr<Storage::MemoryLocalStorage> inner_;
};

class SaveRestoreTest : public PagesFixture {
protected:
    Controls::IODialog::Save& SaveDialog() { return Story().Book().SaveGameDialog(); }
    Controls::IODialog::Restore& RestoreDialog() { return Story().Book().RestoreGameDialog(); }

    void StartAtTheCommandLine() {
        Start();
        ASSERT_TRUE(BeginGame());
        ASSERT_TRUE(ReachLine());
    }
    void Play(const std::string& command) {
        Type(command);
        ASSERT_TRUE(ReachLine()) << command;
    }
    // "save", then a title typed into the save dialog and its Save button.
    void SaveAs(const std::string& title) {
        SubmitSave(title);
        ASSERT_TRUE(ReachLine());
    }
    // "save", the title typed into the dialog and its Save button; the story's answer is not awaited.
    void SubmitSave(const std::string& title) {
        Type("save");
        ASSERT_TRUE(SaveDialog().IsShown());
        ClickOn(SaveDialog().TbTitle());
        app_.TypeText(title);
        ClickOn(SaveDialog().BtnSave());
    }
    // "restore", then the row of the saved game with that title.
    void RestoreFrom(const std::string& title) {
        Type("restore");
        ASSERT_TRUE(RestoreDialog().IsShown());
        for (const auto& row : RestoreDialog().Frame().Rows)
            if (row->Record().Title == title) {
                ClickOn(row->MainButton());
                break;
            }
        ASSERT_TRUE(ReachLine());
    }
    // At the story's own quit question (a key request), "Start a New Game" and "Save Game?" Yes.
    void RestartAtTheQuitQuestionSavingFirst() {
        StartAtTheCommandLine();
        Type("quit");
        ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
        ClickOn("BookmarkTOC");
        ClickOn("BtnStartNewGame");
        ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
        ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().OKButton());
    }
    // What the story said since `from` (its replies stand in the transcript).
    std::string SaidSince(std::size_t from) const {
        return Current::Game::GameState().LumoXml().substr(from);
    }
    std::size_t Said() const { return Current::Game::GameState().LumoXml().size(); }

    // The texts of the story page's scroller, one per block.
    std::string ScrollerText() {
        std::string out;
        const auto* panel = Story().Document().Feeder().HostStackPanel();
        if (panel) Collect(*panel, out);
        return out;
    }
    static void Collect(const toolkit::Element& e, std::string& out) {
        if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(&e)) out += text->Text() + "\n";
        for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
            if (const toolkit::Element* child = e.VisualChild(i)) Collect(*child, out);
    }
    // The text of every history page.
    std::string HistoryText() {
        std::string out;
        for (const auto& p : Story().Book().Pages())
            if (p->PageID() == "BackPage" && p->PageScrollViewer().Content())
                Collect(*p->PageScrollViewer().Content(), out);
        return out;
    }
    // "restore" and the one row of the list, damaged, pressed: the restore is refused and the game,
    // its place and its transcript stay as they were.
    void RestoreTheDamagedRow() {
        const std::string location = Current::Game::Location;
        const std::string transcript = Current::Game::GameState().LumoXml();
        Type("restore");
        ASSERT_TRUE(RestoreDialog().IsShown());
        ASSERT_THAT(RestoreDialog().Frame().Rows, SizeIs(1));
        const auto& row = RestoreDialog().Frame().Rows.front();
        ASSERT_TRUE(row->Record().IsDamaged());
        ClickOn(row->MainButton());
        ASSERT_TRUE(ReachLine());
        EXPECT_THAT(SaidSince(transcript.size()), HasSubstr("Restore failed."));
        EXPECT_TRUE(Current::Game::GameState().LumoXml().starts_with(transcript));
        EXPECT_EQ(Current::Game::Location, location);
        EXPECT_TRUE(Logged("[VEA] Restore refused: the saved game is damaged"));
    }
    std::vector<std::string> SaveKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : storage_->Items)
            if (key.starts_with("VEA_VellamoreSaveFiles\\")) keys.push_back(key);
        return keys;
    }
};

TEST_F(SaveRestoreTest, AGameSavedAndRestoredThroughThePageComesBackWithItsBook) {
    StartAtTheCommandLine();
    Play("north");
    const std::string savedLocation = Current::Game::Location;
    const std::string savedChapter = Current::Game::Chapter;
    std::size_t from = Said();
    SaveAs("On the quay");
    EXPECT_THAT(SaidSince(from), HasSubstr("Ok."));
    EXPECT_FALSE(SaveDialog().IsShown());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    EXPECT_THAT(SaveKeys(), SizeIs(2));
    EXPECT_TRUE(Logged("[VEA] Saved "));
    const std::vector<Entities::SaveFile> saves = Entities::SaveFile::SaveFiles();
    ASSERT_THAT(saves, SizeIs(1));
    EXPECT_EQ(saves[0].Title, "On the quay");
    EXPECT_EQ(saves[0].Chapter, savedChapter);
    EXPECT_THAT(saves[0].LumoXml, HasSubstr("&gt;north</paragraph>"));
    // The transcript as it stood when the story was asked to save.
    EXPECT_TRUE(saves[0].LumoXml.ends_with("<paragraph>&gt;save</paragraph>"));

    Play("south");
    ASSERT_NE(Current::Game::Location, savedLocation);
    EXPECT_THAT(ScrollerText(), HasSubstr(">south"));

    from = Said();
    RestoreFrom("On the quay");
    EXPECT_FALSE(RestoreDialog().IsShown());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    EXPECT_EQ(Current::Game::Location, savedLocation);
    // The transcript is the saved one again, with what the restored story said after it.
    const std::string& transcript = Current::Game::GameState().LumoXml();
    EXPECT_TRUE(transcript.starts_with(saves[0].LumoXml));
    EXPECT_THAT(transcript, Not(HasSubstr("&gt;south</paragraph>")));
    // The story page shows the replayed game: no text of the game that went on after the save, and
    // the restored story's reply; the history pages hold the replayed opening.
    EXPECT_THAT(ScrollerText(), Not(HasSubstr(">south")));
    EXPECT_THAT(ScrollerText(), HasSubstr(savedLocation));
    EXPECT_THAT(HistoryText(), HasSubstr("The island of"));
    EXPECT_THAT(HistoryText(), Not(HasSubstr(">south")));
    const toolkit::Element* scroller = Story().Document().Feeder().Scroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_NE(scroller->Parent(), nullptr) << "the scroller is still on the story page";
    // The reader still looks at the story spread, with the restored game on it.
    EXPECT_EQ(Current::Game::LeftPageIndex, Story().Book().GetFirstPageWithPageID("Story")->BookPageIndex);
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
    EXPECT_THAT(console_.Lines, Contains(AllOf(StartsWith("[VEA] Restored "),
                                               EndsWith(" bytes from " + saves[0].BinaryStoryFilePath()))));

    // The restored game plays on.
    Play("south");
    EXPECT_NE(Current::Game::Location, savedLocation);
}

// A game saved by the player as it was before the story's printed text was kept apart from markup
// (its transcript holds the replies as that player stored them) restores with its book as it was then.
TEST_F(SaveRestoreTest, AGameSavedByTheEarlierPlayerRestoresWithItsBookAsItWas) {
    const std::filesystem::path data(VELLAMORE_PAGES_TEST_DATA_DIR);
    const std::string key = "VEA_VellamoreSaveFiles\\58f60409-dc01-48fa-af40-278dd39edccavea_v1_07e";
    storage_->Items.emplace_back(key + ".lvt", ReadFile(data / "saved-game.lvt"));
    storage_->Items.emplace_back(key + ".lvq", ReadFile(data / "saved-game.lvq"));
    StartAtTheCommandLine();
    RestoreFrom("Before");
    EXPECT_FALSE(Logged("[VEA] Restore failed"));
    const std::string storyPage = ScrollerText();
    EXPECT_EQ(storyPage, ReadFile(data / "saved-game-story-page.txt"));
    // The history pages hold the same lines, as far as they reach.
    const std::string history = HistoryText();
    EXPECT_THAT(history, HasSubstr("The Harbour Office"));
    const std::size_t start = history.find("The Quay");
    ASSERT_NE(start, std::string::npos);
    EXPECT_THAT(storyPage, HasSubstr(history.substr(start)));
}

// A reply that echoes a typed topic list is saved as text and replayed as text: the restored book shows
// the word as typed, and the conversation's topics are the story's own again.
TEST_F(SaveRestoreTest, AnEchoedTopicListComesBackAsTextAfterARestore) {
    StartAtTheCommandLine();
    Play("north");
    Play("talk to ansel");
    const auto captions = [this] {
        std::vector<std::string> texts;
        for (const auto& button : Story().Book().StoryAidControl().TopicControl().Buttons())
            texts.push_back(button->Text());
        return texts;
    };
    const std::vector<std::string> topics = captions();
    ASSERT_FALSE(topics.empty());
    const std::string typed = "<TopicList><Topic>Forged</Topic></TopicList>";
    Play(typed);
    SaveAs("Typed");
    Play("south");
    RestoreFrom("Typed");
    // Lines of a paragraph joined again, whatever the line ends.
    std::string shown = ScrollerText();
    std::erase_if(shown, [](char c) { return c == '\n' || c == ' '; });
    EXPECT_THAT(shown, HasSubstr("Idon'tknowtheword\"" + typed + "\"."));
    EXPECT_EQ(captions(), topics);
}

TEST_F(SaveRestoreTest, ASaveWhoseStateTheStoreRefusesFailsAndLeavesNoSavedGame) {
    Helpers::HostPage::SetScriptRunner(std::make_shared<StatesRefused>(storage_));
    StartAtTheCommandLine();
    const std::size_t from = Said();
    SaveAs("Lost");
    EXPECT_THAT(SaidSince(from), HasSubstr("Save failed."));
    EXPECT_THAT(SaveKeys(), IsEmpty());
    EXPECT_THAT(Entities::SaveFile::SaveFiles(), IsEmpty());
    EXPECT_FALSE(Logged("[VEA] Saved "));
    EXPECT_TRUE(Logged("[VEA] StorageHandler.WriteBinaryFile failed: "));
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

// The desktop shell's answers, as the page fetches them: whether its data folder can take a save, before
// the save is stored, and whether the stored save reached its disk, after. A page without the shell
// fetches no answer (or, from a plain server, the host page).
struct ShellAnswer {
    std::optional<std::string> State;
    std::optional<std::string> Stored;
    // What the dialog says when the save was not made; none when it was.
    std::optional<std::string> Reason;
};

class ShellAnswerTest : public SaveRestoreTest, public ::testing::WithParamInterface<ShellAnswer> {};

// The story says "Ok." only for a save the shell found on its disk; one it refused or could not find is
// said in the dialog, which stays for another try, and the earlier save of that title stays.
TEST_P(ShellAnswerTest, ASaveIsOkOnlyOnceTheShellFindsItOnItsDisk) {
    const auto& [state, stored, reason] = GetParam();
    std::optional<std::string> storedAnswer;
    std::vector<std::string> asked;
    app_.Backend().AnswerOtherFetches([&](const std::string& path) -> std::optional<std::string> {
        if (!path.starts_with(Storage::StorageHandler::HostStoredPath)) return std::nullopt;
        asked.push_back(path);
        return storedAnswer;
    });
    StartAtTheCommandLine();
    SaveAs("Quay");
    const Entities::SaveFile earlier = Entities::SaveFile::SaveFiles().at(0);
    console_.Lines.clear();
    if (state) app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath), *state);
    storedAnswer = stored;
    asked.clear();

    const std::size_t from = Said();
    SubmitSave("Quay");
    Settle();
    if (reason) {
        ASSERT_TRUE(SaveDialog().IsShown());
        EXPECT_EQ(SaveDialog().Frame().Notice->Text(), "The game was not saved: " + *reason + ".");
        EXPECT_EQ(SaveDialog().Frame().FilesList->Children().IndexOf(*SaveDialog().Frame().Notice), 0);
        EXPECT_FALSE(Story().WaitControl().IsWanted());
        ClickOn(SaveDialog().BtnCancel());
    }
    ASSERT_TRUE(ReachLine());
    const bool saved = !reason;
    EXPECT_EQ(Logged("[VEA] Saved "), saved);
    EXPECT_EQ(SaidSince(from).find("Save failed.") == std::string::npos, saved) << SaidSince(from);
    EXPECT_EQ(SaidSince(from).find("Ok.") != std::string::npos, saved) << SaidSince(from);
    const std::vector<Entities::SaveFile> listed = Entities::SaveFile::SaveFiles();
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_EQ(listed[0].Filename == earlier.Filename, !saved);
    EXPECT_THAT(SaveKeys(), SizeIs(2));
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    // The shell is asked about the new save's two files once they are stored, and only then; a page
    // without the shell (no answer of its words to the first question) has none to ask.
    const bool shellTakesIt = state == "writable";
    ASSERT_THAT(asked, SizeIs(shellTakesIt ? 1 : 0));
    if (shellTakesIt) {
        EXPECT_THAT(asked[0], HasSubstr("VEA_VellamoreSaveFiles%5C"));
        EXPECT_THAT(asked[0], HasSubstr(".lvq%7CVEA_VellamoreSaveFiles%5C"));
        EXPECT_TRUE(asked[0].ends_with(".lvt")) << asked[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShellAnswerTest,
    ::testing::Values(
        ShellAnswer{"unwritable", std::nullopt, "the storage cannot be written"},
        ShellAnswer{"unwritable: the disk is full (4 KiB free)", std::nullopt,
                    "the disk is full (4 KiB free)"},
        ShellAnswer{"writable", "stored", std::nullopt},
        ShellAnswer{"writable", "not stored: the disk is full", "the disk is full"},
        ShellAnswer{"writable", "not stored", "the saved game did not reach the disk"},
        // The shell said its disk takes the save, but its confirmation could not be fetched.
        ShellAnswer{"writable", std::nullopt,
                    "the desktop shell could not be asked whether the saved game reached the disk"},
        ShellAnswer{"writable", "<!DOCTYPE html>",
                    "the desktop shell could not be asked whether the saved game reached the disk"},
        ShellAnswer{std::nullopt, std::nullopt, std::nullopt},
        ShellAnswer{"<!DOCTYPE html>", "<!DOCTYPE html>", std::nullopt}));

// An answer of the shell that never comes (its helper process died with the request) does not leave
// the save waiting for ever: after the patience the dialog says the game was not saved, the earlier save
// of that title stays, and a later answer is not heard. Each of the two questions in turn.
TEST_F(SaveRestoreTest, AShellAnswerThatNeverComesIsASaveNotMade) {
    struct Case {
        const char* What;
        std::string_view Unanswered;
    };
    const Case cases[] = {{"whether the disk can take it", Storage::StorageHandler::HostStoragePath},
                          {"whether it reached the disk", Storage::StorageHandler::HostStoredPath}};
    StartAtTheCommandLine();
    SaveAs("Quay");
    const Entities::SaveFile earlier = Entities::SaveFile::SaveFiles().at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath), "writable");
        app_.Backend().AnswerOtherFetches([](const std::string& path) -> std::optional<std::string> {
            if (path.starts_with(Storage::StorageHandler::HostStoredPath)) return "stored";
            return std::nullopt;
        });
        const std::string unanswered(c.Unanswered);
        app_.Backend().LeaveUnanswered(
            [unanswered](const std::string& path) { return path.starts_with(unanswered); });
        const std::size_t from = Said();
        SubmitSave("Quay");
        Settle(11000); // the page awaits an answer for 10 s
        ASSERT_TRUE(SaveDialog().IsShown());
        EXPECT_EQ(SaveDialog().Frame().Notice->Text(),
                  "The game was not saved: the desktop shell did not answer within 10 seconds.");
        EXPECT_FALSE(Story().WaitControl().IsWanted());
        app_.Backend().LeaveUnanswered(nullptr);
        ClickOn(SaveDialog().BtnCancel());
        ASSERT_TRUE(ReachLine());
        EXPECT_THAT(SaidSince(from), HasSubstr("Save failed."));
        const std::vector<Entities::SaveFile> listed = Entities::SaveFile::SaveFiles();
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_EQ(listed[0].Filename, earlier.Filename);
        EXPECT_THAT(SaveKeys(), SizeIs(2));
    }
}

// A save that replaces an earlier one of its title removes that one once it is kept: the shell is asked
// whether the removal reached its disk, and a removal it still does not find there is made once more
// and asked again; one that never gets there is said above the dialogs' lists (it would come back).
TEST_F(SaveRestoreTest, TheRemovalOfAReplacedSaveIsConfirmedTriedAgainOrSaid) {
    struct Case {
        const char* What;
        std::vector<std::string> Answers; // the shell's answers about the removal, in turn
        bool Said;
    };
    const Case cases[] = {
        {"removed at once", {"removed"}, false},
        {"removed the second time", {"not removed: the disk is full", "removed"}, false},
        {"never removed", {"not removed: the disk is full", "not removed: the disk is full"}, true},
    };
    StartAtTheCommandLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SaveAs("Quay");
        std::vector<std::string> answers = c.Answers;
        std::vector<std::string> asked;
        app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath), "writable");
        app_.Backend().AnswerOtherFetches([&](const std::string& path) -> std::optional<std::string> {
            if (path.starts_with(Storage::StorageHandler::HostStoredPath)) return "stored";
            if (!path.starts_with("/.shell/removed/") || answers.empty()) return std::nullopt;
            asked.push_back(path);
            std::string answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        const std::string earlier = Entities::SaveFile::SaveFiles().at(0).Filename;
        console_.Lines.clear();
        SaveAs("Quay");
        Settle();
        EXPECT_TRUE(Logged("[VEA] Saved "));
        ASSERT_THAT(asked, SizeIs(c.Answers.size()));
        EXPECT_THAT(asked[0], HasSubstr("VEA_VellamoreSaveFiles%5C" + earlier));
        EXPECT_EQ(Logged("[VEA] Replaced save not removed: the disk is full"), c.Said);
        Type("save");
        ASSERT_TRUE(SaveDialog().IsShown());
        EXPECT_EQ(SaveDialog().Frame().Notice->Text(),
                  c.Said ? "The earlier game of this title could not be removed (the disk is full), so it "
                           "may be listed beside the new one."
                         : "");
        ClickOn(SaveDialog().BtnCancel());
        ASSERT_TRUE(ReachLine());
        app_.Backend().AnswerOtherFetches(nullptr);
        app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath), "");
    }
}

// A saved game is deleted only where the shell can write the change: while it refuses writes the row
// stays, the dialog says why, and the next start lists it as this one did (a deletion kept only in the
// web view's copy would come back).
TEST_F(SaveRestoreTest, ADeletionTheShellCannotKeepIsRefusedWithTheReason) {
    StartAtTheCommandLine();
    SaveAs("Quay");
    const auto deleteFirstRow = [this] {
        Type("restore");
        ASSERT_TRUE(RestoreDialog().IsShown());
        ASSERT_THAT(RestoreDialog().Frame().Rows, SizeIs(1));
        ClickOn(RestoreDialog().Frame().Rows.front()->DeleteButton());
        ASSERT_TRUE(Story().Book().ConfirmDeleteFileDialog().IsShown());
        ClickOn(Story().Book().ConfirmDeleteFileDialog().OKButton());
        Settle();
    };
    app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath),
                           "unwritable: the disk is full (4 KiB free)");
    deleteFirstRow();
    ASSERT_TRUE(RestoreDialog().IsShown());
    EXPECT_EQ(RestoreDialog().Frame().Notice->Text(),
              "The game was not deleted: the disk is full (4 KiB free).");
    EXPECT_THAT(RestoreDialog().Frame().Rows, SizeIs(1));
    EXPECT_THAT(Entities::SaveFile::SaveFiles(), SizeIs(1));
    EXPECT_THAT(SaveKeys(), SizeIs(2));
    EXPECT_TRUE(
        Logged("[VEA] Delete refused: the storage cannot be written now: the disk is full (4 KiB free)"));
    ClickOn(RestoreDialog().BtnCancel());
    ASSERT_TRUE(ReachLine());

    app_.Backend().AddFile(std::string(Storage::StorageHandler::HostStoragePath), "writable");
    deleteFirstRow();
    EXPECT_THAT(RestoreDialog().Frame().Rows, SizeIs(0));
    EXPECT_THAT(Entities::SaveFile::SaveFiles(), SizeIs(0));
    EXPECT_THAT(SaveKeys(), SizeIs(0));
    EXPECT_TRUE(RestoreDialog().Frame().Notice->Text().empty());
}

// What the shell says at the start about the saved games is on the cover as the reader starts, and
// stands above the list of both dialogs.
TEST_F(SaveRestoreTest, TheShellsWordAboutTheSavedGamesStandsInBothDialogs) {
    const std::string notice = "Your saved games could not be read, so they were kept aside and brought "
                               "back from a copy of 16 December 2026, 10:05.";
    app_.Backend().AddFile(std::string(Storage::StorageHandler::HostNoticePath), "notice: " + notice);
    Start();
    const toolkit::TextBlock& onCover = Story().Book().Cover().NoticeText();
    EXPECT_EQ(onCover.Text(), notice);
    EXPECT_TRUE(onCover.IsVisible());
    EXPECT_FALSE(Story().Book().Cover().IsOpen());
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    EXPECT_TRUE(Logged("[VEA] Storage notice: " + notice));
    Type("restore");
    ASSERT_TRUE(RestoreDialog().IsShown());
    EXPECT_EQ(RestoreDialog().Frame().Notice->Text(), notice);
    EXPECT_EQ(RestoreDialog().Frame().FilesList->Children().IndexOf(*RestoreDialog().Frame().Notice), 0);
    ClickOn(RestoreDialog().BtnCancel());
    ASSERT_TRUE(ReachLine());
    SaveAs("Quay");
    Type("save");
    ASSERT_TRUE(SaveDialog().IsShown());
    EXPECT_EQ(SaveDialog().Frame().Notice->Text(), notice);
    EXPECT_THAT(SaveDialog().Frame().Rows, SizeIs(1));
}

// A start after which nothing happened to the saved games shows no notice on the cover.
TEST_F(SaveRestoreTest, WithoutAWordFromTheShellTheCoverShowsNoNotice) {
    app_.Backend().AddFile(std::string(Storage::StorageHandler::HostNoticePath), "");
    Start();
    EXPECT_FALSE(Story().Book().Cover().NoticeText().IsVisible());
    EXPECT_TRUE(Story().Book().Cover().NoticeText().Text().empty());
}

TEST_F(SaveRestoreTest, AStateTheEngineRefusesLeavesTheBookAsItWas) {
    StartAtTheCommandLine();
    SaveAs("Quay");
    Play("look");
    // The state file now holds bytes that are no save container.
    const Entities::SaveFile record = Entities::SaveFile::SaveFiles().at(0);
    Storage::StorageHandler::WriteBinaryFile(record.BinaryStoryFilePath(),
                                             std::vector<std::uint8_t>{'N', 'O', 'P', 'E'});
    const std::string transcriptBefore = Current::Game::GameState().LumoXml();
    const std::size_t sectionsBefore = Story().Document().Sections().size();
    RestoreFrom("Quay");
    EXPECT_THAT(SaidSince(transcriptBefore.size()), HasSubstr("Restore failed."));
    EXPECT_TRUE(Current::Game::GameState().LumoXml().starts_with(transcriptBefore));
    EXPECT_GT(Story().Document().Sections().size(), sectionsBefore);
    EXPECT_THAT(ScrollerText(), HasSubstr(">look"));
    EXPECT_TRUE(Logged("[VEA] Restore failed: "));
    EXPECT_FALSE(Logged("[VEA] Restored "));
}

TEST_F(SaveRestoreTest, ARecordWithoutItsStateIsRefusedWithItsLine) {
    StartAtTheCommandLine();
    SaveAs("Quay");
    Storage::StorageHandler::DeleteFile(Entities::SaveFile::SaveFiles().at(0).BinaryStoryFilePath());
    const std::size_t from = Said();
    RestoreFrom("Quay");
    EXPECT_THAT(SaidSince(from), HasSubstr("Restore failed."));
    EXPECT_TRUE(Logged("[VEA] Restore: no binary data found"));
}

// A record whose text lost its fields is listed as damaged; pressing its row refuses the restore, as
// its text says, though its state is still there: the game and its book stay as they were.
TEST_F(SaveRestoreTest, ADamagedRowRefusesTheRestore) {
    StartAtTheCommandLine();
    SaveAs("Quay");
    const Entities::SaveFile record = Entities::SaveFile::SaveFiles().at(0);
    Storage::StorageHandler::WriteTextFile(record.RecordFilePath(), "cut|short");
    Play("north");
    ASSERT_NO_FATAL_FAILURE(RestoreTheDamagedRow());
    EXPECT_FALSE(RestoreDialog().IsShown());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
}

TEST_F(SaveRestoreTest, CancelledDialogsRefuseAndTakeTheWaitDown) {
    StartAtTheCommandLine();
    std::size_t from = Said();
    Type("save");
    ASSERT_TRUE(SaveDialog().IsShown());
    ClickOn(SaveDialog().BtnCancel());
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(SaidSince(from), HasSubstr("Save failed."));
    EXPECT_FALSE(Story().WaitControl().IsWanted());

    from = Said();
    Type("restore");
    ASSERT_TRUE(RestoreDialog().IsShown());
    ClickOn(RestoreDialog().BtnCancel());
    ASSERT_TRUE(ReachLine());
    EXPECT_THAT(SaidSince(from), HasSubstr("Restore failed."));
    EXPECT_FALSE(RestoreDialog().IsShown());
    EXPECT_FALSE(Story().WaitControl().IsWanted());
    EXPECT_THAT(SaveKeys(), IsEmpty());
}

TEST_F(SaveRestoreTest, WithoutLocalStorageNoDialogOpensAndTheStoryReportsTheFailure) {
    storage_->Available = false;
    StartAtTheCommandLine();
    for (const char* command : {"save", "restore"}) {
        const std::size_t from = Said();
        Play(command);
        EXPECT_FALSE(SaveDialog().IsShown()) << command;
        EXPECT_FALSE(RestoreDialog().IsShown()) << command;
        EXPECT_THAT(SaidSince(from),
                    HasSubstr(std::string(command) == "save" ? "Save failed." : "Restore failed."));
    }
    EXPECT_TRUE(Logged("[VEA] localStorage not available \u2014 save/load disabled"));
}

// "Start a New Game" after playing, "Save Game?" answered Yes: only a save that was stored restarts;
// a cancelled or failed one keeps the game, whose earlier saves are left as they were.
enum class SaveAnswer { Cancel, SaveRefused, Save };

class RestartAfterSaveTest : public SaveRestoreTest, public ::testing::WithParamInterface<SaveAnswer> {};

TEST_P(RestartAfterSaveTest, RestartsOnlyAfterAStoredSave) {
    const SaveAnswer answer = GetParam();
    const auto states = std::make_shared<StatesRefused>(storage_);
    states->Refusing = false;
    const auto hostPage = std::make_shared<ResettingPage>(states);
    Helpers::HostPage::SetScriptRunner(hostPage);
    StartAtTheCommandLine();
    SaveAs("Earlier");
    const std::vector<std::pair<std::string, std::string>> earlier = storage_->Items;
    Play("north");
    ClickOn("BookmarkTOC");
    ClickOn("BtnStartNewGame");
    ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().OKButton());
    ASSERT_TRUE(SaveDialog().IsShown());
    const std::size_t from = Said();
    if (answer == SaveAnswer::Cancel) {
        ClickOn(SaveDialog().BtnCancel());
    } else {
        states->Refusing = answer == SaveAnswer::SaveRefused;
        ClickOn(SaveDialog().TbTitle());
        app_.TypeText("Before the restart");
        ClickOn(SaveDialog().BtnSave());
    }
    Settle();
    if (answer == SaveAnswer::Save) {
        EXPECT_EQ(hostPage->Resets, 1);
        EXPECT_TRUE(Settings::IsRestartingGame());
        EXPECT_THAT(Entities::SaveFile::SaveFiles(), SizeIs(2));
        return;
    }
    EXPECT_EQ(hostPage->Resets, 0);
    EXPECT_FALSE(Settings::IsRestartingGame());
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    EXPECT_THAT(SaidSince(from), HasSubstr("Save failed."));
    EXPECT_EQ(storage_->Items, earlier) << "the earlier save is intact";
    // The reader is back at the running game's command line.
    ASSERT_TRUE(TurnToStory());
    ASSERT_TRUE(ReachLine());
    Play("south");
    EXPECT_THAT(ScrollerText(), HasSubstr(">south"));
    EXPECT_EQ(hostPage->Resets, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, RestartAfterSaveTest,
                         ::testing::Values(SaveAnswer::Cancel, SaveAnswer::SaveRefused, SaveAnswer::Save));

// "Start a New Game", "Save Game?" Yes while the story waits for a key (its own Y/N question): the
// save waits for the story's next line, no "yes" goes to the story or the transcript, and the
// restart happens once the save is stored.
TEST_F(SaveRestoreTest, ARestartAskedAtAKeyRequestSavesAtTheNextLineThenRestarts) {
    const auto hostPage = std::make_shared<ResettingPage>(storage_);
    Helpers::HostPage::SetScriptRunner(hostPage);
    ASSERT_NO_FATAL_FAILURE(RestartAtTheQuitQuestionSavingFirst());
    EXPECT_FALSE(SaveDialog().IsShown()) << "the story still waits for its key";
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Restart);
    ASSERT_TRUE(TurnToStory());
    app_.Key(toolkit::Keys::N);
    Settle();
    ASSERT_TRUE(SaveDialog().IsShown()) << "the story's next line asked for the save";
    ClickOn(SaveDialog().TbTitle());
    app_.TypeText("Before the restart");
    ClickOn(SaveDialog().BtnSave());
    Settle();
    EXPECT_EQ(hostPage->Resets, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
    EXPECT_THAT(Entities::SaveFile::SaveFiles(), SizeIs(1));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), Not(HasSubstr("&gt;yes")));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("&gt;save</paragraph>"));
    // Whatever the story asks while the host page reloads the player is not answered for the reader.
    Settle();
    EXPECT_THAT(Current::Game::GameState().LumoXml(), Not(HasSubstr("&gt;yes")));
    EXPECT_EQ(hostPage->Resets, 1);
}

// "Save Game?" Yes at the story's own quit question, then the reader answers it "Y": the story ends
// and can save nothing. The game is given back, and a restart asked again needs no save.
TEST_F(SaveRestoreTest, ARestartWaitingForASaveIsGivenBackWhenTheStoryEnds) {
    const auto hostPage = std::make_shared<ResettingPage>(storage_);
    Helpers::HostPage::SetScriptRunner(hostPage);
    ASSERT_NO_FATAL_FAILURE(RestartAtTheQuitQuestionSavingFirst());
    ASSERT_TRUE(TurnToStory());
    app_.Key('Y');
    Settle();
    ASSERT_TRUE(Story().IsEnded());
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    EXPECT_EQ(hostPage->Resets, 0);
    ClickOn("BookmarkTOC");
    ClickOn("BtnStartNewGame");
    EXPECT_FALSE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    EXPECT_EQ(hostPage->Resets, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
}

// Settings OK with a running game, "Save Game?" Yes, then Cancel in the save dialog: the game goes on
// and the form comes back with the reader's new choices, to be saved again or given up.
TEST_F(SaveRestoreTest, ASettingsRestartWhoseSaveIsCancelledShowsTheFormAgainWithTheChoices) {
    const auto hostPage = std::make_shared<ResettingPage>(storage_);
    Helpers::HostPage::SetScriptRunner(hostPage);
    StartAtTheCommandLine();
    Play("north");
    const std::string storedBefore = storage_->Item("VEA_VellamoreSettings").value_or("");
    ClickOn("BookmarkTOC");
    ClickOn("BtnSettings");
    auto& form = Story().Book().UserSettingsDialog();
    ASSERT_TRUE(form.IsShown());
    ASSERT_NO_FATAL_FAILURE(Choose(form.Row(1).FontSizeList(), "20"));
    ClickOn(form.OKButton());
    ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().OKButton());
    ASSERT_TRUE(SaveDialog().IsShown());
    ClickOn(SaveDialog().BtnCancel());
    Settle();
    EXPECT_EQ(hostPage->Resets, 0);
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    ASSERT_TRUE(form.IsShown()) << "the reader's choices are not dropped without a word";
    EXPECT_EQ(form.Row(1).GetFontDef().Size, 20);
    EXPECT_EQ(storage_->Item("VEA_VellamoreSettings").value_or(""), storedBefore);
    // Saved again, without saving the game this time: stored, and the player restarts.
    ClickOn(form.OKButton());
    ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().CancelButton());
    EXPECT_EQ(hostPage->Resets, 1);
    EXPECT_EQ(UserSettings::FontText().Size, 20);
    EXPECT_FALSE(Settings::IsRestartingGame());
}

// The record of a long game keeps its transcript packed. Damaged there (one reference back pointing
// one character off, or the record cut off inside a reference), the record is listed as damaged and
// its restore refused: the running game and its transcript stay as they were, and the next save
// stores the running game's own transcript.
enum class TranscriptDamage { ReferenceMoved, CutInsideAReference };

class DamagedTranscriptTest : public SaveRestoreTest,
                              public ::testing::WithParamInterface<TranscriptDamage> {};

TEST_P(DamagedTranscriptTest, TheRecordIsDamagedAndItsRestoreRefused) {
    StartAtTheCommandLine();
    for (int turn = 0; turn < 14; ++turn)
        Play(turn % 2 ? "south" : "north");
    ASSERT_GT(Said(), 4096u) << "the transcript is stored packed";
    SaveAs("Long game");
    const Entities::SaveFile saved = Entities::SaveFile::SaveFiles().at(0);
    std::string text = Storage::StorageHandler::ReadTextFile(saved.RecordFilePath());
    const std::size_t mark = text.find("\x01\x02");
    ASSERT_NE(mark, std::string::npos);
    std::size_t at = mark + 16;
    while (at + 1 < text.size() && !(text[at] == '\x01' && text[at + 1] != '\x01' && text[at - 1] != '\x01'))
        ++at;
    ASSERT_LT(at + 6, text.size()) << "a reference back";
    if (GetParam() == TranscriptDamage::ReferenceMoved)
        text[at + 3] = text[at + 3] == '0' ? '1' : '0';
    else
        text.resize(at + 2);
    Storage::StorageHandler::WriteTextFile(saved.RecordFilePath(), text);
    Play("north");
    Play("south");
    const std::string transcript = Current::Game::GameState().LumoXml();
    ASSERT_NO_FATAL_FAILURE(RestoreTheDamagedRow());
    SaveAs("After");
    for (const Entities::SaveFile& record : Entities::SaveFile::SaveFiles())
        if (record.Title == "After") {
            EXPECT_TRUE(record.LumoXml.starts_with(transcript));
        }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedTranscriptTest,
                         ::testing::Values(TranscriptDamage::ReferenceMoved,
                                           TranscriptDamage::CutInsideAReference));

// The story's quit question answered "Y", and "Start a New Game" asked while that turn is still
// computing: the story ends while "Save Game?" is up. Nothing can be saved any more, so the restart
// goes on, whatever the reader answers; no later "Start a New Game" is left unheard.
TEST_F(SaveRestoreTest, TheStoryEndingWhileSaveGameIsAskedLeavesNoRestartStuck) {
    const auto hostPage = std::make_shared<ResettingPage>(storage_);
    Helpers::HostPage::SetScriptRunner(hostPage);
    StartAtTheCommandLine();
    Type("quit");
    ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
    // The key reaches the story; its turn is computed on a later dispatcher turn.
    app_.GetHost().OnKeyDown('Y', toolkit::ModifierNone);
    app_.GetHost().OnKeyUp('Y', toolkit::ModifierNone);
    Story().Book().Dispatch().Dispatch(TableOfContentAction::StartNewGame);
    ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    Settle();
    ASSERT_TRUE(Story().IsEnded());
    if (Story().Book().ConfirmSaveBeforeRestartDialog().IsShown())
        ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().OKButton());
    if (hostPage->Resets == 0) {
        ClickOn("BookmarkTOC");
        ClickOn("BtnStartNewGame");
    }
    EXPECT_FALSE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    EXPECT_EQ(hostPage->Resets, 1);
    EXPECT_TRUE(Settings::IsRestartingGame());
}

// A settings restart, or a new game's, that waits for its save (the story waits for the key of its
// own quit question) carries the settings form's choices: whatever the reader then does, they are
// stored with the restart or shown again, never dropped.
class WaitingRestartTest : public SaveRestoreTest {
protected:
    Controls::UserSettings::UserSettingsForm& Form() { return Story().Book().UserSettingsDialog(); }
    // Opens the settings form from the contents page.
    void OpenSettings() {
        ClickOn("BookmarkTOC");
        ClickOn("BtnSettings");
        ASSERT_TRUE(Form().IsShown());
    }
    // Settings, text size 20, "Save Settings and Restart", "Save Game?" Yes: the restart waits.
    void SettingsRestartWaiting() {
        StartAtTheCommandLine();
        Type("quit");
        ASSERT_EQ(Story().PendingRequest(), VM::EngineRequest::KeyWanted);
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        ASSERT_NO_FATAL_FAILURE(Choose(Form().Row(1).FontSizeList(), "20"));
        ClickOn(Form().OKButton());
        ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
        ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().OKButton());
        ASSERT_FALSE(SaveDialog().IsShown()) << "the save waits for the story's next line";
    }
    // The story's quit question answered "N": its next line takes the save, stored under a title.
    void SaveAtTheNextLine() {
        ASSERT_TRUE(TurnToStory());
        app_.Key(toolkit::Keys::N);
        Settle();
        ASSERT_TRUE(SaveDialog().IsShown());
        ClickOn(SaveDialog().TbTitle());
        app_.TypeText("Before the restart");
        ClickOn(SaveDialog().BtnSave());
        Settle();
    }
    std::shared_ptr<ResettingPage> hostPage_ = [this] {
        auto page = std::make_shared<ResettingPage>(storage_);
        Helpers::HostPage::SetScriptRunner(page);
        return page;
    }();
};

// "Start a New Game", Yes, then Settings changed and saved while the new game waits for its save.
TEST_F(WaitingRestartTest, SettingsSavedWhileANewGameWaitsGoWithItsRestart) {
    ASSERT_NO_FATAL_FAILURE(RestartAtTheQuitQuestionSavingFirst());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    ASSERT_NO_FATAL_FAILURE(Choose(Form().Row(1).FontSizeList(), "20"));
    ClickOn(Form().OKButton());
    EXPECT_FALSE(Form().IsShown());
    EXPECT_EQ(hostPage_->Resets, 0) << "the new game still waits for its save";
    ASSERT_NO_FATAL_FAILURE(SaveAtTheNextLine());
    EXPECT_EQ(hostPage_->Resets, 1);
    EXPECT_TRUE(Settings::IsRestartingGame()) << "a new game starts after the reload";
    EXPECT_EQ(UserSettings::FontText().Size, 20);
}

// The form reopened while its restart waits shows the choices the restart carries; OK or Cancel
// there, the restart stores them once the save is made.
enum class ReopenedAnswer { Save, Cancel };

class ReopenedSettingsTest : public WaitingRestartTest,
                             public ::testing::WithParamInterface<ReopenedAnswer> {};

TEST_P(ReopenedSettingsTest, ShowTheWaitingChoicesAndTheRestartStoresThem) {
    ASSERT_NO_FATAL_FAILURE(SettingsRestartWaiting());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    EXPECT_EQ(Form().Row(1).GetFontDef().Size, 20);
    ClickOn(GetParam() == ReopenedAnswer::Save ? Form().OKButton() : Form().CloseButton());
    EXPECT_FALSE(Form().IsShown());
    EXPECT_NE(UserSettings::FontText().Size, 20) << "nothing is stored before the save";
    ASSERT_NO_FATAL_FAILURE(SaveAtTheNextLine());
    EXPECT_EQ(hostPage_->Resets, 1);
    EXPECT_EQ(UserSettings::FontText().Size, 20);
    EXPECT_FALSE(Settings::IsRestartingGame());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReopenedSettingsTest,
                         ::testing::Values(ReopenedAnswer::Save, ReopenedAnswer::Cancel));

// Quit asked while the settings restart waits, then "Cancel" on "Quit?": the restart was given up
// for the quit, and the form comes back with the reader's choices, nothing stored yet.
TEST_F(WaitingRestartTest, AQuitCancelledWhileASettingsRestartWaitsShowsTheFormAgain) {
    ASSERT_NO_FATAL_FAILURE(SettingsRestartWaiting());
    const std::string storedBefore = storage_->Item("VEA_VellamoreSettings").value_or("");
    ClickOn("BtnQuit");
    ASSERT_TRUE(Story().Book().ConfirmQuitDialog().IsShown());
    ClickOn(Story().Book().ConfirmQuitDialog().CancelButton());
    EXPECT_EQ(Current::Game::GameMode, UI::GameModes::Story);
    ASSERT_TRUE(Form().IsShown());
    EXPECT_EQ(Form().Row(1).GetFontDef().Size, 20);
    EXPECT_EQ(storage_->Item("VEA_VellamoreSettings").value_or(""), storedBefore);
    ClickOn(Form().OKButton());
    ASSERT_TRUE(Story().Book().ConfirmSaveBeforeRestartDialog().IsShown());
    ClickOn(Story().Book().ConfirmSaveBeforeRestartDialog().CancelButton());
    EXPECT_EQ(hostPage_->Resets, 1);
    EXPECT_EQ(UserSettings::FontText().Size, 20);
}

// The save stream on its own: what closing it leaves in the store.
class PersistingStreamTest : public ::testing::Test {
protected:
    PersistingStreamTest() {
        ResetPlayerState();
        Settings::SaveGameDirectory = "VellamoreSaveFiles";
        Current::Game::GameFileName = "vea_v1_07e";
        Helpers::HostPage::SetScriptRunner(storage_);
        record_.Title = "Quay";
        record_.Save();
        console_.Lines.clear();
    }
    ~PersistingStreamTest() override {
        Helpers::HostPage::SetScriptRunner(nullptr);
        ResetPlayerState();
    }
    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    Helpers::ConsoleCapture console_;
    Entities::SaveFile record_;
};

TEST_F(PersistingStreamTest, ClosingStoresTheWrittenBytesOnceUnderTheStatePath) {
    Pages::PersistingStream stream(record_);
    EXPECT_EQ(stream.Path(), "VellamoreSaveFiles\\" + record_.Filename + ".lvq");
    const std::vector<std::uint8_t> bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'F', 'Z', 'S'};
    stream.Write(bytes);
    stream.Close();
    stream.Close();
    EXPECT_EQ(Storage::StorageHandler::ReadBinaryFile(stream.Path()), bytes);
    EXPECT_EQ(Entities::SaveFile::SaveFiles().size(), 1u);
    // Said once the save is known kept.
    EXPECT_TRUE(console_.Lines.empty());
    stream.Keep();
    EXPECT_EQ(console_.Lines, (std::vector<std::string>{"[VEA] Saved 12 bytes to " + stream.Path()}));
}

TEST_F(PersistingStreamTest, AnAbandonedSaveStoresNothing) {
    Pages::PersistingStream stream(record_);
    stream.Write(std::vector<std::uint8_t>{'F', 'O'});
    stream.Abandon();
    stream.Close();
    EXPECT_TRUE(stream.IsClosed());
    EXPECT_TRUE(storage_->Items.empty());
    EXPECT_TRUE(console_.Lines.empty());
}

} // namespace
} // namespace Morvanel::UI::Testing
