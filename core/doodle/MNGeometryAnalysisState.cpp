/*
 * Builds, reads, replaces and copies a list of points together with its closed flag. Reads of one
 * point pass through wrappedIndex, which lets the flag decide whether an outside index counts, and
 * only then touch the array. setPoints fills a fresh array before swapping it in, so another
 * holder of the old array keeps its values. A pointer obtained from points() is good only while
 * the array it came from is still held and unchanged.
 */
#include "core/doodle/MNGeometryAnalysisState.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Point;

const platform::ClassInfo& MNGeometryAnalysisState::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGeometryAnalysisState>("MNGeometryAnalysisState", platform::Object::classInfo())
            .property("isClosedRun", &MNGeometryAnalysisState::isClosedRun, &MNGeometryAnalysisState::setIsClosedRun)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGeometryAnalysisState)

std::shared_ptr<MNGeometryAnalysisState> MNGeometryAnalysisState::create()
{
    return std::make_shared<MNGeometryAnalysisState>();
}

std::shared_ptr<MNGeometryAnalysisState> MNGeometryAnalysisState::createWithPoints(const std::vector<Point>& points,
                                                                                   bool closed)
{
    auto state = create();
    state->setIsClosedRun(closed);
    state->setPoints(points);
    return state;
}

std::shared_ptr<StructArray> MNGeometryAnalysisState::newPointsStructArray(std::int64_t expectedCount)
{
    return StructArray::create(sizeof(Point), expectedCount >= 2 ? expectedCount : 1);
}

const Point* MNGeometryAnalysisState::points() const
{
    if (!m_pointsStructArray || m_pointsStructArray->count() <= 0)
        return nullptr;
    return m_pointsStructArray->itemsAs<Point>();
}

std::optional<std::int64_t> MNGeometryAnalysisState::wrappedIndex(std::int64_t index) const
{
    const std::int64_t n = pointCount();
    if (n <= 0)
        return std::nullopt;
    if (index >= 0 && index < n)
        return index;
    if (!m_isClosedRun)
        return std::nullopt;
    // The remainder takes the sign of the index, so a negative one needs n added. With n = 5,
    // index 12 gives 2, and index -1 gives -1 and then 4.
    std::int64_t wrapped = index % n;
    if (wrapped < 0)
        wrapped += n;
    return wrapped;
}

std::optional<Point> MNGeometryAnalysisState::pointAtIndex(std::int64_t index) const
{
    const std::optional<std::int64_t> wrapped = wrappedIndex(index);
    if (!wrapped)
        return std::nullopt;
    // points() cannot be null here, because wrappedIndex names an index only when the count is
    // above zero.
    return points()[*wrapped];
}

std::vector<Point> MNGeometryAnalysisState::pointsVector() const
{
    const Point* p = points();
    if (!p)
        return {};
    return std::vector<Point>(p, p + pointCount());
}

void MNGeometryAnalysisState::setPoints(const std::vector<Point>& points)
{
    auto array = newPointsStructArray(static_cast<std::int64_t>(points.size()));
    // An empty vector may have a null data pointer, so it is not passed on; the fresh empty array
    // still replaces the old points.
    if (!points.empty())
        array->setItemsWithCountAndPreallocCount(points.data(), static_cast<std::int64_t>(points.size()),
                                                 static_cast<std::int64_t>(points.size()));
    m_pointsStructArray = std::move(array);
}

std::shared_ptr<platform::Object> MNGeometryAnalysisState::copy() const
{
    auto state = create();
    state->m_isClosedRun = m_isClosedRun;
    // The array is duplicated rather than shared, so later edits of either state's items leave the
    // other alone. A state without an array yields a copy without one.
    if (m_pointsStructArray)
        state->m_pointsStructArray = platform::copyAs<StructArray>(m_pointsStructArray);
    return state;
}
