#pragma once

// One recoloured version of a design: a canvas of its own (a copy of the design), the palette
// entries whose adjusted colours live in that canvas, and a label ("Original", "3"; none for
// the plain copy). Its canvas never merges two colours that became equal, so every palette
// entry keeps a colour of its own.

#include "core/presets/MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor.h"

#include <memory>
#include <optional>
#include <string>

class MNObjectsContainer;
class MNObjectsContainerColorDesignSuggestionGenerator;

class MNObjectsContainerColorDesignSuggestion : public platform::Object {
public:
    using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;
    using AdjustableColorList = AdjustableColor::AdjustableColorList;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerColorDesignSuggestion> create(
        const std::shared_ptr<MNObjectsContainer>& container, const AdjustableColorList& adjustableColors,
        const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator>& generator,
        const std::optional<std::string>& label);
    void initWithObjectsContainerAndAdjustableColorsAndSuggestionGeneratorAndLabel(
        const std::shared_ptr<MNObjectsContainer>& container, const AdjustableColorList& adjustableColors,
        const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator>& generator,
        const std::optional<std::string>& label);
    // A copy of the canvas, copies of the entries (not yet bound to the new canvas), the same
    // generator and label.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator> suggestionsGenerator() const
    {
        return m_suggestionsGenerator.lock();
    }
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const AdjustableColorList& adjustableColors() const { return m_adjustableColors; }
    const std::optional<std::string>& label() const { return m_label; }

    std::shared_ptr<AdjustableColor> adjustableColorForOriginalColorPermanentIdentifier(const std::string& identifier) const;

private:
    std::weak_ptr<MNObjectsContainerColorDesignSuggestionGenerator> m_suggestionsGenerator;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    AdjustableColorList m_adjustableColors;
    std::optional<std::string> m_label;
};
