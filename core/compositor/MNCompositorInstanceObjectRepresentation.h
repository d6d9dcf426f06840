#pragma once

// The representation of an instance object. It makes no planes of its own: the compositor
// represents the instance's root a second time, under a chain that ends with this
// representation, and that copy places its planes where the instance sits. This representation
// waits for the copy and hands its planes on, so the instance's own style works on them.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

class MNCompositorInstanceObjectRepresentation : public MNCompositorBaseObjectRepresentation
{
public:
    MNCompositorInstanceObjectRepresentation() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    RepresentationSet unfullfilledDependenciesToOtherObjectRepresentations() const override;
    void collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(PlaneList& planes) const override;

private:
    // The root's representation under this representation's chain followed by itself.
    RepresentationPointer rootRepresentation() const;
};
