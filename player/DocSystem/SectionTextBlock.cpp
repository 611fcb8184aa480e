#include "SectionTextBlock.h"

#include "Current/Font.h"
#include "Current/Settings.h"

#include <algorithm>

namespace Morvanel::UI::DocSystem {

namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Length of the UTF-8 sequence that starts at `text[i]`.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    return std::min(n, text.size() - i);
}

} // namespace

std::shared_ptr<SectionTextBlock> SectionTextBlock::Create(LayoutServices services) {
    std::shared_ptr<SectionTextBlock> block(new SectionTextBlock(services));
    block->AttachMouse();
    return block;
}

SectionTextBlock::SectionTextBlock(LayoutServices services)
    : _services(services), _hostGrid(std::make_shared<toolkit::Grid>()),
      _txtBlk(std::make_shared<toolkit::TextBlock>()) {}

void SectionTextBlock::AttachMouse() {
    const std::weak_ptr<SectionTextBlock> weak = weak_from_this();
    _txtBlk->MouseMove += [weak](toolkit::MouseEventArgs& args) {
        if (auto self = weak.lock()) self->OnMouseMove(args);
    };
    _txtBlk->MouseLeftButtonDown += [weak](toolkit::MouseButtonEventArgs& args) {
        if (auto self = weak.lock()) self->OnMouseDown(args);
    };
    _txtBlk->MouseLeftButtonUp += [weak](toolkit::MouseButtonEventArgs&) {
        if (auto self = weak.lock()) self->HideBubble();
    };
    _txtBlk->MouseLeave += [weak](toolkit::MouseEventArgs&) {
        if (auto self = weak.lock()) {
            self->HideBubble();
            self->_txtBlk->SetCursor(toolkit::Cursor::Unset);
        }
    };
}

bool SectionTextBlock::IsEmpty() const {
    return !_stackPanel && _txtBlk->Text().empty();
}

bool SectionTextBlock::IsEmptyTrim() const {
    return !_stackPanel && IsBlank(_txtBlk->Text());
}

void SectionTextBlock::SetIsWordDefMode(bool mode) {
    CreateFormat();
    _isWordDefMode = mode;
}

std::string SectionTextBlock::AddText(std::string_view text, const TextFormat& format, double maxWidth,
                                      const std::shared_ptr<toolkit::StackPanel>& column) {
    if (!column) {
        if (_hostGrid->Children().Empty()) _hostGrid->Children().Add(_txtBlk);
    } else {
        if (_txtBlk->Parent() != column.get()) column->Children().Add(_txtBlk);
        _stackPanel = column;
    }
    _maxWidth = maxWidth;

    if (column) {
        _currentTextFormat = format.Copy();
        CreateFormat();
    } else if (!format.IsEqual(_currentTextFormat)) {
        _currentTextFormat = format.Copy();
        CreateFormat();
    }

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t space = text.find(' ', pos);
        const std::size_t end = space == std::string_view::npos ? text.size() : space + 1;
        std::string_view word = text.substr(pos, end - pos);
        if (!AddWord(word)) {
            // A word wider than the whole empty line (or one holding only its indent) would be
            // refused on every line: it is broken at the limit instead, and its rest starts the
            // next line.
            if (!IsBlank(_txtBlk->Text())) return std::string(text.substr(pos));
            word = FittingPart(word);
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
    const double widthBefore = _txtBlk->TextWidth();
    std::string before = _run->Text();
    _run->SetText(before + std::string(word));
    const double width = _txtBlk->TextWidth();
    if (width > _maxWidth) {
        _run->SetText(std::move(before));
        return false;
    }
    _lastWordMeassure = {width - widthBefore, _txtBlk->TextHeight()};
    return true;
}

std::string_view SectionTextBlock::FittingPart(std::string_view word) {
    const std::string before = _run->Text();
    const auto widthOf = [&](std::size_t length) {
        _run->SetText(before + std::string(word.substr(0, length)));
        const double width = _txtBlk->TextWidth();
        _run->SetText(before);
        return width;
    };
    const std::size_t letters = word.back() == ' ' ? word.size() - 1 : word.size();
    std::size_t fits = SequenceLength(word, 0);
    if (letters > 0 && widthOf(letters) <= _maxWidth) {
        fits = word.size(); // only the trailing space is too wide: it may stand past the limit
    } else {
        for (std::size_t next = fits; next < letters;) {
            next += SequenceLength(word, next);
            if (widthOf(next) > _maxWidth) break;
            fits = next;
        }
    }
    // The first character is placed even when it alone is too wide, so layout always moves on.
    _maxWidth = std::max(_maxWidth, widthOf(fits));
    return word.substr(0, fits);
}

std::shared_ptr<toolkit::StackPanel> SectionTextBlock::AddArt(const ArtRegister& art, double textWidth) {
    ArtVisual visual = _services.Art ? _services.Art->CreateArt(art.ArtID) : ArtVisual{};
    if (!visual.Element) {
        auto placeholder = std::make_shared<toolkit::Grid>();
        placeholder->SetWidth(art.Width);
        placeholder->SetHeight(art.Height);
        visual.Element = placeholder;
    }
    if (visual.Align == ArtAlign::Center) {
        _hostGrid->Children().Add(visual.Element);
        _stackPanel = nullptr;
        return nullptr;
    }
    const bool right = visual.Align == ArtAlign::Right;
    const auto textColumn = toolkit::GridLength::Pixels(textWidth);
    const auto artColumn = toolkit::GridLength::Pixels(art.Width);
    _hostGrid->SetColumnDefinitions(right ? std::vector{textColumn, artColumn}
                                          : std::vector{artColumn, textColumn});
    _hostGrid->SetRowDefinitions({toolkit::GridLength::AutoSize()});
    auto column = std::make_shared<toolkit::StackPanel>();
    column->SetWidth(textWidth);
    toolkit::Grid::SetColumn(*column, right ? 0 : 1);
    _hostGrid->Children().Add(column);
    toolkit::Grid::SetColumn(*visual.Element, right ? 1 : 0);
    visual.Element->SetVerticalAlignment(toolkit::VerticalAlignment::Top);
    _hostGrid->Children().Add(visual.Element);
    _stackPanel = column;
    return column;
}

void SectionTextBlock::ClearLine() {
    for (const toolkit::RunPtr& run : _txtBlk->Inlines())
        run->SetText({});
    // A line beside art stands in its text column, any other in the host grid.
    auto& parent = _stackPanel && _stackPanel->Children().Contains(*_txtBlk) ? _stackPanel->Children()
                                                                             : _hostGrid->Children();
    if (parent.Contains(*_txtBlk)) parent.Remove(*_txtBlk);
}

void SectionTextBlock::CreateFormat() {
    using Current::Font;
    switch (_currentTextFormat.Format) {
    case TextFormat::Formats::Normal:
        Font::ApplyFont(Font::FontType::Main, *_txtBlk);
        break;
    case TextFormat::Formats::Headline:
        Font::ApplyFont(Font::FontType::Headline, *_txtBlk);
        break;
    case TextFormat::Formats::None:
        break;
    }
    _run = std::make_shared<toolkit::Run>();
    if (_currentTextFormat.IsBold()) _run->SetBold(true);
    if (_currentTextFormat.IsItalic()) _run->SetItalic(true);
    _txtBlk->AddRun(_run);
    if (_currentTextFormat.Align == TextFormat::AlignType::Center && !_centerDone) {
        _centerDone = true;
        _txtBlk->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
        _txtBlk->SetMargin({0, 0, Settings::HeadlineOffset, 0});
    }
}

void SectionTextBlock::DoWordDef(std::string_view word) {
    if (!_isWordDefMode || word.empty() || word == " ") return;
    // The run is coloured with its words, on whichever line a glossary run stands or ends.
    if (_wordDefRuns.empty() || _wordDefRuns.back() != _run) _wordDefRuns.push_back(_run);
    const double w = _txtBlk->TextWidth();
    const double h = _txtBlk->TextHeight();
    _wordDefs.push_back({_wordDefID,
                         {std::max(0.0, w - _lastWordMeassure.X), std::max(0.0, h - _lastWordMeassure.Y)},
                         {w, h},
                         _run});
}

void SectionTextBlock::OnMouseMove(const toolkit::MouseEventArgs& args) {
    const toolkit::Point p = args.GetPosition(_txtBlk.get());
    for (const WordDef& spot : _wordDefs) {
        if (p.X >= spot.PointBegin.X && p.X <= spot.PointEnd.X && p.Y >= spot.PointBegin.Y &&
            p.Y <= spot.PointEnd.Y) {
            _txtBlk->SetCursor(toolkit::Cursor::Hand);
            _activeWord = spot.ID;
            return;
        }
        _txtBlk->SetCursor(toolkit::Cursor::Unset);
    }
    _activeWord.clear();
}

void SectionTextBlock::OnMouseDown(toolkit::MouseButtonEventArgs& args) {
    if (_activeWord.empty()) return;
    const toolkit::Point p = args.GetPosition(_services.Book);
    if (_services.Bubble) _services.Bubble->Show(_activeWord, p.X, p.Y);
    args.Handled = true;
}

void SectionTextBlock::HideBubble() {
    if (_services.Bubble) _services.Bubble->Hide();
}

void SectionTextBlock::ShowWordDefs() {
    if (_isShowingWordDefs) return;
    _isShowingWordDefs = true;
    _brushes.Init();
    const toolkit::BrushPtr colour = toolkit::SolidBrush(WordDefColor);
    for (const toolkit::RunPtr& run : _wordDefRuns) {
        _brushes.Add(run->Foreground());
        run->SetForeground(colour);
    }
}

void SectionTextBlock::HideWordDefs() {
    if (!_isShowingWordDefs) return;
    _isShowingWordDefs = false;
    for (const toolkit::RunPtr& run : _wordDefRuns)
        run->SetForeground(_brushes.GetBrush());
    _brushes.Clear();
}

} // namespace Morvanel::UI::DocSystem
