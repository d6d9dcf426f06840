#pragma once

// The base of the styled-variant generators. One instance makes one variant: a copy of the base
// result whose objects get new filters role by role (the subclass's hook), a background object
// at the bottom of the stack, and a canvas fitted to the logo with a margin and room for the
// effects that reach beyond it.
//
// A subclass overrides the four operations marked below and styles with the filter utilities:
// each "add" makes a new filter for every object of the list, puts it where the user would get
// it and then sets its parameters. Random numbers come from the instance's own generator
// (`randomNumber()`), which the manager seeds for every variant from its run seed.
//
// Sources: ..._BaseFilterSuggestionsGenerator.cpp (a variant and its frame),
// ..._BaseFilterSuggestionsGenerator_FilterUtilities.cpp (the filters and the random effects).

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNStylePreset;
class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase {
public:
    using Manager = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
    using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;
    using ResultPointer = std::shared_ptr<Result>;
    using ColorList = std::vector<platform::Color>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithFilterSuggestionsManager(const std::shared_ptr<Manager>& manager) { m_filterSuggestionsManager = manager; }
    // Releases the manager and the canvas.
    void teardown() override;
    const std::shared_ptr<Manager>& filterSuggestionsManager() const { return m_filterSuggestionsManager; }
    const std::shared_ptr<MNObjectsContainer>& objectsContainerDuringGenerate() const { return m_objectsContainerDuringGenerate; }

    // A new variant of the base result for the identifier (the base result is only read).
    ResultPointer generateResultWithIdentifierInBaseResult(const std::string& identifier, const ResultPointer& baseResult);

    // --- What a variant generator overrides
    // The identifiers this generator offers for the base result: one variant per entry, an
    // identifier repeated for several random variants of its kind. A question of the class,
    // asked of a fresh instance. The base offers none.
    virtual std::vector<std::string> identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const { return {}; }
    // Styles the variant's canvas (the variant result's own copy). The base does nothing.
    virtual void generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(
        const std::string& identifier, const std::shared_ptr<MNObjectsContainer>& container, const ResultPointer& result)
    {
    }
    // Whether the variant gets a background object (when its canvas has none) before styling.
    virtual bool shouldAutomaticallyAddBackgroundObjectAndFilterGroupForBackgroundObject() const { return true; }
    // The margin around the logo's rectangle (with its effects); the base takes 15 % of the
    // longer side.
    virtual double objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(platform::Rect logoBounds,
                                                                                  const std::string& identifier) const;

    // --- Filter utilities (..._FilterUtilities.cpp). None or no objects does nothing.
    void addFillWithColorFilterToObjectsWithPlatformColor(const ObjectList& objects, const platform::Color& color);
    // Positions, when given, one per colour; otherwise evenly from 0 to 1. At least two colours.
    void addFillWithGradientFilterToObjectsWithPlatformColorsAndPositionsAndAngle(const ObjectList& objects,
                                                                                  const ColorList& colors,
                                                                                  const std::optional<std::vector<double>>& positions,
                                                                                  double angle);
    void addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(const ObjectList& objects, const ColorList& colors,
                                                                      double angle);
    void addFillWithRadialGradientFilterToObjectsWithPlatformColorsAndPositionsAndCenterRelativePointAndEndCenterRelativeOffsetAndRelativeRadius(
        const ObjectList& objects, const ColorList& colors, const std::optional<std::vector<double>>& positions,
        platform::Point centerRelativePoint, platform::Point endCenterRelativeOffset, double relativeRadius);
    void addReflectionFilterToObjectsWithRelativeHeightAndStartOpacityAndEndOpacityAndStartBlurAndEndBlur(
        const ObjectList& objects, float relativeHeight, float startOpacity, float endOpacity, float startBlur, float endBlur);
    void addBlurGlowFilterToObjectsWithRadiusAndOpacity(const ObjectList& objects, float radius, float opacity);
    void addHDRGlowFilterToObjectsWithRadiusAndStrengthAndFocusAndBias(const ObjectList& objects, float radius, float strength,
                                                                       float focus, float bias);
    void addShadowFilterToObjectsWithRadiusAndXOffsetAndYOffsetAndOpacity(const ObjectList& objects, float radius,
                                                                          float xOffset, float yOffset, float opacity);
    void addPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(const ObjectList& objects, float radius,
                                                                           float xOffset, float opacity);
    void addInvertedPerspectiveShadowFilterToObjectsWithRadiusAndXOffsetAndOpacity(const ObjectList& objects, float radius,
                                                                                   float xOffset, float opacity);
    // The x blur the radius, the y blur half of it.
    void addBottomShadowFilterToObjectsWithRadiusAndYOffsetAndHeightAndOpacity(const ObjectList& objects, double radius,
                                                                               double yOffset, double height, double opacity);
    void applyFilterPresetToObjects(const std::shared_ptr<MNStylePreset>& preset, const ObjectList& objects);

    // --- Random effects, drawn from the instance's sequence
    void addRandomReflectionFilterToObjects(const ObjectList& objects);
    // An HDR glow or a blur glow.
    void addRandomGlowFilterToObjects(const ObjectList& objects);
    // A plain shadow (4 in 11), a perspective shadow (4 in 11), an inverted one (1 in 11) or a
    // bottom shadow (2 in 11).
    void addRandomShadowFilterToObjects(const ObjectList& objects);
    // A colour fill, or a linear or radial gradient of the background colour and a tint of it,
    // on the background object; nothing without a background colour.
    void addRandomFiltersToBackgroundObjectWithBackgroundColorAndKeyFrontColor(const ObjectPointer& backgroundObject,
                                                                              const std::optional<platform::Color>& backgroundColor,
                                                                              std::optional<platform::Color> keyFrontColor);

protected:
    // (draw mod k), the utilities' p(k).
    std::int32_t randomModulo(std::int32_t k) { return randomNumber() % k; }
    // Every object of the result's style groups sharing a bit with the hint, group by group.
    static ObjectList objectsOfStyleGroupsWithHint(const Result& result, std::uint32_t hint);
    // The last steps of the colour and gradient variants: the background object (the last of
    // the background groups) gets the random background filters, and the logo root a random
    // shadow or, on a dark scheme, perhaps a reflection, and then perhaps a glow.
    void addBackgroundFiltersAndEffectsInResultWithBackgroundColorAndKeyFrontColorOnDarkScheme(
        const Result& result, const platform::Color& backgroundColor, const std::optional<platform::Color>& keyFrontColor,
        bool darkScheme);

private:
    std::shared_ptr<Manager> m_filterSuggestionsManager;
    std::shared_ptr<MNObjectsContainer> m_objectsContainerDuringGenerate;
};
