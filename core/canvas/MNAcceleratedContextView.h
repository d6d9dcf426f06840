#pragma once

// A scrollable view that draws its own tree of light layers through one accelerated drawing
// context into a paused surface, a frame only when one is asked for.
//
// Frame loop: needsRedisplay and needsRelayout set a flag and schedule, once, both an
// end-of-pass observer and a zero-interval timer on the current run loop; whichever fires
// first relayouts (if asked) and then draws one frame, so every request of a pass collapses
// into one relayout and one frame. The forced forms act at once.
//
// Damage: needsRedisplay (and every forced frame) redraws the whole surface. A layer that
// moves, restacks, hides or changes its content reports the rectangles it covered and covers
// instead (needsRedisplayInRootLayerRect); a frame with only such reports redraws them, each
// widened to whole pixels plus an anti-aliasing margin, as a few separate rectangles (see
// MNAcceleratedContextViewDamageRegion) and leaves the rest of the drawable as it was. Drawables alternate, so each one collects the damage of every frame since it was last
// drawn; one not drawn since the last full frame is drawn whole.
//
// Coordinates are y up (origin bottom left): view points, root-layer points (view point plus
// scroll offset) and each layer's own space. The surface maps points to pixels with the
// backing scale factor.
//
// Window-system events reach the view through the host (see MNAcceleratedContextViewHost and
// the Qt widget): frame size, backing scale factor, being in a window, live resizing, wheel
// events and scroller actions. A frame size or offset that is not a finite usable number is
// refused: nothing is drawn for it and the last good state stays.

#include "core/canvas/MNAcceleratedContextViewDamageRegion.h"
#include "core/canvas/MNAcceleratedContextViewMTKView.h"
#include "core/canvas/OverlayScrollerState.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/RunLoopObserverSlot.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MNAcceleratedContextViewHost;
class MNAcceleratedContextViewRootLayer;
class MNDrawingContextProvider;
class MNMTKViewMetalDrawingContext;

namespace platform {
class Timer;
}

class MNAcceleratedContextView : public platform::Object
{
public:
    static constexpr std::int64_t kMaximumCommandBuffersInFlightBeforeWaiting = 3;
    static constexpr double kLiveScrollEndDelay = 0.25;
    static constexpr double kLinesPerWheelNotch = 10.0;

    // What an anti-aliasing preference value asks of the surface.
    struct AntiAliasing {
        std::uint32_t sampleCount = 1;
        bool fxaa = false;
        bool coverage = false; // edges smoothed by their exact coverage
        friend bool operator==(const AntiAliasing&, const AntiAliasing&) = default;
    };
    // 1 and 2 (two- and four-sample smoothing): one sample, edges smoothed by their exact
    // coverage, which is finer than four samples and costs the same whatever was asked; 3: one
    // sample and FXAA; anything else: one sample without smoothing. Sample counts above one
    // are for surfaces set up by hand.
    static AntiAliasing antiAliasingForValue(std::int64_t value,
                                             const std::function<bool(std::uint32_t)>& supportsSampleCount);

    MNAcceleratedContextView() = default;
    ~MNAcceleratedContextView() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNAcceleratedContextView> create(platform::Size frameSize);
    virtual void initWithFrame(platform::Size frameSize);
    void teardown() override;

    void setHost(MNAcceleratedContextViewHost* host) { m_host = host; }
    MNAcceleratedContextViewHost* host() const { return m_host; }

    // --- Frame loop
    void needsRedisplay();
    void needsRelayout();
    bool isRedisplayPending() const { return m_needsRedisplay; }
    bool isRelayoutPending() const { return m_needsRelayout; }
    bool isCoalescingCallbackScheduled() const;
    // Draws every pixel of the next frame, now.
    void forceSynchronousRedisplay();
    // Lays out and draws now what was asked for and not yet done (nothing when nothing was).
    void displayIfNeeded();
    // Asks for a frame that redraws at least this rectangle (root-layer points); a rectangle
    // that is not finite asks for a full frame.
    void needsRedisplayInRootLayerRect(const platform::Rect& rect);
    // The part of the view (view points) being redrawn: culling and clipping use it. A partial
    // frame draws the layer tree once per damaged rectangle, and this is the current one; the
    // bounds during a full frame.
    platform::Rect redrawRectInView() const;
    // Whether the last frame drawn redrew only part of the drawable, and the rectangles (view
    // points, whole pixels) it redrew then.
    bool lastFrameWasPartial() const { return m_lastFrameWasPartial; }
    const std::vector<platform::Rect>& lastFrameRedrawRectsInView() const { return m_lastFrameRedrawRectsInView; }
    void forceSynchronousRelayout();
    // Base: the root layer spans the scrollable size when scrolling is supported, else the bounds.
    virtual void relayout();
    // Draws one frame into the surface (asked by the surface's draw).
    void drawToInnerMTKView();
    // Frames drawn and frames begun whose commands have not completed.
    std::int64_t framesDrawnCount() const { return m_framesDrawnCount; }
    std::int64_t createdButNotCompletedCommandBuffersCount() const { return m_createdButNotCompletedCommandBuffersCount; }
    std::int64_t relayoutCount() const { return m_relayoutCount; }

    // --- Window-system events (from the host)
    const platform::Rect& bounds() const { return m_bounds; }
    // A frame change: the surface follows, properties are updated and a frame drawn now (or, when
    // the host draws the due frame before showing, asked for).
    // Refused (false) for a size that is not finite and above zero: then nothing is drawn until
    // a usable size comes, and the last good one stays.
    bool setFrameSize(platform::Size size);
    bool isInWindow() const { return m_isInWindow; }
    void setIsInWindow(bool inWindow) { m_isInWindow = inWindow; }
    double backingContentsScaleFactor() const { return m_backingScaleFactor; }
    // The points-to-pixels factor the surface and the layers' bitmaps use (follows the backing
    // factor while the surface exists).
    double contentsScale() const { return m_contentsScale; }
    // A backing change: properties updated and a frame drawn now (or asked for, as for a frame
    // change). Refused for a factor that is
    // not finite and above zero.
    bool setBackingContentsScaleFactor(double factor);
    void viewWillStartLiveResize();
    void viewDidEndLiveResize();
    bool viewIsLiveResizing() const { return m_viewIsLiveResizing; }
    // A wheel event: deltas in points (y up is positive dy scrolling towards the top) or, without
    // precise deltas, in lines.
    void scrollWheel(double deltaX, double deltaY, bool hasPreciseScrollingDeltas);
    bool isCurrentlyLiveScrolling() const { return m_isCurrentlyLiveScrolling; }

    // --- Hooks for subclasses
    virtual bool supportsScrolling() const { return false; }
    virtual bool canBeScrolledWithScrollWheel() const { return true; }
    virtual platform::Rect scrollableBounds() const { return m_bounds; }
    virtual bool shouldUseFXAAPostProcess() const { return true; }
    virtual double flatnessForPathTriangulation() const { return 0.1; }
    virtual void viewFrameDidChange() {}
    virtual void viewDidStartLiveResize() {}
    virtual void viewDidStopLiveResize() {}
    virtual void willBeginLiveScroll() { m_isCurrentlyLiveScrolling = true; }
    virtual void didEndLiveScroll() { m_isCurrentlyLiveScrolling = false; }
    // Called when the frame loop is about to lay out and draw, before it looks at what needs
    // doing: changes the subclass would otherwise hear of later in the same pass can be taken
    // in first, so that they share this frame instead of asking for another one.
    virtual void willRunCoalescedLayoutAndRedisplay() {}

    // --- Scrolling
    platform::Point scrollOffset() const { return m_scrollOffset; }
    platform::Size scrollableSize() const { return m_scrollableSize; }
    // Clamps the offset into [0, scrollable size - bounds size]; refused (false) when a number is
    // not finite or the size is negative.
    bool setScrollOffsetAndScrollableSize(platform::Point offset, platform::Size size);
    // Insets are top, bottom, left, right.
    void scrollRectInRootLayerToVisible(const platform::Rect& rect);
    void scrollRectInRootLayerToVisibleWithInsets(const platform::Rect& rect, float top, float bottom, float left,
                                                  float right);
    void suspendUpdateScrollers();
    void resumeUpdateScrollers();
    void updateScrollers();
    void layoutScrollers();
    const std::shared_ptr<OverlayScrollerState>& horizontalScroller() const { return m_horizontalScroller; }
    const std::shared_ptr<OverlayScrollerState>& verticalScroller() const { return m_verticalScroller; }
    void horizontalScrollerChanged(OverlayScrollerState& sender);
    void verticalScrollerChanged(OverlayScrollerState& sender);
    platform::Point convertViewPointToRootLayer(platform::Point point) const;
    platform::Point convertRootLayerPointToView(platform::Point point) const;

    // --- Surface
    void recreateInnerMTKViewIfNecessary();
    void removeInnerMTKViewToSaveMemory();
    void updateViewProperties();
    const std::shared_ptr<MNAcceleratedContextViewMTKView>& innerMTKView() const { return m_innerMTKView; }
    std::uint32_t sampleCount() const;
    bool usesFXAAPostProcess() const { return m_useFXAAPostProcess; }
    bool smoothsEdgesByCoverage() const { return m_smoothsEdgesByCoverage; }

    bool rendersOpaqueBackground() const { return m_rendersOpaqueBackground; }
    void setRendersOpaqueBackground(bool opaque);

    const std::shared_ptr<MNAcceleratedContextViewRootLayer>& rootLayer() const { return m_rootLayer; }
    const std::shared_ptr<MNDrawingContextProvider>& drawingContextProvider() const { return m_drawingContextProvider; }
    const std::shared_ptr<MNMTKViewMetalDrawingContext>& drawingContext() const { return m_drawingContext; }

private:
    void scheduleRedisplayAndRelayout();
    void redisplayNow();
    // The whole view is redrawn for a change of the window system's: now, or before the host
    // next shows the view.
    void redisplayForWindowChange();
    // One rectangle a partial frame redraws, in view points and in pixels (rows from the top).
    struct RedrawRect {
        platform::Rect inView;
        platform::gpu::ScissorRect pixels;
    };
    // Turns the damage of this frame into the separate rectangles the current drawable must
    // redraw (none: nothing changed); false for a full frame.
    bool takeRedrawRegionForDrawable(const void* drawableKey, std::vector<RedrawRect>& rects);
    void dropDrawableDamage() { m_drawableDamage.clear(); }
    void removeCoalescingCallbacks();
    void layoutAndRedisplayCallback();
    void recreateInnerMTKViewIfNecessaryAndUpdateViewProperties(bool update);
    void initScrolling();
    void reclampScrollOffsetForBounds();
    void preferencesDidChange();

    MNAcceleratedContextViewHost* m_host = nullptr;
    std::shared_ptr<MNAcceleratedContextViewMTKView> m_innerMTKView;
    std::shared_ptr<MNDrawingContextProvider> m_drawingContextProvider;
    std::shared_ptr<MNMTKViewMetalDrawingContext> m_drawingContext;
    // Decremented by completion handlers, which may run on another thread.
    std::shared_ptr<std::atomic<std::int64_t>> m_inFlight = std::make_shared<std::atomic<std::int64_t>>(0);
    std::int64_t m_createdButNotCompletedCommandBuffersCount = 0;
    bool m_rendersOpaqueBackground = true;
    platform::Size m_scrollableSize;
    platform::Point m_scrollOffset;
    bool m_isCurrentlyRelayouting = false;
    bool m_isCurrentlyLiveScrolling = false;
    std::shared_ptr<platform::Timer> m_liveScrollingEndTimerForEvents;
    std::shared_ptr<OverlayScrollerState> m_horizontalScroller;
    std::shared_ptr<OverlayScrollerState> m_verticalScroller;
    std::int64_t m_suspendUpdateScrollersCounter = 0;
    bool m_viewIsLiveResizing = false;
    bool m_useFXAAPostProcess = false;
    bool m_smoothsEdgesByCoverage = true;
    platform::RunLoopObserverSlot m_redisplayAndRelayoutRunLoopObserver;
    std::shared_ptr<platform::Timer> m_redisplayAndRelayoutRunLoopTimer;
    bool m_needsRedisplay = false;
    bool m_needsRelayout = false;
    std::shared_ptr<MNAcceleratedContextViewRootLayer> m_rootLayer;
    bool m_preferencesObserversAdded = false;
    platform::ObserverToken m_retinaPreferenceObserver;
    platform::ObserverToken m_nonRetinaPreferenceObserver;

    platform::Rect m_bounds;
    bool m_hasUsableFrameSize = false;
    bool m_isInWindow = false;
    double m_backingScaleFactor = 1.0;
    double m_contentsScale = 1.0;
    std::int64_t m_framesDrawnCount = 0;
    std::int64_t m_relayoutCount = 0;

    // Damage since the last frame: everything, or the reported rectangles (view points; empty
    // when nothing was reported).
    bool m_damageIsFull = true;
    MNAcceleratedContextViewDamageRegion m_damageInView;
    // Per drawable (its texture): what changed since it was last drawn.
    struct DrawableDamage {
        const void* key = nullptr;
        MNAcceleratedContextViewDamageRegion inView;
    };
    std::vector<DrawableDamage> m_drawableDamage;
    std::optional<platform::Rect> m_partialRedrawRectInView;
    std::vector<platform::Rect> m_lastFrameRedrawRectsInView;
    bool m_lastFrameWasPartial = false;
    bool m_lastFrameUsedFXAA = false;
};
