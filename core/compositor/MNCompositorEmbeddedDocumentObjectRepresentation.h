#pragma once

// The representation of an embedded-document object. The compositor represents every object
// of the shown document's first canvas under a chain that ends with this representation, so
// they draw where the embedded document sits; this representation waits for them, hands
// their planes on, and adds what belongs to the embedding: a plane with the shown canvas's
// background colour (sorting 1) and a combine plane (sorting 2) that draws everything cut to
// the object's area through a clip path plane (sorting 3).

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

class MNColorFillDrawModifier;

class MNCompositorEmbeddedDocumentObjectRepresentation : public MNCompositorBaseObjectRepresentation
{
public:
    static constexpr const char* kBackgroundColorPlaneIdentifier = "Background Color Plane";
    static constexpr const char* kClipCombinePlaneIdentifier = "Embedded Document Clip Combine Plane";
    static constexpr const char* kClipPlaneIdentifier = "Embedded Document Clip Plane";

    MNCompositorEmbeddedDocumentObjectRepresentation() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void createUpdateAndRenderPlanes() override;
    void teardown() override;
    RepresentationSet unfullfilledDependenciesToOtherObjectRepresentations() const override;
    void collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(PlaneList& planes) const override;

    const std::shared_ptr<MNColorFillDrawModifier>& backgroundColorFillFilter() const { return m_backgroundColorFillFilter; }

private:
    // The representations of the shown objects, in the canvas's order (missing ones left out).
    RepresentationList embeddedRepresentations() const;

    std::shared_ptr<MNColorFillDrawModifier> m_backgroundColorFillFilter;
};
