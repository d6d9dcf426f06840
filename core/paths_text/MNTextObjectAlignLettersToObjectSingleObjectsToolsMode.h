#pragma once

// The tool mode that sets a text object's letters along the outline of another object (or of
// the canvas): each letter stands on the outline turned to its direction, one after the other
// from a chosen fraction of the outline's length, optionally kept from overlapping and off
// the outline's holes. It works through the letters' own transforms only; the mode's settings
// are archived into the text object when the mode ends.

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocumentCanvasViewServices;
class MNObjectsContainer;
class MNPathDescriptor;
class MNTextObject;

// The canvas enters the mode with this object (tools mode 7); its panel shows the editors below.
class MNTextObjectAlignLettersToObjectSingleObjectsToolsMode : public platform::Object,
                                                               public MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    static constexpr std::int32_t kSingleObjectToolsMode = 7;
    // A letter that still overlaps after this many one-unit steps stays where it is.
    static constexpr std::int64_t kMaximumOverlapTries = 500;
    static constexpr double kSubdivisionLength = 0.5;

    MNTextObjectAlignLettersToObjectSingleObjectsToolsMode();
    ~MNTextObjectAlignLettersToObjectSingleObjectsToolsMode() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNTextObjectAlignLettersToObjectSingleObjectsToolsMode>
    create(const std::shared_ptr<MNTextObject>& textObject);
    void initWithTextObject(const std::shared_ptr<MNTextObject>& textObject);
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    const std::shared_ptr<MNTextObject>& textObject() const { return m_textObject; }
    void setTextObject(const std::shared_ptr<MNTextObject>& textObject) { m_textObject = textObject; }
    std::shared_ptr<MNTextObject> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNTextObject>& delegate) { m_delegate = delegate; }

    std::int32_t singleObjectToolsMode() const override { return kSingleObjectToolsMode; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;

    // --- Settings (not undoable; the letter changes they cause are)
    const std::shared_ptr<platform::Object>& objectToAlignTo() const { return m_objectToAlignTo; }
    void setObjectToAlignTo(const std::shared_ptr<platform::Object>& object);
    bool objectToAlignToIsSet() const { return m_objectToAlignTo != nullptr; }
    const std::optional<std::string>& objectToAlignToUniqueIdentifierAfterInitWithCoder() const
    {
        return m_objectToAlignToUniqueIdentifierAfterInitWithCoder;
    }
    double startLengthOffset() const { return m_startLengthOffset; }
    void setStartLengthOffset(double offset);
    double additionalDistanceToPath() const { return m_additionalDistanceToPath; }
    void setAdditionalDistanceToPath(double distance);
    double letterSpacingDelta() const { return m_letterSpacingDelta; }
    void setLetterSpacingDelta(double delta);
    bool preventLetterOverlap() const { return m_preventLetterOverlap; }
    void setPreventLetterOverlap(bool prevent);
    bool skipHoles() const { return m_skipHoles; }
    void setSkipHoles(bool skip);
    const std::shared_ptr<MNPathDescriptor>& outlineToAlignTo() const { return m_outlineToAlignTo; }
    // For callers that have the outline already (tests, importers): no compositor runs.
    void setOutlineToAlignTo(const std::shared_ptr<MNPathDescriptor>& outline)
    {
        m_outlineToAlignTo = outline;
    }

    // --- Placing
    void rebuildOutlineFromCompositorForOutlineForChangedObjectToAlignTo();
    void applyToLetters();
    // Whether the convex quadrilateral overlaps any of the list (separating axes; touching
    // counts). A missing box overlaps nothing.
    static bool checkIfRectsOverlapRect(const std::vector<std::vector<platform::Point>>& rects,
                                        const std::optional<std::vector<platform::Point>>& rect);

    // The object group (only with an active canvas) and the alignment group.
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;

private:
    std::shared_ptr<MNTextObject> m_textObject;
    MNDocumentCanvasViewServices* m_canvasView = nullptr;
    std::shared_ptr<platform::Object> m_objectToAlignTo;
    std::optional<std::string> m_objectToAlignToUniqueIdentifierAfterInitWithCoder;
    double m_startLengthOffset = 0;
    double m_additionalDistanceToPath = 0;
    double m_letterSpacingDelta = 0;
    bool m_preventLetterOverlap = false;
    bool m_skipHoles = false;
    std::shared_ptr<MNPathDescriptor> m_outlineToAlignTo;
    std::weak_ptr<MNTextObject> m_delegate;
};
