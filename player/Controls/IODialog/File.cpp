/*
 * Builds one row of the saved-games list and draws its delete glyph from vector shapes. The
 * constructor does all the work: it fills the texts from the record, lays out the two buttons and
 * connects their clicks. A click on either button is passed on as the row's own event, carrying a
 * copy of the record, and acting on it is left to the subscriber.
 */
#include "Controls/IODialog/File.h"

#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"

#include "toolkit/core/Canvas.h"
#include "toolkit/core/Ellipse.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/StackPanel.h"

#include <cmath>

namespace Morvanel::UI::Controls::IODialog {

namespace {

using toolkit::Color;

// The glyph is drawn on a 250-unit square and shown at 0.12 of that size (30 x 30).
constexpr double GlyphUnits = 250;
constexpr double GlyphScale = 0.12;

// The inset is taken off on both sides and is also the offset, so discs of different insets share
// one centre. An inset of 24 gives a disc 202 units wide placed at 24, centred on 125.
std::shared_ptr<toolkit::Ellipse> Disc(double inset, toolkit::BrushPtr fill) {
    auto disc = std::make_shared<toolkit::Ellipse>();
    disc->SetWidth(GlyphUnits - 2 * inset);
    disc->SetHeight(GlyphUnits - 2 * inset);
    disc->SetFill(std::move(fill));
    toolkit::Canvas::SetLeft(*disc, inset);
    toolkit::Canvas::SetTop(*disc, inset);
    return disc;
}

// A plus sign turned by 45 degrees about the glyph's centre.
toolkit::Geometry Cross() {
    // w is half an arm's width and l half the full length, so each bar of the plus is 40 by 136
    // units. The points are listed around the outline in order, relative to the centre.
    constexpr double w = 20, l = 68, c = GlyphUnits / 2;
    const toolkit::Point plus[] = {{-w, -l}, {w, -l}, {w, -w}, {l, -w}, {l, w},   {w, w},
                                   {w, l},   {-w, l}, {-w, w}, {-l, w}, {-l, -w}, {-w, -w}};
    // The sine and the cosine of 45 degrees are both this value, so one factor does the whole
    // rotation. The point (-20, -68) becomes about (158.9, 62.8) once the centre at 125 is added.
    const double r = std::sqrt(0.5);
    std::vector<toolkit::Point> points;
    for (const toolkit::Point& p : plus)
        points.push_back({c + (p.X - p.Y) * r, c + (p.X + p.Y) * r});
    return toolkit::Geometry::Polygon(std::move(points));
}

toolkit::ElementPtr DeleteGlyph() {
    auto layer = std::make_shared<toolkit::Canvas>();
    layer->SetName("Layer_1");
    layer->SetRenderTransform(toolkit::Matrix::Scaling(GlyphScale, GlyphScale));
    // Order matters from here on: each disc covers the middle of the one before, which leaves two
    // rings 12 units wide, and the cross comes last to lie on top.
    layer->Children().Add(Disc(0, toolkit::SolidBrush(Color::FromUInt(0xFFFF0000))));
    layer->Children().Add(Disc(12, toolkit::SolidBrush(Color::FromUInt(0xFFFF7373))));
    layer->Children().Add(Disc(
        24, toolkit::LinearGradientBrush(
                {0.5, 0}, {0.5, 1}, {{Color::FromUInt(0xFFE60303), 0}, {Color::FromUInt(0xFFFFADAD), 1}})));
    auto cross = std::make_shared<toolkit::Path>();
    // Without stretching, the cross keeps the coordinates from Cross() and stays centred on the
    // discs.
    cross->SetStretch(toolkit::Stretch::None);
    cross->SetData(Cross());
    cross->SetFill(toolkit::SolidBrush(toolkit::Colors::White));
    layer->Children().Add(cross);

    // The canvas works in 250-unit coordinates and is only scaled when rendered, so this grid
    // states the resulting 30 x 30 size for the layout.
    auto glyph = std::make_shared<toolkit::Grid>();
    glyph->SetWidth(GlyphUnits * GlyphScale);
    glyph->SetHeight(GlyphUnits * GlyphScale);
    glyph->Children().Add(layer);
    return glyph;
}

} // namespace

File::File(Entities::SaveFile saveFile)
    : saveFile_(std::move(saveFile)), layoutRoot_(std::make_shared<toolkit::Grid>()),
      mainButton_(DialogChrome::DialogButton("FileButton", "")),
      deleteButton_(DialogChrome::DialogButton("DeleteButton", "")),
      txtFilename_(std::make_shared<toolkit::TextBlock>()),
      txtDescription_(std::make_shared<toolkit::TextBlock>()) {
    layoutRoot_->SetName("LayoutRoot");
    // The main button takes the width left over by the fixed 45-pixel column of the delete button.
    layoutRoot_->SetColumnDefinitions({toolkit::GridLength::Stars(), toolkit::GridLength::Pixels(45)});

    txtFilename_->SetName("TxtFilename");
    Current::Font::ApplyFont(Current::Font::FontType::Main, *txtFilename_);
    txtFilename_->SetFontBold(true);
    txtFilename_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    txtFilename_->SetText(saveFile_.ShownTitle());
    txtDescription_->SetName("TxtDescription");
    Current::Font::ApplyFont(Current::Font::FontType::Main, *txtDescription_);
    txtDescription_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    // A damaged saved game says so, and what is left to do with it.
    txtDescription_->SetText(saveFile_.IsDamaged()
                                 ? std::string("Damaged: it cannot be restored, only deleted.")
                                 : saveFile_.Description);
    auto lines = std::make_shared<toolkit::StackPanel>();
    lines->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    lines->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    lines->Children().Add(txtFilename_);
    lines->Children().Add(txtDescription_);

    mainButton_->SetMargin({0, 0, 0, 2});
    mainButton_->SetContent(lines);
    deleteButton_->SetMargin({4, 0, 0, 2});
    deleteButton_->SetContent(DeleteGlyph());
    toolkit::Grid::SetColumn(*deleteButton_, 1);
    layoutRoot_->Children().Add(mainButton_);
    layoutRoot_->Children().Add(deleteButton_);
    SetContent(layoutRoot_);

    // Both handlers hold a bare this, so the row must outlive a click in progress. A subscriber
    // may refresh the list from inside the event, which is why DialogFrame::Refresh holds replaced
    // rows until a later turn.
    mainButton_->Click += [this] {
        if (!FileClick.Empty()) FileClick.Raise(*this, {saveFile_});
    };
    deleteButton_->Click += [this] {
        if (!FileDeleteClick.Empty()) FileDeleteClick.Raise(*this, {saveFile_});
    };
}

} // namespace Morvanel::UI::Controls::IODialog
