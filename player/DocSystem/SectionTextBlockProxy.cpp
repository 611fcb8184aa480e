/*
 * Each layout command runs at once on the scroller copy and is then added to a list of steps,
 * which is replayed to build a book copy. The commands use the scroller copy without checking for
 * it, so they must all come before it is handed over or dropped. After that, queries answer from
 * the last measurements or from the steps, and glossary colouring reaches whichever copies are
 * still alive through weak references.
 */
#include "SectionTextBlockProxy.h"

namespace Morvanel::UI::DocSystem {

SectionTextBlockProxy::SectionTextBlockProxy(const LayoutServices& services)
    : services_(services), txtBlkScroll_(SectionTextBlock::Create(services)) {}

// While this object owns the copy it returns that one; after a handover it depends on the new
// owner, and it gives null once that owner lets go or when the copy was dropped here.
std::shared_ptr<SectionTextBlock> SectionTextBlockProxy::LiveScrollCopy() const {
    return txtBlkScroll_ ? txtBlkScroll_ : handedOver_.lock();
}

std::shared_ptr<const SectionTextBlock> SectionTextBlockProxy::ScrollCopy() const {
    return LiveScrollCopy();
}

void SectionTextBlockProxy::Measure() {
    // Both ways of letting the copy go call this first. On a repeated call the copy is already
    // gone, and returning here keeps the earlier measurements.
    if (!txtBlkScroll_) return;
    measured_ = {txtBlkScroll_->Height(), txtBlkScroll_->IsEmpty(), txtBlkScroll_->IsEmptyTrim()};
    // The record is complete: it is kept for the session, so at its size.
    record_.shrink_to_fit();
}

std::shared_ptr<SectionTextBlock> SectionTextBlockProxy::HandOverScrollCopy() {
    Measure();
    if (txtBlkScroll_) handedOver_ = txtBlkScroll_;
    // The explicit move is needed because a member is not moved on return by itself. It leaves the
    // member null, which is what switches the queries to the measured values; a second call
    // returns null.
    return std::move(txtBlkScroll_);
}

void SectionTextBlockProxy::DropScrollCopy() {
    Measure();
    txtBlkScroll_.reset();
}

bool SectionTextBlockProxy::IsEmpty() const {
    return txtBlkScroll_ ? txtBlkScroll_->IsEmpty() : measured_.IsEmpty;
}

bool SectionTextBlockProxy::IsEmptyTrim() const {
    return txtBlkScroll_ ? txtBlkScroll_->IsEmptyTrim() : measured_.IsEmptyTrim;
}

double SectionTextBlockProxy::Height() const {
    return txtBlkScroll_ ? txtBlkScroll_->Height() : measured_.Height;
}

std::string SectionTextBlockProxy::Text() const {
    if (txtBlkScroll_) return txtBlkScroll_->Text();
    // The line's words since it was last cleared, as the copies hold them.
    std::string text;
    // For example, the steps AddText "a ", ClearLine, AddText "b" give "b".
    for (const Step& step : record_) {
        if (step.What == Step::Kind::AddText) text += step.Text;
        if (step.What == Step::Kind::ClearLine) text.clear();
    }
    return text;
}

std::string SectionTextBlockProxy::AddText(std::string_view text, const TextFormat& format, double maxWidth,
                                           const StackPanels* columns) {
    std::string rest =
        txtBlkScroll_->AddText(text, format, maxWidth, columns ? columns->StackPanelScroll : nullptr);
    Step& step = record_.emplace_back();
    step.What = Step::Kind::AddText;
    // The rest is taken to be the tail of the text: with "one two three" and the rest "three", 13
    // - 5 = 8 characters are recorded, "one two ". A replay then gets just the words this line
    // took.
    step.Text = text.substr(0, text.size() - rest.size());
    step.Format = format;
    step.Width = maxWidth;
    // Only the fact that there was a column is recorded, because the scroller copy's panel cannot
    // serve a second copy; the replay puts the caller's column in its place.
    step.Flag = columns != nullptr;
    return rest;
}

SectionTextBlockProxy::StackPanels SectionTextBlockProxy::AddArt(const ArtRegister& art, double textWidth) {
    StackPanels columns;
    columns.TextWidth = textWidth;
    columns.StackPanelScroll = txtBlkScroll_->AddArt(art, textWidth);
    Step& step = record_.emplace_back();
    step.What = Step::Kind::AddArt;
    step.Text = art.ArtID;
    step.Width = textWidth;
    step.ArtSize = {art.Width, art.Height};
    return columns;
}

void SectionTextBlockProxy::ClearLine() {
    txtBlkScroll_->ClearLine();
    record_.emplace_back().What = Step::Kind::ClearLine;
}

void SectionTextBlockProxy::SetIsWordDefMode(bool mode) {
    txtBlkScroll_->SetIsWordDefMode(mode);
    // Kept here as well as in the copy, so that it can still be read after the copy has left.
    isWordDefMode_ = mode;
    Step& step = record_.emplace_back();
    step.What = Step::Kind::WordDefMode;
    step.Flag = mode;
}

void SectionTextBlockProxy::SetWordDefID(const std::string& id) {
    // Setting the ID a copy already has changes nothing: most sections would record an empty one.
    if (id == wordDefID_) return;
    txtBlkScroll_->SetWordDefID(id);
    wordDefID_ = id;
    Step& step = record_.emplace_back();
    step.What = Step::Kind::WordDefID;
    step.Text = id;
}

std::shared_ptr<SectionTextBlock>
SectionTextBlockProxy::LayOutBookCopy(const std::shared_ptr<toolkit::StackPanel>& column,
                                      std::shared_ptr<toolkit::StackPanel>& artColumn) {
    auto copy = SectionTextBlock::Create(services_);
    for (const Step& step : record_) {
        switch (step.What) {
        case Step::Kind::AddText:
            // The words that do not fit are ignored here, since the step holds only words that
            // fitted the same width before.
            copy->AddText(step.Text, step.Format, step.Width, step.Flag ? column : nullptr);
            break;
        case Step::Kind::AddArt:
            artColumn = copy->AddArt({step.Text, step.ArtSize.Width, step.ArtSize.Height}, step.Width);
            break;
        case Step::Kind::ClearLine:
            copy->ClearLine();
            break;
        case Step::Kind::WordDefMode:
            copy->SetIsWordDefMode(step.Flag);
            break;
        case Step::Kind::WordDefID:
            copy->SetWordDefID(step.Text);
            break;
        }
    }
    // Colouring is a passing state and not a step, so a copy made while the words are shown has to
    // be coloured here.
    if (showingWordDefs_) copy->ShowWordDefs();
    bookCopy_ = copy;
    return copy;
}

void SectionTextBlockProxy::ShowWordDefs() {
    // Set even when no copy is alive, so that a book copy laid out later starts with the right
    // colouring.
    showingWordDefs_ = true;
    if (const auto scroll = LiveScrollCopy()) scroll->ShowWordDefs();
    if (const auto book = bookCopy_.lock()) book->ShowWordDefs();
}

void SectionTextBlockProxy::HideWordDefs() {
    showingWordDefs_ = false;
    if (const auto scroll = LiveScrollCopy()) scroll->HideWordDefs();
    if (const auto book = bookCopy_.lock()) book->HideWordDefs();
}

} // namespace Morvanel::UI::DocSystem
