#pragma once

// Text set in a rectangle: the text wraps at the box's width on the canvas, is aligned
// horizontally by the container and vertically by the box, and may shrink to fit the box's
// height. Resizing the box rewraps the text; it never scales the glyphs.

#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "core/paths_text/MNTextOwningObject.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNLineDashDescriptor;
class MNTextContainer;

class MNTextBoxObject : public MNTextOwningObject<MNBaseAffineTransformRectObject>
{
public:
    static constexpr std::int32_t kVerticalAlignmentTop = 0;
    static constexpr std::int32_t kVerticalAlignmentBottom = 1;
    static constexpr std::int32_t kVerticalAlignmentMiddle = 2;

    MNTextBoxObject();
    ~MNTextBoxObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNTextBoxObject>
    create(const std::shared_ptr<MNObjectsContainer>& container,
           std::optional<std::string> uniqueIdentifier = std::nullopt);

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;

    // --- Properties
    bool alwaysFitInContainerHeight() const { return m_alwaysFitInContainerHeight; }
    void setAlwaysFitInContainerHeight(bool fit);
    std::int32_t verticalTextAlignment() const { return m_verticalTextAlignment; }
    void setVerticalTextAlignment(std::int32_t alignment);
    // Unlike point text, brush mode does not clear it.
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke; }

    // The container wraps at the box's width on the canvas. The width is taken from the
    // transform the box ends up with, so a refused transform cannot rewrap the text.
    void setMaskTransform(const platform::AffineTransform& transform) override;

    // --- Text container delegate
    platform::AffineTransform lettersTransformForTextContainer(const MNTextContainer& container) override;
    bool supportsJustifiedTextAlignment() const override { return true; }

    // --- Mask and geometry
    bool shouldApplyAdditionalTransformFromInstancesToSizeToRequestMask() const override { return false; }
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    // Where the laid-out text sits in box space (origin at the lower-left corner, y up, one
    // unit per canvas point), for letter coordinates moved to start at (0, 0).
    platform::AffineTransform
    innerTransformForAllLettersWithAdditonalTransform(const OptionalTransform& transform) const;
    // Letter coordinates to the canvas.
    platform::AffineTransform transformForHandles() const;

    // --- Canvas
    void setStandardSizeOfObjectForContainerWithPreferredBounds(
        const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& preferredBounds) override;
    std::string displayName() const override;
    platform::ValueArray customPropertyEditDictionaries() const override;

private:
    void updateContainerWidth();

    bool m_alwaysFitInContainerHeight = false;
    std::int32_t m_verticalTextAlignment = kVerticalAlignmentMiddle;
};
