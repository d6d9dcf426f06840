#pragma once

// A brush laid along an object's outline: a pattern (a closed drawing in its own coordinates,
// x along the path, y across it, y = 0 on the path) bent along every subpath of the outline,
// stretched to the subpath's length and scaled across to the brush width. This base class
// owns the presets on disk and the algorithm that lays a pattern along a path; subclasses say
// where the pattern comes from.
//
// Presets are keyed archives whose root is a brush, in files ending in "mondrelBrushPreset":
// built in under the core resources' "BrushPresets" folder, the user's own under
// "<application support>/Brush Presets/My Presets/". Reading them never reports errors: an
// unreadable file is skipped.
//
// The brush has no undo and no change reports: every change posts
// MNPathBrushChangedNotificationName with the brush as object.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNPathDescriptor;

extern const char* const MNPathBrushChangedNotificationName;
extern const char* const MNPathBrush_UserBrushPresetsChangedNotification;

// One cross-section of the brush on the target path while a brush is applied.
struct MNPathBrushApplySegment {
    platform::Point center;
    // The pattern's real extent across the path here.
    platform::Point brushScaledPoint1;
    platform::Point brushScaledPoint2;
    // The pattern's full bounds across the path here.
    platform::Point fullPoint1;
    platform::Point fullPoint2;
    platform::Point upVector;
    float lengthOnPath = 0;
    // How much the direction turns here; kEndAngleChange marks an end or a degenerate place.
    float angleChange = 0;
    static constexpr float kEndAngleChange = 1000.0f;
};

class MNPathBrush : public platform::Object {
public:
    static constexpr const char* kPresetExtension = "mondrelBrushPreset";
    // Preset files larger than this are not read.
    static constexpr std::uint64_t kMaximumPresetFileSize = 16u << 20;
    // A pattern's envelope never has more columns than this, whatever its width.
    static constexpr std::size_t kMaximumEnvelopeColumns = 100000;
    // A pattern laid along a path is cut into no more pieces than this, however long its
    // outline: a crafted stroke width made one outline tens of millions of pieces.
    static constexpr double kMaximumPatternPieces = 1 << 18;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // --- Identity of a preset (not archived) ---
    const std::optional<std::string>& fileIdentifier() const { return m_fileIdentifier; }
    void setFileIdentifier(std::optional<std::string> identifier) { m_fileIdentifier = std::move(identifier); }
    bool isUserPreset() const { return m_isUserPreset; }
    void setIsUserPreset(bool yes) { m_isUserPreset = yes; }

    // --- The pattern ---
    // None here; subclasses build theirs.
    virtual std::shared_ptr<MNPathDescriptor> brushPattern() const { return nullptr; }
    // The path bounding box of the pattern's fill outline; null without pattern.
    platform::Rect brushPatternBounds() const;
    // Whether the brush has anything to draw; an invalid brush is never applied.
    virtual bool isValid() const { return true; }
    // Posts MNPathBrushChangedNotificationName.
    void propertiesDidChange();
    // The rect grown by `width` on every side for a valid brush, else the rect unchanged.
    virtual platform::Rect expandPathRectForBrushWithBrushWidth(const platform::Rect& rect, float width) const;

    // A new fill-mode descriptor of the pattern laid along every subpath of the target's fill
    // outline; none when the brush is invalid, has no pattern, or its pattern has no width or
    // no height (it cannot be mapped).
    std::shared_ptr<MNPathDescriptor> applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        const MNPathDescriptor& target, float width, bool dropSegmentsIfColliding, bool reverseBrush) const;

    // A picture of the pattern fitted into the size, in the line-artwork colour; null for an
    // invalid brush.
    platform::Image createThumbnailWithMaximumSize(platform::Size maximumSize) const;

    // --- Presets ---
    static std::string urlForUserSavedBrushPresets();
    // The folder of the built-in presets.
    static std::string urlForBuiltInBrushPresets();
    // Built-in presets, then (when asked) the user's, each folder in ascending name order.
    static std::vector<std::shared_ptr<MNPathBrush>> allPresetBrushesIncludingUserPresets(bool includeUserPresets);
    static std::vector<std::shared_ptr<MNPathBrush>> allPresetBrushes() { return allPresetBrushesIncludingUserPresets(true); }
    // The first built-in preset, read once per process and then kept; none when there is none.
    // Callers that change a brush take a copy.
    static std::shared_ptr<MNPathBrush> defaultPresetBrush();
    // Writes the brush under a new unique name in the user folder; the brush's own identity is
    // not changed. Answers whether the file was written; the notification is posted either way.
    static bool saveBrushPresetToUserPresets(const std::shared_ptr<MNPathBrush>& brush);
    // Removes the user preset the brush was read from. Only a bare file name inside the user
    // folder is ever removed.
    static bool deleteBrushUserPreset(const std::shared_ptr<MNPathBrush>& brush);
    // Reads one preset file; none when it does not read as a brush.
    static std::shared_ptr<MNPathBrush> brushFromPresetFile(const std::string& path);

    // A new brush of the receiver's class made with init; subclasses copy their content.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> m_fileIdentifier;
    bool m_isUserPreset = false;
};
