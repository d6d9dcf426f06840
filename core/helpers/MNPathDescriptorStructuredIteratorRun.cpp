#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

using platform::Point;

const platform::ClassInfo& MNPathDescriptorStructuredIteratorRun::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathDescriptorStructuredIteratorRun>("MNPathDescriptorStructuredIteratorRun",
                                                                       platform::Object::classInfo())
            .property("type", &MNPathDescriptorStructuredIteratorRun::type)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathDescriptorStructuredIteratorRun)

MNPathDescriptorStructuredIteratorRun::~MNPathDescriptorStructuredIteratorRun() = default;

MNPathDescriptorStructuredIteratorRun::RunPointer MNPathDescriptorStructuredIteratorRun::create(
    const RunPointer& parentRun, const std::shared_ptr<MNPathDescriptorStructuredIterator>& iterator)
{
    auto run = std::make_shared<MNPathDescriptorStructuredIteratorRun>();
    run->initWithParentRunAndIterator(parentRun, iterator);
    return run;
}

void MNPathDescriptorStructuredIteratorRun::initWithParentRunAndIterator(
    const RunPointer& parentRun, const std::shared_ptr<MNPathDescriptorStructuredIterator>& iterator)
{
    m_parentRun = parentRun;
    m_iterator = iterator;
}

void MNPathDescriptorStructuredIteratorRun::buildAndBuildChildsFromPolyNode(const ClipperLib::PolyNode* node)
{
    if (!node)
        return;
    int ancestors = 0;
    for (const ClipperLib::PolyNode* p = node->Parent; p; p = p->Parent)
        ++ancestors;
    m_type = (ancestors != 0 && ancestors % 2 == 0) ? 1 : 0;

    const ClipperLib::Path& contour = node->Contour;
    m_pointsArray = StructArray::create(sizeof(Point), static_cast<std::int64_t>(contour.size()) + 1);
    for (auto it = contour.rbegin(); it != contour.rend(); ++it) {
        const Point p(static_cast<double>(it->X) * HVPathsHelper::kClipperUnscale,
                      static_cast<double>(it->Y) * HVPathsHelper::kClipperUnscale);
        m_pointsArray->addItem(&p);
    }
    if (m_pointsArray->count() > 0) {
        const Point first = m_pointsArray->itemsAs<Point>()[0];
        m_pointsArray->addItem(&first);
    }
    removePointsBasedOnDeltaDifference();
    removePointsBasedOnLengthDifference();
    subdividePointsBasedOndSubdivisionLength();

    auto self = std::static_pointer_cast<MNPathDescriptorStructuredIteratorRun>(shared_from_this());
    const auto iterator = m_iterator.lock();
    for (const ClipperLib::PolyNode* child : node->Childs) {
        RunPointer run = create(self, iterator);
        m_childRuns.push_back(run);
        run->buildAndBuildChildsFromPolyNode(child);
    }
}

std::vector<MNPathDescriptorStructuredIteratorRun::RunPointer>
MNPathDescriptorStructuredIteratorRun::recursivelyCollectAllChildRuns() const
{
    std::vector<RunPointer> all;
    for (const RunPointer& child : m_childRuns) {
        all.push_back(child);
        std::vector<RunPointer> descendants = child->recursivelyCollectAllChildRuns();
        all.insert(all.end(), descendants.begin(), descendants.end());
    }
    return all;
}

std::shared_ptr<StructArray> MNPathDescriptorStructuredIteratorRun::contourPathFromPointAtIndexLengthToTravel(
    std::int64_t index, double length) const
{
    const double twice = std::fabs(2.0 * length);
    const std::int64_t prealloc =
        std::isfinite(twice) ? std::clamp<std::int64_t>(static_cast<std::int64_t>(std::min(twice, 1e18)), 1,
                                                        kMaximumWalkPrealloc)
                             : 1;
    auto result = StructArray::create(sizeof(Point), prealloc);
    const std::int64_t count = pointCount();
    if (length == 0 || !std::isfinite(length) || count == 0)
        return result;
    const Point* p = points();
    const double D = std::fabs(length);
    const std::int64_t step = length > 0 ? 1 : -1;
    double walked = 0;
    bool hasPrevious = false;
    Point previous;
    // A walk that goes once round the contour without gaining length never reaches the end.
    std::int64_t stepsWithoutProgress = 0;
    while (true) {
        if (index >= count)
            index = 0;
        else if (index < 0)
            index = count - 1;
        const Point current = p[index];
        double f = 0;
        if (hasPrevious) {
            const double dx = current.x - previous.x;
            const double dy = current.y - previous.y;
            f = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            walked += f;
            stepsWithoutProgress = f > 0 ? 0 : stepsWithoutProgress + 1;
        }
        if (walked >= D) {
            const double over = walked - D;
            if (hasPrevious && over > 0) {
                const double t = 1.0 - over / f;
                const Point q(previous.x + t * (current.x - previous.x), previous.y + t * (current.y - previous.y));
                result->addItem(&q);
            } else {
                result->addItem(&current);
            }
            break;
        }
        result->addItem(&current);
        if (stepsWithoutProgress >= count)
            break;
        index += step;
        previous = current;
        hasPrevious = true;
    }
    return result;
}

void MNPathDescriptorStructuredIteratorRun::teardown()
{
    for (const RunPointer& child : m_childRuns)
        child->teardown();
    m_childRuns.clear();
    m_parentRun.reset();
    m_pointsArray.reset();
    platform::Object::teardown();
}
