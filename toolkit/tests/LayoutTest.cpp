#include "toolkit/core/Grid.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

TEST(Layout, Smoke) {
    toolkit::headless::HeadlessApp app({400, 300});
    auto g = std::make_shared<toolkit::Grid>();
    app.Show(g);
    EXPECT_EQ(g->ActualWidth(), 400);
}
