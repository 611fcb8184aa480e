#pragma once

#include "Element.h"

#include <stdexcept>
#include <string_view>

namespace toolkit {

class XamlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the XAML subset of drawings fetched at run time: UserControl (its content), Grid, Canvas,
// StackPanel, Border, Path, Rectangle, Ellipse and TextBlock with their common attributes (Name /
// x:Name, Width, Height, Margin, alignments, Visibility, Opacity, Cursor, Background, Fill, Stroke,
// StrokeThickness, Stretch, Data, RadiusX/Y, Text, Foreground, FontFamily, FontSize, FontWeight,
// FontStyle, TextAlignment, TextWrapping, RenderTransformOrigin, Grid.Row/Column/RowSpan,
// Canvas.Left/Top, Canvas.ZIndex) and property elements for RenderTransform (RotateTransform,
// ScaleTransform, TranslateTransform, SkewTransform, CompositeTransform, TransformGroup),
// Grid.RowDefinitions/ColumnDefinitions and TextBlock runs. Attributes of other namespaces (d:, mc:)
// and unknown attributes are ignored; an unknown element or a bad value throws XamlParseError.
struct XamlReader {
    static ElementPtr Load(std::string_view xaml);
};

} // namespace toolkit
