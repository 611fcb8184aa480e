#pragma once

#include "Controls/MorePrompt/More.h"
#include "Current/BookLink.h"
#include "DocSystem/Document.h"
#include "DocSystem/StoryPage.h"

#include "toolkit/core/Grid.h"

#include <functional>
#include <memory>
#include <string>

namespace Morvanel::UI::Pages {

// The book's "Story" page as the story page shows it until the book control lands: the column the
// story scroller takes, with the "More" prompt on top of it.
class StoryBookPage final : public toolkit::Grid, public DocSystem::StoryPageView {
public:
    StoryBookPage();
    Controls::More& MoreControl() override { return *_more; }
    void PageScrollViewerReplace(toolkit::ElementPtr scroller) override;

private:
    std::shared_ptr<Controls::More> _more;
    toolkit::ElementPtr _scroller;
};

// The book as far as the turn exchange needs it: one story page, and the places the package
// handler writes the headers, credits and footers to. The book control replaces it.
class StoryBook final : public toolkit::Grid, public Current::BookLink {
public:
    explicit StoryBook(DocSystem::Document& document);
    ~StoryBook() override;

    StoryBookPage& Page() { return *_page; }

    // The page headers, the credits page and the page footers.
    void SetLocationAndChapter();
    void SetCreditsText(const std::string& text) { CreditsText = text; }
    void SetTime(const std::string& text) { TimeText = text; }
    void FlipForward() { ++FlipsForward; }
    void FlipBack() { ++FlipsBack; }

    std::string HeaderText;
    std::string CreditsText;
    std::string TimeText;
    std::string StoryAidArt;
    int FlipsForward = 0;
    int FlipsBack = 0;

    void SetStoryAidPageArt(const std::string& artId) override { StoryAidArt = artId; }
    void AddPageArtPage(const std::string& artId) override { StoryAidArt = artId; }
    void AddHints(const std::string& hints) override { _document.AddHints(hints); }
    void RestartGameInit() override {}
    void QuitGameInit() override {}
    void ShowManual() override {}
    void ShowStoryAidHints() override {}
    void GoTo(std::string_view) override {}
    void FlipTo(std::string_view) override {}
    void AddToPage(Controls::MorvanelBookPage&, toolkit::ElementPtr) override {}

private:
    DocSystem::Document& _document;
    std::shared_ptr<StoryBookPage> _page;
};

} // namespace Morvanel::UI::Pages
