#pragma once

#include "FlipButton.h"
#include "MouseClickManager.h"

#include "Controls/Art/Art.h"
#include "Controls/FlipBook/IPageIdentity.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/TextBlock.h"

#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// One page of the book: page picture, tint, header line (location or chapter), footer line (page
// number or story time), the content area, the "More" slot and the flip marker in the lower corner.
class MorvanelBookPage : public toolkit::UserControl, public FlipBook::IPageIdentity {
public:
    MorvanelBookPage(std::string pageId, int pageNumber);

    const std::string& PageID() const { return pageId_; }
    void SetPageID(std::string pageId) { pageId_ = std::move(pageId); }
    const std::string& PageIdentity() const override { return pageId_; }

    int BookPageIndex = 0;
    // The side look: true for a right-hand page.
    void SetIsEvenPage(bool isEvenPage);
    bool IsEvenPage() const { return isEvenPage_; }

    toolkit::ScrollViewer& PageScrollViewer() { return *pageScrollViewer_; }
    toolkit::TextBlock& LocationChannel() { return *locationChannel_; }
    toolkit::TextBlock& TimeChannel() { return *timeChannel_; }
    toolkit::Grid& CtrlMore() { return *ctrlMore_; }
    FlipButton& CtrlFlipButton() { return *ctrlFlipButton_; }
    toolkit::Grid& LayoutRoot() { return *layoutRoot_; }

    // The page's own number with UseRealPageNumbers, else `time`.
    void SetTime(const std::string& time);
    void HideHeader();
    void HideFooter();
    // Puts `element` where the content area was and takes the scroll viewer out of the tree.
    void PageScrollViewerReplace(toolkit::ElementPtr element);
    // No content, or a stack panel without children.
    bool IsEmpty() const;

    toolkit::Event<MorvanelBookPage&, const toolkit::MouseButtonEventArgs&> Click;
    toolkit::Event<MorvanelBookPage&, const toolkit::MouseButtonEventArgs&> DoubleClick;

private:
    std::string pageId_;
    bool isEvenPage_ = false;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Art> bookPage1_, bookPage2_;
    std::shared_ptr<toolkit::Grid> colorizer_;
    std::shared_ptr<toolkit::TextBlock> locationChannel_, timeChannel_;
    std::shared_ptr<toolkit::ScrollViewer> pageScrollViewer_;
    std::shared_ptr<toolkit::Grid> ctrlMore_;
    std::shared_ptr<FlipButton> ctrlFlipButton_;
    MouseClickManager clickManager_;
};

} // namespace Morvanel::UI::Controls
