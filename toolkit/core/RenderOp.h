#pragma once

// The node operations the core sends to a backend's render sink, one batch per dispatcher turn.
//
// Every element that is in the tree and drawn owns one node (id = the element's NodeId, never 0; 0 is
// the surface the root is drawn into). Nodes are nested like the elements; a node's Bounds are relative
// to its parent node's box, in CSS px. A batch holds only what changed since the previous batch, in
// this order: Destroy (whole subtrees), Create, Attach (structure), then property operations. Property
// operations for a node always follow its Create in the same or an earlier batch.
//
// clang-format off
// Code         Value                     meaning
// Create       NodeKind                  new node of that kind, not yet attached
// Destroy      -                         drop the node and all its descendants (ignore unknown ids)
// Attach       AttachArgs                insert or move under Parent, before the child node Before
//                                        (0 = at the end); a parent's children come last to first
// Bounds       Rect                      laid-out box relative to the parent node's outer top-left
// Visible      bool                      false = display none
// Opacity      double                    0..1
// ZIndex       int                       z among siblings (CSS z-index); equal z keeps child order
// Transform    std::optional<Matrix>     render transform, origin already folded in (origin 0 0)
// Clip         std::optional<Geometry>   local px, applied before the transform
// Background   BrushPtr (null = none)    Box fill
// Border       BorderArgs                Box border brush, thickness, corner radius
// Fill         BrushPtr                  shape fill
// Stroke       StrokeArgs                shape stroke (inset for Rect and Ellipse)
// Radius       CornerRadius              Rect corner radii
// PathData     Geometry                  Path figures in local px, Stretch already applied
// Text         TextLayout                lines positioned by the core; draw each line with
//                                        white-space:pre and line-height = its Height
// TextInput    TextInputArgs             font, colour, multi-line, read-only of a TextInput node; the
//                                        font and colour of a Select node's texts
// InputValue   InputValueArgs            text of a TextInput; CaretToEnd puts the caret after it
// Focus        -                         give this node (TextInput) or the surface (node 0) focus
// ImageSource  std::string               image URL, drawn stretched to the bounds
// Items        std::vector<std::string>  Select node's shown texts
// Selected     int                       Select node's selected index, -1 = none
// Enabled      bool                      TextInput/Select enabled
// Tooltip      std::string               node's tooltip text (empty = none)
// Cursor       Cursor                    node 0 only: the effective cursor under the pointer
// Name         std::string               the element's Name (data-name), sent when set or changed
// clang-format on
//
// Nodes are pointer-transparent in the page: the core hit-tests and routes all mouse input itself.
// TextInput and Select nodes are native controls; what the user does with them comes back through
// Host::OnTextChanged / OnSelectionChanged / OnFocusChanged.

#include "Brush.h"
#include "Enums.h"
#include "Font.h"
#include "Geometry.h"
#include "Matrix.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace toolkit {

using NodeId = std::uint32_t;

enum class NodeKind : std::uint8_t { Box, Text, TextInput, Image, Rect, Ellipse, Path, Select };

enum class OpCode : std::uint8_t {
    Create,
    Destroy,
    Attach,
    Bounds,
    Visible,
    Opacity,
    ZIndex,
    Transform,
    Clip,
    Background,
    Border,
    Fill,
    Stroke,
    Radius,
    PathData,
    Text,
    TextInput,
    InputValue,
    Focus,
    ImageSource,
    Items,
    Selected,
    Enabled,
    Tooltip,
    Cursor,
    Name,
};

// A parent's children are attached from the last to the first, so Before is always in place already.
struct AttachArgs {
    NodeId Parent = 0;
    NodeId Before = 0;
    friend bool operator==(const AttachArgs&, const AttachArgs&) = default;
};

struct BorderArgs {
    BrushPtr BorderBrush;
    Thickness BorderThickness;
    double CornerRadius = 0;
};

struct StrokeArgs {
    BrushPtr StrokeBrush;
    double Thickness = 1;
    PenLineCap Cap = PenLineCap::Flat;
    PenLineJoin Join = PenLineJoin::Miter;
};

// One styled piece of a line.
struct TextSpan {
    std::string Text;
    Font SpanFont;
    Color Foreground;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// One drawn line: its left edge and top relative to the node's box, its height (the line height of
// its largest font) and its measured width.
struct TextLine {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    std::vector<TextSpan> Spans;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextLayout {
    std::vector<TextLine> Lines;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

struct TextInputArgs {
    Font InputFont;
    Color Foreground;
    bool MultiLine = false;
    bool ReadOnly = false;
};

struct InputValueArgs {
    std::string Text;
    bool CaretToEnd = false;
};

using RenderValue =
    std::variant<std::monostate, NodeKind, AttachArgs, Rect, bool, double, int, std::optional<Matrix>,
                 std::optional<Geometry>, BrushPtr, BorderArgs, StrokeArgs, CornerRadius, Geometry,
                 TextLayout, TextInputArgs, InputValueArgs, std::string, std::vector<std::string>, Cursor>;

struct RenderOp {
    OpCode Code;
    NodeId Node = 0;
    RenderValue Value;
};

using RenderBatch = std::vector<RenderOp>;

} // namespace toolkit
