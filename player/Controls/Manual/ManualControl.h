#pragma once

#include "Controls/Art/Art.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/ScrollViewer.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls::Manual {

// Manual.xml holds no menu, or an item without a title.
class ManualFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's manual over the right-hand page of the open book: its title, the index of topic links,
// and each topic's sub-topic links and paragraphs with links back, to the index and to close. The
// text is GameFiles/Manual.xml, read again for every showing (nothing of it is kept). The book owns
// one, top-left aligned over the book, collapsed.
class ManualControl : public toolkit::UserControl {
public:
    ManualControl();

    // Opens the manual at its index. A missing, unreadable or malformed Manual.xml throws to the
    // caller; the view then stays as far as it got.
    void Show();
    // Collapses the manual; the path of opened topics stays until the next Show.
    void Hide();

    // The setting BookPageWidth minus 80, taken when the control was made.
    double TextWidth() const { return textWidth_; }
    const std::string& MainTitle() const { return mainTitle_; }
    // The titles of the topics opened since the index, the most recent last.
    const std::vector<std::string>& TitleStack() const { return titleStack_; }

    const std::shared_ptr<toolkit::Grid>& LayoutRoot() const { return layoutRoot_; }
    toolkit::ScrollViewer& ManualScroller() { return *scroller_; }
    toolkit::TextBlock& Title() { return *title_; }
    toolkit::StackPanel& Topics() { return *topics_; }

    // The texts of the navigation line's links.
    static constexpr const char* BackText = "[BACK]    ";
    static constexpr const char* IndexText = "[INDEX]    ";
    static constexpr const char* CloseText = "[CLOSE]";

private:
    void OnLoaded();
    void ClearTopics();
    void ShowIndex(const pugi::xml_node& menu);
    // The index ends with a line of its own that closes the manual; a topic's list of links does not.
    enum class CloseLine { Omit, Add };
    void ListLinks(const pugi::xml_node& parent, const char* onlyNamed, CloseLine closeLine);
    void ShowTopic(const std::string& title);
    void Back();
    void Index();
    void SetTitle(const std::string& text);
    std::shared_ptr<toolkit::TextBlock> Link(std::string text, void (ManualControl::*action)());
    std::shared_ptr<toolkit::TextBlock> CloseLink();
    std::shared_ptr<toolkit::StackPanel> LinkLine();
    void AddParagraph(const pugi::xml_node& paragraph);

    double textWidth_;
    std::string mainTitle_;
    std::vector<std::string> titleStack_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Art> pagePicture_;
    std::shared_ptr<toolkit::Grid> colorizer_;
    std::shared_ptr<toolkit::ScrollViewer> scroller_;
    std::shared_ptr<toolkit::StackPanel> contentStack_;
    std::shared_ptr<toolkit::TextBlock> title_;
    std::shared_ptr<toolkit::StackPanel> topics_;
};

} // namespace Morvanel::UI::Controls::Manual
