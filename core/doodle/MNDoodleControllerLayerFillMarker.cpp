/*
 * Stores a marker's place and colour, links it to a run, and passes changes on to the layer it
 * belongs to. The place and colour setters take the same path: they stop on an equal value, lock
 * the weakly held layer, register the old value for undo, store the new one and report. If the
 * layer is gone, undo and report drop out and only the value changes. Linking a run edits both
 * ends directly and involves neither undo nor a report.
 */
#include "core/doodle/MNDoodleControllerLayerFillMarker.h"

#include <atomic>

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerLayer.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include "platform/foundation/UndoManager.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNDoodleControllerLayerFillMarker::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerLayerFillMarker>("MNDoodleControllerLayerFillMarker",
                                                                  platform::Object::classInfo())
            .property("location", &MNDoodleControllerLayerFillMarker::location,
                      &MNDoodleControllerLayerFillMarker::setLocation)
            .property("platformColor", &MNDoodleControllerLayerFillMarker::platformColor,
                      &MNDoodleControllerLayerFillMarker::setPlatformColor)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerLayerFillMarker)

std::int64_t MNDoodleControllerLayerFillMarker::nextSerialNumber()
{
    // The atomic add returns the value before the addition, so the first marker gets 1 and the
    // next 2, and markers made on different threads still get different numbers.
    static std::atomic<std::int64_t> next{1};
    return next.fetch_add(1);
}

std::shared_ptr<MNDoodleControllerLayerFillMarker> MNDoodleControllerLayerFillMarker::create()
{
    return std::make_shared<MNDoodleControllerLayerFillMarker>();
}

std::shared_ptr<MNDoodleControllerLayerFillMarker>
MNDoodleControllerLayerFillMarker::initWithLayer(const std::shared_ptr<MNDoodleControllerLayer>& layer)
{
    auto marker = create();
    marker->m_layer = layer;
    return marker;
}

namespace {

// Gives null as soon as the layer or its controller is missing, and the setters then skip the undo
// step.
std::shared_ptr<platform::UndoManager> undoManagerOfLayer(const std::shared_ptr<MNDoodleControllerLayer>& layer)
{
    const auto controller = layer ? layer->doodleController() : nullptr;
    return controller ? controller->undoManager() : nullptr;
}

} // namespace

void MNDoodleControllerLayerFillMarker::setLocation(platform::Point location)
{
    if (location == m_location)
        return;
    const auto owner = layer();
    // The old value is captured by copy before it is overwritten. Undo runs through the setter
    // again, so it registers the opposite step and follows the same reporting rule.
    if (auto undo = undoManagerOfLayer(owner))
        undo->registerUndo(*this, [old = m_location](MNDoodleControllerLayerFillMarker& m) { m.setLocation(old); });
    m_location = location;
    if (owner && !m_isCurrentlyMoving)
        owner->reportChange();
}

void MNDoodleControllerLayerFillMarker::setIsCurrentlyMoving(bool moving)
{
    if (moving == m_isCurrentlyMoving)
        return;
    m_isCurrentlyMoving = moving;
    // One rebuild at the end of a drag.
    if (!moving)
        if (auto owner = layer())
            owner->reportChange();
}

void MNDoodleControllerLayerFillMarker::setPlatformColor(const platform::Color& color)
{
    if (color == m_platformColor)
        return;
    const auto owner = layer();
    if (auto undo = undoManagerOfLayer(owner))
        undo->registerUndo(*this, [old = m_platformColor](MNDoodleControllerLayerFillMarker& m) { m.setPlatformColor(old); });
    m_platformColor = color;
    if (owner)
        owner->reportChange();
}

void MNDoodleControllerLayerFillMarker::setCurrentlyAssociatedPathRun(const std::shared_ptr<MNDoodleControllerPathRun>& run)
{
    if (run == m_currentlyAssociatedPathRun)
        return;
    auto self = std::static_pointer_cast<MNDoodleControllerLayerFillMarker>(shared_from_this());
    // The old run is cleared only while it still names this marker; if another marker has taken it
    // over, that newer link must survive.
    if (m_currentlyAssociatedPathRun && m_currentlyAssociatedPathRun->associatedFillMarker() == self)
        m_currentlyAssociatedPathRun->m_associatedFillMarker.reset();
    if (run) {
        // If run R belongs to marker A and B takes it, A loses its run first, then R names B and B
        // holds R. Without this step A would still hold a run that no longer names it.
        if (auto previous = run->associatedFillMarker(); previous && previous != self)
            previous->m_currentlyAssociatedPathRun.reset();
        run->m_associatedFillMarker = self;
    }
    m_currentlyAssociatedPathRun = run;
}

void MNDoodleControllerLayerFillMarker::teardown()
{
    if (m_currentlyAssociatedPathRun)
        setCurrentlyAssociatedPathRun(nullptr);
    m_layer.reset();
    platform::Object::teardown();
}
