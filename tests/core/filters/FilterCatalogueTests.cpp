// The filter catalogue: its rows and what present classes answer, the names not in the program
// yet, pruning for a selection, the category lists and the groupings the interface shows.
//
// Families of filters arrive one by one, so the pruning and grouping cases run on small filter
// classes of chosen categories and needs; the rows are checked against whichever real classes
// the program holds.

#include "tests/core/filters/FilterTestSupport.h"

#include "core/helpers/HelperLog.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNPDFObject.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace filtertest;

namespace {

using FilterClassList = MNBaseFilter::FilterClassList;
using Entries = MNBaseFilter::CatalogueEntries;

// What a test filter class answers.
struct Answers {
    // Registered as the runtime class name, so each Answers constant needs its own. The expected
    // lists are also written with it, because names() returns this same string.
    const char* className;
    // The number the principal-category grouping uses as its map key. kBlur, kMotionBlur, kHue and
    // kPicky share 4 while their category keys differ, which lets the tests tell the two ways of
    // grouping apart.
    std::int32_t principalCategory;
    // A key into the core bundle's texts, not a name to show. Include and exclude lists compare
    // the localised text, whereas the same-category question compares the key.
    const char* categoryNameKey;
    // True makes pruning drop the class for an object that yields no path or combine planes.
    bool needsPathPlanes = false;
    // True makes pruning drop the class for an object whose final outline cannot be estimated.
    bool needsOutlineEstimate = false;
    // Invalid for an object that says it rejects picky filters.
    bool picky = false;
};

class AskedRect;

// The template parameter is a reference to one Answers constant, so each constant yields a
// distinct C++ type with its own static class info. Passing the same constant twice names the same
// class. The constants sit at namespace scope because a reference argument needs an object with
// static storage.
template <const Answers& A> class TestFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The function-local static registers the class once, on the first call. Before that call
        // the name cannot be looked up, so a test that resolves names must first touch the class
        // through cls() or classInfo().
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestFilter>(A.className, MNBaseFilter::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::int32_t principalCategory() const override { return A.principalCategory; }
    std::string categoryNameKey() const override { return A.categoryNameKey; }
    bool filterRequiresPathPlanesOnly() const override { return A.needsPathPlanes; }
    bool filterRequiresEducatedGuessAboutFinalOutlineOfObject() const override { return A.needsOutlineEstimate; }
    // Only declared here: the body casts to AskedRect and reads one of its fields, which needs the
    // complete type, so it is defined below that class.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;
};

constexpr Answers kShadow{"MNTestCatalogueShadow", 2, "_Shadow"};
constexpr Answers kGlow{"MNTestCatalogueGlow", 3, "_Glow"};
constexpr Answers kBlur{"MNTestCatalogueBlur", 4, "_Blur"};
constexpr Answers kMotionBlur{"MNTestCatalogueMotionBlur", 4, "_Blur"};
// Same principal category as the two blurs but another category key. Grouping by number puts it
// with them, grouping by name does not.
constexpr Answers kHue{"MNTestCatalogueHue", 4, "_Color"};
constexpr Answers kColorBorder{"MNTestCatalogueColorBorder", 1, "No Category"};
// Not among testClasses(). It serves as the second half of a pair that shares the key "No
// Category" with kColorBorder.
constexpr Answers kGradientBorder{"MNTestCatalogueGradientBorder", 1, "No Category"};
constexpr Answers kFill{"MNTestCatalogueFill", 0, "_Fill"};
// The one test class that needs path planes, so its absence from a pruned list can be traced to
// that single question. kGenerator and kPicky play the same part for the outline estimate and the
// validity check.
constexpr Answers kDistorter{"MNTestCatalogueDistorter", 6, "_Distorter", true, false};
constexpr Answers kGenerator{"MNTestCatalogueGenerator", 5, "_Generator_Particles", false, true};
constexpr Answers kPicky{"MNTestCataloguePicky", 4, "_Other", false, false, true};

// Turns a constant into the handle the catalogue functions take. Making the handle also brings the
// class into the registry, and the name-resolving test calls it for that effect alone.
template <const Answers& A> MNFilterClass cls()
{
    return MNFilterClass::of<TestFilter<A>>();
}

// The classes of the cases, in a catalogue-like order.
FilterClassList testClasses()
{
    // kMotionBlur stands apart from kBlur, with kHue and others between them. A grouping that
    // merged only neighbours would give two blur groups here and fail. Expected results are cut
    // from this list, so a change in order also changes the order asserted in the grouping tests.
    return {cls<kShadow>(), cls<kGlow>(),       cls<kBlur>(),      cls<kFill>(),      cls<kColorBorder>(),
            cls<kHue>(),    cls<kMotionBlur>(), cls<kDistorter>(), cls<kGenerator>(), cls<kPicky>()};
}

// Keeps the order of the handles, so comparing two results checks order as well as membership, and
// a failure prints class names instead of opaque handles.
std::vector<std::string> names(const FilterClassList& classes)
{
    std::vector<std::string> all;
    for (const auto& filterClass : classes)
        all.push_back(filterClass.name());
    return all;
}

// Takes the list by value and edits that copy, leaving the caller's full list usable for the next
// case. The remaining names keep their order, and a dropped name that is not in the list has no
// effect.
std::vector<std::string> without(std::vector<std::string> all, const std::set<std::string>& dropped)
{
    std::erase_if(all, [&](const std::string& name) { return dropped.contains(name); });
    return all;
}

// A rectangle whose answers to the catalogue's questions are chosen.
class AskedRect : public MNRectObject {
public:
    static std::shared_ptr<AskedRect> make()
    {
        // Construction and initialisation are two steps, and the init call must follow
        // make_shared. The null container and absent identifier mean the rectangle stands alone,
        // outside a canvas.
        auto rect = std::make_shared<AskedRect>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        return rect;
    }
    // Answers from the refused set alone and does not ask the base class, so a test fully controls
    // which names are turned down. The match is on the exact class name.
    bool supportsFilterClass(std::string_view name) const override { return !refused.contains(std::string(name)); }
    bool resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
        bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignored) const override
    {
        // The flag can only take the answer away. When it is false the base class is not asked;
        // when it is true the rectangle's own answer still decides, filters and ignored set
        // included.
        return producesPathOrCombinePlanes &&
               MNRectObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(applyingFilters, ignored);
    }
    bool canMakeEducatedGuessAboutFinalOutlineOfObject() const override { return outlineCanBeEstimated; }

    // The defaults of these fields describe an object that takes every test class. A case
    // therefore changes just the answer it is about.
    bool producesPathOrCombinePlanes = true;
    bool outlineCanBeEstimated = true;
    // Read by TestFilter's validity check, not by a method of this class. It matters only to a
    // filter whose Answers are picky.
    bool rejectsPicky = false;
    std::set<std::string> refused;
};

template <const Answers& A>
bool TestFilter<A>::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    // The cast gives null for an object that is not an AskedRect, so the picky class counts as
    // valid for real rectangles, pictures and pages. That is why the tests with real objects still
    // expect it in their lists.
    const auto* asked = dynamic_cast<const AskedRect*>(&object);
    // False needs all three: a picky class, an AskedRect and its flag set. kPicky on an AskedRect
    // with rejectsPicky true is invalid; kBlur on the same object is valid. The reason string is
    // left untouched either way.
    return !(A.picky && asked && asked->rejectsPicky);
}

// The defaults mean no category limit at all. That differs from passing an empty list: an empty
// list to keep lets nothing through.
FilterClassList prune(const FilterClassList& classes, const Entries& entries,
                      const MNBaseFilter::CategoryNames& including = std::nullopt,
                      const MNBaseFilter::CategoryNames& excluding = std::nullopt)
{
    return MNBaseFilter::filterClassesFromClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(classes, entries,
                                                                                                       including, excluding);
}

std::string text(std::string_view key)
{
    // Expected category names are looked up rather than written out, so the tests compare against
    // the same localised texts the catalogue uses and survive a change of wording. The bundle is
    // dereferenced at once, so it must be found.
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// --- The table -------------------------------------------------------------------------------------

TEST(FilterCatalogue, TableHoldsEightySevenDistinctClassesWithAnswersInRange)
{
    const auto& rows = MNBaseFilter::filterCatalogueRows();
    // A fatal check, because the code below takes the first, fifteenth and last rows by position.
    ASSERT_EQ(rows.size(), 87u);
    std::set<std::string_view> seen;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.className));
        EXPECT_TRUE(seen.insert(row.className).second) << "listed twice";
        EXPECT_GE(row.principalCategory, 0);
        EXPECT_LE(row.principalCategory, 6);
        EXPECT_GE(row.filterType, 0);
        EXPECT_LE(row.filterType, 4);
        EXPECT_GE(row.defaultFilterPlacement, 0);
        EXPECT_LE(row.defaultFilterPlacement, 6);
        EXPECT_NE(row.defaultFilterPlacement, 1) << "no class scans upwards for its place";
        EXPECT_FALSE(row.displayNameKey.empty());
    }
    // Three fixed positions, 0, 14 and 86, pin the table's order. A row inserted between the first
    // and the fifteenth pushes MNFillWithColorFilter to index 15 and fails here, besides failing
    // the count.
    EXPECT_EQ(rows.front().className, "MNShadowFilter");
    EXPECT_EQ(rows[14].className, "MNFillWithColorFilter");
    EXPECT_EQ(rows.back().className, "MNGradientExtrudeFilter");
}

TEST(FilterCatalogue, EveryClassAnswersItsRow)
{
    std::size_t checked = 0;
    for (const auto& row : MNBaseFilter::filterCatalogueRows()) {
        SCOPED_TRACE(std::string(row.className));
        auto filterClass = MNFilterClass::named(row.className);
        if (!filterClass) {
            // A non-fatal failure followed by continue, so one unknown name does not keep the
            // remaining rows from being checked. Going on with the empty handle would mean
            // dereferencing it below.
            ADD_FAILURE() << "the program does not hold this catalogue class";
            continue;
        }
        ++checked;
        EXPECT_EQ(filterClass->principalCategory(), row.principalCategory);
        EXPECT_EQ(filterClass->filterType(), row.filterType);
        EXPECT_EQ(filterClass->defaultFilterPlacement(), row.defaultFilterPlacement);
        EXPECT_EQ(filterClass->categoryNameKey(), row.categoryNameKey);
        EXPECT_EQ(filterClass->displayNameKey(), row.displayNameKey);
        // A new filter of the class answers as its class does.
        auto filter = filterClass.newFilter();
        ASSERT_TRUE(filter);
        // Compares addresses, as a class has one registered class info. An equal name on a second
        // info object would not pass.
        EXPECT_EQ(&filter->objectClass(), &filterClass.classInfo());
        EXPECT_EQ(filter->principalCategory(), row.principalCategory);
    }
    // Guards the loop itself: a row skipped above lowers the count below the table's size.
    EXPECT_EQ(checked, MNBaseFilter::filterCatalogueRows().size());
}

TEST(FilterCatalogue, PresentAndUnresolvedNamesSplitTheTableInItsOrder)
{
    const auto missing = MNBaseFilter::unresolvedCatalogueClassNames();
    // Present and missing split the table between them, each in table order.
    const auto present = names(MNBaseFilter::catalogueFilterClasses());
    // Walks the table once with a cursor into each list, taking a name only when it is the next
    // one due. With rows A, B, C, present {A, C} and absent {B}, both cursors reach their ends and
    // merged holds 3. If present came as {C, A}, row A would match neither cursor, merged would
    // end at 2 and p at 1.
    std::vector<std::string> merged;
    std::size_t p = 0;
    std::size_t m = 0;
    for (const auto& row : MNBaseFilter::filterCatalogueRows()) {
        const std::string name(row.className);
        if (p < present.size() && present[p] == name) {
            merged.push_back(present[p++]);
        } else if (m < missing.size() && missing[m] == name) {
            merged.push_back(missing[m++]);
        }
    }
    EXPECT_EQ(merged.size(), MNBaseFilter::filterCatalogueRows().size());
    EXPECT_EQ(p, present.size());
    EXPECT_EQ(m, missing.size());
}

TEST(FilterCatalogue, EveryCategoryKeyHasItsOwnEnglishText)
{
    // Maps a text back to the key that first produced it, so a clash can name both keys. Category
    // lists are compared by text, and two keys with one text could not be told apart there.
    std::map<std::string, std::string> keyOfText;
    std::set<std::string_view> keys;
    for (const auto& row : MNBaseFilter::filterCatalogueRows())
        keys.insert(row.categoryNameKey);
    EXPECT_EQ(keys.size(), 17u);
    for (std::string_view key : keys) {
        SCOPED_TRACE(std::string(key));
        const std::string english = text(key);
        EXPECT_FALSE(english.empty());
        // Only keys with a leading underscore must differ from their text. "No Category" has none
        // and may serve as its own English wording.
        if (key.starts_with('_')) {
            EXPECT_NE(english, key) << "the text is missing, so the key shows";
        }
        // emplace leaves an existing entry alone, so on a clash the iterator points at the earlier
        // key, which the message then prints.
        auto [found, isNew] = keyOfText.emplace(english, std::string(key));
        EXPECT_TRUE(isNew) << "\"" << english << "\" is also the text of " << found->second;
    }
}

// --- Resolving names ---------------------------------------------------------------------------------

class NotAFilter : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // Registered like a filter class but derived straight from platform::Object. Its name is
        // known to the registry and still must not resolve to a filter class.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<NotAFilter>("MNTestCatalogueNotAFilter", platform::Object::classInfo()).registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

TEST(FilterCatalogue, NamesOfMissingClassesOrOtherKindsAreLeftOutAndLoggedOnce)
{
    // Registers the class before it is asked for, so that its rejection comes from being the wrong
    // kind rather than from an unknown name.
    NotAFilter::classInfo();
    std::vector<std::string> logged;
    // The sink writes into the local vector by reference, so the earlier sink has to be put back
    // before this test returns. The checks in between are EXPECTs for that reason: a failing
    // ASSERT would return at once and leave the sink pointing at a dead vector.
    auto previous = HelperLog::setSink([&](HelperLog::Channel, std::string_view, int, std::string_view message) {
        logged.emplace_back(message);
    });
    // The two names to be left out stand between two that resolve, which shows that skipping a
    // name neither ends the walk nor disturbs the order of the rest.
    const std::vector<std::string_view> asked = {"MNTestCatalogueBlur", "MNTestCatalogueNoSuchFilter",
                                                 "MNTestCatalogueNotAFilter", "MNTestCatalogueShadow"};
    // The returned handles are not needed; the calls make the two classes known by name before the
    // lookup.
    cls<kBlur>();
    cls<kShadow>();
    EXPECT_EQ(names(MNBaseFilter::filterClassesNamed(asked)),
              (std::vector<std::string>{"MNTestCatalogueBlur", "MNTestCatalogueShadow"}));
    // The same question again must give the same classes. The count of messages below shows that
    // it added no further report.
    EXPECT_EQ(names(MNBaseFilter::filterClassesNamed(asked)),
              (std::vector<std::string>{"MNTestCatalogueBlur", "MNTestCatalogueShadow"}));
    HelperLog::setSink(previous);

    // Fatal, since the next two lines index the messages. They also rely on reports coming in the
    // order the names were asked.
    ASSERT_EQ(logged.size(), 2u) << "one report for the unknown name, one for the other kind, the first time only";
    EXPECT_NE(logged[0].find("MNTestCatalogueNoSuchFilter"), std::string::npos);
    EXPECT_NE(logged[1].find("MNTestCatalogueNotAFilter"), std::string::npos);
    EXPECT_FALSE(MNFilterClass::named("MNTestCatalogueNotAFilter"));
    // A drawing object's class is not a filter class, so its name gives an empty handle.
    EXPECT_FALSE(MNFilterClass::named("MNRectObject"));
}

TEST(FilterCatalogue, AFilterClassHandleNamesOneClassAndMakesNewFilters)
{
    auto blur = cls<kBlur>();
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur, MNFilterClass::named("MNTestCatalogueBlur"));
    EXPECT_NE(blur, cls<kMotionBlur>());
    EXPECT_FALSE(MNFilterClass());

    auto filter = blur.newFilter();
    ASSERT_TRUE(filter);
    EXPECT_EQ(MNFilterClass::ofFilter(*filter), blur);
    EXPECT_FALSE(filter->enabled()) << "a new filter waits for the style to give it defaults";
    // The handle answers questions through an instance of its own. Handing that instance out as a
    // new filter would let edits to the filter change what the class answers.
    EXPECT_NE(filter.get(), &blur.answers()) << "every new filter is its own";
    EXPECT_NE(filter, blur.newFilter());
}

// --- Pruning -----------------------------------------------------------------------------------------

TEST(FilterCatalogue, NoObjectsGivesEveryPresentClassInTableOrder)
{
    const auto all = MNBaseFilter::catalogueFilterClasses();
    EXPECT_EQ(names(MNBaseFilter::filterClassesForObjects(Entries{})), names(all));
    EXPECT_EQ(names(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{})), names(all));
    // A shared style stands for several objects; it prunes nothing.
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    EXPECT_EQ(names(MNBaseFilter::filterClassesForObjects(Entries{style})), names(all));
    // A null entry beside the style is passed over too, so a selection of such entries prunes as
    // if no object were given.
    EXPECT_EQ(names(prune(testClasses(), Entries{style, nullptr})), names(testClasses()));
}

TEST(FilterCatalogue, PruningDropsWhatAnObjectCannotTake)
{
    const auto all = names(testClasses());
    struct Case {
        const char* name;
        bool producesPathOrCombinePlanes;
        bool outlineCanBeEstimated;
        bool rejectsPicky;
        std::set<std::string> refused;
        std::set<std::string> dropped;
    };
    // Each row after the first turns one answer, apart from "neither", which turns two to show
    // that the drops add up. The expected column lists what goes, and the order of what stays is
    // checked as well.
    const Case cases[] = {
        {"an ordinary shape takes everything", true, true, false, {}, {}},
        {"no path or combine planes: no distorters", false, true, false, {}, {kDistorter.className}},
        {"no outline estimate: no generators", true, false, false, {}, {kGenerator.className}},
        {"neither", false, false, false, {}, {kDistorter.className, kGenerator.className}},
        {"a class invalid for the object", true, true, true, {}, {kPicky.className}},
        {"classes the object refuses", true, true, false, {kGlow.className, kHue.className},
         {kGlow.className, kHue.className}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so an answer set for one cannot leak into the next.
        auto object = AskedRect::make();
        object->producesPathOrCombinePlanes = c.producesPathOrCombinePlanes;
        object->outlineCanBeEstimated = c.outlineCanBeEstimated;
        object->rejectsPicky = c.rejectsPicky;
        object->refused = c.refused;
        EXPECT_EQ(names(prune(testClasses(), Entries{object})), without(all, c.dropped));
    }
}

TEST(FilterCatalogue, AClassThatOneOfTwoObjectsRefusesIsMissingForThePair)
{
    auto takesAll = AskedRect::make();
    auto refusesShadow = AskedRect::make();
    refusesShadow->refused = {kShadow.className};
    auto noPlanes = AskedRect::make();
    noPlanes->producesPathOrCombinePlanes = false;
    const auto all = names(testClasses());

    // The pair is asked in both orders: a refusal has to count whether the refusing object comes
    // first or last.
    EXPECT_EQ(names(prune(testClasses(), Entries{takesAll, refusesShadow})), without(all, {kShadow.className}));
    EXPECT_EQ(names(prune(testClasses(), Entries{refusesShadow, takesAll})), without(all, {kShadow.className}));
    // The two objects refuse different classes, and both are gone. What a selection is offered is
    // what all its objects accept, not what one of them does.
    EXPECT_EQ(names(prune(testClasses(), Entries{refusesShadow, noPlanes})),
              without(all, {kShadow.className, kDistorter.className}));
    // The shared style among the entries changes nothing.
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    EXPECT_EQ(names(prune(testClasses(), Entries{style, refusesShadow})), without(all, {kShadow.className}));
}

TEST(FilterCatalogue, RealObjectsAreAskedWhatTheyThemselvesProduce)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    // A filter that leaves only bitmaps does not take the distorters away: they act on the
    // object's own planes, before its filters.
    auto bitmapOnly = ChosenFilter::make(4, 0, 4);
    bitmapOnly->bitmapOnly = true;
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(bitmapOnly);
    // Establishes that the filter really changes the answer when filters are applied. Without
    // this, the next expectation would also hold if pruning asked about the filtered result.
    ASSERT_FALSE(rect->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    EXPECT_EQ(names(prune(testClasses(), Entries{rect})), names(testClasses()));

    // A picture has no path planes; an opaque one still has an outline to estimate. A PDF page
    // has neither.
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas.container, std::nullopt);
    auto page = std::make_shared<MNPDFObject>();
    page->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas.container, std::nullopt);
    EXPECT_EQ(names(prune(testClasses(), Entries{image})), without(names(testClasses()), {kDistorter.className}));
    EXPECT_EQ(names(prune(testClasses(), Entries{page})),
              without(names(testClasses()), {kDistorter.className, kGenerator.className}));
    // The rectangle accepts everything, but it cannot bring back what the picture or the page
    // turned down.
    EXPECT_EQ(names(prune(testClasses(), Entries{rect, image, page})),
              without(names(testClasses()), {kDistorter.className, kGenerator.className}));
}

TEST(FilterCatalogue, TheFillsAreOfferedForShapesAndPicturesFirstUnderFills)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas.container, std::nullopt);
    const auto offered = MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{rect, image});
    const auto groups = MNBaseFilter::groupedFilterClassesByPrincipalCategory(offered);
    // Fatal checks here and on the size below, because at(0) throws for an absent group and
    // begin() + 3 needs three elements.
    ASSERT_TRUE(groups.contains(0));
    const auto& fills = groups.at(0);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(names(FilterClassList(fills.begin(), fills.begin() + 3)),
              (std::vector<std::string>{"MNFillWithColorFilter", "MNFillWithGradientFilter", "MNFillWithRadialGradientFilter"}));
    EXPECT_TRUE(MNBaseFilter::areAllFilterClassesOfSameCategory(fills)) << "the picker lists fills without group titles";
    const auto fill = fills.front();

    // Added as a user adds it, it goes where fills go and is enabled by the style.
    auto filter = fill.newFilter();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
    // Fatal as well: the test goes on to ask about a filter that should now be the style's single
    // one.
    ASSERT_EQ(rect->filterCollection()->filters().size(), 1u);
    EXPECT_TRUE(filter->enabled());
}

TEST(FilterCatalogue, CategoryListsKeepAndDropByLocalisedCategoryName)
{
    const auto all = names(testClasses());
    const std::string blur = text("_Blur");
    const std::string shadow = text("_Shadow");
    const std::string color = text("_Color");
    auto object = AskedRect::make();
    // Runs with and without an object because the category lists must also apply when there is
    // nothing to prune for.
    for (const Entries& entries : {Entries{object}, Entries{}}) {
        SCOPED_TRACE(entries.empty() ? "no objects" : "one object");
        EXPECT_EQ(names(prune(testClasses(), entries, std::vector<std::string>{blur})),
                  (std::vector<std::string>{kBlur.className, kMotionBlur.className}));
        // The list names colour before shadow, yet the shadow class comes first. The result
        // follows the order of the classes, not that of the category list.
        EXPECT_EQ(names(prune(testClasses(), entries, std::vector<std::string>{color, shadow})),
                  (std::vector<std::string>{kShadow.className, kHue.className}));
        EXPECT_EQ(names(prune(testClasses(), entries, std::nullopt, std::vector<std::string>{blur, shadow})),
                  without(all, {kBlur.className, kMotionBlur.className, kShadow.className}));
        // Dropping wins over keeping.
        EXPECT_EQ(names(prune(testClasses(), entries, std::vector<std::string>{blur, color},
                              std::vector<std::string>{blur})),
                  (std::vector<std::string>{kHue.className}));
        // An empty list to keep keeps nothing; an empty list to drop drops nothing.
        EXPECT_TRUE(prune(testClasses(), entries, std::vector<std::string>{}).empty());
        EXPECT_EQ(names(prune(testClasses(), entries, std::nullopt, std::vector<std::string>{})), all);
        // The keys themselves are not the names compared.
        EXPECT_TRUE(prune(testClasses(), entries, std::vector<std::string>{"_Blur"}).empty());
    }
}

// --- Grouping ----------------------------------------------------------------------------------------

TEST(FilterCatalogue, SameCategoryComparesCategoryKeys)
{
    EXPECT_TRUE(MNBaseFilter::areAllFilterClassesOfSameCategory({cls<kColorBorder>(), cls<kGradientBorder>()}));
    EXPECT_TRUE(MNBaseFilter::areAllFilterClassesOfSameCategory({cls<kBlur>(), cls<kMotionBlur>()}));
    EXPECT_FALSE(MNBaseFilter::areAllFilterClassesOfSameCategory({cls<kShadow>(), cls<kGlow>()}));
    // All three share principal category 4, so comparing that number would wrongly say yes. The
    // key "_Color" is what sets kHue apart.
    EXPECT_FALSE(MNBaseFilter::areAllFilterClassesOfSameCategory({cls<kBlur>(), cls<kMotionBlur>(), cls<kHue>()}));
    // With nothing to compare there is no difference, so an empty list counts as one category, as
    // does a single class.
    EXPECT_TRUE(MNBaseFilter::areAllFilterClassesOfSameCategory({}));
    EXPECT_TRUE(MNBaseFilter::areAllFilterClassesOfSameCategory({cls<kHue>()}));
}

TEST(FilterCatalogue, GroupingByCategoryNameKeepsOrderOfFirstAppearance)
{
    // The hue class sits between the two blurs. The second blur must join group 0, opened by the
    // first, instead of starting a third group.
    const auto groups = MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(
        {cls<kBlur>(), cls<kHue>(), cls<kMotionBlur>()});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].nameKey, text("_Blur"));
    EXPECT_EQ(groups[0].sortOrder, 0);
    EXPECT_EQ(names(groups[0].classes), (std::vector<std::string>{kBlur.className, kMotionBlur.className}));
    EXPECT_EQ(groups[1].nameKey, text("_Color"));
    EXPECT_EQ(groups[1].sortOrder, 1);
    EXPECT_EQ(names(groups[1].classes), (std::vector<std::string>{kHue.className}));

    const auto many = MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(testClasses());
    std::vector<std::string> order;
    for (std::size_t i = 0; i < many.size(); ++i) {
        // sortOrder counts the groups from 0 without gaps, matching their positions in the list.
        EXPECT_EQ(many[i].sortOrder, static_cast<std::int64_t>(i));
        order.push_back(many[i].nameKey);
    }
    // Ten classes give nine groups: kMotionBlur comes seventh but joins the blur group that kBlur
    // opened third, so it adds no entry of its own.
    EXPECT_EQ(order, (std::vector<std::string>{text("_Shadow"), text("_Glow"), text("_Blur"), text("_Fill"),
                                               text("No Category"), text("_Color"), text("_Distorter"),
                                               text("_Generator_Particles"), text("_Other")}));
    EXPECT_TRUE(MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder({}).empty());
}

TEST(FilterCatalogue, GroupingByPrincipalCategory)
{
    const auto groups = MNBaseFilter::groupedFilterClassesByPrincipalCategory(
        {cls<kBlur>(), cls<kShadow>(), cls<kHue>(), cls<kFill>(), cls<kMotionBlur>(), cls<kGenerator>()});
    std::vector<std::int32_t> categories;
    for (const auto& [category, classes] : groups)
        categories.push_back(category);
    // The groups come out in ascending number, whatever the order of the input, which starts with
    // 4. Categories without a class (1, 3 and 6 here) have no entry, so a caller must check before
    // using at().
    EXPECT_EQ(categories, (std::vector<std::int32_t>{0, 2, 4, 5}));
    // Inside a group the classes keep the order in which they were passed.
    EXPECT_EQ(names(groups.at(4)), (std::vector<std::string>{kBlur.className, kHue.className, kMotionBlur.className}));
    EXPECT_EQ(names(groups.at(0)), (std::vector<std::string>{kFill.className}));
    EXPECT_TRUE(MNBaseFilter::groupedFilterClassesByPrincipalCategory({}).empty());

    // A class without a principal category lands under 1000, after the others.
    auto none = MNFilterClass::of<ChosenFilter>();
    // The class without a category is passed first, so its place at the end comes from its key and
    // not from the input order.
    const auto withNone = MNBaseFilter::groupedFilterClassesByPrincipalCategory({none, cls<kShadow>()});
    ASSERT_EQ(withNone.size(), 2u);
    EXPECT_EQ(withNone.rbegin()->first, MNBaseFilter::kPrincipalCategoryNone);
}

TEST(FilterCatalogue, PrincipalCategoriesOfferedInTheInterfaceOrder)
{
    // The order is deliberate and not numeric, so it must not be sorted. Category 5, the one
    // kGenerator answers, is not in the list.
    EXPECT_EQ(MNBaseFilter::principalFilterCategoryEnumNumbers(), (std::vector<std::int32_t>{0, 1, 4, 3, 2, 6}));
}

// --- The real classes ------------------------------------------------------------------------------

MNFilterClass real(std::string_view name)
{
    // Gives an empty handle for a name that does not resolve, so callers check it before use.
    return MNFilterClass::named(name);
}

TEST(FilterCatalogue, EveryNameResolvesSoNoObjectsGivesAllEightySevenInTableOrder)
{
    // Compared with an empty list instead of asking for emptiness, so that a failure prints the
    // names concerned.
    EXPECT_EQ(MNBaseFilter::unresolvedCatalogueClassNames(), std::vector<std::string>{})
        << "catalogue rows whose class the program does not hold";
    std::vector<std::string> table;
    for (const auto& row : MNBaseFilter::filterCatalogueRows())
        table.emplace_back(row.className);
    EXPECT_EQ(table.size(), 87u);
    // Full equality with the table: a class left out, repeated or moved fails, not just a wrong
    // count.
    EXPECT_EQ(names(MNBaseFilter::filterClassesForObjects(Entries{})), table);
}

TEST(FilterCatalogue, RealObjectsWithoutPathPlanesOrOutlineLoseTheRealDistortersOrGenerators)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas.container, std::nullopt);
    auto page = std::make_shared<MNPDFObject>();
    page->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas.container, std::nullopt);

    const auto all = MNBaseFilter::catalogueFilterClasses();
    // Both sets are filled by asking the classes what they need, not from a list of names. A
    // filter class added to the catalogue is covered without editing this test.
    std::set<std::string> distorters;
    std::set<std::string> generators;
    for (const auto& filterClass : all) {
        if (filterClass->filterRequiresPathPlanesOnly())
            distorters.insert(filterClass.name());
        if (filterClass->filterRequiresEducatedGuessAboutFinalOutlineOfObject())
            generators.insert(filterClass.name());
    }
    // Every distorter of the table needs path planes; every generator of it that draws along the
    // outline needs an estimate of it.
    for (const auto& filterClass : all) {
        SCOPED_TRACE(filterClass.name());
        if (filterClass->principalCategory() == 6) {
            EXPECT_TRUE(distorters.contains(filterClass.name()));
        }
    }
    // Were the set empty, the loops over distorters would pass without checking a thing.
    ASSERT_FALSE(distorters.empty());

    const auto forRect = names(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{rect}));
    for (const auto& name : distorters) {
        EXPECT_NE(std::find(forRect.begin(), forRect.end(), name), forRect.end()) << name << " is offered for a shape";
    }
    const auto forImage = names(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{image}));
    const auto forPage = names(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{page}));
    // Goes through what is offered and looks for a distorter, so the check covers every one of
    // them. The page is held to both sets, as it has neither planes nor an outline.
    for (const auto& name : forImage) {
        EXPECT_FALSE(distorters.contains(name)) << name << " is offered for a picture";
    }
    for (const auto& name : forPage) {
        EXPECT_FALSE(distorters.contains(name)) << name << " is offered for a PDF page";
        EXPECT_FALSE(generators.contains(name)) << name << " is offered for a PDF page";
    }
    // The picture keeps what needs only an outline estimate.
    for (const auto& name : generators) {
        // Leaves out classes that also need path planes, which a picture rightly loses, and those
        // not even offered for the rectangle, whose absence has some other cause. What remains
        // depends on the outline alone.
        if (!distorters.contains(name) && std::find(forRect.begin(), forRect.end(), name) != forRect.end()) {
            EXPECT_NE(std::find(forImage.begin(), forImage.end(), name), forImage.end()) << name;
        }
    }
}

TEST(FilterCatalogue, RealClassesCompareAndGroupByTheirCategories)
{
    struct Case {
        std::vector<const char*> classes;
        bool same;
    };
    const Case cases[] = {
        {{"MNColorBorderFilter", "MNGradientBorderFilter"}, true},
        {{"MNGaussianBlurFilter", "MNMotionBlurFilter"}, true},
        {{"MNShadowFilter", "MNGlowFilter"}, false},
    };
    for (const auto& c : cases) {
        FilterClassList classes;
        for (const char* name : c.classes) {
            // Stops before an empty handle reaches the comparison and names the class that did not
            // resolve.
            ASSERT_TRUE(real(name)) << name;
            classes.push_back(real(name));
        }
        EXPECT_EQ(MNBaseFilter::areAllFilterClassesOfSameCategory(classes), c.same) << c.classes[0] << " with " << c.classes[1];
    }

    const auto groups = MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(
        {real("MNGaussianBlurFilter"), real("MNHueAdjustFilter"), real("MNMotionBlurFilter")});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].nameKey, text("_Blur"));
    EXPECT_EQ(groups[0].sortOrder, 0);
    EXPECT_EQ(names(groups[0].classes), (std::vector<std::string>{"MNGaussianBlurFilter", "MNMotionBlurFilter"}));
    EXPECT_EQ(groups[1].nameKey, text("_Color"));
    EXPECT_EQ(groups[1].sortOrder, 1);
    EXPECT_EQ(names(groups[1].classes), (std::vector<std::string>{"MNHueAdjustFilter"}));
}

// --- Documents -----------------------------------------------------------------------------------------

TEST(FilterCatalogue, AStyleWithAFilterOutsideTheCatalogueStillReads)
{
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    // This filter class has no row in the catalogue. The catalogue decides what is offered for
    // adding and must not decide what a document may contain.
    style->setFilters({ChosenFilter::make(4, 0, 4, true, "outside")});
    auto read = roundTrip<MNFilterCollection>(style, "MNFilterCollection");
    ASSERT_TRUE(read);
    // Fatal, because the next line takes the first filter.
    ASSERT_EQ(read->filters().size(), 1u);
    EXPECT_EQ(read->filters()[0]->objectClass().name(), "MNTestChosenFilter");
    const auto offered = names(MNBaseFilter::catalogueFilterClasses());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "MNTestChosenFilter"), 0) << "it is not offered for adding";
}

} // namespace
