#include "Controls/IODialog/DialogFrame.h"

#include "Current/Font.h"

#include "toolkit/core/Host.h"
#include "toolkit/core/Style.h"

namespace Morvanel::UI::Controls::IODialog {

namespace {

using toolkit::Color;

constexpr Color Veil = Color::FromUInt(0x99EDD8C2);
constexpr Color PanelFill = Color::FromUInt(0xFFEDD8C2);
constexpr Color TitleFill = Color::FromUInt(0xFFDFC4A7);
constexpr Color Frame = Color::FromUInt(0xFF8C7052);

// A style of the game's theme, once the theme is in the host's resources.
const toolkit::StylePtr* ThemeStyle(std::string_view key) {
    auto* host = toolkit::Host::TryCurrent();
    return host ? host->Resources().Find<toolkit::StylePtr>(key) : nullptr;
}

} // namespace

std::shared_ptr<toolkit::Button> DialogFrame::DialogButton(const char* name, const char* caption) {
    auto button = std::make_shared<toolkit::Button>();
    button->SetName(name);
    if (*caption) button->SetCaption(caption);
    if (const auto* style = ThemeStyle("DialogButtonStyle")) button->SetStyle(*style);
    return button;
}

std::shared_ptr<toolkit::Border> DialogFrame::FrameBorder() {
    auto border = std::make_shared<toolkit::Border>();
    border->SetBorderBrush(toolkit::SolidBrush(Frame));
    border->SetBorderThickness(2);
    return border;
}

DialogFrame::DialogFrame(const Layout& layout)
    : Root(std::make_shared<toolkit::Grid>()), LayoutRoot(std::make_shared<toolkit::Grid>()),
      DialogTitle(std::make_shared<toolkit::TextBlock>()), MemoryText(std::make_shared<toolkit::TextBlock>()),
      FilesListScrollViewer(std::make_shared<toolkit::ScrollViewer>()),
      FilesList(std::make_shared<toolkit::StackPanel>()), ButtonGrid(std::make_shared<toolkit::Grid>()) {
    Root->SetBackground(toolkit::SolidBrush(Veil));

    LayoutRoot->SetName("LayoutRoot");
    LayoutRoot->SetWidth(640);
    LayoutRoot->SetHeight(480);
    LayoutRoot->SetBackground(toolkit::SolidBrush(PanelFill));
    LayoutRoot->SetRowDefinitions(layout.Rows);

    auto titleBar = std::make_shared<toolkit::Grid>();
    titleBar->SetName("TopTitleContent");
    titleBar->SetBackground(toolkit::SolidBrush(TitleFill));
    DialogTitle->SetName("DialogTitle");
    DialogTitle->SetHorizontalAlignment(toolkit::HorizontalAlignment::Left);
    DialogTitle->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    DialogTitle->SetMargin({8, 0, 0, 0});
    Current::Font::ApplyFont(Current::Font::FontType::Header, *DialogTitle);
    DialogTitle->SetFontSize(24);
    DialogTitle->SetText(layout.Title);
    MemoryText->SetName("MemoryText");
    MemoryText->SetWidth(142);
    MemoryText->SetHeight(17);
    MemoryText->SetHorizontalAlignment(toolkit::HorizontalAlignment::Right);
    MemoryText->SetVerticalAlignment(toolkit::VerticalAlignment::Center);
    MemoryText->SetMargin({0, 0, 8, 0});
    MemoryText->SetTextAlignment(toolkit::TextAlignment::Right);
    MemoryText->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Current::Font::ApplyFont(Current::Font::FontType::Footer, *MemoryText);
    MemoryText->SetFontSize(12);
    titleBar->Children().Add(DialogTitle);
    titleBar->Children().Add(MemoryText);
    LayoutRoot->Children().Add(titleBar);

    FilesListScrollViewer->SetName("FilesListScrollViewer");
    FilesListScrollViewer->SetMargin({4, 4, 4, 4});
    if (const auto* style = ThemeStyle("ScrollViewerStyle1")) FilesListScrollViewer->SetStyle(*style);
    // The theme's viewer style places a book page's viewer top-left; the list fills its row, with the
    // rows as wide as the list.
    FilesListScrollViewer->SetHorizontalAlignment(toolkit::HorizontalAlignment::Stretch);
    FilesListScrollViewer->SetVerticalAlignment(toolkit::VerticalAlignment::Stretch);
    FilesList->SetName("FilesList");
    FilesListScrollViewer->SetContent(FilesList);
    if (layout.ListBordered) {
        auto border = FrameBorder();
        border->SetName("ListFilesContent");
        border->SetChild(FilesListScrollViewer);
        toolkit::Grid::SetRow(*border, layout.ListRow);
        LayoutRoot->Children().Add(border);
    } else {
        toolkit::Grid::SetRow(*FilesListScrollViewer, layout.ListRow);
        LayoutRoot->Children().Add(FilesListScrollViewer);
    }

    for (const toolkit::ElementPtr& part : layout.Parts)
        LayoutRoot->Children().Add(part);

    const int buttonRow = static_cast<int>(layout.Rows.size()) - 1;
    ButtonGrid->SetName("ButtonGrid");
    if (layout.ButtonsBordered) {
        auto border = FrameBorder();
        border->SetName("ButtonContent");
        border->SetChild(ButtonGrid);
        toolkit::Grid::SetRow(*border, buttonRow);
        LayoutRoot->Children().Add(border);
    } else {
        toolkit::Grid::SetRow(*ButtonGrid, buttonRow);
        LayoutRoot->Children().Add(ButtonGrid);
    }

    // Over every row.
    auto gridBorder = FrameBorder();
    gridBorder->SetName("GridBorder");
    toolkit::Grid::SetRowSpan(*gridBorder, static_cast<int>(layout.Rows.size()));
    LayoutRoot->Children().Add(gridBorder);
    Root->Children().Add(LayoutRoot);
}

void DialogFrame::Refresh(std::function<void(const Entities::SaveFile&)> fileClick,
                          std::function<void(const Entities::SaveFile&)> fileDeleteClick) {
    const auto kilobytes = [](std::int64_t bytes) { return std::to_string(bytes / 1024); };
    MemoryText->SetText("Free: " + kilobytes(Entities::SaveFile::FreeSpace()) + "K / " +
                        kilobytes(Entities::SaveFile::TotalSpace()) + "K");
    FilesList->Children().Clear();
    // A refresh may come from inside a row's own click: the old rows go on a later turn.
    if (toolkit::Host::TryCurrent()) toolkit::Host::Current().BeginInvoke([old = std::move(Rows)] {});
    Rows.clear();
    for (Entities::SaveFile& record : Entities::SaveFile::SaveFiles()) {
        auto row = std::make_shared<File>(std::move(record));
        row->FileClick += [fileClick](File&, const File::FileEventArgs& e) { fileClick(e.SaveFile); };
        row->FileDeleteClick +=
            [fileDeleteClick](File&, const File::FileEventArgs& e) { fileDeleteClick(e.SaveFile); };
        FilesList->Children().Add(row);
        Rows.push_back(std::move(row));
    }
}

} // namespace Morvanel::UI::Controls::IODialog
