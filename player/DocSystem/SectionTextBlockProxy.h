#pragma once

#include "SectionTextBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

// Lays out a section's visuals and keeps a record of how: the scroller copy (story page) is laid out
// at once and handed to the story page, which keeps it only while it shows it, or dropped when the page
// never shows it. The book-page copy (history pages) is laid out from the record whenever a history
// page shows the section and lives only while its holder keeps it, so a section on no page in view
// costs its record, not a tree. Replaying the record repeats the same commands, so both copies are the
// same layout. Queries read the scroller copy while it is here, then what it measured.
class SectionTextBlockProxy {
public:
    // An art block's text column as the lines beside it are laid out (the scroller copy's; the book
    // copy's is made when that copy is).
    struct StackPanels {
        std::shared_ptr<toolkit::StackPanel> StackPanelScroll;
        double TextWidth = 0; // the column's width: the page's less the picture's
    };

    explicit SectionTextBlockProxy(const LayoutServices& services);

    // Returns the words that did not fit.
    std::string AddText(std::string_view text, const TextFormat& format, double maxWidth,
                        const StackPanels* columns);
    // The text column; none for centred art.
    StackPanels AddArt(const ArtRegister& art, double textWidth);
    void ClearLine();

    bool IsEmpty() const;
    bool IsEmptyTrim() const;
    std::string Text() const;
    double Height() const;
    bool IsWordDefMode() const { return isWordDefMode_; }
    const std::string& WordDefID() const { return wordDefID_; }
    void SetIsWordDefMode(bool mode);
    void SetWordDefID(const std::string& id);

    void ShowWordDefs();
    void HideWordDefs();

    // A book-page copy laid out anew from the record, the line's text block into `column` when the
    // line stands beside art; `artColumn` receives an art block's text column. The caller holds it; the
    // glossary colouring reaches it while it lives.
    std::shared_ptr<SectionTextBlock> LayOutBookCopy(const std::shared_ptr<toolkit::StackPanel>& column,
                                                     std::shared_ptr<toolkit::StackPanel>& artColumn);
    // The scroller copy while it lives (held here, or by the story page it was handed to).
    std::shared_ptr<const SectionTextBlock> ScrollCopy() const;
    // Gives the scroller copy to its new owner; it is still driven for as long as that keeps it.
    std::shared_ptr<SectionTextBlock> HandOverScrollCopy();
    void DropScrollCopy();

private:
    // One command as the copies were given it.
    struct Step {
        enum class Kind : std::uint8_t { AddText, AddArt, ClearLine, WordDefMode, WordDefID };
        // AddText: the words placed (without those that did not fit); AddArt: the art; WordDefID: the ID.
        std::string Text;
        TextFormat Format;     // AddText
        double Width = 0;      // AddText: the line's limit; AddArt: the text column's
        toolkit::Size ArtSize; // AddArt
        Kind What = Kind::ClearLine;
        bool Flag = false; // AddText: beside art, in the text column; WordDefMode: the mode
    };

    // What the scroller copy measured when it left.
    struct Measured {
        double Height = 0;
        bool IsEmpty = true;
        bool IsEmptyTrim = true;
    };

    std::shared_ptr<SectionTextBlock> LiveScrollCopy() const;
    void Measure();

    LayoutServices services_;
    std::vector<Step> record_;
    std::shared_ptr<SectionTextBlock> txtBlkScroll_;
    std::weak_ptr<SectionTextBlock> handedOver_;
    std::weak_ptr<SectionTextBlock> bookCopy_;
    Measured measured_;
    bool isWordDefMode_ = false;
    std::string wordDefID_;
    bool showingWordDefs_ = false;
};

} // namespace Morvanel::UI::DocSystem
