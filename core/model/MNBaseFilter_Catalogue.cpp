/*
 * Turns a fixed table of class names into filter classes, then narrows and groups them for
 * display. Names taken from the table go through filterClassesNamed, which drops those that do not
 * resolve; the pruning overloads all end in one function that takes a class list, a selection and
 * two optional category lists. Grouping works on whatever list it is given, so callers normally
 * prune first and group afterwards. Results are built anew on each call; the state kept between
 * calls is the cached name list and the set of names already logged.
 */
#include "core/model/MNBaseFilter.h"

#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

// The filter catalogue: which filter classes a user can add, in the order the interface lists
// them, pruned for a selection and grouped for the add-filter bar, the picker and the menus.
//
// The catalogue names its classes rather than linking them, so a family of filters appears in
// the interface as soon as its classes are in the program, and a name whose class is missing is
// simply not offered. The rows also record what each class answers, which the tests hold every
// present class to.

namespace {

using Row = MNBaseFilter::FilterCatalogueRow;

// Class, principal category (0 fill, 1 border, 2 shadow, 3 glow, 4 effect, 5 generator,
// 6 distorter), filter type, default placement code, category key, name key.
const std::vector<Row> kCatalogue = {
    {"MNShadowFilter", 2, 0, 6, "_Shadow", "_ShadowFilter"},
    {"MNBottomShadowFilter", 2, 0, 0, "_Shadow", "_BottomShadow"},
    {"MNSeeThroughShadowFilter", 2, 0, 6, "_Shadow", "_SeeThroughShadowFilter"},
    {"MNSeeThroughBottomShadowFilter", 2, 0, 0, "_Shadow", "_SeeThroughBottomShadow"},
    {"MNGradientShadowFilter", 2, 0, 6, "_Shadow", "_GradientShadow"},
    {"MNInnerShadowFilter", 2, 3, 6, "_Shadow", "_InnerShadow"},
    {"MNInnerGradientShadowFilter", 2, 3, 0, "_Shadow", "_InnerGradientShadow"},
    {"MNPerspectiveShadowFilter", 2, 0, 6, "_Shadow", "_PerspectiveShadow"},
    {"MNInvertedPerspectiveShadowFilter", 2, 0, 6, "_Shadow", "_InvertedPerspectiveShadow"},
    {"MNGlowFilter", 3, 0, 0, "_Glow", "_GlowFilter"},
    {"MNGradientGlowFilter", 3, 0, 0, "_Glow", "_GradientGlow"},
    {"MNInnerGlowFilter", 3, 3, 0, "_Glow", "_InnerGlow"},
    {"MNFlatShadowFilter", 2, 0, 0, "_Shadow", "_FlatShadow"},
    {"MNGaussianBlurFilter", 4, 4, 0, "_Blur", "_GaussianBlur"},
    {"MNFillWithColorFilter", 0, 2, 4, "_Fill", "_FillWithColor"},
    {"MNColorBorderFilter", 1, 3, 5, "No Category", "_ColorBorder"},
    {"MNGradientBorderFilter", 1, 3, 5, "No Category", "_GradientBorder"},
    {"MNEmbeddedDocumentBorderFilter", 1, 3, 5, "No Category", "_EmbeddedDocumentBorderFilter"},
    {"MNShadedBorderFilter", 1, 3, 5, "No Category", "_ShadedBorder"},
    {"MNReflectionFilter", 4, 0, 0, "_Other", "_Reflection"},
    {"MNMotionBlurFilter", 4, 0, 0, "_Blur", "_MotionBlur"},
    {"MNDistortMotionBlurFilter", 4, 4, 0, "_Blur", "_DistortMotionBlur"},
    {"MNFillWithGradientFilter", 0, 2, 4, "_Fill", "_FillWithGradient"},
    {"MNFillWithRadialGradientFilter", 0, 2, 4, "_Fill", "_FillWithRadialGradient"},
    {"MNFillWithFreeformGradientFilter", 0, 2, 4, "_Fill", "_FillWithFreeformGradient"},
    {"MNFillWithEmbeddedDocumentFilter", 0, 2, 4, "_Fill", "_FillWithEmbeddedDocumentFilter"},
    {"MNShadedMaterialFilter", 0, 2, 4, "_Fill", "_FillWithShadedMaterial"},
    {"MNFillWithPatternFilter", 0, 2, 4, "_Fill", "_FillWithPattern"},
    {"MNInnerGradientGlowFilter", 3, 3, 0, "_Glow", "_InnerGradientGlow"},
    {"MNPatternBorderFilter", 1, 3, 5, "No Category", "_PatternBorder"},
    {"MNDistortZoomBlurFilter", 4, 4, 0, "_Blur", "_ZoomBlur"},
    {"MNZoomBlurOverlayFilter", 4, 3, 0, "_Blur", "_ZoomBlurOverlay"},
    {"MNHueAdjustFilter", 4, 4, 0, "_Color", "_HueAdjust"},
    {"MNHalftoneFilter", 4, 4, 0, "_Halftone", "_CMYKHalftone"},
    {"MNDotScreenFilter", 4, 4, 0, "_Halftone", "_BWHalftone"},
    {"MNPosterizeFilter", 4, 4, 0, "_Other", "_Posterize"},
    {"MNPixellateFilter", 4, 4, 0, "_Pixelate", "_PixelateFilter"},
    {"MNHexagonalPixellateFilter", 4, 4, 0, "_Pixelate", "_HexagonalPixallate"},
    {"MNColorReplaceGradientFilter", 4, 4, 0, "_Color", "_ReplaceColorWithGradient"},
    {"MNRadialColorReplaceGradientFilter", 4, 4, 0, "_Color", "_RadialReplaceColorWithGradient"},
    {"MNColorControlFilter", 4, 4, 0, "_Color", "_ColorControls"},
    {"MNInvertFilter", 4, 4, 0, "_Color", "_Invert"},
    {"MNHDRGlowFilter", 3, 3, 0, "_Glow", "_HDRGlow"},
    {"MNFlamesFilter", 4, 0, 0, "_Other", "_Flames"},
    {"MNFillWithGeneratedPatternFilter", 0, 2, 4, "_Fill", "_FillWithGeneratedPattern"},
    {"MNBlurGlowFilter", 3, 0, 0, "_Glow", "_BlurGlow"},
    {"MNGaussianBlurBackgroundFilter", 4, 2, 0, "_SeeThrough", "_BackgroundGaussianBlur"},
    {"MNGlassBlurBackgroundFilter", 4, 2, 0, "_SeeThrough", "_BackgroundGlass"},
    {"MNPageCurlFilter", 4, 4, 0, "_Other", "_PageCurl"},
    {"MNReplaceColorFilter", 4, 4, 0, "_Color", "_ReplaceColor"},
    {"MNInnerBevelFilter", 4, 3, 4, "_Bevel", "_InnerBevel"},
    {"MNOuterBevelFilter", 4, 3, 4, "_Bevel", "_OuterBevel"},
    {"MNPinchPathDistorterFilter", 6, 1, 2, "_Distorter", "_PinchPathDistorterFilter"},
    {"MNWavePathDistorterFilter", 6, 1, 2, "_Distorter", "_WavePathDistorterFilter"},
    {"MNOffsetPathDistorterFilter", 6, 1, 2, "_Distorter", "_OffsetDisplayName"},
    {"MNEdgePinchPathDistorterFilter", 6, 1, 2, "_Distorter", "_EdgePinchDisplayName"},
    {"MNSheerPathDistorterFilter", 6, 1, 2, "_Distorter", "_SheerDisplayName"},
    {"MNBarrelPathDistorterFilter", 6, 1, 2, "_Distorter", "_BarrelDisplayName"},
    {"MNRoofPathDistorterFilter", 6, 1, 2, "_Distorter", "_RoofDisplayName"},
    {"MNBridgePathDistorterFilter", 6, 1, 2, "_Distorter", "_BrideDisplayName"},
    {"MNDiamondPathDistorterFilter", 6, 1, 2, "_Distorter", "_DiamondDisplayName"},
    {"MNSideBarrelPathDistorterFilter", 6, 1, 2, "_Distorter", "_SideBarrelDisplayName"},
    {"MNCirclePathDistorterFilter", 6, 1, 2, "_Distorter", "_CircleDisplayName"},
    {"MNFreeformPathDistorterFilter", 6, 1, 2, "_Distorter", "_FreeformlDisplayName"},
    {"MNSnowPathGeneratorFilter", 5, 3, 2, "_Generator_Particles", "_SnowPathGeneratorFilter"},
    {"MNSandPathGeneratorFilter", 5, 3, 2, "_Generator_Particles", "_SandPathGeneratorFilter"},
    {"MNGrassPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_GrassPathGeneratorFilter"},
    {"MNBranchesPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_BranchesPathGeneratorFilter"},
    {"MNCracksPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_CracksPathGeneratorFilter"},
    {"MNCirclesPathDecorationPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_CirclesPathDecorationPathGeneratorFilter"},
    {"MNSpikesPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_SpikesPathGeneratorFilter"},
    {"MNInnerSpikesPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_InnerSpikesPathGeneratorFilter"},
    {"MNRubberStampMaskFilter", 5, 1, 3, "_Generator_Masking", "_RubberStamp"},
    {"MNRegularHolesPathGeneratorFilter", 5, 1, 2, "_Generator_Masking", "_RegularHolesPathGeneratorFilter"},
    {"MNRegularRectHolesPathGeneratorFilter", 5, 1, 2, "_Generator_Masking", "_RegularRectHolesPathGeneratorFilter"},
    {"MNScanlinePathGeneratorFilter", 5, 1, 2, "_Generator_Masking", "_ScanlinePathGeneratorFilter"},
    {"MNSplatterPathGeneratorFilter", 5, 1, 2, "_Generator_PathDecoration", "_SplatterPathGeneratorFilter"},
    {"MNColorMeshPathGeneratorFilter", 5, 1, 2, "_Generator_Masking", "_ColorMeshPathGeneratorFilter"},
    {"MNDotsEdgeSmearPathGenerationFilter", 5, 1, 2, "_Generator_Ornaments", "_DotsEdgeSmearPathGeneratorFilter"},
    {"MNRectsEdgeSmearPathGenerationFilter", 5, 1, 2, "_Generator_Ornaments", "_RectsEdgeSmearPathGeneratorFilter"},
    {"MNSplatterEdgeSmearPathGenerationFilter", 5, 1, 2, "_Generator_Ornaments", "_SplatterEdgeSmearPathGeneratorFilter"},
    {"MNSeparateOutlinesPathGeneratorFilter", 5, 1, 2, "_Generator_Masking", "_SeparateOutlinesPathGeneratorFilter"},
    {"MNBorderDotsPathGenerationFilter", 5, 1, 2, "_Generator_Ornaments", "_BorderDotsPathGeneratorFilter"},
    {"MNOuterBorderDotsPathGenerationFilter", 5, 1, 2, "_Generator_Ornaments", "_OuterBorderDotsPathGeneratorFilter"},
    {"MNInnerCirclesGeometryPathGenerationFilter", 5, 1, 2, "_Generator_Masking", "_InnerCirlesPathGeneratorFilter"},
    {"MNColorExtrudeFilter", 5, 0, 3, "_Extrude", "_ColorExtrude"},
    {"MNGradientExtrudeFilter", 5, 0, 3, "_Extrude", "_GradientExtrude"},
};

// The names alone, built on the first call and kept for the process. The views point at the string
// literals in the rows, so they stay valid. The first call has to come after kCatalogue is
// constructed, since whatever the table holds at that moment is what stays cached.
const std::vector<std::string_view>& catalogueNames()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        all.reserve(kCatalogue.size());
        for (const Row& row : kCatalogue)
            all.push_back(row.className);
        return all;
    }();
    return names;
}

// Names already reported as missing: each is reported once for the process, however often the
// list is built.
bool firstReportOf(std::string_view name)
{
    // The lock covers the set because the lists may be requested from more than one thread; lookup
    // and insertion happen as one step, so two threads cannot both be told they are first.
    static std::mutex mutex;
    // Holds its own copies of the names, as a caller's view may not outlive the call.
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    // The flag from emplace is true only when the name was inserted, so a second call with the
    // same name returns false.
    return reported.emplace(name).second;
}

// Exact, case-sensitive comparison by linear search; an empty list contains nothing.
bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Null both for an entry of another type and for an empty pointer, so callers need one test for
// the two cases. The result is borrowed from the entry and must not outlive it.
const MNBaseObject* asObject(const std::shared_ptr<platform::Object>& entry)
{
    return dynamic_cast<const MNBaseObject*>(entry.get());
}

} // namespace

const std::vector<MNBaseFilter::FilterCatalogueRow>& MNBaseFilter::filterCatalogueRows()
{
    return kCatalogue;
}

// Resolves each name in turn and sorts the failures into two lists, each logged as a single line
// after the loop. A name given twice yields its class twice, because duplicates are not removed.
MNBaseFilter::FilterClassList MNBaseFilter::filterClassesNamed(const std::vector<std::string_view>& names)
{
    FilterClassList classes;
    classes.reserve(names.size());
    std::string unknown;
    std::string notFilters;
    for (std::string_view name : names) {
        if (auto filterClass = MNFilterClass::named(name)) {
            classes.push_back(filterClass);
            continue;
        }
        // Only the logging depends on this test: a name seen before is still left out of the
        // result, just silently.
        if (!firstReportOf(name))
            continue;
        // The registry is asked only to choose the wording: a class that is registered but did not
        // resolve as a filter class is reported differently from a name nobody registered.
        const bool registered = platform::ClassRegistry::shared().classNamed(name) != nullptr;
        std::string& list = registered ? notFilters : unknown;
        if (!list.empty())
            list += ", ";
        // The separator goes in before every name but the first, so two failures A and B read "A,
        // B".
        list += name;
    }
    if (!unknown.empty())
        HelperLog::systemLog("Filters not available in this build, left out of the filter list: " + unknown);
    if (!notFilters.empty())
        HelperLog::systemLog("Classes that are not filters one can add, left out of the filter list: " + notFilters);
    return classes;
}

// Not cached, so a class that becomes resolvable later shows up at the next call.
MNBaseFilter::FilterClassList MNBaseFilter::catalogueFilterClasses()
{
    return filterClassesNamed(catalogueNames());
}

// Looks the names up directly instead of through filterClassesNamed, so asking for the missing
// names neither logs them nor uses up their one report.
std::vector<std::string> MNBaseFilter::unresolvedCatalogueClassNames()
{
    std::vector<std::string> missing;
    for (std::string_view name : catalogueNames())
        if (!MNFilterClass::named(name))
            missing.emplace_back(name);
    return missing;
}

// --- Pruning -------------------------------------------------------------------------------------

MNBaseFilter::FilterClassList MNBaseFilter::filterClassesForObjects(const CatalogueEntries& entries)
{
    return filterClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(entries, std::nullopt, std::nullopt);
}

// The range constructor converts each object pointer to the general entry type, which also picks
// the other overload. An empty pointer in the list is later skipped like an entry that is not an
// object.
MNBaseFilter::FilterClassList MNBaseFilter::filterClassesForObjects(const CatalogueObjects& objects)
{
    return filterClassesForObjects(CatalogueEntries(objects.begin(), objects.end()));
}

MNBaseFilter::FilterClassList MNBaseFilter::filterClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(
    const CatalogueEntries& entries, const CategoryNames& including, const CategoryNames& excluding)
{
    return filterClassesFromClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(catalogueFilterClasses(), entries,
                                                                                         including, excluding);
}

MNBaseFilter::FilterClassList MNBaseFilter::filterClassesFromClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(
    const FilterClassList& classes, const CatalogueEntries& entries, const CategoryNames& including,
    const CategoryNames& excluding)
{
    // Works on a copy, so the caller's list is untouched; erasing keeps the order of what remains.
    FilterClassList remaining = classes;
    // The category lists do not depend on the objects, so they also narrow the list for a
    // selection without objects.
    if (including || excluding)
        std::erase_if(remaining, [&](const MNFilterClass& filterClass) {
            // The localised name is compared, not the key, so both lists must hold names in the
            // language currently shown.
            const std::string category = filterClass->categoryName();
            // Exclusion wins when a name is in both lists: including Fill and Glow while excluding
            // Fill leaves only Glow. A list that is given but empty differs from one not given: an
            // empty including list removes every class, an empty excluding list removes none.
            return (including && !contains(*including, category)) || (excluding && contains(*excluding, category));
        });

    // Each object narrows what the ones before it left, so the result is the set of classes that
    // suit all of them.
    for (const auto& entry : entries) {
        if (remaining.empty())
            break;
        const MNBaseObject* object = asObject(entry);
        if (!object)
            continue;
        // What the object offers, asked once for all classes.
        const bool producesPathOrCombinePlanes =
            object->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {});
        // Like the value above, this belongs to the object and not to the class, so it is worked
        // out before the loop over the classes.
        const bool outlineCanBeEstimated = object->canMakeEducatedGuessAboutFinalOutlineOfObject();
        std::erase_if(remaining, [&](const MNFilterClass& filterClass) {
            // An instance of the class that stands for it, since the class-level questions are
            // virtual members.
            const MNBaseFilter& answers = filterClass.answers();
            // The tests run left to right and stop at the first that fails, so a class the object
            // does not support is never asked whether it is valid for it. The last two remove a
            // class only when it has the need and the object cannot meet it; a class without such
            // needs passes whatever the object offers.
            return !object->supportsFilterClass(filterClass.name()) || !answers.isValidForObject(*object) ||
                   (answers.filterRequiresPathPlanesOnly() && !producesPathOrCombinePlanes) ||
                   (answers.filterRequiresEducatedGuessAboutFinalOutlineOfObject() && !outlineCanBeEstimated);
        });
    }
    return remaining;
}

// --- Grouping ------------------------------------------------------------------------------------

std::vector<std::int32_t> MNBaseFilter::principalFilterCategoryEnumNumbers()
{
    // Number 5, the generators, is not in this list although the table has rows with it and
    // grouping makes a group for it; a caller walking these numbers passes that group by.
    return {0, 1, 4, 3, 2, 6};
}

// The number comes from the class itself, not from its table row. A category without classes has
// no entry, so look it up with find rather than assume it is there. The keys run in ascending
// order, which is not the order the interface offers them in.
std::map<std::int32_t, MNBaseFilter::FilterClassList>
MNBaseFilter::groupedFilterClassesByPrincipalCategory(const FilterClassList& classes)
{
    std::map<std::int32_t, FilterClassList> groups;
    for (const MNFilterClass& filterClass : classes)
        groups[filterClass->principalCategory()].push_back(filterClass);
    return groups;
}

std::vector<MNBaseFilter::FilterClassGroup>
MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(const FilterClassList& classes)
{
    // Groups are made in order of first appearance, which is already their sort order.
    std::vector<FilterClassGroup> groups;
    // Maps a name to an index rather than a pointer, because adding a group may move the earlier
    // ones in memory.
    std::unordered_map<std::string, std::size_t> groupOfName;
    for (const MNFilterClass& filterClass : classes) {
        std::string name = filterClass->categoryName();
        // The size is read before a group is added, so it is the index the new group will get; for
        // a known name the stored index is left alone. The name is copied here, which lets the
        // next step move it into the group. Classes named Shadow, Glow, Shadow give Shadow with
        // order 0 and two classes, then Glow with order 1 and one.
        auto [found, isNew] = groupOfName.try_emplace(name, groups.size());
        if (isNew)
            groups.push_back(FilterClassGroup{{}, std::move(name), static_cast<std::int64_t>(groups.size())});
        groups[found->second].classes.push_back(filterClass);
    }
    return groups;
}

bool MNBaseFilter::areAllFilterClassesOfSameCategory(const FilterClassList& classes)
{
    // Looks for the first neighbouring pair whose keys differ; finding none means all keys are
    // equal, and a list of one class has no pair and so gives true. Keys are compared rather than
    // principal categories: a blur and a bevel are both effects, number 4, yet their keys differ
    // and the answer is false.
    return std::adjacent_find(classes.begin(), classes.end(), [](const MNFilterClass& a, const MNFilterClass& b) {
               return a->categoryNameKey() != b->categoryNameKey();
           }) == classes.end();
}
