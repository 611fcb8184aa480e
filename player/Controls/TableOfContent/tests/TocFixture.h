/*
 * Gives each test a headless app with a registered host page, game fonts and art, and resets the
 * shared player state before and after it.
 */
#pragma once

#include "Controls/Book/tests/GameArt.h"
#include "Controls/Book/tests/TestHostPage.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/HostPage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace TocTests {

using namespace Morvanel::UI;

using BookTests::TestHostPage;

// A headless surface with the game's page sizes and a clean running-game state.
class TocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so it cannot undo the page sizes and fonts set after it.
        ResetPlayerState();
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        BookTests::UseGameFonts();
        hostPage_ = std::make_shared<TestHostPage>(app_.Backend());
        Helpers::HostPage::SetScriptRunner(hostPage_);
        BookTests::UseGameArt(app_);
    }
    void TearDown() override {
        ResetPlayerState();
        // The runner is held by a static helper, so it is taken out before this test's page goes
        // away.
        Helpers::HostPage::SetScriptRunner(nullptr);
    }
    void ClickOn(const std::string& name) {
        const auto r = app_.BoundsOf(name);
        const toolkit::Point p{r.X + r.Width / 2, r.Y + r.Height / 2};
        app_.MouseMove(p);
        app_.RunPending();
        app_.Click(p);
        app_.RunPending();
    }

    // Declared before hostPage_, which is built on its backend, and so destroyed after it.
    toolkit::headless::HeadlessApp app_{{1024, 768}};
    std::shared_ptr<TestHostPage> hostPage_;
};

} // namespace TocTests
