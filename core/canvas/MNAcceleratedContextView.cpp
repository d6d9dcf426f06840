/*
 * Gathers redraw and layout requests into one run loop callback and draws the root layer's tree
 * into a GPU surface, limited to the damaged parts where possible. Requests set flags, record
 * damage and schedule the callback, which lays out first and then has the inner view draw.
 * drawToInnerMTKView asks takeRedrawRegionForDrawable what the current drawable lacks and walks
 * the tree once per rectangle, or once for a full frame. Size, scale and preference changes pass
 * through updateViewProperties before a frame is requested. initWithFrame comes first, and
 * teardown ends all scheduling.
 */
#include "core/canvas/MNAcceleratedContextView.h"

#include "core/canvas/MNAcceleratedContextViewHost.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/View.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNAcceleratedContextView::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNAcceleratedContextView>("MNAcceleratedContextView", platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextView)

namespace {

// Zero, negative, infinite and NaN sizes all fail, so no caller has to test for them separately.
bool isUsableSize(platform::Size size)
{
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

} // namespace

// Every choice renders with one sample per pixel, so what differs is how edges are smoothed.
// Values 1 and 2 give the same result, and a value outside 1 to 3 turns both kinds of smoothing
// off.
MNAcceleratedContextView::AntiAliasing
MNAcceleratedContextView::antiAliasingForValue(std::int64_t value, const std::function<bool(std::uint32_t)>&)
{
    // Coverage asks nothing of the device, so what it can multisample no longer matters here.
    switch (value) {
    case 1:
    case 2:
        return {1, false, true};
    case 3:
        return {1, true, false};
    default:
        return {1, false, false};
    }
}

MNAcceleratedContextView::~MNAcceleratedContextView() = default;

// Initialisation is a second step because initWithFrame calls shared_from_this(), which works only
// once a shared_ptr owns the view.
std::shared_ptr<MNAcceleratedContextView> MNAcceleratedContextView::create(platform::Size frameSize)
{
    auto view = std::make_shared<MNAcceleratedContextView>();
    view->initWithFrame(frameSize);
    return view;
}

void MNAcceleratedContextView::initWithFrame(platform::Size frameSize)
{
    // An unusable size leaves m_bounds at its default and blocks drawing until setFrameSize brings
    // a usable one.
    m_hasUsableFrameSize = isUsableSize(frameSize);
    if (m_hasUsableFrameSize)
        m_bounds = platform::Rect({0, 0}, frameSize);
    m_drawingContextProvider = MNDrawingContextProvider::create();
    // The cast gives null when the provider returns another kind of context; drawToInnerMTKView
    // then returns without drawing.
    m_drawingContext = std::dynamic_pointer_cast<MNMTKViewMetalDrawingContext>(
        m_drawingContextProvider->newDrawingContextForMTKView());
    if (m_drawingContext)
        m_drawingContext->setCommandBufferLabelAddition("Accelerated View");
    m_rendersOpaqueBackground = true;
    // False skips updateViewProperties here, which would otherwise lay out the scrollers before
    // initScrolling has run.
    recreateInnerMTKViewIfNecessaryAndUpdateViewProperties(false);
    m_rootLayer = std::make_shared<MNAcceleratedContextViewRootLayer>();
    m_rootLayer->initWithView(std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this()));
    initScrolling();

    // The observers hold the view weakly, so a registered preference callback neither keeps it
    // alive nor runs on a destroyed view.
    const std::weak_ptr<MNAcceleratedContextView> weak =
        std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    auto& defaults = MNPreferenceController::userDefaults();
    auto changed = [weak](const platform::Value&) {
        if (auto self = weak.lock())
            self->preferencesDidChange();
    };
    m_retinaPreferenceObserver =
        defaults.addObserverForKey(MondrelPreference_AntiAliasingMethodForRetinaScreens, changed);
    m_nonRetinaPreferenceObserver =
        defaults.addObserverForKey(MondrelPreference_AntiAliasingMethodForNonRetinaScreens, changed);
    m_preferencesObserversAdded = true;
}

// Stops what can call back into the view (observers, run loop callbacks, timer) before letting go
// of what those callbacks use. The root layer goes before the drawing context it is drawn with,
// and the context before its provider. Members are reset as they are torn down, so a second pass
// through these blocks finds nothing left to do.
void MNAcceleratedContextView::teardown()
{
    m_horizontalScroller.reset();
    m_verticalScroller.reset();
    if (m_preferencesObserversAdded) {
        m_retinaPreferenceObserver.remove();
        m_nonRetinaPreferenceObserver.remove();
        m_preferencesObserversAdded = false;
    }
    removeCoalescingCallbacks();
    if (m_liveScrollingEndTimerForEvents) {
        m_liveScrollingEndTimerForEvents->invalidate();
        m_liveScrollingEndTimerForEvents.reset();
    }
    if (m_rootLayer) {
        m_rootLayer->teardown();
        m_rootLayer.reset();
    }
    if (m_drawingContext) {
        m_drawingContext->teardown();
        m_drawingContext.reset();
    }
    if (m_drawingContextProvider) {
        m_drawingContextProvider->teardown();
        m_drawingContextProvider.reset();
    }
    removeInnerMTKViewToSaveMemory();
    m_host = nullptr;
    platform::Object::teardown();
}

// --- Frame loop

void MNAcceleratedContextView::needsRedisplay()
{
    // Set before the early return, so that a frame already pending for a few rectangles becomes a
    // full one.
    m_damageIsFull = true;
    if (m_needsRedisplay)
        return;
    m_needsRedisplay = true;
    scheduleRedisplayAndRelayout();
}

void MNAcceleratedContextView::needsRedisplayInRootLayerRect(const platform::Rect& rect)
{
    // A rectangle with an infinite or NaN edge cannot be tracked as damage, so the whole view is
    // redrawn instead.
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height)) {
        needsRedisplay();
        return;
    }
    // An empty rectangle damages nothing but still asks for a frame, as the caller expects one.
    const bool empty = !(rect.size.width > 0) || !(rect.size.height > 0);
    // Full damage already covers any rectangle, so nothing more is recorded until a frame has
    // taken it. At a vertical scroll offset of 10.4 the shift is ceil(-10.4) = -10, and a
    // rectangle at y = 100 is recorded at 90 in the view.
    if (!m_damageIsFull && !empty) {
        // The same whole-point shift the frame applies to the root layer.
        const platform::Rect inView(rect.origin.x + std::ceil(-static_cast<float>(m_scrollOffset.x)),
                                    rect.origin.y + std::ceil(-static_cast<float>(m_scrollOffset.y)), rect.size.width,
                                    rect.size.height);
        m_damageInView.addRect(inView);
    }
    if (m_needsRedisplay)
        return;
    m_needsRedisplay = true;
    scheduleRedisplayAndRelayout();
}

// Requests made before the callback runs collapse into one layout. No damage is recorded here, so
// a layout alone does not make the callback draw.
void MNAcceleratedContextView::needsRelayout()
{
    if (m_needsRelayout)
        return;
    m_needsRelayout = true;
    scheduleRedisplayAndRelayout();
}

// Sets up two triggers for the same callback, an end-of-pass observer and a zero-delay timer.
// Whichever fires first removes both, so one batch of requests is handled once. A torn-down view
// schedules nothing.
void MNAcceleratedContextView::scheduleRedisplayAndRelayout()
{
    if (isTornDown())
        return;
    const std::weak_ptr<MNAcceleratedContextView> weak =
        std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    auto& loop = platform::RunLoop::main();
    loop.addEndOfPassObserver(m_redisplayAndRelayoutRunLoopObserver, [weak] {
        if (auto self = weak.lock())
            self->layoutAndRedisplayCallback();
    });
    // The timer also fires while a nested loop (a menu, a modal dialog, a drag) keeps the pass
    // from ending.
    if (!m_redisplayAndRelayoutRunLoopTimer || !m_redisplayAndRelayoutRunLoopTimer->isValid())
        m_redisplayAndRelayoutRunLoopTimer = loop.scheduleTimer(0, false, [weak](platform::Timer&) {
            if (auto self = weak.lock())
                self->layoutAndRedisplayCallback();
        });
}

bool MNAcceleratedContextView::isCoalescingCallbackScheduled() const
{
    return m_redisplayAndRelayoutRunLoopObserver.isInstalled() ||
           (m_redisplayAndRelayoutRunLoopTimer && m_redisplayAndRelayoutRunLoopTimer->isValid());
}

void MNAcceleratedContextView::removeCoalescingCallbacks()
{
    platform::RunLoop::invalidateAndRemoveObserver(m_redisplayAndRelayoutRunLoopObserver);
    if (m_redisplayAndRelayoutRunLoopTimer) {
        m_redisplayAndRelayoutRunLoopTimer->invalidate();
        m_redisplayAndRelayoutRunLoopTimer.reset();
    }
}

// Runs the batch: the hook, then layout, then drawing, so that the frame shows the new layout.
// Each flag is cleared before its work starts, so a request made during that work is not lost. A
// redraw asked for during layout is still drawn here, because m_needsRedisplay is read afterwards.
void MNAcceleratedContextView::layoutAndRedisplayCallback()
{
    willRunCoalescedLayoutAndRedisplay();
    removeCoalescingCallbacks();
    if (m_needsRelayout) {
        m_needsRelayout = false;
        forceSynchronousRelayout();
    }
    if (m_needsRedisplay) {
        m_needsRedisplay = false;
        redisplayNow();
    }
}

void MNAcceleratedContextView::forceSynchronousRelayout()
{
    // The callbacks are dropped only when layout was all they were for; with a redraw pending they
    // must stay, or that redraw would never run.
    if (!m_needsRedisplay) {
        removeCoalescingCallbacks();
        m_needsRelayout = false;
    }
    m_isCurrentlyRelayouting = true;
    ++m_relayoutCount;
    relayout();
    m_isCurrentlyRelayouting = false;
}

void MNAcceleratedContextView::forceSynchronousRedisplay()
{
    m_damageIsFull = true;
    redisplayNow();
}

// Does the pending work at once instead of at the end of the pass; without pending work nothing is
// drawn.
void MNAcceleratedContextView::displayIfNeeded()
{
    if (m_needsRedisplay || m_needsRelayout)
        layoutAndRedisplayCallback();
}

// With a host that draws a due frame before showing the window, marking a full frame is enough.
// Otherwise the frame is drawn at once, so the new size or scale does not wait for the run loop.
void MNAcceleratedContextView::redisplayForWindowChange()
{
    if (m_host && m_host->acceleratedContextViewDrawsDueFrameBeforeShowing()) {
        m_damageIsFull = true;
        needsRedisplay();
        return;
    }
    forceSynchronousRedisplay();
}

void MNAcceleratedContextView::redisplayNow()
{
    // The mirror of the test in forceSynchronousRelayout: while a layout is pending the callbacks
    // stay, and so does the redraw flag, so the view is drawn again after that layout.
    if (!m_needsRelayout) {
        removeCoalescingCallbacks();
        m_needsRedisplay = false;
    }
    if (m_innerMTKView)
        m_innerMTKView->draw();
}

// A scrolling view gives the root layer the whole scrollable area, of which the bounds show a
// part; any other view gives it just the bounds.
void MNAcceleratedContextView::relayout()
{
    if (!m_rootLayer)
        return;
    if (supportsScrolling())
        m_rootLayer->setFrame(platform::Rect({0, 0}, m_scrollableSize));
    else
        m_rootLayer->setFrame(platform::Rect({0, 0}, m_bounds.size));
}

void MNAcceleratedContextView::drawToInnerMTKView()
{
    if (!m_isInWindow || !m_hasUsableFrameSize || !(m_bounds.size.width > 0) || !(m_bounds.size.height > 0) ||
        !m_drawingContext || !m_innerMTKView)
        return;
    // Counted only after the checks above, so a skipped frame adds nothing. The completion handler
    // below takes the frame off again.
    m_createdButNotCompletedCommandBuffersCount = ++*m_inFlight;
    ++m_framesDrawnCount;
    const bool fxaa = m_useFXAAPostProcess && shouldUseFXAAPostProcess();
    // Switching the post-process pass on or off changes every edge (and its texture is new).
    if (fxaa != m_lastFrameUsedFXAA)
        m_damageIsFull = true;
    m_lastFrameUsedFXAA = fxaa;
    const auto drawable = m_innerMTKView->metalView()->currentDrawable();
    std::vector<RedrawRect> rects;
    // Without a drawable the damage is not taken: it stays recorded for the next frame, and this
    // frame runs as a full one.
    const bool partial = drawable && takeRedrawRegionForDrawable(drawable->texture().get(), rects);
    // A partial frame with no rectangles means the drawable is already up to date; it gets an
    // empty region and no passes, but is still begun and ended.
    const bool nothingToDraw = partial && rects.empty();
    m_lastFrameWasPartial = partial;
    m_lastFrameRedrawRectsInView.clear();
    std::optional<platform::gpu::ScissorRect> region;
    if (partial) {
        // The targets are loaded and resolved over the rectangles' bounds; only the rectangles
        // are drawn. Pixels between them are left as they are (the multisample and
        // post-process textures hold the latest frame everywhere).
        std::uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;
        // Grows one box around all rectangles: 30 x 40 at (10, 20) and 20 x 20 at (100, 50) give
        // corners (10, 20) and (120, 70), a region of 110 x 50.
        for (const auto& rect : rects) {
            m_lastFrameRedrawRectsInView.push_back(rect.inView);
            x0 = std::min(x0, rect.pixels.x);
            y0 = std::min(y0, rect.pixels.y);
            x1 = std::max(x1, rect.pixels.x + rect.pixels.width);
            y1 = std::max(y1, rect.pixels.y + rect.pixels.height);
        }
        region = rects.empty() ? platform::gpu::ScissorRect{0, 0, 0, 0}
                               : platform::gpu::ScissorRect{x0, y0, x1 - x0, y1 - y0};
    }
    m_drawingContext->setRedrawRegion(region);
    m_drawingContext->setRedrawRects([&] {
        std::vector<platform::gpu::ScissorRect> pixels;
        for (const auto& rect : rects)
            pixels.push_back(rect.pixels);
        return pixels;
    }());
    m_drawingContext->setUsesFXAAPostProcess(fxaa);
    m_drawingContext->beginDrawingToMTKView(m_innerMTKView->metalView());
    m_drawingContext->setFlatnessForPathTriangulation(flatnessForPathTriangulation());
    // Must stay the same rounding as in needsRedisplayInRootLayerRect, or the recorded damage
    // would lie a point away from what is drawn.
    const double tx = std::ceil(-static_cast<float>(m_scrollOffset.x));
    const double ty = std::ceil(-static_cast<float>(m_scrollOffset.y));
    // A full frame is one pass over the tree without a scissor; a partial one is a pass per
    // rectangle, each clipped to it. The rectangles do not overlap, so every pixel is drawn
    // once, as in a full frame.
    const std::size_t passes = partial ? rects.size() : (nothingToDraw ? 0 : 1);
    for (std::size_t pass = 0; pass < passes; ++pass) {
        if (partial)
            m_partialRedrawRectInView = rects[pass].inView;
        else
            m_partialRedrawRectInView.reset();
        m_drawingContext->setScissorRectForDrawCalls(partial ? rects[pass].inView : platform::Rect());
        // Set in every pass, so that each one starts from the scroll shift whatever the pass
        // before left in the context.
        m_drawingContext->setTransform(platform::transformMakeTranslation(tx, ty));
        if (!m_rendersOpaqueBackground) {
            const platform::Rect clear(m_bounds.origin.x + std::round(m_scrollOffset.x),
                                       m_bounds.origin.y + std::round(m_scrollOffset.y), m_bounds.size.width,
                                       m_bounds.size.height);
            m_drawingContext->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                clear, platform::Color::rgb(0, 0, 0, 0), 1.0, 17);
        }
        if (m_rootLayer)
            m_rootLayer->drawLayerAndSubLayersInContext(m_drawingContext.get());
    }
    // Cleared after the last pass, so that redrawRectInView reports the whole bounds outside a
    // partial frame.
    m_partialRedrawRectInView.reset();
    // The count includes this frame, so reaching the maximum does not wait yet; going one above it
    // does.
    const bool wait = *m_inFlight > kMaximumCommandBuffersInFlightBeforeWaiting;
    // The handler captures the shared counter and not the view, so it can still count down after
    // the view is gone.
    const std::shared_ptr<std::atomic<std::int64_t>> inFlight = m_inFlight;
    m_drawingContext->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(
        [inFlight](platform::gpu::CommandBuffer*) { --*inFlight; }, wait);
    m_createdButNotCompletedCommandBuffersCount = *m_inFlight;
}

// Drawables take turns, so each one may lack the changes of several frames. New damage is
// therefore added to every tracked drawable, and only the current one's is taken and cleared. If
// frame 1 goes to drawable A and frame 2 damages R and goes to B, B redraws R now and A still owes
// R when its turn comes. Returns false for a full frame; true with no rectangles means nothing has
// changed.
bool MNAcceleratedContextView::takeRedrawRegionForDrawable(const void* drawableKey, std::vector<RedrawRect>& rects)
{
    const bool full = m_damageIsFull;
    const MNAcceleratedContextViewDamageRegion frameDamage = m_damageInView;
    m_damageIsFull = false;
    m_damageInView.clear();
    // Emptying the list makes every drawable unknown, so each is drawn whole when it next comes
    // up, not just the current one.
    if (full)
        m_drawableDamage.clear();
    else if (!frameDamage.isEmpty())
        for (auto& entry : m_drawableDamage)
            entry.inView.addRegion(frameDamage);
    auto found = std::find_if(m_drawableDamage.begin(), m_drawableDamage.end(),
                              [drawableKey](const DrawableDamage& entry) { return entry.key == drawableKey; });
    if (found == m_drawableDamage.end()) {
        // Unknown contents: drawn whole, tracked from now on.
        if (m_drawableDamage.size() >= 3)
            m_drawableDamage.erase(m_drawableDamage.begin());
        m_drawableDamage.push_back(DrawableDamage{drawableKey, MNAcceleratedContextViewDamageRegion()});
        return false;
    }
    // Copied and then cleared, since the coming frame brings this drawable up to date whether it
    // ends up partial or full.
    const MNAcceleratedContextViewDamageRegion damage = found->inView;
    found->inView.clear();
    rects.clear();
    if (damage.isEmpty())
        return true;
    const auto& surface = *m_innerMTKView->metalView();
    const double scale = surface.contentsScale();
    const double width = surface.drawableWidth();
    const double height = surface.drawableHeight();
    // Whole pixels, widened for anti-aliasing (and for the post-process pass, which reads
    // neighbours). Widened rectangles may overlap again: the region in pixels keeps them apart.
    const double margin = m_useFXAAPostProcess && shouldUseFXAAPostProcess() ? 12 : 2;
    MNAcceleratedContextViewDamageRegion inPixels(1024 * scale * scale);
    // At scale 2 with margin 2, a rectangle 20 x 5 at (10, 10) covers pixels 20 to 60 across and
    // 20 to 30 down, widened to 18 to 62 and 18 to 32. Clamping to the drawable can leave nothing
    // of a rectangle outside the view, which is then dropped.
    for (const auto& rect : damage.rects()) {
        const double x0 = std::max(0.0, std::floor(rect.origin.x * scale) - margin);
        const double y0 = std::max(0.0, std::floor(rect.origin.y * scale) - margin);
        const double x1 = std::min(width, std::ceil((rect.origin.x + rect.size.width) * scale) + margin);
        const double y1 = std::min(height, std::ceil((rect.origin.y + rect.size.height) * scale) + margin);
        if (x1 > x0 && y1 > y0)
            inPixels.addRect(platform::Rect(x0, y0, x1 - x0, y1 - y0));
    }
    // Most of the view: a full frame costs hardly more and skips the bookkeeping.
    if (inPixels.area() > 0.5 * width * height)
        return false;
    for (const auto& rect : inPixels.rects()) {
        const double x0 = rect.origin.x, y0 = rect.origin.y;
        const double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
        // Each rectangle is kept in two forms: in points from the top for the drawing passes, and
        // in pixels with y counted from the opposite edge. In a drawable 400 high, rows 18 to 32
        // become y = 400 - 32 = 368 with height 14.
        rects.push_back({platform::Rect(x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale),
                         platform::gpu::ScissorRect{static_cast<std::uint32_t>(x0),
                                                    static_cast<std::uint32_t>(height - y1),
                                                    static_cast<std::uint32_t>(x1 - x0),
                                                    static_cast<std::uint32_t>(y1 - y0)}});
    }
    return true;
}

// During a partial frame this is the rectangle of the current pass, so its value changes from pass
// to pass; at other times it is the whole view.
platform::Rect MNAcceleratedContextView::redrawRectInView() const
{
    return m_partialRedrawRectInView ? *m_partialRedrawRectInView : platform::Rect({0, 0}, m_bounds.size);
}

// --- Window-system events

bool MNAcceleratedContextView::setFrameSize(platform::Size size)
{
    if (!isUsableSize(size)) {
        // Nothing is drawn until a usable size comes back; the last good one is kept for it.
        m_hasUsableFrameSize = false;
        return false;
    }
    m_hasUsableFrameSize = true;
    m_bounds.size = size;
    if (m_innerMTKView)
        m_innerMTKView->metalView()->setBoundsSize(size.width, size.height);
    updateViewProperties();
    if (supportsScrolling())
        reclampScrollOffsetForBounds();
    viewFrameDidChange();
    redisplayForWindowChange();
    return true;
}

bool MNAcceleratedContextView::setBackingContentsScaleFactor(double factor)
{
    // A factor that is not finite and positive is refused with false; an unchanged one is accepted
    // with true but costs no redraw.
    if (!std::isfinite(factor) || !(factor > 0))
        return false;
    if (factor == m_backingScaleFactor)
        return true;
    m_backingScaleFactor = factor;
    updateViewProperties();
    redisplayForWindowChange();
    return true;
}

// Turns on transaction-bound presenting for as long as the resize lasts; viewDidEndLiveResize must
// follow to turn it off again. Both switch the surface and the flag before they call their hook.
void MNAcceleratedContextView::viewWillStartLiveResize()
{
    if (m_innerMTKView)
        m_innerMTKView->metalView()->setPresentsWithTransaction(true);
    m_viewIsLiveResizing = true;
    viewDidStartLiveResize();
}

void MNAcceleratedContextView::viewDidEndLiveResize()
{
    if (m_innerMTKView)
        m_innerMTKView->metalView()->setPresentsWithTransaction(false);
    m_viewIsLiveResizing = false;
    viewDidStopLiveResize();
}

// The new settings are applied before the redraw is requested, and the redraw is coalesced, so
// changing both preferences in one pass costs one frame.
void MNAcceleratedContextView::preferencesDidChange()
{
    updateViewProperties();
    needsRedisplay();
}

void MNAcceleratedContextView::setRendersOpaqueBackground(bool opaque)
{
    if (opaque == m_rendersOpaqueBackground)
        return;
    // The background is part of every pixel, so the change needs a full frame and not just some
    // damage.
    m_rendersOpaqueBackground = opaque;
    needsRedisplay();
}

// --- Surface

void MNAcceleratedContextView::recreateInnerMTKViewIfNecessary()
{
    recreateInnerMTKViewIfNecessaryAndUpdateViewProperties(true);
}

void MNAcceleratedContextView::recreateInnerMTKViewIfNecessaryAndUpdateViewProperties(bool update)
{
    // An existing surface is kept, which lets callers ask for one without checking first.
    if (m_innerMTKView)
        return;
    auto surface = std::make_shared<platform::gpu::View>(MNDrawingContextProvider::metalDevice());
    surface->setBoundsSize(m_bounds.size.width, m_bounds.size.height);
    surface->setContentsScale(m_contentsScale);
    const std::weak_ptr<MNAcceleratedContextView> weak =
        std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    // The host is looked up when a drawable is presented, not when the handler is made, so a host
    // set later is used and a cleared one is skipped.
    surface->setPresentHandler([weak](platform::gpu::Drawable& drawable) {
        auto self = weak.lock();
        if (self && self->m_host)
            self->m_host->acceleratedContextViewDidPresentDrawable(drawable);
    });
    m_innerMTKView = std::make_shared<MNAcceleratedContextViewMTKView>(std::move(surface), weak);
    if (update)
        updateViewProperties();
}

void MNAcceleratedContextView::removeInnerMTKViewToSaveMemory()
{
    if (!m_innerMTKView)
        return;
    m_innerMTKView->teardown();
    m_innerMTKView.reset();
    // The entries are keyed by texture addresses of the surface just removed. A new surface could
    // reuse an address, and its texture would then pass for one with known contents.
    m_drawableDamage.clear();
    m_damageIsFull = true;
}

std::uint32_t MNAcceleratedContextView::sampleCount() const
{
    return m_innerMTKView ? m_innerMTKView->metalView()->sampleCount() : 1;
}

// Brings the surface, the drawing context and the layout in line with the current scale, bounds
// and preferences. backingChanged gathers every change that makes existing pixels stale, so that a
// full redraw is marked and the root layer is told once, at the end. No frame is requested here;
// that is left to the caller.
void MNAcceleratedContextView::updateViewProperties()
{
    bool backingChanged = false;
    // Both the surface's scale and the recorded one are checked, so a difference in either brings
    // them back together. Without a surface the recorded scale stays as it is.
    if (m_innerMTKView && (m_innerMTKView->metalView()->contentsScale() != m_backingScaleFactor ||
                           m_contentsScale != m_backingScaleFactor)) {
        m_innerMTKView->metalView()->setContentsScale(m_backingScaleFactor);
        m_contentsScale = m_backingScaleFactor;
        backingChanged = true;
    }
    if (m_innerMTKView) {
        const double scale = m_innerMTKView->metalView()->contentsScale();
        // An empty size is not passed on, so the surface keeps its last usable one.
        if (m_bounds.size.width * scale > 0 && m_bounds.size.height * scale > 0)
            m_innerMTKView->metalView()->setBoundsSize(m_bounds.size.width, m_bounds.size.height);
    }
    // A factor of 1 reads the non-Retina preference; anything above it, such as 1.5 or 2, reads
    // the Retina one.
    const char* key = m_backingScaleFactor > 1 ? MondrelPreference_AntiAliasingMethodForRetinaScreens
                                               : MondrelPreference_AntiAliasingMethodForNonRetinaScreens;
    const std::int64_t value = MNPreferenceController::userDefaults().integerForKey(key);
    const auto device = MNDrawingContextProvider::metalDevice();
    const AntiAliasing antiAliasing = antiAliasingForValue(
        value, [&device](std::uint32_t count) { return device && device->supportsTextureSampleCount(count); });
    if (m_innerMTKView && m_innerMTKView->metalView()->sampleCount() != antiAliasing.sampleCount) {
        m_innerMTKView->metalView()->setSampleCount(antiAliasing.sampleCount);
        backingChanged = true;
    }
    // Does not set backingChanged: drawToInnerMTKView notices the switch itself by comparing with
    // the last frame, and marks a full one.
    m_useFXAAPostProcess = antiAliasing.fxaa;
    if (m_smoothsEdgesByCoverage != antiAliasing.coverage) {
        m_smoothsEdgesByCoverage = antiAliasing.coverage;
        backingChanged = true;
    }
    // Passed on every time, changed or not, so the context always matches the preference just
    // read.
    if (m_drawingContext)
        m_drawingContext->setSmoothsEdgesByCoverage(m_smoothsEdgesByCoverage);
    relayout();
    layoutScrollers();
    if (backingChanged)
        m_damageIsFull = true;
    // Told last, when the scale, the smoothing and the layout are all in place for the layers to
    // read.
    if (backingChanged && m_rootLayer)
        m_rootLayer->viewDidChangeBackingProperties();
}
