#pragma once

// What the pen and the eraser share and the brush outline reads: the size profile along a stroke
// (start, middle and end radius factors), how strongly pen pressure and pen tilt shape the tip,
// and their inspector entries. Settings are stored per tool ("DoodleTool_<identifier>_<field>")
// and limited to 0 ... 1 when read back (a defaults file may hold anything).
//
// The stroke itself (the in-progress brush), the pen's and eraser's mouse handling and applying
// arrive with the pen.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"

class MNDoodleControllerBaseBrushTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    bool supportsStrength() const override { return false; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;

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
};
