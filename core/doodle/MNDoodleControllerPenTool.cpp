/*
 * Commits a finished brush stroke to the selected layer's region and supplies the texts and icon
 * name for the Apply group. Pen and eraser share one method that saves the old region for undo,
 * combines the stroke's outline with the region and notifies the controller; a flag picks adding
 * or subtracting. The texts are built around a virtual prefix, so the eraser inherits those
 * methods and changes only the prefix. Both tools enter the registry during static initialisation.
 */
#include "core/doodle/MNDoodleControllerPenTool.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

namespace {

// Without the bundle the key itself is answered, so the caller still has a string to show.
std::string localized(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// The constant exists for its initialiser, which registers both tools. Each factory makes a new
// tool whenever it is called.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Pen", [] { return std::make_shared<MNDoodleControllerPenTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Erase", [] { return std::make_shared<MNDoodleControllerEraseTool>(); });
    return true;
}();

} // namespace

const platform::ClassInfo& MNDoodleControllerPenTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerPenTool>("MNDoodleControllerPenTool",
                                                          MNDoodleControllerBaseBrushTool::classInfo())
            .registerClass();
    (void)registered;
    return info;
}

const platform::ClassInfo& MNDoodleControllerEraseTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDoodleControllerEraseTool>("MNDoodleControllerEraseTool",
                                                            MNDoodleControllerPenTool::classInfo())
            .registerClass();
    return info;
}

// A missing controller, brush or selected layer ends the call before anything is registered, so no
// undo step is left behind.
void MNDoodleControllerPenTool::applyToSelectedLayer(const MNDoodleControllerInProgressBrushPointer& brush, bool subtract)
{
    const auto controller = doodleController();
    if (!controller || !brush)
        return;
    const auto layer = controller->selectedLayer();
    if (!layer)
        return;
    const auto& undo = controller->undoManager();
    // Has to be a copy: the boolean below changes the path in place, and a shared pointer would
    // make undo bring back the changed region. A layer without a path gets an empty one as its
    // earlier state.
    const auto before = layer->strokesPath() ? std::static_pointer_cast<MNDoodleControllerPath>(layer->strokesPath()->copy())
                                             : MNDoodleControllerPath::create();
    // Registered before the region changes. The undo manager is optional; without one the stroke
    // is still applied.
    if (undo)
        undo->registerUndo(layer, [before](MNDoodleControllerLayer& l) { l.setStrokesPath(before); });
    const auto outline = brush->finalPathDescriptorToApplyToStrokePath();
    if (outline && layer->strokesPath()) {
        if (subtract)
            layer->strokesPath()->subtractPathDescriptor(outline);
        else
            layer->strokesPath()->addPathDescriptor(outline);
    }
    // Reached whether or not there was an outline to apply, and after the region has its new
    // shape.
    controller->layerHasBeenChanged(layer);
}

void MNDoodleControllerPenTool::applyInProgressBrush(const MNDoodleControllerInProgressBrushPointer& brush)
{
    applyToSelectedLayer(brush, false);
}

void MNDoodleControllerEraseTool::applyInProgressBrush(const MNDoodleControllerInProgressBrushPointer& brush)
{
    applyToSelectedLayer(brush, true);
}

// The prefix sits inside the key: the pen looks up "_MNDoodleController_ApplyPenProperties", the
// eraser "_MNDoodleController_ApplyEraseProperties". A new prefix therefore needs its own set of
// localized strings.
std::optional<std::string> MNDoodleControllerPenTool::groupTitleOfApplyPropertyEditDictionaryGroup() const
{
    return localized(std::string("_MNDoodleController_Apply") + textPrefix() + "Properties");
}
std::optional<std::string> MNDoodleControllerPenTool::titleOfApplyPropertyEditDictionaryButton() const
{
    return localized(std::string("_MNDoodleController_Apply") + textPrefix());
}
// A resource name rather than a text, so it is not localized: the pen gives
// "DoodlePenApplyBrushIcon".
std::optional<std::string> MNDoodleControllerPenTool::iconNameOfApplyPropertyEditDictionaryButton() const
{
    return std::string("Doodle") + textPrefix() + "ApplyBrushIcon";
}
std::optional<std::string> MNDoodleControllerPenTool::helpOfApplyPropertyEditDictionaryButton() const
{
    return localized(std::string("_MNDoodleController_Apply") + textPrefix() + "Help");
}
std::optional<std::string> MNDoodleControllerPenTool::titleOfDiscardPropertyEditDictionaryButton() const
{
    return localized(std::string("_MNDoodleController_Cancel") + textPrefix());
}
