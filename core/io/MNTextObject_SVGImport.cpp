// SVG text elements as point text: the element's own text in its font and anchor, each
// letter moved and turned by the element's per-character lists, the text placed at the
// element's x and y. SVG's y grows downwards: the object's vertical scale is negated, so the
// letters (y up) stand upright in the flipped drawing the import builds.

#include "core/io/MNSVGImporter.h"
#include "core/io/MNSVGTextElementAttributes.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"

void MNTextObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element, MNSVGImporter& importer)
{
    MNBaseAffineTransformRotateObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    const MNSVGTextElementAttributes read = MNSVGTextElementAttributes::readFromElementWithSVGImporter(element, importer);
    const auto container = textContainer();
    if (!container)
        return;

    container->beginChanges();
    if (read.textAlignment)
        container->setTextAlignment(*read.textAlignment);
    container->setText(read.text);
    container->setFontSize(read.fontSize);
    if (read.fontFamily) {
        // The family as written: a list of families or a quoted name matches only a family of
        // exactly that name.
        if (auto font = platform::Font::withFamily(*read.fontFamily, container->fontSize()))
            container->setFont(font);
    }
    container->endChanges();

    const auto& letters = container->letters();
    const auto placements = read.placementsForLetterCount(letters.size());
    container->beginChanges();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (placements[i].rotation)
            letters[i]->setRotation(*placements[i].rotation);
        letters[i]->setOffset(placements[i].offset);
    }
    container->endChanges();

    if (hasValidMaskRect()) {
        const platform::Rect r = transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        double px = read.x;
        if (container->textAlignment() == MNTextContainer::kAlignmentLeft)
            px += r.size.width / 2;
        else if (container->textAlignment() == MNTextContainer::kAlignmentRight)
            px -= r.size.width / 2;
        setPosition(platform::Point(px, read.y));
    }
    const platform::Size s = scale();
    setScale(platform::Size(s.width, -s.height));
}
