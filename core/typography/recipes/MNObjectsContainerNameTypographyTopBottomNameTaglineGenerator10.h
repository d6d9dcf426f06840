#pragma once

// Frames: the name in capitals between two slanted bands: leaning right, leaning left, flaring
// away from the name or narrowing away from it; the tagline under them.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Four when the name has at least 3 letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Frames";
    }

    // A new filled band: its bottom edge from BL to BR, its top `height` higher, each upper
    // corner moved right by its shear (left by a negative one).
    std::shared_ptr<MNPathObject> pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(platform::Point bottomLeft,
                                                                                                         platform::Point bottomRight,
                                                                                                         double height, double leftShear,
                                                                                                         double rightShear);
};
