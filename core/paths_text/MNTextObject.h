#pragma once

// Point text: a text container's letters, filled or stroked, placed on the canvas by the mask
// transform. The letters are ink-centred on the local origin, so the object's position is
// the centre of its text; its size follows from the font size, changed by the "TextSize"
// handle. The object owns its container, is its delegate, and keeps the settings of its
// align-letters mode between uses of that mode.

#include "core/objects/MNBaseAffineTransformRotateObject.h"
#include "core/paths_text/MNTextOwningObject.h"
#include "platform/foundation/Value.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNLineDashDescriptor;
class MNTextContainer;
class MNTextObjectAlignLettersToObjectSingleObjectsToolsMode;

class MNTextObject : public MNTextOwningObject<MNBaseAffineTransformRotateObject>
{
public:
    static constexpr float kDefaultStrokeLineWidth = 2.0f;
    static constexpr const char* kTextSizeHandleIdentifier = "TextSize";
    static constexpr const char* kTextHandleUndoLabel = "Text Handle Drag";
    // Screen points between the end of the text and the size handle.
    static constexpr double kTextSizeHandleGap = 15.0;

    MNTextObject();
    ~MNTextObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNTextObject> create(const std::shared_ptr<MNObjectsContainer>& container,
                                                std::optional<std::string> uniqueIdentifier = std::nullopt);
    // The same showing the text in the font (the default font for none), laid out once: the
    // placeholder a new text object shows is never laid out.
    static std::shared_ptr<MNTextObject> createWithTextAndFont(const std::shared_ptr<MNObjectsContainer>& container,
                                                               const std::u16string& text,
                                                               const std::optional<platform::Font>& font);

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;
    void postProcessAfterLoadingFromFile() override;
    void
    objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    // SVG import of one "text" element (MNTextObject_SVGImport.cpp): text, anchor, font and
    // per-letter placement into the container, the position on the canvas, y flipped.
    void importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                       MNSVGImporter& importer) override;

    // --- Properties
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke && !isInBrushMode(); }
    platform::Point anchorPointToAlignWithOtherTextObjects() const;
    const std::optional<platform::ValueData>& dataOfAlignLettersToObjectSingleObjectsToolsMode() const
    {
        return m_dataOfAlignLettersMode;
    }

    // --- Align-letters mode
    // A new mode object each call: decoded from the stored settings when they decode.
    std::shared_ptr<MNTextObjectAlignLettersToObjectSingleObjectsToolsMode>
    textObjectAlignLettersToObjectSingleObjectsToolsMode();
    void alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(
        MNTextObjectAlignLettersToObjectSingleObjectsToolsMode& mode);

    // --- Text container delegate
    platform::AffineTransform lettersTransformForTextContainer(const MNTextContainer& container) override;
    bool supportsJustifiedTextAlignment() const override { return false; }

    // --- Mask and geometry
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::Rect
    untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    platform::Size
    sizeInCanvasForSelectionMarkerWithReturnTransform(platform::AffineTransform* transform) const override;
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override;
    // The size shown to a person is the size of the letters on the canvas, a length like any
    // other object's size; the scale itself stays a factor on the letters' own size.
    platform::Size scaleFactorsForUserPresentation() const override;
    void textContainerDidChange(MNTextContainer& container) override;
    static bool supportsEffectScaling() { return true; }
    bool classSupportsEffectScaling() const override { return supportsEffectScaling(); }

    // --- Canvas
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier,
        bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void setStandardSizeOfObjectForContainerWithPreferredBounds(
        const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& preferredBounds) override;
    std::string displayName() const override;
    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    double textSizeHandleLocalX(double zoom) const;

    std::optional<platform::ValueData> m_dataOfAlignLettersMode;
    double m_textSizeHandleZoom = 1;
    // The text and font the initialiser lays out in place of the placeholder (createWithTextAndFont).
    struct InitialContent {
        std::u16string text;
        std::optional<platform::Font> font;
    };
    std::optional<InitialContent> m_initialContent;
};
