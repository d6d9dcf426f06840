#pragma once

// What the pen and the eraser share and the brush outline reads: the size profile along a stroke
// (start, middle and end radius factors), how strongly pen pressure and pen tilt shape the tip,
// and their inspector entries. Settings are stored per tool ("DoodleTool_<identifier>_<field>")
// and limited to 0 ... 1 when read back (a defaults file may hold anything).
//
// A drag draws one stroke: mouse-down opens the controller's stroke and creates the tool's
// in-progress brush with the first sample, every drag adds a sample, mouse-up adds the last,
// ends the brush's live updates and hands a valid brush on (`inProgressBrushHasBeenFinished`);
// while the mouse is down the tool draws the brush as its red preview.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerInProgressBrush.h"

class MNDoodleControllerBaseBrushTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    bool supportsStrength() const override { return false; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    // The stroke being drawn (not stored).
    const MNDoodleControllerInProgressBrushPointer& currentInProgressBrush() const { return m_currentInProgressBrush; }
    void setCurrentInProgressBrush(MNDoodleControllerInProgressBrushPointer brush) { m_currentInProgressBrush = std::move(brush); }

    // --- The stroke
    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    // A finished, valid stroke: it waits in the controller to be applied with applyInProgressBrush.
    virtual void inProgressBrushHasBeenFinished(const MNDoodleControllerInProgressBrushPointer& brush);
    // Unites the stroke with (pen) or cuts it from (eraser) the selected layer, undoably; the
    // base does nothing.
    virtual void applyInProgressBrush(const MNDoodleControllerInProgressBrushPointer&) {}
    // The Apply group's texts and icon name; none in the base.
    virtual std::optional<std::string> groupTitleOfApplyPropertyEditDictionaryGroup() const { return std::nullopt; }
    virtual std::optional<std::string> titleOfApplyPropertyEditDictionaryButton() const { return std::nullopt; }
    virtual std::optional<std::string> iconNameOfApplyPropertyEditDictionaryButton() const { return std::nullopt; }
    virtual std::optional<std::string> helpOfApplyPropertyEditDictionaryButton() const { return std::nullopt; }
    virtual std::optional<std::string> titleOfDiscardPropertyEditDictionaryButton() const { return std::nullopt; }
    // The shape's pointer preview, then the stroke being drawn.
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

    double startRadiusFactor() const { return m_startRadiusFactor; }
    double middleRadiusFactor() const { return m_middleRadiusFactor; }
    double endRadiusFactor() const { return m_endRadiusFactor; }
    double penPressureFactor() const { return m_penPressureFactor; }
    bool usePenPressureIfAvailable() const { return m_usePenPressureIfAvailable; }
    double penOrientationFactor() const { return m_penOrientationFactor; }
    bool useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable() const
    {
        return m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable;
    }
    void setStartRadiusFactor(double value);
    void setMiddleRadiusFactor(double value);
    void setEndRadiusFactor(double value);
    void setPenPressureFactor(double value);
    void setPenOrientationFactor(double value);
    void setUsePenPressureIfAvailable(bool use);
    void setUseOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable(bool use);

    void saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager) override;
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    // --- Pen hooks
    bool shouldPreviewPenAltitudeAndAzimuthVectorInPreview() const override
    {
        return m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable;
    }
    // (altitude - pi/2) x penOrientationFactor + pi/2: factor 0 counts every pen as upright.
    double alterPenAltitudeForInputAltitude(double altitude) const override;
    // 1 without pressure; else 1 - f + f x.
    double alterPenSizeModifierForInputSizeModifier(double modifier) const override;

private:
    void setFactor(double& field, double value, const char* key);
    void setFlag(bool& field, bool value, const char* key);

    double m_startRadiusFactor = 1;
    double m_middleRadiusFactor = 1;
    double m_endRadiusFactor = 1;
    double m_penPressureFactor = 1;
    bool m_usePenPressureIfAvailable = true;
    double m_penOrientationFactor = 1;
    bool m_useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable = true;
    MNDoodleControllerInProgressBrushPointer m_currentInProgressBrush;
};
