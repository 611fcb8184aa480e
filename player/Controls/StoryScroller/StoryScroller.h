#pragma once

#include "toolkit/core/Canvas.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/Storyboard.h"

#include <memory>
#include <unordered_map>

namespace Morvanel::UI::Controls {

// The story page's clipped column of text. Each fed section's scroller copy is appended to the
// content panel; the text then slides up in 50 ms steps until the newest line stands at the bottom of
// the page, and blocks far above the visible area are replaced by one spacer of their height.
class StoryScroller : public toolkit::UserControl {
public:
    static constexpr double StepMs = 50;

    // Sized from the game settings (the page's inner content width and height, offsets as margin).
    StoryScroller();

    // Appends a section's scroller grid of the given height; `owner` (what else the grid's section
    // needs, such as its glossary hot spots) is kept until the block leaves the scroller.
    void AddSection(const toolkit::ElementPtr& hostGridScroll, double height,
                    std::shared_ptr<const void> owner = nullptr);
    // While `element` is a child of the content panel, the blocks added go in before it instead of
    // after it, and trimming stops there (the command line waiting for the next prompt keeps its place
    // and the keyboard focus); none: they go last.
    void SetTextEnd(toolkit::ElementPtr element) { textEnd_ = std::move(element); }
    // Takes every block away and goes back to the top (a restored game is laid out afresh).
    void Clear();
    // How far the content reaches below the visible area (after correcting the offset).
    double AmountToScroll();

    double ContentHeight() const { return contentHeight_; }
    double ViewportHeight() const { return viewportHeight_; }
    double YOffset() const { return contentYOffset_; }
    void SetYOffset(double offset);
    bool IsScrolling() const { return static_cast<bool>(scrollStoryboard_); }

    const std::shared_ptr<toolkit::StackPanel>& ContentPanel() const { return contentPanel_; }

private:
    void CorrectYOffset();
    void OnContentSizeChanged(double height);
    void StartScroll();
    void ScrollStep();
    void RemovePastTextBlocks();
    // Drops the blocks far above the view now; a trim that was due is done with it.
    void Trim();
    // Where the text ends in the content panel: the index of the text end's element, else the count.
    std::size_t TextEndIndex() const;

    std::shared_ptr<toolkit::Canvas> layoutRoot_;
    std::shared_ptr<toolkit::StackPanel> contentPanel_;
    toolkit::Owned<toolkit::Storyboard> scrollStoryboard_;
    // The trim due a scroll step's time after a section came.
    toolkit::Owned<toolkit::DispatcherTimer> trim_;
    double contentHeight_ = 0;
    double viewportHeight_ = 0;
    double contentYOffset_ = 0;
    bool skipSizeChange_ = false;
    std::unordered_map<const toolkit::Element*, std::shared_ptr<const void>> owners_;
    toolkit::ElementPtr textEnd_;
};

} // namespace Morvanel::UI::Controls
