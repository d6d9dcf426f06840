#pragma once

// Recipes whose answers a test writes: how many results, what each layout makes, which
// category. The hooks are class-wide (the count is a question of the class) and must be set
// before a run starts; a test resets them when it is done.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "platform/foundation/ClassBuilder.h"

#include <functional>
#include <string>

namespace typographytest {

template <int Tag> class ProbeRecipe : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    using Base = MNObjectsContainerNameTypographySuggestionsBaseGenerator;
    static inline std::function<std::int64_t(const Input&)> count;
    static inline std::function<void(ProbeRecipe&, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)> body;
    static inline std::function<std::optional<std::string>(std::int64_t)> category;

    static void reset()
    {
        count = nullptr;
        body = nullptr;
        category = nullptr;
    }

    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ProbeRecipe>("TypographyTestProbeRecipe" + std::to_string(Tag), Base::classInfo()).registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override { return count ? count(input) : 0; }
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override
    {
        if (body)
            body(*this, index, container, result);
    }
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return category ? category(index) : std::nullopt;
    }

    // The recipe steps, open to the tests.
    using Base::isTextLetterWithCharacterInSet;
    using Base::newLineObjectFromPointToPoint;
    using Base::newRectObjectWithFrame;
    using Base::outlineCopyOfObjectWithStrength;
    using Base::resultDuringGenerate;
    using Base::styleGroupForObject;
    using Base::textOfName;
    using Base::textOfTagline;
};

// A probe instance with its own copy of the input, outside any run.
template <int Tag>
std::shared_ptr<ProbeRecipe<Tag>> probeWithInput(const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input)
{
    auto probe = std::make_shared<ProbeRecipe<Tag>>();
    probe->initWithSuggestionsGeneratorAndInput(nullptr, input);
    probe->setRandomSeed(7);
    return probe;
}

} // namespace typographytest
