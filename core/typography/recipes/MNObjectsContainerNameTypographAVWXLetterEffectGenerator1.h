#pragma once

// Expanded characters: an inner A, V, W or X of the name drawn as a large stroked letter that
// reaches beyond the name and cuts its neighbours back.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographAVWXLetterEffectGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // One per inner A, V, W or X when the name has at least 3 letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "ExpandedCharacter";
    }

    // The letters' outlines: strokes `strokeWidth` wide, `height` high, slanted by `slope`
    // (radians), one stroke running on by `offset`; new filled path objects.
    std::shared_ptr<MNPathObject> aPathObjectWithStrokeWidthHeightSlopeOffset(double strokeWidth, double height, double slope,
                                                                              double offset);
    std::shared_ptr<MNPathObject> vPathObjectWithStrokeWidthHeightSlopeOffset(double strokeWidth, double height, double slope,
                                                                              double offset);
    std::shared_ptr<MNPathObject> wPathObjectWithStrokeWidthHeightSlopeOffset(double strokeWidth, double height, double slope,
                                                                              double offset);
    std::shared_ptr<MNPathObject> xPathObjectWithStrokeWidthHeightSlopeOffset(double strokeWidth, double height, double slope,
                                                                              double offset);
};
