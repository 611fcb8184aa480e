/*
 * Checks where HostPage, Console and MessageBox send their work: to the backend of the running
 * headless app, or to an installed runner that goes before it. An app exists only within the test
 * that declares it, while a runner is set on HostPage itself and has to be taken out again.
 */
#include "Helpers/HostPage.h"
#include "Helpers/Console.h"
#include "Helpers/MessageBox.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gmock/gmock.h>

#include <array>

namespace Morvanel::UI::Helpers {
namespace {

using ::testing::ElementsAre;

TEST(HostPageTest, ScriptsConsoleAndMessagesGoThroughTheUserInterfaceHost) {
    toolkit::headless::HeadlessApp app;
    const std::array<std::string, 2> args{"key", "value"};
    HostPage::Run("localStorage.setItem($0, $1)", args);
    EXPECT_EQ(app.Backend().Storage().at("key"), "value");
    Console::WriteLine("[VEA] line");
    // The braces must arrive untouched, as the text is no format string.
    MessageBox::Show("Error splitting fontdef - {}");
    EXPECT_THAT(app.Backend().Console(), ElementsAre("[VEA] line"));
    EXPECT_THAT(app.Backend().Alerts(), ElementsAre("Error splitting fontdef - {}"));
}

TEST(HostPageTest, FailingSnippetsAreScriptErrors) {
    toolkit::headless::HeadlessApp app;
    // With storage off the snippet itself fails, although a host is there to run it.
    app.Backend().SetStorageAvailable(false);
    const std::array<std::string, 1> args{"key"};
    EXPECT_THROW(HostPage::Run("localStorage.getItem($0)", args), ScriptError);
}

TEST(HostPageTest, WithoutAHostThereIsNoPage) {
    EXPECT_THROW(HostPage::Run("localStorage.length"), ScriptError);
}

// A runner of one's own stands in for the host's backend.
class Echo final : public ScriptRunner {
public:
    // Returning the snippet as its own result shows that this runner, not the backend, has
    // answered.
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string>) override {
        return std::string(snippet);
    }
};

TEST(HostPageTest, AnInstalledRunnerTakesPrecedence) {
    toolkit::headless::HeadlessApp app;
    HostPage::SetScriptRunner(std::make_shared<Echo>());
    EXPECT_EQ(HostPage::Run("navigator.platform"), "navigator.platform");
    // Taking the runner out puts the backend back in charge, which fails on this snippet; without
    // it, Echo would also answer in later tests.
    HostPage::SetScriptRunner(nullptr);
    EXPECT_THROW(HostPage::Run("navigator.platform"), ScriptError);
}

} // namespace
} // namespace Morvanel::UI::Helpers
