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
        ResetPlayerState();
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        BookTests::UseGameFonts();
        hostPage = std::make_shared<TestHostPage>(app.Backend());
        Helpers::HostPage::SetScriptRunner(hostPage);
        BookTests::UseGameArt(app);
    }
    void TearDown() override {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }
    void ClickOn(const std::string& name) {
        const auto r = app.BoundsOf(name);
        const toolkit::Point p{r.X + r.Width / 2, r.Y + r.Height / 2};
        app.MouseMove(p);
        app.RunPending();
        app.Click(p);
        app.RunPending();
    }

    toolkit::headless::HeadlessApp app{{1024, 768}};
    std::shared_ptr<TestHostPage> hostPage;
};

} // namespace TocTests
