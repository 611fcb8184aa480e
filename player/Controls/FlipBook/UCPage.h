#pragma once

#include "CornerOrigin.h"
#include "PageParameters.h"
#include "PageTurnInteraction.h"

#include "toolkit/core/Canvas.h"
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"

#include <memory>
#include <optional>

namespace Morvanel::UI::Controls::FlipBook {

// One half of the flip control: the face on its side and, while a corner moves, the curled leaf with
// its back, the face beneath, a shadow and a highlight. The decisions come from PageTurnInteraction;
// this view applies them to the layers, captures the mouse and runs the 10 ms animation timer.
class UCPage : public toolkit::UserControl {
public:
    UCPage();

    // The three content slots: face on this side, back of the turning leaf, face uncovered beneath.
    toolkit::ContentControl& Page0() { return *page0_; }
    toolkit::ContentControl& Page1() { return *page1_; }
    toolkit::ContentControl& Page2() { return *page2_; }

    void SetCornersEnabled(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    const PageCorners::Enabled& Corners() const { return interaction_.Corners; }
    PageStatus Status() const { return interaction_.Status(); }
    bool IsMouseCaptured() const { return interaction_.IsMouseCaptured(); }

    void AutoTurnPage(CornerOrigin fromCorner, int durationMs);
    // The page's part of the flip control's state, and the facing page whose state it takes into
    // account (FlipRules).
    FlipState State() const { return interaction_.State(); }
    // The facing page also shares its memory of the last mouse move.
    void SetFacing(const std::shared_ptr<UCPage>& facing) {
        facing_ = facing;
        lastMouseMove_ = facing->lastMouseMove_;
    }
    // The corner hint ends for good (the flip control starts a turn).
    void EndHint();
    // A jump or a new page source: whatever runs stops at once and the page lies flat.
    void Cancel();

    // Writes one drawing into the layers; an empty record draws the flat page.
    void ApplyParameters(const PageParameters& parameters, CornerOrigin origin = CornerOrigin::BottomRight);

    // A turn animation has finished (sender = this page).
    toolkit::Event<UCPage&> PageTurned;
    // The flat page starts to curl (a corner peeled, dragged or turned): what its leaf uncovers is about
    // to show.
    toolkit::Event<UCPage&> Curling;

    // Shows the leaf's back and the page beneath while the page curls, hides them while it lies flat
    // (the book calls it when it has put other pages in the slots).
    void ShowHiddenSlots();

    // Layers, for the view's tests.
    toolkit::Grid& FaceLayer() { return *gridPage0_; }
    toolkit::Grid& LeafLayer() { return *rectangleVisible_; }
    toolkit::Canvas& ShadowLayer() { return *gridShadow_; }
    toolkit::Canvas& HighlightLayer() { return *canvasReflection_; }

private:
    PageTurnInteraction::Context CurrentContext() const;
    void OnMouseMove(const toolkit::MouseEventArgs& args);
    void Apply(const PageTurnEffects& effects);
    // Curled for a drawing: a flat page raises Curling first.
    void Curl();
    void Draw(toolkit::Point p, CornerOrigin origin);
    void OnAnimationTick();
    void ShowLayers(bool shadow, bool highlight);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::ContentControl> page0_, page1_, page2_;
    std::shared_ptr<toolkit::Grid> gridPage0_;
    std::shared_ptr<toolkit::Canvas> gridShadow_;
    std::shared_ptr<toolkit::Grid> rectangleVisible_;
    std::shared_ptr<toolkit::Canvas> canvasReflection_;
    PageTurnInteraction interaction_;
    // Their ticks turn and hint this page: they go with it, even mid-turn.
    toolkit::Owned<toolkit::DispatcherTimer> animationTimer_;
    toolkit::Owned<toolkit::DispatcherTimer> hintTimer_;
    std::weak_ptr<UCPage> facing_;
    enum class Shape { Flat, Curled };
    Shape shape_ = Shape::Flat;
    double animationStart_ = 0;

    // The last mouse move seen by either flip page of the control, replayed after a turn on the
    // newly shown page; a mouse that has left the page leaves nothing to replay.
    std::shared_ptr<std::optional<toolkit::MouseEventArgs>> lastMouseMove_ =
        std::make_shared<std::optional<toolkit::MouseEventArgs>>();
};

} // namespace Morvanel::UI::Controls::FlipBook
