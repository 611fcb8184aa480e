// The Art control: loading identifiers, pictures, drawings, links, cross-fades and failed loads.
#include "ArtFixture.h"

#include "Current/Game.h"
#include "toolkit/core/HyperlinkButton.h"
#include "toolkit/core/Image.h"
#include "toolkit/core/TextBlock.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls {
namespace {

// Drives the Art control in a headless host. A test sets an identifier from the table below, lets
// pending work or some milliseconds run, and looks at the children of the control's picture area,
// where the newest picture is the last child. While a fade runs there are two children, and
// afterwards one. Faults met by SetID arrive in errors_ through the host's error handling, whereas
// Art::WidthAndHeight throws them at its caller.
constexpr const char* Pages = R"(
    <Art ID="Book" Path="Images/openbook.jpg" Width="825" Height="582" />
    <Art ID="BookPage1" Path=" Images/BookPage1.jpg " Width="400" Height="564" Margin="1,2,3,4" />
    <Art ID="BookPage2" Path="Images/bookpage2.png" Width="400" Height="564" />
    <Art ID="Credit" Path="Images/creditart.png" Width="280" Height="186" Fade="False" />
    <Art ID="Spot" Path="Images/spot.png" Width="280" Height="182" Margin="0,0,0,40" Align="Right" />
    <Art ID="ThreeParts" Path="Images/spot.png" Margin="0,0,40" />
    <Art ID="Placeholder" />
    <Art ID="Gif" Path="Images/a.gif" />
    <Art ID="Upper" Path="Images/a.PNG" />
    <Art ID="Twice" Path="Images/a.png" /><Art ID="Twice" Path="Images/b.png" />
    <Art ID="BadHeight" Path="Images/a.png" Width="100" Height="tall" />
    <Art ID="BadAlign" Path="Images/a.png" Width="90" Align="Top" />
    <Art ID="Link" LinkUrl="https://example.org/edition/" LinkText="The edition" Align="Left" />
    <Art ID="RelativeLink" LinkUrl="edition.html" LinkText="The edition" />
    <Art ID="Drawing" Path="Images/mark.xaml" Margin="-6,50,0,0" />
    <Art ID="FlatDrawing" Path="Images/flat.xaml" />
    <Art ID="MissingDrawing" Path="Images/missing.xaml" />)";

class ArtTest : public ArtFixture {
protected:
    ArtTest() { UseArts(Pages); }
    // The flag is shared by the whole process. It is set back here so that a test ending with the
    // pointer over a link does not pass its state on to the next one.
    ~ArtTest() override { Current::Game::IsInputFocusActive = true; }

    // The pointers own nothing. Once a fade has ended and the old picture is removed, the list
    // must be taken again, as the fade tests do.
    static std::vector<toolkit::Element*> Shown(const Art& art) {
        std::vector<toolkit::Element*> shown;
        for (const auto& child : art.LayoutRoot()->Children())
            shown.push_back(child.get());
        return shown;
    }
    // Another kind of element gives a readable text, so a failed comparison says what was found
    // instead of following a null pointer.
    static std::string SourceOf(const toolkit::Element* e) {
        const auto* image = dynamic_cast<const toolkit::Image*>(e);
        return image ? image->Source() : std::string("(not an image)");
    }
    // The last child is the newest picture, also in the middle of a fade. An empty control is
    // answered first, because back() needs at least one element.
    static std::string TopSource(const Art& art) {
        const auto shown = Shown(art);
        return shown.empty() ? std::string("(nothing)") : SourceOf(shown.back());
    }
};

TEST_F(ArtTest, ABitmapTakesTheEntrysSizeAndMargin) {
    const auto art = ShownArt();
    art->SetID("BookPage1");
    ASSERT_EQ(Shown(*art).size(), 1u);
    const auto* image = dynamic_cast<const toolkit::Image*>(Shown(*art).front());
    ASSERT_NE(image, nullptr);
    // The entry reads " Images/BookPage1.jpg ": the spaces are trimmed and the path is put in
    // lower case.
    EXPECT_EQ(image->Source(), "/resources/vellamore/images/bookpage1.jpg");
    EXPECT_EQ(image->Stretch(), toolkit::Stretch::Fill);
    EXPECT_EQ(image->Opacity(), 1);
    // ArtTypes::PNG stands for JPEG files as well; the other type met in these tests is XAML, for
    // drawings.
    EXPECT_EQ(art->ArtType, ArtTypes::PNG);
    EXPECT_EQ(art->Width(), 400);
    EXPECT_EQ(art->Height(), 564);
    EXPECT_EQ(art->Margin().Left, 1);
    EXPECT_EQ(art->Margin().Bottom, 4);
    // The bounds come from the layout, which has to run before they can be read.
    app_.RunPending();
    EXPECT_EQ(app_.BoundsOf("Picture").Width, 400);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, AnEmptyIdentifierEmptiesTheControl) {
    const auto art = ShownArt();
    art->SetID("Book");
    art->SetID("");
    EXPECT_TRUE(Shown(*art).empty());
    EXPECT_EQ(art->ID(), "");
    // The next picture comes in at once: nothing is left to fade from.
    art->SetID("BookPage2");
    ASSERT_EQ(Shown(*art).size(), 1u);
    EXPECT_EQ(Shown(*art).front()->Opacity(), 1);
}

TEST_F(ArtTest, TheFirstListedIdentifierWithAnEntryIsShown) {
    struct Case {
        const char* ID;
        const char* Source;
    };
    // The text is split at commas and each part trimmed. In the last case "Nope" has no entry,
    // "BookPage2" is found once its spaces are gone, and "Book" is not reached. ID() still returns
    // the whole text as it was set.
    for (const Case& c : {Case{"Missing,BookPage1", "/resources/vellamore/images/bookpage1.jpg"},
                          Case{" Book", "/resources/vellamore/images/openbook.jpg"},
                          Case{"Nope, BookPage2 ,Book", "/resources/vellamore/images/bookpage2.png"}}) {
        const auto art = ShownArt();
        art->SetID(c.ID);
        EXPECT_EQ(art->ID(), c.ID);
        EXPECT_EQ(TopSource(*art), c.Source) << c.ID;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, IdentifiersThatShowNothingKeepThePreviousPicture) {
    // The first two find no entry and "Placeholder" has no path. The last two have file endings
    // that are not shown: ".gif", and ".PNG", since the ending is compared with case. None of this
    // counts as an error.
    for (const char* id : {"Missing", "Missing,Other", "Placeholder", "Gif", "Upper"}) {
        const auto art = ShownArt();
        art->SetID("Book");
        art->SetID(id);
        ASSERT_EQ(Shown(*art).size(), 1u) << id;
        EXPECT_EQ(TopSource(*art), "/resources/vellamore/images/openbook.jpg") << id;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, AChangeOfPictureCrossFadesOverOneSecond) {
    const auto art = ShownArt();
    art->SetID("BookPage1");
    art->SetID("BookPage2");
    auto shown = Shown(*art);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(SourceOf(shown[1]), "/resources/vellamore/images/bookpage2.png");
    // The old picture starts the fade fully visible and the new one, added after it, fully
    // transparent.
    EXPECT_EQ(shown[0]->Opacity(), 1);
    EXPECT_EQ(shown[1]->Opacity(), 0);

    // Halfway through the 1000 milliseconds the two opacities meet: 1 - 0.5 and 0 + 0.5.
    app_.Advance(500);
    EXPECT_NEAR(shown[0]->Opacity(), 0.5, 0.05);
    EXPECT_NEAR(shown[1]->Opacity(), 0.5, 0.05);

    // 1100 milliseconds in all, past the end of the fade, when the old picture is taken out.
    app_.Advance(600);
    shown = Shown(*art);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(SourceOf(shown[0]), "/resources/vellamore/images/bookpage2.png");
    EXPECT_EQ(shown[0]->Opacity(), 1);
}

TEST_F(ArtTest, AnEntryWithFadeFalseReplacesThePictureAtOnce) {
    const auto art = ShownArt();
    art->SetID("Book");
    art->SetID("Credit");
    // The entry's Fade is written to the control's own property before the picture comes in, so it
    // already governs this change.
    EXPECT_FALSE(art->FadeArt());
    ASSERT_EQ(Shown(*art).size(), 1u);
    EXPECT_EQ(TopSource(*art), "/resources/vellamore/images/creditart.png");
    EXPECT_EQ(Shown(*art).front()->Opacity(), 1);
}

TEST_F(ArtTest, AFadeCutShortDropsThePictureItWasFadingOut) {
    const auto art = ShownArt();
    art->SetID("Book");
    art->SetID("BookPage1");
    app_.Advance(400);
    // About 0.4 after 400 of 1000 milliseconds. The next change must fade BookPage1 out from this
    // value; a jump to 1 would be seen as a flash.
    const double reached = Shown(*art)[1]->Opacity();
    art->SetID("BookPage2");
    auto shown = Shown(*art);
    // Book, which was on its way out, is removed at once, so no more than two pictures are held
    // however quickly the identifiers change.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(SourceOf(shown[0]), "/resources/vellamore/images/bookpage1.jpg");
    EXPECT_NEAR(shown[0]->Opacity(), reached, 1e-9);
    EXPECT_EQ(shown[1]->Opacity(), 0);

    // The second fade runs its own full second, counted from the change and not from the start of
    // the first fade.
    app_.Advance(1100);
    shown = Shown(*art);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(SourceOf(shown[0]), "/resources/vellamore/images/bookpage2.png");
    EXPECT_EQ(shown[0]->Opacity(), 1);
}

TEST_F(ArtTest, AMarginOfThreePartsKeepsThePreviousMargin) {
    const auto art = ShownArt();
    art->SetID("Spot");
    // This entry has no Width, and its margin of three parts counts as absent, so the 280 and the
    // 40 of "Spot" both stay.
    art->SetID("ThreeParts");
    EXPECT_EQ(art->Margin().Bottom, 40);
    EXPECT_EQ(art->Width(), 280);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, AlignComesFromTheEntryAndStaysWhenAbsent) {
    const auto art = ShownArt();
    EXPECT_EQ(art->Align, ArtAlign::Center);
    art->SetID("Spot");
    EXPECT_EQ(art->Align, ArtAlign::Right);
    // "Book" has no Align, so the control keeps what the entry before it set.
    art->SetID("Book");
    EXPECT_EQ(art->Align, ArtAlign::Right);
}

TEST_F(ArtTest, ALinkEntryShowsAnAlignedLinkAndAlignReadsCenterAfterwards) {
    const auto art = ShownArt();
    art->SetID("Link");
    // The entry says Left, but that goes to the link's caption, checked below; the control itself
    // reads Center.
    EXPECT_EQ(art->Align, ArtAlign::Center);
    ASSERT_EQ(Shown(*art).size(), 1u);
    auto* link = dynamic_cast<toolkit::HyperlinkButton*>(Shown(*art).front());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->NavigateUri(), "https://example.org/edition/");
    ASSERT_NE(link->CaptionBlock(), nullptr);
    EXPECT_EQ(link->CaptionBlock()->Text(), "The edition");
    EXPECT_EQ(link->CaptionBlock()->HorizontalAlignment(), toolkit::HorizontalAlignment::Left);
}

TEST_F(ArtTest, TheMouseOverALinkKeepsTheCommandLineFromTakingTheFocus) {
    const auto art = ShownArt();
    // Placed at the top left with a fixed size of 200 by 40, the control is sure to lie under the
    // point (20, 20) and clear of (500, 500). The link's entry gives no size of its own.
    art->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    art->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    art->SetWidth(200);
    art->SetHeight(40);
    art->SetID("Link");
    // The link must be laid out before the pointer can meet it.
    app_.RunPending();
    app_.MouseMove({20, 20});
    EXPECT_FALSE(Current::Game::IsInputFocusActive);
    app_.Click({20, 20});
    ASSERT_EQ(app_.Backend().Navigations().size(), 1u);
    EXPECT_EQ(app_.Backend().Navigations().front().Url, "https://example.org/edition/");
    app_.MouseMove({500, 500});
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(ArtTest, FailedLoadsKeepWhatWasAppliedAndReachTheErrorHandling) {
    struct Case {
        const char* ID;
        double Width;
    };
    // The width shows how far each load came. "Twice" fails at the lookup and "RelativeLink" has
    // no width, so Book's 825 stays. "BadHeight" has applied its 100 before the height fails, and
    // "BadAlign" its 90 before the alignment does.
    for (const Case& c :
         {Case{"Twice", 825}, Case{"BadHeight", 100}, Case{"BadAlign", 90}, Case{"RelativeLink", 825}}) {
        // The list is shared by all the cases, so it is emptied to count one error for each.
        errors_.clear();
        const auto art = ShownArt();
        art->SetID("Book");
        EXPECT_NO_THROW(art->SetID(c.ID));
        EXPECT_EQ(errors_.size(), 1u) << c.ID;
        EXPECT_EQ(art->Width(), c.Width) << c.ID;
        ASSERT_EQ(Shown(*art).size(), 1u) << c.ID;
        EXPECT_EQ(TopSource(*art), "/resources/vellamore/images/openbook.jpg") << c.ID;
    }
}

TEST_F(ArtTest, AnUnreadableTableReachesTheErrorHandling) {
    // The text breaks off inside an attribute, so the table as a whole cannot be parsed and the
    // fault appears when an identifier is first loaded.
    UseArtsFile("<Arts><Art ID=");
    const auto art = ShownArt();
    EXPECT_NO_THROW(art->SetID("Book"));
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(Shown(*art).empty());
}

TEST_F(ArtTest, ADrawingIsAttachedWhenItArrives) {
    // The file has to be known to the host before the identifier is set, as that starts the load.
    app_.Backend().AddFile(
        "/resources/vellamore/images/mark.xaml",
        R"(<UserControl xmlns:x="urn:vellamore:drawing"><Grid x:Name="Mark" Width="40" Height="60" /></UserControl>)");
    const auto art = ShownArt();
    art->SetID("Book");
    art->SetID("Drawing");
    EXPECT_EQ(art->ArtType, ArtTypes::XAML);
    EXPECT_EQ(art->Margin().Left, -6);
    // The margin is applied at once, but the drawing itself is still on its way, so only Book is
    // there until the pending work runs.
    EXPECT_EQ(Shown(*art).size(), 1u);
    app_.RunPending();
    const auto shown = Shown(*art);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(dynamic_cast<toolkit::UserControl*>(shown[1]), nullptr);
    EXPECT_NO_THROW(app_.Find("Mark"));
    app_.Advance(1100);
    EXPECT_EQ(Shown(*art).size(), 1u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, DrawingsThatCannotBeShownReachTheErrorHandling) {
    // This file arrives but has a Grid as its root, where a UserControl is needed.
    // "MissingDrawing" names a file that was not added. Both faults come up only when the pending
    // work runs.
    app_.Backend().AddFile("/resources/vellamore/images/flat.xaml", R"(<Grid Width="40" />)");
    for (const char* id : {"FlatDrawing", "MissingDrawing"}) {
        errors_.clear();
        const auto art = ShownArt();
        art->SetID("Book");
        art->SetID(id);
        app_.RunPending();
        EXPECT_EQ(errors_.size(), 1u) << id;
        EXPECT_EQ(TopSource(*art), "/resources/vellamore/images/openbook.jpg") << id;
    }
}

TEST_F(ArtTest, ADrawingArrivingAfterItsControlIsGoneIsDropped) {
    app_.Backend().AddFile("/resources/vellamore/images/mark.xaml", R"(<UserControl><Grid /></UserControl>)");
    // Not shown in the host, so this pointer is the control's only owner and the reset below
    // really destroys it while the load is pending.
    auto art = std::make_shared<Art>();
    art->SetID("Drawing");
    // The control's picture area outlives it here, so a drawing put into the gone control shows up.
    const auto pictureArea = art->LayoutRoot();
    const std::weak_ptr<Art> gone = art;
    art.reset();
    // Also proves that the pending load does not keep the control alive.
    ASSERT_TRUE(gone.expired());
    app_.RunPending();
    EXPECT_EQ(pictureArea->Children().Count(), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ArtTest, ALinkTakenAwayUnderThePointerHandsTheInputFocusBack) {
    const auto art = ShownArt();
    art->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    art->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    art->SetWidth(200);
    art->SetHeight(40);
    // Without a fade the link is removed as soon as the next picture is set; during a fade it
    // would remain a child for another second.
    art->SetFadeArt(false);
    art->SetID("Link");
    app_.RunPending();
    app_.MouseMove({20, 20});
    ASSERT_FALSE(Current::Game::IsInputFocusActive) << "the reader aims at the link";
    art->SetID("Credit"); // shown at once, without a fade
    // The pointer has not moved since, so the flag must come back through the removal of the link
    // alone.
    EXPECT_TRUE(Current::Game::IsInputFocusActive);
}

TEST_F(ArtTest, WidthAndHeightIsTheSizePlusTheMargin) {
    struct Case {
        const char* ID;
        toolkit::Size Expected;
    };
    // "BookPage1" gives 400 + 1 + 3 by 564 + 2 + 4. "Drawing" has no size, so only its margin is
    // left: -6 by 50. The text is taken as one exact identifier here, neither trimmed nor split as
    // SetID does, so " Book" and "Book,Spot" find nothing. A repeated identifier gives zero as
    // well and does not throw.
    for (const Case& c :
         {Case{"Spot", {280, 222}}, Case{"BookPage1", {404, 570}}, Case{"Book", {825, 582}},
          Case{" Book", {0, 0}}, Case{"Book,Spot", {0, 0}}, Case{"Missing", {0, 0}}, Case{"Twice", {0, 0}},
          Case{"ThreeParts", {0, 0}}, Case{"Drawing", {-6, 50}}, Case{"Link", {0, 0}}}) {
        const toolkit::Size size = Art::WidthAndHeight(c.ID);
        EXPECT_EQ(size.Width, c.Expected.Width) << c.ID;
        EXPECT_EQ(size.Height, c.Expected.Height) << c.ID;
    }
}

TEST_F(ArtTest, WidthAndHeightPassesFaultsOn) {
    // There is no error handling in between here: the caller gets the exception, for a bad number
    // as for a table that cannot be parsed.
    EXPECT_THROW(Art::WidthAndHeight("BadHeight"), ArtError);
    UseArtsFile("<Arts>");
    EXPECT_ANY_THROW(Art::WidthAndHeight("Book"));
}

} // namespace
} // namespace Morvanel::UI::Controls
