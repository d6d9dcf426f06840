/*
 * Gives the objects named in a preset table the effects their editors need. For each editor entry
 * it looks the object up by user name, asks the preset class whether the object already suits that
 * editor type, and only on a reported problem adds an effect through the kit's style functions.
 * Tint colours come from the object's own colour fill, so the drawing has to be finished and its
 * objects named before this runs.
 */
#include "app/tools/ConfigurablePresetDocumentFinishing.h"

#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/presets/configurable/MNConfigurablePresetTable.h"

#include <string>

namespace presetkit {

namespace {

using Preset = MNBaseConfigurableObjectsContainerPreset;

// Searches inside groups too. The first match wins, so when two objects share a name only the
// first one found gets effects.
Object objectNamed(const MNDocument& document, const std::string& name)
{
    for (const auto& object : document.allObjectsFromObjectsContainersIncludingSubObjects())
        if (object && object->userName() && *object->userName() == name)
            return object;
    return nullptr;
}

// The colour of the object's first colour fill; a middle grey when it has none.
platform::Color colourOf(const MNBaseObject& object)
{
    // Fills without a readable colour are passed over, and the search goes on to the next filter.
    for (const auto& filter : object.filterCollection()->filters())
        if (const auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
            if (const auto handle = fill->valueForKey("colorHandle").objectAs<MNColorHandle>(); handle && handle->color())
                return handle->color()->platformColor();
    return platform::Color::rgb(0.5, 0.5, 0.5);
}

} // namespace

void giveNamedObjectsTheirEditorsEffects(const std::shared_ptr<MNDocument>& document, const MNConfigurablePresetTable& table)
{
    if (!document)
        return;
    for (const auto& editor : table.editors) {
        const Object object = objectNamed(*document, editor.userName);
        // A non-empty problem means the editor has nothing to work on yet. The check is repeated
        // for each editor, so effects added for earlier entries count.
        if (!object || !Preset::problemOfObjectForStandardEditorType(*object, editor.type))
            continue;
        const platform::Color colour = colourOf(*object);
        switch (editor.type) {
        case Preset::kFillColorEditor:
            fill(object, colour);
            break;
        case Preset::kLinearGradientHueEditor:
            linearGradient(object, colour, lighter(colour, 0.35), 90);
            break;
        case Preset::kRadialGradientHueEditor:
            radialGradient(object, lighter(colour, 0.35), colour);
            break;
        case Preset::kGlowEditor:
            glow(object, lighter(colour, 0.2), 10, 0.8f);
            break;
        case Preset::kHueAdjustEditor:
            hueAdjust(object);
            break;
        default:
            // Texts, pictures and the photo and logo effects are the designs' own.
            break;
        }
    }
}

} // namespace presetkit
