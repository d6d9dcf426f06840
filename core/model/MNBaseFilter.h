#pragma once

// The abstract filter: one entry of a style. It holds what every filter shares (the enabled
// flag, the flag that lays gradient geometry out along the object's transform, the style that
// owns it), archives and copies them, edits them with undo, and answers the questions the
// compositor, the style, the owning object and the interface ask of a filter with neutral
// defaults that concrete filters override.
//
// Class-level answers (type, category, placement, validity ...) are virtual members asked of
// an instance, since every caller holds one.
//
// Threads: parameters are edited on the main thread; the render hook and the type and
// validity questions run on the compositor's thread, so the flags the render pass reads are
// atomic and concrete filters keep their parameters in snapshots swapped whole.

#include "core/model/MNFilterClass.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/helpers/PlatformImage.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNBaseObject;
class MNColorHandle;
class MNDocument;
class MNDocumentCanvasViewServices;
class MNFilterCollection;
class MNBaseCompositor;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationBasePlane;
class MNObjectsContainer;
class MNPathObject;

class MNBaseFilter : public MNTimelineAnimateableObject {
public:
    using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNBaseFilter> create() { return std::make_shared<MNBaseFilter>(); }
    // A new filter of class T as the user adds it: disabled, with its class's alignment default
    // and the subclass's parameter defaults; the style enables it when it assigns the defaults
    // for its object. (A filter made with make_shared alone starts enabled.)
    template <class T> static std::shared_ptr<T> createNewFilter()
    {
        auto filter = std::make_shared<T>();
        filter->initForCopyOrDecoder(false);
        return filter;
    }
    // The one initialiser: false for a new filter, true for a copy or a decoded one (which
    // sets nothing). Subclasses call the base first, then set their defaults.
    virtual void initForCopyOrDecoder(bool forCopyOrDecoder);

    bool enabled() const { return m_enabled.load(std::memory_order_acquire); }
    // Undoable, reported under "enabled".
    void setEnabled(bool enabled);
    bool alignWithObjectTransform() const { return m_alignWithObjectTransform.load(std::memory_order_acquire); }
    // Undoable, reported under "alignWithObjectTransform"; also announces "direction".
    void setAlignWithObjectTransform(bool align);

    std::shared_ptr<MNFilterCollection> filterCollection() const { return m_filterCollection.lock(); }
    // Stores the owner (not retained) and moves the filter to the owner's canvas.
    void setFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);
    // The owning style's canvas (own or through its shared-styles container).
    std::shared_ptr<MNObjectsContainer> filterObjectsContainer() const;

    // --- What the compositor's render pass asks
    // The class's kind: 0 planes behind the object, 1 path modifying or mask generating, 2 fill
    // replacing the content, 3 planes over the content, 4 colour or image modifying.
    virtual std::int32_t filterType() const { return 0; }
    // The class's answer, asked of an instance: whether the filter can work on the object.
    virtual bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const { return true; }
    bool isValidForObject(const MNBaseObject& object) const { return isValidForObjectReasonString(object, nullptr); }
    // The render hook: adds, replaces or changes planes of the representation and returns the
    // planes it adds (found again each pass by identifier, or they are removed after its turn).
    virtual std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
    {
        return {};
    }
    // The planes the hook returns go behind the object's mask.
    virtual bool planesShouldBeOrderedBehindMask() const { return filterType() == 0; }

    // --- Questions of the object, the style and the interface
    // The class's answer, asked of an instance: YES for filters reading other objects' images.
    virtual bool dependsOnCompositorImages() const { return false; }
    virtual bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList& ignored, const MNBaseObject& object) const
    {
        return false;
    }
    virtual bool resultsInPlanesStillSuitableForObjectOutline() const { return true; }
    virtual bool returnsAdditionalPlanesAndIsNotJustReplacingMask() const
    {
        const auto type = filterType();
        return type == 1 || type == 2;
    }
    virtual bool willConvertCombinePlanesToBitmapPlanes() const { return true; }
    // Enables the filter directly (no undo, no report); subclasses call the base, then set
    // defaults that suit the object's size.
    virtual void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object);
    virtual bool isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(const FilterList& previous,
                                                                                  const FilterList& next,
                                                                                  const std::shared_ptr<MNBaseObject>& object) const
    {
        return true;
    }
    virtual bool shouldUseEffectsScalingForPreviews() const { return true; }
    virtual bool isCompletelyOpaqueMaskReplaceFilter() const { return true; }
    virtual float hitTestOffsetForPathForObject(const MNBaseObject& object) const { return 0.0f; }
    // Writes the rects the filter's output covers; both places start as the given rects, so a
    // filter that changes neither leaves them as they were.
    virtual void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const
    {
    }
    platform::ValueArray propertyEditDictionaries() const override;
    // Adopts the canvas's undo manager; filters holding colours re-bind them to its colour list.
    virtual void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    virtual std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const { return {}; }
    virtual void postProcessAfterLoadingFromFile() {}

    // --- Class answers
    virtual bool filterRequiresPathPlanesOnly() const { return false; }
    virtual bool filterRequiresEducatedGuessAboutFinalOutlineOfObject() const { return false; }
    // Localisation keys: the class's name, "No Category".
    virtual std::string displayNameKey() const;
    virtual std::string categoryNameKey() const { return "No Category"; }
    // 0 fill, 1 border, 2 shadow, 3 glow, 4 effect, 5 generator, 6 distorter, 1000 none.
    virtual std::int32_t principalCategory() const { return kPrincipalCategoryNone; }
    // The placement code used when the filter is added (0 ... 6, see the style).
    virtual std::int32_t defaultFilterPlacement() const { return 0; }
    virtual bool supportsAlignToObjectTransform() const { return false; }
    virtual FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
    {
        return {};
    }
    virtual bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const { return false; }
    virtual void postProcessFromFilterConvertedPathObject(const std::shared_ptr<MNPathObject>& pathObject) {}
    // The document the filter draws copies of, held inside the file (none for most filters):
    // the reader checks that such documents never hold the document they lie in.
    virtual std::shared_ptr<MNDocument> documentShownByFilter() const { return nullptr; }

    std::string displayName() const;
    std::string categoryName() const;

    static constexpr std::int32_t kPrincipalCategoryNone = 1000;
    // None outside 0 ... 6.
    static std::optional<std::string> principalCategoryNameKeyForPrincipalCategory(std::int32_t category);
    static std::optional<std::string> principalCategoryNameForPrincipalCategory(std::int32_t category);
    // The category's icon, tinted to the interface's appearance when asked; null outside 0 ... 6
    // or when the image is missing. Main thread only.
    static PlatformImage principalCategoryIconForPrincipalCategoryTintedToAppearance(std::int32_t category, bool tinted);

    // --- The filter catalogue: the filter classes a user can add to a style, in a fixed order,
    // pruned for the selected objects and grouped for the add-filter bar, the filter picker and
    // the filter menus. A catalogue name whose class is not in the program yet is left out.
    using FilterClassList = std::vector<MNFilterClass>;
    // A selection as the interface holds it: objects, or a shared style standing for its users.
    using CatalogueEntries = std::vector<std::shared_ptr<platform::Object>>;
    using CatalogueObjects = std::vector<std::shared_ptr<MNBaseObject>>;
    using CategoryNames = std::optional<std::vector<std::string>>;

    // One catalogue row: the class name and the answers its class gives.
    struct FilterCatalogueRow {
        std::string_view className;
        std::int32_t principalCategory;
        std::int32_t filterType;
        std::int32_t defaultFilterPlacement;
        std::string_view categoryNameKey;
        std::string_view displayNameKey;
    };
    // One group of the filter picker: classes sharing a localised category name.
    struct FilterClassGroup {
        FilterClassList classes;
        std::string nameKey;    // the localised category name
        std::int64_t sortOrder; // order of first appearance, from 0
    };

    // Every row, in catalogue order.
    static const std::vector<FilterCatalogueRow>& filterCatalogueRows();
    // The classes of the rows that resolve, in catalogue order.
    static FilterClassList catalogueFilterClasses();
    // The catalogue names that name no concrete filter class yet, in catalogue order.
    static std::vector<std::string> unresolvedCatalogueClassNames();
    // The named classes in the given order; a name that is unknown or names no concrete filter
    // class is left out and logged (once per name for the process).
    static FilterClassList filterClassesNamed(const std::vector<std::string_view>& names);

    // The catalogue classes that suit every object of the entries, in catalogue order. Entries
    // that are not objects (a shared style) prune nothing, so no objects gives every class.
    static FilterClassList filterClassesForObjects(const CatalogueEntries& entries);
    static FilterClassList filterClassesForObjects(const CatalogueObjects& objects);
    // The same, keeping only classes whose localised category name is in `including` (when
    // given) and not in `excluding` (when given).
    static FilterClassList filterClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(
        const CatalogueEntries& entries, const CategoryNames& including, const CategoryNames& excluding);
    // The same pruning applied to any list of classes, keeping its order.
    static FilterClassList filterClassesFromClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(
        const FilterClassList& classes, const CatalogueEntries& entries, const CategoryNames& including,
        const CategoryNames& excluding);

    // The principal categories the interface offers, in its order: fill, border, effect, glow,
    // shadow, distorter.
    static std::vector<std::int32_t> principalFilterCategoryEnumNumbers();
    // Principal category number to its classes in the given order (ascending numbers).
    static std::map<std::int32_t, FilterClassList> groupedFilterClassesByPrincipalCategory(const FilterClassList& classes);
    // One group per localised category name, in order of first appearance.
    static std::vector<FilterClassGroup> groupedFilterClassDictionariesWithCategoryNamesAndOrder(
        const FilterClassList& classes);
    // Whether every class has the category key of the one before it (true for none).
    static bool areAllFilterClassesOfSameCategory(const FilterClassList& classes);

    // --- Timeline
    std::string displayNameInTimeline() const override { return displayName(); }
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;

    // --- Services for subclasses
    // A default that suits the object's size: dimension mode 0 the smaller side, 1 and 3 the
    // width, 2 the area, 4 the height (others give 0); base scaled by dimension / reference (or
    // reference / dimension when inverted), clamped to [minimum, maximum]. The base value when
    // there is no object or it has no area. `reference` must be positive.
    static double initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObjectScaleInverted(
        double base, double minimum, double maximum, std::int32_t dimensionMode, double reference,
        const MNBaseObject* object, bool inverted);
    static double initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
        double base, double minimum, double maximum, std::int32_t dimensionMode, double reference,
        const MNBaseObject* object)
    {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObjectScaleInverted(
            base, minimum, maximum, dimensionMode, reference, object, false);
    }
    // The filter's planes for the object as a new path object added to the compositor's canvas;
    // null (and nothing added) when the compositor makes none.
    std::shared_ptr<MNPathObject> convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(
        MNBaseCompositor& compositor, const MNDocumentCanvasViewServices* view, const std::shared_ptr<MNBaseObject>& object);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

protected:
    // The undoable parameter pattern every setter follows: registers `undo` (the setter with the
    // old value), reports will-change, runs `store`, reports did-change, then asks the style to
    // mark its users dirty. Callers return first when the value is unchanged.
    template <class Self>
    void changeParameter(std::string_view key, const platform::Value& oldValue, const platform::Value& newValue,
                         std::function<void(Self&)> undo, const std::function<void()>& store)
    {
        if (auto manager = undoManager())
            manager->registerUndo(static_cast<Self&>(*this), std::move(undo));
        reportParameterChange(key, oldValue, newValue, store);
    }
    void reportParameterChange(std::string_view key, const platform::Value& oldValue, const platform::Value& newValue,
                               const std::function<void()>& store);

private:
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_alignWithObjectTransform{false};
    std::weak_ptr<MNFilterCollection> m_filterCollection;
};
