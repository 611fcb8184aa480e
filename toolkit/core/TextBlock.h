#pragma once

#include "Brush.h"
#include "Element.h"
#include "Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toolkit {

class TextBlock;

// A piece of text in a block with its own bold, italic and colour (unset = the block's). Changing a
// run re-measures its block at once. Text may contain "\n" line breaks.
class Run {
public:
    explicit Run(std::string text = {}) : text_(std::move(text)) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    std::optional<bool> Bold() const { return bold_; }
    void SetBold(std::optional<bool> b);
    std::optional<bool> Italic() const { return italic_; }
    void SetItalic(std::optional<bool> i);
    // Null = the block's foreground.
    const BrushPtr& Foreground() const { return foreground_; }
    void SetForeground(BrushPtr b);
    TextBlock* Owner() const { return owner_; }

private:
    friend class TextBlock;
    void Changed();
    std::string text_;
    std::optional<bool> bold_, italic_;
    BrushPtr foreground_;
    TextBlock* owner_ = nullptr;
};

using RunPtr = std::shared_ptr<Run>;

// Text made of runs, measured synchronously with the backend's metrics: TextWidth/TextHeight are
// valid right after any change, without a layout pass. Widths include trailing spaces. Each line is
// as high as the line height of its largest font; a block without any text is 0 x 0. With wrapping,
// lines break between words at the wrap width (Width if set, else MaxWidth, else the laid-out width);
// a word longer than a line stands alone on its line.
class TextBlock : public Element {
public:
    TextBlock() = default;
    explicit TextBlock(std::string text);
    ~TextBlock() override;

    // Plain text: replaces all runs with one run. Text() joins all runs.
    std::string Text() const;
    void SetText(std::string text);

    const std::vector<RunPtr>& Inlines() const { return runs_; }
    // Appends (or inserts) a run; a run belongs to one block at a time (throws std::invalid_argument).
    void AddRun(RunPtr run);
    void InsertRun(std::size_t index, RunPtr run);
    RunPtr AddRun(std::string text);
    void RemoveRun(const Run& run);
    void ClearRuns();

    const toolkit::Font& Font() const { return font_; }
    void SetFont(const toolkit::Font& f);
    void SetFontFamily(std::string family);
    void SetFontSize(double size);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    const BrushPtr& Foreground() const { return foreground_; }
    void SetForeground(BrushPtr b);
    toolkit::TextWrapping TextWrapping() const { return wrapping_; }
    void SetTextWrapping(toolkit::TextWrapping w);
    toolkit::TextAlignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(toolkit::TextAlignment a);

    // Synchronous text size (see above).
    double TextWidth() const;
    double TextHeight() const;
    // Before the first layout these give the text size too.
    double ActualWidth() const override;
    double ActualHeight() const override;
    // The lines as drawn (or as they would be drawn at the current wrap width).
    const TextLayout& Layout() const;

    NodeKind Kind() const override { return NodeKind::Text; }
    bool HitTestSelf(Point local) const override;

protected:
    Size MeasureOverride(Size available) override;
    Size ArrangeOverride(Size finalSize) override;
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    friend class Run;
    void TextChanged();
    double WrapWidth() const;
    const TextLayout& LayoutAt(double wrapWidth) const;
    void Align(TextLayout& layout, double boxWidth) const;

    std::vector<RunPtr> runs_;
    toolkit::Font font_;
    BrushPtr foreground_;
    toolkit::TextWrapping wrapping_ = TextWrapping::NoWrap;
    toolkit::TextAlignment alignment_ = TextAlignment::Left;
    double arrangedWidth_ = Auto;
    // The text last sent was laid out without its box (a collapsed ancestor kept it out of the layout
    // pass): its lines are sent again once the box is laid out.
    bool sentWithoutBox_ = false;
    mutable TextLayout layout_;
    mutable double layoutWrap_ = -1;
    mutable double layoutBoxWidth_ = -1;
    mutable bool layoutValid_ = false;
};

} // namespace toolkit
