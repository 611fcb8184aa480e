/*
 * Lays out children in rows and columns of fixed, content-sized and star lengths. Measuring
 * settles the columns before the rows, because a child's height can depend on its width, and keeps
 * the content-sized lengths in columnMeasured_ and rowMeasured_. Arranging shares out the final
 * size from those lengths without measuring again, so it relies on an earlier measure. Both passes
 * clamp a child's cell in the same way, and a changed definition invalidates the measure.
 */
#include "Grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace toolkit {

namespace {

struct Span {
    std::size_t First, Count;
};

// Forces a cell into the n definitions: column 5 with span 3 in a grid of 4 becomes the last
// column with span 1. n must be at least 1, or n - 1 wraps around; Effective sees to that.
Span Clamp(int first, int span, std::size_t n) {
    const std::size_t f = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, first)), n - 1);
    const std::size_t c = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, span)), n - f);
    return {f, c};
}

// A grid without definitions acts as one star cell that takes the whole length.
std::vector<GridLength> Effective(const std::vector<GridLength>& defs) {
    return defs.empty() ? std::vector<GridLength>{GridLength::Stars(1)} : defs;
}

bool Any(const std::vector<GridLength>& defs, Span s, GridLength::Units u) {
    for (std::size_t i = s.First; i < s.First + s.Count; ++i)
        if (defs[i].Unit == u) return true;
    return false;
}

double Sum(const std::vector<double>& sizes, Span s) {
    double total = 0;
    for (std::size_t i = s.First; i < s.First + s.Count; ++i)
        total += sizes[i];
    return total;
}

// One dimension (rows or columns) of the grid's sizing.
class Axis {
public:
    Axis(std::vector<GridLength> defs, double available)
        : defs_(std::move(defs)), available_(available), size_(defs_.size(), 0), content_(defs_.size(), 0) {
        // Only fixed sizes are known at the start; the others stay 0 until Resolve.
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (defs_[i].Unit == GridLength::Units::Pixel) size_[i] = defs_[i].Value;
    }

    bool Finite() const { return std::isfinite(available_); }
    const std::vector<GridLength>& Defs() const { return defs_; }
    std::size_t Count() const { return defs_.size(); }

    // Whether Resolve has shared out the star sizes yet.
    enum class Stars { Unresolved, Resolved };
    // The constraint a child spanning `s` is measured with; nullopt while star sizes are unresolved.
    std::optional<double> Constraint(Span s, Stars stars) const {
        // Auto wins over Star in a mixed span: the child is measured unbounded, so that it can
        // tell the size it wants.
        if (Any(defs_, s, GridLength::Units::Auto)) return Infinity;
        if (Any(defs_, s, GridLength::Units::Star)) {
            // An unbounded length leaves nothing to share out, so stars are sized by their content
            // and need not wait for Resolve.
            if (!Finite()) return Infinity;
            if (stars == Stars::Unresolved) return std::nullopt;
        }
        return Sum(size_, s);
    }

    // Records a child's desired length for content-sized definitions.
    void AddContent(Span s, double desired) {
        if (s.Count == 1) {
            content_[s.First] = std::max(content_[s.First], desired);
            return;
        }
        // Spanning children only grow the last Auto definition they span, by what they lack.
        double have = 0;
        // One past the span means that no Auto was found; the child then grows nothing.
        std::size_t lastAuto = s.First + s.Count;
        for (std::size_t i = s.First; i < s.First + s.Count; ++i) {
            have += defs_[i].Unit == GridLength::Units::Auto ? content_[i] : size_[i];
            if (defs_[i].Unit == GridLength::Units::Auto) lastAuto = i;
        }
        // A child wanting 100 across an Auto of 30 and a fixed 50 lacks 20, so the Auto grows to
        // 50.
        if (lastAuto < s.First + s.Count && desired > have) content_[lastAuto] += desired - have;
    }

    // Turns the recorded content into sizes. Content added to an Auto definition after this no
    // longer changes its size, so children that decide Auto lengths must be measured first.
    void Resolve() {
        double fixed = 0, weights = 0, unit = 0;
        for (std::size_t i = 0; i < defs_.size(); ++i) {
            if (defs_[i].Unit == GridLength::Units::Auto) size_[i] = content_[i];
            if (defs_[i].Unit == GridLength::Units::Star) {
                weights += defs_[i].Value;
                // The largest content per unit of weight, so that every weighted star fits its
                // content while the ratios hold: contents 40 at weight 1 and 60 at weight 2 give a
                // unit of 40 and sizes 40 and 80.
                if (defs_[i].Value > 0) unit = std::max(unit, content_[i] / defs_[i].Value);
            } else {
                fixed += size_[i];
            }
        }
        for (std::size_t i = 0; i < defs_.size(); ++i) {
            if (defs_[i].Unit != GridLength::Units::Star) continue;
            // With 300 available and 100 taken, stars of weight 1 and 3 get 50 and 150. When the
            // other definitions already take more than is available, stars get 0 rather than a
            // negative size.
            size_[i] = Finite()
                           ? (weights > 0 ? std::max(0.0, available_ - fixed) * defs_[i].Value / weights : 0)
                           : unit * defs_[i].Value;
        }
        resolved_ = true;
    }

    bool Resolved() const { return resolved_; }

    // What the content needs: fixed and auto sizes plus the star shares at their content's ratio.
    double Desired() const {
        // Stars count by their content here and not by their resolved share, so a grid offered
        // much space does not ask for all of it. content_ is read at the time of the call, so star
        // content recorded after Resolve still counts.
        double total = 0, weights = 0, unit = 0;
        for (std::size_t i = 0; i < defs_.size(); ++i) {
            if (defs_[i].Unit == GridLength::Units::Star) {
                weights += defs_[i].Value;
                if (defs_[i].Value > 0) unit = std::max(unit, content_[i] / defs_[i].Value);
            } else {
                total += size_[i];
            }
        }
        return total + unit * weights;
    }

    std::vector<double> AutoSizes() const {
        std::vector<double> v(defs_.size(), 0);
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (defs_[i].Unit == GridLength::Units::Auto) v[i] = content_[i];
        return v;
    }

    const std::vector<double>& Sizes() const { return size_; }

private:
    // Declared before size_ and content_, whose initialisers read its length after the parameter
    // has been moved from.
    std::vector<GridLength> defs_;
    double available_;
    std::vector<double> size_, content_;
    bool resolved_ = false;
};

// Final sizes for an arranged length: fixed, the measured auto sizes, star shares of what is left.
std::vector<double> Distribute(const std::vector<GridLength>& defs, const std::vector<double>& autoSizes,
                               double length) {
    std::vector<double> sizes(defs.size(), 0);
    double fixed = 0, weights = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        switch (defs[i].Unit) {
        case GridLength::Units::Pixel:
            sizes[i] = defs[i].Value;
            break;
        case GridLength::Units::Auto:
            // A definition without a measured size counts as 0 instead of reading past the end.
            sizes[i] = i < autoSizes.size() ? autoSizes[i] : 0;
            break;
        case GridLength::Units::Star:
            weights += defs[i].Value;
            // Goes on with the loop, past the addition to fixed: stars only add their weight here
            // and get their size below.
            continue;
        }
        fixed += sizes[i];
    }
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Unit == GridLength::Units::Star && weights > 0)
            sizes[i] = std::max(0.0, length - fixed) * defs[i].Value / weights;
    return sizes;
}

} // namespace

void Grid::SetRowDefinitions(std::vector<GridLength> rows) {
    rows_ = std::move(rows);
    InvalidateMeasure();
}

void Grid::SetColumnDefinitions(std::vector<GridLength> columns) {
    columns_ = std::move(columns);
    InvalidateMeasure();
}

void Grid::AddRowDefinition(GridLength l) {
    rows_.push_back(l);
    InvalidateMeasure();
}

void Grid::AddColumnDefinition(GridLength l) {
    columns_.push_back(l);
    InvalidateMeasure();
}

void Grid::SetRowDefinition(std::size_t index, GridLength l) {
    // at() throws std::out_of_range for a bad index before anything changes; an equal value costs
    // no new layout.
    if (rows_.at(index) == l) return;
    rows_[index] = l;
    InvalidateMeasure();
}

void Grid::SetColumnDefinition(std::size_t index, GridLength l) {
    if (columns_.at(index) == l) return;
    columns_[index] = l;
    InvalidateMeasure();
}

void Grid::SetRow(Element& e, int row) {
    // SetGridCell takes all four values, so each of these setters passes on the other three as
    // they are.
    e.SetGridCell(row, e.GridColumn(), e.GridRowSpan(), e.GridColumnSpan());
}
void Grid::SetColumn(Element& e, int column) {
    e.SetGridCell(e.GridRow(), column, e.GridRowSpan(), e.GridColumnSpan());
}
void Grid::SetRowSpan(Element& e, int span) {
    e.SetGridCell(e.GridRow(), e.GridColumn(), span, e.GridColumnSpan());
}
void Grid::SetColumnSpan(Element& e, int span) {
    e.SetGridCell(e.GridRow(), e.GridColumn(), e.GridRowSpan(), span);
}

Size Grid::MeasureOverride(Size available) {
    Axis cols(Effective(columns_), available.Width);
    Axis rows(Effective(rows_), available.Height);
    struct Cell {
        Element* E;
        Span C, R;
        bool Measured;
    };
    std::vector<Cell> cells;
    for (const auto& c : Children())
        cells.push_back({c.get(), Clamp(c->GridColumn(), c->GridColumnSpan(), cols.Count()),
                         Clamp(c->GridRow(), c->GridRowSpan(), rows.Count()), false});

    // Columns first: children that decide content-sized columns.
    for (Cell& cell : cells) {
        const auto w = cols.Constraint(cell.C, Axis::Stars::Unresolved);
        // A child that waits for a star width cannot decide an Auto column, so it is left for the
        // later loops.
        if (!w) continue;
        const auto h = rows.Constraint(cell.R, Axis::Stars::Unresolved);
        // Only the width counts in this loop, so a height still waiting for star rows is taken as
        // unbounded. Measured stays false, because the child is measured again once its column
        // width is final.
        cell.E->Measure({*w, h ? *h : Infinity});
        cols.AddContent(cell.C, cell.E->DesiredSize().Width);
    }
    cols.Resolve();
    // Rows next, with the columns known.
    for (Cell& cell : cells) {
        const auto h = rows.Constraint(cell.R, Axis::Stars::Unresolved);
        if (!h) continue;
        // Safe to dereference: with Resolved the constraint has a value in every case.
        const double w = *cols.Constraint(cell.C, Axis::Stars::Resolved);
        cell.E->Measure({w, *h});
        cell.Measured = true;
        rows.AddContent(cell.R, cell.E->DesiredSize().Height);
        // True for children in star columns of a finite width, which the first loop skipped. Their
        // width is recorded only now and affects the desired width, not the column sizes already
        // resolved.
        if (!cols.Constraint(cell.C, Axis::Stars::Unresolved))
            cols.AddContent(cell.C, cell.E->DesiredSize().Width);
    }
    rows.Resolve();
    for (Cell& cell : cells) {
        // What remains are children in star rows of a finite height, whose constraint is known
        // only after rows.Resolve().
        if (cell.Measured) continue;
        cell.E->Measure({*cols.Constraint(cell.C, Axis::Stars::Resolved),
                         *rows.Constraint(cell.R, Axis::Stars::Resolved)});
        rows.AddContent(cell.R, cell.E->DesiredSize().Height);
        if (!cols.Constraint(cell.C, Axis::Stars::Unresolved))
            cols.AddContent(cell.C, cell.E->DesiredSize().Width);
    }
    columnMeasured_ = cols.AutoSizes();
    rowMeasured_ = rows.AutoSizes();
    return {cols.Desired(), rows.Desired()};
}

Size Grid::ArrangeOverride(Size finalSize) {
    const auto colDefs = Effective(columns_);
    const auto rowDefs = Effective(rows_);
    columnSizes_ = Distribute(colDefs, columnMeasured_, finalSize.Width);
    rowSizes_ = Distribute(rowDefs, rowMeasured_, finalSize.Height);
    // One entry more than there are definitions, so a span's length is the difference of two
    // offsets: columns 50, 100 and 30 give 0, 50, 150 and 180, and a span of 2 from column 1
    // starts at 50 and is 130 wide.
    std::vector<double> colOffsets(colDefs.size() + 1, 0), rowOffsets(rowDefs.size() + 1, 0);
    for (std::size_t i = 0; i < colDefs.size(); ++i)
        colOffsets[i + 1] = colOffsets[i] + columnSizes_[i];
    for (std::size_t i = 0; i < rowDefs.size(); ++i)
        rowOffsets[i + 1] = rowOffsets[i] + rowSizes_[i];
    for (const auto& c : Children()) {
        const Span cs = Clamp(c->GridColumn(), c->GridColumnSpan(), colDefs.size());
        const Span rs = Clamp(c->GridRow(), c->GridRowSpan(), rowDefs.size());
        ArrangeChild(*c, {colOffsets[cs.First], rowOffsets[rs.First],
                          colOffsets[cs.First + cs.Count] - colOffsets[cs.First],
                          rowOffsets[rs.First + rs.Count] - rowOffsets[rs.First]});
    }
    return finalSize;
}

} // namespace toolkit
