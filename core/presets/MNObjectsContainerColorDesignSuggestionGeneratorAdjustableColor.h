#pragma once

// One colour of a design's palette as the colour-design suggestions see it: the colour as the
// design has it (a free copy), the colour it has become in one suggestion's canvas, the colour
// the last randomisation chose, whether the generator may randomise it (no: the person fixed
// it), and the similar colours merged into it, which follow every change of it by keeping
// their distance in hue, saturation, value and alpha.
//
// It watches its own "originalColor.colorHash" and "adjustedColor.colorHash" and its randomise
// flag, and tells its change target (the generator, for the generator's palette) about each
// change. Main thread only.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MNColor;
class MNObjectsContainer;

class MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor : public platform::Object {
public:
    using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;
    using AdjustableColorList = std::vector<std::shared_ptr<AdjustableColor>>;
    using ChangeAction = std::function<void(const std::shared_ptr<AdjustableColor>&)>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // make_shared + initWithOriginalColor.
    static std::shared_ptr<AdjustableColor> create(const std::shared_ptr<MNColor>& color);
    // Keeps a copy of the colour and how many handles the colour has now, and starts watching
    // itself.
    void initWithOriginalColor(const std::shared_ptr<MNColor>& color);
    // Copies of the original, adjusted and randomised colours, the flag, copies of the similar
    // colours; no change target.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    const std::shared_ptr<MNColor>& originalColor() const { return m_originalColor; }
    void setOriginalColor(const std::shared_ptr<MNColor>& color);
    // The colour of the same permanent identifier in a suggestion's canvas; none until found.
    const std::shared_ptr<MNColor>& adjustedColor() const { return m_adjustedColor; }
    void setAdjustedColor(const std::shared_ptr<MNColor>& color);
    const std::shared_ptr<MNObjectsContainer>& adjustedColorObjectsContainer() const { return m_adjustedColorObjectsContainer; }
    void setAdjustedColorObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    const std::shared_ptr<MNColor>& originalRandomizedColor() const { return m_originalRandomizedColor; }
    void setOriginalRandomizedColor(const std::shared_ptr<MNColor>& color);
    bool shouldRandomizeAdjustedColor() const { return m_shouldRandomizeAdjustedColor; }
    // Tells the change target when the value changes.
    void setShouldRandomizeAdjustedColor(bool randomize);

    const AdjustableColorList& similarColors() const { return m_similarColors; }
    void addSimilarColor(const std::shared_ptr<AdjustableColor>& color);
    void removeSimilarColor(const std::shared_ptr<AdjustableColor>& color);
    void setSimilarColors(const AdjustableColorList& colors);

    // The handles the design colour had when this entry was made, plus the usage of every
    // similar colour.
    std::int64_t usageCount() const;

    // The target is held weakly: the action runs only while it lives.
    void setTargetForChangesAndActionForChanges(std::weak_ptr<void> target, ChangeAction action);
    bool hasTargetForChanges() const { return !m_targetForChanges.expired() && bool(m_actionForChanges); }

    // The first colour of the canvas's palette with the original's permanent identifier (none
    // without palette or match) becomes the adjusted colour, for the similar colours too.
    void findAndSetAdjustedColorInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    // The adjusted colour becomes these components (clamped into 0 ... 1) in its canvas, and
    // every similar colour keeps its distance to this one. Nothing happens when the adjusted
    // colour already has exactly these components.
    void setAdjustedAndSimilarColorRAndGAndBAndA(float r, float g, float b, float a);

private:
    void startObservingSelf();
    void tellTargetAboutChange();

    std::shared_ptr<MNColor> m_originalColor;
    std::shared_ptr<MNColor> m_adjustedColor;
    std::shared_ptr<MNObjectsContainer> m_adjustedColorObjectsContainer;
    std::shared_ptr<MNColor> m_originalRandomizedColor;
    bool m_shouldRandomizeAdjustedColor = false;
    AdjustableColorList m_similarColors;
    std::weak_ptr<void> m_targetForChanges;
    ChangeAction m_actionForChanges;
    // A free copy has no handles: the usage of the design colour is counted when the entry is
    // made, so merged colours still add up and the palette sorts by real use.
    std::int64_t m_ownUsageCount = 0;
    std::shared_ptr<int> m_observationOwner;
};
