// The steps recipes are written in: text of a component in one font, kerning, scaling, rules
// and bars, outline copies and style groups, all working in the canvas being filled and on the
// result being generated.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"

#include <cmath>

using BaseGenerator = MNObjectsContainerNameTypographySuggestionsBaseGenerator;

namespace {
// The corners of an outline copy: mitred.
constexpr std::int32_t kOutlineCopyPathJoinMode = 2;
// The component accessors return references, so they need a null pointer that outlives the call; a
// local one would dangle.
const BaseGenerator::ComponentPointer kNoComponent;
} // namespace

const BaseGenerator::ComponentPointer& BaseGenerator::nameComponent() const
{
    // Without an input, as before initialisation or after teardown, this gives the shared null
    // pointer. The letter counts and the splitting steps below read null as a component without
    // letters.
    return m_input ? m_input->nameComponent() : kNoComponent;
}

const BaseGenerator::ComponentPointer& BaseGenerator::initialsComponent() const
{
    return m_input ? m_input->initialsComponent() : kNoComponent;
}

const BaseGenerator::ComponentPointer& BaseGenerator::taglineComponent() const
{
    return m_input ? m_input->taglineComponent() : kNoComponent;
}

std::int64_t BaseGenerator::numberOfLetters(const ComponentPointer& component)
{
    return component ? component->numberOfLetters() : 0;
}

bool BaseGenerator::hasLetters(const ComponentPointer& component)
{
    return component && component->hasAnyLetters();
}

bool BaseGenerator::isTextLetterWithCharacterInSet(const LetterPointer& letter, std::u16string_view characters)
{
    // A missing letter and a letter that is not text both end as null here and match no set.
    const TextLetter* text = letter ? letter->asTextLetter() : nullptr;
    // The comparison is exact, so a set holding only "a" does not match "A"; list both cases where
    // both are wanted.
    return text && characters.find(text->letter()) != std::u16string_view::npos;
}

BaseGenerator::ObjectPointer BaseGenerator::textOfComponent(const ComponentPointer& component, Range range,
                                                            const platform::Font& font, bool offered, std::uint32_t hint)
{
    // The result comes from the member, so this step belongs inside the recipe hook. Outside
    // generation the layout would be handed a null result.
    return objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
        component, range, FontList {font}, m_resultDuringGenerate, offered, hint);
}

BaseGenerator::ObjectPointer BaseGenerator::textOfName(Range range, const platform::Font& font, bool offered, std::uint32_t hint)
{
    return textOfComponent(nameComponent(), range, font, offered, hint);
}

BaseGenerator::ObjectPointer BaseGenerator::textOfInitials(Range range, const platform::Font& font, bool offered, std::uint32_t hint)
{
    return textOfComponent(initialsComponent(), range, font, offered, hint);
}

BaseGenerator::ObjectPointer BaseGenerator::textOfTagline(Range range, const platform::Font& font, bool offered, std::uint32_t hint)
{
    return textOfComponent(taglineComponent(), range, font, offered, hint);
}

void BaseGenerator::setKerningOfObject(const ObjectPointer& object, float kerning)
{
    // The layout step can return a group when a range yields several objects. The cast fails for a
    // group as it does for null, so texts inside it keep their kerning.
    if (auto text = std::dynamic_pointer_cast<MNTextObject>(object))
        if (const auto& container = text->textContainer())
            container->setKerning(kerning);
}

void BaseGenerator::scaleObject(const ObjectPointer& object, double sx, double sy)
{
    // Null is accepted, so the outcome of a text or shape step can be passed straight on without a
    // test.
    if (object)
        object->scaleByDelta(sx, sy);
}

void BaseGenerator::setCombineModeOfObject(const ObjectPointer& object, std::int32_t mode)
{
    if (object)
        object->setEnclosingGroupObjectCombineMode(mode);
}

void BaseGenerator::moveObjectToLastPositionInGroup(const ObjectPointer& object, const std::shared_ptr<MNGroupObject>& group)
{
    // The index is the member count with the object itself included, one past the last place: in a
    // group of three it is 3.
    if (object && group)
        group->reorderSubObjectToIndex(object, static_cast<std::int64_t>(group->subObjects().size()));
}

std::shared_ptr<MNRectObject> BaseGenerator::newRectObjectWithFrame(platform::Rect frame, std::int32_t edgeMode, std::int32_t pathMode)
{
    // Null comes back when no object could be made; the scaling, combine mode and style steps
    // accept it.
    auto rect = newObjectOfClass<MNRectObject>();
    if (!rect)
        return nullptr;
    rect->setPathMode(pathMode);
    rect->setEdgeMode(edgeMode);
    setFrameOfAffineTransformRectObject(frame, rect);
    return rect;
}

std::shared_ptr<MNLineObject> BaseGenerator::newLineObjectFromPointToPoint(platform::Point from, platform::Point to, float width,
                                                                           std::int32_t lineCap)
{
    auto line = newObjectOfClass<MNLineObject>();
    if (!line)
        return nullptr;
    line->setFromPoint(from);
    line->setToPoint(to);
    line->setWidth(width);
    line->setLineCap(lineCap);
    return line;
}

BaseGenerator::ObjectPointer BaseGenerator::outlineCopyOfObjectWithStrength(const ObjectPointer& object, float strength)
{
    auto copy = copyOfObject(object);
    // A copy without a filter collection is returned as it is, not grown, so a non-null return
    // does not prove that an outline was added.
    if (!copy || !copy->filterCollection())
        return copy;
    auto offset = std::make_shared<MNOffsetPathDistorterFilter>();
    offset->initForCopyOrDecoder(false);
    copy->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(offset, copy);
    // Strength and join mode are set after the filter is added, because adding assigns default
    // values, which could replace anything set earlier.
    offset->setStrength(strength);
    offset->setPathJoinMode(kOutlineCopyPathJoinMode);
    return copy;
}

void BaseGenerator::styleGroupForObject(const ObjectPointer& object, std::uint32_t hints)
{
    // Outside generation there is no result to record on, and the call does nothing.
    if (object && m_resultDuringGenerate)
        m_resultDuringGenerate->filterGroupForObjectsWithStyleHints({object}, hints);
}

platform::Rect BaseGenerator::rectGrownBy(platform::Rect rect, double dx, double dy)
{
    // The size grows by twice each amount, since both sides move: (10, 20, 100, 50) grown by 5 and
    // 2 becomes (5, 18, 110, 54). Negative amounts shrink it.
    return platform::Rect(rect.origin.x - dx, rect.origin.y - dy, rect.size.width + 2 * dx, rect.size.height + 2 * dy);
}

void BaseGenerator::styleGroupForObjects(const ObjectList& objects, std::uint32_t hints)
{
    // Steps may have returned null, so only the existing objects are kept, in their given order.
    // They go on in a single call to share one style group; calling styleGroupForObject for each
    // would make separate requests.
    ObjectList existing;
    for (const auto& object : objects)
        if (object)
            existing.push_back(object);
    if (!existing.empty() && m_resultDuringGenerate)
        m_resultDuringGenerate->filterGroupForObjectsWithStyleHints(existing, hints);
}

platform::Rect BaseGenerator::squareOfSideCentredOnRect(double side, platform::Rect rect)
{
    // Only the centre of the rectangle matters, not its size: side 40 on (0, 0, 100, 60) has its
    // centre at (50, 30) and gives (30, 10, 40, 40).
    return platform::Rect(platform::rectMidX(rect) - side / 2, platform::rectMidY(rect) - side / 2, side, side);
}

void BaseGenerator::setCornerRadiiOfRect(const std::shared_ptr<MNRectObject>& rect, double radius)
{
    if (!rect)
        return;
    rect->setEdgeRadius_leftTop(radius);
    rect->setEdgeRadius_rightTop(radius);
    rect->setEdgeRadius_leftBottom(radius);
    rect->setEdgeRadius_rightBottom(radius);
}

std::shared_ptr<MNPathObject> BaseGenerator::newPathObjectWithElements(const std::vector<PathPoint>& elements)
{
    auto path = newObjectOfClass<MNPathObject>();
    if (!path)
        return nullptr;
    path->setPathMode(MNPathObject::kPathModeFill);
    for (const PathPoint& point : elements) {
        auto element = MNPathObjectPathElement::create(path);
        element->setType(point.type);
        // Canvas points are stored as relative positions without conversion. The two agree only
        // while the new object has no offset or scale of its own, so move or scale the path after
        // it is built.
        element->setRelativePosition(point.point);
        // The type decides which control points are taken over; those given with an element that
        // does not use them are ignored.
        if (MNPathObjectPathElement::usesControlPoint1(point.type))
            element->setControlPoint1(point.controlPoint1);
        if (MNPathObjectPathElement::usesControlPoint2(point.type))
            element->setControlPoint2(point.controlPoint2);
        path->addPathElement(element);
    }
    return path;
}

double BaseGenerator::scaleFactorFromMeasureToTarget(double measure, double target)
{
    // The division comes before the checks: a zero measure gives infinity or NaN, which they
    // reject. Measure 50 and target 120 give 2.4; measure 0 gives 1.
    const double factor = target / measure;
    // The factor is tested as well, because two finite positive values can still overflow to
    // infinity (1e300 / 1e-300) or underflow to zero (1e-300 / 1e300).
    const bool usable = std::isfinite(measure) && std::isfinite(target) && measure > 0 && target > 0 && std::isfinite(factor) &&
                        factor > 0;
    return usable ? factor : 1.0;
}

void BaseGenerator::scaleObjectFromMeasureToTarget(const ObjectPointer& object, double measure, double target)
{
    const double factor = scaleFactorFromMeasureToTarget(measure, target);
    // Exactly 1 means either that the sizes already match or that they were unusable; in both
    // cases the object is left untouched.
    if (factor != 1.0)
        scaleObject(object, factor, factor);
}

platform::Path BaseGenerator::flattenedOutlineOfObjectInCanvas(const ObjectPointer& object, float flatness)
{
    if (!object)
        return platform::Path();
    platform::AffineTransform toCanvas;
    // This call also fills toCanvas, so it must run before the outline is placed. The size it
    // returns is the one the outline is requested for.
    const platform::Size size = object->sizeInCanvasForSelectionMarkerWithReturnTransform(&toCanvas);
    auto outline = object->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(size, std::nullopt, true);
    if (!outline || !outline->pathRef())
        return platform::Path();
    // Placing comes before flattening so that the flatness is measured in canvas units. Flattened
    // first and then enlarged ten times, a deviation of 0.1 would grow to 1.
    const platform::Path placed = HVPathsHelper::transformPathWithAffineTransform(*outline->pathRef(), &toCanvas);
    return HVPathsHelper::flattenedPathWithFlatness(placed, flatness);
}

std::vector<std::shared_ptr<MNTextContainerLetter>> BaseGenerator::textLettersOfObject(const ObjectPointer& object)
{
    // Only the object itself is examined: a group gives an empty list even when it contains text
    // objects.
    auto text = std::dynamic_pointer_cast<MNTextObject>(object);
    if (!text || !text->textContainer())
        return {};
    return text->textContainer()->letters();
}

bool BaseGenerator::everyRangeHasAtLeastLetters(const RangeList& ranges, std::int64_t count)
{
    // Ranges of 3 and 4 letters pass for a count of 3 and fail for 4. An empty list passes any
    // count, so a recipe that needs a certain number of parts must also check the size of the
    // list.
    for (const Range& range : ranges)
        if (range.length < count)
            return false;
    return true;
}

BaseGenerator::RangeList BaseGenerator::partsSplitAtSpacesAndCaseChanges(const ComponentPointer& component)
{
    // The flags stand for spaces, lower case before upper, and upper case before lower. The last
    // stays off, as it would cut "Sun" after its "S". A null component gives no ranges.
    return component ? component->rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(
                           true, true, false)
                     : RangeList();
}

BaseGenerator::RangeList BaseGenerator::wordsSplitAtSpaces(const ComponentPointer& component)
{
    // With only the space flag on, "SunRise" stays one word while "Sun Rise" gives two.
    return component ? component->rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(
                           true, false, false)
                     : RangeList();
}
