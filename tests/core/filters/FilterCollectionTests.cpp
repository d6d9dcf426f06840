// The style: where added filters go, undoable stack edits, magic numbers, names, copies and
// what a damaged archive of a style reads as.

#include "tests/core/filters/FilterTestSupport.h"

#include "core/model/MNFilterCollectionDelegate.h"

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

// Puts a style's filter stack through its edits and checks what shows from outside: the order of
// the stack, who owns a filter, the undo count, the magic number, delegate calls and the archived
// form. Most tests take the style of a rect on a Canvas and fill it with ChosenFilter objects,
// whose category, placement code, enabled flag and tag the test picks. The tags let a stack be
// compared as a list of strings. Stacks are set up with calls that take filters as they are, while
// the longer add call is the one that chooses an index and enables the filter. DamagedStyle
// archives a raw list, so the reader meets entries that the ordinary edits here do not produce.
enum Category { Fill = 0, Border = 1, Shadow = 2, Glow = 3, Effect = 4, Generator = 5, Distorter = 6, None = 1000 };

// One filter of a starting stack. The defaults let a row state just what matters to it: {Effect,
// false, 4, true} is a disabled, bitmap-only filter of type 4 that still keeps the outline.
struct Entry {
    Category category;
    bool enabled = true;
    std::int32_t type = 0;
    bool bitmapOnly = false;
    bool keepsOutline = true;
};

// The placement code is always 0 here, because these filters are already in the stack; the code
// under test belongs to the filter added afterwards.
std::shared_ptr<ChosenFilter> makeEntry(const Entry& e, const std::string& tag)
{
    auto filter = ChosenFilter::make(e.category, 0, e.type, e.enabled, tag);
    filter->bitmapOnly = e.bitmapOnly;
    filter->keepsOutline = e.keepsOutline;
    return filter;
}

TEST(FilterCollection, AddedFiltersGoWhereTheirPlacementCodeSays)
{
    struct Case {
        const char* name;
        std::vector<Entry> stack;
        std::int32_t code;
        Category category;
        // Index of the new filter after insertion, so it runs from 0 to the size of the starting
        // stack; the upper end means appended.
        std::size_t expected;
    };
    // Rows with a disabled filter show that it has no say in placement. In the first, counting the
    // disabled distorter at index 1 would put the fill at 2, but it goes to 0. Likewise an enabled
    // bitmap-only effect pushes a distorter to 0, while the same effect disabled lets it go to the
    // end, at 1.
    const Case cases[] = {
        {"fill before [shadow, disabled distorter, border]", {{Shadow}, {Distorter, false}, {Border}}, 4, Fill, 0},
        {"fill after the last fill or distorter", {{Fill}, {Distorter}, {Shadow}}, 4, Fill, 2},
        {"fill after a generator of another type than 3", {{Generator, true, 1}, {Shadow}}, 4, Fill, 1},
        {"fill not after a generator of type 3", {{Generator, true, 3}, {Shadow}}, 4, Fill, 0},
        {"border into [fill, shadow]", {{Fill}, {Shadow}}, 5, Border, 1},
        {"shadow into [fill, shadow, glow]", {{Fill}, {Shadow}, {Glow}}, 6, Shadow, 2},
        {"distorter before a bitmap-only blur", {{Effect, true, 4, true}}, 2, Distorter, 0},
        {"distorter at the end without bitmap-only filters", {{Fill}, {Shadow}}, 2, Distorter, 2},
        {"distorter: a disabled bitmap-only filter does not decide", {{Effect, false, 4, true}}, 2, Distorter, 1},
        {"code 1 before the first non-distorter", {{Distorter}, {Fill}}, 1, Effect, 1},
        {"code 1 at the end with only distorters", {{Distorter}}, 1, Effect, 1},
        {"code 3 before the first filter losing the outline", {{Fill}, {Effect, true, 4, false, false}}, 3, Effect, 1},
        {"code 0 appends", {{Fill}, {Shadow}}, 0, Glow, 2},
        {"empty stack", {}, 6, Shadow, 0},
    };
    Canvas canvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rect for each case brings a style of its own, so no filters carry over from the
        // case before.
        auto rect = canvas.addRect();
        auto style = rect->filterCollection();
        int n = 0;
        // Plain appending keeps the listed order and the enabled flags. The call that assigns
        // defaults would reorder the stack and enable the filters meant to be disabled.
        for (const auto& e : c.stack)
            style->addFilterWithoutAssigningNewDefaultValues(makeEntry(e, std::to_string(n++)));
        // Made disabled on purpose: finding it enabled afterwards can then only come from the
        // defaults step.
        auto added = ChosenFilter::make(c.category, c.code, 0, false, "new");
        style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(added, rect);
        // Must stop the test on failure, since the next line indexes the stack with the expected
        // position.
        ASSERT_EQ(style->filters().size(), c.stack.size() + 1);
        EXPECT_EQ(style->filters()[c.expected], added);
        EXPECT_TRUE(added->enabled()) << "defaults enable the new filter";
        EXPECT_EQ(added->filterCollection(), style);
    }
}

// Reads the stack from first to last as tags. The cast is unchecked, so use it only on styles that
// hold nothing but ChosenFilter objects.
std::vector<std::string> tags(const std::shared_ptr<MNFilterCollection>& style)
{
    std::vector<std::string> out;
    for (const auto& f : style->filters())
        out.push_back(std::static_pointer_cast<ChosenFilter>(f)->tag);
    return out;
}

TEST(FilterCollection, EveryStackEditUndoesAndRedoes)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto style = rect->filterCollection();
    auto a = ChosenFilter::make(Fill, 4, 0, true, "a");
    auto b = ChosenFilter::make(Shadow, 6, 0, true, "b");
    auto c = ChosenFilter::make(Glow, 0, 0, true, "c");
    using Tags = std::vector<std::string>;
    // An edit and the tags it must leave. Rows build on one another, so changing or reordering one
    // changes what the later rows must expect. Adding b gives a, b, c because its placement code 6
    // puts the shadow before the glow, not at the end.
    struct Edit {
        const char* name;
        std::function<void()> run;
        Tags after;
    };
    const Edit edits[] = {
        {"add a", [&] { style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(a, rect); }, {"a"}},
        {"add c", [&] { style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(c, rect); }, {"a", "c"}},
        {"add b", [&] { style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(b, rect); }, {"a", "b", "c"}},
        {"move c to 0", [&] { style->moveFilterToIndex(c, 0); }, {"c", "a", "b"}},
        {"remove a", [&] { style->removeFilter(a); }, {"c", "b"}},
        {"replace", [&] { style->setFilters({b}); }, {"b"}},
        {"flush", [&] { style->flushFilters(); }, {}},
    };
    // Starts with one element, the empty stack before the first edit. history[i] is then the stack
    // after i edits, and the seven edits leave eight entries.
    std::vector<Tags> history{{}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Each edit goes through its own step, because the loops below expect one undo or redo to
        // cover exactly one edit.
        canvas.step(edit.run);
        EXPECT_EQ(tags(style), edit.after);
        history.push_back(edit.after);
    }
    // The decrement sits in the condition, so the body sees 6 down to 0 for eight entries. The
    // last entry is skipped because it is the state before any undo, and the unsigned index is
    // never used after it wraps.
    for (std::size_t i = history.size() - 1; i-- > 0;) {
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(tags(style), history[i]) << "undo to step " << i;
    }
    EXPECT_EQ(a->filterCollection(), nullptr) << "undone additions leave their filters unowned";
    // Starts at 1, since the first redo leads from the empty stack to the one after the first
    // edit.
    for (std::size_t i = 1; i < history.size(); ++i) {
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(tags(style), history[i]) << "redo to step " << i;
    }
}

// A move that changes nothing must leave no empty undo step and must not make the style look
// changed through its magic number.
TEST(FilterCollection, MovingToTheOwnIndexRecordsNothing)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto style = rect->filterCollection();
    auto a = ChosenFilter::make(Fill, 0);
    auto b = ChosenFilter::make(Shadow, 0);
    style->setFilters({a, b});
    // Both values are taken after setFilters, so that the setup itself does not count as a
    // difference.
    const auto steps = canvas.undo->undoCount();
    const auto magic = style->currentMagicNumber();
    canvas.step([&] { style->moveFilterToIndex(b, 1); });
    EXPECT_EQ(canvas.undo->undoCount(), steps);
    EXPECT_EQ(style->currentMagicNumber(), magic);
}

// The demand to be first sits on one filter, yet it must also block moves of the other: putting
// `other` at 0 would push `first` to 1. Asking only the moved filter would miss that.
TEST(FilterCollection, CanMoveAsksEveryFilterOfTheResultingStack)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto style = rect->filterCollection();
    auto first = ChosenFilter::make(Fill, 0);
    first->mustBeFirst = true;
    auto other = ChosenFilter::make(Shadow, 0);
    style->setFilters({first, other});
    struct Case {
        std::shared_ptr<MNBaseFilter> filter;
        // Signed, so that -1 can be asked. With two filters only 0 and 1 are valid; 2, one past
        // the end, is refused and not read as an append.
        std::int64_t index;
        bool expected;
    };
    const Case cases[] = {{other, 0, false}, {first, 1, false}, {first, 0, true}, {other, 1, true},
                          {other, -1, false}, {other, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(style->canMoveFilterToIndexInObject(c.filter, c.index, rect), c.expected) << c.index;
}

// The magic number stands for the style's content: it starts at 0, changes with a new name, stays
// for an equal one and is carried over to the copy that keeps the shared flag.
TEST(FilterCollection, MagicNumberNameAndCopies)
{
    Canvas canvas;
    auto shared = canvas.container->sharedFilterCollectionsContainer()->addNewSharedFilterCollectionInObjectsContainer();
    EXPECT_EQ(shared->currentMagicNumber(), 0);
    shared->setName(std::string("Warm"));
    const auto named = shared->currentMagicNumber();
    EXPECT_NE(named, 0);
    shared->setName(std::string("Warm"));
    EXPECT_EQ(shared->currentMagicNumber(), named) << "the same name keeps the number";
    shared->setName(std::string("Cold"));
    EXPECT_NE(shared->currentMagicNumber(), named);

    // The style needs a filter before it is copied, or the checks for a deep copy would have
    // nothing to compare.
    shared->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(Fill, 0));
    auto copy = shared->copyMaintainingIsSharedFilterCollectionFlag();
    EXPECT_TRUE(copy->isSharedFilterCollection());
    EXPECT_EQ(copy->currentMagicNumber(), shared->currentMagicNumber());
    EXPECT_EQ(copy->name(), shared->name());
    ASSERT_EQ(copy->filters().size(), 1u);
    // The copy holds its own filter object, owned by the copy. Sharing the object would leave one
    // filter with two styles and a single owner pointer.
    EXPECT_NE(copy->filters()[0], shared->filters()[0]);
    EXPECT_EQ(copy->filters()[0]->filterCollection(), copy);
    auto plain = platform::copyAs<MNFilterCollection>(*shared);
    EXPECT_FALSE(plain->isSharedFilterCollection()) << "a plain copy is private";
    EXPECT_TRUE(shared->copyAsSharedFilterCollection()->isSharedFilterCollection());

    EXPECT_EQ(MNFilterCollection::createForSingleObject(nullptr)->displayName(), "Unnamed Style");
}

TEST(FilterCollection, UsersAssignmentAndDelegates)
{
    // Writes down the calls in order, so a test can check both which ones came and how often.
    struct Recorder : MNFilterCollectionDelegate {
        std::vector<std::string> calls;
        void filterCollectionHasBeenChanged(MNFilterCollection&) override { calls.push_back("changed"); }
        void filterCollectionHasAddedUsedObject(MNFilterCollection&, MNBaseObject&) override { calls.push_back("added"); }
        void filterCollectionHasRemovedUsedObject(MNFilterCollection&, MNBaseObject&) override { calls.push_back("removed"); }
    };
    Canvas canvas;
    auto a = canvas.addRect();
    auto b = canvas.addRect();
    auto style = a->filterCollection();
    auto recorder = std::make_shared<Recorder>();
    style->addDelegate(recorder);
    // Registered a second time on purpose: the single "added" and the single "changed" below show
    // that a repeated delegate is told once.
    style->addDelegate(recorder);

    // Assigning makes sense only if some object would change its style: no objects gives false, a
    // alone already uses it, and a with b is allowed because of b.
    EXPECT_FALSE(style->canAssignFilterCollectionToObjects({}));
    EXPECT_FALSE(style->canAssignFilterCollectionToObjects({a}));
    EXPECT_TRUE(style->canAssignFilterCollectionToObjects({a, b}));

    b->setFilterCollection(style);
    // b became a user through setFilterCollection, so this repeat must neither notify again nor
    // raise the count above 2.
    style->addObjectToUsedObjects(b);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"added"})) << "told once, and not for a user already there";
    EXPECT_EQ(style->usedInObjectsLocalizedCountString(), "2 objects");
    // A selected user is preferred; with nothing selected the answer falls back to a, which had
    // the style first.
    EXPECT_EQ(style->representativeObjectWithSelectedObjectOnCanvas({b}), b);
    EXPECT_EQ(style->representativeObjectWithSelectedObjectOnCanvas({}), a);
    recorder->calls.clear();
    style->addFilterWithoutAssigningNewDefaultValues(ChosenFilter::make(Fill, 0));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"changed"}));
}

TEST(FilterCollection, ArchiveRoundTripKeepsEveryKey)
{
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    // The second filter is disabled so that its flag differs from the usual one and a reader that
    // ignored the key would be noticed.
    style->setFilters({ChosenFilter::make(Fill, 4, 2, true, "fill"), ChosenFilter::make(Shadow, 6, 0, false, "shadow")});
    style->setName(std::string("Named"));
    style->setIsSharedFilterCollection(true);
    auto read = roundTrip<MNFilterCollection>(style, "MNFilterCollection");
    ASSERT_TRUE(read);
    EXPECT_EQ(tags(read), (std::vector<std::string>{"fill", "shadow"}));
    EXPECT_FALSE(read->filters()[1]->enabled());
    // The owner must point to the style just read, not to the one that was archived.
    EXPECT_EQ(read->filters()[0]->filterCollection(), read);
    EXPECT_EQ(read->name(), style->name());
    EXPECT_TRUE(read->isSharedFilterCollection());
    EXPECT_EQ(read->currentMagicNumber(), style->currentMagicNumber());
}

// A style whose list holds nulls, duplicates or objects of other classes.
class DamagedStyle : public MNFilterCollection {
public:
    // The function-local static registers the class once, at the first call. The name given here
    // must match the one the test passes to the unarchiver.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<DamagedStyle>("MNTestDamagedStyle", MNFilterCollection::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // The base writes its keys first and "filters" is then written again with the raw list. The
    // order matters: the other way round, the style's own list would be written last. Reading is
    // not overridden, so the inherited code is what gets tested.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNFilterCollection::encodeWithCoder(coder);
        coder.encodeObject(platform::Value(list), "filters");
    }
    platform::ValueArray list;
};

// Nulls and repeats are dropped and the rest is kept, but an object of a wrong class makes the
// whole read fail, even when a good filter follows it.
TEST(FilterCollection, ADamagedFilterListReadsWithoutTheBadEntriesOrFailsCleanly)
{
    auto filter = ChosenFilter::make(Fill, 0, 0, true, "kept");
    struct Case {
        const char* name;
        platform::ValueArray list;
        bool reads;
        // Compared only when the read succeeds; the 0 in the failing rows is a filler.
        std::size_t filters;
    };
    const Case cases[] = {
        {"nulls left out", {platform::Value(), platform::Value(std::static_pointer_cast<platform::Object>(filter))}, true, 1},
        {"a duplicate left out",
         {platform::Value(std::static_pointer_cast<platform::Object>(filter)),
          platform::Value(std::static_pointer_cast<platform::Object>(filter))},
         true, 1},
        {"a string fails the read",
         {platform::Value("not a filter"), platform::Value(std::static_pointer_cast<platform::Object>(filter))},
         false, 0},
        {"a style inside the list fails the read",
         {platform::Value(std::static_pointer_cast<platform::Object>(MNFilterCollection::createForSingleObject(nullptr)))},
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = std::make_shared<DamagedStyle>();
        // Set directly on the field, bypassing setFilters, so the list reaches the archive
        // unaltered.
        damaged->list = c.list;
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(damaged)));
        ASSERT_TRUE(bytes);
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNTestDamagedStyle"});
        EXPECT_EQ(bool(read), c.reads);
        // A failed read gives an empty result, which must not be dereferenced; a wrong outcome has
        // already been reported on the line before.
        if (read && c.reads) {
            auto style = read->objectAs<MNFilterCollection>();
            ASSERT_TRUE(style);
            EXPECT_EQ(style->filters().size(), c.filters);
        }
    }
}

// An edit has to put a new list in place and not change the one handed out, or a render would lose
// filters halfway through its walk.
TEST(FilterCollection, TheRenderSnapshotOutlivesAnEdit)
{
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    auto filter = ChosenFilter::make(Fill, 0);
    style->setFilters({filter});
    const auto snapshot = style->filtersSnapshot();
    style->flushFilters();
    ASSERT_EQ(snapshot->size(), 1u) << "a render walking the old stack keeps it whole";
    EXPECT_EQ((*snapshot)[0], filter);
    EXPECT_TRUE(style->filtersSnapshot()->empty());
}

} // namespace

namespace {

TEST(FilterCollection, ObjectQuestionsAskOnlyEnabledFilters)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    // Placed first in the stack, so that position alone would make it the first mask-replace
    // filter. Being disabled, it is passed over, and `fill` at index 1 is the first.
    auto disabledFill = ChosenFilter::make(Fill, 4, 2, false);
    auto fill = ChosenFilter::make(Fill, 4, 2);
    auto secondFill = ChosenFilter::make(Fill, 4, 2);
    EXPECT_FALSE(rect->hasMaskReplaceFilters());
    EXPECT_FALSE(rect->anyFilterWillConvertCombinePlanesToBitmapPlanes());
    EXPECT_FALSE(rect->isFirstMaskReplaceFilter(*fill)) << "none there";
    rect->filterCollection()->setFilters({disabledFill, fill, secondFill});
    EXPECT_TRUE(rect->hasMaskReplaceFilters());
    EXPECT_TRUE(rect->anyFilterWillConvertCombinePlanesToBitmapPlanes());
    EXPECT_TRUE(rect->isFirstMaskReplaceFilter(*fill));
    EXPECT_FALSE(rect->isFirstMaskReplaceFilter(*secondFill));
    EXPECT_FALSE(rect->isFirstMaskReplaceFilter(*disabledFill));
}

// Of the two ways to add, only the one that assigns defaults enables a new filter. Code that
// appends directly has to enable the filter itself if it is to take effect.
TEST(FilterCollection, ANewFilterIsDisabledUntilTheStyleGivesItDefaults)
{
    Canvas canvas;
    auto rect = canvas.addRect();
    auto created = MNBaseFilter::createNewFilter<ChosenFilter>();
    EXPECT_FALSE(created->enabled());
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(created, rect);
    EXPECT_TRUE(created->enabled());
    auto appended = MNBaseFilter::createNewFilter<ChosenFilter>();
    rect->filterCollection()->addFilterWithoutAssigningNewDefaultValues(appended);
    EXPECT_FALSE(appended->enabled()) << "appending keeps the filter as it is";
}

} // namespace
