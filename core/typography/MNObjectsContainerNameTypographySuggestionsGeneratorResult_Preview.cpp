// A result shown as line art: a copy of its canvas in a new document, every style group filled
// with the line-artwork colour of the appearance, the lesser roles lighter.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVColorHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNAppearanceHelper.h"

using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;

// The order of the tests decides for groups with several roles: hints 6 (Emphasis and Tagline)
// give 0.6, not 0.4. Main text and hints without a listed role fall through to the full weight.
double Result::previewWeightForStyleHints(std::uint32_t hints)
{
    if (hints & MNTypographyStyleHint::Artwork)
        return 0.8;
    if (hints & MNTypographyStyleHint::Emphasis)
        return 0.6;
    if (hints & MNTypographyStyleHint::TextArtwork)
        return 0.5;
    if (hints & MNTypographyStyleHint::Tagline)
        return 0.4;
    return 1.0;
}

std::shared_ptr<MNDocument> Result::documentToUseForPreview() const
{
    // The fills below go into a copy, so the result's own canvas keeps its look. A result without
    // a canvas is shown as an empty one.
    auto canvas = platform::copyAs<MNObjectsContainer>(m_resultObjectsContainer);
    if (!canvas)
        canvas = MNObjectsContainer::create();
    auto document = MNDocument::configuredDocumentWithObjectsContainer(canvas);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    canvas->setShowRulers(false);
    canvas->setShowRulerGuides(false);
    canvas->setBackgroundColor(appearance->opaqueBackgroundColor());

    const platform::Color line = appearance->lineArtworkColor();
    const platform::Color background = appearance->lineArtworkBackgroundColor();
    for (const auto& group : m_filterGroups) {
        // This bit wins over the others: hints 17 (WholeLogo and MainText) are skipped as well.
        if (group->styleHints() & MNTypographyStyleHint::WholeLogo)
            continue;
        const double weight = previewWeightForStyleHints(group->styleHints());
        // The fraction is the background's share. A tagline of weight 0.4 passes 0.6, and main
        // text passes 0, which leaves the pure line colour.
        const platform::Color tint =
            HVColorHelper::plattformColorBlendedWithColorWithFraction(line, background, static_cast<float>(1.0 - weight));
        for (const auto& object : group->objects()) {
            // The groups still point at objects of the original canvas, so each counterpart is
            // found by identifier.
            auto shown = object ? canvas->objectWithUniqueIdentifier(object->uniqueIdentifier()) : nullptr;
            if (!shown || !shown->filterCollection())
                continue;
            auto fill = std::make_shared<MNFillWithColorFilter>();
            fill->initForCopyOrDecoder(false);
            shown->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shown);
            // The tint is written after the insertion, which assigns default values and could
            // otherwise replace it.
            if (const auto& handle = fill->colorHandle(); handle && handle->color())
                handle->color()->setRAndGAndBAndAFromColorHandle(tint.red(), tint.green(), tint.blue(), tint.alpha(), handle);
        }
    }
    return document;
}
