#pragma once

#include "Controls/Art/Art.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/TextBlock.h"

#include <functional>
#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The cover over the book until the story is ready and the reader opens it: it takes every mouse
// event over the book while shown, reads "Click To Begin..." once the story is ready, and opens on
// a click, at once with AutoOpenBookCover, or by itself after a restart (the stored flag).
class BookCover : public toolkit::UserControl {
public:
    static constexpr const char* LoadingMessage = "The Story Is Loading. Please Wait...";
    static constexpr const char* ReadyMessage = "Click To Begin...";

    // `restartGame` is the book's RestartGame, called when opening clears the restart flag.
    explicit BookCover(std::function<void()> restartGame);
    ~BookCover() override;

    void OpenBook();
    bool IsOpen() const { return open_; }
    // The story could not be loaded: the cover stays closed and says why.
    void ShowError(const std::string& message);
    // What became of the saved games (brought back from a copy, kept aside, not to be saved), on the
    // left half while the cover is closed, so the reader reads it as they start; empty text shows none.
    void ShowNotice(const std::string& text);

    toolkit::TextBlock& LoadingText() { return *loadingText_; }
    const toolkit::TextBlock& NoticeText() const { return *noticeText_; }
    toolkit::Event<> BookOpen;

private:
    void OnStoryReady();

    std::function<void()> restartGame_;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Art> bookCoverImage_;
    std::shared_ptr<toolkit::Rectangle> hideBook_;
    std::shared_ptr<toolkit::TextBlock> loadingText_;
    std::shared_ptr<toolkit::TextBlock> noticeText_;
    std::size_t storyReadyToken_ = 0;
    bool clickOpens_ = false;
    bool failed_ = false;
    bool open_ = false;
};

} // namespace Morvanel::UI::Controls
