#pragma once

#include "toolkit/core/Border.h"
#include "toolkit/core/Button.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls {

// The look the player's dialogs share: a veil over the book, a panel with a title bar whose title
// is in the Header font at size 24, 2-pixel frames and buttons in the theme's dialog style.
struct DialogChrome {
    static constexpr toolkit::Color Veil = toolkit::Color::FromUInt(0x99EDD8C2);
    static constexpr toolkit::Color PanelFill = toolkit::Color::FromUInt(0xFFEDD8C2);
    static constexpr toolkit::Color TitleFill = toolkit::Color::FromUInt(0xFFDFC4A7);
    static constexpr toolkit::Color Frame = toolkit::Color::FromUInt(0xFF8C7052);
    // What the reader is told about the saved games: the frame's brown, darker, read at once.
    static constexpr toolkit::Color Notice = toolkit::Color::FromUInt(0xFF6B2A12);

    // The grid that covers the book in the veil colour.
    static std::shared_ptr<toolkit::Grid> VeilGrid();
    // The centred panel "LayoutRoot" of that size and rows.
    static std::shared_ptr<toolkit::Grid> Panel(double width, double height,
                                                std::vector<toolkit::GridLength> rows);
    // The title bar of row 0 holding `title` (named "DialogTitle", vertically centred, Header font at 24).
    static std::shared_ptr<toolkit::Grid>
    TitleBar(const std::shared_ptr<toolkit::TextBlock>& title, const std::string& text,
             toolkit::HorizontalAlignment alignment = toolkit::HorizontalAlignment::Center,
             toolkit::Thickness margin = {});
    // A border in the frame colour, 2 px.
    static std::shared_ptr<toolkit::Border> FrameBorder();
    // The frame over every row of a panel; it leaves the mouse to what lies under it.
    static std::shared_ptr<toolkit::Border> OuterFrame(int rowCount);
    // A form's text box wears the platform's text-box face on itself: white, with a thin grey edge.
    static void FieldFace(toolkit::TextBox& box);
    // A button in the theme's dialog style; an empty caption leaves the button's content unset.
    static std::shared_ptr<toolkit::Button> DialogButton(const char* name, const char* caption);
    static std::shared_ptr<toolkit::Button> DialogButton(const char* name, const char* caption, double width,
                                                         double height);
};

} // namespace Morvanel::UI::Controls
