/*
 * Checks which entries the table of contents shows, which of them are enabled and what a click on
 * each raises, then how a single bookmark reacts to the mouse. A test writes the TOCs setting,
 * builds a control on the headless app and reads back its captions or clicks its buttons. The
 * actions raised collect in a vector that the tests compare with the expected list. After a change
 * to the story flag, Refresh must run before the entries are looked at again.
 */
#include "Controls/TableOfContent/Bookmark.h"
#include "Controls/TableOfContent/TableOfContent.h"

#include "TocFixture.h"

#include <vector>

namespace TocTests {
namespace {

using Controls::TableOfContent;
using Action = TableOfContent::Action;

class TableOfContentTest : public TocFixture {
protected:
    void Build(const std::string& tocs) {
        // The setting is written before the control is made, so construction and first showing
        // both find this test's value.
        Settings::TOCs = tocs;
        toc_ = std::make_shared<TableOfContent>();
        toc_->TableOfContentAction +=
            [this](TableOfContent&, const TableOfContent::TableOfContentActionEventArgs& a) {
                raised_.push_back(a.Action);
            };
        app_.Show(toc_);
        app_.RunPending();
    }
    // The captions on view, top to bottom, with "(off)" after a disabled one.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& child : toc_->ContentList().Children()) {
            // Children that are not text buttons are skipped, and so are hidden ones, so an entry
            // that is present but not visible counts as absent.
            const auto* button = dynamic_cast<const Controls::TextButton*>(child.get());
            if (!button || !button->IsVisible()) continue;
            shown.push_back(button->Text() + (button->Enabled() ? "" : " (off)"));
        }
        return shown;
    }

    std::shared_ptr<TableOfContent> toc_;
    std::vector<Action> raised_;
};

using Entries = std::vector<std::string>;

TEST_F(TableOfContentTest, WithoutTOCsOnlyTheFourFixedEntriesShowAndThreeWaitForAStory) {
    Build("");
    EXPECT_EQ(Shown(), (Entries{"Start a New Game", "Load A Saved Game (off)", "Save The Current Game (off)",
                                "Continue Game (off)"}));
    EXPECT_EQ(app_.TextOf("TitleText"), "- Table of Contents -");
}

TEST_F(TableOfContentTest, TheGamesEntriesInOrderAndEnabledWhenTheFirstGameStarts) {
    Build("Map|Hints|Transcript|Settings|Quit");
    // Five words give eight captions: the four fixed ones plus Map, Hints, Settings and Quit.
    // Transcript adds none, and the order on view is not the order of the setting.
    EXPECT_EQ(Shown(), (Entries{"Start a New Game", "Review The Game Map (off)", "Load A Saved Game (off)",
                                "Save The Current Game (off)", "Get Hints (off)", "Continue Game (off)",
                                "Settings", "Quit"}));
    Current::Game::IsStoryRunning = true;
    // The same control has to pick up the new flag, so it is refreshed, not rebuilt. The five
    // entries marked off above must then be enabled.
    toc_->Refresh();
    EXPECT_EQ(Shown(), (Entries{"Start a New Game", "Review The Game Map", "Load A Saved Game",
                                "Save The Current Game", "Get Hints", "Continue Game", "Settings", "Quit"}));
}

TEST_F(TableOfContentTest, OptionalEntriesShowWhenTheirWordOccursAnywhereCaseSensitive) {
    struct Case {
        const char* tocs;
        Entries optional;
    };
    // Matching is by substring: "Helpful" contains "Help", and "IntroductionCredits" yields two
    // entries without a separator. The lower-case words match nothing.
    for (const Case& c :
         {Case{"Helpful", {"Get Help (off)"}}, Case{"help|hints|map", {}},
          Case{"IntroductionCredits", {"Introduction", "Credits (off)"}}, Case{"Transcript", {}}}) {
        Build(c.tocs);
        Entries optional;
        // Drops the four fixed entries by their first word, so what remains is what the setting
        // brought in.
        for (const auto& e : Shown())
            if (!e.starts_with("Start") && !e.starts_with("Load") && !e.starts_with("Save") &&
                !e.starts_with("Continue"))
                optional.push_back(e);
        EXPECT_EQ(optional, c.optional) << c.tocs;
    }
}

TEST_F(TableOfContentTest, AClickOnAnEnabledEntryRaisesItsActionOnce) {
    Build("Introduction|Map|Hints|Settings|Quit|Help|Credits");
    struct Case {
        const char* name;
        // The expected actions without and with a running story. An empty list means that the
        // click must raise nothing.
        std::vector<Action> before, running;
    };
    const Case cases[] = {
        {"BtnIntroduction", {Action::Introduction}, {Action::Introduction}},
        {"BtnStartNewGame", {Action::StartNewGame}, {Action::StartNewGame}},
        {"BtnMap", {}, {Action::Map}},
        {"BtnRestoreGame", {}, {Action::RestoreGame}},
        {"BtnSaveGame", {}, {Action::SaveGame}},
        {"BtnHints", {}, {Action::Hints}},
        {"BtnHelp", {}, {}},
        {"BtnCredits", {}, {}},
        {"BtnContinueGame", {}, {Action::ContinueGame}},
        {"BtnSettings", {Action::Settings}, {Action::Settings}},
        {"BtnQuit", {Action::Quit}, {Action::Quit}},
    };
    for (const bool running : {false, true}) {
        Current::Game::IsStoryRunning = running;
        toc_->Refresh();
        // Pending work runs before ClickOn asks for the button's bounds.
        app_.RunPending();
        for (const Case& c : cases) {
            // The vector keeps growing with each click, so without this a later entry would be
            // compared with the actions of earlier ones too.
            raised_.clear();
            ClickOn(c.name);
            // Comparing whole vectors also catches an action raised twice.
            EXPECT_EQ(raised_, running ? c.running : c.before)
                << c.name << (running ? " (story running)" : "");
        }
    }
}

TEST_F(TableOfContentTest, TheContentsBookmarkRaisesClickOnReleaseOnly) {
    auto bookmark = std::make_shared<Controls::Bookmark>();
    bookmark->SetName("BookmarkTOC");
    bookmark->SetArtID("BookmarkTOC");
    int clicks = 0;
    bookmark->Click += [&](Controls::Bookmark&) { ++clicks; };
    app_.Show(bookmark);
    app_.RunPending();
    const auto r = app_.BoundsOf("BookmarkTOC");
    const toolkit::Point p{r.X + r.Width / 2, r.Y + r.Height / 2};
    app_.MouseMove(p);
    app_.MouseDown(p);
    // Pending work is run before the count is checked, so a click that the press had merely queued
    // would show up here.
    app_.RunPending();
    EXPECT_EQ(clicks, 0);
    app_.MouseUp(p);
    app_.RunPending();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TableOfContentTest, ABookmarkWithoutAPictureCannotBeClicked) {
    auto bookmark = std::make_shared<Controls::Bookmark>();
    bookmark->SetName("BookmarkSave");
    int clicks = 0;
    bookmark->Click += [&](Controls::Bookmark&) { ++clicks; };
    app_.Show(bookmark);
    app_.RunPending();
    // A fixed point near the surface's corner is clicked, so the test does not depend on the
    // bounds of a bookmark that was given no art.
    app_.Click({5, 5});
    app_.RunPending();
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace TocTests
