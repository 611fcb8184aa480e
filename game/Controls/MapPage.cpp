/*
 * Assembles a grid with one empty picture at construction and fills the picture from the art table
 * on each Loaded event. An unknown art id therefore throws when the control is loaded, not when it
 * is made.
 */
#include "Controls/MapPage.h"

#include "Controls/Art/ArtTable.h"
#include "Current/Application.h"

#include <stdexcept>

namespace Vellamore::Controls {

using Morvanel::UI::Controls::ArtTable;
using Morvanel::UI::Current::Application;

MapPage::MapPage(std::string artId)
    : artId_(std::move(artId)), layoutRoot_(std::make_shared<toolkit::Grid>()),
      mapArt_(std::make_shared<toolkit::Image>()) {
    layoutRoot_->SetName("LayoutRoot");
    mapArt_->SetName("mapArt");
    mapArt_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    mapArt_->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    layoutRoot_->Children().Add(mapArt_);
    SetContent(layoutRoot_);
    Loaded += [this] { ShowArt(); };
}

void MapPage::ShowArt() {
    // The entry reads from its table's document, so the table stays alive while the entry is used.
    const auto table = ArtTable::Read();
    const auto art = table.Find(artId_);
    if (!art) throw std::runtime_error("Art not found: " + artId_);
    mapArt_->SetSource(Application::GetImageBitmap(art->Path()));
    // A missing width or height leaves the picture's own setting as it was, while a missing margin
    // is set to zero.
    if (const auto w = art->Width()) mapArt_->SetWidth(*w);
    if (const auto h = art->Height()) mapArt_->SetHeight(*h);
    mapArt_->SetMargin(art->Margin().value_or(toolkit::Thickness{}));
}

} // namespace Vellamore::Controls
