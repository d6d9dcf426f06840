/*
 * Carries one layout recipe from its input to a finished result. The generation step opens a new
 * canvas, lets the overridden hook draw into it, then wraps, labels, collapses and fits what was
 * drawn. While it works, the canvas and the result sit in two members, through which the recipe
 * steps and common utilities reach them; both exits clear these members. Initialisation has to
 * come first, because the result takes its run and input from the instance. A layout without a
 * usable extent yields null instead of a result.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using BaseGenerator = MNObjectsContainerNameTypographySuggestionsBaseGenerator;

namespace {
// Every result's root group and the prefix of its category key.
constexpr const char* kLogoRootUserName = "Logo";
constexpr const char* kCategoryKeyPrefix = "_TypographySuggestions_GeneratorCategory_";
// The root is level 1 and its direct sub-groups level 2; deeper groups start collapsed.
constexpr std::int64_t kLastOpenGroupLevel = 2;

// A value of the fitted canvas: narrowed to single precision, then rounded, halves away from 0.
double roundedInSinglePrecision(double value)
{
    // The narrowing can decide a tie: 2.49999999 becomes 2.5 in single precision and rounds to 3,
    // where rounding the double would give 2. Likewise -2.5 gives -3.
    return static_cast<double>(std::round(static_cast<float>(value)));
}
} // namespace

const platform::ClassInfo& BaseGenerator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BaseGenerator>("MNObjectsContainerNameTypographySuggestionsBaseGenerator",
                                              MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsBaseGenerator)

void BaseGenerator::initWithSuggestionsGeneratorAndInput(const std::shared_ptr<SuggestionsGenerator>& suggestionsGenerator,
                                                         const std::shared_ptr<Input>& input)
{
    m_suggestionsGenerator = suggestionsGenerator;
    // A missing input is replaced by a newly created one, so recipes need not treat it as a
    // separate case.
    m_input = input ? platform::copyAs<Input>(input) : Input::create();
}

std::shared_ptr<BaseGenerator>
BaseGenerator::newGeneratorOfSameClassWithSuggestionsGeneratorAndInput(const std::shared_ptr<SuggestionsGenerator>& suggestionsGenerator,
                                                                       const std::shared_ptr<Input>& input) const
{
    // objectClass() is virtual, so the class created is the one the instance reports, not this
    // base. If the created object is not a generator the cast gives null, and callers have to
    // expect that.
    auto made = std::dynamic_pointer_cast<BaseGenerator>(objectClass().create());
    if (made)
        made->initWithSuggestionsGeneratorAndInput(suggestionsGenerator, input);
    return made;
}

void BaseGenerator::teardown()
{
    // The move empties the member before the input is torn down, so a repeated teardown finds no
    // input to tear down again.
    if (auto input = std::move(m_input))
        input->teardown();
    m_input.reset();
    m_suggestionsGenerator.reset();
    m_objectsContainerDuringGenerate.reset();
    m_resultDuringGenerate.reset();
    MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase::teardown();
}

BaseGenerator::ResultPointer BaseGenerator::generateResultAtIndex(std::int64_t index)
{
    // The instance must already be owned by a shared_ptr, since the result is handed a shared
    // pointer to its generator.
    auto self = std::static_pointer_cast<BaseGenerator>(shared_from_this());
    auto result = Result::createWithSuggestionsGeneratorAndGenerator(m_suggestionsGenerator, self);
    auto container = MNObjectsContainer::create();
    // Both members must be set before the hook runs: the common utilities ask for this canvas, and
    // the text and style steps use this result.
    m_objectsContainerDuringGenerate = container;
    m_resultDuringGenerate = result;
    container->beginAlteringObjectStructure();

    generateResultAtIndexInObjectsContainerInResult(index, container, result);

    // Moved in one after another, each as the bottom member: the list's first ends on top.
    const MNBaseObjectList topLevel = container->objects();
    // The top-level list was copied beforehand, so the loop does not depend on how adding the
    // group or moving objects changes the container's own list.
    auto logo = newObjectOfClass<MNGroupObject>();
    if (logo) {
        for (const auto& object : topLevel)
            container->moveObjectToGroup(object, logo);
        logo->setUserName(std::string(kLogoRootUserName));
    }
    result->setLogoRootObject(logo);

    // A suffix "Stacked" gives the key "_TypographySuggestions_GeneratorCategory_Stacked"; a
    // missing or empty suffix leaves the category unset.
    if (auto suffix = categoryLocalizationKeySuffixOfResultAtIndex(index); suffix && !suffix->empty())
        result->setCategoryNameLocalizationKey(kCategoryKeyPrefix + *suffix);
    if (logo)
        result->filterGroupForObjectsWithStyleHints({logo}, MNTypographyStyleHint::WholeLogo);
    collapseGroupsStartingWithGroupAfterLevel(logo, kLastOpenGroupLevel);

    // The margin: a tenth of the longer side, on every side.
    const platform::Rect all = container->rectOfAllObjects();
    const double x = all.origin.x, y = all.origin.y, w = all.size.width, h = all.size.height;
    // Both sides must be positive, so a layout with width but zero height counts as empty too. The
    // finite checks keep NaN and infinity out of the margin and the moves.
    const bool usable = std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
    // This exit closes the alteration and clears the members as the normal one does, then tears
    // down both objects, because no caller receives them.
    if (!usable) {
        container->endAlteringObjectStructure();
        m_objectsContainerDuringGenerate.reset();
        m_resultDuringGenerate.reset();
        result->teardown();
        container->teardown();
        return nullptr;
    }
    // Each tenth is truncated before the larger is taken. Bounds at (-5, 12) of 250 by 64 give
    // max(25, 6) = 25, so the objects move by (30, 13) and the canvas becomes 300 by 114.
    const double margin = std::max(std::trunc(0.1 * w), std::trunc(0.1 * h));
    const double dx = roundedInSinglePrecision(margin - x);
    const double dy = roundedInSinglePrecision(margin - y);
    for (const auto& object : MNBaseObjectList(container->objects()))
        object->moveByDelta(dx, dy);
    container->setSizeWithoutMovingObjects(
        platform::Size(roundedInSinglePrecision(w + 2 * margin), roundedInSinglePrecision(h + 2 * margin)));

    container->endAlteringObjectStructure();
    result->setResultObjectsContainer(container);
    result->setResultIndexInGenerator(index);
    result->setResultInputForGenerator(m_input);
    m_objectsContainerDuringGenerate.reset();
    m_resultDuringGenerate.reset();
    return result;
}

void BaseGenerator::collapseGroupsStartingWithGroupAfterLevel(const std::shared_ptr<MNGroupObject>& group, std::int64_t level)
{
    recursivelyTraverseGroupsAndCloseAtLevelCurrentLevel(group, level, 1);
}

void BaseGenerator::recursivelyTraverseGroupsAndCloseAtLevelCurrentLevel(const std::shared_ptr<MNGroupObject>& group,
                                                                         std::int64_t level, std::int64_t currentLevel)
{
    if (!group)
        return;
    // With level 2 the root (1) and its sub-groups (2) keep their state, and a group at 3 is
    // collapsed. Nothing is ever opened here, and the walk continues below collapsed groups.
    if (currentLevel > level)
        group->setIsCollapsed(true);
    for (const auto& object : group->subObjects())
        if (auto subGroup = std::dynamic_pointer_cast<MNGroupObject>(object))
            recursivelyTraverseGroupsAndCloseAtLevelCurrentLevel(subGroup, level, currentLevel + 1);
}
