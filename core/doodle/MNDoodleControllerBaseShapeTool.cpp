/*
 * Turns one set of brush settings into outlines, polygons, hit tests and a pointer preview. The
 * setters share one path: return if nothing changed, wrap the change in key-value notices, save
 * it, then drop the cached outline and tell the delegates. One transform places the plain circle
 * or square, and the path and polygon functions both use it, so preview, hit tests and polygons
 * agree. Hit tests run against an outline built around (0, 0) and move the tested points to it, so
 * one cached outline serves every brush position.
 */
#include "core/doodle/MNDoodleControllerBaseShapeTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ThreadKept.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Point;

namespace {

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Accepts both number types, since setShape saves an integer while the other setters save a
// double. A stored value of another type, such as a string, gives the fallback just like a missing
// one.
double storedDouble(const MNDoodleControllerBaseTool& tool, std::string_view key, double fallback)
{
    if (!tool.hasValueForKeyInUserDefaults(key))
        return fallback;
    const platform::Value value = tool.valueForKeyInUserDefaults(key);
    if (const double* d = value.asDouble())
        return *d;
    if (const std::int64_t* i = value.asInt64())
        return double(*i);
    return fallback;
}

// Needed ahead of std::clamp, whose comparisons are all false for NaN and so let it through to the
// geometry.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

const platform::ClassInfo& MNDoodleControllerBaseShapeTool::classInfo()
{
    using T = MNDoodleControllerBaseShapeTool;
    // The property names must stay equal to the keys used in willChangeValueForKey and in the
    // inspector descriptions, because those address the settings by the same strings.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerBaseShapeTool", MNDoodleControllerBaseTool::classInfo())
            .property("shape", &T::shape, &T::setShape)
            .property("size", &T::size, &T::setSize)
            .property("strength", &T::strength, &T::setStrength)
            .property("aspectRatio", &T::aspectRatio, &T::setAspectRatio)
            .property("rotation", &T::rotation, &T::setRotation)
            .registerClass();
    return info;
}

// Writes the members directly instead of calling the setters, so loading neither saves the values
// back nor sends change notices. The limits come from virtual functions, which would not reach a
// subclass's override from inside this class's constructor.
void MNDoodleControllerBaseShapeTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseTool::initWithDoodleController(controller);
    // Stored values are limited as the setters limit them: a defaults file may hold anything.
    const double shape = storedDouble(*this, "shape", kShapeRound);
    // The range is checked before the cast because converting a double that does not fit in an
    // int32 is undefined behaviour. Fractions are cut off, so 1.7 loads as 1. A number that names
    // no shape, such as 7, is kept, and no outline path is made for it.
    m_shape = std::isfinite(shape) && std::fabs(shape) < 1e9 ? std::int32_t(shape) : kShapeRound;
    const double size = storedDouble(*this, "size", defaultSize());
    // A size that is not finite becomes 1, not the default. A finite one is pulled into range:
    // with the base maximum of 50, a stored 400 loads as 50.
    m_size = std::isfinite(size) ? std::clamp(size, 1.0, maximumSize()) : 1.0;
    m_strength = supportsStrength()
                     ? std::clamp(finiteOr(storedDouble(*this, "strength", 1), 1), minimumStrength(), 1.0)
                     : 0;
    // The lower limit of 0.05 keeps a loaded shape from being squashed to a line without area.
    m_aspectRatio = std::clamp(finiteOr(storedDouble(*this, "aspectRatio", 1), 1), 0.05, 1.0);
    m_rotation = finiteOr(storedDouble(*this, "rotation", 45), 45);
}

void MNDoodleControllerBaseShapeTool::teardown()
{
    dropHitTestOutline();
    MNDoodleControllerBaseTool::teardown();
}

// Takes the mutex that flattenedPathDescriptorForIntersectionTestsAtPointZero holds while it
// builds. That mutex is not recursive, so nothing called during the build may come back here.
// Readers that already hold the shared pointer keep the old outline alive.
void MNDoodleControllerBaseShapeTool::dropHitTestOutline()
{
    std::lock_guard<std::mutex> lock(m_cachedFlattenedShapePathDescriptorForIntersectionTestsLock);
    m_cachedFlattenedShapePathDescriptorForIntersectionTests.reset();
}

void MNDoodleControllerBaseShapeTool::settingChanged()
{
    // The outline goes first, so a delegate that runs a hit test in its callback already gets the
    // new shape.
    dropHitTestOutline();
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

void MNDoodleControllerBaseShapeTool::setShape(std::int32_t shape)
{
    // Besides saving a write to the defaults, this ends the loop when a delegate or observer sets
    // the same value back.
    if (shape == m_shape)
        return;
    willChangeValueForKey("shape");
    m_shape = shape;
    didChangeValueForKey("shape");
    saveValueToUserDefaultsWithKey(platform::Value(std::int64_t(shape)), "shape");
    settingChanged();
}

void MNDoodleControllerBaseShapeTool::setSize(double size)
{
    // NaN is tested on its own because it fails every comparison. Both -5 and NaN give 1, and
    // infinity gives maximumSize(). Limiting comes before the equality test, so pushing further at
    // the maximum changes nothing.
    size = std::isnan(size) || size < 1 ? 1 : std::min(size, maximumSize());
    if (size == m_size)
        return;
    willChangeValueForKey("size");
    m_size = size;
    didChangeValueForKey("size");
    saveValueToUserDefaultsWithKey(platform::Value(size), "size");
    settingChanged();
}

void MNDoodleControllerBaseShapeTool::setStrength(double strength)
{
    // NaN means full strength here. Left as NaN it would never equal m_strength, and each call
    // would count as a change.
    strength = std::isnan(strength) ? 1 : std::clamp(strength, minimumStrength(), 1.0);
    if (strength == m_strength)
        return;
    willChangeValueForKey("strength");
    m_strength = strength;
    didChangeValueForKey("strength");
    saveValueToUserDefaultsWithKey(platform::Value(strength), "strength");
    settingChanged();
}

void MNDoodleControllerBaseShapeTool::setAspectRatio(double aspectRatio)
{
    // A value that is not finite is ignored and the old one stays, since it would spread through
    // the transform to the points of the outline.
    if (!std::isfinite(aspectRatio) || aspectRatio == m_aspectRatio)
        return;
    willChangeValueForKey("aspectRatio");
    m_aspectRatio = aspectRatio;
    didChangeValueForKey("aspectRatio");
    saveValueToUserDefaultsWithKey(platform::Value(aspectRatio), "aspectRatio");
    settingChanged();
}

void MNDoodleControllerBaseShapeTool::setRotation(double rotation)
{
    // The angle is in degrees and is not wrapped: 0 and 360 turn the shape alike but count as
    // different values.
    if (!std::isfinite(rotation) || rotation == m_rotation)
        return;
    willChangeValueForKey("rotation");
    m_rotation = rotation;
    didChangeValueForKey("rotation");
    saveValueToUserDefaultsWithKey(platform::Value(rotation), "rotation");
    settingChanged();
}

void MNDoodleControllerBaseShapeTool::saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    MNDoodleControllerBaseTool::saveStateToUndoManager(undoManager);
    if (!undoManager)
        return;
    // Each step holds a copy of the value as it is now and puts it back through the setter, so an
    // undo also updates the defaults, the outline and the delegates.
    undoManager->registerUndo(*this, [v = m_shape](MNDoodleControllerBaseShapeTool& t) { t.setShape(v); });
    undoManager->registerUndo(*this, [v = m_size](MNDoodleControllerBaseShapeTool& t) { t.setSize(v); });
    undoManager->registerUndo(*this, [v = m_strength](MNDoodleControllerBaseShapeTool& t) { t.setStrength(v); });
    undoManager->registerUndo(*this, [v = m_aspectRatio](MNDoodleControllerBaseShapeTool& t) { t.setAspectRatio(v); });
    undoManager->registerUndo(*this, [v = m_rotation](MNDoodleControllerBaseShapeTool& t) { t.setRotation(v); });
}

platform::ValueArray MNDoodleControllerBaseShapeTool::propertyEditDictionariesForToolSettings() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseTool::propertyEditDictionariesForToolSettings();
    // The inspector needs a target it can write to while this method is const, hence the cast.
    // shared_from_this requires that the tool is owned by a shared_ptr.
    const platform::Value target(std::const_pointer_cast<platform::Object>(shared_from_this()));
    auto slider = [&](const char* key, const char* text, float minimum, float maximum) {
        return platform::ValueDictionary{{Keys::kPropertyEditorClassName, "SliderValueEditor"},
                                         {Keys::kValueTarget, target},
                                         {Keys::kValueTargetKey, key},
                                         {Keys::kTextDescription, localized(text)},
                                         {"MinValue", double(minimum)},
                                         {"MaxValue", double(maximum)}};
    };
    // Titles and icons are listed in the order of the shape numbers, kShapeRound = 0 and
    // kShapeRect = 1, and have to stay in step with them.
    descriptions.push_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "PopUpValueEditor"},
        {Keys::kValueTarget, target},
        {Keys::kValueTargetKey, "shape"},
        {Keys::kTextDescription, localized("_MNDoodleController_Shape")},
        {"PopUpMenuTitles",
         platform::ValueArray{localized("_MNDoodleControllerTool_Shape_Round"), localized("_MNDoodleControllerTool_Rect")}},
        {"PopUpMenuIconImages", platform::ValueArray{"DoodleShapeRound", "DoodleShapeRect"}},
    });
    // The upper end comes from the same virtual function that setSize limits by, so a subclass
    // that overrides it moves both.
    descriptions.push_back(slider("size", "_MNDoodleController_Size", 1, float(maximumSize())));
    if (supportsStrength())
        descriptions.push_back(slider("strength", "_MNDoodleController_Strength", 0.1f, 1));
    auto aspect = slider("aspectRatio", "_MNDoodleController_AspectRatio", 0.05f, 1);
    aspect["HasAdditionalSpacingToPrevious"] = true;
    descriptions.push_back(aspect);
    descriptions.push_back(slider("rotation", "_MNDoodleController_Rotation", 0, 360));
    return descriptions;
}

// --- Input -----------------------------------------------------------------------------------

bool MNDoodleControllerBaseShapeTool::toolMouseMovedToPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                            MNDocumentCanvasViewServices* canvas)
{
    MNDoodleControllerBaseTool::toolMouseMovedToPoint(point, modifiers, layer, canvas);
    if (auto controller = doodleController())
        if (auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

bool MNDoodleControllerBaseShapeTool::toolMouseExitedInCanvas(MNDocumentCanvasViewServices* canvas)
{
    MNDoodleControllerBaseTool::toolMouseExitedInCanvas(canvas);
    if (auto controller = doodleController())
        if (auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

bool MNDoodleControllerBaseShapeTool::scrollWheelChangedWithDeltaWithModifiersInCanvas(platform::Size delta,
                                                                                       std::uint64_t modifiers,
                                                                                       MNDocumentCanvasViewServices*)
{
    if (!(modifiers & MNDocumentCanvasViewServices::kShiftKeyMask))
        return false;
    const double dx = delta.width, dy = delta.height;
    // The larger delta decides, and a tie goes to strength. A dy of 10 raises size 20 to 21; a dx
    // of 30 lowers strength 0.8 to 0.7. The setters apply the limits, so a long scroll stops at
    // the end of the range.
    if (std::fabs(dy) > std::fabs(dx))
        setSize(m_size + 0.1 * dy);
    else if (supportsStrength())
        setStrength(m_strength + dx * -0.0033333333333333335);
    if (auto controller = doodleController())
        if (auto view = controller->canvasView())
            view->needsRedisplay();
    return true;
}

// --- Geometry --------------------------------------------------------------------------------

platform::AffineTransform
MNDoodleControllerBaseShapeTool::transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector(
    Point center, double altitudeAngle, Point azimuthVector) const
{
    // kNoAltitude selects the tool's own rotation and aspect ratio. Any other altitude replaces
    // both with values derived from the pen.
    double rho = 0, sx = 1, sy = 1;
    if (altitudeAngle == kNoAltitude) {
        rho = m_rotation * std::numbers::pi / 180;
        sx = m_aspectRatio;
    } else {
        // 0 for an upright pen (altitude pi / 2) and 1 for one lying flat. The first tenth is a
        // dead zone, and the rest is stretched back to 0..1: an altitude of pi / 4 gives tilt 0.5,
        // alpha 0.4 / 0.9 = 0.444 and a squash q of 0.556.
        const double tilt = (2 / std::numbers::pi) * std::fabs(altitudeAngle - std::numbers::pi / 2);
        const double alpha = tilt < 0.1 ? 0 : (tilt - 0.1) / 0.9;
        double divisor = azimuthVector.x;
        // Keeps x away from zero but preserves its sign, so a vector along the y axis gives an
        // angle just short of a quarter turn.
        if (std::fabs(divisor) < 1e-6)
            divisor = divisor < 0 ? -1e-6 : 1e-6;
        const double phi = std::atan2(azimuthVector.y, divisor);
        double u = alpha == 0 ? 0 : std::numbers::pi - phi;
        u = std::fmod(u, 2 * std::numbers::pi);
        if (u < 0)
            u += 2 * std::numbers::pi;
        // The turn is reduced to less than a quarter, and the quadrant test below makes up for it
        // by choosing the squashed axis. At a slight tilt the turn fades in: alpha 0.05 applies
        // half the angle, so the shape does not jump round as the pen leaves upright.
        rho = std::fmod(u, std::numbers::pi / 2) * (alpha < 0.1 ? 10 * alpha : 1);
        const double q = 1 - alpha;
        // This choice lets the long axis follow the pen. Azimuth (1, 0) gives u = pi, rho = 0 and
        // sy = q, a shape long along x. Azimuth (0, 1) gives u just over pi / 2, rho near 0 and sx
        // = q, a shape long along y.
        if (u < std::numbers::pi / 2 || (u >= std::numbers::pi && u < 1.5 * std::numbers::pi))
            sy = q;
        else
            sx = q;
    }
    // Scaling and rotating work about the origin, so the centre is moved there first and back
    // last. Squashing has to come before turning: the other way round, a turned square would be
    // skewed.
    platform::AffineTransform t = platform::transformMakeTranslation(-center.x, -center.y);
    t = platform::transformConcat(t, platform::transformMakeScale(sx, sy));
    t = platform::transformConcat(t, platform::transformMakeRotation(rho));
    return platform::transformConcat(t, platform::transformMakeTranslation(center.x, center.y));
}

std::shared_ptr<MNPathDescriptor>
MNDoodleControllerBaseShapeTool::pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector(
    Point center, double sizeModifier, double altitudeAngle, Point azimuthVector) const
{
    // The comparison is negated so that a NaN modifier is refused together with 0 and negative
    // ones.
    if (!(sizeModifier > 0) || (m_shape != kShapeRound && m_shape != kShapeRect) || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return nullptr;
    const double e = m_size * sizeModifier;
    if (!std::isfinite(e))
        return nullptr;
    const auto t = transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector(
        center, altitudeAngle, azimuthVector);
    // Size is a half-width, not a diameter: size 20 at modifier 0.5 gives e = 10 and a box 20
    // wide.
    const platform::Rect box(center.x - e, center.y - e, 2 * e, 2 * e);
    return MNPathDescriptor::create(m_shape == kShapeRect ? platform::Path::fromRect(box, &t)
                                                          : platform::Path::fromEllipseInRect(box, &t));
}

MNGeometryAnalysisStatePointer
MNDoodleControllerBaseShapeTool::geometryAnalysisStateForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVectorFlatness(
    Point center, double sizeModifier, double altitudeAngle, Point azimuthVector, double flatness) const
{
    if (!(sizeModifier > 0) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return nullptr;
    const double e = sizeModifier * m_size;
    if (!std::isfinite(e))
        return nullptr;
    const auto t = transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector(
        center, altitudeAngle, azimuthVector);
    std::vector<Point> points;
    if (m_shape == kShapeRect) {
        // The corners run in the same turning direction as the circle points below, so both shapes
        // give polygons of one orientation.
        for (const Point offset : {Point(e, e), Point(e, -e), Point(-e, -e), Point(-e, e)})
            points.push_back(platform::pointApplyTransform(Point(center.x + offset.x, center.y + offset.y), t));
    } else if (m_shape == kShapeRound) {
        // Bounded: a flatness that is not positive or a huge size would ask for endless points.
        const double wanted = flatness > 0 ? std::floor(2 * std::numbers::pi * e / flatness) : 5;
        // Size 20 at flatness 0.5 gives floor(251.3) = 251 corners, so a side is about as long as
        // the flatness. Fewer than 6 wanted corners, or an infinite number, become 5.
        const auto n = std::size_t(wanted < 6 || !std::isfinite(wanted) ? 5 : std::min(wanted, 100000.0));
        // A stroke asks for thousands of tips of one corner count: the unit circle is made once
        // per thread and count.
        struct CircleKept;
        auto& circle = platform::ThreadKept<std::vector<Point>, CircleKept>::mine();
        // The kept circle outlives the call and is shared by the tools on this thread, so its
        // length alone tells whether it fits. It has to stay a plain unit circle; size and centre
        // are applied to the copies below.
        if (circle.size() != n) {
            circle.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const double theta = 2 * std::numbers::pi * double(i) / double(n);
                circle[i] = Point(-std::cos(theta), std::sin(theta));
            }
        }
        points.reserve(n);
        for (const Point& u : circle) {
            const double x = center.x + e * u.x, y = center.y + e * u.y;
            points.emplace_back(t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty);
        }
    }
    return MNGeometryAnalysisState::createWithPoints(points, true);
}

std::shared_ptr<MNPathDescriptor> MNDoodleControllerBaseShapeTool::flattenedPathDescriptorForIntersectionTestsAtPointZero() const
{
    // The lock covers the whole build, so threads arriving together wait for one outline instead
    // of each making their own. An unknown shape leaves the cache empty, and the next call tries
    // again.
    std::lock_guard<std::mutex> lock(m_cachedFlattenedShapePathDescriptorForIntersectionTestsLock);
    if (!m_cachedFlattenedShapePathDescriptorForIntersectionTests) {
        auto outline = pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector({0, 0}, 1, kNoAltitude, {0, 0});
        if (outline) {
            outline->flattenWithFlatness(flatnessOfHitTestPath());
            // Made now, under the lock, so that parallel readers never make it themselves.
            (void)outline->createPathRefWithStrockedElementsAsPath();
        }
        m_cachedFlattenedShapePathDescriptorForIntersectionTests = outline;
    }
    return m_cachedFlattenedShapePathDescriptorForIntersectionTests;
}

std::optional<platform::Path> MNDoodleControllerBaseShapeTool::hitTestOutlineAtPointZero() const
{
    const auto outline = flattenedPathDescriptorForIntersectionTestsAtPointZero();
    return outline ? outline->createPathRefWithStrockedElementsAsPath() : std::nullopt;
}

bool MNDoodleControllerBaseShapeTool::isLineFromPointToPointInsideShapeAtPoint(Point a, Point b, Point c) const
{
    double e = m_size;
    // A turned square reaches past its half-width: at size 20 and 45 degrees a corner can lie 28.3
    // from the centre along one axis. Doubling to 40 covers that with room to spare.
    if (m_shape == kShapeRect && m_rotation != 0)
        e *= 2;
    // Drops a segment only when both ends lie beyond the same side, and does so before the lock is
    // taken. One that passes a corner diagonally gets through and is settled by the outline.
    if ((a.x < c.x - e && b.x < c.x - e) || (a.x > c.x + e && b.x > c.x + e) || (a.y < c.y - e && b.y < c.y - e) ||
        (a.y > c.y + e && b.y > c.y + e))
        return false;
    const auto path = hitTestOutlineAtPointZero();
    return path && isLineFromPointToPointInsideShapeAtPointWithOutline(a, b, c, *path);
}

bool MNDoodleControllerBaseShapeTool::isLineFromPointToPointInsideShapeAtPointWithOutline(Point a, Point b, Point c,
                                                                                         const platform::Path& path) const
{
    double e = m_size;
    if (m_shape == kShapeRect && m_rotation != 0)
        e *= 2;
    if ((a.x < c.x - e && b.x < c.x - e) || (a.x > c.x + e && b.x > c.x + e) || (a.y < c.y - e && b.y < c.y - e) ||
        (a.y > c.y + e && b.y > c.y + e))
        return false;
    // The outline sits at (0, 0), so the segment is moved there instead of moving the path to each
    // brush position.
    const Point ra(a.x - c.x, a.y - c.y), rb(b.x - c.x, b.y - c.y);
    // A segment wholly inside crosses no edge, so the intersection search alone would miss it.
    if (path.containsPoint(ra, platform::FillRule::EvenOdd) || path.containsPoint(rb, platform::FillRule::EvenOdd))
        return true;
    // Catches a segment that runs right through with both ends outside, such as (-30, 0) to (30,
    // 0) against a round brush of size 20 at the origin.
    return !HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(ra, rb, path).empty();
}

bool MNDoodleControllerBaseShapeTool::isPointUnderBrushCenteredAtPoint(Point p, Point c) const
{
    double h = m_size;
    if (m_shape == kShapeRect && m_rotation != 0)
        h *= 2;
    // Negated as a whole, so a NaN coordinate is turned away too.
    if (!(p.x >= c.x - h && p.x <= c.x + h && p.y >= c.y - h && p.y <= c.y + h))
        return false;
    const auto path = hitTestOutlineAtPointZero();
    return path && isPointUnderBrushCenteredAtPointWithOutline(p, c, *path);
}

bool MNDoodleControllerBaseShapeTool::isPointUnderBrushCenteredAtPointWithOutline(Point p, Point c,
                                                                                 const platform::Path& path) const
{
    // The cheap square first: most points of a run are far from the brush.
    double h = m_size;
    if (m_shape == kShapeRect && m_rotation != 0)
        h *= 2;
    if (!(p.x >= c.x - h && p.x <= c.x + h && p.y >= c.y - h && p.y <= c.y + h))
        return false;
    return path.containsPoint(Point(p.x - c.x, p.y - c.y), platform::FillRule::EvenOdd);
}

double MNDoodleControllerBaseShapeTool::shapeFalloffForPointInsideShapeWithCenterPoint(Point p, Point c) const
{
    if (!(m_size > 0))
        return 0;
    if (m_shape == kShapeRect) {
        // The larger of the two axis distances counts, so points of equal value form squares: at
        // size 20 an offset of (10, 5) gives 1 - 10 / 20 = 0.5.
        const bool inside = p.x >= c.x - m_size && p.x < c.x + m_size && p.y >= c.y - m_size && p.y < c.y + m_size;
        return inside ? 1 - std::max(std::fabs(p.x - c.x), std::fabs(p.y - c.y)) / m_size : 0;
    }
    if (m_shape == kShapeRound) {
        // The round shape uses the straight distance: an offset of (6, 8) lies 10 from the centre
        // and gives 0.5 at size 20.
        const double d = std::hypot(p.x - c.x, p.y - c.y);
        return d > m_size ? 0 : 1 - d / m_size;
    }
    return 0;
}

// --- Preview ---------------------------------------------------------------------------------

void MNDoodleControllerBaseShapeTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point, information,
                                                                                            mouseIsDown);
    if (MNDoodleController::isNoPosition(point) || point.x == kNoAltitude || point.y == kNoAltitude)
        return;
    // Over a handle the pointer acts on the handle, so the brush is not shown there.
    if (const auto controller = doodleController())
        if (const auto canvas = controller->canvasView())
            if (canvas->findHandleAtViewPoint(
                    canvas->convertObjectContainerSpacePointToViewBounds(point, controller->objectsContainer())))
                return;
    double modifier = 1, altitude = kNoAltitude, alpha = 0.5;
    Point azimuth(0, 0);
    if (information) {
        // One available pen value is enough to use both angles, but the tool has to opt in.
        // Otherwise altitude stays kNoAltitude and the preview shows the set rotation and aspect
        // ratio.
        if ((information->canHavePressureInformation || information->canHaveAltitudeAngle ||
             information->canHaveAzimuthUnitVector) &&
            shouldPreviewPenAltitudeAndAzimuthVectorInPreview()) {
            altitude = alterPenAltitudeForInputAltitude(information->altitudeAngle);
            azimuth = alterPenAzimuthVectorForInputAzimuthVector(information->azimuthUnitVector);
        }
        modifier = alterPenSizeModifierForInputSizeModifier(std::clamp(information->pressure, 0.0, 1.0));
        // Without this, a hovering pointer with zero pressure would get no outline. With the mouse
        // down a modifier of 0 stands, and nothing is drawn.
        if (!mouseIsDown && modifier == 0)
            modifier = 1;
        // The outline fades with height: a zOffset of 0.4 gives 0.5 - 0.2 = 0.3, and 1 or more
        // gives 0.
        if (information->zOffset > 0)
            alpha = 0.5 - 0.5 * std::min(information->zOffset, 1.0);
    }
    const auto outline =
        pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector(point, modifier, altitude, azimuth);
    if (!outline)
        return;
    // A press adds 0.5, which takes the resting outline from half to full opacity.
    context.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        outline, 1, platformHighlightColorForTools(), alpha + (mouseIsDown ? 0.5 : 0), 0);
}
