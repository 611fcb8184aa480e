/*
 * Holds the items and selected index of a drop-down and sends them to the backend as render
 * operations. Changes by code mark dirty bits that EmitContent later turns into Items, Selected
 * and TextInput operations; a pick by the user comes in through OnUserSelect. Both ways keep
 * selected_ at -1 or a valid index and raise SelectionChanged just when it changes.
 */
#include "ComboBox.h"

#include "Host.h"
#include "KeyCodes.h"

#include <algorithm>

namespace toolkit {

ComboBox::ComboBox() {
    SetIsTabStop(true);
    SetTakesMouse(true);
}

void ComboBox::AddItem(std::string text, std::string value) {
    items_.push_back({std::move(text), std::move(value)});
    // The Items operation carries the whole list, so the selection is sent again after it.
    MarkDirty(DirtyItems | DirtySelected);
    InvalidateMeasure();
}

void ComboBox::ClearItems() {
    items_.clear();
    MarkDirty(DirtyItems);
    InvalidateMeasure();
    // With the list empty, this raises SelectionChanged only if an item was selected.
    SetSelectedIndex(-1);
}

void ComboBox::SetSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
    if (index == selected_) return;
    selected_ = index;
    MarkDirty(DirtySelected);
    SelectionChanged.Raise();
}

const ComboBox::Item* ComboBox::SelectedItem() const {
    return selected_ >= 0 ? &items_[static_cast<std::size_t>(selected_)] : nullptr;
}

void ComboBox::OnUserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
    if (index == selected_) return;
    // No DirtySelected here: the backend that reported the pick gets no Selected operation back.
    selected_ = index;
    SelectionChanged.Raise();
}

void ComboBox::SetFont(const toolkit::Font& f) {
    Control::SetFont(f);
    MarkDirty(DirtyInput);
}

void ComboBox::SetForeground(BrushPtr b) {
    Control::SetForeground(std::move(b));
    MarkDirty(DirtyInput);
}

bool ComboBox::TakesOwnKey(int key) const {
    return key == Keys::Enter;
}

Size ComboBox::MeasureOverride(Size) {
    const Host* h = GetHost() ? GetHost() : Host::TryCurrent();
    double width = 0, line = Font().Size;
    if (h) {
        line = h->Metrics().LineHeight(Font());
        for (const Item& i : items_)
            width = std::max(width, h->Metrics().Advance(Font(), i.Text));
    }
    const Size chrome = ChromeSize();
    // A widest item of 65, a line of 18 and no chrome give 89 by 24.
    return {chrome.Width + width + 24, chrome.Height + line + 6};
}

void ComboBox::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    Control::EmitContent(batch, dirty);
    if (dirty & DirtyItems) {
        std::vector<std::string> texts;
        for (const Item& i : items_)
            texts.push_back(i.Text);
        batch.push_back({OpCode::Items, Id(), std::move(texts)});
    }
    if (dirty & DirtySelected) batch.push_back({OpCode::Selected, Id(), selected_});
    if (dirty & DirtyInput) batch.push_back({OpCode::TextInput, Id(), InputLook()});
    // A fresh node is told only when disabled.
    if ((dirty & DirtyEnabled) && (dirty != DirtyAll || !IsEnabled()))
        batch.push_back({OpCode::Enabled, Id(), IsEnabled()});
}

} // namespace toolkit
