#include "Controls/History/BackPages.h"

#include "Controls/Book/MorvanelBookPage.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Morvanel::UI;
using Controls::MorvanelBookPage;
using DocSystem::BackPages;
using DocSystem::HistorySection;

// A book with the fixed pages of the player's book, numbered and turned sheet by sheet as the book
// does: an insertion at or before the sheet on view keeps the same pages on view.
class TestBook : public DocSystem::HistoryBook {
public:
    TestBook() {
        for (const char* id :
             {"FrontPage", "Credits", "TOC", "Story", "StoryAid", "MiscPageLeft", "MiscPageRight"})
            pages.push_back(std::make_shared<MorvanelBookPage>(id, static_cast<int>(pages.size()) + 1));
    }

    MorvanelBookPage* GetFirstPageWithPageID(std::string_view pageId) const override {
        for (const auto& page : pages)
            if (page->PageID() == pageId) return page.get();
        return nullptr;
    }
    std::shared_ptr<MorvanelBookPage> CreatePageAtIndex(const std::string& pageId, int index) override {
        auto page = std::make_shared<MorvanelBookPage>(pageId, static_cast<int>(pages.size()) + 1);
        pages.insert(pages.begin() + index, page);
        for (std::size_t i = 0; i < pages.size(); ++i)
            pages[i]->BookPageIndex = static_cast<int>(i) + 1;
        if (sheet >= index && pages.size() % 2 == 1) ++sheet;
        Refresh();
        return page;
    }
    toolkit::ElementPtr GetItem(int index) override {
        if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
        return pages[static_cast<std::size_t>(index)];
    }
    toolkit::Event<int, int>& PageTurned() override { return pageTurned; }
    toolkit::Event<>& LeafLifting() override { return leafLifting; }

    void ShowSheet(int s) {
        sheet = s;
        Refresh();
    }
    void ShowSheetOf(const std::string& id) { ShowSheet(GetFirstPageWithPageID(id)->BookPageIndex / 2); }
    void Refresh() {
        const int count = static_cast<int>(pages.size());
        const int left = 2 * sheet, right = 2 * sheet + 1;
        pageTurned.Raise(left >= 1 && left <= count ? left : -1, right <= count ? right : -1);
    }
    std::string IdAt(int number) const { return pages[static_cast<std::size_t>(number - 1)]->PageID(); }
    void RemoveBackPages() {
        for (auto* page = GetFirstPageWithPageID("BackPage"); page;
             page = GetFirstPageWithPageID("BackPage")) {
            page->SetPageID("");
            std::erase_if(pages, [page](const auto& p) { return p.get() == page; });
        }
    }

    std::vector<std::shared_ptr<MorvanelBookPage>> pages;
    int sheet = 1;
    toolkit::Event<int, int> pageTurned;
    toolkit::Event<> leafLifting;
};

class BackPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayerState();
        Settings::BookPageWidth = 381;
        Settings::BookPageHeight = 538;
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        Settings::BookPageInnerInnerContentHeight = 457;
        book_ = std::make_unique<TestBook>();
        pager_ = std::make_unique<BackPages>(*book_);
    }
    void TearDown() override {
        pager_.reset();
        book_.reset();
        ResetPlayerState();
    }

    // Sections named S0 (oldest) ... with the given heights; a height of 0 makes a page break.
    // Numbered from `first` on. Each layout makes a new grid of the section's name, as a section's
    // record does; made_ keeps sight of every one.
    std::vector<HistorySection> Sections(const std::vector<double>& heights, std::size_t first = 0) {
        std::vector<HistorySection> sections;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            sections.push_back(
                {heights[i] == 0, heights[i],
                 [name = "S" + std::to_string(first + i), made = made_]() -> DocSystem::HistoryVisuals {
                     auto grid = std::make_shared<toolkit::Grid>();
                     grid->SetName(name);
                     made->push_back(grid);
                     return {grid, nullptr};
                 }});
        }
        return sections;
    }
    // The laid-out grids that something (a page, the pager) still holds.
    std::size_t Alive() const {
        return static_cast<std::size_t>(
            std::count_if(made_->begin(), made_->end(), [](const auto& grid) { return !grid.expired(); }));
    }
    static std::vector<std::string> Shown(const std::shared_ptr<MorvanelBookPage>& page) {
        return Shown(page.get());
    }
    static toolkit::StackPanel& Panel(MorvanelBookPage* page) {
        return dynamic_cast<toolkit::StackPanel&>(*page->PageScrollViewer().Content());
    }
    // What a page shows from top to bottom: "gap:N" for a spacer, "text" for a blank block, else the section.
    static std::vector<std::string> Shown(MorvanelBookPage* page) {
        std::vector<std::string> shown;
        for (const auto& child : Panel(page).Children()) {
            if (const auto* spacer = dynamic_cast<const toolkit::Rectangle*>(child.get()))
                shown.push_back("gap:" + std::to_string(static_cast<int>(spacer->Height())));
            else if (child->Name().empty())
                shown.push_back("text");
            else
                shown.push_back(child->Name());
        }
        return shown;
    }
    using Shows = std::vector<std::string>;
    // Whether a page is near the spread the book shows: the spread and the pages within reach of it.
    bool IsNear(const MorvanelBookPage& page) const {
        const int left = 2 * book_->sheet, right = 2 * book_->sheet + 1;
        return left - BackPages::NearPages <= page.BookPageIndex &&
               page.BookPageIndex <= right + BackPages::NearPages;
    }
    // How many history pages hold a section.
    std::size_t PagesWithText() const {
        return static_cast<std::size_t>(std::ranges::count_if(pager_->Pages(), [](const auto& page) {
            return std::ranges::any_of(Shown(page), [](const std::string& s) { return s[0] == 'S'; });
        }));
    }

    toolkit::headless::HeadlessApp app_{{1024, 768}};
    std::unique_ptr<TestBook> book_;
    std::unique_ptr<BackPages> pager_;
    std::shared_ptr<std::vector<std::weak_ptr<toolkit::Grid>>> made_ =
        std::make_shared<std::vector<std::weak_ptr<toolkit::Grid>>>();
};

TEST_F(BackPagesTest, PageHeightIsTheInnerContentHeightLessTen) {
    EXPECT_EQ(BackPages::PageHeight(), 447);
}

TEST_F(BackPagesTest, TheNewestSpanIsSkippedAndOlderTextFillsTheNewestPageBottomAligned) {
    // Newest first: S5..S2 (400) stay on the story page; S1 would pass 469 and starts the history.
    pager_->Do(Sections({100, 100, 100, 100, 100, 100}));
    ASSERT_EQ(pager_->Pages().size(), 2u);
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:247", "S0", "S1"}));
    EXPECT_EQ(Shown(pager_->Pages()[1]), Shows{});
    // The newest history page stands just before the story page.
    const int story = book_->GetFirstPageWithPageID("Story")->BookPageIndex;
    EXPECT_EQ(pager_->Pages()[0]->BookPageIndex, story - 1);
    EXPECT_EQ(story % 2, 0) << "the story page stays a left-hand page";
}

TEST_F(BackPagesTest, TheFirstSpanMayReach469) {
    // 469 in all still fits the story page; one pixel more moves the oldest section to the history.
    pager_->Do(Sections({69, 400}));
    EXPECT_EQ(std::ranges::count(Shown(pager_->Pages()[0]), std::string("S0")), 0);
    pager_->Do(Sections({70, 400}));
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:377", "S0"}));
}

TEST_F(BackPagesTest, TheFirstBatchCreatesAPairEvenWhenItsTextFitsTheStoryPage) {
    pager_->Do(Sections({100}));
    ASSERT_EQ(pager_->Pages().size(), 2u);
    for (const auto& page : pager_->Pages()) {
        EXPECT_EQ(page->PageID(), "BackPage");
        EXPECT_EQ(std::ranges::count_if(Shown(page), [](const std::string& s) { return s.starts_with("S"); }),
                  0);
    }
    EXPECT_EQ(book_->IdAt(4), "BackPage");
    EXPECT_EQ(book_->IdAt(5), "BackPage");
    EXPECT_EQ(book_->IdAt(6), "Story");
}

TEST_F(BackPagesTest, APageBreakEndsThePageBeforeItAndTheOlderTextStartsTheNextPage) {
    // S4 is the story page's; S1 is a page break between S2 and S0.
    pager_->Do(Sections({200, 0, 100, 300, 300}));
    ASSERT_EQ(pager_->Pages().size(), 2u);
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:47", "S2", "S3"}));
    EXPECT_EQ(Shown(pager_->Pages()[1]), (Shows{"gap:247", "S0", "S1"}));
}

TEST_F(BackPagesTest, ASpacerFillsAGapOfMoreThan17Pixels) {
    struct Case {
        double height;
        Shows shown;
    };
    for (const Case& c :
         {Case{430, {"S0"}}, Case{429, {"gap:18", "S0"}}, Case{447, {"S0"}}, Case{10, {"gap:437", "S0"}}}) {
        // S1 fills the first span exactly, so S0 alone stands on the newest history page.
        pager_->Do(Sections({c.height, 469}));
        EXPECT_EQ(Shown(pager_->Pages()[0]), c.shown) << "height " << c.height;
    }
}

TEST_F(BackPagesTest, ASectionTallerThanAPageStandsAlone) {
    pager_->Do(Sections({100, 500, 100, 469}));
    ASSERT_GE(pager_->Pages().size(), 2u);
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:347", "S2"}));
    EXPECT_EQ(Shown(pager_->Pages()[1]), (Shows{"S1"}));
    EXPECT_EQ(Shown(pager_->Pages()[2]), (Shows{"gap:347", "S0"}));
}

TEST_F(BackPagesTest, PairsGoBehindTheContentsPageWithoutMovingTheStorySpread) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    const auto storySheet = book_->sheet;
    // Each 200-high section beyond the first span needs half a page; 12 of them need three more pages.
    pager_->Do(Sections(std::vector<double>(14, 200)));
    EXPECT_EQ(book_->IdAt(2 * book_->sheet), "Story");
    EXPECT_EQ(book_->IdAt(2 * book_->sheet + 1), "StoryAid");
    EXPECT_GT(book_->sheet, storySheet);
    EXPECT_EQ(book_->IdAt(3), "TOC");
    EXPECT_EQ(pager_->Pages().size() % 2, 0u);
    // The pages of the list stand in the book in reverse order of creation.
    for (std::size_t i = 0; i < pager_->Pages().size(); ++i)
        EXPECT_EQ(pager_->Pages()[i]->BookPageIndex,
                  book_->GetFirstPageWithPageID("Story")->BookPageIndex - 1 - static_cast<int>(i));
}

TEST_F(BackPagesTest, AtTheStorySpreadOnlyTwoPagesAreFilledAndTurningBackFillsAll) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    // S9, S8 on the story page; then two sections per page: S7 S6 | S5 S4 | S3 S2 | S1 S0.
    pager_->Do(Sections(std::vector<double>(10, 200)));
    ASSERT_EQ(pager_->Pages().size(), 4u);
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:47", "S6", "S7"}));
    EXPECT_EQ(Shown(pager_->Pages()[1]), (Shows{"gap:47", "S4", "S5"}));
    EXPECT_EQ(Shown(pager_->Pages()[2]), (Shows{"gap:47", "text"}));
    EXPECT_EQ(Shown(pager_->Pages()[3]), (Shows{"gap:47", "text"}));

    book_->ShowSheet(book_->sheet - 1);
    EXPECT_EQ(Shown(pager_->Pages()[2]), (Shows{"gap:47", "S2", "S3"}));
    EXPECT_EQ(Shown(pager_->Pages()[3]), (Shows{"gap:47", "S0", "S1"}));
    // The oldest text follows the contents page.
    EXPECT_EQ(pager_->Pages()[3]->BookPageIndex, book_->GetFirstPageWithPageID("TOC")->BookPageIndex + 1);
}

TEST_F(BackPagesTest, TurningToTheContentsSpreadFromTheStoryAlsoRefills) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    pager_->Do(Sections(std::vector<double>(10, 200)));
    book_->ShowSheetOf("TOC");
    EXPECT_EQ(Shown(pager_->Pages()[3]), (Shows{"gap:47", "S0", "S1"}));
}

TEST_F(BackPagesTest, AwayFromTheStorySpreadMaxBackPagesLimitsTheFilling) {
    Settings::MaxBackPages = 1;
    pager_->Do(Sections(std::vector<double>(8, 200)));
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:47", "S4", "S5"}));
    EXPECT_EQ(Shown(pager_->Pages()[1]), (Shows{"gap:47", "text"}));
}

TEST_F(BackPagesTest, PagesTheBookRemovedAreForgottenAndTheReplayedTextGetsNewPages) {
    pager_->Do(Sections(std::vector<double>(8, 200)));
    const auto old = pager_->Pages(); // kept alive: no new page can take an old one's address
    book_->RemoveBackPages();
    pager_->Do(Sections({300, 300}));
    ASSERT_EQ(pager_->Pages().size(), 2u);
    for (const auto& page : pager_->Pages())
        EXPECT_EQ(std::ranges::count(old, page), 0);
    EXPECT_EQ(Shown(pager_->Pages()[0]), (Shows{"gap:147", "S0"}));
}

TEST_F(BackPagesTest, WithoutAContentsPageNoPageIsAdded) {
    book_->pages.erase(book_->pages.begin() + 2);
    pager_->Do(Sections({300, 300, 300}));
    EXPECT_TRUE(pager_->Pages().empty());
}

// The placement as a reader sees it, from the rules alone: newest first, the story page's span
// skipped, a page per P (447) pixels or page break, bottom-aligned by a spacer past 17 pixels, and past
// the page limit blank pages. One entry per page of the list, top to bottom, as Shown writes them.
std::vector<std::vector<std::string>> ExpectedPages(const std::vector<double>& heights, int maxPages) {
    const double P = BackPages::PageHeight();
    std::vector<std::vector<std::string>> pages(1);
    double running = 0;
    bool placing = false;
    bool limit = false;
    int finished = 0;
    const auto finish = [&](std::vector<std::string>& page) {
        if (P - running > BackPages::SpacerThreshold)
            page.insert(page.begin(), "gap:" + std::to_string(static_cast<int>(P - running)));
    };
    for (std::size_t i = heights.size(); i-- > 0;) {
        const double allowed = placing ? P : P + BackPages::FirstSpanExtra;
        if (heights[i] == 0 || running + heights[i] > allowed) {
            if (placing) {
                finish(pages.back());
                pages.emplace_back();
                if (maxPages > 0 && ++finished >= maxPages) limit = true;
            }
            running = 0;
            placing = true;
        }
        running += heights[i];
        if (!limit && placing) pages.back().insert(pages.back().begin(), "S" + std::to_string(i));
        if (limit && pages.back().empty()) pages.back().push_back("text");
    }
    finish(pages.back());
    return pages;
}

TEST_F(BackPagesTest, ALongSessionReadsPageByPageAsTheRulesPlaceIt) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    // Lines, headlines, art blocks and now and then a page break, a few sections a batch.
    std::vector<double> heights;
    std::vector<HistorySection> all;
    std::uint32_t seed = 26;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    const double kinds[] = {17, 17, 17, 19, 34, 51, 120, 17, 19, 0};
    // The pages near the spread in view read as the rules place them; the others are empty.
    const auto check = [&](int maxPages, const std::string& where) {
        const auto expected = ExpectedPages(heights, maxPages);
        ASSERT_GE(pager_->Pages().size(), expected.size()) << where;
        std::size_t shown = 0;
        for (std::size_t p = 0; p < pager_->Pages().size(); ++p) {
            const Shows wanted = p < expected.size() && IsNear(*pager_->Pages()[p]) ? expected[p] : Shows{};
            ASSERT_EQ(Shown(pager_->Pages()[p]), wanted)
                << where << ", page " << p << " of " << pager_->Pages().size();
            shown += static_cast<std::size_t>(
                std::count_if(wanted.begin(), wanted.end(), [](const auto& s) { return s[0] == 'S'; }));
        }
        // Only the sections on the filled pages are laid out; the others are let go.
        ASSERT_EQ(Alive(), shown) << where;
        ASSERT_EQ(pager_->LaidOut(), shown) << where;
    };
    for (int batch = 0; batch < 400; ++batch) {
        std::vector<double> added;
        for (std::uint32_t k = 0, n = 1 + next(4); k < n; ++k)
            added.push_back(kinds[next(std::size(kinds))] * (next(8) == 0 ? 3 : 1));
        // The first half hands the pager the whole text each time, the second only the batch.
        auto sections = Sections(added, heights.size());
        heights.insert(heights.end(), added.begin(), added.end());
        all.insert(all.end(), sections.begin(), sections.end());
        if (batch < 200)
            pager_->Do(all);
        else
            pager_->Add(std::move(sections));
        check(BackPages::StorySpreadPages, "batch " + std::to_string(batch) + " at the story spread");
        if (batch % 97 == 96) {
            // The reader pages back sheet by sheet to the contents page, then returns to the story,
            // jumps to the contents and back to the story.
            while (book_->IdAt(2 * book_->sheet + 1) != "TOC") {
                book_->ShowSheet(book_->sheet - 1);
                check(0, "batch " + std::to_string(batch) + " paging back, sheet " +
                             std::to_string(book_->sheet));
            }
            book_->ShowSheetOf("Story");
            check(0, "batch " + std::to_string(batch) + " back at the story");
            book_->ShowSheetOf("TOC");
            check(0, "batch " + std::to_string(batch) + " at the contents");
            book_->ShowSheetOf("Story");
        }
    }
}

// Leaving the story spread of a long session fills the pages near the reader only; paging back fills
// the pages that come near as they are placed, a jump fills the pages around its target, and the
// pages left behind are emptied and their sections let go.
TEST_F(BackPagesTest, AwayFromTheStoryOnlyThePagesNearTheSpreadInViewAreFilled) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    // S201 S200 on the story page; then two sections a page: S198 S199 on the newest history page
    // (number 103, just before the story), S0 S1 on the oldest (number 4, just after the contents).
    pager_->Do(Sections(std::vector<double>(202, 200)));
    const auto& pages = pager_->Pages();
    ASSERT_EQ(pages.size(), 100u);
    // At the story spread: the two nearest pages, and blank ones within reach; none beyond.
    EXPECT_EQ(Shown(pages[1]), (Shows{"gap:47", "S196", "S197"}));
    EXPECT_EQ(Shown(pages[3]), (Shows{"gap:47", "text"}));
    EXPECT_EQ(Shown(pages[4]), Shows{});
    EXPECT_EQ(Alive(), 4u);
    // Page Up: the spread turned to (pages 1 and 0), the leaf behind it (3, 2) and one spread more.
    book_->ShowSheet(book_->sheet - 1);
    EXPECT_EQ(PagesWithText(), 6u);
    EXPECT_EQ(Alive(), 12u);
    EXPECT_EQ(Shown(pages[5]), (Shows{"gap:47", "S188", "S189"}));
    EXPECT_EQ(Shown(pages[6]), Shows{});
    // Three sheets further back the newest pages are out of reach: emptied, their sections let go.
    for (int k = 0; k < 3; ++k)
        book_->ShowSheet(book_->sheet - 1);
    EXPECT_EQ(Shown(pages[0]), Shows{});
    EXPECT_EQ(Shown(pages[11]), (Shows{"gap:47", "S176", "S177"}));
    EXPECT_EQ(Shown(pages[12]), Shows{});
    EXPECT_EQ(PagesWithText(), 10u);
    EXPECT_EQ(Alive(), 20u);
    // A jump to the contents fills the oldest pages and empties the others.
    book_->ShowSheetOf("TOC");
    EXPECT_EQ(Shown(pages[99]), (Shows{"gap:47", "S0", "S1"}));
    EXPECT_EQ(Shown(pages[96]), (Shows{"gap:47", "S6", "S7"}));
    EXPECT_EQ(Shown(pages[11]), Shows{});
    EXPECT_EQ(PagesWithText(), 4u);
    EXPECT_EQ(Alive(), 8u);
    EXPECT_EQ(pager_->LaidOut(), 8u);
    // Back at the story spread the pages near it read as they did before the jump.
    book_->ShowSheetOf("Story");
    EXPECT_EQ(Shown(pages[0]), (Shows{"gap:47", "S198", "S199"}));
    EXPECT_EQ(Shown(pages[3]), (Shows{"gap:47", "S192", "S193"}));
    EXPECT_EQ(Shown(pages[99]), Shows{});
    EXPECT_EQ(Alive(), 8u);
}

TEST_F(BackPagesTest, ASectionIsLaidOutWhenAPageShowsItAndKeptWhileItMovesToAnotherShownPage) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    pager_->Do(Sections(std::vector<double>(10, 200)));
    const auto& pages = pager_->Pages();
    EXPECT_EQ(Shown(pages[0]), (Shows{"gap:47", "S6", "S7"}));
    EXPECT_EQ(Shown(pages[1]), (Shows{"gap:47", "S4", "S5"}));
    // Of the ten, the four on the two filled pages are laid out.
    EXPECT_EQ(made_->size(), 4u);
    const toolkit::Element* s7 = Panel(pages[0].get()).Children()[2].get();
    // S7 moves to the second page as the same grid; S5 and S4 leave the pages and are let go.
    pager_->Add(Sections({200, 200}, 10));
    EXPECT_EQ(Shown(pages[1]), (Shows{"gap:47", "S6", "S7"}));
    EXPECT_EQ(Panel(pages[1].get()).Children()[2].get(), s7);
    EXPECT_EQ(made_->size(), 6u);
    EXPECT_EQ(Alive(), 4u);
    // Turning back lays out the older sections for the pages the reader sees, as they were placed.
    book_->ShowSheet(book_->sheet - 1);
    EXPECT_EQ(Shown(pages[2]), (Shows{"gap:47", "S4", "S5"}));
    EXPECT_EQ(Alive(), 10u);
}

TEST_F(BackPagesTest, ABatchAtTheStorySpreadLeavesThePagesItDoesNotChangeAlone) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    pager_->Do(Sections(std::vector<double>(10, 200)));
    const auto& pages = pager_->Pages();
    ASSERT_EQ(pages.size(), 4u);
    const toolkit::Element* blank = Panel(pages[3].get()).Children()[1].get();
    // One more section shifts the filled pages by one; the blank pages keep their blocks.
    pager_->Add(Sections({200}, 10));
    EXPECT_EQ(Shown(pages[0]), (Shows{"gap:47", "S7", "S8"}));
    EXPECT_EQ(Shown(pages[1]), (Shows{"gap:47", "S5", "S6"}));
    EXPECT_EQ(Shown(pages[3]), (Shows{"gap:47", "text"}));
    EXPECT_EQ(Panel(pages[3].get()).Children()[1].get(), blank);
}

// Emptied and filled again, a page would lay out every section it keeps anew, turn after turn: a page
// whose run of sections shifts keeps in place those that stay, and its spacer.
TEST_F(BackPagesTest, APageWhoseSectionsShiftKeepsThoseThatStayInPlace) {
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    pager_->Do(Sections(std::vector<double>(10, 200)));
    const auto& pages = pager_->Pages();
    ASSERT_EQ(Shown(pages[0]), (Shows{"gap:47", "S6", "S7"}));
    // The pages in a shown tree, so that what leaves it is seen leaving.
    const auto root = std::make_shared<toolkit::StackPanel>();
    for (const auto& page : pages)
        root->Children().Add(page);
    app_.GetHost().SetRoot(root);
    app_.RunPending();
    const toolkit::ElementPtr spacer = Panel(pages[0].get()).Children()[0];
    const toolkit::ElementPtr s7 = Panel(pages[0].get()).Children()[2];
    int left = 0;
    const auto onSpacer = spacer->Unloaded += [&] { ++left; };
    const auto onS7 = s7->Unloaded += [&] { ++left; };

    // S7 moves up its page, S6 goes to the next one, S8 comes from the story page's span.
    pager_->Add(Sections({200}, 10));
    app_.RunPending();
    EXPECT_EQ(Shown(pages[0]), (Shows{"gap:47", "S7", "S8"}));
    EXPECT_EQ(Shown(pages[1]), (Shows{"gap:47", "S5", "S6"}));
    EXPECT_EQ(Panel(pages[0].get()).Children()[0].get(), spacer.get());
    EXPECT_EQ(Panel(pages[0].get()).Children()[1].get(), s7.get());
    EXPECT_EQ(left, 0);
    spacer->Unloaded.Unsubscribe(onSpacer);
    s7->Unloaded.Unsubscribe(onS7);
}

// The book's own pager waits at the story spread: a batch adds the pages it needs at once (the page
// numbers do not wait), but fills the two pages nearest the story, which lie under its leaf, only once
// the story rests, a leaf lifts or the book reports its spread; away from the story spread it fills at
// once. Sections of 200: after section n the newest history page shows S(n-3) and S(n-2).
TEST_F(BackPagesTest, AtTheStorySpreadTheBooksPagerFillsOnceTheStoryRestsALeafLiftsOrTheBookTurns) {
    pager_ = std::make_unique<BackPages>(*book_, DocSystem::StorySpreadFill::WhenIdle);
    pager_->Do(Sections({100}));
    book_->ShowSheetOf("Story");
    pager_->Do(Sections(std::vector<double>(10, 200)));
    const auto& pages = pager_->Pages();
    const auto newest = [](std::size_t n) {
        return Shows{"gap:47", "S" + std::to_string(n - 3), "S" + std::to_string(n - 2)};
    };
    ASSERT_EQ(Shown(pages[0]), newest(9));
    std::size_t count = 10;
    // Adds section `count`, the next one.
    const auto addOne = [&] { pager_->Add(Sections({200}, count++)); };
    struct Case {
        const char* what;
        std::function<void()> pay;
    };
    const Case cases[] = {
        // Put off by no later batch: due the delay after the first one.
        {"the story rests",
         [&] {
             app_.Advance(BackPages::IdleFillDelayMs / 2);
             addOne();
             app_.Advance(BackPages::IdleFillDelayMs / 2);
         }},
        {"a leaf lifts", [&] { book_->leafLifting.Raise(); }},
        {"the book reports its spread", [&] { book_->Refresh(); }},
    };
    for (const Case& c : cases) {
        const Shows before = Shown(pages[0]);
        addOne();
        EXPECT_TRUE(pager_->FillOwed()) << c.what;
        EXPECT_EQ(Shown(pages[0]), before) << c.what;
        c.pay();
        EXPECT_FALSE(pager_->FillOwed()) << c.what;
        EXPECT_EQ(Shown(pages[0]), newest(count - 1)) << c.what;
        EXPECT_EQ(pager_->LaidOut(), Alive()) << c.what;
    }
    // Two more sections need a pair of pages more: added at once, filled later.
    const std::size_t added = pages.size();
    addOne();
    addOne();
    EXPECT_EQ(pages.size(), added + 2);
    EXPECT_TRUE(pager_->FillOwed());
    // Away from the story spread a batch fills at once.
    book_->ShowSheet(book_->sheet - 1);
    EXPECT_FALSE(pager_->FillOwed());
    addOne();
    EXPECT_FALSE(pager_->FillOwed());
}

} // namespace
