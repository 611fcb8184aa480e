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
    toolkit::ContentControl& Page0() { return *_page0; }
    toolkit::ContentControl& Page1() { return *_page1; }
    toolkit::ContentControl& Page2() { return *_page2; }

    void SetCornersEnabled(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    const PageCorners::Enabled& Corners() const { return _interaction.Corners; }
    PageStatus Status() const { return _interaction.Status(); }
    bool IsMouseCaptured() const { return _interaction.IsMouseCaptured(); }

    void AutoTurnPage(CornerOrigin fromCorner, int durationMs);
    // The page's part of the flip control's state, and the facing page whose state it takes into
    // account (FlipRules).
    FlipState State() const { return _interaction.State(); }
    // The facing page also shares its memory of the last mouse move.
    void SetFacing(const std::shared_ptr<UCPage>& facing) {
        _facing = facing;
        _lastMouseMove = facing->_lastMouseMove;
    }
    // The corner hint ends for good (the flip control starts a turn).
    void EndHint();
    // A jump or a new page source: whatever runs stops at once and the page lies flat.
    void Cancel();

    // Writes one drawing into the layers; an empty record draws the flat page.
    void ApplyParameters(const PageParameters& parameters, CornerOrigin origin = CornerOrigin::BottomRight);

    // A turn animation has finished (sender = this page).
    toolkit::Event<UCPage&> PageTurned;

    // Layers, for the view's tests.
    toolkit::Grid& FaceLayer() { return *_gridPage0; }
    toolkit::Grid& LeafLayer() { return *_rectangleVisible; }
    toolkit::Canvas& ShadowLayer() { return *_gridShadow; }
    toolkit::Canvas& HighlightLayer() { return *_canvasReflection; }

private:
    PageTurnInteraction::Context CurrentContext() const;
    void OnMouseMove(const toolkit::MouseEventArgs& args);
    void Apply(const PageTurnEffects& effects);
    void Draw(toolkit::Point p, CornerOrigin origin);
    void OnAnimationTick();
    void ShowLayers(bool shadow, bool highlight);

    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::ContentControl> _page0, _page1, _page2;
    std::shared_ptr<toolkit::Grid> _gridPage0;
    std::shared_ptr<toolkit::Canvas> _gridShadow;
    std::shared_ptr<toolkit::Grid> _rectangleVisible;
    std::shared_ptr<toolkit::Canvas> _canvasReflection;
    PageTurnInteraction _interaction;
    // Their ticks turn and hint this page: they go with it, even mid-turn.
    toolkit::Owned<toolkit::DispatcherTimer> _animationTimer;
    toolkit::Owned<toolkit::DispatcherTimer> _hintTimer;
    std::weak_ptr<UCPage> _facing;
    double _animationStart = 0;

    // The last mouse move seen by either flip page of the control, replayed after a turn on the
    // newly shown page; a mouse that has left the page leaves nothing to replay.
    std::shared_ptr<std::optional<toolkit::MouseEventArgs>> _lastMouseMove =
        std::make_shared<std::optional<toolkit::MouseEventArgs>>();
};

} // namespace Morvanel::UI::Controls::FlipBook
