/*
 * Pins the values built into the application context, the pixels of the generated icons, and what
 * building the context on a thread of its own reports. The first tests call the builders directly
 * on the test's thread. The thread tests hand a body function to BuildOnContextThread and read its
 * two outcomes: StartError, for a thread that never ran, and Context, which stays empty when the
 * body fails. MeasuringBody passes its stack size back through the global stackSeen, so that value
 * means something only after the call has returned a context.
 */
#include "ApplicationContext.h"
#include "ContextThread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <stdexcept>

namespace {

TEST(ApplicationContext, DescribesTheOneVellamoreWindow) {
    const shell::ApplicationContext context = shell::BuildApplicationContext();
    EXPECT_EQ(context.Config.ProductName, "Vellamore");
    EXPECT_EQ(context.Config.AppVersion.Text(), "1.8.0");
    EXPECT_EQ(context.Config.Identifier, "com.morvanel.vellamore");
    EXPECT_FALSE(context.Config.ContentSecurityPolicy);
    // Stops the test here on a wrong count, since the next line indexes element 0 without a check.
    ASSERT_EQ(context.Config.Windows.size(), 1u);
    const shell::WindowDescription& window = context.Config.Windows[0];
    EXPECT_EQ(window.Label, "main");
    EXPECT_EQ(window.Title, "Vellamore");
    EXPECT_EQ(window.Width, 900.0);
    EXPECT_EQ(window.Height, 650.0);
    EXPECT_TRUE(window.Resizable && window.Maximizable && window.Minimizable && window.Closable);
    EXPECT_TRUE(window.Decorations && window.Visible && window.Focused);
    EXPECT_FALSE(window.Fullscreen || window.Maximized || window.AlwaysOnTop);
    EXPECT_FALSE(window.Centered || window.Incognito);
    EXPECT_FALSE(window.UserAgent);
    EXPECT_EQ(context.Package.Name, "Vellamore");
    EXPECT_EQ(context.Package.PackageVersion.Text(), "1.8.0");
    EXPECT_EQ(context.Package.Authors, "");
    EXPECT_EQ(context.Package.Description, "Vellamore");
    EXPECT_EQ(context.Package.CrateName, "vellamore");
}

TEST(WindowIcon, DefaultIconIsTealWithAOnePixelWhiteOutline) {
    const shell::IconImage icon = shell::BuildApplicationContext().DefaultIcon;
    ASSERT_EQ(icon.Width, 16);
    ASSERT_EQ(icon.Height, 16);
    // 16 x 16 pixels of four bytes each make 1024; a shorter buffer must stop the test before the
    // loop reads through raw pointers.
    ASSERT_EQ(icon.Rgba.size(), 1024u);
    int white = 0;
    int teal = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t* p = &icon.Rgba[static_cast<std::size_t>(y * 16 + x) * 4];
            // The range test keeps the ring from running on to the icon's edge: (1, 0) has x == 1,
            // but y is outside 1..14, so it must be teal.
            const bool outline =
                (x >= 1 && x <= 14 && y >= 1 && y <= 14) && (x == 1 || x == 14 || y == 1 || y == 14);
            const std::array<std::uint8_t, 4> expected = outline
                                                             ? std::array<std::uint8_t, 4>{255, 255, 255, 255}
                                                             : std::array<std::uint8_t, 4>{0, 128, 128, 255};
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), p)) << x << "," << y;
            (outline ? white : teal)++;
        }
    // The ring is a 14 x 14 square less its 12 x 12 inside: 196 - 144 = 52 white pixels, which
    // leaves 256 - 52 = 204 teal ones.
    EXPECT_EQ(white, 52);
    EXPECT_EQ(teal, 204);
}

TEST(WindowIcon, LargeIconsInsetTheOutlineBySixteenthOfTheSide) {
    for (int side : {32, 48, 256}) {
        const int width = side == 256 ? 8 : 1;
        const shell::IconImage icon = shell::MakeOutlinedIcon(side, width);
        // One channel is enough to tell the colours apart: red is 255 in white and 0 in teal.
        const auto red = [&](int x, int y) { return icon.Rgba[static_cast<std::size_t>(y * side + x) * 4]; };
        // For side 256 the inset is 16 and the width 8, so along the middle row column 15 is teal,
        // 16 and 23 are white, and 24 is teal again. On the far side column 239 is the outermost
        // white one, and row 240 is teal below the outline.
        const int inset = side / 16;
        EXPECT_EQ(red(inset - 1, side / 2), 0) << side;
        EXPECT_EQ(red(inset, side / 2), 255) << side;
        EXPECT_EQ(red(inset + width - 1, side / 2), 255) << side;
        EXPECT_EQ(red(inset + width, side / 2), 0) << side;
        EXPECT_EQ(red(side - 1 - inset, side / 2), 255) << side;
        EXPECT_EQ(red(side / 2, side - inset), 0) << side;
        EXPECT_EQ(red(side / 2, side / 2), 0) << side;
    }
}

// Written on the context thread and read by the test after it has asserted that a context came
// back, which means the body has finished.
std::size_t stackSeen = 0;

shell::ApplicationContext MeasuringBody() {
    pthread_attr_t attributes;
    // Asks for the attributes of the running thread, so the size is the one it really has and not
    // the one requested. The call fills in the attribute object, which therefore has to be
    // destroyed below.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stackSeen);
    pthread_attr_destroy(&attributes);
    return shell::RunContextThread();
}

shell::ApplicationContext FailingBody() {
    throw std::bad_alloc();
}

TEST(ContextThread, BuildsTheContextOnAnEightMebibyteStack) {
    const shell::ContextThreadResult result = shell::BuildOnContextThread(MeasuringBody);
    EXPECT_TRUE(result.StartError.empty());
    ASSERT_TRUE(result.Context);
    EXPECT_EQ(result.Context->Config.ProductName, "Vellamore");
    // At least, not exactly: the system may give a thread more stack than was asked for.
    EXPECT_GE(stackSeen, shell::ContextThreadStack);
    EXPECT_EQ(shell::ContextThreadStack, 8388608u);
}

TEST(ContextThread, FailureOnTheThreadGivesNoContext) {
    const shell::ContextThreadResult result = shell::BuildOnContextThread(FailingBody);
    // An empty StartError beside a missing context is how a caller tells a failed body from a
    // thread that never started.
    EXPECT_TRUE(result.StartError.empty());
    EXPECT_FALSE(result.Context);
}

TEST(ContextThread, ThreadThatCannotStartReportsTheSystemError) {
    // FailingBody would leave StartError empty had it run, as the test above shows, so a text here
    // can come only from the failed start.
    const shell::ContextThreadResult result = shell::BuildOnContextThread(FailingBody, 1);
    EXPECT_FALSE(result.StartError.empty());
    EXPECT_FALSE(result.Context);
}

} // namespace
