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
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _page0(Slot("page0")), _page1(Slot("page1")),
      _page2(Slot("page2")), _gridPage0(std::make_shared<toolkit::Grid>()),
      _gridShadow(std::make_shared<toolkit::Canvas>()), _rectangleVisible(std::make_shared<toolkit::Grid>()),
      _canvasReflection(std::make_shared<toolkit::Canvas>()), _interaction({}, Settings::PageGripSize),
      _animationTimer(toolkit::Owned<toolkit::DispatcherTimer>::Make()),
      _hintTimer(toolkit::Owned<toolkit::DispatcherTimer>::Make()) {
    // No background: the page takes the mouse only where a face shows, so an empty side (the left
    // one on the first sheet) can be neither peeled nor turned and lets the mouse through to what
    // lies beneath (the survey form on the first sheet).
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->Children().Add(_page2);
    _gridPage0->SetName("gridPage0");
    _gridPage0->Children().Add(_page0);
    _layoutRoot->Children().Add(_gridPage0);
    _gridShadow->SetName("gridShadow");
    _gridShadow->SetIsHitTestVisible(false);
    _layoutRoot->Children().Add(_gridShadow);
    _rectangleVisible->SetName("rectangleVisible");
    _rectangleVisible->Children().Add(_page1);
    _canvasReflection->SetName("canvasReflection");
    _canvasReflection->SetOpacity(0.7);
    _canvasReflection->SetIsHitTestVisible(false);
    _rectangleVisible->Children().Add(_canvasReflection);
    _layoutRoot->Children().Add(_rectangleVisible);
    SetContent(_layoutRoot);
    ShowLayers(false, false);

    _animationTimer->SetInterval(AnimationIntervalMs);
    _animationTimer->Tick += [this] { OnAnimationTick(); };
    _hintTimer->SetInterval(HintIntervalMs);
    _hintTimer->Tick += [this] {
        _hintTimer->Stop();
        Apply(_interaction.HintCompleted(CurrentContext()));
    };

    Loaded += [this] {
        _interaction.SetRenderSize(RenderSize());
        Apply(PageTurnInteraction::Loaded());
    };
    SizeChanged += [this](const toolkit::SizeChangedEventArgs&) { _interaction.SetRenderSize(RenderSize()); };
    MouseMove += [this](toolkit::MouseEventArgs& args) { OnMouseMove(args); };
    MouseLeave += [this](toolkit::MouseEventArgs&) {
        _lastMouseMove->reset();
        Apply(_interaction.MouseLeave(CurrentContext()));
    };
    MouseLeftButtonDown += [this](toolkit::MouseButtonEventArgs& args) {
        if (args.Handled) return;
        Apply(_interaction.LeftButtonDown(args.GetPosition(this), CurrentContext()));
    };
    MouseLeftButtonUp += [this](toolkit::MouseButtonEventArgs& args) {
        if (args.Handled) return;
        Apply(_interaction.LeftButtonUp(args.GetPosition(this), CurrentContext()));
    };
}

void UCPage::SetCornersEnabled(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
    _interaction.Corners = {topLeft, topRight, bottomLeft, bottomRight};
}

PageTurnInteraction::Context UCPage::CurrentContext() const {
    PageTurnInteraction::Context context;
    context.CanFlipForward = Current::Game::CanPageFlipForward();
    const auto* next = dynamic_cast<const IPageIdentity*>(_page1->Content().get());
    context.NextIsStoryPage = next && next->PageIdentity() == "Story";
    if (const auto facing = _facing.lock()) context.Facing = facing->State();
    return context;
}

void UCPage::EndHint() {
    Apply(_interaction.EndHint());
}

void UCPage::Cancel() {
    _hintTimer->Stop();
    Apply(_interaction.Cancel());
}

void UCPage::AutoTurnPage(CornerOrigin fromCorner, int durationMs) {
    _interaction.SetRenderSize(RenderSize());
    Apply(_interaction.AutoTurnPage(fromCorner, durationMs, CurrentContext()));
}

void UCPage::OnMouseMove(const toolkit::MouseEventArgs& args) {
    *_lastMouseMove = args;
    Apply(_interaction.MouseMove(args.GetPosition(this), CurrentContext()));
}

void UCPage::OnAnimationTick() {
    const double elapsed = toolkit::Host::Current().GetBackend().Now() - _animationStart;
    const auto effects = _interaction.Tick(elapsed);
    // The animation ends with the flat page; a replayed move may start a new one while applying.
    if (std::any_of(effects.begin(), effects.end(),
                    [](const PageTurnEffect& e) { return e.Kind == Kinds::ResetDrawing; }))
        _animationTimer->Stop();
    Apply(effects);
}

void UCPage::ShowLayers(bool shadow, bool highlight) {
    _gridShadow->SetVisibility(shadow ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
    _canvasReflection->SetVisibility(highlight ? toolkit::Visibility::Visible
                                               : toolkit::Visibility::Collapsed);
}

void UCPage::Draw(toolkit::Point p, CornerOrigin origin) {
    if (const auto parameters = CurlGeometry::ComputePage(RenderSize(), p, origin))
        ApplyParameters(*parameters, origin);
}

void UCPage::Apply(const PageTurnEffects& effects) {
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
            Draw(effect.Position, effect.Origin);
            break;
        case Kinds::DrawHint:
            _canvasReflection->SetVisibility(toolkit::Visibility::Visible);
            Draw(effect.Position, CornerOrigin::BottomRight);
            break;
        case Kinds::ResetDrawing:
            ApplyParameters(PageParameters(RenderSize()));
            break;
        case Kinds::CaptureMouse:
            CaptureMouse();
            break;
        case Kinds::ReleaseCapture:
            ReleaseMouseCapture();
            break;
        case Kinds::StartAnimation:
            _animationStart = toolkit::Host::Current().GetBackend().Now();
            _animationTimer->Start();
            break;
        case Kinds::StopAnimation:
            _animationTimer->Stop();
            break;
        case Kinds::TurnFinished:
            PageTurned.Raise(*this);
            if (UCBook::CurrentUCBook && UCBook::CurrentUCBook->CurrentSheetIndex() > 0 && *_lastMouseMove) {
                const toolkit::MouseEventArgs last = **_lastMouseMove;
                OnMouseMove(last);
            }
            break;
        case Kinds::StartHintTimer:
            _hintTimer->Start();
            break;
        }
    }
}

void UCPage::ApplyParameters(const PageParameters& parameters, CornerOrigin origin) {
    const auto& brushOpacity = parameters.Page0ShadowOpacity;
    _rectangleVisible->SetRenderTransform(
        toolkit::Matrix::Translation(parameters.Page1TranslateX, parameters.Page1TranslateY)
            .Then(toolkit::Matrix::Rotation(parameters.Page1RotateAngle, parameters.Page1RotateCenterX,
                                            parameters.Page1RotateCenterY)));
    // An empty leaf clip hides the leaf: a figure of one point encloses nothing.
    _rectangleVisible->SetClip(toolkit::Geometry{{parameters.Page1ClippingFigure}});
    if (const auto face = CurlGeometry::FaceClip(parameters, origin))
        _gridPage0->SetClip(toolkit::Geometry{{*face}});
    else
        _gridPage0->SetClip(std::nullopt);
    _canvasReflection->SetBackground(HighlightBrush(parameters.Page1ReflectionStartPoint,
                                                    parameters.Page1ReflectionEndPoint, brushOpacity));
    _gridShadow->SetBackground(ShadowBrush(parameters.Page0ShadowStartPoint, parameters.Page0ShadowEndPoint));
}

} // namespace Morvanel::UI::Controls::FlipBook
