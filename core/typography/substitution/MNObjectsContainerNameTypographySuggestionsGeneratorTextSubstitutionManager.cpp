/*
 * Collects the substitutes that can be offered for a letter of the held result, and lays the text
 * out again with the one that is picked. For the offers, the generator classes are taken from a
 * fixed list, each one is asked for a count and then for its substitutes by index, and every
 * substitute gets the base letter's identifier. That identifier ties the two halves together,
 * since a picked substitute is later matched to the input letter that has the same one. A
 * successful replacement swaps the held result, so rectangles and offers gathered earlier belong
 * to the former layout.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNLogging.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"


using Manager = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager;
using Information = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;
using SubstitutionGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator;
using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;

const platform::ClassInfo& Manager::classInfo()
{
    // Built once, on the first call; C++ makes the initialisation of a local static safe across
    // threads. The property name is the same string that setResult announces.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Manager>("MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager",
                                        platform::Object::classInfo())
            .property("result", [](const Manager& m) { return std::static_pointer_cast<platform::Object>(m.result()); })
            .registerClass();
    return info;
}

std::shared_ptr<Manager> Manager::createWithResult(const ResultPointer& result)
{
    // The first result goes straight into the field through initWithResult, so creation announces
    // nothing.
    auto made = std::make_shared<Manager>();
    made->initWithResult(result);
    return made;
}

void Manager::teardown()
{
    // The reference is dropped before the base class tears itself down. From then on the manager
    // acts as one without a result: no informations, and no replacement.
    m_result.reset();
    platform::Object::teardown();
}

void Manager::setResult(const ResultPointer& result)
{
    // Needs to be a named local: it then lives until the end of the function and encloses the
    // assignment below. An unnamed temporary would be destroyed before m_result changes.
    platform::ChangeAnnouncement announcement(this, "result");
    m_result = result;
}

bool Manager::canUseTextSubstitutionInResult(const ResultPointer& result)
{
    return result && !result->allInputComponentLettersWithObjects().empty();
}

// The order of this list becomes the category order handed out through sortedKeys, and a generator
// class missing from it is not offered by the manager.
const std::vector<const platform::ClassInfo*>& Manager::allAvailableGeneratorClasses()
{
    // The classes themselves, in their fixed order: no class is ever looked up by a name.
    static const std::vector<const platform::ClassInfo*> classes = {
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator::classInfo(),
    };
    return classes;
}

std::vector<Manager::InformationPointer> Manager::generateAllInputVisualizationInformations() const
{
    std::vector<InformationPointer> informations;
    if (!m_result)
        return informations;
    for (const auto& object : m_result->allObjectsWithInputComponentLetters()) {
        auto letter = m_result->inputComponentLetterForObject(object);
        // An object without a letter still gets an entry, with a null letter and a null component,
        // so the entries stay one to one with the objects.
        informations.push_back(Information::createWithRectAndLetterAndInputComponent(rectOfObjectOnCanvas(object), letter,
                                                                                     letter ? letter->component() : nullptr));
    }
    return informations;
}

platform::Rect Manager::rectOfObjectOnCanvas(const std::shared_ptr<platform::Object>& object) const
{
    // A letter that has no container, or whose container's delegate is no text object, does not go
    // on to the canvas object branch; it ends at the log line below.
    if (auto letter = std::dynamic_pointer_cast<MNTextContainerLetter>(object)) {
        const auto container = letter->textContainer();
        const auto text = container ? std::dynamic_pointer_cast<MNTextObject>(container->textContainerDelegate()) : nullptr;
        // The letter's box lies in the text object's space: the bounds of its four corners
        // mapped onto the canvas.
        if (text)
            return platform::rectApplyTransform(letter->transformedLetterBoundingBox(), text->maskTransform());
    } else if (auto canvasObject = std::dynamic_pointer_cast<MNBaseObject>(object)) {
        return canvasObject->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    // Reached for such a letter, for an object of another type and for null, because casting a
    // null pointer yields null in both tests. That is why the description is guarded here.
    MNLogging::logFromObjectTypeMessage(this, 0,
                                        "CANNOT GET POSITION ON CANVAS FOR " + (object ? object->description() : std::string("(null)")));
    return platform::Rect();
}

Manager::LettersByCategory Manager::allSubstitutionLettersByCategoryForLetterSortedKeys(const LetterPointer& letter,
                                                                                     std::vector<std::string>* sortedKeys) const
{
    // The map sorts its categories by name, so the generators' order is kept separately. If the
    // first generator gives "B" and the second "A", the map runs A, B while the order list holds
    // B, A.
    LettersByCategory byCategory;
    std::vector<std::string> order;
    if (letter) {
        // Offers come from the letter first typed here, so a substitute can be exchanged again.
        const LetterPointer& base = letter->originalLetterIfLetterHasBeenReplaced() ? letter->originalLetterIfLetterHasBeenReplaced() : letter;
        // Looked up for the letter that was passed in, not for the base: the generators get the
        // original character together with the layout information of the letter now in its place.
        const auto information = m_result ? m_result->additionalLetterInformationForInputComponentLetter(letter) : nullptr;
        for (const platform::ClassInfo* generatorClass : allAvailableGeneratorClasses()) {
            // A fresh generator for each class and call; a class that creates something other than
            // a substitution generator is skipped.
            auto generator = std::dynamic_pointer_cast<SubstitutionGenerator>(generatorClass->create());
            if (!generator)
                continue;
            // An upper limit rather than a promise: a generator may count a substitute and still
            // return null for its index.
            const std::int64_t count =
                generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(base, m_result, information);
            if (count > 0) {
                const std::string category = generator->localizedGeneratorCategory();
                for (std::int64_t i = 0; i < count; ++i) {
                    auto substitute =
                        generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(base, m_result, i, information);
                    if (!substitute)
                        continue;
                    // Without the base letter's identifier,
                    // substituteLetterWithSameIdentifierInInputWithLetter could not find the
                    // letter that this substitute is to replace.
                    substitute->setIdentifier(base->identifier());
                    // A category shows once something in it can be picked.
                    auto [found, inserted] = byCategory.try_emplace(category);
                    // True only for the first substitute of a category. Two generators with the
                    // same category name therefore share one list and one entry in the order.
                    if (inserted)
                        order.push_back(category);
                    found->second.push_back(std::move(substitute));
                }
            }
            generator->teardown();
        }
    }
    // The caller's list is replaced, not extended, and a null letter leaves it empty. Callers that
    // don't need the order pass null.
    if (sortedKeys)
        *sortedKeys = std::move(order);
    return byCategory;
}

bool Manager::substituteLetterWithSameIdentifierInInputWithLetter(const LetterPointer& substitute)
{
    if (!substitute || !m_result || !m_result->resultInputForGenerator())
        return false;
    // Copies are only released, never torn down: the letters they replace live on as the
    // originals of the new input's letters.
    auto letter = platform::copyAs<BaseLetter>(substitute);
    // The replacement is tried on a copy of the input, and m_result is assigned only once it has
    // succeeded, so after a false return the manager still holds the same result.
    auto input = platform::copyAs<Input>(m_result->resultInputForGenerator());
    if (!letter || !input || !input->replaceLetterWithSameIdentifierWithLetterInInputComponents(letter))
        return false;
    // The new layout is made by the old result before setResult is entered, so the announcement
    // covers just the assignment. True means that the letter was replaced; the new result may
    // still be none.
    setResult(m_result->regenerateResultWithNewInput(input));
    return true;
}
