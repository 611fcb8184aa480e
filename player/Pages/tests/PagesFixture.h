#pragma once

#include "Pages/Keyboard.h"
#include "Pages/Master.h"
#include "Pages/Story.h"

#include "Controls/Book/MorvanelBook.h"
#include "Controls/Book/MorvanelBookPage.h"
#include "Controls/Input/Input.h"
#include "Current/Application.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/UserSettings.h"
#include "DocSystem/Document.h"
#include "DocSystem/SpotArt.h"
#include "DocSystem/WordDef.h"
#include "Entities/GameState.h"
#include "Helpers/HostPage.h"
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/ComboBox.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Testing {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::uint8_t> StoryImage() {
    const std::string bytes = ReadFile(VELLAMORE_STORY_IMAGE);
    return {bytes.begin(), bytes.end()};
}

// The text of every shown text block under an element, in tree order, each followed by `after`: "\n"
// lists the blocks, "" joins the lines of one paragraph into its text again.
inline void AppendShownText(const toolkit::Element& e, std::string& out, std::string_view after) {
    if (!e.IsVisible()) return;
    if (const auto* text = dynamic_cast<const toolkit::TextBlock*>(&e)) (out += text->Text()) += after;
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        if (const toolkit::Element* child = e.VisualChild(i)) AppendShownText(*child, out, after);
}

// The host page's "resetStory", which would reload the player, counted; every other snippet goes to
// the page's storage.
class ResettingPage final : public Helpers::ScriptRunner {
public:
    explicit ResettingPage(std::shared_ptr<Helpers::ScriptRunner> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (snippet.find("resetStory") == std::string_view::npos) return inner_->Run(snippet, args);
        ++Resets;
        return "1";
    }
    int Resets = 0;

private:
    std::shared_ptr<Helpers::ScriptRunner> inner_;
};

// A fresh run of the player on a headless host with the game's data files as its package.
class PagesFixture : public ::testing::Test {
protected:
    PagesFixture() {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(storage_);
        std::vector<Current::ResourcePackage::Resource> files;
        for (const char* name : {"Settings.xml", "Arts.xml", "Fonts.xml", "WordDefinition.xml"})
            files.push_back({std::string("Vellamore.GameFiles.") + name,
                             ReadFile(std::filesystem::path(VELLAMORE_GAME_FILES_DIR) / name)});
        Current::Application::SetEntryPointAssembly(
            std::make_shared<const Current::ResourcePackage>("Vellamore", std::move(files)));
        // The one drawing the book fetches (the contents bookmark); the other pictures are bitmaps.
        app_.Backend().AddFile(
            "/resources/vellamore/images/bookmarktoc.xaml",
            ReadFile(std::filesystem::path(VELLAMORE_GAME_IMAGES_SOURCE_DIR) / "bookmarktoc.xaml"));
    }
    ~PagesFixture() override {
        page_.reset();
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }

    // The game's main page: the root control, shown, with the story loaded.
    void Start(std::vector<std::uint8_t> image = StoryImage()) {
        page_ = std::make_shared<Page>();
        app_.Show(page_);
        page_->LoadStory(std::move(image), "vea_v1_07e");
        Settle();
    }
    // Long enough for every scroll step, "More" arming delay and focus check now due.
    void Settle(double ms = 3000) { app_.Advance(ms); }

    Pages::Story& Story() { return *page_->MasterPage().StoryPage(); }

    void ClickOn(const toolkit::Element& e) {
        const toolkit::Rect r = toolkit::headless::HeadlessApp::SurfaceBounds(e);
        app_.Click({r.X + r.Width / 2, r.Y + r.Height / 2});
        Settle(500);
    }
    void ClickOn(std::string_view name) { ClickOn(app_.Find(name)); }

    // What a reader does once the story is loaded: opens the cover, starts a new game from the
    // contents page and turns forward to the story spread.
    bool BeginGame() {
        if (app_.TextOf("LoadingText") != "Click To Begin...") return false;
        ClickOn("LoadingText");
        ClickOn("BtnStartNewGame");
        return TurnToStory();
    }
    bool TurnToStory() {
        const Controls::MorvanelBookPage* story = Story().Book().GetFirstPageWithPageID("Story");
        for (int i = 0; i < 10 && Current::Game::LeftPageIndex != story->BookPageIndex; ++i) {
            app_.Key(toolkit::Keys::PageDown);
            Settle(500);
        }
        return Current::Game::LeftPageIndex == story->BookPageIndex;
    }

    // Presses keys until the command line stands in line mode (passing "More" prompts).
    bool ReachLine() {
        for (int i = 0; i < 30; ++i) {
            if (Story().PendingRequest() == VM::EngineRequest::LineWanted &&
                Story().Document().IsInputAdded() && !Story().InputControl().IsSingleCharMode())
                return true;
            app_.Key(toolkit::Keys::Space);
            Settle(1200);
        }
        return false;
    }
    // Types a command into the command line and presses Enter, as a reader does.
    void Type(const std::string& command) {
        app_.TypeText(command);
        app_.Key(toolkit::Keys::Enter);
        Settle();
    }
    // Chooses the entry of a list with that text, as the reader does.
    static void Choose(toolkit::ComboBox& list, std::string_view text) {
        const auto& items = list.Items();
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.Text == text; });
        ASSERT_NE(item, items.end()) << text;
        list.OnUserSelect(static_cast<int>(item - items.begin()));
    }
    bool Logged(const std::string& prefix) const {
        return std::any_of(console_.Lines.begin(), console_.Lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    toolkit::headless::HeadlessApp app_{{900, 650}};
    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    Helpers::ConsoleCapture console_;
    std::shared_ptr<Page> page_;
};

} // namespace Morvanel::UI::Testing
