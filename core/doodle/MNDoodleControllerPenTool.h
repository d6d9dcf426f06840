#pragma once

// The doodle's drawing tools: the pen unites its stroke with the selected layer, the eraser cuts
// it out. Both draw the same way (the base brush tool); they differ in the boolean and the texts
// of the Apply group. Each registers itself under its identifier ("Pen", "Erase").

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"

class MNDoodleControllerPenTool : public MNDoodleControllerBaseBrushTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Pen"; }
    void applyInProgressBrush(const MNDoodleControllerInProgressBrushPointer& brush) override;
    std::optional<std::string> groupTitleOfApplyPropertyEditDictionaryGroup() const override;
    std::optional<std::string> titleOfApplyPropertyEditDictionaryButton() const override;
    std::optional<std::string> iconNameOfApplyPropertyEditDictionaryButton() const override;
    std::optional<std::string> helpOfApplyPropertyEditDictionaryButton() const override;
    std::optional<std::string> titleOfDiscardPropertyEditDictionaryButton() const override;

protected:
    // The selected layer's region before the change is registered for undo, then the stroke's
    // merged outline goes in (or out), and the layer is reported changed.
    void applyToSelectedLayer(const MNDoodleControllerInProgressBrushPointer& brush, bool subtract);
    virtual const char* textPrefix() const { return "Pen"; }
};

class MNDoodleControllerEraseTool : public MNDoodleControllerPenTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Erase"; }
    void applyInProgressBrush(const MNDoodleControllerInProgressBrushPointer& brush) override;

protected:
    const char* textPrefix() const override { return "Erase"; }
};
