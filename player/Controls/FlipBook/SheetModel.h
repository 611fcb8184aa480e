#pragma once

#include <optional>

namespace Morvanel::UI::Controls::FlipBook {

// Which items of the page source lie where on a sheet of the two-page flip control. With c items
// the sheets are 0 ... c / 2; on sheet s the left flip page shows item 2s - 1 and the right one 2s.
class SheetModel {
public:
    // The three content slots of one flip page: the face on its side, the back of the leaf that turns
    // from it, and the face that leaf uncovers. None for a slot outside the source (an empty canvas).
    struct Slots {
        std::optional<int> Page0;
        std::optional<int> Page1;
        std::optional<int> Page2;

        friend bool operator==(const Slots&, const Slots&) = default;
    };

    // The 1-based page numbers on view, -1 for a side that shows no page.
    struct VisiblePages {
        int Left;
        int Right;

        friend bool operator==(const VisiblePages&, const VisiblePages&) = default;
    };

    explicit SheetModel(int count) : count_(count) {}

    int Count() const { return count_; }
    int LastSheet() const { return count_ / 2; }

    Slots Left(int sheet) const;
    Slots Right(int sheet) const;
    VisiblePages Visible(int sheet) const;
    // The right page's corners turn nothing when it shows the source's last item.
    bool RightCornersEnabled(int sheet) const;
    bool CanTurnForward(int sheet) const { return sheet + 1 <= LastSheet(); }
    bool CanTurnBack(int sheet) const { return sheet > 0; }

    // The sheet that setting the current sheet to `requested` selects: out of range goes to the last.
    int Clamp(int requested) const;

private:
    std::optional<int> Item(int index) const;

    int count_;
};

} // namespace Morvanel::UI::Controls::FlipBook
