/*
 * Checks the router from outside: which markup reaches `show` for known and unknown paths, and
 * that it arrives before the page initialises.
 */
#include "App.h"

#include <gtest/gtest.h>

namespace {

using Vellamore::Browser::App;
using Vellamore::Browser::Component;
using Vellamore::Browser::Route;

// One list for both kinds of event, so a test can compare their order.
struct Recorder {
    std::vector<std::string> Events;
};

class RecordingPage : public Component {
public:
    explicit RecordingPage(Recorder& recorder) : recorder_(recorder) {}
    std::string Render() const override { return "<i>page</i>"; }
    void OnInitializedAsync() override { recorder_.Events.push_back("initialised"); }

private:
    Recorder& recorder_;
};

TEST(App, RootShowsTheIndexPageWhichRendersNothing) {
    App app = App::WithHostRoutes();
    // A list tells one call with empty markup from no call at all.
    std::vector<std::string> shown;
    app.Navigate("/", [&](const std::string& markup) { shown.push_back(markup); });
    EXPECT_EQ(shown, std::vector<std::string>{""});
}

TEST(App, OtherAddressesShowTheNotFoundMarkup) {
    App app = App::WithHostRoutes();
    // Near misses of "/": the comparison is exact, so even "" and "//" find no route.
    for (const char* path : {"/index.html", "/Index", "", "//", "/x/"}) {
        std::string shown;
        app.Navigate(path, [&](const std::string& markup) { shown = markup; });
        EXPECT_EQ(shown, "<p>Sorry, there's nothing at this address.</p>") << path;
    }
}

TEST(App, PageMarkupIsShownBeforeThePageInitialises) {
    // Declared before the app so that it outlives the page, which keeps a reference to it.
    Recorder recorder;
    App app({Route{"/", [&] { return std::make_unique<RecordingPage>(recorder); }}});
    app.Navigate("/", [&](const std::string& markup) { recorder.Events.push_back("shown " + markup); });
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"shown <i>page</i>", "initialised"}));
}

} // namespace
