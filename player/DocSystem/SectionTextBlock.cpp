/*
 * Lays out one line of text, or a picture with a column for text beside it, and handles the
 * glossary words on it. AddText places words one at a time, measuring the real text block after
 * each, and returns what did not fit. A placed glossary word leaves a hot spot and its run behind;
 * the mouse handlers look up the spots, and ShowWordDefs and HideWordDefs recolour the runs. Words
 * go into the current run, which CreateFormat replaces whenever the format or the glossary mode is
 * set anew, so a run has one style and one glossary state.
 */
#include "SectionTextBlock.h"

#include "Current/Font.h"
#include "Current/Settings.h"

#include <algorithm>

namespace Morvanel::UI::DocSystem {

namespace {

bool IsBlank(std::string_view text) {
    // Empty text counts as blank too.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Length of the UTF-8 sequence that starts at `text[i]`.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 0xC3 starts two bytes, 0xE2 three. A stray
    // continuation byte such as 0x9F counts as one, so a scan still moves forward.
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut off by the end of the text is shortened to the bytes that are there.
    return std::min(n, text.size() - i);
}

} // namespace

std::shared_ptr<SectionTextBlock> SectionTextBlock::Create(LayoutServices services) {
    std::shared_ptr<SectionTextBlock> block(new SectionTextBlock(services));
    // weak_from_this yields nothing until a shared_ptr owns the block, so the handlers cannot be
    // attached in the constructor.
    block->AttachMouse();
    return block;
}

SectionTextBlock::SectionTextBlock(LayoutServices services)
    : services_(services), hostGrid_(std::make_shared<toolkit::Grid>()),
      txtBlk_(std::make_shared<toolkit::TextBlock>()) {}

void SectionTextBlock::AttachMouse() {
    // The block owns txtBlk_, which holds these handlers, so a strong pointer in them would form a
    // cycle and keep both alive for ever. If the text block outlives its owner, the handlers do
    // nothing.
    const std::weak_ptr<SectionTextBlock> weak = weak_from_this();
    txtBlk_->MouseMove += [weak](toolkit::MouseEventArgs& args) {
        if (auto self = weak.lock()) self->OnMouseMove(args);
    };
    txtBlk_->MouseLeftButtonDown += [weak](toolkit::MouseButtonEventArgs& args) {
        if (auto self = weak.lock()) self->OnMouseDown(args);
    };
    txtBlk_->MouseLeftButtonUp += [weak](toolkit::MouseButtonEventArgs&) {
        if (auto self = weak.lock()) self->HideBubble();
    };
    txtBlk_->MouseLeave += [weak](toolkit::MouseEventArgs&) {
        if (auto self = weak.lock()) {
            self->HideBubble();
            self->txtBlk_->SetCursor(toolkit::Cursor::Unset);
        }
    };
}

bool SectionTextBlock::IsEmpty() const {
    return !stackPanel_ && txtBlk_->Text().empty();
}

bool SectionTextBlock::IsEmptyTrim() const {
    return !stackPanel_ && IsBlank(txtBlk_->Text());
}

void SectionTextBlock::SetIsWordDefMode(bool mode) {
    // The new run keeps glossary words apart from their neighbours, since colouring works on whole
    // runs.
    CreateFormat();
    isWordDefMode_ = mode;
}

std::string SectionTextBlock::AddText(std::string_view text, const TextFormat& format, double maxWidth,
                                      const std::shared_ptr<toolkit::StackPanel>& column) {
    if (!column) {
        if (hostGrid_->Children().Empty()) hostGrid_->Children().Add(txtBlk_);
    } else {
        // The text block is added just once, however many pieces of text the line receives.
        if (txtBlk_->Parent() != column.get()) column->Children().Add(txtBlk_);
        stackPanel_ = column;
    }
    maxWidth_ = maxWidth;

    if (column) {
        currentTextFormat_ = format.Copy();
        CreateFormat();
    } else if (!format.IsEqual(currentTextFormat_)) {
        currentTextFormat_ = format.Copy();
        CreateFormat();
    }

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t space = text.find(' ', pos);
        // A word takes its following space with it: "the cat" is placed as "the " and "cat", and
        // an indent of four blanks as four words of one blank.
        const std::size_t end = space == std::string_view::npos ? text.size() : space + 1;
        std::string_view word = text.substr(pos, end - pos);
        // On a line that already has words, the refused word and all after it go back to the
        // caller for the next line.
        if (!AddWord(word)) {
            // A word wider than the whole empty line (or one holding only its indent) would be
            // refused on every line: it is broken at the limit instead, and its rest starts the
            // next line.
            if (!IsBlank(txtBlk_->Text())) return std::string(text.substr(pos));
            word = FittingPart(word);
            // This fits because FittingPart has raised maxWidth_ where needed. It also refreshes
            // the measure that DoWordDef reads.
            AddWord(word);
            DoWordDef(word);
            return std::string(text.substr(pos + word.size()));
        }
        DoWordDef(word);
        pos = end;
    }
    return {};
}

bool SectionTextBlock::AddWord(std::string_view word) {
    // The width is that of the whole line, with all its runs, so the word is tried in place and
    // taken out again if it passes the limit; a line exactly as wide as the limit fits.
    const double widthBefore = txtBlk_->TextWidth();
    std::string before = run_->Text();
    run_->SetText(before + std::string(word));
    const double width = txtBlk_->TextWidth();
    if (width > maxWidth_) {
        run_->SetText(std::move(before));
        return false;
    }
    // Only a placed word updates this. Its X is the growth of the line, its Y the full text
    // height.
    lastWordMeassure_ = {width - widthBefore, txtBlk_->TextHeight()};
    return true;
}

// The word must not be empty. Its beginning is tried one character at a time, never splitting a
// UTF-8 sequence: with a limit of 100 and letters 30 wide, three letters reach 90, the fourth
// would reach 120, and three are returned. The run's text is restored after each trial, so the
// caller still has to add the part.
std::string_view SectionTextBlock::FittingPart(std::string_view word) {
    const std::string before = run_->Text();
    const auto widthOf = [&](std::size_t length) {
        run_->SetText(before + std::string(word.substr(0, length)));
        const double width = txtBlk_->TextWidth();
        run_->SetText(before);
        return width;
    };
    const std::size_t letters = word.back() == ' ' ? word.size() - 1 : word.size();
    std::size_t fits = SequenceLength(word, 0);
    if (letters > 0 && widthOf(letters) <= maxWidth_) {
        fits = word.size(); // only the trailing space is too wide: it may stand past the limit
    } else {
        for (std::size_t next = fits; next < letters;) {
            next += SequenceLength(word, next);
            if (widthOf(next) > maxWidth_) break;
            fits = next;
        }
    }
    // The first character is placed even when it alone is too wide, so layout always moves on.
    maxWidth_ = std::max(maxWidth_, widthOf(fits));
    return word.substr(0, fits);
}

std::shared_ptr<toolkit::StackPanel> SectionTextBlock::AddArt(const ArtRegister& art, double textWidth) {
    ArtVisual visual = services_.Art ? services_.Art->CreateArt(art.ArtID) : ArtVisual{};
    if (!visual.Element) {
        auto placeholder = std::make_shared<toolkit::Grid>();
        placeholder->SetWidth(art.Width);
        placeholder->SetHeight(art.Height);
        visual.Element = placeholder;
    }
    if (visual.Align == ArtAlign::Center) {
        // A centred picture has no column beside it, and the null result tells the caller so.
        hostGrid_->Children().Add(visual.Element);
        stackPanel_ = nullptr;
        return nullptr;
    }
    const bool right = visual.Align == ArtAlign::Right;
    const auto textColumn = toolkit::GridLength::Pixels(textWidth);
    const auto artColumn = toolkit::GridLength::Pixels(art.Width);
    // For a picture 200 wide at the right of a page of 600, the columns are 400 for text and 200
    // for art; at the left the order is reversed.
    hostGrid_->SetColumnDefinitions(right ? std::vector{textColumn, artColumn}
                                          : std::vector{artColumn, textColumn});
    hostGrid_->SetRowDefinitions({toolkit::GridLength::AutoSize()});
    auto column = std::make_shared<toolkit::StackPanel>();
    column->SetWidth(textWidth);
    toolkit::Grid::SetColumn(*column, right ? 0 : 1);
    hostGrid_->Children().Add(column);
    toolkit::Grid::SetColumn(*visual.Element, right ? 1 : 0);
    visual.Element->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    hostGrid_->Children().Add(visual.Element);
    stackPanel_ = column;
    return column;
}

void SectionTextBlock::ClearLine() {
    // The runs stay in the text block with empty text, so run_ remains usable for the words that
    // follow. AddText puts the block back into its parent.
    for (const toolkit::RunPtr& run : txtBlk_->Inlines())
        run->SetText({});
    // A line beside art stands in its text column, any other in the host grid.
    auto& parent = stackPanel_ && stackPanel_->Children().Contains(*txtBlk_) ? stackPanel_->Children()
                                                                             : hostGrid_->Children();
    if (parent.Contains(*txtBlk_)) parent.Remove(*txtBlk_);
}

void SectionTextBlock::CreateFormat() {
    using Current::Font;
    switch (currentTextFormat_.Format) {
    case TextFormat::Formats::Normal:
        // The font applies to the whole text block, words already placed included; bold and italic
        // belong to the new run alone.
        Font::ApplyFont(Font::FontType::Main, *txtBlk_);
        break;
    case TextFormat::Formats::Headline:
        Font::ApplyFont(Font::FontType::Headline, *txtBlk_);
        break;
    case TextFormat::Formats::None:
        break;
    }
    run_ = std::make_shared<toolkit::Run>();
    if (currentTextFormat_.IsBold()) run_->SetBold(true);
    if (currentTextFormat_.IsItalic()) run_->SetItalic(true);
    txtBlk_->AddRun(run_);
    if (currentTextFormat_.Align == TextFormat::AlignType::Center && !centerDone_) {
        centerDone_ = true;
        txtBlk_->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        txtBlk_->SetMargin({0, 0, Settings::HeadlineOffset, 0});
    }
}

void SectionTextBlock::DoWordDef(std::string_view word) {
    // Lone blanks get no hot spot, so an indent cannot be clicked.
    if (!isWordDefMode_ || word.empty() || word == " ") return;
    // The run is coloured with its words, on whichever line a glossary run stands or ends.
    if (wordDefRuns_.empty() || wordDefRuns_.back() != run_) wordDefRuns_.push_back(run_);
    const double w = txtBlk_->TextWidth();
    const double h = txtBlk_->TextHeight();
    // Must directly follow the AddWord that placed the word. If the line grew from 40 to 70 at a
    // height of 18, the spot reaches from (40, 0) to (70, 18).
    wordDefs_.push_back({wordDefID_,
                         {std::max(0.0, w - lastWordMeassure_.X), std::max(0.0, h - lastWordMeassure_.Y)},
                         {w, h},
                         run_});
}

void SectionTextBlock::OnMouseMove(const toolkit::MouseEventArgs& args) {
    const toolkit::Point p = args.GetPosition(txtBlk_.get());
    // Edges count as inside, so where two spots touch the earlier word wins.
    for (const WordDef& spot : wordDefs_) {
        if (p.X >= spot.PointBegin.X && p.X <= spot.PointEnd.X && p.Y >= spot.PointBegin.Y &&
            p.Y <= spot.PointEnd.Y) {
            txtBlk_->SetCursor(toolkit::Cursor::Hand);
            activeWord_ = spot.ID;
            return;
        }
        txtBlk_->SetCursor(toolkit::Cursor::Unset);
    }
    activeWord_.clear();
}

void SectionTextBlock::OnMouseDown(toolkit::MouseButtonEventArgs& args) {
    // The word was found by the last mouse move; the click itself does no search.
    if (activeWord_.empty()) return;
    const toolkit::Point p = args.GetPosition(services_.Book);
    if (services_.Bubble) services_.Bubble->Show(activeWord_, p.X, p.Y);
    args.Handled = true;
}

void SectionTextBlock::HideBubble() {
    if (services_.Bubble) services_.Bubble->Hide();
}

void SectionTextBlock::ShowWordDefs() {
    // A second call would store the highlight colour as if it were the original.
    if (isShowingWordDefs_) return;
    isShowingWordDefs_ = true;
    brushes_.Init();
    const toolkit::BrushPtr colour = toolkit::SolidBrush(WordDefColor);
    for (const toolkit::RunPtr& run : wordDefRuns_) {
        brushes_.Add(run->Foreground());
        run->SetForeground(colour);
    }
}

void SectionTextBlock::HideWordDefs() {
    if (!isShowingWordDefs_) return;
    isShowingWordDefs_ = false;
    // Walks the runs in the order in which ShowWordDefs saved their brushes, which is what pairs a
    // run with its own brush.
    for (const toolkit::RunPtr& run : wordDefRuns_)
        run->SetForeground(brushes_.GetBrush());
    brushes_.Clear();
}

} // namespace Morvanel::UI::DocSystem
