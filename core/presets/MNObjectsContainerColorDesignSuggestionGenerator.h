#pragma once

// New colours for a whole design. For one canvas the generator collects the design's colours
// into a palette of adjustable colours (colours that look alike merged into one entry, most
// used first) and builds recoloured copies of the canvas: the unchanged original and a chosen
// number of variants whose colours are drawn at random under the options (hue families,
// random saturation and brightness, fills added to shapes that have none). The person can fix
// single palette colours; every suggestion follows at once. A suggestion is applied to the
// live canvas or added to the document as a new canvas, each one undo step.
//
// Everything runs synchronously on the main thread: a rebuild is complete, and the delegate
// told, when the call returns. Random numbers come from the process-wide generator
// (ProcessRandom), so suggestions differ from run to run unless a test seeds it.

#include "core/presets/MNObjectsContainerColorDesignSuggestion.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class MNColorsContainer;
class MNDocument;
class MNObjectsContainer;
class MNObjectsContainerColorDesignSuggestionGenerator;

class MNObjectsContainerColorDesignSuggestionGeneratorDelegate {
public:
    virtual ~MNObjectsContainerColorDesignSuggestionGeneratorDelegate() = default;
    // After every rebuild: the suggestions and the palette are new objects.
    virtual void designSuggestionGeneratorDelegateDidRegenerateAllSuggestions(
        MNObjectsContainerColorDesignSuggestionGenerator& generator) = 0;
    // After a palette colour changed and every suggestion followed in place.
    virtual void designSuggestionGeneratorDelegateDidUpdateSuggestions(MNObjectsContainerColorDesignSuggestionGenerator& generator) = 0;
};

class MNObjectsContainerColorDesignSuggestionGenerator : public platform::Object {
public:
    using AdjustableColor = MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor;
    using AdjustableColorList = AdjustableColor::AdjustableColorList;
    using Suggestion = MNObjectsContainerColorDesignSuggestion;
    using SuggestionList = std::vector<std::shared_ptr<Suggestion>>;

    // Hue rules, as the options pop-up lists them.
    enum ColorHueSuggestionMode : std::int32_t {
        ColorWheelAdjustedColors = 0,
        CompletelyRandomColors = 1,
        SepiaColors = 10,
        CyanColors = 11,
        BlueColors = 12,
        GreenColors = 13,
        YellowColors = 14,
        RedColors = 15,
        MagentaColors = 16,
        BlueAndYellowColors = 30,
        CyanAndGreenColors = 31,
        MagentaAndYellowColors = 32,
        RedAndCyanColors = 33,
    };
    enum AutoFillMode : std::int32_t { AutoFillNever = 0, AutoFillOnlyWhenNoObjectIsFilled = 1, AutoFillAlways = 2 };

    // The opposite wheel positions of the colour-wheel rule, used as written.
    static constexpr float kWheelThird = 0.333f;
    static constexpr float kWheelSixth = 0.1666f;
    // The undo step of an apply.
    static constexpr const char* kUndoContextLabel = "MNObjectsContainerColorDesignSuggestionGenerator";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator> create(
        const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNObjectsContainer>& container,
        const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate>& delegate);
    // Keeps a copy of the canvas to start every suggestion from; builds nothing until start.
    void initWithDocumentAndObjectsContainerAndDelegate(
        const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNObjectsContainer>& container,
        const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate>& delegate);
    void teardown() override;

    // Whether some object of the canvas (sub-objects included) is visible and neither a group
    // nor an image.
    static bool canGenerateSuggestionsForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    // --- Running
    void start();
    // Keeps the last suggestions.
    void stop();
    bool isRunning() const { return m_isRunning; }
    // While running: new random colours, keeping the colours the person fixed.
    void regenerateNewSuggestions();

    // --- Options; each ignored when unchanged. While running, a new count rebuilds keeping the
    // fixed colours, any other option rebuilds releasing them.
    std::int64_t suggestionsCount() const { return m_suggestionsCount; }
    void setSuggestionsCount(std::int64_t count);
    float colorSimilarityThreshold() const { return m_colorSimilarityThreshold; }
    void setColorSimilarityThreshold(float threshold);
    std::int32_t colorHueSuggestionMode() const { return m_colorHueSuggestionMode; }
    void setColorHueSuggestionMode(std::int32_t mode);
    std::int32_t autoFillMode() const { return m_autoFillMode; }
    void setAutoFillMode(std::int32_t mode);
    bool randomizeColorHue() const { return m_randomizeColorHue; }
    void setRandomizeColorHue(bool randomize);
    bool randomizeColorSaturation() const { return m_randomizeColorSaturation; }
    void setRandomizeColorSaturation(bool randomize);
    bool randomizeColorValue() const { return m_randomizeColorValue; }
    void setRandomizeColorValue(bool randomize);

    // The option editors in the shared inspector format (no value target: the caller makes the
    // generator the target).
    platform::ValueArray propertyEditDictionaries() const;
    // The items of the two option pop-ups in menu order: the mode number and the title's key.
    struct OptionItem {
        std::int32_t tag;
        std::string titleKey;
    };
    static const std::vector<OptionItem>& colorHueSuggestionModeItems();
    static const std::vector<OptionItem>& autoFillModeItems();

    // --- Results
    const SuggestionList& suggestions() const { return m_suggestions; }
    // The design's palette, most used first; the original suggestion shares these entries.
    const AdjustableColorList& adjustableColors() const { return m_adjustableColors; }
    const std::shared_ptr<MNObjectsContainer>& originalObjectsContainer() const { return m_originalObjectsContainer; }
    const std::shared_ptr<MNObjectsContainer>& objectsContainerToApplyTo() const { return m_objectsContainerToApplyTo; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    std::shared_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate> delegate() const { return m_delegate.lock(); }
    const std::vector<std::string>& uncollapseableColorPermanentIdentifiers() const
    {
        return m_uncollapseableColorPermanentIdentifiers;
    }

    // --- Applying; each one undo step.
    // The live canvas's top-level objects become copies of the suggestion's.
    void applySuggestionToOriginalObjectsContainer(const std::shared_ptr<Suggestion>& suggestion);
    // A copy of the suggestion's canvas joins the document where there is room.
    void applySuggestionToNewObjectsContainerInDocument(const std::shared_ptr<Suggestion>& suggestion);

    // --- Palette arithmetic, open to callers
    // One entry per colour of the palette, most used first.
    static AdjustableColorList generateAdjustableColorsFromColorsContainerAndObjectsContainer(
        const std::shared_ptr<MNColorsContainer>& colorsContainer, const std::shared_ptr<MNObjectsContainer>& container);
    // The same, colours whose difference is at most the threshold merged into the first of them
    // (protected identifiers never merge), sorted by usage, largest first.
    static AdjustableColorList generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
        const std::shared_ptr<MNColorsContainer>& colorsContainer, const std::shared_ptr<MNObjectsContainer>& container,
        float threshold, const std::vector<std::string>& identifiersNotToCollapse);
    // 0 for the same grey, 100 when one is black or white, else a weighted distance in
    // saturation, value and (for saturated colours) hue. Symmetric.
    static float differenceOfColorToColor(const AdjustableColor& a, const AdjustableColor& b);
    static std::shared_ptr<AdjustableColor> findAdjustableColorForPermanentIdentifierInAdjustableColors(
        const std::string& identifier, const AdjustableColorList& colors);
    AdjustableColorList generateAdjustableColors() const;
    AdjustableColorList generateAdjustableColorsByCollapsingSimilarColorsWithThreshold(float threshold) const;

    // --- The steps of a rebuild, open for tests
    // Fills shapes that have none (by the auto-fill mode) on a copy of the canvas; the fills'
    // colours are never merged.
    void addMaskReplaceFiltersToObjectsContainerIfNeccessary(const std::shared_ptr<MNObjectsContainer>& container);
    void rebuildAllSuggestionsWithCountAndKeepAdjustedColors(std::int64_t count, bool keep);
    // The palette action of every entry of the generator's palette: every suggestion follows.
    void adjustableColorDidChange(const std::shared_ptr<AdjustableColor>& color);

    // A random fraction 0 ... 0.999 in steps of 0.001.
    static double randomFraction();

private:
    std::shared_ptr<Suggestion> generateNewRandomizedSuggestionFromObjectsContainerWithIndex(
        const std::shared_ptr<MNObjectsContainer>& base, std::int64_t index);
    void generateRandomColorsForSuggestions(const SuggestionList& suggestions);
    float hueForMode(float ownHue, float baseHue, std::int64_t strong) const;
    void optionChanged();
    std::shared_ptr<MNObjectsContainerColorDesignSuggestionGenerator> self();

    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNObjectsContainer> m_originalObjectsContainer;
    std::shared_ptr<MNObjectsContainer> m_objectsContainerToApplyTo;
    std::weak_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate> m_delegate;
    SuggestionList m_suggestions;
    AdjustableColorList m_adjustableColors;
    std::vector<std::string> m_uncollapseableColorPermanentIdentifiers;
    bool m_isRunning = false;
    std::int64_t m_suggestionsCount = 10;
    float m_colorSimilarityThreshold = 0.2f;
    std::int32_t m_colorHueSuggestionMode = ColorWheelAdjustedColors;
    std::int32_t m_autoFillMode = AutoFillOnlyWhenNoObjectIsFilled;
    bool m_randomizeColorHue = true;
    bool m_randomizeColorSaturation = false;
    bool m_randomizeColorValue = false;
    // Palette entries whose change is being passed on: a suggestion's entry that is the same
    // object (the original suggestion shares the palette) announces again while it follows.
    std::set<const AdjustableColor*> m_propagatingColors;
};
