#pragma once

// One laid-out glyph of a text container: its outline in letter coordinates (ink-centred on
// the origin, y up) and the user's own transform of it. The layout owns the outline and the
// layout fields; the user owns offset, rotation, scaling, shear, outline offset and the
// enabled flag, which survive every relayout because letters are matched by position.
//
// Undo and change reports go through the container's delegate; a letter the layout dropped
// has no container, so its setters then only store.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNImageDescriptor;
class MNTextContainer;

class MNTextContainerLetter : public MNTimelineAnimateableObject
{
public:
    // Offsets (per coordinate) and rotations (degrees) are kept inside this.
    static constexpr double kMaximumOffsetOrRotation = 10000.0;
    using OptionalTransform = std::optional<platform::AffineTransform>;

    MNTextContainerLetter();
    ~MNTextContainerLetter() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNTextContainerLetter> create(const std::shared_ptr<MNTextContainer>& container);
    void initWithTextContainer(const std::shared_ptr<MNTextContainer>& container);

    // A letter without container carrying the same user transform.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Values are stored directly, but kept finite and inside the setters' limits.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // --- User transform (undoable, reported, followed by a relayout of the container)
    platform::Point offset() const { return m_offset; }
    void setOffset(platform::Point offset);
    void setOffsetClampToReasonableValues(platform::Point offset, bool clamp);
    float rotation() const { return m_rotation; }
    void setRotation(float rotation);
    float scalingX() const { return m_scalingX; }
    void setScalingX(float scaling);
    float scalingY() const { return m_scalingY; }
    void setScalingY(float scaling);
    float shearX() const { return m_shearX; }
    void setShearX(float shear);
    float shearY() const { return m_shearY; }
    void setShearY(float shear);
    float pathOffset() const { return m_pathOffset; }
    void setPathOffset(float offset);
    std::int32_t pathOffsetJoinMode() const { return m_pathOffsetJoinMode; }
    void setPathOffsetJoinMode(std::int32_t mode);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // --- Layout fields (plain)
    const std::optional<platform::Path>& letterPath() const { return m_letterPath; }
    void setLetterPath(std::optional<platform::Path> path) { m_letterPath = std::move(path); }
    const std::u16string& letter() const { return m_letter; }
    void setLetter(std::u16string letter) { m_letter = std::move(letter); }
    bool isEmptyLetter() const { return m_isEmptyLetter; }
    void setIsEmptyLetter(bool empty);
    bool canEditLetterProperties() const { return !m_isEmptyLetter; }
    float letterBaselineOffset() const { return m_letterBaselineOffset; }
    void setLetterBaselineOffset(float offset) { m_letterBaselineOffset = offset; }
    platform::Point letterOffsetToPrevious() const { return m_letterOffsetToPrevious; }
    void setLetterOffsetToPrevious(platform::Point offset) { m_letterOffsetToPrevious = offset; }
    platform::Point letterOffsetToFirst() const { return m_letterOffsetToFirst; }
    void setLetterOffsetToFirst(platform::Point offset) { m_letterOffsetToFirst = offset; }
    // The UTF-16 index in the container's text of the first character the letter shows
    // (the marks of a character share its index); what typing maps caret positions through.
    std::size_t letterStringIndex() const { return m_letterStringIndex; }
    void setLetterStringIndex(std::size_t index) { m_letterStringIndex = index; }
    std::shared_ptr<MNTextContainer> textContainer() const { return m_textContainer.lock(); }
    void setTextContainer(const std::shared_ptr<MNTextContainer>& container) { m_textContainer = container; }
    // Stable for the letter's life; names its handles.
    std::int64_t letterNumber() const { return m_letterNumber; }

    // --- Operations
    void update();
    // Through the setters, only where a value differs; `enabled` stays.
    void resetTransformProperties();
    platform::AffineTransform
    transformToUseFromUntransformedToTransformedPathForPath(const platform::Path& path) const;
    platform::Path
    createTransformedLetterPathWithAdditionalTransform(const OptionalTransform& transform) const;
    platform::Path createTransformedLetterPath() const
    {
        return createTransformedLetterPathWithAdditionalTransform(std::nullopt);
    }
    platform::Rect
    transformedLetterBoundingBoxWithAdditionalTransform(const OptionalTransform& transform) const;
    platform::Rect transformedLetterBoundingBox() const
    {
        return transformedLetterBoundingBoxWithAdditionalTransform(std::nullopt);
    }
    platform::Rect untransformedLetterBoundingBox() const;
    // The four corners of the untransformed box under the letter transform; none for an
    // empty letter.
    std::optional<std::vector<platform::Point>>
    transformedLetterBoxWithAdditionalTransform(const OptionalTransform& transform) const;
    platform::Point centerPositionInObjectsContainer() const;
    void setCenterPositionInObjectsContainer(platform::Point point);
    void setBottomPointOfLetterToPositionInObjectsContainerWithRotationAdditionalDistanceAtBottom(
        platform::Point point, double rotation, double distance);
    std::string letterDescription() const;

    // --- Preview (MNTextContainerLetter_Preview.cpp): the outline with the letter's own
    // transform filled opaque black, scaled to fit the size; none for a letter without ink.
    static constexpr double kPreviewImageSide = 300;
    std::shared_ptr<MNImageDescriptor> previewImage() const;
    std::shared_ptr<MNImageDescriptor> previewImageWithMaximumSize(platform::Size maximumSize) const;

    // --- Timeline
    std::string displayNameInTimeline() const override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;

private:
    template <class V, class S> void changeValue(V& field, V value, const char* key, S setter);
    platform::AffineTransform lettersTransform() const;

    std::weak_ptr<MNTextContainer> m_textContainer;
    std::optional<platform::Path> m_letterPath;
    bool m_isEmptyLetter = false;
    std::u16string m_letter;
    platform::Point m_offset;
    float m_rotation = 0;
    float m_scalingX = 1;
    float m_scalingY = 1;
    float m_shearX = 0;
    float m_shearY = 0;
    float m_pathOffset = 0;
    std::int32_t m_pathOffsetJoinMode = 0;
    bool m_enabled = true;
    float m_letterBaselineOffset = 0;
    std::size_t m_letterStringIndex = 0;
    platform::Point m_letterOffsetToPrevious;
    platform::Point m_letterOffsetToFirst;
    std::int64_t m_letterNumber = 0;
};
