/*
 * Gives each book test a fresh player state, fixed page sizes and a headless app in which a real
 * book can be shown and clicked. SetUp prepares settings, fonts, script runner and art; a test
 * then calls ShowBook itself, after any changes of its own. From there the click helpers send
 * mouse input to the centre of an element and run the pending work, while typed_ and reports_
 * collect what the book sends out.
 */
#pragma once

#include "Controls/Book/BookCover.h"
#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/Book/tests/GameArt.h"
#include "Controls/Book/tests/TestHostPage.h"
#include "Controls/FlipBook/UCBook.h"

#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/HostPage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BookTests {

using namespace Morvanel::UI;
using Controls::MorvanelBook;

// The game's book settings, a book shown on a headless surface and the lines it types.
class BookFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the assignments, so that the sizes below are the ones in force when the
        // book is built.
        ResetPlayerState();
        Settings::BookWidth = 825;
        Settings::BookPageWidth = 381;
        Settings::BookPageHeight = 538;
        Settings::BookPageOffsetLeft = 31;
        Settings::BookPageOffsetTop = 33;
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        Settings::BookPageInnerContentOffsetLeft = 20;
        Settings::BookPageInnerInnerContentWidth = 330;
        Settings::BookPageInnerInnerContentHeight = 457;
        Settings::LogEnabled = false;
        Settings::UseRealPageNumbers = true;
        Settings::AutoOpenBookCover = false;
        Settings::TOCs = "Map|Hints|Transcript|Settings|Quit";
        UseGameFonts();
        hostPage_ = std::make_shared<TestHostPage>(app_.Backend());
        Helpers::HostPage::SetScriptRunner(hostPage_);
        UseGameArt(app_);
    }
    void TearDown() override {
        // Every picture of the book is in the game's art table.
        for (const auto& line : app_.Backend().Console())
            EXPECT_EQ(line.find("Unhandled exception"), std::string::npos) << line;
        // The book goes before the state is reset and the script runner cleared, so it is not left
        // running on state already taken away.
        book_.reset();
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }

    // Builds and shows the book, which turns by itself to the credits and contents pages.
    void ShowBook(bool openCover = true) {
        book_ = std::make_shared<MorvanelBook>();
        // Hooked up before the book is shown, so that lines and page turns from its opening are
        // recorded as well.
        book_->Link.Input = [this](const std::string& line) { typed_.push_back(line); };
        book_->FlipBook().OnPageTurned += [this](int left, int right) { reports_.emplace_back(left, right); };
        app_.Show(book_);
        app_.Advance(300);
        // The cover takes every click over the book while it is shown.
        if (openCover) book_->Cover().OpenBook();
        app_.RunPending();
    }
    void ClickOn(const std::string& name) { ClickAt(app_.BoundsOf(name)); }
    void ClickOnElement(const toolkit::Element& e) {
        ClickAt(toolkit::headless::HeadlessApp::SurfaceBounds(e));
    }
    // Takes the middle of the rectangle: a page at 31, 33 of 381 x 538 is clicked at 221.5, 302.
    void ClickAt(const toolkit::Rect& r) {
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        app_.RunPending();
    }
    std::vector<std::string> PageIds() const {
        std::vector<std::string> ids;
        for (const auto& page : book_->Pages())
            ids.push_back(page->PageID());
        return ids;
    }
    // Two pages share a sheet, so pages 2 and 3 both give sheet 1. The id must belong to a page of
    // the book.
    int SheetOf(const std::string& id) const { return book_->GetFirstPageWithPageID(id)->BookPageIndex / 2; }

    // Declared first and therefore destroyed last: hostPage_ was built on its backend, and the
    // book was shown in it.
    toolkit::headless::HeadlessApp app_{{1024, 768}};
    std::shared_ptr<TestHostPage> hostPage_;
    std::shared_ptr<MorvanelBook> book_;
    std::vector<std::string> typed_;
    std::vector<std::pair<int, int>> reports_;
};

} // namespace BookTests
