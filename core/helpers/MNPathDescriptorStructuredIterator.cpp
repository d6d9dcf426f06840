#include "core/helpers/MNPathDescriptorStructuredIterator.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>

using platform::Point;

const platform::ClassInfo& MNPathDescriptorStructuredIterator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathDescriptorStructuredIterator>("MNPathDescriptorStructuredIterator",
                                                                    platform::Object::classInfo())
            .property("deltaDifferenceThresholdForDroppingPoints",
                      &MNPathDescriptorStructuredIterator::deltaDifferenceThresholdForDroppingPoints,
                      &MNPathDescriptorStructuredIterator::setDeltaDifferenceThresholdForDroppingPoints)
            .property("maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints",
                      &MNPathDescriptorStructuredIterator::maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints,
                      &MNPathDescriptorStructuredIterator::setMaximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints)
            .property("deltaLengthThresholdForDroppingPoints",
                      &MNPathDescriptorStructuredIterator::deltaLengthThresholdForDroppingPoints,
                      &MNPathDescriptorStructuredIterator::setDeltaLengthThresholdForDroppingPoints)
            .property("deltaLengthThresholdForSubdivision",
                      &MNPathDescriptorStructuredIterator::deltaLengthThresholdForSubdivision,
                      &MNPathDescriptorStructuredIterator::setDeltaLengthThresholdForSubdivision)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathDescriptorStructuredIterator)

MNPathDescriptorStructuredIterator::~MNPathDescriptorStructuredIterator()
{
    // Runs hold only weak links back here; tearing them down breaks the parent links too.
    for (const RunPointer& run : m_runs)
        run->teardown();
}

std::shared_ptr<MNPathDescriptorStructuredIterator> MNPathDescriptorStructuredIterator::create(
    const platform::Path& fillOutline)
{
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    iterator->initWithPathToIterate(fillOutline);
    return iterator;
}

void MNPathDescriptorStructuredIterator::initWithPathToIterate(const platform::Path& fillOutline)
{
    m_originalPath = fillOutline;
    m_runs.clear();
}

std::shared_ptr<MNPathDescriptorStructuredIterator> MNPathDescriptorStructuredIterator::create(
    const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    iterator->initWithPathDescriptorToIterate(descriptor);
    return iterator;
}

void MNPathDescriptorStructuredIterator::initWithPathDescriptorToIterate(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    m_originalPathDescriptor = platform::copyAs<MNPathDescriptor>(descriptor);
    std::optional<platform::Path> outline;
    if (m_originalPathDescriptor)
        outline = m_originalPathDescriptor->createPathRefWithStrockedElementsAsPath();
    m_originalPath = outline.value_or(platform::Path());
    m_runs.clear();
}

void MNPathDescriptorStructuredIterator::buildRuns()
{
    if (!m_runs.empty() || m_originalPath.isEmpty())
        return;
    ClipperLib::Paths paths;
    if (!HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, m_originalPath))
        return;
    const PolyTreePointer tree = HVPathsHelper::polyTree2FromPaths(paths);
    if (!tree)
        return;
    auto self = std::static_pointer_cast<MNPathDescriptorStructuredIterator>(shared_from_this());
    for (const ClipperLib::PolyNode* node : tree->Childs) {
        RunPointer run = Run::create(nullptr, self);
        run->buildAndBuildChildsFromPolyNode(node);
        m_runs.push_back(std::move(run));
    }
}

std::vector<MNPathDescriptorStructuredIterator::RunPointer>
MNPathDescriptorStructuredIterator::flattenedChildRunsToIterate() const
{
    std::vector<RunPointer> all;
    for (const RunPointer& run : m_runs) {
        all.push_back(run);
        std::vector<RunPointer> descendants = run->recursivelyCollectAllChildRuns();
        all.insert(all.end(), descendants.begin(), descendants.end());
    }
    return all;
}

void MNPathDescriptorStructuredIterator::startIterate()
{
    buildRuns();
    if (m_didStart)
        m_didStart();
    for (const RunPointer& run : flattenedChildRunsToIterate()) {
        if (m_didStartWithRun)
            m_didStartWithRun(run);
        const std::int64_t count = run->pointCount();
        const Point* p = run->points();
        if (count > 0) {
            if (m_moveToPoint)
                m_moveToPoint(p[0], count > 1 ? p[1] : Point(), run);
            double walked = 0;
            for (std::int64_t k = 1; k < count; ++k) {
                const double dx = p[k].x - p[k - 1].x;
                const double dy = p[k].y - p[k - 1].y;
                const double segment = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                walked += segment;
                if (m_lineToPoint)
                    m_lineToPoint(p[k], p[k - 1], k + 1 < count ? p[k + 1] : Point(), k, count - 1 - k, walked, segment,
                                  run);
            }
        }
        if (m_didFinishWithRun)
            m_didFinishWithRun(run, count > 0 ? p[0] : Point(), count > 0 ? p[count - 1] : Point());
    }
    if (m_didFinish)
        m_didFinish();
}

void MNPathDescriptorStructuredIterator::teardown()
{
    m_originalPath = platform::Path();
    if (m_originalPathDescriptor)
        m_originalPathDescriptor->teardown();
    m_originalPathDescriptor.reset();
    for (const RunPointer& run : m_runs)
        run->teardown();
    m_runs.clear();
    m_didStart = nullptr;
    m_didStartWithRun = nullptr;
    m_moveToPoint = nullptr;
    m_lineToPoint = nullptr;
    m_didFinishWithRun = nullptr;
    m_didFinish = nullptr;
    platform::Object::teardown();
}
