/*
 * Turns mouse, timer and layout events into calls on interaction_ and carries out the effects
 * these return. Handlers that need the surroundings pass a fresh CurrentContext, and Apply maps
 * the effects to cursor, layers, mouse capture and timers. A drawing goes from Apply through Curl
 * and Draw to ApplyParameters, which writes transform, clips and brushes. shape_ decides whether
 * the hidden slots show, and lastMouseMove_, shared with the facing page, lets a finished turn
 * replay the last move. Apply can be entered again from its own TurnFinished step, so the order of
 * its steps matters.
 */
#include "UCPage.h"

#include "CurlGeometry.h"
#include "IPageIdentity.h"
#include "UCBook.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "toolkit/core/Host.h"

#include <algorithm>

namespace Morvanel::UI::Controls::FlipBook {

namespace {

using Kinds = PageTurnEffect::Kinds;

using toolkit::Colors::Transparent;
constexpr double AnimationIntervalMs = 10;
constexpr double HintIntervalMs = 100;

// Two stops share offset 0, so the shadow begins with a hard edge at the start point and fades out
// toward the end point.
toolkit::BrushPtr ShadowBrush(toolkit::Point start, toolkit::Point end) {
    return toolkit::LinearGradientBrush(
        start, end, {{Transparent, 0}, {toolkit::Color::FromUInt(0x80000000), 0}, {Transparent, 1}});
}

toolkit::BrushPtr HighlightBrush(toolkit::Point start, toolkit::Point end, double opacity) {
    return toolkit::LinearGradientBrush(start, end,
                                        {{toolkit::Color::FromUInt(0x40000000), 0},
                                         {toolkit::Color::FromUInt(0x40FFFFFF), 0.35},
                                         {Transparent, 1}},
                                        opacity);
}

std::shared_ptr<toolkit::ContentControl> Slot(const char* name) {
    auto slot = std::make_shared<toolkit::ContentControl>();
    slot->SetName(name);
    return slot;
}

} // namespace

UCPage::UCPage()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), page0_(Slot("page0")), page1_(Slot("page1")),
      page2_(Slot("page2")), gridPage0_(std::make_shared<toolkit::Grid>()),
      gridShadow_(std::make_shared<toolkit::Canvas>()), rectangleVisible_(std::make_shared<toolkit::Grid>()),
      canvasReflection_(std::make_shared<toolkit::Canvas>()), interaction_({}, Settings::PageGripSize),
      animationTimer_(toolkit::Owned<toolkit::DispatcherTimer>::Make()),
      hintTimer_(toolkit::Owned<toolkit::DispatcherTimer>::Make()) {
    // No background: the page takes the mouse only where a face shows, so an empty side (the left
    // one on the first sheet) can be neither peeled nor turned and lets the mouse through to what
    // lies beneath (the survey form on the first sheet).
    layoutRoot_->SetName("LayoutRoot");
    // Children are stacked in the order they are added: page beneath, face, shadow, then the leaf
    // on top. Changing the order would let the face cover the curled leaf.
    layoutRoot_->Children().Add(page2_);
    gridPage0_->SetName("gridPage0");
    gridPage0_->Children().Add(page0_);
    layoutRoot_->Children().Add(gridPage0_);
    gridShadow_->SetName("gridShadow");
    gridShadow_->SetIsHitTestVisible(false);
    layoutRoot_->Children().Add(gridShadow_);
    rectangleVisible_->SetName("rectangleVisible");
    rectangleVisible_->Children().Add(page1_);
    canvasReflection_->SetName("canvasReflection");
    canvasReflection_->SetOpacity(0.7);
    canvasReflection_->SetIsHitTestVisible(false);
    // The highlight is a child of the leaf, so it moves, turns and is clipped with it. The shadow
    // belongs to the root and stays in page coordinates.
    rectangleVisible_->Children().Add(canvasReflection_);
    layoutRoot_->Children().Add(rectangleVisible_);
    SetContent(layoutRoot_);
    ShowLayers(false, false);

    animationTimer_->SetInterval(AnimationIntervalMs);
    animationTimer_->Tick += [this] { OnAnimationTick(); };
    hintTimer_->SetInterval(HintIntervalMs);
    // The timer would go on ticking, so the first tick stops it: the hint completes once for each
    // start.
    hintTimer_->Tick += [this] {
        hintTimer_->Stop();
        Apply(interaction_.HintCompleted(CurrentContext()));
    };

    // The interaction needs the size before the Loaded effects are applied.
    Loaded += [this] {
        interaction_.SetRenderSize(RenderSize());
        Apply(PageTurnInteraction::Loaded());
    };
    SizeChanged += [this](const toolkit::SizeChangedEventArgs&) { interaction_.SetRenderSize(RenderSize()); };
    MouseMove += [this](toolkit::MouseEventArgs& args) { OnMouseMove(args); };
    // Clearing the shared value also leaves the facing page nothing to replay. The pointer is read
    // at the time of the event, so this works after SetFacing has replaced it.
    MouseLeave += [this](toolkit::MouseEventArgs&) {
        lastMouseMove_->reset();
        Apply(interaction_.MouseLeave(CurrentContext()));
    };
    // A click already handled, for instance by a control on the face, must not also grab a corner.
    MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& args) {
        if (args.Handled) return;
        Apply(interaction_.LeftButtonDown(args.GetPosition(this), CurrentContext()));
    };
    MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (args.Handled) return;
        Apply(interaction_.LeftButtonUp(args.GetPosition(this), CurrentContext()));
    };
    LostMouseCapture += [this] { Apply(interaction_.CaptureLost()); };
}

// The flags are passed by position, so their order has to match the members of the target. Nothing
// is redrawn here.
void UCPage::SetCornersEnabled(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
    interaction_.Corners = {topLeft, topRight, bottomLeft, bottomRight};
}

// Built anew for each decision, because the game, the slot contents and the facing page change
// between events. An empty slot, or content without a page identity, makes the cast yield null and
// counts as no story page. If the facing page is unset or gone, Facing keeps its default.
PageTurnInteraction::Context UCPage::CurrentContext() const {
    PageTurnInteraction::Context context;
    context.CanFlipForward = Current::Game::CanPageFlipForward();
    const auto* next = dynamic_cast<const IPageIdentity*>(page1_->Content().get());
    context.NextIsStoryPage = next && next->PageIdentity() == "Story";
    if (const auto facing = facing_.lock()) context.Facing = facing->State();
    return context;
}

void UCPage::EndHint() {
    Apply(interaction_.EndHint());
}

// Apply has an effect that stops the animation timer but none for the hint timer, so that one is
// stopped here, before a late tick can report a completed hint.
void UCPage::Cancel() {
    hintTimer_->Stop();
    Apply(interaction_.Cancel());
}

void UCPage::AutoTurnPage(CornerOrigin fromCorner, int durationMs) {
    interaction_.SetRenderSize(RenderSize());
    Apply(interaction_.AutoTurnPage(fromCorner, durationMs, CurrentContext()));
}

// The move is stored before it is applied. The position is taken relative to this page, so an
// event first seen by the facing page can be replayed here.
void UCPage::OnMouseMove(const toolkit::MouseEventArgs& args) {
    *lastMouseMove_ = args;
    Apply(interaction_.MouseMove(args.GetPosition(this), CurrentContext()));
}

// Progress comes from the clock, not from counting ticks, so late ticks do not lengthen the turn.
void UCPage::OnAnimationTick() {
    const double elapsed = toolkit::Host::Current().GetBackend().Now() - animationStart_;
    const auto effects = interaction_.Tick(elapsed);
    // The animation ends with the flat page; a replayed move may start a new one while applying.
    if (std::any_of(effects.begin(), effects.end(),
                    [](const PageTurnEffect& e) { return e.Kind == Kinds::ResetDrawing; }))
        animationTimer_->Stop();
    Apply(effects);
}

void UCPage::ShowLayers(bool shadow, bool highlight) {
    gridShadow_->SetVisibility(shadow ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
    canvasReflection_->SetVisibility(highlight ? toolkit::Visibility::Visible
                                               : toolkit::Visibility::Collapsed);
}

// Flat, the leaf's clip is empty and the face covers the page beneath: both are collapsed then, so
// they are neither laid out nor drawn while their text changes (the history pages behind the story
// page change with every batch). The story page stays shown in any slot: its command line may take
// the focus at any time, also while the book is on its way to it.
void UCPage::ShowHiddenSlots() {
    for (auto* slot : {page1_.get(), page2_.get()}) {
        const auto* page = dynamic_cast<const IPageIdentity*>(slot->Content().get());
        const bool shown = shape_ == Shape::Curled || (page && page->PageIdentity() == "Story");
        slot->SetVisibility(shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
    }
}

// The shape changes before the event is raised, so a handler that calls ShowHiddenSlots already
// finds the page curled. Further drawings of a curled page raise nothing. The slots are refreshed
// last, when handlers may have put in new content.
void UCPage::Curl() {
    const bool lifting = shape_ == Shape::Flat;
    shape_ = Shape::Curled;
    if (lifting) Curling.Raise(*this);
    ShowHiddenSlots();
}

// ComputePage gives no record when the corner lies at its own place; the layers then keep their
// previous drawing.
void UCPage::Draw(toolkit::Point p, CornerOrigin origin) {
    if (const auto parameters = CurlGeometry::ComputePage(RenderSize(), p, origin))
        ApplyParameters(*parameters, origin);
}

// Carries out the effects in list order. TurnFinished can start a nested call through the replayed
// move; flattened is local, so the outer call still refreshes the slots, and it does so by the
// current shape_, leaving a page that has curled again visible.
void UCPage::Apply(const PageTurnEffects& effects) {
    // Once the turn's end has been reported (the book has set the pages of the new sheet).
    bool flattened = false;
    for (const auto& effect : effects) {
        switch (effect.Kind) {
        case Kinds::HandCursor:
            SetCursor(toolkit::Cursor::Hand);
            break;
        case Kinds::DefaultCursor:
            SetCursor(toolkit::Cursor::Arrow);
            break;
        case Kinds::Status: {
            const bool shown = effect.Status != PageStatus::None;
            ShowLayers(shown, shown);
            break;
        }
        case Kinds::Draw:
            Curl();
            Draw(effect.Position, effect.Origin);
            break;
        // The hint shows the highlight without touching the shadow, and it plays at the bottom
        // right corner.
        case Kinds::DrawHint:
            Curl();
            canvasReflection_->SetVisibility(toolkit::Visibility::Visible);
            Draw(effect.Position, CornerOrigin::BottomRight);
            break;
        case Kinds::ResetDrawing:
            // The empty record reduces the leaf clip to a point and removes the face clip, so the
            // whole face shows.
            ApplyParameters(PageParameters(RenderSize()));
            shape_ = Shape::Flat;
            flattened = true;
            break;
        case Kinds::CaptureMouse:
            CaptureMouse();
            break;
        case Kinds::ReleaseCapture:
            ReleaseMouseCapture();
            break;
        case Kinds::StartAnimation:
            // A new start time makes the elapsed time in OnAnimationTick begin at zero.
            animationStart_ = toolkit::Host::Current().GetBackend().Now();
            animationTimer_->Start();
            break;
        case Kinds::StopAnimation:
            animationTimer_->Stop();
            break;
        case Kinds::TurnFinished:
            PageTurned.Raise(*this);
            if (UCBook::CurrentUCBook && UCBook::CurrentUCBook->CurrentSheetIndex() > 0 && *lastMouseMove_) {
                // A copy is needed because OnMouseMove writes its argument back into the same
                // shared optional.
                const toolkit::MouseEventArgs last = **lastMouseMove_;
                OnMouseMove(last);
            }
            break;
        case Kinds::StartHintTimer:
            hintTimer_->Start();
            break;
        }
    }
    if (flattened) ShowHiddenSlots();
}

void UCPage::ApplyParameters(const PageParameters& parameters, CornerOrigin origin) {
    // This value goes into the highlight brush; the shadow brush takes no opacity.
    const auto& brushOpacity = parameters.Page0ShadowOpacity;
    // The translation comes first and the rotation second, since the rotation centre is given in
    // page coordinates. Swapped, the leaf would miss the fold.
    rectangleVisible_->SetRenderTransform(
        toolkit::Matrix::Translation(parameters.Page1TranslateX, parameters.Page1TranslateY)
            .Then(toolkit::Matrix::Rotation(parameters.Page1RotateAngle, parameters.Page1RotateCenterX,
                                            parameters.Page1RotateCenterY)));
    // An empty leaf clip hides the leaf: a figure of one point encloses nothing.
    rectangleVisible_->SetClip(toolkit::Geometry{{parameters.Page1ClippingFigure}});
    if (const auto face = CurlGeometry::FaceClip(parameters, origin))
        gridPage0_->SetClip(toolkit::Geometry{{*face}});
    else
        gridPage0_->SetClip(std::nullopt);
    canvasReflection_->SetBackground(HighlightBrush(parameters.Page1ReflectionStartPoint,
                                                    parameters.Page1ReflectionEndPoint, brushOpacity));
    gridShadow_->SetBackground(ShadowBrush(parameters.Page0ShadowStartPoint, parameters.Page0ShadowEndPoint));
}

} // namespace Morvanel::UI::Controls::FlipBook
