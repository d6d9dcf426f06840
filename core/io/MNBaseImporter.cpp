/*
 * Turns imported bytes into one group placed on a target canvas. An init method supplies the bytes
 * and the target, then import() lets importData() fill a private canvas, copies what it made into
 * a new group on the target, and fits and centres that group. Here importData() and the other
 * hooks are neutral defaults, so the base class adds nothing. A failed importData() leaves the
 * target untouched.
 */
#include "core/io/MNBaseImporter.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

MNBaseImporter::~MNBaseImporter() = default;

void MNBaseImporter::initWithFileURLAndObjectsContainerToImportInto(const std::string& path,
                                                                     std::shared_ptr<MNObjectsContainer> container)
{
    m_fileURL = path;
    auto bytes = platform::FileSystem::readFile(path, kMaximumFileSize);
    m_objectsContainer = std::move(container);
    m_data.reset();
    // An unreadable file leaves m_data empty, and import() then returns before it touches the
    // target.
    if (bytes)
        m_data = std::move(*bytes);
}

void MNBaseImporter::initWithDataAndObjectsContainerToImportInto(platform::ValueData data,
                                                                  std::shared_ptr<MNObjectsContainer> container)
{
    m_data = std::move(data);
    m_objectsContainer = std::move(container);
}

void MNBaseImporter::teardown()
{
    m_objectsContainer.reset();
    m_fileURL.reset();
    m_data.reset();
}

std::optional<platform::Error> MNBaseImporter::importData(const platform::ValueData&)
{
    return std::nullopt;
}

platform::AffineTransform MNBaseImporter::finalTransformToApplyToResultGroup() const
{
    return platform::AffineTransform::identity();
}

void MNBaseImporter::accomodateFinalScaleForCreatedObject(double, const std::shared_ptr<MNBaseObject>&) {}

std::optional<std::string> MNBaseImporter::outerGroupName() const
{
    // Data given without a path leaves the group unnamed; a path ending in "Plan.v2.svg" gives
    // "Plan.v2".
    if (!m_fileURL)
        return std::nullopt;
    return platform::FileSystem::deletingPathExtension(platform::FileSystem::lastPathComponent(*m_fileURL));
}

namespace {
// Releases the private canvas whatever way the import ends.
struct TemporaryContainer {
    // A reference to the importer's member, so the member itself is emptied on every return.
    std::shared_ptr<MNObjectsContainer>& slot;
    ~TemporaryContainer()
    {
        if (slot)
            slot->teardown();
        slot.reset();
    }
};
} // namespace

std::optional<platform::Error> MNBaseImporter::import()
{
    // Reset first, so an early return does not report the scale of a previous import.
    m_lastFinalScale = 1.0;
    if (!m_data || !m_objectsContainer)
        return std::nullopt;
    m_objectContainerToImportInto = MNObjectsContainer::create();
    TemporaryContainer release{m_objectContainerToImportInto};
    if (auto error = importData(*m_data))
        return error;
    const auto& made = m_objectContainerToImportInto->objects();
    // Leaving before the undo group opens keeps an empty import from adding an undo step.
    if (made.empty())
        return std::nullopt;

    const auto& target = m_objectsContainer;
    // One undo step: the new group, its flip, its fitting and what the objects adapt.
    const auto undo = target->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    target->beginAlteringObjectStructure();
    auto group = MNGroupObject::create(target);
    target->addObject(group);
    // The whole list at once: appending one by one reports the growing list each time, which
    // is quadratic for a drawing of many top-level elements.
    MNGroupObject::ObjectList members;
    members.reserve(made.size());
    // Copies are needed because the private canvas is torn down on return.
    for (const auto& object : made) {
        if (auto copied = std::dynamic_pointer_cast<MNBaseObject>(object->copy()))
            members.push_back(copied);
    }
    group->setSubObjects(members);
    group->setUserName(outerGroupName());
    // Applied before measuring, so the fit works on the transformed bounds.
    group->transformUsingAffineTransform(finalTransformToApplyToResultGroup());
    double scale = 1.0;
    if (group->hasValidMaskRect()) {
        const platform::Rect r = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Size canvas = target->size();
        // The tighter side wins: a 400 x 100 group on an 800 x 600 canvas gets min(1.5, 4.5) =
        // 1.5. A zero width gives infinity, so the height decides; if both are zero the scale
        // falls back to 1.
        scale = std::min(0.75 * canvas.width / r.size.width, 0.75 * canvas.height / r.size.height);
        if (!std::isfinite(scale) || scale <= 0)
            scale = 1.0;
        group->scaleByDelta(scale, scale);
        const platform::Rect fitted = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // Uses bounds measured again after scaling: 600 x 150 at (30, -20) on 800 x 600 moves by
        // (70, 245).
        group->moveByDelta((canvas.width - fitted.size.width) * 0.5 - fitted.origin.x,
                           (canvas.height - fitted.size.height) * 0.5 - fitted.origin.y);
    }
    // Passes on the fitting factor alone, without any scale from the final transform.
    for (const auto& object : group->collectAllSubObjectsRecursively())
        accomodateFinalScaleForCreatedObject(scale, object);
    target->endAlteringObjectStructure();
    if (undo) {
        undo->setActionName("Import");
        undo->endUndoGrouping();
    }
    m_lastFinalScale = scale;
    return std::nullopt;
}
