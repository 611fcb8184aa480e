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
        hostPage = std::make_shared<TestHostPage>(app.Backend());
        Helpers::HostPage::SetScriptRunner(hostPage);
        UseGameArt(app);
    }
    void TearDown() override {
        // Every picture of the book is in the game's art table.
        for (const auto& line : app.Backend().Console())
            EXPECT_EQ(line.find("Unhandled exception"), std::string::npos) << line;
        book.reset();
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }

    // Builds and shows the book, which turns by itself to the credits and contents pages.
    void ShowBook(bool openCover = true) {
        book = std::make_shared<MorvanelBook>();
        book->Link.Input = [this](const std::string& line) { typed.push_back(line); };
        book->FlipBook().OnPageTurned += [this](int left, int right) { reports.emplace_back(left, right); };
        app.Show(book);
        app.Advance(300);
        // The cover takes every click over the book while it is shown.
        if (openCover) book->Cover().OpenBook();
        app.RunPending();
    }
    void ClickOn(const std::string& name) { ClickAt(app.BoundsOf(name)); }
    void ClickOnElement(const toolkit::Element& e) {
        ClickAt(toolkit::headless::HeadlessApp::SurfaceBounds(e));
    }
    void ClickAt(const toolkit::Rect& r) {
        app.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        app.RunPending();
    }
    std::vector<std::string> PageIds() const {
        std::vector<std::string> ids;
        for (const auto& page : book->Pages())
            ids.push_back(page->PageID());
        return ids;
    }
    int SheetOf(const std::string& id) const { return book->GetFirstPageWithPageID(id)->BookPageIndex / 2; }

    toolkit::headless::HeadlessApp app{{1024, 768}};
    std::shared_ptr<TestHostPage> hostPage;
    std::shared_ptr<MorvanelBook> book;
    std::vector<std::string> typed;
    std::vector<std::pair<int, int>> reports;
};

} // namespace BookTests
