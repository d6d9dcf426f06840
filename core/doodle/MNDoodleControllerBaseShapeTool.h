#pragma once

// The brush-like shape most doodle tools act through: a circle or a square of a size, squashed
// by an aspect ratio and rotated, or tilted with the pen. It keeps its settings per tool class in
// the user defaults ("DoodleTool_<identifier>_shape", "_size", "_strength", "_aspectRatio",
// "_rotation"), offers them to the inspector, draws itself as the pointer preview and answers the
// geometric questions of its subclasses and the doodle path (outline, polygon, segment test,
// falloff).
//
// Stored settings are outside input (anyone can edit the defaults file): they are limited when
// read, like the setters limit them, so the geometry stays finite.
//
// The hit-test outline is made once under its lock and read without it by parallel loops; the
// setters and teardown drop it under the same lock. Everything else is main-thread only.

#include "core/doodle/MNDoodleControllerBaseTool.h"
#include "core/doodle/MNDoodleControllerShapeLineTest.h"
#include "core/doodle/MNGeometryAnalysisState.h"

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <limits>
#include <memory>
#include <mutex>
#include <optional>

class MNPathDescriptor;

class MNDoodleControllerBaseShapeTool : public MNDoodleControllerBaseTool, public MNDoodleControllerShapeLineTest {
public:
    static constexpr std::int32_t kShapeRound = 0;
    static constexpr std::int32_t kShapeRect = 1;
    static constexpr double kNoAltitude = std::numeric_limits<double>::max();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Class-level parameters
    virtual double flatnessOfHitTestPath() const { return 0.5; }
    virtual bool supportsStrength() const { return true; }
    virtual double minimumStrength() const { return 0.1; }
    virtual double maximumSize() const { return 50; }
    virtual double defaultSize() const { return 20; }

    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    // --- Settings
    std::int32_t shape() const { return m_shape; }
    double size() const { return m_size; }
    double strength() const { return m_strength; }
    double aspectRatio() const { return m_aspectRatio; }
    double rotation() const { return m_rotation; }
    void setShape(std::int32_t shape);
    void setSize(double size);
    void setStrength(double strength);
    void setAspectRatio(double aspectRatio);
    void setRotation(double rotation);
    void saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager) override;
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    // --- Input
    bool toolMouseMovedToPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                               MNDocumentCanvasViewServices* canvas) override;
    bool toolMouseExitedInCanvas(MNDocumentCanvasViewServices* canvas) override;
    // With Shift: a vertical delta changes the size by a tenth of it, a horizontal one the
    // strength by a three-hundredth.
    bool scrollWheelChangedWithDeltaWithModifiersInCanvas(platform::Size delta, std::uint64_t modifiers,
                                                          MNDocumentCanvasViewServices* canvas) override;

    // --- Pen hooks of the brushes
    virtual bool shouldPreviewPenAltitudeAndAzimuthVectorInPreview() const { return false; }
    virtual double alterPenAltitudeForInputAltitude(double altitude) const { return altitude; }
    virtual platform::Point alterPenAzimuthVectorForInputAzimuthVector(platform::Point vector) const { return vector; }
    virtual double alterPenSizeModifierForInputSizeModifier(double modifier) const { return modifier; }

    // --- Geometry
    // Moves a point of the plain shape centred at `center` to its place (aspect ratio and
    // rotation without pen tilt, the tilt's squash and turn with it).
    platform::AffineTransform transformForShapeRotationAndAspectRotationForCenterPointAndAltitudeAngleAndAzimuthVector(
        platform::Point center, double altitudeAngle, platform::Point azimuthVector) const;
    // The outline at a point; null for a modifier <= 0 or an unknown shape.
    std::shared_ptr<MNPathDescriptor> pathDescriptorForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVector(
        platform::Point center, double sizeModifier, double altitudeAngle, platform::Point azimuthVector) const;
    // The outline as a closed polygon (first point not repeated); null for a modifier <= 0.
    MNGeometryAnalysisStatePointer geometryAnalysisStateForShapeAtPointWithSizeModifierAndAltitudeAngleAndAzimuthVectorFlatness(
        platform::Point center, double sizeModifier, double altitudeAngle, platform::Point azimuthVector,
        double flatness) const;
    // The outline at (0, 0), flattened with flatnessOfHitTestPath; made once, safe to read from
    // many threads.
    std::shared_ptr<MNPathDescriptor> flattenedPathDescriptorForIntersectionTestsAtPointZero() const;
    bool isLineFromPointToPointInsideShapeAtPoint(platform::Point from, platform::Point to,
                                                  platform::Point center) const override;
    // The same with the outline of flattenedPathDescriptorForIntersectionTestsAtPointZero already
    // taken out of its descriptor, for loops on many threads (the descriptor locks every read).
    bool isLineFromPointToPointInsideShapeAtPointWithOutline(platform::Point from, platform::Point to,
                                                             platform::Point center, const platform::Path& outline) const;
    // Whether a point lies under the brush centred at `center`: inside the square of half-width
    // size (twice that for a turned square tip), then inside the outline (even-odd rule).
    bool isPointUnderBrushCenteredAtPoint(platform::Point point, platform::Point center) const;
    bool isPointUnderBrushCenteredAtPointWithOutline(platform::Point point, platform::Point center,
                                                     const platform::Path& outline) const;
    // The outline of flattenedPathDescriptorForIntersectionTestsAtPointZero as a path, if any.
    std::optional<platform::Path> hitTestOutlineAtPointZero() const;
    // 1 at the centre, falling linearly to 0 at the edge (no rotation, no aspect ratio).
    double shapeFalloffForPointInsideShapeWithCenterPoint(platform::Point point, platform::Point center) const;

    // --- Preview
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

private:
    void settingChanged();
    void dropHitTestOutline();

    std::int32_t m_shape = kShapeRound;
    double m_size = 20;
    double m_strength = 0;
    double m_aspectRatio = 1;
    double m_rotation = 45;
    mutable std::shared_ptr<MNPathDescriptor> m_cachedFlattenedShapePathDescriptorForIntersectionTests;
    mutable std::mutex m_cachedFlattenedShapePathDescriptorForIntersectionTestsLock;
};
