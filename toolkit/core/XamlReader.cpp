/*
 * Builds a tree of toolkit elements from XAML text. Load parses the XML with pugixml and hands the
 * root to Reader, which creates the element for each tag, applies its attributes and then its
 * children, calling itself for nested elements. The small parsers at the top turn attribute text
 * into numbers, colours, enum values, lengths and matrices. Input they cannot read ends the load
 * with XamlParseError, whereas attributes that the reader does not know are passed over.
 */
#include "XamlReader.h"

#include "Border.h"
#include "Canvas.h"
#include "ContentControl.h"
#include "Ellipse.h"
#include "Grid.h"
#include "Image.h"
#include "Path.h"
#include "Rectangle.h"
#include "StackPanel.h"
#include "TextBlock.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace toolkit {

namespace {

// Declared noreturn so that functions with a result can end in a call to it without a return
// statement.
[[noreturn]] void Fail(const std::string& what) {
    throw XamlParseError(what);
}

// Returns a view into the caller's text, so it is valid no longer than that text. The casts are
// needed because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The whole text must be a number apart from the spaces around it: " 12 " is read as 12, while
// "12px" and empty text fail. "Auto" and "NaN" both give Auto.
double Number(std::string_view text, std::string_view what) {
    // Copied because strtod needs a terminated string, which a string_view does not promise.
    const std::string s(Trim(text));
    if (s == "Auto" || s == "NaN") return Auto;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size()) Fail("Bad number for " + std::string(what) + ": " + s);
    return v;
}

// Commas and white space both separate, and several in a row count as one, so "1, 2" gives two
// numbers. Empty text gives an empty list; the callers check the count they need.
std::vector<double> Numbers(std::string_view text, std::string_view what) {
    std::vector<double> v;
    std::string part;
    for (char c : text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!part.empty()) v.push_back(Number(part, what));
            part.clear();
        } else {
            part += c;
        }
    }
    // The last number has no separator after it and is added here.
    if (!part.empty()) v.push_back(Number(part, what));
    return v;
}

// One number applies to all sides. Two are repeated in order, so "4,2" becomes 4, 2, 4, 2. Any
// other count than one, two or four is refused.
Thickness ThicknessOf(std::string_view text, std::string_view what) {
    const auto v = Numbers(text, what);
    switch (v.size()) {
    case 1:
        return Thickness(v[0]);
    case 2:
        return Thickness(v[0], v[1], v[0], v[1]);
    case 4:
        return Thickness(v[0], v[1], v[2], v[3]);
    default:
        Fail("Bad thickness for " + std::string(what) + ": " + std::string(text));
    }
}

Point PointOf(std::string_view text, std::string_view what) {
    const auto v = Numbers(text, what);
    if (v.size() != 2) Fail("Bad point for " + std::string(what) + ": " + std::string(text));
    return {v[0], v[1]};
}

// Accepts a name from the table, matched with its exact case, or '#' followed by 3, 4, 6 or 8 hex
// digits with alpha first where it is given.
Color ColorOf(std::string_view text) {
    static const std::map<std::string, std::uint32_t, std::less<>> named{
        {"Transparent", 0x00FFFFFF}, {"White", 0xFFFFFFFF}, {"Black", 0xFF000000}, {"Red", 0xFFFF0000},
        {"Green", 0xFF008000},       {"Blue", 0xFF0000FF},  {"Gray", 0xFF808080},  {"Yellow", 0xFFFFFF00}};
    const std::string_view s = Trim(text);
    if (const auto it = named.find(s); it != named.end()) return Color::FromUInt(it->second);
    if (s.empty() || s[0] != '#') Fail("Bad colour: " + std::string(s));
    std::string hex(s.substr(1));
    // The digits are checked one by one because strtoul would stop silently at the first bad
    // character.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) Fail("Bad colour: " + std::string(s));
    // Short forms double each digit: "#F80" becomes FF8800 and, with the alpha added below,
    // FFFF8800. The four-digit form "#8F80" becomes 88FF8800.
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        for (char c : hex)
            wide += std::string(2, c);
        hex = wide;
    }
    // Six digits carry no alpha and mean an opaque colour.
    if (hex.size() == 6) hex = "FF" + hex;
    if (hex.size() != 8) Fail("Bad colour: " + std::string(s));
    return Color::FromUInt(static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
}

// Matches the trimmed text exactly, case included, and fails on a value outside the table. Callers
// name the enum type themselves, as it cannot be deduced from a braced list.
template <class E>
E EnumOf(std::string_view text, const std::map<std::string, E, std::less<>>& values, std::string_view what) {
    const auto it = values.find(Trim(text));
    if (it == values.end()) Fail("Bad value for " + std::string(what) + ": " + std::string(text));
    return it->second;
}

// An attribute left out takes its neutral value, 0 for angles, offsets and centres and 1 for
// scales, so a transform without attributes changes nothing. MatrixTransform is the exception and
// needs its six numbers.
Matrix TransformOf(const pugi::xml_node& n) {
    const std::string name = n.name();
    auto num = [&](const char* attr, double fallback) {
        const pugi::xml_attribute a = n.attribute(attr);
        // Decides by presence, not by content: an attribute that is there but empty goes to Number
        // and fails.
        return a ? Number(a.value(), attr) : fallback;
    };
    if (name == "RotateTransform")
        return Matrix::Rotation(num("Angle", 0), num("CenterX", 0), num("CenterY", 0));
    if (name == "ScaleTransform")
        return Matrix::Scaling(num("ScaleX", 1), num("ScaleY", 1), num("CenterX", 0), num("CenterY", 0));
    if (name == "TranslateTransform") return Matrix::Translation(num("X", 0), num("Y", 0));
    if (name == "SkewTransform")
        return Matrix::Skewing(num("AngleX", 0), num("AngleY", 0), num("CenterX", 0), num("CenterY", 0));
    if (name == "CompositeTransform")
        return CompositeTransform{num("ScaleX", 1),     num("ScaleY", 1),   num("SkewX", 0),
                                  num("SkewY", 0),      num("Rotation", 0), num("TranslateX", 0),
                                  num("TranslateY", 0), num("CenterX", 0),  num("CenterY", 0)}
            .ToMatrix();
    if (name == "MatrixTransform") {
        // A missing attribute reads as empty text in pugixml, gives no numbers and so fails the
        // count check.
        const auto v = Numbers(n.attribute("Matrix").value(), "Matrix");
        if (v.size() != 6) Fail("Bad matrix");
        return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (name == "TransformGroup") {
        // The children are combined in document order, starting from a default Matrix. Groups may
        // be nested, as each child goes through this function again. Nodes other than elements are
        // skipped.
        Matrix m;
        for (const pugi::xml_node& c : n.children())
            if (c.type() == pugi::node_element) m = m.Then(TransformOf(c));
        return m;
    }
    Fail("Unknown transform: " + name);
}

// Empty text, which is also what a missing attribute gives, means one star. "2*" gives two stars,
// "Auto" sizes to the content and "40" is a length in pixels.
GridLength LengthOf(std::string_view text) {
    const std::string_view s = Trim(text);
    if (s.empty() || s == "*") return GridLength::Stars(1);
    // Must come before the call to Number, which also accepts "Auto" and would put it into a pixel
    // length.
    if (s == "Auto") return GridLength::AutoSize();
    if (s.back() == '*') return GridLength::Stars(Number(s.substr(0, s.size() - 1), "star"));
    return GridLength::Pixels(Number(s, "length"));
}

// Has no state of its own: the tree under construction lives in the call stack. Build and Child
// call each other down the document, and Property handles the dotted elements that describe their
// parent.
class Reader {
public:
    // The tag name, matched exactly, picks the type. An unknown tag fails the whole load, so the
    // caller gets either a complete tree or an exception.
    ElementPtr Build(const pugi::xml_node& n) {
        const std::string name = n.name();
        ElementPtr e;
        if (name == "UserControl")
            e = std::make_shared<UserControl>();
        else if (name == "Grid")
            e = std::make_shared<Grid>();
        else if (name == "Canvas")
            e = std::make_shared<Canvas>();
        else if (name == "StackPanel")
            e = std::make_shared<StackPanel>();
        else if (name == "Border")
            e = std::make_shared<Border>();
        else if (name == "Path")
            e = std::make_shared<Path>();
        else if (name == "Rectangle")
            e = std::make_shared<Rectangle>();
        else if (name == "Ellipse")
            e = std::make_shared<Ellipse>();
        else if (name == "TextBlock")
            e = std::make_shared<TextBlock>();
        else if (name == "Image")
            e = std::make_shared<Image>();
        else
            Fail("Unknown element: " + name);
        // Attributes go before children because the Text attribute replaces the runs of a
        // TextBlock. With Text="a" and a child Run of "b" the block shows "ab"; the other way
        // round the run would be lost.
        for (const pugi::xml_attribute& a : n.attributes())
            Attribute(*e, a.name(), a.value());
        for (const pugi::xml_node& c : n.children())
            Child(*e, name, c);
        return e;
    }

private:
    // The first matching name returns. Names shared by all elements come first, then those that
    // depend on the element's type. A name that fits none of them reaches the end without effect,
    // but a known name with an unreadable value fails.
    void Attribute(Element& e, std::string_view name, std::string_view value) {
        if (name == "x:Name" || name == "Name") return e.SetName(std::string(value));
        if (name == "Width") return e.SetWidth(Number(value, name));
        if (name == "Height") return e.SetHeight(Number(value, name));
        if (name == "MinWidth") return e.SetMinWidth(Number(value, name));
        if (name == "MinHeight") return e.SetMinHeight(Number(value, name));
        if (name == "MaxWidth") return e.SetMaxWidth(Number(value, name));
        if (name == "MaxHeight") return e.SetMaxHeight(Number(value, name));
        if (name == "Margin") return e.SetMargin(ThicknessOf(value, name));
        if (name == "HorizontalAlignment")
            return e.SetHorizontalAlignment(
                EnumOf<HorizontalAlignment>(value,
                                            {{"Left", HorizontalAlignment::Left},
                                             {"Center", HorizontalAlignment::Center},
                                             {"Right", HorizontalAlignment::Right},
                                             {"Stretch", HorizontalAlignment::Stretch}},
                                            name));
        if (name == "VerticalAlignment")
            return e.SetVerticalAlignment(EnumOf<VerticalAlignment>(value,
                                                                    {{"Top", VerticalAlignment::Top},
                                                                     {"Center", VerticalAlignment::Center},
                                                                     {"Bottom", VerticalAlignment::Bottom},
                                                                     {"Stretch", VerticalAlignment::Stretch}},
                                                                    name));
        if (name == "Visibility")
            return e.SetVisibility(EnumOf<Visibility>(
                value, {{"Visible", Visibility::Visible}, {"Collapsed", Visibility::Collapsed}}, name));
        if (name == "Opacity") return e.SetOpacity(Number(value, name));
        // Just the exact text "False" turns hit testing off; other values leave it on.
        if (name == "IsHitTestVisible") return e.SetIsHitTestVisible(Trim(value) != "False");
        if (name == "Cursor")
            return e.SetCursor(EnumOf<Cursor>(value,
                                              {{"Arrow", Cursor::Arrow},
                                               {"Hand", Cursor::Hand},
                                               {"IBeam", Cursor::IBeam},
                                               {"Wait", Cursor::Wait},
                                               {"None", Cursor::None},
                                               {"SizeNS", Cursor::SizeNS},
                                               {"SizeWE", Cursor::SizeWE}},
                                              name));
        if (name == "RenderTransformOrigin") return e.SetRenderTransformOrigin(PointOf(value, name));
        if (name == "Grid.Row") return Grid::SetRow(e, static_cast<int>(Number(value, name)));
        if (name == "Grid.Column") return Grid::SetColumn(e, static_cast<int>(Number(value, name)));
        if (name == "Grid.RowSpan") return Grid::SetRowSpan(e, static_cast<int>(Number(value, name)));
        if (name == "Grid.ColumnSpan") return Grid::SetColumnSpan(e, static_cast<int>(Number(value, name)));
        if (name == "Canvas.Left") return Canvas::SetLeft(e, Number(value, name));
        if (name == "Canvas.Top") return Canvas::SetTop(e, Number(value, name));
        if (name == "Canvas.ZIndex") return e.SetZIndex(static_cast<int>(Number(value, name)));
        if (auto* p = e.As<Panel>()) {
            if (name == "Background") return p->SetBackground(SolidBrush(ColorOf(value)));
            // On a panel that is not a StackPanel the name matches, but nothing is set and the
            // search goes on below.
            if (name == "Orientation")
                if (auto* s = e.As<StackPanel>())
                    return s->SetOrientation(Trim(value) == "Horizontal" ? Orientation::Horizontal
                                                                         : Orientation::Vertical);
        }
        if (auto* b = e.As<Border>()) {
            if (name == "Background") return b->SetBackground(SolidBrush(ColorOf(value)));
            if (name == "BorderBrush") return b->SetBorderBrush(SolidBrush(ColorOf(value)));
            if (name == "BorderThickness") return b->SetBorderThickness(ThicknessOf(value, name));
            if (name == "CornerRadius") return b->SetCornerRadius(Number(value, name));
            if (name == "Padding") return b->SetPadding(ThicknessOf(value, name));
        }
        if (auto* c = e.As<Control>()) {
            if (name == "Background") return c->SetBackground(SolidBrush(ColorOf(value)));
        }
        if (auto* s = e.As<Shape>()) {
            if (name == "Fill") return s->SetFill(SolidBrush(ColorOf(value)));
            if (name == "Stroke") return s->SetStroke(SolidBrush(ColorOf(value)));
            if (name == "StrokeThickness") return s->SetStrokeThickness(Number(value, name));
            if (name == "Stretch")
                return s->SetStretch(EnumOf<Stretch>(value,
                                                     {{"None", Stretch::None},
                                                      {"Fill", Stretch::Fill},
                                                      {"Uniform", Stretch::Uniform},
                                                      {"UniformToFill", Stretch::Uniform}},
                                                     name));
            if (name == "StrokeLineJoin")
                return s->SetStrokeLineJoin(EnumOf<PenLineJoin>(value,
                                                                {{"Miter", PenLineJoin::Miter},
                                                                 {"Bevel", PenLineJoin::Bevel},
                                                                 {"Round", PenLineJoin::Round}},
                                                                name));
        }
        if (auto* p = e.As<Path>())
            if (name == "Data") {
                // Bad path data is reported as XamlParseError, like other unreadable values, so
                // callers need not handle the geometry parser's own exception.
                try {
                    return p->SetData(Geometry::Parse(value));
                } catch (const std::invalid_argument& ex) {
                    Fail(ex.what());
                }
            }
        if (auto* r = e.As<Rectangle>()) {
            // Both radii go through one setter, so each attribute passes on the other's current
            // value. RadiusX="4" and RadiusY="2" therefore end as 4 and 2 in either order.
            if (name == "RadiusX") return r->SetRadius(Number(value, name), r->RadiusY());
            if (name == "RadiusY") return r->SetRadius(r->RadiusX(), Number(value, name));
        }
        if (auto* i = e.As<Image>())
            if (name == "Source") return i->SetSource(std::string(value));
        if (auto* t = e.As<TextBlock>()) {
            if (name == "Text") return t->SetText(std::string(value));
            if (name == "Foreground") return t->SetForeground(SolidBrush(ColorOf(value)));
            if (name == "FontFamily") return t->SetFontFamily(std::string(Trim(value)));
            if (name == "FontSize") return t->SetFontSize(Number(value, name));
            // Weights are reduced to bold or not bold: "Bold" and "SemiBold" count as bold, the
            // rest do not.
            if (name == "FontWeight")
                return t->SetFontBold(Trim(value) == "Bold" || Trim(value) == "SemiBold");
            if (name == "FontStyle") return t->SetFontItalic(Trim(value) == "Italic");
            if (name == "TextAlignment")
                return t->SetTextAlignment(EnumOf<TextAlignment>(value,
                                                                 {{"Left", TextAlignment::Left},
                                                                  {"Center", TextAlignment::Center},
                                                                  {"Right", TextAlignment::Right}},
                                                                 name));
            // Values other than "NoWrap" turn wrapping on.
            if (name == "TextWrapping")
                return t->SetTextWrapping(Trim(value) == "NoWrap" ? TextWrapping::NoWrap
                                                                  : TextWrapping::Wrap);
        }
        // Other attributes (designer namespaces, rounding hints, ...) do not change the drawing.
    }

    // Sorts a child node into text, a property element such as Grid.RowDefinitions, a part of a
    // TextBlock, or an element to be held by its parent.
    void Child(Element& e, const std::string& parentName, const pugi::xml_node& c) {
        if (c.type() == pugi::node_pcdata) {
            // Trimmed so that the indentation of the markup does not show as text. Text inside
            // other elements is ignored.
            if (auto* t = e.As<TextBlock>()) t->AddRun(std::string(Trim(c.value())));
            return;
        }
        // Nodes that are neither text nor elements, such as CDATA sections, add nothing.
        if (c.type() != pugi::node_element) return;
        const std::string name = c.name();
        const std::size_t dot = name.find('.');
        // Must be tested before the cases below, which would refuse a dotted name as an unknown
        // element. The part before the dot is not compared with the parent.
        if (dot != std::string::npos) return Property(e, name.substr(dot + 1), c);
        if (auto* t = e.As<TextBlock>()) {
            if (name == "Run") {
                // The run joins the block before it is styled; a Run without Text becomes an empty
                // run.
                auto run = t->AddRun(c.attribute("Text").value());
                // Set just when the attribute is there, since an unset value follows the block. In
                // a bold block FontWeight="Normal" gives a run that is explicitly not bold.
                if (const auto w = c.attribute("FontWeight"))
                    run->SetBold(std::string_view(w.value()) == "Bold");
                if (const auto s = c.attribute("FontStyle"))
                    run->SetItalic(std::string_view(s.value()) == "Italic");
                if (const auto f = c.attribute("Foreground"))
                    run->SetForeground(SolidBrush(ColorOf(f.value())));
                return;
            }
            if (name == "LineBreak") {
                // A line break is a run of its own holding a newline, at which the block's layout
                // starts a new line.
                t->AddRun("\n");
                return;
            }
            Fail("Unknown element in TextBlock: " + name);
        }
        // The child is built with its whole subtree before the parent is asked to take it, so an
        // error inside the child is reported ahead of "cannot hold".
        ElementPtr child = Build(c);
        if (auto* p = e.As<Panel>()) return p->Children().Add(std::move(child));
        if (auto* b = e.As<Border>()) return b->SetChild(std::move(child));
        if (auto* cc = e.As<ContentControl>()) return cc->SetContent(std::move(child));
        Fail(parentName + " cannot hold " + name);
    }

    void Property(Element& e, const std::string& property, const pugi::xml_node& n) {
        if (property == "RenderTransform") {
            // Each element child is set on its own, not combined with the one before; several
            // transforms belong in a TransformGroup.
            for (const pugi::xml_node& t : n.children())
                if (t.type() == pugi::node_element) e.SetRenderTransform(TransformOf(t));
            return;
        }
        if (auto* g = e.As<Grid>()) {
            if (property == "RowDefinitions" || property == "ColumnDefinitions") {
                for (const pugi::xml_node& d : n.children()) {
                    if (d.type() != pugi::node_element) continue;
                    // Rows read Height and columns read Width. A definition without that attribute
                    // gets one star. The definitions are added in document order, which gives them
                    // the order that Grid.Row and Grid.Column count in.
                    if (property == "RowDefinitions")
                        g->AddRowDefinition(LengthOf(d.attribute("Height").value()));
                    else
                        g->AddColumnDefinition(LengthOf(d.attribute("Width").value()));
                }
                return;
            }
        }
        // Resources and designer data have no part in the drawing.
        if (property == "Resources") return;
        // Stricter than for attributes: an unknown property element fails, and so do row or column
        // definitions on an element that is not a Grid.
        Fail("Unknown property element: " + property);
    }
};

} // namespace

// The text is read as UTF-8. load_buffer works on a copy, so the caller's buffer is needed just
// for the duration of the call. A syntax error is reported with pugixml's description and the
// offset where parsing stopped.
ElementPtr XamlReader::Load(std::string_view xaml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(xaml.data(), xaml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) Fail(std::string("Bad XAML: ") + r.description() + " at offset " + std::to_string(r.offset));
    const pugi::xml_node root = doc.document_element();
    if (!root) Fail("Bad XAML: no root element");
    return Reader().Build(root);
}

} // namespace toolkit
