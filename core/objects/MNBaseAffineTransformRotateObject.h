#pragma once

// An affine object with a rotate handle: a handle 20 screen points above the middle of the top
// edge that turns the object about its centre, snapping the angle against the other objects
// of the canvas unless the snapping-disabled modifier is held.

#include "core/objects/MNBaseAffineTransformObject.h"

#include <memory>
#include <optional>
#include <vector>

class MNBaseAffineTransformRotateObject : public MNBaseAffineTransformObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static constexpr const char* kRotateHandleIdentifier = "Rotate";
    static constexpr const char* kMoveHandleUndoLabel = "Base Affine Move Handle";

    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void teardown() override;

    bool hasCachedSnappingGeometryForCurrentRotate() const { return m_cachedSnappingGeometryForCurrentRotate.has_value(); }

protected:
    // Whether the object shows its frame handles at all: not in single-object tool mode, and
    // only with some extent.
    bool showsFrameHandlesInCanvas(const MNDocumentCanvasViewServices& canvas) const;

private:
    void rotateWithHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, bool snappingDisabled);

    std::optional<std::vector<std::shared_ptr<MNBaseSnappingGeometry>>> m_cachedSnappingGeometryForCurrentRotate;
};
