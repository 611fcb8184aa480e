#include "SectionTextBlockProxy.h"

namespace Morvanel::UI::DocSystem {

SectionTextBlockProxy::SectionTextBlockProxy(const LayoutServices& services)
    : txtBlk_(SectionTextBlock::Create(services)), txtBlkScroll_(SectionTextBlock::Create(services)) {}

std::shared_ptr<SectionTextBlock> SectionTextBlockProxy::LiveScrollCopy() const {
    return txtBlkScroll_ ? txtBlkScroll_ : handedOver_.lock();
}

std::shared_ptr<const SectionTextBlock> SectionTextBlockProxy::ScrollCopy() const {
    return LiveScrollCopy();
}

std::shared_ptr<SectionTextBlock> SectionTextBlockProxy::HandOverScrollCopy() {
    if (txtBlkScroll_) handedOver_ = txtBlkScroll_;
    return std::move(txtBlkScroll_);
}

std::string SectionTextBlockProxy::AddText(std::string_view text, const TextFormat& format, double maxWidth,
                                           const StackPanels* columns) {
    txtBlkScroll_->AddText(text, format, maxWidth, columns ? columns->StackPanelScroll : nullptr);
    return txtBlk_->AddText(text, format, maxWidth, columns ? columns->StackPanel : nullptr);
}

SectionTextBlockProxy::StackPanels SectionTextBlockProxy::AddArt(const ArtRegister& art, double textWidth) {
    StackPanels columns;
    columns.TextWidth = textWidth;
    columns.StackPanelScroll = txtBlkScroll_->AddArt(art, textWidth);
    columns.StackPanel = txtBlk_->AddArt(art, textWidth);
    return columns;
}

void SectionTextBlockProxy::ClearLine() {
    txtBlkScroll_->ClearLine();
    txtBlk_->ClearLine();
}

void SectionTextBlockProxy::SetIsWordDefMode(bool mode) {
    txtBlkScroll_->SetIsWordDefMode(mode);
    txtBlk_->SetIsWordDefMode(mode);
}

void SectionTextBlockProxy::SetWordDefID(const std::string& id) {
    txtBlkScroll_->SetWordDefID(id);
    txtBlk_->SetWordDefID(id);
}

void SectionTextBlockProxy::ShowWordDefs() {
    if (const auto scroll = LiveScrollCopy()) scroll->ShowWordDefs();
    txtBlk_->ShowWordDefs();
}

void SectionTextBlockProxy::HideWordDefs() {
    if (const auto scroll = LiveScrollCopy()) scroll->HideWordDefs();
    txtBlk_->HideWordDefs();
}

} // namespace Morvanel::UI::DocSystem
