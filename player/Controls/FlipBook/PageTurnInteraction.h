#pragma once

#include "CornerOrigin.h"
#include "FlipRules.h"
#include "PageAnimation.h"
#include "PageCorners.h"
#include "PageStatus.h"

#include "toolkit/core/Primitives.h"

#include <optional>
#include <vector>

namespace Morvanel::UI::Controls::FlipBook {

// What a flip page must do in its view after an input: the toolkit-free half of the flip page, which
// decides which point to draw and when, while the view draws, captures and times.
struct PageTurnEffect {
    enum class Kinds {
        HandCursor,     // the hand cursor over the page
        DefaultCursor,  // the plain cursor
        Status,         // the status changed to `Status`: shadow and highlight layers shown unless None
        Draw,           // draw the curl for `Position` and `Origin` (the geometry may keep the old drawing)
        DrawHint,       // show the highlight layer only and draw a bottom-right curl for `Position`
        ResetDrawing,   // the flat page (an empty parameter record)
        CaptureMouse,   // capture the mouse on the page
        ReleaseCapture, // release it
        StartAnimation, // start the 10 ms animation timer; feed Tick with the milliseconds since now
        StopAnimation,  // stop it (a jump ended the animation before its time)
        TurnFinished,   // raise PageTurned; then, if the flip control's sheet is above 0, replay the
                        // last mouse move seen by any flip page on this page
        StartHintTimer, // begin the corner hint's 100 ms storyboard; call HintCompleted when it ends
    };
    Kinds Kind;
    toolkit::Point Position{};
    CornerOrigin Origin = CornerOrigin::BottomRight;
    PageStatus Status = PageStatus::None;

    friend bool operator==(const PageTurnEffect&, const PageTurnEffect&) = default;
};

using PageTurnEffects = std::vector<PageTurnEffect>;

// One flip page's reactions to the mouse, its drop, turn and automatic turn animations, and the
// corner hint, as FlipRules has them for the state of the flip control (this page's or the facing
// page's, whichever is busier). Forward corners (the right ones) are refused everywhere while forward
// turning is not allowed.
class PageTurnInteraction {
public:
    // What the view tells about the book at the moment of an input.
    struct Context {
        bool CanFlipForward = true;
        bool NextIsStoryPage = false;       // this page's leaf slot holds the "Story" page
        FlipState Facing = FlipState::None; // what the facing flip page is doing
    };

    PageTurnInteraction(toolkit::Size size, double gripSize) : size_(size), gripSize_(gripSize) {}

    PageCorners::Enabled Corners; // which corners can be grabbed

    PageStatus Status() const { return status_; }
    CornerOrigin Origin() const { return origin_; }
    bool IsMouseCaptured() const { return captured_; }
    bool IsHintRunning() const { return hintRunning_; }
    FlipState State() const { return FlipRules::StateOf(status_, hintRunning_); }
    toolkit::Size RenderSize() const { return size_; }
    void SetRenderSize(toolkit::Size size) { size_ = size; }

    PageTurnEffects MouseMove(toolkit::Point p, const Context& context);
    PageTurnEffects MouseLeave(const Context& context);
    PageTurnEffects LeftButtonDown(toolkit::Point p, const Context& context);
    PageTurnEffects LeftButtonUp(toolkit::Point r, const Context& context);
    // The capture went without a release (the window lost the pointer): a held corner falls back
    // from where it was last drawn, as nothing says the reader meant to turn.
    PageTurnEffects CaptureLost();
    PageTurnEffects AutoTurnPage(CornerOrigin fromCorner, int durationMs, const Context& context);
    // One timer tick of the running animation, `elapsedMs` (wall clock) after it started: past the
    // duration the corner reaches its end, the drawing resets and a turn finishes.
    PageTurnEffects Tick(double elapsedMs);
    // The corner hint's storyboard has completed.
    PageTurnEffects HintCompleted(const Context& context);
    // The corner hint ends for good; the page lies flat unless it moves itself.
    PageTurnEffects EndHint();
    // A jump or a new page source: whatever runs stops at once and the page lies flat, without a
    // PageTurned.
    PageTurnEffects Cancel();

    // Loaded: the flat page.
    static PageTurnEffects Loaded() { return {{PageTurnEffect::Kinds::ResetDrawing}}; }

private:
    struct Animation {
        toolkit::Point From;
        toolkit::Point To;
        int DurationMs;
        bool Arc;
    };

    bool Refused(CornerOrigin corner, const Context& context) const {
        return PageCorners::IsForward(corner) && !context.CanFlipForward;
    }
    FlipOutcome Outcome(FlipInput input, const Context& context) const {
        return FlipRules::Outcome(FlipRules::Busier(State(), FlipRules::AsFacing(context.Facing)), input);
    }
    void StopHint(PageTurnEffects& effects);
    void Flatten(PageTurnEffects& effects);
    void SetStatus(PageStatus status, PageTurnEffects& effects);
    void Draw(toolkit::Point p, PageTurnEffects& effects);
    void Drop(int durationMs, PageTurnEffects& effects);
    void Turn(int durationMs, PageTurnEffects& effects);
    void Begin(toolkit::Point from, toolkit::Point to, int durationMs, bool arc, PageTurnEffects& effects);
    void MaybeStartHint(const Context& context, PageTurnEffects& effects);

    toolkit::Size size_;
    double gripSize_;
    PageStatus status_ = PageStatus::None;
    CornerOrigin origin_ = CornerOrigin::BottomRight;
    bool captured_ = false;
    toolkit::Point lastDrawn_{};
    std::optional<Animation> animation_;
    bool hintStarted_ = false;
    bool hintRunning_ = false;
    CornerHint hint_;
};

} // namespace Morvanel::UI::Controls::FlipBook
