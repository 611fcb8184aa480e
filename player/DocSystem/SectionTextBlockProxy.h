#pragma once

#include "SectionTextBlock.h"

#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// Drives the two copies of a section's visuals in step: the book-page copy (history pages) and the
// scroller copy (story page). Commands go to both, the scroller copy first; queries read the
// book-page copy. The layout commands come before the scroller copy leaves. Once laid out, the scroller copy
// is handed to the story page, which keeps it only while it shows it, or dropped when the page never shows
// it.
class SectionTextBlockProxy {
public:
    // An art block's two text columns.
    struct StackPanels {
        std::shared_ptr<toolkit::StackPanel> StackPanel;
        std::shared_ptr<toolkit::StackPanel> StackPanelScroll;
        double TextWidth = 0; // the columns' width: the page's less the picture's
    };

    explicit SectionTextBlockProxy(const LayoutServices& services);

    // Returns the book-page copy's rest.
    std::string AddText(std::string_view text, const TextFormat& format, double maxWidth,
                        const StackPanels* columns);
    // Both text columns; both empty for centred art.
    StackPanels AddArt(const ArtRegister& art, double textWidth);
    void ClearLine();

    bool IsEmpty() const { return txtBlk_->IsEmpty(); }
    bool IsEmptyTrim() const { return txtBlk_->IsEmptyTrim(); }
    std::string Text() const { return txtBlk_->Text(); }
    double Height() const { return txtBlk_->Height(); }
    bool IsWordDefMode() const { return txtBlk_->IsWordDefMode(); }
    const std::string& WordDefID() const { return txtBlk_->WordDefID(); }
    void SetIsWordDefMode(bool mode);
    void SetWordDefID(const std::string& id);

    void ShowWordDefs();
    void HideWordDefs();

    const SectionTextBlock& BookCopy() const { return *txtBlk_; }
    // The scroller copy while it lives (held here, or by the story page it was handed to).
    std::shared_ptr<const SectionTextBlock> ScrollCopy() const;
    // Gives the scroller copy to its new owner; it is still driven for as long as that keeps it.
    std::shared_ptr<SectionTextBlock> HandOverScrollCopy();
    void DropScrollCopy() { txtBlkScroll_.reset(); }

private:
    std::shared_ptr<SectionTextBlock> LiveScrollCopy() const;

    std::shared_ptr<SectionTextBlock> txtBlk_;
    std::shared_ptr<SectionTextBlock> txtBlkScroll_;
    std::weak_ptr<SectionTextBlock> handedOver_;
};

} // namespace Morvanel::UI::DocSystem
