#include "core/doodle/MNDoodleControllerLayerFillMarker.h"

#include "core/doodle/MNDoodleControllerPathRun.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNDoodleControllerLayerFillMarker::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerLayerFillMarker>("MNDoodleControllerLayerFillMarker",
                                                                  platform::Object::classInfo())
            .property("location", &MNDoodleControllerLayerFillMarker::location,
                      &MNDoodleControllerLayerFillMarker::setLocation)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDoodleControllerLayerFillMarker)

std::shared_ptr<MNDoodleControllerLayerFillMarker> MNDoodleControllerLayerFillMarker::create()
{
    return std::make_shared<MNDoodleControllerLayerFillMarker>();
}

void MNDoodleControllerLayerFillMarker::setCurrentlyAssociatedPathRun(const std::shared_ptr<MNDoodleControllerPathRun>& run)
{
    if (run == m_currentlyAssociatedPathRun)
        return;
    auto self = std::static_pointer_cast<MNDoodleControllerLayerFillMarker>(shared_from_this());
    if (m_currentlyAssociatedPathRun && m_currentlyAssociatedPathRun->associatedFillMarker() == self)
        m_currentlyAssociatedPathRun->m_associatedFillMarker.reset();
    if (run) {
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
    platform::Object::teardown();
}
