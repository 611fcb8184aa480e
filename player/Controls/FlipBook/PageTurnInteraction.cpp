/*
 * Turns mouse input, timer ticks and hint completions into ordered lists of effects for the view
 * to carry out. Most inputs first ask FlipRules for an outcome, based on the busier of this page
 * and the facing one. Hovering and dragging draw the corner directly, while drops and turns store
 * an animation that Tick advances and finally clears. The steps share status_, origin_ and
 * lastDrawn_, so the corner and status must be set before anything is drawn or an animation
 * begins.
 */
#include "PageTurnInteraction.h"

namespace Morvanel::UI::Controls::FlipBook {

using toolkit::Point;

using Kinds = PageTurnEffect::Kinds;

// The effect also carries origin_, so callers choose the corner before they change the status.
void PageTurnInteraction::SetStatus(PageStatus status, PageTurnEffects& effects) {
    status_ = status;
    effects.push_back({Kinds::Status, {}, origin_, status});
}

void PageTurnInteraction::Draw(Point p, PageTurnEffects& effects) {
    effects.push_back({Kinds::Draw, p, origin_, status_});
    // A later drop or turn starts from this point, so the corner doesn't jump.
    lastDrawn_ = p;
}

PageTurnEffects PageTurnInteraction::MouseMove(Point p, const Context& context) {
    PageTurnEffects effects;
    p = PageCorners::OffBottomEdge(p, size_);
    std::optional<CornerOrigin> corner;
    // A held corner follows the mouse anywhere, so grip squares matter only without capture.
    if (!captured_) {
        corner = PageCorners::GetCorner(size_, gripSize_, Corners, p);
        if (corner && Refused(*corner, context)) return effects;
    }
    const FlipInput input = captured_ ? FlipInput::Drag
                            : corner  ? FlipInput::CornerHover
                                      : FlipInput::MoveOff;
    switch (Outcome(input, context)) {
    case FlipOutcome::Peel:
    case FlipOutcome::Follow:
        if (!captured_) {
            origin_ = *corner;
            effects.push_back({Kinds::HandCursor});
            if (status_ != PageStatus::DraggingWithoutCapture)
                SetStatus(PageStatus::DraggingWithoutCapture, effects);
        }
        // The first peel or drag ends the corner hint for good.
        hintRunning_ = false;
        Draw(p, effects);
        break;
    case FlipOutcome::Drop:
        effects.push_back({Kinds::DefaultCursor});
        // The outcome may stem from the facing page's state. Only a page whose own corner is
        // following the mouse has something to drop.
        if (status_ == PageStatus::DraggingWithoutCapture)
            Drop(PageAnimation::DropDuration(origin_, size_, p), effects);
        break;
    case FlipOutcome::MayHint:
        effects.push_back({Kinds::DefaultCursor});
        MaybeStartHint(context, effects);
        break;
    default:
        if (input == FlipInput::MoveOff && status_ == PageStatus::None)
            effects.push_back({Kinds::DefaultCursor});
        break;
    }
    return effects;
}

PageTurnEffects PageTurnInteraction::MouseLeave(const Context& context) {
    PageTurnEffects effects;
    if (Outcome(FlipInput::MoveOff, context) == FlipOutcome::Drop &&
        status_ == PageStatus::DraggingWithoutCapture)
        Drop(PageAnimation::Duration, effects);
    return effects;
}

PageTurnEffects PageTurnInteraction::LeftButtonDown(Point p, const Context& context) {
    PageTurnEffects effects;
    const auto corner = PageCorners::GetCorner(size_, gripSize_, Corners, p);
    if (!corner || Refused(*corner, context)) return effects;
    if (Outcome(FlipInput::Press, context) != FlipOutcome::Grab) return effects;
    origin_ = *corner;
    // From here on MouseMove reports a drag and keeps origin_, even when the point crosses another
    // corner's square.
    captured_ = true;
    hintRunning_ = false;
    effects.push_back({Kinds::CaptureMouse});
    SetStatus(PageStatus::Dragging, effects);
    return effects;
}

PageTurnEffects PageTurnInteraction::LeftButtonUp(Point r, const Context& context) {
    PageTurnEffects effects;
    // Only a held corner is released: the Dragging row of the rules.
    if (!captured_) return effects;
    SetStatus(PageStatus::None, effects);
    if (PageCorners::TurnsOnRelease(origin_, size_, gripSize_, Corners, r, context.CanFlipForward))
        Turn(PageAnimation::Duration, effects);
    else
        Drop(PageAnimation::DropDuration(origin_, size_, r), effects);
    // The flag is cleared before the view acts on ReleaseCapture, so a CaptureLost call that
    // follows finds nothing held and doesn't start a second drop.
    captured_ = false;
    effects.push_back({Kinds::ReleaseCapture});
    return effects;
}

PageTurnEffects PageTurnInteraction::CaptureLost() {
    PageTurnEffects effects;
    if (!captured_) return effects;
    captured_ = false;
    SetStatus(PageStatus::None, effects);
    // Without a release point, the last drawn one sets both the start and the duration of the
    // fall.
    Drop(PageAnimation::DropDuration(origin_, size_, lastDrawn_), effects);
    return effects;
}

PageTurnEffects PageTurnInteraction::AutoTurnPage(CornerOrigin fromCorner, int durationMs,
                                                  const Context& context) {
    PageTurnEffects effects;
    if (Refused(fromCorner, context) || Outcome(FlipInput::Step, context) != FlipOutcome::Turn)
        return effects;
    hintRunning_ = false;
    origin_ = fromCorner;
    SetStatus(PageStatus::TurnAnimation, effects);
    // The path starts at the corner's flat place, not at lastDrawn_. On a 400 by 600 page, the
    // bottom-right corner goes from (400, 600) to (-400, 600).
    Begin(PageCorners::OwnPlace(fromCorner, size_), PageCorners::TurnedPlace(fromCorner, size_), durationMs,
          true, effects);
    return effects;
}

void PageTurnInteraction::Drop(int durationMs, PageTurnEffects& effects) {
    SetStatus(PageStatus::DropAnimation, effects);
    Begin(lastDrawn_, PageCorners::OwnPlace(origin_, size_), durationMs, false, effects);
}

void PageTurnInteraction::Turn(int durationMs, PageTurnEffects& effects) {
    SetStatus(PageStatus::TurnAnimation, effects);
    Begin(lastDrawn_, PageCorners::TurnedPlace(origin_, size_), durationMs, false, effects);
}

// Replaces whatever animation was stored. The status must already be set, because Tick uses it to
// tell a finished turn from a finished drop.
void PageTurnInteraction::Begin(Point from, Point to, int durationMs, bool arc, PageTurnEffects& effects) {
    animation_ = Animation{from, to, durationMs, arc};
    // Setting the animated corner point to its start draws it.
    Draw(from, effects);
    effects.push_back({Kinds::StartAnimation, from, origin_, status_});
}

PageTurnEffects PageTurnInteraction::Tick(double elapsedMs) {
    PageTurnEffects effects;
    if (!animation_) return effects;
    const Animation animation = *animation_;
    // A duration at or below 0 completes at the first tick, whatever time it reports.
    if (animation.DurationMs > 0 && elapsedMs <= animation.DurationMs) {
        const double percent = elapsedMs / animation.DurationMs;
        Draw(animation.Arc ? PageAnimation::Arc(origin_, size_, animation.From, animation.To, percent)
                           : PageAnimation::Linear(animation.From, animation.To, percent),
             effects);
        return effects;
    }
    Draw(animation.To, effects);
    animation_.reset();
    effects.push_back({Kinds::ResetDrawing});
    // Read before the status is reset, which would erase the difference between a turn and a drop.
    // TurnFinished comes last, so the page is already flat and idle when the view handles it.
    const bool turned = status_ == PageStatus::TurnAnimation;
    SetStatus(PageStatus::None, effects);
    if (turned) effects.push_back({Kinds::TurnFinished});
    return effects;
}

void PageTurnInteraction::MaybeStartHint(const Context& context, PageTurnEffects& effects) {
    // hintStarted_ is never cleared, so the hint starts at most once in this object's life.
    if (hintStarted_ || !context.NextIsStoryPage || !context.CanFlipForward) return;
    if (status_ == PageStatus::DropAnimation || status_ == PageStatus::TurnAnimation) return;
    hintStarted_ = true;
    hintRunning_ = true;
    effects.push_back({Kinds::StartHintTimer});
}

PageTurnEffects PageTurnInteraction::HintCompleted(const Context& context) {
    PageTurnEffects effects;
    // A timer that completes after the hint has ended gets no effects, which also breaks the chain
    // of restarts.
    if (!hintRunning_) return effects;
    switch (Outcome(FlipInput::HintTick, context)) {
    case FlipOutcome::HintFrame:
        // After a jump or a turn the story page may no longer be next: no dog-ear stays behind.
        if (!context.NextIsStoryPage) {
            StopHint(effects);
            break;
        }
        if (Corners.BottomRight) {
            const Point p = PageCorners::OffBottomEdge(hint_.Next(size_, gripSize_), size_);
            effects.push_back({Kinds::DrawHint, p, CornerOrigin::BottomRight, status_});
            // If the next drop or turn begins without another Draw, it starts from the hint's
            // point.
            lastDrawn_ = p;
        }
        // Each completion requests the next run. This also happens while the bottom-right corner
        // is disabled, so the wobble can resume once it is enabled.
        effects.push_back({Kinds::StartHintTimer});
        break;
    default:
        // Something else moves a page: the hint never draws over it.
        StopHint(effects);
        break;
    }
    return effects;
}

PageTurnEffects PageTurnInteraction::EndHint() {
    PageTurnEffects effects;
    if (hintRunning_) StopHint(effects);
    return effects;
}

void PageTurnInteraction::StopHint(PageTurnEffects& effects) {
    hintRunning_ = false;
    // Outside None, a hover, drag or animation owns the drawing, and flattening would wipe it and
    // reset its status.
    if (status_ == PageStatus::None) Flatten(effects);
}

void PageTurnInteraction::Flatten(PageTurnEffects& effects) {
    effects.push_back({Kinds::ResetDrawing});
    SetStatus(PageStatus::None, effects);
}

// Stop and release effects are sent only for what is actually running, but the flat drawing and
// the None status are always sent. Clearing the animation here means that a late Tick does nothing
// and no TurnFinished follows.
PageTurnEffects PageTurnInteraction::Cancel() {
    PageTurnEffects effects;
    hintRunning_ = false;
    if (animation_) {
        animation_.reset();
        effects.push_back({Kinds::StopAnimation});
    }
    if (captured_) {
        captured_ = false;
        effects.push_back({Kinds::ReleaseCapture});
    }
    if (status_ != PageStatus::None) effects.push_back({Kinds::DefaultCursor});
    Flatten(effects);
    return effects;
}

} // namespace Morvanel::UI::Controls::FlipBook
