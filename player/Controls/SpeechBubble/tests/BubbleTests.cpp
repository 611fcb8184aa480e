// The definition bubble: its text, height and placement around the pointer, and its theme look.
#include "Controls/SpeechBubble/Bubble.h"

#include "BubbleLooks.h"

#include "DocSystem/WordDef.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/core/Grid.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Morvanel::UI::Controls::SpeechBubble {
namespace {

constexpr const char* Glossary = R"(<WordDefs>
  <WordDef><Words><Word>lamp</Word></Words><Description>A light.</Description></WordDef>
  <WordDef><Words><Word>keeper</Word></Words><Description>The one who tends the light of the tower through every night of the year, in calm and in storm, and writes each night in the log book: the weather, the ships that passed, the oil burned, the wicks trimmed and every visitor who climbed the stair.</Description></WordDef>
</WordDefs>)";

// The bubble inside a book stand-in that starts at (50, 40) on the surface, as the book's root grid
// holds it; the book grid has a background, so it takes the mouse where the bubble lies.
class BubbleTest : public ::testing::Test {
protected:
    BubbleTest() {
        ResetPlayerState();
        DocSystem::WordDef::SetReader([] {
            pugi::xml_document document;
            document.load_string(Glossary);
            return document;
        });
        // As in the running story, whose first output is tagged before any word can be pressed.
        DocSystem::WordDef::InitWordDefs();
        book_->SetName("Book");
        book_->SetMargin({50, 40, 0, 0});
        book_->SetWidth(825);
        book_->SetHeight(600);
        book_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
        book_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
        book_->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFEEEEEE)));
        book_->MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs&) { ++bookReleases_; };
    }
    ~BubbleTest() override { ResetPlayerState(); }

    Bubble& Shown() {
        if (!bubble_) {
            bubble_ = std::make_shared<Bubble>();
            book_->Children().Add(bubble_);
            app_.Show(book_);
        }
        return *bubble_;
    }
    // Where the pointer's tip (its figure's middle point) is drawn, in book coordinates.
    toolkit::Point TipInBook() {
        app_.RunPending();
        const toolkit::Geometry drawn = bubble_->BubblePoint().RenderedGeometry();
        const toolkit::Point tip = drawn.Figures.at(0).Points.at(0);
        return bubble_->BubblePoint().TransformToVisual(book_.get()).Transform(tip);
    }

    toolkit::headless::HeadlessApp app_;
    std::shared_ptr<toolkit::Grid> book_ = std::make_shared<toolkit::Grid>();
    std::shared_ptr<Bubble> bubble_;
    int bookReleases_ = 0;
};

TEST_F(BubbleTest, StartsCollapsedAndHideOnAHiddenBubbleChangesNothing) {
    Bubble& b = Shown();
    EXPECT_FALSE(b.IsVisible());
    b.Hide();
    EXPECT_FALSE(b.IsVisible());
    EXPECT_EQ(b.Margin().Left, 0);
}

TEST_F(BubbleTest, ShowsTheDefinitionAtItsMeasuredHeightPlusTwenty) {
    Bubble& b = Shown();
    b.Show("1", 200, 300);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_EQ(b.BubbleText().Text(), DocSystem::WordDef::GetDescription("1"));
    const double tall = b.BubbleText().TextHeight() + 20;
    // The long definition wraps at the text block's width into several lines.
    EXPECT_GT(b.BubbleText().Layout().Lines.size(), 2u);
    EXPECT_EQ(b.BubbleRect().Height(), tall);
    EXPECT_EQ(b.BubbleText().Height(), tall);

    // A short one after it: exactly its own height, not the previous one's.
    b.Show("0", 200, 300);
    EXPECT_EQ(b.BubbleText().Text(), "A light.");
    const double shortHeight = b.BubbleText().TextHeight() + 20;
    EXPECT_LT(shortHeight, tall);
    EXPECT_EQ(b.BubbleRect().Height(), shortHeight);
    EXPECT_EQ(b.BubbleText().Height(), shortHeight);
    app_.RunPending();
    EXPECT_EQ(app_.BoundsOf("BubbleRect").Height, shortHeight);
    EXPECT_EQ(app_.BoundsOf("BubbleRect").Width, 147);
}

TEST_F(BubbleTest, AnIdentifierTheGlossaryLacksShowsAnEmptyBubble) {
    Bubble& b = Shown();
    b.Show("0", 200, 300);
    b.Show("95", 200, 300);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_EQ(b.BubbleText().Text(), "");
    EXPECT_EQ(b.BubbleRect().Height(), 20);
}

TEST_F(BubbleTest, PlacementAboveOrBelowThePointer) {
    struct Case {
        double x, y;
        bool above;
    };
    Bubble& b = Shown();
    for (const Case c :
         {Case{200, 150, false}, Case{200, 150.5, true}, Case{120, 10, false}, Case{400, 580, true}}) {
        SCOPED_TRACE("y = " + std::to_string(c.y));
        b.Show("0", c.x, c.y);
        const double height = b.BubbleRect().Height();
        EXPECT_EQ(b.Margin().Left, c.x - 38);
        if (c.above) {
            EXPECT_EQ(b.PathScaleY(), 1);
            EXPECT_EQ(b.BubblePoint().Margin().Top, height - 3.54);
            EXPECT_EQ(b.Margin().Top, c.y - (height + 24));
        } else {
            EXPECT_EQ(b.PathScaleY(), -1);
            EXPECT_EQ(b.BubblePoint().Margin().Top, 3.54);
            EXPECT_EQ(b.Margin().Top, c.y + 24);
        }
        EXPECT_EQ(b.BubblePoint().Margin().Left, 36);
        // The pointer's tip lands on the pointer position within a pixel.
        const toolkit::Point tip = TipInBook();
        EXPECT_LE(std::abs(tip.X - c.x), 1.5);
        EXPECT_LE(std::abs(tip.Y - c.y), 1.0);
    }
}

TEST_F(BubbleTest, NoClampingAtTheBooksEdges) {
    Bubble& b = Shown();
    // Near the left edge the bubble reaches past it.
    b.Show("0", 10, 100);
    EXPECT_EQ(b.Margin().Left, -28);
    // Near the right edge it keeps its whole width and reaches past the edge.
    b.Show("0", 815, 300);
    app_.RunPending();
    EXPECT_EQ(app_.BoundsOf("BubbleRect").Width, 147);
    EXPECT_EQ(app_.BoundsOf("BubbleRect").X, 50 + 815 - 38);
    // A tall bubble above a point near the top reaches past the top edge.
    b.Show("1", 300, 151);
    EXPECT_LT(b.Margin().Top, 0);
    EXPECT_EQ(b.Margin().Top, 151 - (b.BubbleRect().Height() + 24));
}

TEST_F(BubbleTest, TheMousePassesThroughTheBubbleToWhatLiesBelow) {
    // Drawn as in the game, so the shapes would take the mouse if the bubble did.
    Testing::AddBubbleLooks(app_.GetHost().Resources());
    // A panel of the book under the bubble (as the story text is).
    auto below = std::make_shared<toolkit::Grid>();
    below->SetBackground(toolkit::SolidBrush(toolkit::Color::FromUInt(0xFFFFFFFF)));
    int belowReleases = 0;
    below->MouseLeftButtonUp += [&](toolkit::MouseButtonEventArgs&) { ++belowReleases; };
    book_->Children().Add(below);
    Bubble& b = Shown();
    // Below the press, pointing up at it.
    b.Show("0", 200, 100);
    app_.RunPending();
    const toolkit::Rect body = app_.BoundsOf("BubbleRect");
    for (const toolkit::Point p : {toolkit::Point{50 + 205, 40 + 120}, // inside the pointer
                                   toolkit::Point{body.X + 20, body.Y + 10}}) {
        app_.MouseDown(p);
        app_.MouseUp(p);
    }
    EXPECT_EQ(belowReleases, 2);
}

TEST_F(BubbleTest, TakesTheThemeLooksAndKeepsItsOwnShape) {
    Testing::AddBubbleLooks(app_.GetHost().Resources());
    const auto& fill = Testing::BubbleFill;
    const auto& outline = Testing::BubbleOutline;
    Bubble& b = Shown();
    EXPECT_EQ(b.BubbleRect().Fill(), fill);
    EXPECT_EQ(b.BubbleRect().Stroke(), outline);
    EXPECT_EQ(b.BubbleRect().RadiusX(), 16);
    EXPECT_EQ(b.BubblePoint().Fill(), fill);
    EXPECT_EQ(b.BubblePoint().StrokeLineJoin(), toolkit::PenLineJoin::Round);
    EXPECT_EQ(b.BubblePoint().StrokeLineCap(), toolkit::PenLineCap::Flat);
    EXPECT_EQ(b.BubblePoint().Width(), 27);
    const auto& figure = b.BubblePoint().Data().Figures.at(0);
    EXPECT_FALSE(figure.IsClosed);
    EXPECT_TRUE(figure.IsFilled);
    EXPECT_EQ(figure.Points.size(), 2u);
}

} // namespace
} // namespace Morvanel::UI::Controls::SpeechBubble
