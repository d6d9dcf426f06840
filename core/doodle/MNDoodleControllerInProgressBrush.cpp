/*
 * Gathers the samples of one stroke, keeps its refinement settings and passes changes on to its
 * delegates. Samples enter through the two add methods, which drop unusable ones and invalidate
 * the cached outlines; ending the live phase rebuilds the shape states from them. The refinement
 * setters share a pattern: return when nothing changes, store the value, save it if it outlasts
 * the stroke, rebuild, then notify. The point-stream helpers work only on their arguments,
 * smoothing pen values along the arc length or carrying them over to new locations.
 */
#include "core/doodle/MNDoodleControllerInProgressBrush.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::Point;

namespace {

platform::Value storedValue(std::string_view key)
{
    return platform::UserDefaults::standard().objectForKey(MNDoodleControllerInProgressBrush::userDefaultsKeyForKey(key));
}

void saveValue(const platform::Value& value, std::string_view key)
{
    platform::UserDefaults::standard().setObjectForKey(value, MNDoodleControllerInProgressBrush::userDefaultsKeyForKey(key));
}

// The stored type decides: a bool is taken as it is, a number counts as true unless it is 0, and a
// value of another kind gives the fallback.
bool storedFlag(std::string_view key, bool fallback)
{
    const platform::Value value = storedValue(key);
    if (const bool* b = value.asBool())
        return *b;
    if (const std::int64_t* i = value.asInt64())
        return *i != 0;
    if (const double* d = value.asDouble())
        return *d != 0;
    return fallback;
}

// A defaults file may hold anything: the smoothing amounts stay in 0 ... 1.
double storedAmount(std::string_view key, double fallback)
{
    const platform::Value value = storedValue(key);
    double stored = fallback;
    if (const double* d = value.asDouble())
        stored = *d;
    else if (const std::int64_t* i = value.asInt64())
        stored = double(*i);
    // Finiteness is tested first because std::clamp lets a NaN through. A stored 1.7 becomes 1,
    // while an infinity gives the fallback.
    return std::isfinite(stored) ? std::clamp(stored, 0.0, 1.0) : fallback;
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The weighted sums of one side of a point, as the tent of half-width `length` weighs them.
struct SideSums {
    // The sums leave out the point itself; the caller adds it with weight 1.
    double pressure = 0, altitude = 0, weight = 0;
    // Summed as a vector rather than an angle, so directions on either side of the 0/360 degree
    // seam average correctly and opposite ones cancel.
    Point azimuth;
};

// `along[k]` is the arc length from the first point to point k; `closing` the length of the
// segment from the last point back to the first.
SideSums smoothedSide(std::size_t index, const MNDoodleControllerInProgressBrushPointList& points,
                      const std::vector<double>& along, double closing, bool closed, bool forward, double length)
{
    SideSums sums;
    // The negated comparison also catches a NaN length. Empty sums leave the point with its own
    // values, and the division by length further down never sees 0.
    if (!(length > 0))
        return sums;
    const auto n = std::int64_t(points.size());
    std::int64_t i = std::int64_t(index);
    double walked = 0;
    std::int64_t wraps = 0;
    // The step limit bounds the work per point when many samples are crowded within the smoothing
    // length.
    for (int step = 0; step < 10000; ++step) {
        const std::int64_t from = i;
        i += forward ? 1 : -1;
        if (i < 0 || i >= n) {
            // An open stroke ends at its first or last point. A closed one runs on around, and the
            // wrap limit ends the walk when the points lie so close together that the length is
            // hardly ever used up.
            if (!closed || ++wraps > 1000)
                break;
            // Index -1 becomes n - 1 and index n becomes 0. The step across the seam has no entry
            // in `along`, so its length comes from `closing`.
            i = (i + n) % n;
            walked += closing;
        } else {
            // The absolute value serves both directions, since `along` falls when walking
            // backwards.
            walked += std::fabs(along[std::size_t(i)] - along[std::size_t(from)]);
        }
        if (walked >= length)
            break;
        const auto& q = *points[std::size_t(i)];
        // The weight drops linearly with the distance walked: with a length of 10, neighbours 4
        // and 8 units away weigh 0.6 and 0.2, and one at 10 has already ended the loop.
        const double t = std::clamp(1 - walked / length, 0.0, 1.0);
        sums.pressure += t * q.originalPressure;
        sums.altitude += t * q.originalAltitudeAngle;
        sums.azimuth.x += t * q.originalAzimuthVector.x;
        sums.azimuth.y += t * q.originalAzimuthVector.y;
        sums.weight += t;
    }
    return sums;
}

} // namespace

const platform::ClassInfo& MNDoodleControllerInProgressBrush::classInfo()
{
    using T = MNDoodleControllerInProgressBrush;
    // A function-local static, so the registration runs once, on the first call. Properties and
    // actions are registered under these strings, so renaming a C++ method does not change the
    // registered name.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerInProgressBrush", platform::Object::classInfo())
            .property("smoothing", &T::smoothing, &T::setSmoothing)
            .property("penPressureAndOrientationSmoothing", &T::penPressureAndOrientationSmoothing,
                      &T::setPenPressureAndOrientationSmoothing)
            .property("adjustPointsTryToClosePath", &T::adjustPointsTryToClosePath, &T::setAdjustPointsTryToClosePath)
            .property("automaticallyGuessShapes", &T::automaticallyGuessShapes, &T::setAutomaticallyGuessShapes)
            .property("selectedShapeGuessType", &T::selectedShapeGuessType, &T::setSelectedShapeGuessType)
            .action("beginDistortStroke", &T::beginDistortStroke)
            .action("resetAndEndDistortStroke", &T::resetAndEndDistortStroke)
            .registerClass();
    return info;
}

MNDoodleControllerInProgressBrush::~MNDoodleControllerInProgressBrush()
{
    // The call is harmless after an explicit teardown, which the flag tested there turns into an
    // early return.
    teardown();
}

// Fills the members directly instead of through the setters, so creating a brush neither writes
// the defaults back nor triggers rebuilds and notices. The fallbacks repeat the initial values of
// the members.
std::shared_ptr<MNDoodleControllerInProgressBrush>
MNDoodleControllerInProgressBrush::initWithBrushTool(const std::shared_ptr<MNDoodleControllerBaseBrushTool>& tool)
{
    auto brush = std::make_shared<MNDoodleControllerInProgressBrush>();
    brush->m_brushTool = tool;
    brush->m_automaticallyGuessShapes = storedFlag("automaticallyGuessShapes", true);
    brush->m_adjustPointsTryToClosePath = storedFlag("adjustPointsTryToClosePath", true);
    brush->m_smoothing = storedAmount("smoothing", 0.75);
    brush->m_penPressureAndOrientationSmoothing = storedAmount("penPressureAndOrientationSmoothing", 0.5);
    return brush;
}

void MNDoodleControllerInProgressBrush::teardown()
{
    // The exchange reads and sets the flag in one step, so the body runs at most once, even if
    // teardown is called again from within it.
    if (m_hasBeenTeardowned.exchange(true))
        return;
    if (m_brushTool) {
        // Only a brush shown after its stroke is a delegate of its tool.
        const auto self = weak_from_this().lock();
        // During destruction the weak pointer can no longer be locked, so a brush that was not
        // torn down earlier skips the removal.
        if (self)
            m_brushTool->removeDelegate(std::dynamic_pointer_cast<MNDoodleControllerBaseToolDelegate>(self));
        m_brushTool.reset();
    }
    m_initialBrushPoints.clear();
    m_unalteredState.reset();
    m_adjustedBrushPoints.clear();
    m_hasAdjustedBrushPoints = false;
    m_delegates.clear();
    invalidateCachedPaths();
    // These lists outlive ordinary invalidations so that unchanged pieces can be reused; they
    // therefore have to be cleared separately here.
    m_previousMainOutlinePiecesForLiveUpdates.clear();
    m_previousAuxilliaryPathDescriptorsForLiveUpdates.clear();
    // Stopped after the invalidation, so that a timer pending at that point is removed as well.
    stopFinalPathTimer();
    platform::Object::teardown();
}

// --- Samples ----------------------------------------------------------------------------------

MNDoodleControllerInProgressBrushPointPointer MNDoodleControllerInProgressBrush::brushPointFromInput(
    Point location, double pressure, double altitudeAngle, Point azimuthVector)
{
    auto point = std::make_shared<MNDoodleControllerInProgressBrushPoint>();
    point->location = location;
    // A pressure that is no number stays so: such a sample is dropped when added.
    point->originalPressure = std::isfinite(pressure) ? std::clamp(pressure, 0.0, 1.0) : pressure;
    // Limited to 0 (flat) up to a quarter turn (upright).
    point->originalAltitudeAngle = std::isfinite(altitudeAngle) ? std::clamp(altitudeAngle, 0.0, std::numbers::pi / 2)
                                                                : std::numbers::pi / 2;
    Point azimuth = std::isfinite(azimuthVector.x) && std::isfinite(azimuthVector.y) ? azimuthVector : Point();
    const double length = std::hypot(azimuth.x, azimuth.y);
    // Only vectors that are too long are scaled, which keeps their direction: (3, 4) becomes (0.6,
    // 0.8). Shorter ones keep their length.
    if (length > 1)
        azimuth = Point(azimuth.x / length, azimuth.y / length);
    point->originalAzimuthVector = azimuth;
    // The smoothed values start equal to the sampled ones, so the point is usable before a
    // smoothing pass has run over it.
    point->smoothedPressure = point->originalPressure;
    point->smoothedAltitudeAngle = point->originalAltitudeAngle;
    point->smoothedAzimuthVector = point->originalAzimuthVector;
    return point;
}

// Walks from the tool through its controller to the canvas; if a link is missing, the factor is 1
// and screen and document distances are taken as equal.
double MNDoodleControllerInProgressBrush::zoomFactor() const
{
    if (m_brushTool)
        if (const auto controller = m_brushTool->doodleController())
            if (const auto canvas = controller->canvasView())
                return canvas->zoomFactor();
    return 1;
}

namespace {

// A sample without a place or a pressure would reach the tips and the union as NaN.
bool isUsableSample(const MNDoodleControllerInProgressBrushPointPointer& point)
{
    return point && std::isfinite(point->location.x) && std::isfinite(point->location.y) &&
           std::isfinite(point->originalPressure);
}

} // namespace

void MNDoodleControllerInProgressBrush::addInitialBrushPoint(const MNDoodleControllerInProgressBrushPointPointer& point)
{
    if (!isUsableSample(point))
        return;
    // A full list goes through the collapsing variant, which merges at the limit whatever the
    // distance, so the size stays at the maximum.
    if (m_initialBrushPoints.size() >= kMaximumSampleCount) {
        addInitialBrushPointAndCollapseVeryNearLastPoint(point, true);
        return;
    }
    m_initialBrushPoints.push_back(point);
    invalidateCachedPaths();
}

void MNDoodleControllerInProgressBrush::addInitialBrushPointAndCollapseVeryNearLastPoint(
    const MNDoodleControllerInProgressBrushPointPointer& point, bool collapse)
{
    if (!isUsableSample(point))
        return;
    // The first sample has no predecessor to merge with, and back() on an empty list would be
    // undefined.
    if (m_initialBrushPoints.empty()) {
        m_initialBrushPoints.push_back(point);
        invalidateCachedPaths();
        return;
    }
    const auto last = m_initialBrushPoints.back();
    const double zoom = zoomFactor();
    bool merge = false;
    if (collapse && zoom > 0) {
        // Three screen points in document units: at zoom 2 the threshold is 1.5, at zoom 0.5 it is
        // 6.
        double threshold = 3 / zoom;
        if (point->originalPressure > 0 && last->originalPressure > 0) {
            const double size = m_brushTool ? m_brushTool->size() : 0;
            // The smaller of the two tips scales the threshold. With size 10 and pressures 0.5 and
            // 1 the factor is 5 / 30, so at zoom 1 samples merge below 0.5 units. Without a tool
            // the factor is 0 and the unscaled threshold stays.
            const double f = std::min(size * last->originalPressure, size * point->originalPressure) / 30;
            if (f > 0)
                threshold *= f;
        }
        merge = threshold > 0 && distance(last->location, point->location) < threshold;
    }
    // A runaway stroke stops growing: later samples collapse onto the last one.
    if (m_initialBrushPoints.size() >= kMaximumSampleCount)
        merge = true;
    if (merge) {
        // The new sample replaces the last one but takes over its location, so a series of tiny
        // moves is measured from where the cluster began and cannot creep along unnoticed.
        // Orientation comes from the newer sample, pressure from the stronger one. The caller's
        // point object is changed by this.
        point->location = last->location;
        point->originalPressure = std::max(point->originalPressure, last->originalPressure);
        m_initialBrushPoints.pop_back();
    }
    m_initialBrushPoints.push_back(point);
    invalidateCachedPaths();
}

// Dropping the adjusted points makes adjustedBrushPoints() return null, so results of an earlier
// analysis are not taken for the growing stroke.
void MNDoodleControllerInProgressBrush::beginLiveUpdates()
{
    m_isInLiveUpdates = true;
    m_adjustedBrushPoints.clear();
    m_hasAdjustedBrushPoints = false;
}

void MNDoodleControllerInProgressBrush::endLiveUpdates()
{
    // Cleared before the rebuild, so that the rebuild already sees the stroke as finished.
    m_isInLiveUpdates = false;
    rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    // The dictionaries are derived from other state, so there is no single assignment to bracket;
    // the pair merely tells observers to read them again after the rebuild.
    willChangeValueForKey(kPropertyEditDictionariesKey);
    didChangeValueForKey(kPropertyEditDictionariesKey);
}

bool MNDoodleControllerInProgressBrush::isValid() const
{
    if (m_initialBrushPoints.empty())
        return false;
    // A stroke of more than 6 samples counts however light it is; a shorter one, such as a dot,
    // needs at least one sample pressed harder than 0.01.
    if (m_initialBrushPoints.size() > 6)
        return true;
    return std::any_of(m_initialBrushPoints.begin(), m_initialBrushPoints.end(),
                       [](const auto& p) { return p->originalPressure > 0.01; });
}

// Measures the open polyline: the way from the last point back to the first is not included, and
// fewer than two points give 0.
double MNDoodleControllerInProgressBrush::lengthOfBrushPointsInArray(const PointList& points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += distance(points[i - 1]->location, points[i]->location);
    return length;
}

// --- Refinements -------------------------------------------------------------------------------

std::string MNDoodleControllerInProgressBrush::userDefaultsKeyForKey(std::string_view key)
{
    return "DoodleInProgressBrush_" + std::string(key);
}

void MNDoodleControllerInProgressBrush::notifyDelegates()
{
    for (const auto& delegate : delegates()) // a copy: a delegate may remove itself
        delegate->configurationOfInProgressBrushHasBeenChanged(*this);
}

// The order matters: the shape is rebuilt first, so that property observers and delegates, who may
// read it at once, find the new state.
void MNDoodleControllerInProgressBrush::settingsChanged(bool rebuild, bool delegateCall, bool changeNotice)
{
    if (rebuild)
        rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    if (changeNotice) {
        willChangeValueForKey(kPropertyEditDictionariesKey);
        didChangeValueForKey(kPropertyEditDictionariesKey);
    }
    if (delegateCall)
        notifyDelegates();
}

void MNDoodleControllerInProgressBrush::setAutomaticallyGuessShapes(bool guess)
{
    if (guess == m_automaticallyGuessShapes)
        return;
    m_automaticallyGuessShapes = guess;
    saveValue(platform::Value(guess), "automaticallyGuessShapes");
    // The flag is changed before the rebuild below, which can then take it into account. With the
    // split type selected it stays as it is.
    if (guess) {
        if (m_selectedShapeGuessType != kShapeGuessTypeSplitStraightsAndCurvesAndEdges)
            m_hasAlreadyAutoSelectSelectedShapeGuessType = false;
    } else if (m_selectedShapeGuessType != kShapeGuessTypeUnaltered) {
        // Assigned directly, because the setter would start a rebuild and notices of its own
        // before the ones below.
        m_selectedShapeGuessType = kShapeGuessTypeUnaltered;
    }
    settingsChanged(true, false, true);
    notifyDelegates();
}

void MNDoodleControllerInProgressBrush::setAdjustPointsTryToClosePath(bool close)
{
    if (close == m_adjustPointsTryToClosePath)
        return;
    m_adjustPointsTryToClosePath = close;
    saveValue(platform::Value(close), "adjustPointsTryToClosePath");
    rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    // Delegates hear of this change before the property observers do, the reverse of the order in
    // settingsChanged.
    notifyDelegates();
    willChangeValueForKey(kPropertyEditDictionariesKey);
    didChangeValueForKey(kPropertyEditDictionariesKey);
}

void MNDoodleControllerInProgressBrush::setSmoothing(double smoothing)
{
    // A value that is not finite is replaced by the current one and so ends at the comparison
    // below, with nothing saved or rebuilt.
    smoothing = std::isfinite(smoothing) ? std::clamp(smoothing, 0.0, 1.0) : m_smoothing;
    if (smoothing == m_smoothing)
        return;
    m_smoothing = smoothing;
    saveValue(platform::Value(smoothing), "smoothing");
    settingsChanged(true, true, false);
}

void MNDoodleControllerInProgressBrush::setPenPressureAndOrientationSmoothing(double smoothing)
{
    smoothing = std::isfinite(smoothing) ? std::clamp(smoothing, 0.0, 1.0) : m_penPressureAndOrientationSmoothing;
    if (smoothing == m_penPressureAndOrientationSmoothing)
        return;
    m_penPressureAndOrientationSmoothing = smoothing;
    saveValue(platform::Value(smoothing), "penPressureAndOrientationSmoothing");
    // As with setSmoothing, the delegates are called but no property notice is sent for the
    // dictionaries.
    settingsChanged(true, true, false);
}

void MNDoodleControllerInProgressBrush::setSelectedShapeGuessType(std::int32_t type)
{
    // The range test relies on the type constants being consecutive, from 0 for unaltered to 3 for
    // ellipse; a type added at the end needs a new upper bound here.
    if (type < kShapeGuessTypeUnaltered || type > kShapeGuessTypeEllipse || type == m_selectedShapeGuessType)
        return;
    m_selectedShapeGuessType = type;
    // Nothing is written to the defaults, because the type belongs to this stroke alone.
    settingsChanged(true, true, true);
}

void MNDoodleControllerInProgressBrush::saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    if (!undoManager)
        return;
    using T = MNDoodleControllerInProgressBrush;
    // The values are captured now, so undo brings back the state at the time of this call. It goes
    // through the setters, which also save to the defaults, rebuild and notify, but return early
    // for a setting that has not changed.
    undoManager->registerUndo(*this, [v = m_smoothing](T& t) { t.setSmoothing(v); });
    undoManager->registerUndo(*this, [v = m_penPressureAndOrientationSmoothing](T& t) {
        t.setPenPressureAndOrientationSmoothing(v);
    });
    undoManager->registerUndo(*this, [v = m_adjustPointsTryToClosePath](T& t) { t.setAdjustPointsTryToClosePath(v); });
}

// --- Delegates --------------------------------------------------------------------------------

void MNDoodleControllerInProgressBrush::addDelegate(const std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>& delegate)
{
    // Expired entries are removed whenever a delegate is added, which keeps the list from filling
    // up with dead references. Null and already registered delegates are ignored.
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    if (delegate && std::none_of(m_delegates.begin(), m_delegates.end(),
                                 [&](const auto& weak) { return weak.lock() == delegate; }))
        m_delegates.push_back(delegate);
}

void MNDoodleControllerInProgressBrush::removeDelegate(
    const std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>& delegate)
{
    // Compares live objects and drops dead entries in the same pass.
    std::erase_if(m_delegates, [&](const auto& weak) {
        const auto live = weak.lock();
        return !live || live == delegate;
    });
}

// The returned strong references keep each delegate alive while the caller goes through the list,
// even if its last other owner lets go during a callback.
std::vector<std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>> MNDoodleControllerInProgressBrush::delegates() const
{
    std::vector<std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>> live;
    live.reserve(m_delegates.size());
    for (const auto& weak : m_delegates)
        if (auto delegate = weak.lock())
            live.push_back(std::move(delegate));
    return live;
}

void MNDoodleControllerInProgressBrush::configurationOfToolHasBeenChanged(MNDoodleControllerBaseTool&)
{
    // Rebuilt before the delegates are told, so that they do not read a shape made with the old
    // tool settings.
    rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    notifyDelegates();
}

std::optional<bool> MNDoodleControllerInProgressBrush::shouldDisplayPenOrientationSettingsForTool(MNDoodleControllerBaseTool&)
{
    return m_hasAnyAltitudeOrOrientationInformation;
}

std::optional<bool> MNDoodleControllerInProgressBrush::shouldDisplayPenPressureSettingsForTool(MNDoodleControllerBaseTool&)
{
    // Both bounds are exclusive: an average of 0.4 shows the settings, while 0, which is also the
    // initial value, and 1 hide them.
    return m_averagePressureInUnalteredState > 0 && m_averagePressureInUnalteredState < 1;
}

// The adjusted points are built before the brush registers with its tool. Registration needs the
// brush to be owned by a shared_ptr, since shared_from_this() throws otherwise.
// didRemoveFromDoodleControllerAsInProgressBrush is the counterpart.
void MNDoodleControllerInProgressBrush::didAddToDoodleControllerAsInProgressBrush()
{
    rebuildAdjustedPointsFromSelectedStateType();
    if (m_brushTool)
        m_brushTool->addDelegate(std::dynamic_pointer_cast<MNDoodleControllerBaseToolDelegate>(shared_from_this()));
}

void MNDoodleControllerInProgressBrush::didRemoveFromDoodleControllerAsInProgressBrush()
{
    if (m_brushTool)
        m_brushTool->removeDelegate(std::dynamic_pointer_cast<MNDoodleControllerBaseToolDelegate>(shared_from_this()));
}

// --- Point streams -------------------------------------------------------------------------------

void MNDoodleControllerInProgressBrush::calculateSmoothPressureAndOrientationInBrushPoints(const PointList& points,
                                                                                        bool closed,
                                                                                        double lengthToSmooth)
{
    // One point has no neighbours to average with, so its sampled values are copied.
    if (points.size() < 2) {
        for (const auto& p : points) {
            p->smoothedPressure = p->originalPressure;
            p->smoothedAltitudeAngle = p->originalAltitudeAngle;
            p->smoothedAzimuthVector = p->originalAzimuthVector;
        }
        return;
    }
    // Running lengths let the walk on either side take each step's distance by subtraction instead
    // of computing a square root every time.
    std::vector<double> along(points.size(), 0);
    for (std::size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + distance(points[i - 1]->location, points[i]->location);
    const double closing = distance(points.back()->location, points.front()->location);
    // The sums read only the sampled values, so one pass can write the smoothed ones.
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto& p = *points[i];
        const SideSums back = smoothedSide(i, points, along, closing, closed, false, lengthToSmooth);
        const SideSums ahead = smoothedSide(i, points, along, closing, closed, true, lengthToSmooth);
        // The leading 1 is the point's own weight, so the divisor cannot be 0. With a pressure of
        // 1, a length of 10 and a neighbour of pressure 0.4 at distance 5 on each side, the result
        // is (0.2 + 0.2 + 1) / 2 = 0.7.
        const double w = 1 + back.weight + ahead.weight;
        p.smoothedPressure = (back.pressure + ahead.pressure + p.originalPressure) / w;
        p.smoothedAltitudeAngle = (back.altitude + ahead.altitude + p.originalAltitudeAngle) / w;
        p.smoothedAzimuthVector = Point((back.azimuth.x + ahead.azimuth.x + p.originalAzimuthVector.x) / w,
                                        (back.azimuth.y + ahead.azimuth.y + p.originalAzimuthVector.y) / w);
    }
}

// Matches the two polylines by the fraction of their length covered, since the state may have
// other points and another total length than the samples. The result has one new point per state
// location, in the same order. Only the sampled values are carried over; the smoothed ones are not
// set here.
MNDoodleControllerInProgressBrush::PointList
MNDoodleControllerInProgressBrush::generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(
    const MNGeometryAnalysisStatePointer& state, const PointList& samples)
{
    PointList made;
    if (samples.empty() || !state)
        return made;
    // Relative arc-length positions of the samples.
    std::vector<double> u(samples.size(), 0);
    const double total = lengthOfBrushPointsInArray(samples);
    // If the samples all lie on one spot, their positions stay 0, which avoids dividing by 0.
    if (total > 0) {
        double walked = 0;
        for (std::size_t k = 1; k < samples.size(); ++k) {
            walked += distance(samples[k - 1]->location, samples[k]->location);
            u[k] = walked / total;
        }
    }
    const std::vector<Point> locations = state->pointsVector();
    double stateTotal = 0;
    for (std::size_t j = 1; j < locations.size(); ++j)
        stateTotal += distance(locations[j - 1], locations[j]);
    double stateWalked = 0;
    std::size_t k = 0; // u grows, and so does v: the search resumes where it stopped
    made.reserve(locations.size());
    for (std::size_t j = 0; j < locations.size(); ++j) {
        if (j > 0)
            stateWalked += distance(locations[j - 1], locations[j]);
        // A state without length puts its points at 0, so they take the values of the first
        // sample.
        const double v = stateTotal > 0 ? stateWalked / stateTotal : 0;
        auto point = std::make_shared<MNDoodleControllerInProgressBrushPoint>();
        point->location = locations[j];
        // Stops at the first sample at or beyond v. Resuming from the last k makes the whole
        // transfer linear in the two point counts.
        while (k < samples.size() && u[k] < v)
            ++k;
        if (k < samples.size()) {
            const auto& g = *samples[k];
            if (k > 0) {
                const auto& h = *samples[k - 1];
                const double den = u[k] - u[k - 1];
                // Here u[k - 1] < v <= u[k], so f runs from just above 0 to 1. With samples at
                // 0.25 and 1, pressures 0.4 and 1, and v = 0.5, f is 1/3 and the pressure 0.6.
                const double f = den > 0 ? (v - u[k - 1]) / den : 0;
                point->originalPressure = f * g.originalPressure + (1 - f) * h.originalPressure;
                point->originalAltitudeAngle = f * g.originalAltitudeAngle + (1 - f) * h.originalAltitudeAngle;
                point->originalAzimuthVector = Point(f * g.originalAzimuthVector.x + (1 - f) * h.originalAzimuthVector.x,
                                                     f * g.originalAzimuthVector.y + (1 - f) * h.originalAzimuthVector.y);
            } else {
                // k is still 0 only at the very start, where v is 0 and there is no earlier sample
                // to blend with.
                point->originalPressure = g.originalPressure;
                point->originalAltitudeAngle = g.originalAltitudeAngle;
                point->originalAzimuthVector = g.originalAzimuthVector;
            }
        } else if (samples.size() == 1) {
            // A lone sample sits at position 0, so a larger v runs past it; its values then hold
            // for the rest of the outline.
            point->originalPressure = samples[0]->originalPressure;
            point->originalAltitudeAngle = samples[0]->originalAltitudeAngle;
            point->originalAzimuthVector = samples[0]->originalAzimuthVector;
        } else {
            point->originalPressure = 1;
            point->originalAltitudeAngle = std::numbers::pi / 2;
            point->originalAzimuthVector = Point();
        }
        made.push_back(point);
    }
    return made;
}

// --- Distortion ---------------------------------------------------------------------------------

void MNDoodleControllerInProgressBrush::setDistortionQuadrilateral(const platform::Rect& rect, Point topLeft,
                                                                   Point topRight, Point bottomLeft, Point bottomRight)
{
    // The rectangle and the corners are replaced together, so the corners are not left paired with
    // the bounds of other points.
    m_adjustedPointsRect = rect;
    m_currentTopLeftHandlePosition = topLeft;
    m_currentTopRightHandlePosition = topRight;
    m_currentBottomLeftHandlePosition = bottomLeft;
    m_currentBottomRightHandlePosition = bottomRight;
    // Marks the corners as placed. Whether the handles are shown is a separate flag, which stays
    // as it is.
    m_handlePositionsHaveBeenInitiallyAssigned = true;
    // Only cached outlines are discarded; the adjusted points themselves are not rebuilt by this
    // call.
    invalidateCachedPaths();
}
