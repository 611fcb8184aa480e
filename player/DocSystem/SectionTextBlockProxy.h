#pragma once

#include "SectionTextBlock.h"

#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// Drives the two copies of a section's visuals in step: the book-page copy (history pages) and the
// scroller copy (story page). Commands go to both, the scroller copy first; queries read the
// book-page copy.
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

    bool IsEmpty() const { return _txtBlk->IsEmpty(); }
    bool IsEmptyTrim() const { return _txtBlk->IsEmptyTrim(); }
    std::string Text() const { return _txtBlk->Text(); }
    double Height() const { return _txtBlk->Height(); }
    bool IsWordDefMode() const { return _txtBlk->IsWordDefMode(); }
    const std::string& WordDefID() const { return _txtBlk->WordDefID(); }
    void SetIsWordDefMode(bool mode);
    void SetWordDefID(const std::string& id);

    void ShowWordDefs();
    void HideWordDefs();

    const SectionTextBlock& BookCopy() const { return *_txtBlk; }
    const SectionTextBlock& ScrollCopy() const { return *_txtBlkScroll; }

private:
    std::shared_ptr<SectionTextBlock> _txtBlk;
    std::shared_ptr<SectionTextBlock> _txtBlkScroll;
};

} // namespace Morvanel::UI::DocSystem
