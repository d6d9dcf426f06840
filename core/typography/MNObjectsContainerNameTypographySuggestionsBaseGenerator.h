#pragma once

// The base of every layout recipe. A recipe instance makes one logo layout for one result
// index: `generateResultAtIndex` gives it a new canvas, lets the recipe fill it, wraps what it
// made in the "Logo" group, records the category and the whole-logo style group, collapses the
// groups deeper than two levels and fits the canvas to the logo with a margin.
//
// A recipe overrides the three operations marked below and builds with the common utilities,
// the text layout and the recipe steps (see core/typography/README.md).
//
// Sources: ..._BaseGenerator.cpp (life cycle, the wrapping of a result, collapsing),
// ..._BaseGenerator_TextLayout.cpp, ..._BaseGenerator_Registry.cpp (the recipe table),
// ..._BaseGenerator_RecipeSteps.cpp.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup.h"
#include "core/typography/MNTypographyGeneratorClass.h"
#include "core/typography/MNTypographyLetterRange.h"
#include "platform/graphics/Path.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNLineObject;
class MNPathObject;
class MNRectObject;
class MNTextContainerLetter;
class MNObjectsContainerNameTypographySuggestionsGenerator;
class MNObjectsContainerNameTypographySuggestionsGeneratorInput;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;

class MNObjectsContainerNameTypographySuggestionsBaseGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase {
public:
    // Short names for the recipes.
    using SuggestionsGenerator = MNObjectsContainerNameTypographySuggestionsGenerator;
    using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
    using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
    using ComponentPointer = std::shared_ptr<Component>;
    using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    using LetterPointer = std::shared_ptr<BaseLetter>;
    using LetterList = std::vector<LetterPointer>;
    using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
    using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;
    using ResultPointer = std::shared_ptr<Result>;
    using FontList = std::vector<platform::Font>;
    using Range = MNTypographyLetterRange;
    using RangeList = std::vector<MNTypographyLetterRange>;
    // One element of a path laid out in canvas coordinates: a type of MNPathObjectPathElement
    // (0 open start, 10 start closed by a line, 11 by a curve, 1 line, 2 cubic) and its points.
    struct PathPoint {
        std::int32_t type = 1;
        platform::Point point;
        platform::Point controlPoint1 {};
        platform::Point controlPoint2 {};
    };

    // The number of places in the recipe table.
    static constexpr std::size_t kNumberOfRegisteredGenerators = 70;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the run and a copy of the input (the instance's own, free to change).
    void initWithSuggestionsGeneratorAndInput(const std::shared_ptr<SuggestionsGenerator>& suggestionsGenerator,
                                              const std::shared_ptr<Input>& input);
    // A new instance of this recipe's class.
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>
    newGeneratorOfSameClassWithSuggestionsGeneratorAndInput(const std::shared_ptr<SuggestionsGenerator>& suggestionsGenerator,
                                                            const std::shared_ptr<Input>& input) const;
    // Tears down the input and releases it and the run.
    void teardown() override;

    // A new result for the index, or none when the layout came out empty.
    ResultPointer generateResultAtIndex(std::int64_t index);

    // --- What a recipe overrides
    // The number of layouts the recipe offers for the input: a question of the class, asked of
    // any instance (which must not use its own state to answer). The base offers none.
    virtual std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const { return 0; }
    // Builds layout `index` into the canvas and records style groups and letters on the result.
    virtual void generateResultAtIndexInObjectsContainerInResult(std::int64_t index,
                                                                 const std::shared_ptr<MNObjectsContainer>& container,
                                                                 const ResultPointer& result)
    {
    }
    // The layout's category ("Classic", "Stacked", ...); none for uncategorised results.
    virtual std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const
    {
        return std::nullopt;
    }

    std::shared_ptr<MNObjectsContainer> objectsContainerToUseForCommonUtilities() const override
    {
        return m_objectsContainerDuringGenerate;
    }

    const std::shared_ptr<SuggestionsGenerator>& suggestionsGenerator() const { return m_suggestionsGenerator; }
    const std::shared_ptr<Input>& input() const { return m_input; }
    const std::shared_ptr<MNObjectsContainer>& objectsContainerDuringGenerate() const { return m_objectsContainerDuringGenerate; }

    // --- Text layout (..._TextLayout.cpp)
    // Lays the letters of the range out from x = 0 on one baseline (y = 0), a text object per
    // run of text and spaces and a copy of each substitute object, in fonts taken by the number
    // of spaces met so far. One object, a group of several, or none.
    ObjectPointer objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
        const ComponentPointer& component, Range range, const FontList& fonts, const ResultPointer& result,
        bool offerPossibleTextSubstitutions, std::uint32_t styleHint);
    // Whether the range holds a text or object letter, so that the layout makes an object.
    static bool objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(const ComponentPointer& component,
                                                                                                   Range range);
    // The advance of the separators in the font: their width factors times one space.
    double widthOfSeparatorLettersWithFont(const LetterList& separators, const platform::Font& font) const;

    // Every group nested deeper than `level` (the given group is level 1) is marked collapsed.
    void collapseGroupsStartingWithGroupAfterLevel(const std::shared_ptr<MNGroupObject>& group, std::int64_t level);
    void recursivelyTraverseGroupsAndCloseAtLevelCurrentLevel(const std::shared_ptr<MNGroupObject>& group, std::int64_t level,
                                                              std::int64_t currentLevel);

    // --- The recipe table (..._Registry.cpp)
    // The seventy class names in their fixed order (a name's index is its place).
    static const std::array<std::string_view, kNumberOfRegisteredGenerators>& registeredGeneratorClassNames();
    // The classes of the table that are built, in table order, each with its place.
    static std::vector<MNTypographyGeneratorClass> allAvailableGeneratorClasses();

protected:
    // --- Recipe steps (..._RecipeSteps.cpp): the vocabulary recipes are written in.
    // The result being generated, between the creation of its canvas and its completion.
    const ResultPointer& resultDuringGenerate() const { return m_resultDuringGenerate; }
    const ComponentPointer& nameComponent() const;
    const ComponentPointer& initialsComponent() const;
    const ComponentPointer& taglineComponent() const;
    static std::int64_t numberOfLetters(const ComponentPointer& component);
    static bool hasLetters(const ComponentPointer& component);
    // Whether every range holds at least `count` letters (true for none).
    static bool everyRangeHasAtLeastLetters(const RangeList& ranges, std::int64_t count);
    // The component's letters cut at spaces and where a lower-case letter is followed by an
    // upper-case one ("Sun Rise", "SunRise": two parts).
    static RangeList partsSplitAtSpacesAndCaseChanges(const ComponentPointer& component);
    // The component's words (letters between spaces).
    static RangeList wordsSplitAtSpaces(const ComponentPointer& component);
    // Whether the letter is a text letter whose character is one of `characters`.
    static bool isTextLetterWithCharacterInSet(const LetterPointer& letter, std::u16string_view characters);

    // "Text of the component (range, font, offered, hint)": one layout call with a one-font list
    // into the result being generated.
    ObjectPointer textOfComponent(const ComponentPointer& component, Range range, const platform::Font& font, bool offered,
                                  std::uint32_t hint);
    ObjectPointer textOfName(Range range, const platform::Font& font, bool offered, std::uint32_t hint);
    ObjectPointer textOfInitials(Range range, const platform::Font& font, bool offered, std::uint32_t hint);
    ObjectPointer textOfTagline(Range range, const platform::Font& font, bool offered, std::uint32_t hint);
    // Kerning of a text object's container; other objects keep their spacing.
    static void setKerningOfObject(const ObjectPointer& object, float kerning);
    static void scaleObject(const ObjectPointer& object, double sx, double sy);
    static void setCombineModeOfObject(const ObjectPointer& object, std::int32_t mode);
    // Puts a member on top of its group.
    static void moveObjectToLastPositionInGroup(const ObjectPointer& object, const std::shared_ptr<MNGroupObject>& group);
    // A new rectangle (edge mode 0 rounded, 4 sharp; path mode 0 fill, 1 stroke) with the frame.
    std::shared_ptr<MNRectObject> newRectObjectWithFrame(platform::Rect frame, std::int32_t edgeMode, std::int32_t pathMode = 0);
    // A new line (cap 0 butt, 1 round).
    std::shared_ptr<MNLineObject> newLineObjectFromPointToPoint(platform::Point from, platform::Point to, float width,
                                                                std::int32_t lineCap);
    // A copy of the object whose outline is grown by `strength` points (mitred corners).
    ObjectPointer outlineCopyOfObjectWithStrength(const ObjectPointer& object, float strength);
    // A style group of the one object with the hints on the result being generated.
    void styleGroupForObject(const ObjectPointer& object, std::uint32_t hints);
    // One style group of all the objects (those that exist); none for none.
    void styleGroupForObjects(const ObjectList& objects, std::uint32_t hints);
    // The rectangle enlarged by dx on the left and right and dy at the top and bottom.
    static platform::Rect rectGrownBy(platform::Rect rect, double dx, double dy);
    static platform::Rect rectGrownBy(platform::Rect rect, double d) { return rectGrownBy(rect, d, d); }
    // The square of the side centred on the rectangle's centre.
    static platform::Rect squareOfSideCentredOnRect(double side, platform::Rect rect);

    // A new shape of the class (ellipse, star, triangle ...) with the frame, filled (path mode
    // 0) or stroked (1) when the class has path modes.
    template <class Shape> std::shared_ptr<Shape> newShapeObjectWithFrame(platform::Rect frame, std::int32_t pathMode = 0)
    {
        auto shape = newObjectOfClass<Shape>();
        if (!shape)
            return nullptr;
        if constexpr (requires { shape->setPathMode(pathMode); })
            shape->setPathMode(pathMode);
        setFrameOfAffineTransformRectObject(frame, shape);
        return shape;
    }
    // Sets each of the four corner radii of the rectangle (the lock is left as it is).
    static void setCornerRadiiOfRect(const std::shared_ptr<MNRectObject>& rect, double radius);

    // A new filled path object of the elements, its points in canvas coordinates.
    std::shared_ptr<MNPathObject> newPathObjectWithElements(const std::vector<PathPoint>& elements);

    // The factor that brings `measure` to `target` (target / measure), or 1 when either is not
    // a positive finite number: fallback fonts and hostile input make measured sizes zero, and
    // an object is left at its size rather than collapsed or blown up.
    static double scaleFactorFromMeasureToTarget(double measure, double target);
    // Scales the object on both axes by that factor.
    static void scaleObjectFromMeasureToTarget(const ObjectPointer& object, double measure, double target);

    // The object's final outline (its brush applied) in canvas coordinates, flattened at the
    // flatness; an empty path for none.
    static platform::Path flattenedOutlineOfObjectInCanvas(const ObjectPointer& object, float flatness);
    // The laid-out letters of a text object; none for another kind of object.
    static std::vector<std::shared_ptr<MNTextContainerLetter>> textLettersOfObject(const ObjectPointer& object);

private:
    std::shared_ptr<SuggestionsGenerator> m_suggestionsGenerator;
    std::shared_ptr<Input> m_input;
    std::shared_ptr<MNObjectsContainer> m_objectsContainerDuringGenerate;
    ResultPointer m_resultDuringGenerate;
};
