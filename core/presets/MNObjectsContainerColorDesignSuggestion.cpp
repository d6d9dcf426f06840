/*
 * Holds one recoloured canvas together with the palette entries that steer it. Construction runs
 * through create, which makes an empty object and lets the init method fill it; copy takes the
 * same road, so a copied canvas also has merging switched off. The generator owns its suggestions,
 * so the link back to it is weak and reads as null once the generator is gone.
 */
#include "core/presets/MNObjectsContainerColorDesignSuggestion.h"

#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNObjectsContainerColorDesignSuggestion::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNObjectsContainerColorDesignSuggestion>("MNObjectsContainerColorDesignSuggestion",
                                                                        Object::classInfo())
            .property("objectsContainer", &MNObjectsContainerColorDesignSuggestion::objectsContainer)
            .registerClass();
    return info;
}

std::shared_ptr<MNObjectsContainerColorDesignSuggestion> MNObjectsContainerColorDesignSuggestion::create(
    const std::shared_ptr<MNObjectsContainer>& container, const AdjustableColorList& adjustableColors,
    const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator>& generator, const std::optional<std::string>& label)
{
    auto suggestion = std::make_shared<MNObjectsContainerColorDesignSuggestion>();
    suggestion->initWithObjectsContainerAndAdjustableColorsAndSuggestionGeneratorAndLabel(container, adjustableColors,
                                                                                         generator, label);
    return suggestion;
}

void MNObjectsContainerColorDesignSuggestion::initWithObjectsContainerAndAdjustableColorsAndSuggestionGeneratorAndLabel(
    const std::shared_ptr<MNObjectsContainer>& container, const AdjustableColorList& adjustableColors,
    const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator>& generator, const std::optional<std::string>& label)
{
    m_objectsContainer = container;
    m_adjustableColors = adjustableColors;
    m_suggestionsGenerator = generator;
    m_label = label;
    // Two palette colours that become equal stay two colours.
    if (m_objectsContainer && m_objectsContainer->colorsContainer())
        m_objectsContainer->colorsContainer()->setMergeDuplicateColorsDuringCleanUp(false);
}

std::shared_ptr<platform::Object> MNObjectsContainerColorDesignSuggestion::copy() const
{
    auto container = m_objectsContainer ? platform::copyAs<MNObjectsContainer>(m_objectsContainer) : nullptr;
    AdjustableColorList colors;
    colors.reserve(m_adjustableColors.size());
    // Null entries are copied as null, so the new list keeps the length and order of this one. If
    // the generator has gone, the copy is made without one.
    for (const auto& color : m_adjustableColors)
        colors.push_back(color ? platform::copyAs<AdjustableColor>(color) : nullptr);
    return create(container, colors, m_suggestionsGenerator.lock(), m_label);
}

void MNObjectsContainerColorDesignSuggestion::teardown()
{
    m_adjustableColors.clear();
    m_suggestionsGenerator.reset();
    m_objectsContainer.reset();
    Object::teardown();
}

// Looks an entry up by its original colour, not its adjusted one, which is how the generator finds
// the matching entry in each suggestion after a palette change. The first match wins, and null
// means that this palette has no entry for the identifier.
std::shared_ptr<MNObjectsContainerColorDesignSuggestion::AdjustableColor>
MNObjectsContainerColorDesignSuggestion::adjustableColorForOriginalColorPermanentIdentifier(const std::string& identifier) const
{
    for (const auto& color : m_adjustableColors)
        if (color && color->originalColor() && color->originalColor()->permanentIdentifier() == identifier)
            return color;
    return nullptr;
}
