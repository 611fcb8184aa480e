/*
 * Exercises the dispatcher, timers and storyboards on a headless app with a virtual clock, so due
 * times can be checked exactly. A test creates the app, starts a timer or board, moves the clock
 * with Advance and compares the recorded times or values. The usual pair is an Advance to 1 ms
 * before the due time, where nothing may happen, and then one more. Steps queued with BeginInvoke
 * wait for RunTurn, which makes one turn, or RunPending, which also runs what those steps queued.
 */
#include "toolkit/core/Dispatcher.h"
#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Ellipse.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TimerAnimation.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace toolkit;
using headless::HeadlessApp;

TEST(Dispatcher, RunsStepsFirstInFirstOutEachOnALaterTurn) {
    HeadlessApp app;
    std::vector<std::string> log;
    Dispatcher::BeginInvoke([&] {
        log.push_back("a");
        // Queued from inside a step: runs after everything already queued, never inside this one.
        Dispatcher::BeginInvoke([&] { log.push_back("c"); });
        log.push_back("a end");
    });
    Dispatcher::BeginInvoke([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    // One turn takes only the steps queued when it began. The step that "a" adds meanwhile waits
    // for RunPending, so "c" is missing from the first comparison.
    app.GetHost().RunTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a end", "b"}));
    app.RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a end", "b", "c"}));
}

TEST(Dispatcher, AThrowingStepGoesToTheUnhandledHandlerAndTheQueueGoesOn) {
    HeadlessApp app;
    std::vector<std::string> log;
    app.GetHost().UnhandledException += [&](UnhandledExceptionEventArgs& e) {
        log.push_back("handler: " + e.Message);
        // Marking the failure as handled keeps it off the console, which the last check relies on.
        e.Handled = true;
    };
    Dispatcher::BeginInvoke([&] { log.push_back("first"); });
    Dispatcher::BeginInvoke([&] {
        log.push_back("second");
        throw std::runtime_error("bad package");
    });
    Dispatcher::BeginInvoke([&] { log.push_back("third"); });
    app.RunPending();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "handler: bad package", "third"}));
    EXPECT_TRUE(app.Backend().Console().empty());
}

TEST(Dispatcher, AnUnhandledFailureIsLoggedAndInputHandlersAreGuardedToo) {
    HeadlessApp app({100, 100});
    auto root = std::make_shared<Grid>();
    // A grid without a background is not hit by the mouse, so the click would not reach the
    // handler.
    root->SetBackground(SolidBrush(Colors::White));
    root->MouseLeftButtonDown += [](MouseButtonEventArgs&) { throw std::logic_error("click failed"); };
    app.Show(root);
    app.MouseDown({5, 5});
    ASSERT_EQ(app.Backend().Console().size(), 1u);
    EXPECT_EQ(app.Backend().Console()[0], "Unhandled exception: click failed");
}

TEST(DispatcherTimer, TicksEveryIntervalOnTheVirtualClockUntilStopped) {
    HeadlessApp app;
    auto timer = std::make_shared<DispatcherTimer>();
    timer->SetInterval(300);
    std::vector<double> ticks;
    timer->Tick += [&] { ticks.push_back(app.Now()); };
    timer->Start();
    app.Advance(299);
    EXPECT_TRUE(ticks.empty());
    app.Advance(1);
    // The clock goes from 300 to 950 in one move, yet the ticks due at 600 and 900 both come, and
    // each reads its own due time from Now.
    app.Advance(650);
    EXPECT_EQ(ticks, (std::vector<double>{300, 600, 900}));
    timer->Stop();
    app.Advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
    // A restart counts the interval from the start again.
    timer->Start();
    // The clock stands at 1950 when the timer restarts, so the next tick is due at 2250 and not at
    // 2100, the next multiple of 300.
    app.Advance(299);
    EXPECT_EQ(ticks.size(), 3u);
    app.Advance(1);
    EXPECT_EQ(ticks.back(), 2250);
}

TEST(DispatcherTimer, AStartedTimerStaysAliveWithoutOtherOwners) {
    HeadlessApp app;
    int ticks = 0;
    {
        auto timer = std::make_shared<DispatcherTimer>();
        timer->SetInterval(10);
        // A shared pointer here would make the timer own itself through its Tick, and a reference
        // to the local variable would dangle after the block. The plain pointer stays valid
        // because a started timer is kept alive.
        timer->Tick += [&, t = timer.get()] {
            if (++ticks == 3) t->Stop();
        };
        timer->Start();
    }
    app.Advance(100);
    EXPECT_EQ(ticks, 3);
}

TEST(Storyboard, AnEmptyStoryboardIsATimerWhoseCompletedFiresOnce) {
    HeadlessApp app;
    auto board = std::make_shared<Storyboard>(250);
    int completed = 0;
    board->Completed += [&] { ++completed; };
    board->Begin();
    EXPECT_TRUE(board->IsRunning());
    app.Advance(249);
    EXPECT_EQ(completed, 0);
    app.Advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(board->IsRunning());
    app.Advance(1000);
    EXPECT_EQ(completed, 1);
    // Restart.
    board->Begin();
    app.Advance(100);
    board->Begin(); // begin again while running starts over
    app.Advance(200);
    // 300 ms have passed since the first of these two begins, more than the board's 250, but only
    // 200 since the second.
    EXPECT_EQ(completed, 1);
    app.Advance(50);
    EXPECT_EQ(completed, 2);
    // Stop before the end: no completion.
    board->Begin();
    app.Advance(100);
    board->Stop();
    app.Advance(1000);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(board->CurrentState(), ClockState::Stopped);
}

// A storyboard animating nothing is only a delay: the page is woken at its end, not every frame.
TEST(Storyboard, OneWithoutAnimationsWakesThePageOnlyAtItsEnd) {
    enum class Moves { Nothing, AValue };
    enum class Repeats { Once, Forever };
    struct Case {
        const char* what;
        Moves moves;
        Repeats repeats;
        // The wake expected to be pending after Begin. It is nullopt for an endless delay, which
        // has neither a value to write nor an end to report.
        std::optional<double> wake;
    };
    const Case cases[] = {{"a delay", Moves::Nothing, Repeats::Once, 2000.0},
                          {"an animation", Moves::AValue, Repeats::Once, 16.0},
                          {"a delay repeated for ever", Moves::Nothing, Repeats::Forever, std::nullopt},
                          {"an animation repeated for ever", Moves::AValue, Repeats::Forever, 16.0}};
    for (const Case& c : cases) {
        HeadlessApp app;
        double x = 0;
        auto board = std::make_shared<Storyboard>(2000);
        if (c.moves == Moves::AValue)
            board->Add(DoubleAnimation{[&] { return x; }, [&](double v) { x = v; }, {{2000, 1.0}}});
        board->SetRepeatForever(c.repeats == Repeats::Forever);
        board->Begin();
        app.RunPending();
        EXPECT_EQ(app.Backend().PendingWake(), c.wake) << c.what;
    }
}

TEST(Storyboard, ACompletedHandlerCanRestartItsStoryboard) {
    HeadlessApp app;
    auto ticker = std::make_shared<Storyboard>(100);
    std::vector<double> at;
    // The time is recorded before the test of the size: at 100 and 200 the list holds one and two
    // entries and the board begins again, at 300 it holds three and the chain ends.
    ticker->Completed += [&] {
        at.push_back(app.Now());
        if (at.size() < 3) ticker->Begin();
    };
    ticker->Begin();
    app.Advance(1000);
    EXPECT_EQ(at, (std::vector<double>{100, 200, 300}));
}

TEST(Storyboard, KeyFramesOfADoubleStartFromTheCurrentValueAndHoldTheEnd) {
    HeadlessApp app;
    double opacity = 0.2;
    auto reveal = std::make_shared<Storyboard>();
    reveal->Add(DoubleAnimation{[&] { return opacity; }, [&](double v) { opacity = v; }, {{500, 1.0}}});
    EXPECT_DOUBLE_EQ(reveal->Duration(), 500);
    reveal->Begin();
    app.Advance(250);
    // The key frame gives only the target, and the start comes from the getter: halfway from 0.2
    // to 1.0 is 0.6.
    EXPECT_NEAR(opacity, 0.6, 1e-9);
    app.Advance(250);
    EXPECT_DOUBLE_EQ(opacity, 1.0);
    EXPECT_EQ(reveal->CurrentState(), ClockState::Filling);
    app.Advance(500);
    EXPECT_DOUBLE_EQ(opacity, 1.0); // holds its end value
    // Stop puts the value back to where it was before the first begin.
    reveal->Stop();
    EXPECT_DOUBLE_EQ(opacity, 0.2);
}

TEST(Storyboard, DiscreteFramesAndFillStop) {
    HeadlessApp app;
    double x = 0;
    Storyboard board;
    // The board gives the value back on completing. The last frame falls due at that same 200, so
    // the final check sees 0 and not 10.
    board.SetFillBehavior(FillBehavior::Stop);
    board.Add(DoubleAnimation{[&] { return x; },
                              [&](double v) { x = v; },
                              {{100, 5, KeyFrameKind::Discrete}, {200, 10, KeyFrameKind::Discrete}}});
    board.Begin();
    app.Advance(99);
    EXPECT_EQ(x, 0);
    app.Advance(1);
    EXPECT_EQ(x, 5);
    app.Advance(99);
    EXPECT_EQ(x, 5);
    app.Advance(1);
    EXPECT_EQ(x, 0); // completed and went back
}

TEST(Storyboard, ForeverSpinnerDotsAnimateTheirFillColour) {
    HeadlessApp app({100, 100});
    auto dot = std::make_shared<Ellipse>();
    dot->SetFill(SolidBrush(Color::FromUInt(0x1E000000)));
    app.Show(dot);
    auto spinner = std::make_shared<Storyboard>(1050);
    spinner->SetRepeatForever(true);
    const std::uint8_t alphas[] = {0xCC, 0x9C, 0x6D, 0x3E, 0x2E, 0x1E, 0x1E, 0x1E};
    ColorAnimation fill{
        [&] { return dot->Fill()->SolidColor; }, [&](Color c) { dot->SetFill(SolidBrush(c)); }, {}};
    // The frames run from 0 to 1050, so the last lies exactly at the end of a turn. The frame at 0
    // also keeps the dot's first colour out of the blend.
    for (int k = 0; k < 8; ++k)
        fill.KeyFrames.push_back({150.0 * k, Color{alphas[k], 0, 0, 0}});
    spinner->Add(fill);
    int completed = 0;
    spinner->Completed += [&] { ++completed; };
    spinner->Begin();
    app.Advance(75);
    // 75 is halfway between the first two frames: 204 and 156 give 180.
    EXPECT_EQ(dot->Fill()->SolidColor.A, (0xCC + 0x9C + 1) / 2);
    app.Advance(1050); // one full turn later, the same place in the cycle
    EXPECT_EQ(dot->Fill()->SolidColor.A, (0xCC + 0x9C + 1) / 2);
    app.Advance(10000);
    EXPECT_TRUE(spinner->IsRunning());
    EXPECT_EQ(completed, 0);
    const auto* node = app.Backend().FindNode(dot->Id());
    ASSERT_NE(node, nullptr);
}

TEST(Storyboard, ColourKeyFrameFromTheCurrentColour) {
    HeadlessApp app;
    Color c = Color::FromUInt(0xFF000000);
    auto hover = std::make_shared<Storyboard>();
    hover->Add(
        ColorAnimation{[&] { return c; }, [&](Color v) { c = v; }, {{100, Color::FromUInt(0xFFC85037)}}});
    hover->Begin();
    app.Advance(50);
    // Each channel is halfway: C8 becomes 64, 50 becomes 28, and 37 (55) gives 27.5, rounded up to
    // 1C.
    EXPECT_EQ(c, Color::FromUInt(0xFF64281C));
    app.Advance(50);
    EXPECT_EQ(c, Color::FromUInt(0xFFC85037));
}

TEST(TimerAnimation, ComputesFromElapsedClockTimeEveryTenMilliseconds) {
    HeadlessApp app;
    TimerAnimation drop;
    drop.From = 100;
    drop.To = 0;
    drop.Duration = 200;
    std::vector<double> values;
    int completed = 0;
    drop.CurrentTimeInvalidated += [&] { values.push_back(drop.CurrentValue()); };
    drop.Completed += [&] { ++completed; };
    drop.Begin();
    app.Advance(25);
    // Ticks fall at 10 and 20. Each is a twentieth of the 200 ms and so takes 5 off the 100.
    EXPECT_EQ(values, (std::vector<double>{95, 90}));
    app.Advance(500);
    // One value per tick up to 200 makes 20; the time after the end adds none.
    EXPECT_EQ(values.size(), 20u);
    EXPECT_DOUBLE_EQ(values.back(), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(drop.IsRunning());

    // A parabola instead of a line.
    values.clear();
    drop.Compute = [](double from, double to, double p) { return from + (to - from) * p * p; };
    drop.Begin();
    app.Advance(100);
    // Half the time gives p = 0.5 and 100 - 100 * 0.25 = 75, where the straight line would give
    // 50.
    EXPECT_DOUBLE_EQ(values.back(), 75);
}
