/*
 * Gives its one child the space inside the chrome and asks for the child's size plus that chrome.
 */
#include "ContentControl.h"

#include <stdexcept>

namespace toolkit {

ContentControl::ContentControl() = default;

ContentControl::~ContentControl() {
    // The child may outlive this control, so its parent pointer is cleared here.
    if (content_) OrphanChild(*content_);
}

void ContentControl::SetContent(ElementPtr e) {
    ReplaceChild(content_, std::move(e));
}

Size ContentControl::MeasureOverride(Size available) {
    const Size chrome = ChromeSize();
    Size d = chrome;
    if (content_) {
        // A width of 100 with chrome 12 offers the child 88; a width of 5 offers 0.
        content_->Measure(
            {std::max(0.0, available.Width - chrome.Width), std::max(0.0, available.Height - chrome.Height)});
        d.Width += content_->DesiredSize().Width;
        d.Height += content_->DesiredSize().Height;
    }
    return d;
}

Size ContentControl::ArrangeOverride(Size finalSize) {
    if (content_) ArrangeChild(*content_, ContentBox(finalSize));
    return finalSize;
}

} // namespace toolkit
