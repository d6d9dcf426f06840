/*
 * Keeps the ordered points of one line in a freeform gradient and turns them into a drawing
 * element. Adding or removing a point builds a changed list and hands it to setLinePoints, which
 * records undo, tells the change manager, makes the line the owner of the points and gives them
 * its palette. Palette changes, removal and teardown run down from the line to its points, while
 * icon colours, colour handles and opacity are gathered up from them. Decoding and editing call
 * shared_from_this, so the line must already be held by a shared_ptr.
 */
#include "core/paint/MNFreeformGradientLinesGeometry.h"

#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

const platform::ClassInfo& MNFreeformGradientLinesGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientLinesGeometry>("MNFreeformGradientLinesGeometry",
                                                                MNFreeformGradientBaseGeometry::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientLinesGeometry)

namespace {

// Wraps the points as generic values, in list order, for the change manager's collection messages.
platform::ValueArray valuesOf(const MNFreeformGradientLinesGeometry::PointList& points)
{
    platform::ValueArray values;
    for (const auto& point : points)
        values.emplace_back(std::shared_ptr<platform::Object>(point));
    return values;
}

} // namespace

std::shared_ptr<MNFreeformGradientLinesGeometry> MNFreeformGradientLinesGeometry::create(
    const std::shared_ptr<MNFreeformGradient>& gradient)
{
    auto geometry = std::make_shared<MNFreeformGradientLinesGeometry>();
    geometry->initWithGradient(gradient);
    return geometry;
}

void MNFreeformGradientLinesGeometry::initWithGradient(const std::shared_ptr<MNFreeformGradient>& gradient)
{
    MNFreeformGradientBaseGeometry::initWithGradient(gradient);
    // Initialising again also drops earlier points, directly and without an undo step.
    m_linePoints.clear();
}

void MNFreeformGradientLinesGeometry::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNFreeformGradientBaseGeometry::encodeWithCoder(coder);
    coder.encodeObjects(m_linePoints, "linePoints");
}

void MNFreeformGradientLinesGeometry::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNFreeformGradientBaseGeometry::initWithCoder(coder);
    m_linePoints = coder.decodeObjectsOfClass<MNFreeformGradientLinesGeometryPoint>("linePoints", {"NSNull"});
    // A point naming another line (a crafted file) belongs to the line that holds it.
    adoptPoints();
}

void MNFreeformGradientLinesGeometry::adoptPoints()
{
    // Points refer back to the line weakly while the line holds them strongly, so no ownership
    // cycle arises. The point's owner lookup and its icon invalidation depend on this reference.
    auto self = std::static_pointer_cast<MNFreeformGradientLinesGeometry>(shared_from_this());
    for (const auto& point : m_linePoints)
        point->setGeometry(self);
}

void MNFreeformGradientLinesGeometry::teardown()
{
    // The list is taken out of the member first, so anything that looks at the line while its
    // points are torn down finds it empty.
    auto points = std::move(m_linePoints);
    m_linePoints.clear();
    for (const auto& point : points)
        point->teardown();
    MNFreeformGradientBaseGeometry::teardown();
}

// Virtual, so addNewPoint can append the kind of point that a derived line needs.
std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometry::newPoint()
{
    return MNFreeformGradientLinesGeometryPoint::create(
        std::static_pointer_cast<MNFreeformGradientLinesGeometry>(shared_from_this()));
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometry::addNewPoint()
{
    auto point = newPoint();
    // The change is made on a copy because setLinePoints reads m_linePoints as the old state.
    // Appending to the member directly would make the old and new lists equal, and undo would
    // bring back nothing.
    auto points = m_linePoints;
    points.push_back(point);
    setLinePoints(points);
    return point;
}

void MNFreeformGradientLinesGeometry::removePoint(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point)
{
    auto points = m_linePoints;
    std::erase(points, point);
    // The point's colours leave the palette before the list is replaced. The member still holds
    // the point at this moment, so the undo step keeps it, and undoing gives it the palette again
    // through setLinePoints. A point that is not in the list is detached all the same.
    if (point)
        point->willBeRemoved();
    setLinePoints(points);
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometry::previousPointOfPoint(
    const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point) const
{
    auto it = std::find(m_linePoints.begin(), m_linePoints.end(), point);
    // With points A, B, C the result for B is A; for A, or for a point not in the list, it is
    // null. Both tests come before stepping back, which would be invalid at the beginning.
    return it == m_linePoints.end() || it == m_linePoints.begin() ? nullptr : *(it - 1);
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientLinesGeometry::nextPointOfPoint(
    const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point) const
{
    auto it = std::find(m_linePoints.begin(), m_linePoints.end(), point);
    // With points A, B, C the result for B is C and for C it is null. The test for a missing point
    // must come first, since it + 1 may not be formed from the end iterator.
    return it == m_linePoints.end() || it + 1 == m_linePoints.end() ? nullptr : *(it + 1);
}

void MNFreeformGradientLinesGeometry::setLinePoints(const PointList& points)
{
    // The old list is captured by value, so removed points stay alive as long as the undo step
    // does. Running the step calls setLinePoints again, which registers the opposite change.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_linePoints](MNFreeformGradientLinesGeometry& g) { g.setLinePoints(old); });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    // Both value lists are built before the member changes, so the will and did messages report
    // the same old and new contents.
    const auto oldValues = valuesOf(m_linePoints);
    const auto newValues = valuesOf(points);
    if (manager)
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "linePoints");
    m_linePoints = points;
    // Null entries are dropped before adoptPoints and the loop below, since these call methods on
    // the points without testing them, as do the other loops of this class.
    std::erase(m_linePoints, nullptr);
    adoptPoints();
    // New points may come from elsewhere, and points brought back by undo had their colours
    // detached by willBeRemoved. Handing out the line's palette here covers both cases.
    const auto container = colorsContainer();
    for (const auto& point : m_linePoints)
        point->setColorsContainer(container);
    if (manager)
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, oldValues, newValues, "linePoints");
    invalidateCachedIcon();
    elementDidChange();
}

void MNFreeformGradientLinesGeometry::pointHasBeenMovedToWithDelta(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>&,
                                                                   platform::Point, platform::Point)
{
}

MNFreeformGradientBaseGeometry::ElementList MNFreeformGradientLinesGeometry::allSubGeometries() const
{
    // Returns a new list that shares the points, so a caller that changes the list does not change
    // the line.
    return ElementList(m_linePoints.begin(), m_linePoints.end());
}

void MNFreeformGradientLinesGeometry::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // The base is told first, then the points. Each point decides by itself whether its secondary
    // colour joins the palette.
    MNFreeformGradientBaseGeometry::setColorsContainer(container);
    for (const auto& point : m_linePoints)
        point->setColorsContainer(container);
}

void MNFreeformGradientLinesGeometry::willBeRemoved()
{
    for (const auto& point : m_linePoints)
        point->willBeRemoved();
    MNFreeformGradientBaseGeometry::willBeRemoved();
}

std::string MNFreeformGradientLinesGeometry::title() const
{
    return localized("_MNFreeformGradientLinesGeometry_Title");
}

std::vector<platform::Color> MNFreeformGradientLinesGeometry::colorsForIcon() const
{
    std::vector<platform::Color> colors;
    // Colours follow the order of the points, and a point gives one or two. Two points, of which
    // the second has its secondary colour enabled, give three colours.
    for (const auto& point : m_linePoints) {
        const auto own = point->colorsForIcon();
        colors.insert(colors.end(), own.begin(), own.end());
    }
    return colors;
}

std::vector<std::shared_ptr<MNColorHandle>> MNFreeformGradientLinesGeometry::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto& point : m_linePoints) {
        const auto own = point->collectAllUsedColorHandles();
        handles.insert(handles.end(), own.begin(), own.end());
    }
    return handles;
}

bool MNFreeformGradientLinesGeometry::isCompletelyOpaque() const
{
    // An empty line counts as opaque, because all_of is true for an empty range.
    return std::all_of(m_linePoints.begin(), m_linePoints.end(), [](const auto& p) { return p->isCompletelyOpaque(); });
}

std::optional<MNFreeformGradientDrawingElement> MNFreeformGradientLinesGeometry::drawingElement() const
{
    // A line without points gives no element at all; a single point is enough for one.
    if (m_linePoints.empty())
        return std::nullopt;
    MNFreeformGradientDrawingElement element;
    // The kind and the points' data both come from virtual methods, so a derived line with Bezier
    // points can use this method unchanged.
    element.kind = drawingKind();
    for (const auto& point : m_linePoints)
        element.points.push_back(point->drawingPoint());
    return element;
}

std::shared_ptr<MNFreeformGradientBaseGeometry> MNFreeformGradientLinesGeometry::newEmptyGeometry() const
{
    return create(nullptr);
}

std::shared_ptr<platform::Object> MNFreeformGradientLinesGeometry::copy() const
{
    // The static cast requires the base copy to return a lines geometry, so a derived class has to
    // supply its own kind in newEmptyGeometry.
    auto geometry = std::static_pointer_cast<MNFreeformGradientLinesGeometry>(MNFreeformGradientBaseGeometry::copy());
    PointList points;
    // The points are copied too, not shared, so edits to the copy leave this line alone. A point
    // whose copy comes back null is left out.
    for (const auto& point : m_linePoints)
        if (auto copied = platform::copyAs<MNFreeformGradientLinesGeometryPoint>(point)) {
            copied->setGeometry(geometry);
            points.push_back(std::move(copied));
        }
    // Besides storing the points, this gives them the palette of the copied line in place of
    // whatever their copied handles carried.
    geometry->setLinePoints(points);
    return geometry;
}
