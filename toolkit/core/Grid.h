#pragma once

#include "Panel.h"

#include <vector>

namespace toolkit {

// A row height or column width: fixed px, Auto (content) or a star share of what is left.
struct GridLength {
    enum class Units : std::uint8_t { Pixel, Auto, Star };
    double Value = 1;
    Units Unit = Units::Star;

    static GridLength Pixels(double v) { return {v, Units::Pixel}; }
    static GridLength AutoSize() { return {1, Units::Auto}; }
    static GridLength Stars(double weight = 1) { return {weight, Units::Star}; }
    bool IsStar() const { return Unit == Units::Star; }
    bool IsAuto() const { return Unit == Units::Auto; }
    friend bool operator==(const GridLength&, const GridLength&) = default;
};

// Rows and columns; children overlap when they share a cell. No definitions = one star row/column.
class Grid : public Panel {
public:
    Grid() = default;

    const std::vector<GridLength>& RowDefinitions() const { return rows_; }
    const std::vector<GridLength>& ColumnDefinitions() const { return columns_; }
    void SetRowDefinitions(std::vector<GridLength> rows);
    void SetColumnDefinitions(std::vector<GridLength> columns);
    void AddRowDefinition(GridLength l);
    void AddColumnDefinition(GridLength l);
    void SetRowDefinition(std::size_t index, GridLength l);
    void SetColumnDefinition(std::size_t index, GridLength l);
    // Laid-out sizes of the last arrange.
    const std::vector<double>& ActualRowHeights() const { return rowSizes_; }
    const std::vector<double>& ActualColumnWidths() const { return columnSizes_; }

    static void SetRow(Element& e, int row);
    static void SetColumn(Element& e, int column);
    static void SetRowSpan(Element& e, int span);
    static void SetColumnSpan(Element& e, int span);
    static int GetRow(const Element& e) { return e.GridRow(); }
    static int GetColumn(const Element& e) { return e.GridColumn(); }

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;

private:
    std::vector<GridLength> rows_, columns_;
    std::vector<double> rowSizes_, columnSizes_;       // arranged
    std::vector<double> rowMeasured_, columnMeasured_; // content sizes of the last measure
};

} // namespace toolkit
