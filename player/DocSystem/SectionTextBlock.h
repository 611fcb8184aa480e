#pragma once

#include "ArtRegister.h"
#include "ArtSource.h"
#include "BrushStorage.h"
#include "TextFormat.h"

#include "toolkit/core/Grid.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::DocSystem {

// One copy of a section's visuals: a line of text filled word by word up to a width limit, or an
// art block's grid with its text column. It also keeps the line's glossary hot spots and colouring.
class SectionTextBlock : public std::enable_shared_from_this<SectionTextBlock> {
public:
    // A glossary hot spot: the word's rectangle on its line, relative to the text block.
    struct WordDef {
        std::string ID;
        toolkit::Point PointBegin;
        toolkit::Point PointEnd;
        toolkit::RunPtr Run;
    };

    // Glossary words turn this colour while the reader holds Ctrl.
    static constexpr toolkit::Color WordDefColor = toolkit::Color::FromUInt(0xFFC85037);

    // Made shared: the text block's mouse handlers hold the copy weakly.
    static std::shared_ptr<SectionTextBlock> Create(LayoutServices services);

    const std::shared_ptr<toolkit::Grid>& HostGrid() const { return hostGrid_; }
    const std::shared_ptr<toolkit::TextBlock>& TextBlockElement() const { return txtBlk_; }
    const std::shared_ptr<toolkit::StackPanel>& StackPanel() const { return stackPanel_; }

    bool IsEmpty() const;
    bool IsEmptyTrim() const;
    std::string Text() const { return txtBlk_->Text(); }
    double Height() const { return txtBlk_->TextHeight(); }

    bool IsWordDefMode() const { return isWordDefMode_; }
    // Closes the current run (so glossary text stands in runs of its own), then switches the mode.
    void SetIsWordDefMode(bool mode);
    const std::string& WordDefID() const { return wordDefID_; }
    void SetWordDefID(std::string id) { wordDefID_ = std::move(id); }

    // Lays out the words of `text` on the line while they fit in `maxWidth`; returns the words that
    // did not fit (empty when all did). `column` is the text column of a line beside art.
    std::string AddText(std::string_view text, const TextFormat& format, double maxWidth,
                        const std::shared_ptr<toolkit::StackPanel>& column);
    // Appends the word to the line; refused (and the line unchanged) when the line would grow wider
    // than the limit.
    bool AddWord(std::string_view word);
    // Makes the copy an art block; returns its text column, none for centred art.
    std::shared_ptr<toolkit::StackPanel> AddArt(const ArtRegister& art, double textWidth);
    // Takes the line's text off it and out of the grid (white space that moves below an art block).
    void ClearLine();

    void DoWordDef(std::string_view word);
    const std::vector<WordDef>& WordDefs() const { return wordDefs_; }
    const std::vector<toolkit::RunPtr>& WordDefRuns() const { return wordDefRuns_; }
    const std::string& ActiveWord() const { return activeWord_; }

    void ShowWordDefs();
    void HideWordDefs();

private:
    explicit SectionTextBlock(LayoutServices services);
    void AttachMouse();
    void CreateFormat();
    // The longest start of `word` that fits the limit on an empty line, at least one character.
    std::string_view FittingPart(std::string_view word);
    void OnMouseMove(const toolkit::MouseEventArgs& args);
    void OnMouseDown(toolkit::MouseButtonEventArgs& args);
    void HideBubble();

    LayoutServices services_;
    std::shared_ptr<toolkit::Grid> hostGrid_;
    std::shared_ptr<toolkit::TextBlock> txtBlk_;
    toolkit::RunPtr run_;
    TextFormat currentTextFormat_;
    double maxWidth_ = 0;
    std::shared_ptr<toolkit::StackPanel> stackPanel_;
    bool centerDone_ = false;
    toolkit::Point lastWordMeassure_;
    std::vector<toolkit::RunPtr> wordDefRuns_;
    bool isWordDefMode_ = false;
    std::string wordDefID_;
    std::vector<WordDef> wordDefs_;
    std::string activeWord_;
    bool isShowingWordDefs_ = false;
    BrushStorage brushes_;
};

} // namespace Morvanel::UI::DocSystem
