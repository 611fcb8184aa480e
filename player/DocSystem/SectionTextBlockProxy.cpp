#include "SectionTextBlockProxy.h"

namespace Morvanel::UI::DocSystem {

SectionTextBlockProxy::SectionTextBlockProxy(const LayoutServices& services)
    : _txtBlk(SectionTextBlock::Create(services)), _txtBlkScroll(SectionTextBlock::Create(services)) {}

std::string SectionTextBlockProxy::AddText(std::string_view text, const TextFormat& format, double maxWidth,
                                           const StackPanels* columns) {
    _txtBlkScroll->AddText(text, format, maxWidth, columns ? columns->StackPanelScroll : nullptr);
    return _txtBlk->AddText(text, format, maxWidth, columns ? columns->StackPanel : nullptr);
}

SectionTextBlockProxy::StackPanels SectionTextBlockProxy::AddArt(const ArtRegister& art, double textWidth) {
    StackPanels columns;
    columns.TextWidth = textWidth;
    columns.StackPanelScroll = _txtBlkScroll->AddArt(art, textWidth);
    columns.StackPanel = _txtBlk->AddArt(art, textWidth);
    return columns;
}

void SectionTextBlockProxy::ClearLine() {
    _txtBlkScroll->ClearLine();
    _txtBlk->ClearLine();
}

void SectionTextBlockProxy::SetIsWordDefMode(bool mode) {
    _txtBlkScroll->SetIsWordDefMode(mode);
    _txtBlk->SetIsWordDefMode(mode);
}

void SectionTextBlockProxy::SetWordDefID(const std::string& id) {
    _txtBlkScroll->SetWordDefID(id);
    _txtBlk->SetWordDefID(id);
}

void SectionTextBlockProxy::ShowWordDefs() {
    _txtBlkScroll->ShowWordDefs();
    _txtBlk->ShowWordDefs();
}

void SectionTextBlockProxy::HideWordDefs() {
    _txtBlkScroll->HideWordDefs();
    _txtBlk->HideWordDefs();
}

} // namespace Morvanel::UI::DocSystem
