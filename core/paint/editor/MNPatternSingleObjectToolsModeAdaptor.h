#pragma once

// Places and stretches an image pattern on the canvas, and swaps it for another one. The
// holder of the pattern makes the adaptor; the canvas then runs in tools mode 4 (pattern) and
// shows three handles on the edited object: the anchor of the tiling ("originPoint") and one
// stretch handle per axis ("xStretch", "yStretch"), each one tile away from the anchor. A
// stretch handle dragged onto or past the anchor gives the smallest length, 0.01, never a
// mirrored pattern. A whole drag undoes in one step, "Pattern Tools Mode".
//
// The adaptor owns no pattern data: it reads and writes the holder (its delegate). The
// application installs the import block, which asks the user for an image and hands back a
// pattern (or none when the user cancels); the tools panel offers it as the "importPattern"
// action.
//
// Main thread only.

#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <mutex>

class MNBaseObject;
class MNPattern;
class MNPatternSingleObjectToolsModeAdaptorDelegate;

class MNPatternSingleObjectToolsModeAdaptor : public platform::Object,
                                              public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                                              public MNDocumentCanvasViewHandleProvider {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr const char* kHandlesUndoLabel = "Pattern Tools Mode";
    // The smallest stretch length a handle gives.
    static constexpr double kMinimumStretchLength = 0.01;

    using PatternCompletion = std::function<void(const std::shared_ptr<MNPattern>&)>;
    using ImportBlock = std::function<void(const PatternCompletion&)>;

    static std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor>
    initWithObjectForPattern(const std::shared_ptr<MNPatternSingleObjectToolsModeAdaptorDelegate>& holder);

    const std::shared_ptr<MNPatternSingleObjectToolsModeAdaptorDelegate>& objectWithPattern() const
    {
        return m_objectWithPattern;
    }
    std::shared_ptr<MNPattern> currentPattern() const;
    // Hands a pattern other than the current one to the holder; the current one changes nothing.
    void setCurrentPattern(const std::shared_ptr<MNPattern>& pattern);
    const std::shared_ptr<MNBaseObject>& associatedBaseObject() const { return m_associatedBaseObject; }
    // For holders outside a style, and tests.
    void setAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) { m_associatedBaseObject = object; }
    ImportBlock importImageAsPatternBlock() const;
    void setImportImageAsPatternBlock(ImportBlock block);
    // Runs the import block; a pattern it hands back becomes current, none changes nothing.
    void importPattern();

    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    void setIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }

    // --- Tools mode
    std::int32_t singleObjectToolsMode() const override { return kModePattern; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    // One action: "_ImportPatternAction", sending "importPattern" to the adaptor.
    std::optional<platform::ValueArray> availableToolActions() const override;

    // --- Handles
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override { return objectsContainer(); }
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList&) override {}
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&) override {}
    // Handles show only while the pointer is inside the canvas view.
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                     bool* evenIfCursorIsNotInCanvasView) override;

    void teardown() override;

private:
    std::shared_ptr<MNPatternSingleObjectToolsModeAdaptorDelegate> m_objectWithPattern;
    std::weak_ptr<MNDocumentCanvasViewServices> m_canvasView;
    std::shared_ptr<MNBaseObject> m_associatedBaseObject;
    mutable std::mutex m_blockMutex;
    ImportBlock m_importImageAsPatternBlock;
    bool m_isInSingleObjectToolMode = false;
};
