/*
 * Turns a batch of render operations into the text of one JSON array, in which an operation is
 * itself an array that opens with a short tag. Encode walks the batch once, and JsonOut takes care
 * of commas, quoting and number formats. Fonts are sent by number: FontId numbers a new font,
 * remembers it in fontIds_ between calls and writes a declaration that Encode puts ahead of the
 * operations. Later batches name a known font by number alone, so the batches of one encoder have
 * to be read in order.
 */
#include "toolkit/web/BatchEncoder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <type_traits>

namespace toolkit {

namespace {

// Appends JSON values; numbers are written short (integers without a fraction, else up to 4 decimals,
// finer than any pixel or colour difference the page can show).
class JsonOut {
public:
    // Keeps a reference, so the string has to outlive the writer. A new writer puts no comma
    // before its first value, which lets CssFont use one just to format a number.
    explicit JsonOut(std::string& out) : out_(out) {}

    JsonOut& Num(double v) {
        Sep();
        if (!std::isfinite(v)) v = 0;
        // 2.99997 is within 5e-5 of 3 and goes out as 3. Tiny negative values come out as 0 rather
        // than -0, and the bound of 1e15 keeps the cast within long long.
        const double r = std::round(v);
        // Most numbers are whole pixels: written as integers, without a formatted print.
        if (std::fabs(v - r) < 5e-5 && std::fabs(r) < 1e15) return Whole(static_cast<long long>(r));
        char buf[40];
        char* end = std::fabs(v) < 1e14 ? Fixed4(buf, v) : buf + std::snprintf(buf, sizeof buf, "%.4f", v);
        // Fixed4 leaves a point and four decimals, so the loop ends at the point at the latest and
        // cannot eat zeros of the whole part: 10.5000 becomes 10.5.
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
        out_.append(buf, end);
        return *this;
    }
    JsonOut& Int(long long v) {
        Sep();
        return Whole(v);
    }
    JsonOut& Bool(bool v) { return Int(v ? 1 : 0); }
    JsonOut& Null() {
        Sep();
        out_ += "null";
        return *this;
    }
    JsonOut& Str(std::string_view s) {
        Sep();
        out_ += '"';
        for (const char ch : s) {
            // As signed chars, the bytes of UTF-8 text above 0x7F would compare as less than 0x20
            // and be escaped one by one. Unsigned, they pass through unchanged.
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += ch;
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += ch;
            }
        }
        out_ += '"';
        return *this;
    }
    JsonOut& Open() {
        Sep();
        out_ += '[';
        first_ = true;
        return *this;
    }
    // No stack of levels is needed: the enclosing array now holds at least this one, so whatever
    // follows takes a comma. Callers have to pair Open and Close themselves.
    JsonOut& Close() {
        out_ += ']';
        first_ = false;
        return *this;
    }

private:
    // Writes v (below 1e14 in size) as printf's "%.4f" does: its exact binary value rounded to four
    // decimals, ties to even. The page's printf works in software long doubles, and the gradients of a
    // page turn's shadows made a fifth of its time. Returns the end of what it wrote.
    static char* Fixed4(char* buf, double v) {
        int exponent = 0;
        // |v| = mantissa * 2^(exponent - 53), the mantissa exact in 53 bits.
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(v), &exponent), 53));
        // The mantissa takes up to 53 bits and the factor 14 more, too many for 64.
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 10000u;
        // scaled / 2^shift is |v| * 10^4. Below 1e14 the exponent is at most 47, so shift is at
        // least 6 and units fits in 64 bits.
        const int shift = 53 - exponent;
        // Stays 0 once shift reaches 128: the value is then far too small for four decimals, and
        // shifting a 128-bit number that far is undefined.
        std::uint64_t units = 0; // |v| * 10^4, rounded
        if (shift <= 0) {
            units = static_cast<std::uint64_t>(scaled << -shift);
        } else if (shift < 128) {
            const unsigned __int128 whole = scaled >> shift;
            const unsigned __int128 rest = scaled - (whole << shift);
            // 0.03125 gives 312.5, a tie, and 312 is even, so it stays and prints as 0.0312.
            // 0.09375 gives 937.5 and goes up to the even 938.
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            units =
                static_cast<std::uint64_t>(whole) + (rest > half || (rest == half && (whole & 1)) ? 1 : 0);
        }
        char* at = buf;
        if (std::signbit(v)) *at++ = '-';
        at = std::to_chars(at, buf + 30, units / 10000).ptr;
        *at++ = '.';
        // Counts down from the thousands so that leading zeros are kept: 312 is written as 0312.
        // The remainder has to be taken before scale shrinks.
        for (std::uint64_t digits = units % 10000, scale = 1000; scale > 0; digits %= scale, scale /= 10)
            *at++ = static_cast<char>('0' + digits / scale);
        return at;
    }

    // Expects the comma to be there already: Num and Int call Sep first, and a second call here
    // would double it.
    JsonOut& Whole(long long v) {
        char buf[24];
        const auto written = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, written.ptr);
        return *this;
    }

    void Sep() {
        if (!first_) out_ += ',';
        first_ = false;
    }

    std::string& out_;
    bool first_ = true;
};

const char* KindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Box:
        return "box";
    case NodeKind::Text:
        return "text";
    case NodeKind::TextInput:
        return "input";
    case NodeKind::Image:
        return "img";
    case NodeKind::Rect:
        return "rect";
    case NodeKind::Ellipse:
        return "ellipse";
    case NodeKind::Path:
        return "path";
    case NodeKind::Select:
        return "select";
    }
    return "box";
}

const char* CapName(PenLineCap cap) {
    switch (cap) {
    case PenLineCap::Flat:
        return "butt";
    case PenLineCap::Square:
        return "square";
    case PenLineCap::Round:
        return "round";
    }
    return "butt";
}

const char* JoinName(PenLineJoin join) {
    switch (join) {
    case PenLineJoin::Miter:
        return "miter";
    case PenLineJoin::Bevel:
        return "bevel";
    case PenLineJoin::Round:
        return "round";
    }
    return "miter";
}

// Writes exactly one value whatever the brush is, null, a string or an array, so the numbers after
// a border or stroke brush keep their places. A solid brush has its opacity folded into the
// colour; a gradient sends it as a separate number.
void WriteBrush(JsonOut& j, const BrushPtr& brush) {
    if (!brush) {
        j.Null();
        return;
    }
    if (brush->Kind == Brush::Kinds::Solid) {
        j.Str(BatchEncoder::CssColor(brush->SolidColor, brush->Opacity));
        return;
    }
    // SVG clamps each offset to the one before it; the brush's stops count in offset order.
    std::vector<GradientStop> stops = brush->Stops;
    // Works on a copy and leaves the brush alone. The sort is stable because two stops at one
    // offset make a hard edge, whose sides would swap if their order changed.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.Offset < b.Offset; });
    j.Open().Str("lg").Num(brush->StartPoint.X).Num(brush->StartPoint.Y).Num(brush->EndPoint.X);
    j.Num(brush->EndPoint.Y).Num(brush->Opacity);
    for (const GradientStop& s : stops)
        j.Num(s.Offset).Str(BatchEncoder::CssColor(s.StopColor));
    j.Close();
}

// A closed triangle comes out as [[1,0,0,10,0,10,10]]: for each figure the closed flag, the start,
// then the points as plain pairs.
void WriteFigures(JsonOut& j, const Geometry& g) {
    j.Open();
    for (const PathFigure& f : g.Figures) {
        j.Open().Int(f.IsClosed ? 1 : 0).Num(f.StartPoint.X).Num(f.StartPoint.Y);
        for (const Point& p : f.Points)
            j.Num(p.X).Num(p.Y);
        j.Close();
    }
    j.Close();
}

// Null when the operation carries another type than its code calls for. Encode opens the array
// only after this check, so such an operation is left out whole, not half written. The type alone
// does not identify an operation, since several codes carry a string, a bool or an int.
template <class T> const T* Get(const RenderOp& op) {
    return std::get_if<T>(&op.Value);
}

} // namespace

// Builds a CSS font shorthand such as italic bold 13.5px "Serif". CSS wants style and weight
// before the size and the family last, so the order of these steps matters.
std::string BatchEncoder::CssFont(const Font& font) {
    std::string css;
    if (font.Italic) css += "italic ";
    if (font.Bold) css += "bold ";
    std::string size;
    JsonOut(size).Num(font.Size);
    css += size;
    css += "px \"";
    // These escapes are for CSS; Str escapes the result once more for JSON.
    for (const char ch : font.Family) {
        if (ch == '"' || ch == '\\') css += '\\';
        css += ch;
    }
    css += '"';
    return css;
}

std::string BatchEncoder::CssColor(Color c, double opacity) {
    // Clamping keeps alpha within 0 to 255, so two digits hold it. Half opacity on full alpha
    // gives 127.5, rounded to 128, and C8 50 37 becomes #c8503780 with alpha last, as CSS has it.
    const auto a = static_cast<unsigned>(std::lround(std::clamp(opacity, 0.0, 1.0) * c.A));
    // Written digit by digit: every span of every line names its colour.
    constexpr char hex[] = "0123456789abcdef";
    std::string css = "#";
    for (const unsigned channel : {unsigned{c.R}, unsigned{c.G}, unsigned{c.B}, a}) {
        css += hex[(channel >> 4) & 15];
        css += hex[channel & 15];
    }
    return css;
}

const char* BatchEncoder::CssCursor(Cursor cursor) {
    switch (cursor) {
    case Cursor::Unset:
        return "";
    case Cursor::Arrow:
        return "default";
    case Cursor::Hand:
        return "pointer";
    case Cursor::IBeam:
        return "text";
    case Cursor::Wait:
        return "wait";
    case Cursor::SizeNS:
        return "ns-resize";
    case Cursor::SizeWE:
        return "ew-resize";
    case Cursor::None:
        return "none";
    }
    return "";
}

// The CSS text is the key, so two fonts that give the same text share a number. Only a font not
// met before adds a declaration, with a comma after it.
int BatchEncoder::FontId(const Font& font, std::string& declarations) {
    std::string css = CssFont(font);
    const auto found = fontIds_.find(css);
    if (found != fontIds_.end()) return found->second;
    const int id = static_cast<int>(fontIds_.size()) + 1;
    std::string decl;
    JsonOut(decl).Open().Str("fn").Int(id).Str(css).Close();
    declarations += decl;
    declarations += ',';
    fontIds_.emplace(std::move(css), id);
    return id;
}

std::string BatchEncoder::Encode(const RenderBatch& batch) {
    std::string body;
    std::string fonts; // "fn" declarations, each followed by a comma, placed before the operations
    // Writes the operations with commas between them but without the outer brackets, which are
    // added at the end.
    JsonOut j(body);
    for (const RenderOp& op : batch) {
        const auto id = static_cast<long long>(op.Node);
        switch (op.Code) {
        case OpCode::Create:
            if (const auto* kind = Get<NodeKind>(op)) j.Open().Str("c").Int(id).Str(KindName(*kind)).Close();
            break;
        case OpCode::Destroy:
            j.Open().Str("d").Int(id).Close();
            break;
        case OpCode::Attach:
            if (const auto* a = Get<AttachArgs>(op)) {
                j.Open().Str("a").Int(id).Int(a->Parent).Int(a->Before).Close();
            }
            break;
        case OpCode::Bounds:
            if (const auto* r = Get<Rect>(op)) {
                j.Open().Str("b").Int(id).Num(r->X).Num(r->Y).Num(r->Width).Num(r->Height).Close();
            }
            break;
        case OpCode::Visible:
            if (const auto* v = Get<bool>(op)) j.Open().Str("v").Int(id).Bool(*v).Close();
            break;
        case OpCode::Opacity:
            if (const auto* v = Get<double>(op)) j.Open().Str("o").Int(id).Num(*v).Close();
            break;
        case OpCode::ZIndex:
            if (const auto* v = Get<int>(op)) j.Open().Str("z").Int(id).Int(*v).Close();
            break;
        case OpCode::Transform:
            // An empty optional still sends the tag and the node, without numbers, so the absence
            // of a transform is reported too.
            if (const auto* m = Get<std::optional<Matrix>>(op)) {
                j.Open().Str("t").Int(id);
                if (*m)
                    j.Num((*m)->M11)
                        .Num((*m)->M12)
                        .Num((*m)->M21)
                        .Num((*m)->M22)
                        .Num((*m)->OffsetX)
                        .Num((*m)->OffsetY);
                j.Close();
            }
            break;
        case OpCode::Clip:
            // No clip gives just the tag and the node, while a clip without figures adds an empty
            // list, so the two stay distinct.
            if (const auto* g = Get<std::optional<Geometry>>(op)) {
                j.Open().Str("k").Int(id);
                if (*g) WriteFigures(j, **g);
                j.Close();
            }
            break;
        case OpCode::Background:
        case OpCode::Fill:
            if (const auto* b = Get<BrushPtr>(op)) {
                j.Open().Str(op.Code == OpCode::Fill ? "f" : "bg").Int(id);
                WriteBrush(j, *b);
                j.Close();
            }
            break;
        case OpCode::Border:
            if (const auto* b = Get<BorderArgs>(op)) {
                j.Open().Str("bd").Int(id);
                WriteBrush(j, b->BorderBrush);
                const Thickness& t = b->BorderThickness;
                j.Num(t.Left).Num(t.Top).Num(t.Right).Num(t.Bottom).Num(b->CornerRadius).Close();
            }
            break;
        case OpCode::Stroke:
            if (const auto* s = Get<StrokeArgs>(op)) {
                j.Open().Str("s").Int(id);
                WriteBrush(j, s->StrokeBrush);
                j.Num(s->Thickness).Str(CapName(s->Cap)).Str(JoinName(s->Join)).Close();
            }
            break;
        case OpCode::Radius:
            if (const auto* r = Get<CornerRadius>(op))
                j.Open().Str("rr").Int(id).Num(r->RadiusX).Num(r->RadiusY).Close();
            break;
        case OpCode::PathData:
            if (const auto* g = Get<Geometry>(op)) {
                j.Open().Str("g").Int(id);
                WriteFigures(j, *g);
                j.Close();
            }
            break;
        case OpCode::Text:
            if (const auto* t = Get<TextLayout>(op)) {
                // A line "Hi" at the origin gives ["tx",7,[[0,0,16,1,"#000000ff","Hi"]]]: position
                // and height, then three values per span. FontId may add a declaration meanwhile,
                // but to a separate string, so the open array is not disturbed.
                j.Open().Str("tx").Int(id).Open();
                for (const TextLine& line : t->Lines) {
                    j.Open().Num(line.X).Num(line.Y).Num(line.Height);
                    for (const TextSpan& span : line.Spans) {
                        j.Int(FontId(span.SpanFont, fonts)).Str(CssColor(span.Foreground)).Str(span.Text);
                    }
                    j.Close();
                }
                j.Close().Close();
            }
            break;
        case OpCode::TextInput:
            if (const auto* t = Get<TextInputArgs>(op)) {
                j.Open().Str("in").Int(id).Int(FontId(t->InputFont, fonts)).Str(CssColor(t->Foreground));
                j.Bool(t->MultiLine).Bool(t->ReadOnly).Close();
            }
            break;
        case OpCode::InputValue:
            if (const auto* v = Get<InputValueArgs>(op))
                j.Open().Str("iv").Int(id).Str(v->Text).Bool(v->CaretToEnd).Close();
            break;
        case OpCode::Focus:
            j.Open().Str("fo").Int(id).Close();
            break;
        case OpCode::ImageSource:
            if (const auto* s = Get<std::string>(op)) j.Open().Str("im").Int(id).Str(*s).Close();
            break;
        case OpCode::Items:
            if (const auto* items = Get<std::vector<std::string>>(op)) {
                j.Open().Str("it").Int(id).Open();
                for (const std::string& s : *items)
                    j.Str(s);
                j.Close().Close();
            }
            break;
        case OpCode::Selected:
            if (const auto* v = Get<int>(op)) j.Open().Str("se").Int(id).Int(*v).Close();
            break;
        case OpCode::Enabled:
            if (const auto* v = Get<bool>(op)) j.Open().Str("en").Int(id).Bool(*v).Close();
            break;
        case OpCode::Tooltip:
            if (const auto* s = Get<std::string>(op)) j.Open().Str("tt").Int(id).Str(*s).Close();
            break;
        case OpCode::Name:
            if (const auto* s = Get<std::string>(op)) j.Open().Str("n").Int(id).Str(*s).Close();
            break;
        case OpCode::Cursor:
            if (const auto* c = Get<Cursor>(op)) j.Open().Str("cu").Str(CssCursor(*c)).Close();
            break;
        }
    }
    std::string out;
    out.reserve(fonts.size() + body.size() + 2);
    out += '[';
    out += fonts;
    // The comma after the last declaration doubles as the separator before the operations; with
    // none to follow, it would make the JSON invalid.
    if (body.empty() && !fonts.empty()) out.pop_back();
    out += body;
    out += ']';
    return out;
}

} // namespace toolkit
