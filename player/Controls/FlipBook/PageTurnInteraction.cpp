#include "PageTurnInteraction.h"

namespace Morvanel::UI::Controls::FlipBook {

using toolkit::Point;

using Kinds = PageTurnEffect::Kinds;

void PageTurnInteraction::SetStatus(PageStatus status, PageTurnEffects& effects) {
    _status = status;
    effects.push_back({Kinds::Status, {}, _origin, status});
}

void PageTurnInteraction::Draw(Point p, PageTurnEffects& effects) {
    effects.push_back({Kinds::Draw, p, _origin, _status});
    _lastDrawn = p;
}

PageTurnEffects PageTurnInteraction::MouseMove(Point p, const Context& context) {
    PageTurnEffects effects;
    p = PageCorners::OffBottomEdge(p, _size);
    std::optional<CornerOrigin> corner;
    if (!_captured) {
        corner = PageCorners::GetCorner(_size, _gripSize, Corners, p);
        if (corner && Refused(*corner, context)) return effects;
    }
    const FlipInput input = _captured ? FlipInput::Drag
                            : corner  ? FlipInput::CornerHover
                                      : FlipInput::MoveOff;
    switch (Outcome(input, context)) {
    case FlipOutcome::Peel:
    case FlipOutcome::Follow:
        if (!_captured) {
            _origin = *corner;
            effects.push_back({Kinds::HandCursor});
            if (_status != PageStatus::DraggingWithoutCapture)
                SetStatus(PageStatus::DraggingWithoutCapture, effects);
        }
        // The first peel or drag ends the corner hint for good.
        _hintRunning = false;
        Draw(p, effects);
        break;
    case FlipOutcome::Drop:
        effects.push_back({Kinds::DefaultCursor});
        if (_status == PageStatus::DraggingWithoutCapture)
            Drop(PageAnimation::DropDuration(_origin, _size, p), effects);
        break;
    case FlipOutcome::MayHint:
        effects.push_back({Kinds::DefaultCursor});
        MaybeStartHint(context, effects);
        break;
    default:
        if (input == FlipInput::MoveOff && _status == PageStatus::None)
            effects.push_back({Kinds::DefaultCursor});
        break;
    }
    return effects;
}

PageTurnEffects PageTurnInteraction::MouseLeave(const Context& context) {
    PageTurnEffects effects;
    if (Outcome(FlipInput::MoveOff, context) == FlipOutcome::Drop &&
        _status == PageStatus::DraggingWithoutCapture)
        Drop(PageAnimation::Duration, effects);
    return effects;
}

PageTurnEffects PageTurnInteraction::LeftButtonDown(Point p, const Context& context) {
    PageTurnEffects effects;
    const auto corner = PageCorners::GetCorner(_size, _gripSize, Corners, p);
    if (!corner || Refused(*corner, context)) return effects;
    if (Outcome(FlipInput::Press, context) != FlipOutcome::Grab) return effects;
    _origin = *corner;
    _captured = true;
    _hintRunning = false;
    effects.push_back({Kinds::CaptureMouse});
    SetStatus(PageStatus::Dragging, effects);
    return effects;
}

PageTurnEffects PageTurnInteraction::LeftButtonUp(Point r, const Context& context) {
    PageTurnEffects effects;
    // Only a held corner is released: the Dragging row of the rules.
    if (!_captured) return effects;
    SetStatus(PageStatus::None, effects);
    if (PageCorners::TurnsOnRelease(_origin, _size, _gripSize, Corners, r, context.CanFlipForward))
        Turn(PageAnimation::Duration, effects);
    else
        Drop(PageAnimation::DropDuration(_origin, _size, r), effects);
    _captured = false;
    effects.push_back({Kinds::ReleaseCapture});
    return effects;
}

PageTurnEffects PageTurnInteraction::AutoTurnPage(CornerOrigin fromCorner, int durationMs,
                                                  const Context& context) {
    PageTurnEffects effects;
    if (Refused(fromCorner, context) || Outcome(FlipInput::Step, context) != FlipOutcome::Turn)
        return effects;
    _hintRunning = false;
    _origin = fromCorner;
    SetStatus(PageStatus::TurnAnimation, effects);
    Begin(PageCorners::OwnPlace(fromCorner, _size), PageCorners::TurnedPlace(fromCorner, _size), durationMs,
          true, effects);
    return effects;
}

void PageTurnInteraction::Drop(int durationMs, PageTurnEffects& effects) {
    SetStatus(PageStatus::DropAnimation, effects);
    Begin(_lastDrawn, PageCorners::OwnPlace(_origin, _size), durationMs, false, effects);
}

void PageTurnInteraction::Turn(int durationMs, PageTurnEffects& effects) {
    SetStatus(PageStatus::TurnAnimation, effects);
    Begin(_lastDrawn, PageCorners::TurnedPlace(_origin, _size), durationMs, false, effects);
}

void PageTurnInteraction::Begin(Point from, Point to, int durationMs, bool arc, PageTurnEffects& effects) {
    _animation = Animation{from, to, durationMs, arc};
    // Setting the animated corner point to its start draws it.
    Draw(from, effects);
    effects.push_back({Kinds::StartAnimation, from, _origin, _status});
}

PageTurnEffects PageTurnInteraction::Tick(double elapsedMs) {
    PageTurnEffects effects;
    if (!_animation) return effects;
    const Animation animation = *_animation;
    // A duration at or below 0 completes at the first tick, whatever time it reports.
    if (animation.DurationMs > 0 && elapsedMs <= animation.DurationMs) {
        const double percent = elapsedMs / animation.DurationMs;
        Draw(animation.Arc ? PageAnimation::Arc(_origin, _size, animation.From, animation.To, percent)
                           : PageAnimation::Linear(animation.From, animation.To, percent),
             effects);
        return effects;
    }
    Draw(animation.To, effects);
    _animation.reset();
    effects.push_back({Kinds::ResetDrawing});
    const bool turned = _status == PageStatus::TurnAnimation;
    SetStatus(PageStatus::None, effects);
    if (turned) effects.push_back({Kinds::TurnFinished});
    return effects;
}

void PageTurnInteraction::MaybeStartHint(const Context& context, PageTurnEffects& effects) {
    if (_hintStarted || !context.NextIsStoryPage || !context.CanFlipForward) return;
    if (_status == PageStatus::DropAnimation || _status == PageStatus::TurnAnimation) return;
    _hintStarted = true;
    _hintRunning = true;
    effects.push_back({Kinds::StartHintTimer});
}

PageTurnEffects PageTurnInteraction::HintCompleted(const Context& context) {
    PageTurnEffects effects;
    if (!_hintRunning) return effects;
    switch (Outcome(FlipInput::HintTick, context)) {
    case FlipOutcome::HintFrame:
        // After a jump or a turn the story page may no longer be next: no dog-ear stays behind.
        if (!context.NextIsStoryPage) {
            StopHint(effects);
            break;
        }
        if (Corners.BottomRight) {
            const Point p = PageCorners::OffBottomEdge(_hint.Next(_size, _gripSize), _size);
            effects.push_back({Kinds::DrawHint, p, CornerOrigin::BottomRight, _status});
            _lastDrawn = p;
        }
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
    if (_hintRunning) StopHint(effects);
    return effects;
}

void PageTurnInteraction::StopHint(PageTurnEffects& effects) {
    _hintRunning = false;
    if (_status == PageStatus::None) Flatten(effects);
}

void PageTurnInteraction::Flatten(PageTurnEffects& effects) {
    effects.push_back({Kinds::ResetDrawing});
    SetStatus(PageStatus::None, effects);
}

PageTurnEffects PageTurnInteraction::Cancel() {
    PageTurnEffects effects;
    _hintRunning = false;
    if (_animation) {
        _animation.reset();
        effects.push_back({Kinds::StopAnimation});
    }
    if (_captured) {
        _captured = false;
        effects.push_back({Kinds::ReleaseCapture});
    }
    if (_status != PageStatus::None) effects.push_back({Kinds::DefaultCursor});
    Flatten(effects);
    return effects;
}

} // namespace Morvanel::UI::Controls::FlipBook
