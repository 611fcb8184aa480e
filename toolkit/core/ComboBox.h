#pragma once

#include "Control.h"

#include <string>
#include <vector>

namespace toolkit {

// A drop-down choice drawn natively by the backend. Each item has a shown text and a hidden value.
// SelectedIndex -1 = none; SelectionChanged follows every change, by code or by the user.
class ComboBox : public Control {
public:
    struct Item {
        std::string Text;
        std::string Value;
    };

    ComboBox();
    const std::vector<Item>& Items() const { return items_; }
    void AddItem(std::string text, std::string value);
    void ClearItems();
    int SelectedIndex() const { return selected_; }
    // Out-of-range indexes select none.
    void SetSelectedIndex(int index);
    const Item* SelectedItem() const;

    Event<> SelectionChanged;

    NodeKind Kind() const override { return NodeKind::Select; }
    // From the backend: the user picked an item.
    void OnUserSelect(int index);
    // The backend draws the items in the font the box is measured for, and in the foreground.
    void SetFont(const toolkit::Font& f) override;
    void SetForeground(BrushPtr b) override;
    void OnNodeSelection(int index) override { OnUserSelect(index); }
    // Enter opens the page's list (and chooses in an open one). An open list's keys never reach the
    // host (the page's drop-down holds them), so a closed list leaves Escape to its layer.
    bool TakesOwnKey(int key) const override;

protected:
    Size MeasureOverride(Size available) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    std::vector<Item> items_;
    int selected_ = -1;
};

} // namespace toolkit
