// The inner decorations as parts of a document: every setter undoes and redoes (seeds record
// nothing), a document holding all seven saves and reopens equal and draws the same, and numbers
// a damaged file carries are held to their ranges when read.

#include "InnerDecorationTestSupport.h"

#include "core/compositor/MNCompositor.h"
#include "core/filters/paths/MNOuterBorderDotsPathGenerationFilter.h"
#include "core/filters/paths/MNColorMeshPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerCirclesGeometryPathGenerationFilter.h"
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNSplatterEdgeSmearPathGenerationFilter.h"
#include "core/model/MNDocument.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace filltest;
using namespace innertest;

namespace {

using Maker = std::function<std::shared_ptr<MNBaseFilter>()>;

// Wraps createNewFilter<T>() behind the common base pointer, so filters of different classes can
// share one table. Nothing is created here: the filter comes into being when the returned function
// is called, and each call asks for a new one.
template <class T> Maker maker()
{
    return [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<T>()); };
}

// className has to be the name that objectClass() reports for what make returns, because the
// reopening test compares the two.
struct Kind {
    const char* className;
    Maker make;
};

// The order of this table is part of its contract. The reopening test uses the index to place the
// stars and to pair filters with reopened objects, and it reaches for entries 1, 5 and 6 by
// number, so a new kind belongs at the end or those indexes must move with it.
const std::vector<Kind>& sevenKinds()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<Kind> kinds = {
        {"MNSplatterEdgeSmearPathGenerationFilter", maker<MNSplatterEdgeSmearPathGenerationFilter>()},
        {"MNDotsEdgeSmearPathGenerationFilter", maker<MNDotsEdgeSmearPathGenerationFilter>()},
        {"MNRectsEdgeSmearPathGenerationFilter", maker<MNRectsEdgeSmearPathGenerationFilter>()},
        {"MNBorderDotsPathGenerationFilter", maker<MNBorderDotsPathGenerationFilter>()},
        {"MNOuterBorderDotsPathGenerationFilter", maker<MNOuterBorderDotsPathGenerationFilter>()},
        {"MNColorMeshPathGeneratorFilter", maker<MNColorMeshPathGeneratorFilter>()},
        {"MNInnerCirclesGeometryPathGenerationFilter", maker<MNInnerCirclesGeometryPathGenerationFilter>()},
    };
    return kinds;
}

// A star with a hole on the canvas, and a new filter of the class added to it as a person does.
std::pair<std::shared_ptr<MNPathObject>, std::shared_ptr<MNBaseFilter>> starWithNewFilter(Canvas& canvas,
                                                                                      const char* className)
{
    auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
    auto filter = MNFilterClass::named(className).newFilter();
    addAsAPersonDoes(star, filter);
    return {star, filter};
}

// Reads a boxed value as a double whichever numeric type it holds, so that one table of doubles
// can serve doubles, floats, flags and integers. The types are tried in turn and the first that
// answers wins.
double number(const platform::Value& value)
{
    if (auto d = value.asDouble())
        return *d;
    if (auto f = value.asFloat())
        return *f;
    // A flag becomes 1 or 0, which is how the case tables write flags: a stored true matches the
    // table's 1.
    if (auto b = value.asBool())
        return *b ? 1 : 0;
    if (auto i = value.asInt64())
        return double(*i);
    if (auto i = value.asInt32())
        return double(*i);
    // Reached when the value holds none of these types, for instance an object. NaN equals
    // nothing, itself included, so an equality check on such a value fails rather than passing by
    // accident.
    return NAN;
}

} // namespace

// Runs one property at a time through set, undo and redo, reading it back by key after each step.
// Values go in and come out through the same string keys, so no case needs the concrete filter
// class.
TEST(InnerDecorationModel, EverySetterUndoesAndRedoes)
{
    struct Case {
        const char* className;
        const char* key;
        double value;
    };
    // Each value must differ from what a newly added filter holds for that key; the test stops on
    // a case where it does not. Flags are written as 1.
    const Case cases[] = {
        {"MNDotsEdgeSmearPathGenerationFilter", "angle", 120},
        {"MNDotsEdgeSmearPathGenerationFilter", "distanceBetweenPoints", 7},
        {"MNDotsEdgeSmearPathGenerationFilter", "smearLength", 90},
        {"MNDotsEdgeSmearPathGenerationFilter", "smearSize", 11},
        {"MNDotsEdgeSmearPathGenerationFilter", "angleSize", 150},
        {"MNDotsEdgeSmearPathGenerationFilter", "clipInnerPlanesToOuterPath", 1},
        {"MNBorderDotsPathGenerationFilter", "invertClipToInnerPlanesToOuterPath", 1},
        {"MNSplatterEdgeSmearPathGenerationFilter", "smearLength", 333},
        {"MNColorMeshPathGeneratorFilter", "meshLineWidth", 3},
        {"MNColorMeshPathGeneratorFilter", "contourLineWidth", 0},
        {"MNColorMeshPathGeneratorFilter", "precision", 1.4},
        {"MNColorMeshPathGeneratorFilter", "meshColorVariation", 0.9},
        {"MNColorMeshPathGeneratorFilter", "contourColorVariation", 0.5},
        {"MNColorMeshPathGeneratorFilter", "limitLength", 1},
        {"MNColorMeshPathGeneratorFilter", "lengthLimitation", 50},
        {"MNInnerCirclesGeometryPathGenerationFilter", "minimumRadius", 4},
        {"MNInnerCirclesGeometryPathGenerationFilter", "maximumRadius", 30},
        {"MNInnerCirclesGeometryPathGenerationFilter", "padding", 6},
    };
    // A new canvas, star and filter for each case keeps one property's change and undo history
    // from reaching the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.key);
        Canvas canvas;
        auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
        auto filter = MNFilterClass::named(c.className).newFilter();
        ASSERT_TRUE(filter);
        addAsAPersonDoes(star, filter);
        // Adding the filter may itself leave undo actions. Clearing them here means that canUndo()
        // further down can be true only because of the setter under test.
        canvas.undo->removeAllActions();
        const double old = number(filter->valueForKey(c.key));
        // Without this the case would prove nothing: if old and new were equal, the check after
        // undo would hold even when undo did nothing.
        ASSERT_NE(old, c.value);
        // The explicit group makes the change one closed step, so the single undo() and redo()
        // below cover all of it.
        canvas.undo->beginUndoGrouping();
        // The three flag keys are boxed as bool and the rest as double. For "limitLength" the
        // table's 1 becomes true and reads back as 1; for "angle" 120 stays the double 120.
        const platform::Value boxed = std::string(c.key) == "clipInnerPlanesToOuterPath" ||
                                              std::string(c.key) == "invertClipToInnerPlanesToOuterPath" ||
                                              std::string(c.key) == "limitLength"
                                          ? platform::Value(c.value != 0)
                                          : platform::Value(c.value);
        filter->setValueForKey(boxed, c.key);
        canvas.undo->endUndoGrouping();
        EXPECT_DOUBLE_EQ(number(filter->valueForKey(c.key)), c.value);
        ASSERT_TRUE(canvas.undo->canUndo());
        canvas.undo->undo();
        // Compared with the value read before the change, not with a written default, so the table
        // need not know the defaults.
        EXPECT_DOUBLE_EQ(number(filter->valueForKey(c.key)), old);
        canvas.undo->redo();
        EXPECT_DOUBLE_EQ(number(filter->valueForKey(c.key)), c.value);
    }
}

// Seeds are tried first and colour handles second. That order matters: the check that nothing was
// recorded has to come before the handle changes, which do record.
TEST(InnerDecorationModel, ColourHandlesUndoBySwappingAndSeedsRecordNothing)
{
    // handles and seeds are property keys of the class. They are lists because a class can have
    // one or two of either.
    struct Case {
        const char* className;
        std::vector<const char*> handles;
        std::vector<const char*> seeds;
    };
    const Case cases[] = {
        {"MNSplatterEdgeSmearPathGenerationFilter", {"primaryColorHandle", "secondaryColorHandle"},
         {"pathRefIndexRandomnessSeed", "smearContourRandomnessSeed"}},
        {"MNBorderDotsPathGenerationFilter", {"primaryColorHandle"}, {"pointOffsetRandomnessSeed"}},
        {"MNColorMeshPathGeneratorFilter", {"meshColorHandle", "contourColorHandle"}, {"colorVariationSizeRandomnessSeed"}},
        {"MNInnerCirclesGeometryPathGenerationFilter", {"secondaryColorHandle"},
         {"normalizedPositionsRandomSeed", "normalizedSizeRandomSeed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Canvas canvas;
        auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
        auto filter = MNFilterClass::named(c.className).newFilter();
        addAsAPersonDoes(star, filter);
        canvas.undo->removeAllActions();
        // Two writes per seed: 4242 must be kept as given, while 0 must not be kept but replaced
        // by some other number.
        for (const char* seed : c.seeds) {
            // Boxed as a 64-bit integer, unlike the doubles of the previous test; number() turns
            // it back into a double, which holds 4242 exactly.
            filter->setValueForKey(platform::Value(std::int64_t(4242)), seed);
            EXPECT_EQ(number(filter->valueForKey(seed)), 4242);
            filter->setValueForKey(platform::Value(std::int64_t(0)), seed);
            EXPECT_NE(number(filter->valueForKey(seed)), 0) << "0 asks for a new seed";
        }
        // Checked after all seeds have been written both ways, so neither the plain write nor the
        // write of 0 may have left an action behind.
        EXPECT_FALSE(canvas.undo->canUndo()) << "seeds record nothing";
        for (const char* key : c.handles) {
            auto old = filter->valueForKey(key).objectAs<MNColorHandle>();
            ASSERT_TRUE(old);
            // The copy is a different object from the old handle. The checks below compare shared
            // pointers, that is identity, so they can tell the two apart even though the colours
            // may be equal.
            auto replacement = platform::copyAs<MNColorHandle>(old);
            canvas.undo->beginUndoGrouping();
            filter->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(replacement)), key);
            canvas.undo->endUndoGrouping();
            EXPECT_EQ(filter->valueForKey(key).objectAs<MNColorHandle>(), replacement);
            canvas.undo->undo();
            // Undo has to bring back the very same handle object; an equal copy of it would fail
            // here.
            EXPECT_EQ(filter->valueForKey(key).objectAs<MNColorHandle>(), old);
            canvas.undo->redo();
            EXPECT_EQ(filter->valueForKey(key).objectAs<MNColorHandle>(), replacement);
        }
    }
}

// Builds one document with a star per kind, draws it, passes it through a save and reopen, then
// compares classes, chosen values and finally pixels. filters keeps the originals in table order,
// so index k means the same kind in sevenKinds(), in filters and in the reopened objects.
TEST(InnerDecorationModel, ADocumentWithAllSevenSavesReopensEqualAndDrawsTheSame)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto container = document->primaryObjectsContainer();
    container->setSize(platform::Size(700, 200));
    std::vector<std::shared_ptr<MNBaseFilter>> filters;
    // The stars stand side by side, 100 points apart: their centres run from x = 50 for the first
    // to x = 650 for the seventh, which fits the width of 700.
    for (std::size_t k = 0; k < sevenKinds().size(); ++k) {
        auto star = MNPathObject::create(container);
        star->setPathMode(0);
        // Placed on whole points: the file keeps an object's placement in single precision.
        const Path outline = starWithHole({50 + 100.0 * double(k), 100}, 45, 25, 5, 12, false);
        // The shift rounds the box's origin up to whole points. An origin of 5.25 moves by 6 -
        // 5.25 = 0.75, and one already whole moves by 0. Whole numbers of this size are exact in
        // single precision, so the reopened star lands on the same spot and the pixels can be
        // compared closely.
        const Rect box = outline.pathBoundingBox();
        star->convertFromPath(outline.copyByTransforming(
            platform::transformMakeTranslation(std::ceil(box.origin.x) - box.origin.x, std::ceil(box.origin.y) - box.origin.y)));
        container->addObject(star);
        auto filter = sevenKinds()[k].make();
        addAsAPersonDoes(star, filter);
        filters.push_back(filter);
    }
    // Some values away from the defaults, so the file carries them.
    std::dynamic_pointer_cast<MNDotsEdgeSmearPathGenerationFilter>(filters[1])->setAngleSize(140);
    // The indexes follow the order of sevenKinds(): 1 is the dots smear, 5 the colour mesh and 6
    // the inner circles. If the table were reordered these casts would give null.
    std::dynamic_pointer_cast<MNColorMeshPathGeneratorFilter>(filters[5])->setLimitLength(true);
    std::dynamic_pointer_cast<MNInnerCirclesGeometryPathGenerationFilter>(filters[6])->setPadding(2.5);

    // Both pictures go through this one function with the same compositor family and scale 1, so a
    // difference between them comes from the documents and not from the way they were drawn.
    const auto render = [](const std::shared_ptr<MNObjectsContainer>& canvas) {
        return picturetest::renderCanvas(canvas, 0, 1);
    };
    // Drawn after the values above were changed, so the reference picture includes them.
    const platform::Image before = render(container);

    auto reopened = picturetest::reopenedDocument(document);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    // Has to stop the test on a mismatch, since the loop uses the object index to look into
    // sevenKinds() and filters.
    ASSERT_EQ(objects.size(), sevenKinds().size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        SCOPED_TRACE(sevenKinds()[k].className);
        const auto& style = objects[k]->filterCollection()->filters();
        ASSERT_EQ(style.size(), 1u);
        EXPECT_EQ(style[0]->objectClass().name(), sevenKinds()[k].className);
        // What is asked here is that both the original and the reopened filter can be archived by
        // themselves; their values are compared key by key below.
        auto original = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filters[k])));
        auto again = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(style[0])));
        ASSERT_TRUE(original && again);
        // One list of keys serves all classes. respondsToKey() skips those a class does not have,
        // so "padding", for example, is compared just where the filter knows it.
        for (const char* key : {"angle", "smearLength", "smearSize", "angleSize", "precision", "limitLength", "padding",
                                "pathRefIndexRandomnessSeed", "normalizedPositionsRandomSeed"})
            if (filters[k]->respondsToKey(key)) {
                EXPECT_EQ(style[0]->valueForKey(key), filters[k]->valueForKey(key)) << key;
            }
    }
    const platform::Image after = render(reopened->primaryObjectsContainer());
    // The pixel loop reads both pictures at coordinates taken from the first, so the sizes must
    // agree before it starts.
    ASSERT_EQ(after.width(), before.width());
    ASSERT_EQ(after.height(), before.height());
    int differing = 0, painted = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            // near() gets a tolerance of 2, which leaves room for small rounding differences in a
            // pixel.
            differing += !near(bgraAt(before, x, y), bgraAt(after, x, y), 2);

            // Index 3 of a BGRA pixel is alpha, so this counts pixels that have been touched at
            // all, whatever their colour.
            painted += bgraAt(before, x, y)[3] > 0;
        }
    // Two blank pictures would also differ nowhere. Asking for more than 5000 painted pixels out
    // of 700 x 200 = 140000 makes the next check mean something.
    EXPECT_GT(painted, 5000);
    EXPECT_EQ(differing, 0) << "the reopened document draws the same";
    reopened->teardown();
    document->teardown();
}

// Puts an out-of-range number into a filter, archives it, and reads the archive back. The number
// is checked on the decoded filter, because the holding to a range is expected of reading.
TEST(InnerDecorationModel, NumbersFromADamagedFileAreHeldToTheirRanges)
{
    // stored is what goes into the archive, read is what the decoded filter must report for the
    // same key.
    struct Case {
        const char* className;
        const char* key;
        double stored;
        double read;
    };
    // Ranges belong to the class as well as to the key: a smearLength that is too large reads as
    // 200 for the dots smear, 400 for the splatter and 10 for the border dots. For "precision"
    // both ends are tried: 0 reads as 0.5 and 1e6 as 1.5.
    const Case cases[] = {
        {"MNDotsEdgeSmearPathGenerationFilter", "smearSize", 0, 5},
        {"MNDotsEdgeSmearPathGenerationFilter", "smearLength", 1e9, 200},
        {"MNDotsEdgeSmearPathGenerationFilter", "distanceBetweenPoints", -4, 0},
        {"MNSplatterEdgeSmearPathGenerationFilter", "smearLength", 1e9, 400},
        {"MNBorderDotsPathGenerationFilter", "distanceBetweenPoints", 0, 1},
        {"MNBorderDotsPathGenerationFilter", "smearLength", 50, 10},
        {"MNColorMeshPathGeneratorFilter", "precision", 0, 0.5},
        {"MNColorMeshPathGeneratorFilter", "precision", 1e6, 1.5},
        {"MNColorMeshPathGeneratorFilter", "lengthLimitation", -1, 10},
        {"MNInnerCirclesGeometryPathGenerationFilter", "maximalRadius", 1e30, 40},
        {"MNInnerCirclesGeometryPathGenerationFilter", "minimalRadius", 0, 1},
        {"MNInnerCirclesGeometryPathGenerationFilter", "padding", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.key);
        Canvas canvas;
        auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
        auto filter = MNFilterClass::named(c.className).newFilter();
        addAsAPersonDoes(star, filter);
        // Stored as a person cannot: straight into the archive through the setter's key.
        filter->setValueForKey(platform::Value(c.stored), c.key);
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
        ASSERT_TRUE(bytes);
        // The second argument names the class expected in the archive, here the one that was just
        // written.
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {c.className});
        ASSERT_TRUE(read);
        auto decoded = read->objectAs<MNBaseFilter>();
        ASSERT_TRUE(decoded);
        // Asks the decoded object, not the filter that was archived, which was given the stored
        // number.
        EXPECT_DOUBLE_EQ(number(decoded->valueForKey(c.key)), c.read);
    }
}

// Has two halves: the first writes a filter without one of its colours to bytes, the second
// decodes those bytes and draws with the result. A missing colour must neither make decoding fail
// nor stop the canvas from drawing.
TEST(InnerDecorationModel, AColourThatDoesNotReadLeavesTheFilterDrawingNothing)
{
    struct Case {
        const char* className;
        const char* handle;
    };
    const Case cases[] = {
        {"MNSplatterEdgeSmearPathGenerationFilter", "primaryColorHandle"},
        {"MNOuterBorderDotsPathGenerationFilter", "secondaryColorHandle"},
        {"MNColorMeshPathGeneratorFilter", "contourColorHandle"},
        {"MNInnerCirclesGeometryPathGenerationFilter", "primaryColorHandle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Declared outside the block below so that the bytes are all that survives it; the canvas,
        // star and filter variables that produced them go out of scope before decoding starts.
        std::optional<platform::ValueData> bytes;
        {
            Canvas canvas;
            auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
            auto filter = MNFilterClass::named(c.className).newFilter();
            addAsAPersonDoes(star, filter);
            // A file whose colour is missing: the archive leaves the key out.
            filter->setValueForKey(platform::Value(), c.handle);
            auto written = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
            ASSERT_TRUE(written);
            bytes = *written;
        }
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {c.className});
        // The filter must still decode without its colour. Its absence shows up as an empty
        // handle, checked below, and not as a failed read.
        ASSERT_TRUE(read);
        auto decoded = read->objectAs<MNBaseFilter>();
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(decoded->valueForKey(c.handle).objectAs<MNColorHandle>());
        Canvas canvas;
        auto star = placePath(canvas, starWithHole({100, 100}, 90, 50, 5, 20));
        Canvas::addFilter(star, decoded);
        auto compositor = canvas.compositor();
        // The synchronous call finishes the work before returning, so the planes inspected on the
        // next line are the finished result and not an earlier state.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Looks at the planes of this one filter, so the check does not depend on what else the
        // star may draw.
        EXPECT_TRUE(planesOfFilter(*representationOf(*compositor, star), *decoded).empty());
        compositor->teardown();
        EXPECT_FALSE(canvas.render().isNull()) << "the canvas still draws";
    }
}

// Checks nothing itself. It hands the helper a function that fills a container, and the helper
// decides whether a file gets written.
TEST(InnerDecorationModel, WriteTheDocumentReadersSeedWhenAsked)
{
    picturetest::writeDocumentSeedWhenAsked("inner-decorations.mondrel", [](const std::shared_ptr<MNObjectsContainer>& canvas) {
        canvas->setSize(platform::Size(700, 200));
        // Same row of stars as in the reopening test, with centres from x = 50 to x = 650, but the
        // outlines are not moved to whole points and the filters keep the values they get when
        // added.
        for (std::size_t k = 0; k < sevenKinds().size(); ++k) {
            auto star = MNPathObject::create(canvas);
            star->convertFromPath(starWithHole({50 + 100.0 * double(k), 100}, 45, 25, 5, 12, false));
            canvas->addObject(star);
            addAsAPersonDoes(star, sevenKinds()[k].make());
        }
    });
}

// The two colours of a filter live in slots of their own: each setter reaches its own, both are
// reported in order, a palette edit of either re-renders, a copy gets its own handles of the same
// colours, and teardown lets both go.
TEST(InnerDecorationModel, TwoColourFiltersKeepEachColourInItsOwnSlot)
{
    struct Case {
        const char* className;
        const char* firstKey;
        const char* secondKey;
    };
    // firstKey and secondKey are in the order in which collectAllUsedColorHandles() must report
    // them; swapping a pair here breaks the checks below.
    const Case cases[] = {
        {"MNSplatterEdgeSmearPathGenerationFilter", "primaryColorHandle", "secondaryColorHandle"},
        {"MNColorMeshPathGeneratorFilter", "meshColorHandle", "contourColorHandle"},
        {"MNInnerCirclesGeometryPathGenerationFilter", "primaryColorHandle", "secondaryColorHandle"},
    };
    const auto handleOf = [](const std::shared_ptr<MNBaseFilter>& filter, const char* key) {
        return filter->valueForKey(key).objectAs<MNColorHandle>();
    };
    // Takes the colour apart into numbers, because comparing handles compares pointers and cannot
    // say whether two separate handles show the same colour.
    const auto componentsOf = [](const std::shared_ptr<MNColorHandle>& handle) {
        const auto& color = handle->color();
        return std::array<double, 4>{color->r(), color->g(), color->b(), color->a()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Canvas canvas;
        const auto [star, filter] = starWithNewFilter(canvas, c.className);
        const auto first = handleOf(filter, c.firstKey);
        const auto second = handleOf(filter, c.secondKey);
        ASSERT_TRUE(first && second);
        // If both slots shared one handle, the later check that replacing the second leaves the
        // first alone could not tell the slots apart.
        ASSERT_NE(first, second);
        EXPECT_EQ(filter->collectAllUsedColorHandles(), (std::vector<std::shared_ptr<MNColorHandle>>{first, second}));

        // Made in the canvas's own colour container. The checks below expect the setter to make
        // the filter its delegate.
        auto replacement =
            MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(0, 1, 0, 1));
        filter->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(replacement)), c.secondKey);
        EXPECT_EQ(handleOf(filter, c.firstKey), first) << "the other slot keeps its handle";
        EXPECT_EQ(handleOf(filter, c.secondKey), replacement);
        // filter is held as a base pointer, so the cast finds its delegate side before the
        // addresses are compared.
        EXPECT_EQ(replacement->delegate().get(), dynamic_cast<MNColorHandleDelegate*>(filter.get()));
        EXPECT_EQ(filter->collectAllUsedColorHandles(),
                  (std::vector<std::shared_ptr<MNColorHandle>>{first, replacement}));

        for (const auto& handle : {first, replacement}) {
            // Read again for each handle, just before its edit, so either colour has to change the
            // star's number by itself; the first edit cannot stand in for the second.
            const auto magic = star->contentIsDirtyMagicNumber();
            handle->color()->setRAndGAndBAndAFromColorHandle(0.2, 0.4, 0.6, 1, handle);
            EXPECT_NE(star->contentIsDirtyMagicNumber(), magic) << "a palette edit re-renders";
        }

        // Copied after the replacement and the edits, so the copy is measured against the filter's
        // current colours and not those it started with.
        auto copy = platform::copyAs<MNBaseFilter>(filter);
        ASSERT_TRUE(copy);
        const auto copied = copy->collectAllUsedColorHandles();
        ASSERT_EQ(copied.size(), 2u);
        EXPECT_EQ(copied[0], handleOf(copy, c.firstKey));
        EXPECT_EQ(copied[1], handleOf(copy, c.secondKey));
        const std::shared_ptr<MNColorHandle> originals[] = {first, replacement};
        for (std::size_t i = 0; i < 2; ++i) {
            // Three things per slot: the copy holds a different handle object, with equal
            // components, and that handle reports to the copy instead of to the original filter.
            EXPECT_NE(copied[i], originals[i]);
            EXPECT_EQ(componentsOf(copied[i]), componentsOf(originals[i]));
            EXPECT_EQ(copied[i]->delegate().get(), dynamic_cast<MNColorHandleDelegate*>(copy.get()));
        }
        copy->teardown();

        // The handles are still held by first and replacement at this point, so an empty list
        // means the filter dropped its slots, not that the handles had ceased to exist.
        filter->teardown();
        EXPECT_TRUE(filter->collectAllUsedColorHandles().empty());
    }
}
