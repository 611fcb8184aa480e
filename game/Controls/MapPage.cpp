#include "Controls/MapPage.h"

#include "Current/Application.h"
#include "Helpers/Text.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace Vellamore::Controls {

using Morvanel::UI::Current::Application;
using Morvanel::UI::Helpers::Text;

namespace {

// "l,t,r,b" (or one number for all four); what is missing stays 0.
toolkit::Thickness ParseMargin(std::string_view text) {
    double v[4] = {0, 0, 0, 0};
    const auto parts = Text::Split(text, ',');
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
        v[i] = std::strtod(std::string(Text::Trim(parts[i])).c_str(), nullptr);
    if (parts.size() == 1) v[1] = v[2] = v[3] = v[0];
    return toolkit::Thickness{v[0], v[1], v[2], v[3]};
}

} // namespace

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
    const pugi::xml_document arts = Application::LoadResourceXml("GameFiles/Arts.xml");
    const pugi::xml_node art = arts.child("Arts").find_child_by_attribute("Art", "ID", artId_.c_str());
    if (!art) throw std::runtime_error("Art not found: " + artId_);
    mapArt_->SetSource(Application::GetImageBitmap(art.attribute("Path").as_string()));
    if (const auto w = art.attribute("Width")) mapArt_->SetWidth(w.as_double());
    if (const auto h = art.attribute("Height")) mapArt_->SetHeight(h.as_double());
    mapArt_->SetMargin(ParseMargin(art.attribute("Margin").as_string()));
}

} // namespace Vellamore::Controls
