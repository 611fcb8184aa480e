/*
 * Builds the player's outer surface: Page fills the host and prepares the shared settings and
 * resources, and the Master inside it carries the story at the book's own size, scaled to fit.
 * Size changes of the page or the host, and the loaded event, all lead to Page::Resize, which
 * sizes the page and then calls Master's SetSize and Resize. A story comes in through
 * Page::LoadStory, which publishes its handle before Master creates the story page. Settings are
 * read from shared statics, so Settings::Init has to come first.
 */
#include "Pages/Master.h"

#include "Current/Application.h"
#include "Current/Game.h"
#include "Current/Settings.h"
#include "Current/StoryHandle.h"
#include "DocSystem/SpotArt.h"
#include "DocSystem/WordDef.h"
#include "Helpers/Color.h"
#include "Helpers/Console.h"
#include "Helpers/NumberText.h"
#include "Pages/Keyboard.h"
#include "Pages/Story.h"

#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"

#include <algorithm>

namespace Morvanel::UI {

namespace {

const toolkit::BrushPtr& PaperBrush() {
    static const toolkit::BrushPtr brush = toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFF9EAD6));
    return brush;
}

// An empty size stands for "no host"; both Resize methods treat a width or height that is not
// positive as unknown and fall back.
toolkit::Size HostContentSize() {
    auto* host = toolkit::Host::TryCurrent();
    return host ? host->HostSize() : toolkit::Size{};
}

std::string Number(double value) {
    return Helpers::NumberText::FormatDecimal(value);
}

} // namespace

Master::Master() : layoutRoot_(std::make_shared<toolkit::Grid>()) {
    SetName("MasterPage");
    SetWidth(920);
    SetHeight(600);
    layoutRoot_->SetName("LayoutRoot");
    layoutRoot_->SetWidth(920);
    layoutRoot_->SetHeight(600);
    layoutRoot_->SetBackground(PaperBrush());
    layoutRoot_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    layoutRoot_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    layoutRoot_->SetRenderTransform(transform_);
    SetContent(layoutRoot_);
    Loaded += [this] { Keyboard::Init(*this); };
}

// Records the unscaled size that Resize divides by, so it has to run first. The width follows the
// settings, while the height is the one already set on the layout root.
void Master::SetSize() {
    SetWidth(Settings::BookWidth);
    layoutRoot_->SetWidth(Settings::BookWidth);
    originalWidth_ = Settings::BookWidth;
    originalHeight_ = layoutRoot_->Height();
}

void Master::Resize() {
    // Without a recorded size the scale below would divide by zero.
    if (!Settings::ResizingEnabled || originalWidth_ <= 0 || originalHeight_ <= 0) return;
    toolkit::Size size = HostContentSize();
    // The parent's size goes before the element's own, and the original size comes last, which
    // gives a scale of 1.
    const auto fallback = [this](double own, double parent, double original) {
        if (parent > 0) return parent;
        if (own > 0) return own;
        return original;
    };
    if (size.Width <= 0 || size.Height <= 0) {
        const toolkit::Element* parent = Parent();
        size.Width = fallback(ActualWidth(), parent ? parent->ActualWidth() : 0, originalWidth_);
        size.Height =
            fallback(RenderSize().Height, parent ? parent->RenderSize().Height : 0, originalHeight_);
    }
    // The smaller ratio keeps the whole book visible. A 920 x 600 book in a host of 1840 x 900 has
    // ratios 2 and 1.5, so it is scaled by 1.5 to a width of 1380 and moved right by (1840 - 1380)
    // / 2 = 230. Spare height stays below the book.
    const double scale = std::min(size.Width / originalWidth_, size.Height / originalHeight_);
    // The cap keeps rounding from making the width larger than the host and the offset negative.
    const double scaledWidth = std::min(originalWidth_ * scale, size.Width);
    transform_.ScaleX = scale;
    transform_.ScaleY = scale;
    transform_.TranslateX = (size.Width - scaledWidth) / 2;
    transform_.TranslateY = 0;
    layoutRoot_->SetRenderTransform(transform_);
}

// The surface is made visible and a tab stop before it asks for the focus, and the host is focused
// before the element, so that keys can reach the story.
void Master::LoadStory(std::vector<std::uint8_t> storyImage, std::string storyFileName) {
    SetVisibility(toolkit::Visibility::Visible);
    SetIsTabStop(true);
    try {
        if (auto* host = toolkit::Host::TryCurrent()) host->FocusHost();
    } catch (...) {
        // The page's host element may refuse the focus; the surface takes it all the same.
    }
    Focus();
    story_ = std::make_shared<Pages::Story>(std::move(storyImage), std::move(storyFileName));
    layoutRoot_->Children().Add(story_);
}

Page::Page() : layoutRoot_(std::make_shared<toolkit::Grid>()), master_(std::make_shared<Master>()) {
    SetName("Page");
    SetBackground(PaperBrush());
    layoutRoot_->SetName("PageLayoutRoot");
    layoutRoot_->SetBackground(PaperBrush());
    layoutRoot_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    layoutRoot_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    master_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    master_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    layoutRoot_->Children().Add(master_);
    SetContent(layoutRoot_);

    // Each step has its own try block, so a failure is logged and the page is still built with
    // whatever the other step provides.
    try {
        Settings::Init();
        Helpers::Console::WriteLine("[VEA] Settings.Init OK — BookWidth=" + Number(Settings::BookWidth) +
                                    ", BookPageHeight=" + Number(Settings::BookPageHeight));
    } catch (const std::exception& e) {
        Helpers::Console::WriteLine(std::string("[VEA] Settings.Init FAILED: ") + e.what());
    }
    try {
        UI::SpotArt::Init([] { return Current::Application::LoadResourceXml("GameFiles/Arts.xml"); });
        Helpers::Console::WriteLine("[VEA] SpotArt.Init OK");
    } catch (const std::exception& e) {
        Helpers::Console::WriteLine(std::string("[VEA] SpotArt.Init FAILED: ") + e.what());
    }
    DocSystem::WordDef::SetLog([](std::string_view line) { Helpers::Console::WriteLine(line); });
    // Only hands over the function that loads the word definitions; the log is set before it.
    DocSystem::WordDef::SetReader(
        [] { return Current::Application::LoadResourceXml("GameFiles/WordDefinition.xml"); });
    // An empty setting keeps the paper brush; passed on to SolidColorBrush, it would give opaque
    // black.
    if (!Settings::BackgroundColor.empty()) {
        const toolkit::BrushPtr brush = Helpers::Color::SolidColorBrush(Settings::BackgroundColor);
        SetBackground(brush);
        layoutRoot_->SetBackground(brush);
    }
    SizeChanged += [this](const toolkit::SizeChangedEventArgs&) { Resize(); };
    Loaded += [this] {
        // The page's own size is set from the host's, so the host's changes are followed directly.
        if (auto* host = toolkit::Host::TryCurrent(); host && !hostResized_.Connected())
            hostResized_ = host->Resized.Connect([this](toolkit::Size) { Resize(); });
        Resize();
    };
}

void Page::LoadStory(std::vector<std::uint8_t> storyImage, std::string storyFileName,
                     std::shared_ptr<UI::StoryHandle> handle) {
    // A missing handle is replaced by a new one, so the next step always has an object to call.
    Current::Game::StoryHandle = handle ? std::move(handle) : std::make_shared<UI::StoryHandle>();
    try {
        Current::Game::StoryHandle->UserSettingsInit();
    } catch (const std::exception& e) {
        // The story page is built all the same: a text role that was not filled shows its defaults.
        Helpers::Console::WriteLine(std::string("[VEA] UserSettingsInit failed: ") + e.what());
    }
    // Comes last because the story page is created in this call, after the handle and its user
    // settings are in place.
    master_->LoadStory(std::move(storyImage), std::move(storyFileName));
}

void Page::Resize() {
    const toolkit::Size host = HostContentSize();
    double width = host.Width;
    double height = host.Height;
    // One missing dimension discards both host values; each is then taken from the page's own size
    // or, before any layout, from 1024 x 768.
    if (width <= 0 || height <= 0) {
        width = ActualWidth() > 0 ? ActualWidth() : 1024;
        height = RenderSize().Height > 0 ? RenderSize().Height : 768;
    }
    Helpers::Console::WriteLine("[VEA] Page.Resize: " + Number(width) + "x" + Number(height) +
                                " (Host=" + Number(host.Width) + "x" + Number(host.Height) + ")");
    // Setting the size raises SizeChanged again only when it changes.
    if (Width() != width || Height() != height) {
        SetWidth(width);
        SetHeight(height);
        layoutRoot_->SetWidth(width);
        layoutRoot_->SetHeight(height);
    }
    // Master's Resize scales against the size that SetSize records, so the order matters.
    master_->SetSize();
    master_->Resize();
}

} // namespace Morvanel::UI
