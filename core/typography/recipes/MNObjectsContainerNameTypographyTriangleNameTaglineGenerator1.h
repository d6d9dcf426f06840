#pragma once

// Distorted: the name's letters knocked out of a triangle, each fitted to the triangle's edges.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // One when the name has more than two letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Distorted";
    }

    // A closed path through the three points.
    std::shared_ptr<MNPathObject> trianglePathObjectWithPointPointPoint(platform::Point p1, platform::Point p2, platform::Point p3);
    // The height of the triangle's upper edges above its base at x (p2 the apex, p1 right, p3 left).
    static double heightAtPositionForTriangleWithPointPointPoint(double x, platform::Point p1, platform::Point p2, platform::Point p3);
};
