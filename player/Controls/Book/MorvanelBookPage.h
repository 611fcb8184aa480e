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

    const std::string& PageID() const { return _pageId; }
    void SetPageID(std::string pageId) { _pageId = std::move(pageId); }
    const std::string& PageIdentity() const override { return _pageId; }

    int BookPageIndex = 0;
    // The side look: true for a right-hand page.
    void SetIsEvenPage(bool isEvenPage);
    bool IsEvenPage() const { return _isEvenPage; }

    toolkit::ScrollViewer& PageScrollViewer() { return *_pageScrollViewer; }
    toolkit::TextBlock& LocationChannel() { return *_locationChannel; }
    toolkit::TextBlock& TimeChannel() { return *_timeChannel; }
    toolkit::Grid& CtrlMore() { return *_ctrlMore; }
    FlipButton& CtrlFlipButton() { return *_ctrlFlipButton; }
    toolkit::Grid& LayoutRoot() { return *_layoutRoot; }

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
    std::string _pageId;
    bool _isEvenPage = false;
    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<Art> _bookPage1, _bookPage2;
    std::shared_ptr<toolkit::Grid> _colorizer;
    std::shared_ptr<toolkit::TextBlock> _locationChannel, _timeChannel;
    std::shared_ptr<toolkit::ScrollViewer> _pageScrollViewer;
    std::shared_ptr<toolkit::Grid> _ctrlMore;
    std::shared_ptr<FlipButton> _ctrlFlipButton;
    MouseClickManager _clickManager;
};

} // namespace Morvanel::UI::Controls
