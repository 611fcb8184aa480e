/*
 * Turns the runs of a text block into positioned lines and keeps the latest result as a cache. A
 * change to a run or to the block drops the cache and marks the text dirty, and the next reader
 * rebuilds it through LayoutAt. That method cuts the runs into hard lines, packs words into lines
 * when wrapping is on, stacks the lines and lets Align set their horizontal position. Measuring,
 * the size getters and EmitContent share this one cache, keyed by wrap width, so asking for
 * another width lays the text out again.
 */
#include "TextBlock.h"

#include "Host.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit {

namespace {

// A span carries a single colour, so a brush that is not solid is reduced to its first stop. No
// brush gives the fallback unchanged, while a brush without stops gives the fallback with the
// brush's opacity applied.
Color ColorOf(const BrushPtr& b, Color fallback) {
    if (!b) return fallback;
    Color c = b->Kind == Brush::Kinds::Solid ? b->SolidColor
                                             : (b->Stops.empty() ? fallback : b->Stops.front().StopColor);
    // Opacity scales the alpha, clamped to a byte and rounded: alpha 255 at opacity 0.5 is 127.5,
    // plus 0.5 gives 128.
    c.A = static_cast<std::uint8_t>(std::clamp(c.A * b->Opacity, 0.0, 255.0) + 0.5);
    return c;
}

// A block outside a host's tree is measured with the current host's metrics, so its text size can
// be read before it is attached.
const TextMetrics& MetricsFor(const Element& e) {
    if (const Host* h = e.GetHost()) return h->Metrics();
    return Host::Current().Metrics();
}

// A piece of one run on one hard line.
struct Piece {
    std::string Text;
    Font PieceFont;
    Color Foreground;
};

// A unit of wrapping: pieces up to and including the spaces after a word.
struct Word {
    std::vector<Piece> Pieces;
    double Width = 0;
    double Trailing = 0; // width of the spaces at its end
};

// Joins neighbouring pieces of equal font and colour, so words cut apart for wrapping become one
// span again: "one " and "two" give "one two". Empty pieces, which SplitWords can leave at a run
// boundary, are dropped.
void AppendSpan(TextLine& line, const Piece& p) {
    if (p.Text.empty()) return;
    if (!line.Spans.empty() && line.Spans.back().SpanFont == p.PieceFont &&
        line.Spans.back().Foreground == p.Foreground)
        line.Spans.back().Text += p.Text;
    else
        line.Spans.push_back({p.Text, p.PieceFont, p.Foreground});
}

double LineWidth(const TextMetrics& m, const TextLine& line) {
    double w = 0;
    for (const TextSpan& s : line.Spans)
        w += m.Advance(s.SpanFont, s.Text);
    return w;
}

// A blank line has no spans and takes the height of the block's font, so it still holds its place.
double LineHeightOf(const TextMetrics& m, const TextLine& line, const Font& blockFont) {
    double h = 0;
    for (const TextSpan& s : line.Spans)
        h = std::max(h, m.LineHeight(s.SpanFont));
    return h > 0 ? h : m.LineHeight(blockFont);
}

// A word ends at the first non-space after spaces, so "ab  cd" gives "ab  " and "cd", and leading
// spaces form a word of their own. The state carries over from piece to piece, so a word may run
// through several runs.
std::vector<Word> SplitWords(const TextMetrics& m, const std::vector<Piece>& pieces) {
    std::vector<Word> words;
    Word current;
    bool inSpaces = false;
    auto finish = [&] {
        if (current.Pieces.empty()) return;
        for (const Piece& p : current.Pieces)
            current.Width += m.Advance(p.PieceFont, p.Text);
        const Piece& last = current.Pieces.back();
        // When the last piece holds nothing but spaces, nothing is found and the whole piece
        // counts as trailing.
        const std::size_t end = last.Text.find_last_not_of(' ');
        current.Trailing = m.Advance(
            last.PieceFont, std::string_view(last.Text).substr(end == std::string::npos ? 0 : end + 1));
        words.push_back(std::move(current));
        current = Word{};
        // If this stayed set, the next letter would end a word again and the text would break
        // after each character.
        inSpaces = false;
    };
    for (const Piece& p : pieces) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < p.Text.size(); ++i) {
            const bool space = p.Text[i] == ' ';
            if (!space && inSpaces) {
                current.Pieces.push_back({p.Text.substr(start, i - start), p.PieceFont, p.Foreground});
                start = i;
                finish();
            }
            if (space) inSpaces = true;
        }
        // The rest is not finished here: "foo" followed by a bold "bar" in the next run stays one
        // word of two pieces and wraps as a whole.
        if (start < p.Text.size())
            current.Pieces.push_back({p.Text.substr(start), p.PieceFont, p.Foreground});
    }
    finish();
    return words;
}

} // namespace

// ---- Run ----

void Run::Changed() {
    if (owner_) owner_->TextChanged();
}

void Run::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
}

void Run::SetBold(std::optional<bool> b) {
    if (bold_ == b) return;
    bold_ = b;
    Changed();
}

void Run::SetItalic(std::optional<bool> i) {
    if (italic_ == i) return;
    italic_ = i;
    Changed();
}

void Run::SetForeground(BrushPtr b) {
    if (foreground_ == b) return;
    foreground_ = std::move(b);
    Changed();
}

// ---- TextBlock ----

TextBlock::TextBlock(std::string text) {
    SetText(std::move(text));
}

// Runs are shared and may outlive the block. Clearing their owner keeps a later change from
// calling into a destroyed block and lets them join another one.
TextBlock::~TextBlock() {
    for (auto& r : runs_)
        r->owner_ = nullptr;
}

std::string TextBlock::Text() const {
    std::string s;
    for (const auto& r : runs_)
        s += r->Text();
    return s;
}

void TextBlock::SetText(std::string text) {
    // Equal text alone is not enough to skip the change: several runs, or one with its own style,
    // must still be replaced by a single plain run.
    if (runs_.size() == 1 && runs_[0]->Text() == text && !runs_[0]->Bold() && !runs_[0]->Italic() &&
        !runs_[0]->Foreground())
        return;
    for (auto& r : runs_)
        r->owner_ = nullptr;
    runs_.clear();
    auto run = std::make_shared<Run>(std::move(text));
    run->owner_ = this;
    runs_.push_back(std::move(run));
    TextChanged();
}

void TextBlock::AddRun(RunPtr run) {
    InsertRun(runs_.size(), std::move(run));
}

// The checks come before any change, so a refused call leaves block and run as they were. An index
// equal to the number of runs appends. Adding the same run twice is refused, because the first
// call gave it an owner.
void TextBlock::InsertRun(std::size_t index, RunPtr run) {
    if (!run) throw std::invalid_argument("A run cannot be null.");
    if (run->owner_) throw std::invalid_argument("The run already belongs to a text block.");
    if (index > runs_.size()) throw std::out_of_range("Run index out of range.");
    run->owner_ = this;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(index), std::move(run));
    TextChanged();
}

RunPtr TextBlock::AddRun(std::string text) {
    auto run = std::make_shared<Run>(std::move(text));
    AddRun(run);
    return run;
}

// Finds the run by identity, not by text, and ignores one that is not in this block. The erase may
// drop the last reference to it, so the run is not used afterwards.
void TextBlock::RemoveRun(const Run& run) {
    const auto it =
        std::find_if(runs_.begin(), runs_.end(), [&](const RunPtr& r) { return r.get() == &run; });
    if (it == runs_.end()) return;
    (*it)->owner_ = nullptr;
    runs_.erase(it);
    TextChanged();
}

void TextBlock::ClearRuns() {
    if (runs_.empty()) return;
    for (auto& r : runs_)
        r->owner_ = nullptr;
    runs_.clear();
    TextChanged();
}

void TextBlock::SetFont(const toolkit::Font& f) {
    if (font_ == f) return;
    font_ = f;
    TextChanged();
}

void TextBlock::SetFontFamily(std::string family) {
    // The single-property setters change a copy and pass it to SetFont, whose comparison skips the
    // layout work when nothing differs.
    toolkit::Font f = font_;
    f.Family = std::move(family);
    SetFont(f);
}

void TextBlock::SetFontSize(double size) {
    toolkit::Font f = font_;
    f.Size = size;
    SetFont(f);
}

void TextBlock::SetFontBold(bool bold) {
    toolkit::Font f = font_;
    f.Bold = bold;
    SetFont(f);
}

void TextBlock::SetFontItalic(bool italic) {
    toolkit::Font f = font_;
    f.Italic = italic;
    SetFont(f);
}

void TextBlock::SetForeground(BrushPtr b) {
    if (foreground_ == b) return;
    foreground_ = std::move(b);
    // Spans store their colours, so the lines must be rebuilt, but a colour does not alter any
    // size and no new measure is requested.
    layoutValid_ = false;
    MarkDirty(DirtyText);
}

void TextBlock::SetTextWrapping(toolkit::TextWrapping w) {
    if (wrapping_ == w) return;
    wrapping_ = w;
    TextChanged();
}

void TextBlock::SetTextAlignment(toolkit::TextAlignment a) {
    if (alignment_ == a) return;
    alignment_ = a;
    // LayoutAt realigns a valid cache just when the box width differs, so a new alignment has to
    // drop the cache to take effect.
    layoutValid_ = false;
    MarkDirty(DirtyText);
}

void TextBlock::TextChanged() {
    layoutValid_ = false;
    MarkDirty(DirtyText);
    InvalidateMeasure();
}

// A set Width wins but is capped by MaxWidth: 200 with a maximum of 150 wraps at 150. Without it
// the last arranged width counts, and before the first arrange MaxWidth.
double TextBlock::WrapWidth() const {
    if (wrapping_ == TextWrapping::NoWrap) return Infinity;
    if (!IsAuto(Width())) return std::min(Width(), MaxWidth());
    if (!IsAuto(arrangedWidth_)) return arrangedWidth_;
    return MaxWidth();
}

const TextLayout& TextBlock::LayoutAt(double wrapWidth) const {
    // -1 means that there is no laid-out box yet; Align then uses the widest line instead.
    const double boxWidth = IsLayoutValid() ? LayoutRect().Width : -1;
    // The box width affects the X positions alone, so a change of box at the same wrap width moves
    // the cached lines without measuring text again.
    if (layoutValid_ && layoutWrap_ == wrapWidth) {
        if (layoutBoxWidth_ != boxWidth) Align(layout_, boxWidth);
        return layout_;
    }
    const TextMetrics& m = MetricsFor(*this);
    const Color fallback = ColorOf(foreground_, Colors::Black);

    // Hard lines of pieces.
    std::vector<std::vector<Piece>> hardLines(1);
    // Runs that are all empty give no lines and a size of 0 x 0. A lone "\n" counts as text and
    // gives two blank lines.
    bool anyText = false;
    for (const auto& r : runs_) {
        toolkit::Font f = font_;
        if (r->Bold()) f.Bold = *r->Bold();
        if (r->Italic()) f.Italic = *r->Italic();
        const Color c = ColorOf(r->Foreground(), fallback);
        std::string_view text = r->Text();
        anyText = anyText || !text.empty();
        // Each newline opens a new hard line, and the part after the last one stays open for the
        // next run. "a\r\nb" gives "a" and "b", as a carriage return at the end of a part is
        // dropped.
        for (;;) {
            const std::size_t nl = text.find('\n');
            std::string_view part = text.substr(0, nl);
            if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
            if (!part.empty()) hardLines.back().push_back({std::string(part), f, c});
            if (nl == std::string_view::npos) break;
            hardLines.emplace_back();
            text.remove_prefix(nl + 1);
        }
    }

    TextLayout layout;
    if (anyText) {
        auto push = [&](TextLine line, double width) {
            line.Width = width;
            line.Height = LineHeightOf(m, line, font_);
            layout.Lines.push_back(std::move(line));
        };
        for (const auto& pieces : hardLines) {
            // Written as a negated comparison so that NaN also means no wrapping.
            if (wrapping_ == TextWrapping::NoWrap || !(wrapWidth < Infinity)) {
                TextLine line;
                for (const Piece& p : pieces)
                    AppendSpan(line, p);
                const double width = LineWidth(m, line);
                push(std::move(line), width);
                continue;
            }
            TextLine line;
            double width = 0, trailing = 0;
            bool empty = true;
            for (const Word& w : SplitWords(m, pieces)) {
                // Trailing spaces may hang over the edge: at wrap width 100, a line of 60 takes a
                // word of 45 that ends in 5 of spaces, since 60 + 45 - 5 is not above 100. The
                // first word skips the test, so an overlong word does not leave a blank line
                // before it.
                if (!empty && width + w.Width - w.Trailing > wrapWidth) {
                    push(std::move(line), width - trailing);
                    line = TextLine{};
                    width = 0;
                    empty = true;
                }
                for (const Piece& p : w.Pieces)
                    AppendSpan(line, p);
                width += w.Width;
                trailing = w.Trailing;
                empty = false;
            }
            // Also runs for a hard line without words, which keeps blank lines in wrapped text.
            push(std::move(line), width - trailing);
        }
    }
    double y = 0;
    for (TextLine& line : layout.Lines) {
        layout.Width = std::max(layout.Width, line.Width);
        line.Y = y;
        y += line.Height;
    }
    layout.Height = y;
    // The cache and its key are replaced after all measuring is done, so an exception from the
    // metrics leaves the earlier state intact.
    layout_ = std::move(layout);
    Align(layout_, boxWidth);
    layoutWrap_ = wrapWidth;
    layoutValid_ = true;
    return layout_;
}

// In a box of 100, a line of 60 starts at 20 when centred and at 40 when right-aligned. A line
// wider than the box gets a negative X in both cases.
void TextBlock::Align(TextLayout& layout, double boxWidth) const {
    const double box = boxWidth >= 0 ? boxWidth : layout.Width;
    for (TextLine& line : layout.Lines) {
        switch (alignment_) {
        case TextAlignment::Center:
            line.X = (box - line.Width) / 2;
            break;
        case TextAlignment::Right:
            line.X = box - line.Width;
            break;
        default:
            line.X = 0;
        }
    }
    layoutBoxWidth_ = boxWidth;
}

const TextLayout& TextBlock::Layout() const {
    return LayoutAt(WrapWidth());
}

double TextBlock::TextWidth() const {
    return Layout().Width;
}

double TextBlock::TextHeight() const {
    return Layout().Height;
}

double TextBlock::ActualWidth() const {
    if (IsLayoutValid()) return LayoutRect().Width;
    return IsAuto(Width()) ? TextWidth() : Width();
}

double TextBlock::ActualHeight() const {
    if (IsLayoutValid()) return LayoutRect().Height;
    return IsAuto(Height()) ? TextHeight() : Height();
}

bool TextBlock::HitTestSelf(Point local) const {
    return Rect{0, 0, LayoutRect().Width, LayoutRect().Height}.Contains(local);
}

Size TextBlock::MeasureOverride(Size available) {
    // Wraps at the width on offer, not at WrapWidth(), and caches the result under that width.
    const TextLayout& l = LayoutAt(wrapping_ == TextWrapping::Wrap ? available.Width : Infinity);
    return {l.Width, l.Height};
}

Size TextBlock::ArrangeOverride(Size finalSize) {
    // The X positions sent earlier depend on the box, so a new width, or text sent before there
    // was a box, needs sending again.
    if (arrangedWidth_ != finalSize.Width || sentWithoutBox_) {
        arrangedWidth_ = finalSize.Width;
        MarkDirty(DirtyText);
    }
    return finalSize;
}

void TextBlock::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    if (!(dirty & DirtyText)) return;
    batch.push_back(
        {OpCode::Text, Id(), LayoutAt(wrapping_ == TextWrapping::Wrap ? LayoutRect().Width : Infinity)});
    sentWithoutBox_ = !IsLayoutValid();
}

} // namespace toolkit
