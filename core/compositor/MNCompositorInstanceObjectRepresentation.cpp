#include "core/compositor/MNCompositorInstanceObjectRepresentation.h"

#include "core/objects/MNInstanceObject.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNCompositorInstanceObjectRepresentation::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorInstanceObjectRepresentation>(
            "MNCompositorInstanceObjectRepresentation", MNCompositorBaseObjectRepresentation::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorInstanceObjectRepresentation)

MNCompositorBaseObjectRepresentation::RepresentationPointer MNCompositorInstanceObjectRepresentation::rootRepresentation() const
{
    auto instance = std::dynamic_pointer_cast<MNInstanceObject>(object());
    const auto compositor = this->compositor();
    if (!instance || !compositor || !instance->rootObjectOfInstance())
        return nullptr;
    RepresentationList chain = instantiatedFromInstanceObjectRepresentations();
    chain.push_back(std::static_pointer_cast<MNCompositorBaseObjectRepresentation>(
        std::const_pointer_cast<platform::Object>(shared_from_this())));
    return compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(instance->rootObjectOfInstance(),
                                                                                         chain);
}

MNCompositorBaseObjectRepresentation::RepresentationSet
MNCompositorInstanceObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations() const
{
    auto result = MNCompositorBaseObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations();
    if (!object() || !object()->objectIsValid(nullptr))
        return result;
    if (auto root = rootRepresentation(); root && (!root->isContentCurrent() || !root->isGeometryCurrent()))
        result.insert(root);
    return result;
}

void MNCompositorInstanceObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(
    PlaneList& planes) const
{
    MNCompositorBaseObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
    // No validity test: a copy made before the root went missing still shows until it is removed.
    if (auto root = rootRepresentation(); root && root->objectShouldBeTreatedAsEnabled())
        root->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
}
