// A group hands the fill and stroke offered to it on to its members, which keep them only
// where nothing nearer said otherwise.

#include "core/io/MNSVGImporter.h"
#include "core/model/MNGroupObject.h"

void MNGroupObject::proposeSVGFillAndStrokeFromOriginatingObjectWithSVGImporter(
    const std::shared_ptr<MNSVGPaintDescription>& fill, const std::shared_ptr<MNSVGPaintDescription>& stroke,
    const std::shared_ptr<MNBaseObject>& originatingObject, MNSVGImporter& importer)
{
    for (const auto& member : subObjects())
        member->proposeSVGFillAndStrokeFromOriginatingObjectWithSVGImporter(fill, stroke, originatingObject, importer);
}
