/*
 * Builds the panel that the save and restore dialogs share and keeps its list of saved games up to
 * date. The constructor assembles the element tree once from a Layout: title bar, extra parts,
 * list, button bar and, last, the outer frame. Refresh can then be called repeatedly; it replaces
 * the rows and passes their clicks to the handlers it is given. SetNotice works on the same
 * FilesList panel, so the two methods together keep the notice above the rows.
 */
#include "Controls/IODialog/DialogFrame.h"

#include "Controls/Book/ThemeStyle.h"
#include "Controls/Dialog/DialogChrome.h"
#include "Current/Font.h"

#include "toolkit/core/Host.h"

namespace Morvanel::UI::Controls::IODialog {

DialogFrame::DialogFrame(const Layout& layout)
    : Root(DialogChrome::VeilGrid()), LayoutRoot(DialogChrome::Panel(640, 480, layout.Rows)),
      DialogTitle(std::make_shared<toolkit::TextBlock>()), MemoryText(std::make_shared<toolkit::TextBlock>()),
      FilesListScrollViewer(std::make_shared<toolkit::ScrollViewer>()),
      FilesList(std::make_shared<toolkit::StackPanel>()), Notice(std::make_shared<toolkit::TextBlock>()),
      ButtonGrid(std::make_shared<toolkit::Grid>()) {
    auto titleBar =
        DialogChrome::TitleBar(DialogTitle, layout.Title, toolkit::HorizontalAlignment::Left, {8, 0, 0, 0});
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
    titleBar->Children().Add(MemoryText);
    LayoutRoot->Children().Add(titleBar);

    // The parts stand above the list (the save dialog's title and description): the keyboard's order
    // follows the children's.
    for (const toolkit::ElementPtr& part : layout.Parts)
        LayoutRoot->Children().Add(part);

    FilesListScrollViewer->SetName("FilesListScrollViewer");
    FilesListScrollViewer->SetMargin({4, 4, 4, 4});
    ApplyThemeStyle(*FilesListScrollViewer, "ScrollViewerStyle1");
    FilesList->SetName("FilesList");
    // Notice is only prepared here; it joins FilesList in SetNotice or Refresh, once it has text.
    Notice->SetName("StorageNotice");
    Notice->SetTextWrapping(toolkit::TextWrapping::Wrap);
    Notice->SetMargin({4, 4, 4, 8});
    Current::Font::ApplyFont(Current::Font::FontType::Main, *Notice);
    Notice->SetForeground(toolkit::SolidBrush(DialogChrome::Notice));
    FilesListScrollViewer->SetContent(FilesList);
    // The row number goes on whichever element becomes the direct child of LayoutRoot: the border
    // if there is one, otherwise the viewer itself.
    if (layout.ListBordered) {
        auto border = DialogChrome::FrameBorder();
        border->SetName("ListFilesContent");
        border->SetChild(FilesListScrollViewer);
        toolkit::Grid::SetRow(*border, layout.ListRow);
        LayoutRoot->Children().Add(border);
    } else {
        toolkit::Grid::SetRow(*FilesListScrollViewer, layout.ListRow);
        LayoutRoot->Children().Add(FilesListScrollViewer);
    }

    // The button bar takes the last row: index 2 of the restore dialog's three, index 3 of the
    // save dialog's four. Rows must not be empty, or this would be -1.
    const int buttonRow = static_cast<int>(layout.Rows.size()) - 1;
    ButtonGrid->SetName("ButtonGrid");
    if (layout.ButtonsBordered) {
        auto border = DialogChrome::FrameBorder();
        border->SetName("ButtonContent");
        border->SetChild(ButtonGrid);
        toolkit::Grid::SetRow(*border, buttonRow);
        LayoutRoot->Children().Add(border);
    } else {
        toolkit::Grid::SetRow(*ButtonGrid, buttonRow);
        LayoutRoot->Children().Add(ButtonGrid);
    }

    LayoutRoot->Children().Add(DialogChrome::OuterFrame(static_cast<int>(layout.Rows.size())));
    Root->Children().Add(LayoutRoot);
}

// Each row's lambdas keep their own copies of the two handlers, so whatever the handlers capture
// must live as long as the rows do, including replaced rows that wait for a later turn.
void DialogFrame::Refresh(std::function<void(const Entities::SaveFile&)> fileClick,
                          std::function<void(const Entities::SaveFile&)> fileDeleteClick) {
    // Integer division rounds down: 5242880 bytes give 5120, one byte less gives 5119.
    const auto kilobytes = [](std::int64_t bytes) { return std::to_string(bytes / 1024); };
    MemoryText->SetText("Free: " + kilobytes(Entities::SaveFile::FreeSpace()) + "K / " +
                        kilobytes(Entities::SaveFile::TotalSpace()) + "K");
    FilesList->Children().Clear();
    // Clearing the panel took the notice out as well, so it goes back in first, ahead of the rows.
    if (!Notice->Text().empty()) FilesList->Children().Add(Notice);
    // A refresh may come from inside a row's own click: the old rows go on a later turn.
    if (toolkit::Host::TryCurrent()) toolkit::Host::Current().BeginInvoke([old = std::move(Rows)] {});
    // With a host, the old rows have been moved into the queued callback and this only makes sure
    // that Rows starts empty; without one, the old rows are released here.
    Rows.clear();
    // The reference is not const so that each record can be moved into its row; the record must
    // not be read after that.
    for (Entities::SaveFile& record : Entities::SaveFile::SaveFiles()) {
        auto row = std::make_shared<File>(std::move(record));
        row->FileClick += [fileClick](File&, const File::FileEventArgs& e) { fileClick(e.SaveFile); };
        row->FileDeleteClick +=
            [fileDeleteClick](File&, const File::FileEventArgs& e) { fileDeleteClick(e.SaveFile); };
        FilesList->Children().Add(row);
        Rows.push_back(std::move(row));
    }
}

// Keeps Notice in the list exactly while it has text. Going from empty to "a" inserts it at index
// 0, from "a" to "b" changes just the text, and from "b" to empty removes it.
void DialogFrame::SetNotice(const std::string& text) {
    if (Notice->Text() == text) return;
    Notice->SetText(text);
    const bool listed = FilesList->Children().IndexOf(*Notice) >= 0;
    if (text.empty() && listed) FilesList->Children().Remove(*Notice);
    if (!text.empty() && !listed) FilesList->Children().Insert(0, Notice);
}

} // namespace Morvanel::UI::Controls::IODialog
