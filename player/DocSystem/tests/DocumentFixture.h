#pragma once

#include "DocSystem/ArtSource.h"
#include "DocSystem/CommandLine.h"
#include "DocSystem/Section.h"

#include "Current/Font.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Helpers/HostPage.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem::Testing {

// Headless metrics: a character is half the font size wide, a line ceil(1.25 x size) high. Main text
// is 16 px (8 px a character, 20 px a line), headlines 20 px (10 px a character, 25 px a line).
constexpr double MainCharWidth = 8;
constexpr double MainLineHeight = 20;
constexpr double HeadlineCharWidth = 10;

// Pictures of a fixed size and alignment, drawn as empty grids.
class FakeArt final : public ArtSource {
public:
    struct Entry {
        double Width, Height;
        ArtAlign Align;
    };
    std::map<std::string, Entry, std::less<>> Entries{{"Left", {100, 60, ArtAlign::Left}},
                                                      {"Right", {100, 60, ArtAlign::Right}},
                                                      {"Centre", {200, 50, ArtAlign::Center}},
                                                      {"Tall", {100, 600, ArtAlign::Left}},
                                                      {"Wide", {338, 60, ArtAlign::Left}}};

    toolkit::Size WidthAndHeight(std::string_view id) const override {
        const auto it = Entries.find(id);
        return it == Entries.end() ? toolkit::Size{} : toolkit::Size{it->second.Width, it->second.Height};
    }
    ArtVisual CreateArt(const std::string& id) const override {
        auto picture = std::make_shared<toolkit::Grid>();
        picture->SetName("Art_" + id);
        const auto it = Entries.find(id);
        if (it == Entries.end()) return {picture, ArtAlign::Center};
        picture->SetWidth(it->second.Width);
        picture->SetHeight(it->second.Height);
        return {picture, it->second.Align};
    }
};

// A command line that records what the document asks of it.
class FakeCommandLine final : public CommandLine {
public:
    FakeCommandLine() : element(std::make_shared<toolkit::TextBlock>(">")) {
        element->SetName("CommandLine");
    }
    toolkit::ElementPtr Element() override { return element; }
    void AddInputToStackPanel(toolkit::Panel& hostPanel) override {
        hostPanel.Children().Add(element);
        panel = &hostPanel;
        calls.push_back("Add");
    }
    void RemoveInputFromStackPanel() override {
        if (panel && panel->Children().Contains(*element)) panel->Children().Remove(*element);
        panel = nullptr;
        calls.push_back("Remove");
    }
    void SetModeNormal() override { calls.push_back("Normal"); }
    void SetModeKeyPress() override { calls.push_back("KeyPress"); }
    bool EnableInput() const override { return enabled; }
    void SetEnableInput(bool enable) override { enabled = enable; }
    void SetFocus() override { calls.push_back("Focus"); }
    void ClearText() override { calls.push_back("Clear"); }
    void SetForeground(toolkit::BrushPtr brush) override { foreground = std::move(brush); }
    bool IsEmpty() const override { return true; }
    const toolkit::Element* KeyTarget() const override { return element.get(); }
    void TypeKey(const TypedKey& key) override { calls.push_back("Type " + key.Text); }
    // The reader presses Enter on a line.
    void Enter(const std::string& line) { InputEntered.Raise(*this, InputEventArgs{line}); }

    std::shared_ptr<toolkit::TextBlock> element;
    toolkit::Panel* panel = nullptr;
    std::vector<std::string> calls;
    bool enabled = false;
    toolkit::BrushPtr foreground;
};

// A fresh run with the game's page settings and text fonts, on a headless host.
class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture() {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(storage_);
        Settings::BookPageInnerContentWidth = 350;
        Settings::BookPageInnerContentHeight = 470;
        Settings::BookPageInnerInnerContentWidth = 315;
        Settings::AdditionalWidthForTextLines = 25;
        Settings::ScrollSpeed = 100;
        Current::Font::Set(Current::Font::FontType::Main, Current::Font::FontDefinition("Georgia", 16));
        Current::Font::Set(Current::Font::FontType::Headline, Current::Font::FontDefinition("Georgia", 20));
    }
    ~DocumentFixture() override {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }

    // Lays out one batch as the document does, keeping every section it would keep.
    std::vector<std::shared_ptr<Section>> Layout(std::string_view markup) {
        return LayoutBatches({std::string(markup)});
    }

    // Lays out batches one after the other, each parsed with the state the one before left.
    std::vector<std::shared_ptr<Section>> LayoutBatches(const std::vector<std::string>& batches) {
        std::unique_ptr<LumoXmlElementCollection> collection;
        std::vector<std::shared_ptr<Section>> sections;
        for (const std::string& markup : batches) {
            collection = collection ? std::make_unique<LumoXmlElementCollection>(markup, *collection)
                                    : std::make_unique<LumoXmlElementCollection>(markup, 340);
            while (!collection->Empty()) {
                auto section = std::make_shared<Section>(LayoutServices{&art_, nullptr, nullptr});
                section->Process(*collection);
                if (section->Type() == SectionType::Content && section->IsEmpty()) continue;
                sections.push_back(section);
            }
        }
        return sections;
    }

    // A section's book-page copy, held for the rest of the test as a history page holds it.
    const Section::BookVisuals& BookCopy(const Section& section) {
        return *heldCopies_.emplace_back(section.BookCopy());
    }

    toolkit::headless::HeadlessApp app_{{900, 650}};
    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    FakeArt art_;
    std::vector<std::shared_ptr<const Section::BookVisuals>> heldCopies_;
};

} // namespace Morvanel::UI::DocSystem::Testing
