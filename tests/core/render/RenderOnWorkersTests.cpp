// Representations rendered side by side on workers draw exactly what one thread draws: the
// same bytes, on canvases that reach every way a wave can share state (every filter class of
// the catalogue, groups rendered in later waves than their members, copies of one root under
// instances, one style shared by many shapes, see-through blurs that read what lies below,
// decorations laid from seeds). The final composite drawn in horizontal bands side by side
// gives the bytes of one pass, with band edges cutting through blend modes, translucent planes,
// clips and blurs at fractional positions. And the per-thread command buffers that keep the
// workers' GPU work apart.

#include "tests/core/filters/FilterGallery.h"
#include "tests/core/render/CompositorTestSupport.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include "core/compositor/MNCompositorLaneRecording.h"
#include "core/compositor/MNCompositorPlaneBands.h"
#include "core/compositor/MNCompositorThreadCommandBufferScope.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/gpu/CommandBuffer.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace compositortest;
using platform::Rect;

namespace {

// Both renderers below pass this one scale, and they have to: firstDifference compares sizes
// first, so two scales would be reported as different sizes before a byte was looked at.
constexpr double kScale = 2;

// Sets no limit of its own, so the render gets whatever parallelism the process allows at that
// moment. A tbb::global_control still alive in the caller would narrow it too, because the
// smallest active limit counts.
platform::Image renderedOnAllThreads(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    return picturetest::renderCanvas(canvas, 0, kScale);
}

platform::Image renderedOnOneThread(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    // The limit holds for as long as this object lives, so it needs a name: an unnamed temporary
    // would be gone at the end of its own statement, before the render starts. It ends on return,
    // after the picture is complete.
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    return picturetest::renderCanvas(canvas, 0, kScale);
}

// The first row and column where the two pictures differ, or "" when every byte agrees.
std::string firstDifference(const platform::Image& a, const platform::Image& b)
{
    // Sizes come first because the loop below walks both pictures with the width and height of
    // `a`; with a smaller `b` it would read past the end of its rows.
    if (a.width() != b.width() || a.height() != b.height())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    // Four bytes a pixel. Just these bytes of a row are compared, not bytesPerRow of them, since a
    // row may be padded at its end and the padding is not part of the picture. Each picture steps
    // by its own bytesPerRow for the same reason.
    const std::size_t row = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        if (std::memcmp(p, q, row) == 0)
            continue;
        // The scan has no bound of its own: memcmp has just found a difference within the row, so
        // it must stop before the end. It counts bytes, hence the division by four below; a first
        // difference at byte 13 is reported as pixel 3.
        std::size_t x = 0;
        while (p[x] == q[x])
            ++x;
        return "row " + std::to_string(y) + ", pixel " + std::to_string(x / 4);
    }
    // Two pictures without rows also end up here as equal. An empty answer says something only
    // once the reference picture is known not to be null, which the tests assert beforehand.
    return "";
}

// Share of the pixels whose alpha is not zero, from 0 to 1; a pixel of alpha 1 counts as much as
// an opaque one. It guards the byte comparisons against passing on two blank pictures. A picture
// without pixels gives 0/0, which is not a number and fails any EXPECT_GT.
double paintedShare(const platform::Image& image)
{
    std::size_t painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are addressed through bytesPerRow, then pixels by fours; the last byte of the four
        // is the alpha.
        const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow();
        for (int x = 0; x < image.width(); ++x)
            painted += p[4 * x + 3] != 0;
    }
    // The width is turned into a double before the product, so the multiplication is not done in
    // int.
    return double(painted) / (double(image.width()) * image.height());
}

// A holder for canvases that are not the gallery: undo steps are cleared and the canvas torn
// down at the end, as a closing document does.
struct PlainCanvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    explicit PlainCanvas(platform::Size size)
    {
        // Grouping by event is switched off before the canvas gets the manager, so that everything
        // the canvas registers later, from the size onwards, meets a manager already set up.
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->setSize(size);
    }
    ~PlainCanvas()
    {
        // The undo steps go while the canvas is still whole, and the teardown follows. The
        // destructor body runs before either member is released, so both are still there for it.
        // The cases hold this struct by shared_ptr, so this happens once, when the last reference
        // goes.
        undo->removeAllActions();
        canvas->teardown();
    }
};

// Picks a filter class by its position in the catalogue. The index wraps round, so callers can
// pass running numbers without knowing how many rows there are: with 50 rows, index 57 would give
// row 7. The result is null when the row's class name leads to no class.
std::shared_ptr<MNBaseFilter> catalogueFilter(std::size_t index)
{
    const auto& rows = MNBaseFilter::filterCatalogueRows();
    const auto filterClass = MNFilterClass::named(rows[index % rows.size()].className);
    return filterClass ? filterClass.newFilter() : nullptr;
}

// Groups of three stars, each member with a fill and a catalogue filter of its own, the group
// with one more, half the groups translucent and the rest screened: members render in one wave,
// their groups in the next, and the opacity and blend wraps collapse what the members drew.
void fillWithStyledGroups(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    // Counts filters over all the groups: three for the members and one for the group, 48 in the
    // end. Multiplied by 7 it asks for rows 0, 7, 14 and so on up to 329, so neighbours get
    // classes that lie apart in the catalogue. Unless the number of rows is a multiple of 7, no
    // row comes twice before each has come once.
    std::size_t next = 0;
    for (int g = 0; g < 12; ++g) {
        auto group = MNGroupObject::create(canvas);
        // Six columns 108 apart and two rows 160 apart. The members step by 20 and 36, so a
        // group's stars cover 96 by 128 units; the last group starts at (550, 170) and ends at
        // (646, 298), inside the 660 by 330 canvas its case makes.
        const double left = 10 + (g % 6) * 108;
        const double bottom = 10 + (g / 6) * 160;
        for (int m = 0; m < 3; ++m) {
            // Made with false, as are the other shapes in this file that go into a group; shapes
            // that stand on the canvas by themselves leave that argument out. The canvas gets the
            // group instead, once its members are in.
            auto star = makeShape<MNStarObject>(canvas, Rect(left + m * 20, bottom + m * 36, 56, 56), false);
            group->addSubObject(star);
            filtergallery::addWithDefaults(star, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
            filtergallery::addWithDefaults(star, catalogueFilter(next++ * 7));
        }
        canvas->addObject(group);
        filtergallery::addWithDefaults(group, catalogueFilter(next++ * 7));
        // Six groups of each kind. Opacity and blend mode are properties of the group as a whole,
        // so its members have to be brought together into one picture before either can be
        // applied.
        if (g % 2 == 0)
            group->setOpacity(0.6f);
        else
            group->setBlendMode(2);
    }
}

// The same lookup as catalogueFilter, for a canvas that needs one particular class whatever its
// place in the catalogue. An unknown name gives null.
std::shared_ptr<MNBaseFilter> filterNamed(const char* className)
{
    const auto filterClass = MNFilterClass::named(className);
    return filterClass ? filterClass.newFilter() : nullptr;
}

// Gives the object a fill of a fixed colour. The colour is set after the filter has gone onto the
// object with its defaults, so the given colour is the one that stays. The filter is returned for
// callers that want to change it further.
std::shared_ptr<MNFillWithColorFilter> colourFill(const std::shared_ptr<MNBaseObject>& object, const platform::Color& color)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    filtergallery::addWithDefaults(object, fill);
    fill->setColor(color);
    return fill;
}

// Stripes under shapes of every blend mode, gradients, translucent shapes and groups, groups that clip
// (by a path, and by a mask image where the clipping member is blurred or has many points), all
// at fractional positions on a canvas of odd size: drawn at a fractional scale, the rows where
// one band ends and the next begins cut through edges, blurs and clips.
void fillWithBlendsClipsAndTranslucency(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const platform::Size size = canvas->size();
    // Nine stripes of the full width, 21.9 high and 43.7 apart, the last from 352.9 to 374.8 on a
    // canvas 389 high. They give the blend modes above them something to blend with, and bare
    // canvas in the gaps. Stripes 0, 4 and 8 are themselves translucent.
    for (int i = 0; i < 9; ++i) {
        auto stripe = makeShape<MNRectObject>(canvas, Rect(0, 3.3 + i * 43.7, size.width, 21.9));
        colourFill(stripe, platform::Color::rgb(0.1 + 0.1 * i, 0.8 - 0.07 * i, 0.3 + (i % 3) * 0.3, i % 4 == 0 ? 0.6 : 1));
    }
    // Every blend mode, each shape translucent in a different measure.
    for (int mode = 1; mode <= 27; ++mode) {
        // Nine columns by three rows. The stars are 58.6 wide but only 56.9 apart, so neighbours
        // overlap by 1.7 units and blend with each other as well as with the stripes. On the 517
        // wide canvas the last column ends at 521.1, so it is also cut by the right edge.
        const double x = 7.3 + ((mode - 1) % 9) * 56.9;
        const double y = 11.7 + ((mode - 1) / 9) * 61.3;
        auto star = makeShape<MNStarObject>(canvas, Rect(x, y, 58.6, 51.1));
        // The three remainders have different periods, so the colour changes from one mode to the
        // next while each channel runs over its whole range from 0 to 1.
        colourFill(star, platform::Color::rgb((mode % 5) / 4.0, (mode % 3) / 2.0, (mode % 7) / 6.0, 1));
        star->setBlendMode(mode);
        // Modes divisible by 3 stay opaque. The others run from 0.37 for mode 1 to 0.87 for mode
        // 26, so a mix-up between two shapes' opacities would show in the bytes.
        if (mode % 3 != 0)
            star->setOpacity(float(0.35 + 0.02 * mode));
        // Seven modes are blurred as well: 1, 5, 9, 13, 17, 21 and 25. Of these 9 and 21 are
        // opaque, so blur occurs both with and without translucency.
        if (mode % 4 == 1)
            filtergallery::addWithDefaults(star, filterNamed("MNGaussianBlurFilter"));
    }
    // Gradient paints, one large enough to span several bands.
    for (int i = 0; i < 4; ++i) {
        // The last shape reaches from 12.3 to 383.6, nearly the whole height. At scale 1.37 that
        // is about 509 of 532 rows, so with seven bands of 76 rows its gradient has to carry on
        // unbroken over every band edge on the way.
        auto shape = makeShape<MNStarObject>(canvas, Rect(21.1 + i * 121.7, 2.9 + (i % 2) * 9.4, 97.3, i == 3 ? 371.3 : 88.6));
        filtergallery::addWithDefaults(shape, filterNamed(i % 2 ? "MNFillWithRadialGradientFilter" : "MNFillWithGradientFilter"));
        if (i == 2)
            shape->setOpacity(0.7f);
    }
    // Groups that clip: members subtracted (1) or intersected (2) from the first one.
    for (int g = 0; g < 8; ++g) {
        // Four columns by two rows. The first row of groups gets one cutting star each, the second
        // row four, which gives the clip many more points.
        auto group = MNGroupObject::create(canvas);
        const double left = 5.7 + (g % 4) * 128.3;
        const double bottom = 196.9 + (g / 4) * 93.1;
        // The ellipse must be the group's first member, since the cuts that follow combine with
        // what comes before them. It is blurred in the groups of even number, so those clip a
        // soft-edged picture rather than a plain outline.
        auto base = makeShape<MNEllipseObject>(canvas, Rect(left, bottom, 96.2, 80.7), false);
        colourFill(base, platform::Color::rgb(0.9, 0.2 + 0.1 * g, 0.1, 1));
        if (g % 2 == 0)
            filtergallery::addWithDefaults(base, filterNamed("MNGaussianBlurFilter"));
        group->addSubObject(base);
        // Each further star moves by 11.3 and 7.7. The fourth spans 54.0 to 101.3 across an
        // ellipse 96.2 wide, and so reaches past its edge: the clip has to cope with cuts that lie
        // partly outside the base.
        for (int m = 0; m < (g < 4 ? 1 : 4); ++m) {
            auto cut = makeShape<MNStarObject>(canvas, Rect(left + 20.1 + m * 11.3, bottom + 13.9 + m * 7.7, 47.3, 49.9),
                                               false);
            // The colour of a cut is opaque black; in groups 3 and 7 a blur on top of it softens
            // the cut's own edge.
            colourFill(cut, platform::Color::rgb(0, 0, 0, 1));
            if (g % 4 == 3)
                filtergallery::addWithDefaults(cut, filterNamed("MNGaussianBlurFilter"));
            group->addSubObject(cut);
            // Set once the star is in the group, as the mode relates it to that group. Groups 0, 3
            // and 6 intersect, the other five subtract; together with the blurs and the number of
            // cuts this makes the eight groups differ.
            cut->setEnclosingGroupObjectCombineMode(g % 3 == 0 ? 2 : 1);
        }
        canvas->addObject(group);
        // Groups 1, 3, 5 and 7 are translucent. Group 5 also gets a blend mode, so one clipped
        // group has to be collapsed for both reasons at once.
        if (g % 2 == 1)
            group->setOpacity(0.55f);
        if (g == 5)
            group->setBlendMode(12);
    }
}

struct Case {
    // The name goes into SCOPED_TRACE, so that a failed comparison says which canvas it was.
    const char* name;
    // Builds the canvas into the holder and returns it.
    std::function<std::shared_ptr<MNObjectsContainer>(std::vector<std::shared_ptr<void>>& keep)> make;
};

// Builds nothing yet: each case is a function, and its canvas comes to life when `make` is called.
// What is put into `keep` owns the canvas and tears it down when released, so `keep` has to
// outlive every use of the returned canvas. A shared_ptr<void> still runs the destructor of the
// type it was made from, which lets one vector hold different kinds of holder.
std::vector<Case> cases()
{
    return {
        {"the filter gallery: every catalogue class on a star, see-through blurs over stripes",
         [](auto& keep) {
             auto gallery = std::make_shared<filtergallery::Gallery>(filtergallery::makeGallery());
             keep.push_back(gallery);
             return gallery->canvas;
         }},
        {"groups of styled members, translucent or screened",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(660, 330));
             keep.push_back(holder);
             fillWithStyledGroups(holder->canvas);
             return holder->canvas;
         }},
        {"copies of one decorated root under instances, one with a style of its own",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(500, 300));
             keep.push_back(holder);
             const auto& canvas = holder->canvas;
             // The root carries the fill and the grass; the instances get no fill of their own and
             // draw through it. Eight instances of widths from 70 to 98 ask for the same root at
             // different sizes.
             auto root = makeShape<MNEllipseObject>(canvas, Rect(20, 20, 90, 70));
             filtergallery::addWithDefaults(root, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
             filtergallery::addWithDefaults(root, MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>());
             for (int i = 0; i < 8; ++i) {
                 auto instance = std::make_shared<MNInstanceObject>();
                 // The instance is initialised with the canvas, placed and added to it before it
                 // is given its root, so that both objects belong to the same canvas by then. The
                 // result is expected to be true, because an instance without a root would leave
                 // nothing to compare.
                 instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                 place(instance, Rect(130 + (i % 4) * 90, 30 + (i / 4) * 130, 70 + i * 4, 60));
                 canvas->addObject(instance);
                 EXPECT_TRUE(instance->setRootObjectOfInstance(root));
                 // The fourth copy alone has a filter of its own, so what is right for the other
                 // seven copies must not be reused for it, nor its picture for them.
                 if (i == 3)
                     filtergallery::addWithDefaults(instance, catalogueFilter(11));
             }
             return canvas;
         }},
        {"copies of one root under a colour fill alone: a lane each, translucent and screened ones among them",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(520, 330));
             keep.push_back(holder);
             const auto& canvas = holder->canvas;
             auto root = makeShape<MNStarObject>(canvas, Rect(12.3, 14.1, 61.7, 55.2));
             // A single fill and no other filter, which keeps each copy cheap and the copies
             // alike: what tells them apart is place, size, opacity and blend mode.
             auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
             filtergallery::addWithDefaults(root, fill);
             fill->setColor(platform::Color::rgb(0.85, 0.3, 0.15, 1));
             // Widths repeat every 5 copies and heights every 3, so 15 sizes occur, from 38.2 by
             // 44.9 to 77.0 by 67.5. With 40 copies each size comes two or three times, for
             // example at copies 0 and 15, which share a size but not a position.
             for (int i = 0; i < 40; ++i) {
                 auto instance = std::make_shared<MNInstanceObject>();
                 instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                 // Overlapping copies of many sizes: a copy drawn from another's planes shows.
                 place(instance, Rect(80.4 + (i % 8) * 53.1, 10.7 + (i / 8) * 61.9, 38.2 + (i % 5) * 9.7, 44.9 + (i % 3) * 11.3));
                 canvas->addObject(instance);
                 EXPECT_TRUE(instance->setRootObjectOfInstance(root));
                 // Copies 2, 9, 16, 23, 30 and 37 are translucent and 5, 16, 27 and 38 are
                 // blended, so copy 16 is both.
                 if (i % 7 == 2)
                     instance->setOpacity(0.55f);
                 if (i % 11 == 5)
                     instance->setBlendMode(2);
             }
             return canvas;
         }},
        {"one shared style of a fill, a catalogue filter and grass on many shapes",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(640, 320));
             keep.push_back(holder);
             const auto& canvas = holder->canvas;
             auto first = makeShape<MNStarObject>(canvas, Rect(20, 20, 60, 60));
             // The style is made from the first star's collection while that is still bare. The
             // case relies on the star using the shared collection from here on: the three filters
             // added to the star below are then the ones the other fifteen draw with.
             auto style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
             filtergallery::addWithDefaults(first, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
             filtergallery::addWithDefaults(first, catalogueFilter(20));
             filtergallery::addWithDefaults(first, MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>());
             for (int i = 1; i < 16; ++i) {
                 // The widths run from 51 to 65, so one shared style is rendered at fifteen
                 // further sizes, possibly at the same time. Anything the filters kept per style
                 // and not per shape would show up as differing bytes.
                 auto other = makeShape<MNStarObject>(canvas, Rect(20 + (i % 8) * 76, 20 + (i / 8) * 150, 50 + i, 60));
                 other->setFilterCollection(style);
             }
             // Private styles in between, so the shared ones are not alone in their wave.
             for (int i = 0; i < 6; ++i) {
                 // These lie between the two rows of stars, from 110 to 140 where the stars end at
                 // 80 and start again at 170. Their second filters come from rows 3, 16, 29, 42,
                 // 55 and 68, wrapped to the catalogue.
                 auto own = makeShape<MNRectObject>(canvas, Rect(40 + i * 100, 110, 40, 30));
                 filtergallery::addWithDefaults(own, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
                 filtergallery::addWithDefaults(own, catalogueFilter(i * 13 + 3));
             }
             return canvas;
         }},
        {"shapes of every blend mode, translucent ones, clipping groups, at fractional positions",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(517, 389));
             keep.push_back(holder);
             fillWithBlendsClipsAndTranslucency(holder->canvas);
             return holder->canvas;
         }},
    };
}

} // namespace

TEST(RenderOnWorkers, EveryCanvasDrawsTheSameBytesOnAllThreadsAsOnOne)
{
    // With one thread the two renders would take the same path and agree whatever the workers did,
    // so the test fails here rather than pass without having compared anything.
    ASSERT_GT(tbb::info::default_concurrency(), 1) << "a machine of one thread cannot show the difference";
    std::vector<platform::Image> sheet;
    for (const auto& testCase : cases()) {
        SCOPED_TRACE(testCase.name);
        // Lives for one turn of the loop, so each canvas is torn down before the next is built.
        std::vector<std::shared_ptr<void>> keep;
        const auto canvas = testCase.make(keep);
        // The picture of one thread is the reference, rendered once from the same canvas that the
        // runs below draw again.
        const platform::Image one = renderedOnOneThread(canvas);
        ASSERT_FALSE(one.isNull());
        EXPECT_GT(paintedShare(one), 0.02) << "the canvas draws something to compare";
        // Several runs: a wave's lanes finish in a different order each time.
        for (int run = 0; run < 3; ++run) {
            const platform::Image all = renderedOnAllThreads(canvas);
            ASSERT_FALSE(all.isNull());
            EXPECT_EQ(firstDifference(all, one), "") << "run " << run;
        }
        sheet.push_back(one);
    }
    // Reached even when a comparison above has failed, because EXPECT carries on, so there is a
    // sheet to look at in that case too. A null picture stops the test earlier.
    picturetest::writeForALook(picturetest::sheetOf(sheet, picturetest::SheetLayout::Stacked),
                               mondrel::test::picturePath("mondrel-render-on-workers.png"));
}

TEST(RenderOnWorkers, AThreadScopeHasABufferOfItsOwnAndLeavesOtherCompositorsTheirs)
{
    Scene first;
    Scene second;
    auto& a = *first.compositor;
    auto& b = *second.compositor;
    // Asked for with no scope on this thread, so this is the compositor's own buffer for the pass.
    // The rest of the test checks it against what the scopes hand out.
    const auto passBuffer = a.commandBufferForRebuildRender();
    ASSERT_TRUE(passBuffer) << "the device's queue makes buffers";
    std::shared_ptr<platform::gpu::CommandBuffer> scoped;
    {
        const MNCompositorThreadCommandBufferScope own(a);
        // The same call as before now gives another buffer. Code that records GPU work need not
        // know whether it runs inside a scope.
        scoped = a.commandBufferForRebuildRender();
        ASSERT_TRUE(scoped);
        EXPECT_NE(scoped, passBuffer);
        EXPECT_EQ(a.commandBufferForRebuildRender(), scoped) << "one buffer for the scope's whole life";
        {
            // Another compositor's scope inside: it has its own, and hides this one's from it.
            const MNCompositorThreadCommandBufferScope inner(b);
            // The innermost scope of this thread belongs to `b`, so `b` gets that scope's buffer.
            // A request to `a` finds a scope that is not its own and falls back to the buffer of
            // the pass, although a scope of `a` is still open further out.
            const auto innerBuffer = b.commandBufferForRebuildRender();
            EXPECT_NE(innerBuffer, scoped);
            EXPECT_NE(innerBuffer, passBuffer);
            EXPECT_EQ(a.commandBufferForRebuildRender(), passBuffer) << "only the innermost scope counts";
        }
        EXPECT_EQ(a.commandBufferForRebuildRender(), scoped) << "the outer scope is back";
        // Renewing commits the scope's buffer and starts another, leaving the pass's alone.
        a.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        // Completed, and not merely committed: by the time the renewing call returns, the work in
        // the old buffer is done, so its results can be read at once.
        EXPECT_EQ(scoped->status(), platform::gpu::CommandBufferStatus::Completed);
        // Points to the new buffer, which nobody commits by hand. The reference keeps it alive
        // past the scope's end, so its status can still be read there.
        scoped = a.commandBufferForRebuildRender();
        EXPECT_EQ(passBuffer->status(), platform::gpu::CommandBufferStatus::NotEnqueued);
    }
    EXPECT_EQ(scoped->status(), platform::gpu::CommandBufferStatus::Completed)
        << "work recorded in a scope and never taken is committed when it ends";
    // The very buffer of the beginning comes back: neither the scopes nor the renewal has replaced
    // or committed it.
    EXPECT_EQ(a.takeCommandBufferForRebuildRender(), passBuffer);

    // On another thread the pass's buffer is not the scope's either.
    const MNCompositorThreadCommandBufferScope own(a);
    // A new scope, open to the end of the test. It is bound to this thread, so the thread started
    // below asks without one. The join comes before the comparison, which makes `there` readable
    // without a lock.
    const auto here = a.commandBufferForRebuildRender();
    std::shared_ptr<platform::gpu::CommandBuffer> there;
    std::thread([&] { there = a.commandBufferForRebuildRender(); }).join();
    EXPECT_NE(here, there);
    // Still inside `own`, so what is taken is the scope's buffer, and nothing is left for the
    // scope to commit when it closes.
    a.takeCommandBufferForRebuildRender();
}

TEST(RenderOnWorkers, ALaneHandsItsPlaneChangesToItsOwnCompositorWhenItEnds)
{
    Scene first;
    Scene second;
    auto shape = makeShape<MNEllipseObject>(first.canvas, Rect(10, 10, 60, 40));
    addFilter(shape, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
    auto other = makeShape<MNEllipseObject>(second.canvas, Rect(20, 20, 50, 30));
    addFilter(other, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
    // Both canvases are rebuilt first so that each object has planes to record. The emptiness
    // checks come before front(), which has no meaning on an empty list.
    first.rebuild();
    second.rebuild();
    auto& a = *first.compositor;
    auto& b = *second.compositor;
    ASSERT_FALSE(first.representationOf(shape)->planes().empty());
    ASSERT_FALSE(second.representationOf(other)->planes().empty());
    const auto mine = first.representationOf(shape)->planes().front();
    const auto theirs = second.representationOf(other)->planes().front();
    using Kind = MNCompositorLaneRecording;
    // Whether the compositor itself has the plane recorded under this kind; what a lane still
    // holds back does not count. It takes the recording lock on its own and is therefore called
    // outside the blocks that hold that lock.
    const auto holds = [](MNCompositor& compositor, Kind::Kind kind, const auto& plane) {
        std::lock_guard lock(compositor.changesRecordingLock());
        auto& set = kind == Kind::kContentsChanged   ? compositor.recordedContentsChangedPlanes()
                    : kind == Kind::kGeometryChanged ? compositor.recordedGeometryChangedPlanes()
                    : kind == Kind::kAdded           ? compositor.recordedAddedPlanes()
                                                     : compositor.recordedRemovedPlanes();
        return set.count(plane) == 1;
    };
    const Kind::Kind kinds[] = {Kind::kContentsChanged, Kind::kGeometryChanged, Kind::kAdded, Kind::kRemoved};
    for (const Kind::Kind kind : kinds) {
        SCOPED_TRACE(int(kind));
        // Each kind starts from sets that do not hold the two planes. Added and removed planes are
        // also erased by hand: if the rebuild had left `mine` among the added ones, the check that
        // a lane holds the change back would fail for that kind.
        a.forgetRecordedPlaneChanges();
        b.forgetRecordedPlaneChanges();
        {
            std::lock_guard lock(a.changesRecordingLock());
            a.recordedAddedPlanes().erase(mine);
            a.recordedRemovedPlanes().erase(mine);
        }
        {
            std::lock_guard lock(b.changesRecordingLock());
            b.recordedAddedPlanes().erase(theirs);
            b.recordedRemovedPlanes().erase(theirs);
        }
        {
            // Two lanes nest on this thread, one for each compositor. A change recorded for `a`
            // has to pass the inner lane, which is for `b`, and wait in this one.
            const MNCompositorLaneRecording lane(a);
            // Another compositor's lane inside (a filter rendering a private canvas): each
            // change goes to the lane of its own compositor, the nearest one out.
            {
                const MNCompositorLaneRecording inner(b);
                MNCompositorLaneRecording::record(a, kind, mine);
                MNCompositorLaneRecording::record(b, kind, theirs);
                // Neither compositor has its change yet, though both have been recorded.
                EXPECT_FALSE(holds(a, kind, mine)) << "gathered in the lane until it ends";
                EXPECT_FALSE(holds(b, kind, theirs));
                // Another thread has no lane: its change goes in at once.
                std::thread([&] { MNCompositorLaneRecording::record(b, kind, mine); }).join();
                // The other thread recorded `mine` and not `theirs`, so this arrival cannot be
                // confused with the change still waiting in the inner lane.
                EXPECT_TRUE(holds(b, kind, mine));
            }
            // Checked between the ends of the two lanes: closing the inner one delivers to `b` and
            // must not push the outer lane's change out with it.
            EXPECT_TRUE(holds(b, kind, theirs)) << "the inner lane handed its change over";
            EXPECT_FALSE(holds(a, kind, mine)) << "the outer lane keeps its own";
        }
        EXPECT_TRUE(holds(a, kind, mine));
        // Without a lane a change goes in at once.
        a.forgetRecordedPlaneChanges();
        {
            // Cleared completely this time, so that `theirs` is new to every set of `a` when it is
            // recorded next.
            std::lock_guard lock(a.changesRecordingLock());
            a.recordedAddedPlanes().clear();
            a.recordedRemovedPlanes().clear();
        }
        MNCompositorLaneRecording::record(a, kind, theirs);
        EXPECT_TRUE(holds(a, kind, theirs));
    }
    {
        // `b` was handed a plane of the other compositor along the way. Its added and removed sets
        // are emptied so that it does not keep that plane when the test ends.
        std::lock_guard lock(b.changesRecordingLock());
        b.recordedAddedPlanes().clear();
        b.recordedRemovedPlanes().clear();
    }
}

namespace {

// The compositor's planes of the canvas drawn into a new bitmap at `scale`: in one pass, or in
// `bands` bands through the bands' own drawing (drawn one after another when the process runs
// on one thread, which draws the same bytes).
platform::Image planesDrawn(MNCompositor& compositor, double scale, int bands, std::size_t* tilesCutAcross = nullptr)
{
    // Sizes are rounded down to whole pixels: 517 by 389 at scale 1.37 is 708.29 by 532.93 and
    // becomes 708 by 532. Both ways of drawing share this code, so their pictures have one size.
    const platform::Size size = compositor.objectsContainer()->size();
    const auto width = std::int64_t(std::floor(size.width * scale));
    const auto height = std::int64_t(std::floor(size.height * scale));
    auto context = compositor.newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(
        width, height, MNBaseDrawingContext::kTypeCoreGraphics);
    // Gives a null picture, which the callers assert against before they compare.
    if (!context)
        return {};
    // Comes before anything is drawn. Until the drawing has begun there is no bitmap, and
    // drawInBands and drawInTiles need one to divide.
    MNCompositor::beginDrawingToDrawingContext(context);
    const auto planes = compositor.visiblePlanesOfObjects(std::nullopt);
    if (bands <= 1) {
        // The reference way: the compositor orders and draws the planes by itself. The empty rect
        // goes with the false before it and stands for no rect at all; everyPlaneDrawnOver passes
        // true and a real one.
        compositor
            .drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
                planes, false, Rect(0, 0, 0, 0), std::nullopt, *context, false, scale, false);
    } else {
        // As the composite orders and picks them: by z order, those no other plane stands for.
        auto sorted = planes;
        // Stable, so planes of equal z order keep their place in the list. Swapping two
        // overlapping translucent planes would change the bytes. The sort works on a copy, as
        // `planes` is the compositor's answer for the one-pass way as well.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
        std::erase_if(sorted, [](const auto& plane) { return plane->alreadyRepresentedByPlane() != nullptr; });
        std::vector<std::pair<double, double>> wholeRows;
        for (const auto& plane : sorted) {
            // A plane whose pixels could come out differently under another clip must not be cut
            // by a band edge, so its rows are gathered. The canvas counts upwards and the bitmap's
            // rows downwards, hence the subtraction from the height. With 532 rows at scale 1.37,
            // a plane from y 100 to 150 takes rows 532 - 205.5 = 326.5 to 532 - 137 = 395.
            const auto reach = MNCompositorPlaneBands::reachOfPlane(plane, scale);
            if (!reach.sameUnderAnyClip)
                wholeRows.emplace_back(double(height) - (reach.bounds.origin.y + reach.bounds.size.height) * scale,
                                       double(height) - reach.bounds.origin.y * scale);
        }
        // May return fewer bands than asked for, since edges that find no free row are dropped. At
        // least one inner edge must remain, because a single band is refused by drawInBands.
        const auto edges = MNCompositorPlaneBands::bandEdges(int(height), bands, wholeRows);
        EXPECT_GT(edges.size(), 2u) << "room for two bands at least";
        // Has to come before the drawing below, where several workers draw the same plane objects
        // at the same time.
        MNCompositorPlaneBands::prepareToDrawFromSeveralThreads(sorted);
        if (tilesCutAcross) {
            // The rows of each plane first, then its columns, in pixels. Unlike the rows gathered
            // above, this holds every plane and not just those that must stay whole, as a cut
            // across has to keep clear of all planes in its band.
            std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> extents;
            for (const auto& plane : sorted) {
                const auto reach = MNCompositorPlaneBands::reachOfPlane(plane, scale);
                extents.push_back({{double(height) - (reach.bounds.origin.y + reach.bounds.size.height) * scale,
                                    double(height) - reach.bounds.origin.y * scale},
                                   {reach.bounds.origin.x * scale, (reach.bounds.origin.x + reach.bounds.size.width) * scale}});
            }
            // The height of an even band is the measure for what counts as tall. The tiles beyond
            // one per band are the cuts made across: one band that becomes three tiles reports 3 -
            // 1 = 2.
            const auto tiles = MNCompositorPlaneBands::tilesOfBands(edges, int(width), double(height) / bands, extents);
            *tilesCutAcross = tiles.size() - (edges.size() - 1);
            // Every plane drawn into every tile: the clip alone keeps each tile's writes inside it.
            const bool tiled = MNCompositorPlaneBands::drawInTiles(
                *context, tiles, [&](MNBaseDrawingContext& tile, const MNCompositorPlaneBands::Tile&) {
                    for (const auto& plane : sorted) {
                        // Set anew for each plane, so nothing is left over from the one before.
                        // The plane's origin is in canvas units, so it is moved first and scaled
                        // afterwards: a plane at (10, 20) starts at (20, 40) at scale 2.
                        tile.setTransform(platform::transformConcat(
                            platform::transformMakeTranslation(plane->rect().origin.x, plane->rect().origin.y),
                            platform::transformMakeScale(scale, scale)));
                        plane->drawInDrawingContextIsVectorContextWithAlpha(tile, false, plane->opacity());
                    }
                });
            EXPECT_TRUE(tiled) << tiles.size() << " tiles of a bitmap of the compositor's own";
            // The drawing is ended after all the tiles are in the bitmap, and just once, as this
            // way returns here and does not reach the end of the function.
            auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
            return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
        }
        // Every plane drawn into every band: the clip alone keeps each band's writes inside it.
        const bool banded = MNCompositorPlaneBands::drawInBands(*context, edges, [&](MNBaseDrawingContext& band, int, int) {
            for (const auto& plane : sorted) {
                band.setTransform(platform::transformConcat(
                    platform::transformMakeTranslation(plane->rect().origin.x, plane->rect().origin.y),
                    platform::transformMakeScale(scale, scale)));
                plane->drawInDrawingContextIsVectorContextWithAlpha(band, false, plane->opacity());
            }
        });
        EXPECT_TRUE(banded) << bands << " bands of a bitmap of the compositor's own";
    }
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

} // namespace

TEST(RenderOnWorkers, PlanesDrawnInBandsGiveTheBytesOfOnePass)
{
    PlainCanvas holder(platform::Size(517, 389));
    fillWithBlendsClipsAndTranslucency(holder.canvas);
    auto compositor = MNCompositor::create(holder.canvas, nullptr, 0);
    // With automatic rebuilding off, the planes of the single rebuild below serve every drawing. A
    // difference in the bytes can then come only from how they were divided.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    std::vector<platform::Image> sheet;
    // Two fractional scales, where edges of planes fall between pixels, and one whole scale for
    // comparison.
    for (const double scale : {1.37, 0.83, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const platform::Image one = planesDrawn(*compositor, scale, 1);
        ASSERT_FALSE(one.isNull());
        EXPECT_GT(paintedShare(one), 0.5) << "the stripes and shapes cover most of the canvas";
        // From two bands to bands of three rows: band edges fall everywhere.
        for (const int bands : {2, 7, 23, one.height() / 3}) {
            const platform::Image banded = planesDrawn(*compositor, scale, bands);
            ASSERT_FALSE(banded.isNull());
            EXPECT_EQ(firstDifference(banded, one), "") << bands << " bands";
        }
        sheet.push_back(one);
    }
    compositor->teardown();
    picturetest::writeForALook(picturetest::sheetOf(sheet, picturetest::SheetLayout::Stacked),
                               mondrel::test::picturePath("mondrel-planes-in-bands.png"));
}

// Bands the planes kept whole make tall (a third of the gallery: its resampled filter pictures
// and glows reach from tile to tile) are cut across between the tiles' planes.
TEST(RenderOnWorkers, PlanesDrawnInBandsCutAcrossGiveTheBytesOfOnePass)
{
    const auto gallery = filtergallery::makeGallery();
    auto compositor = MNCompositor::create(gallery.canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    for (const double scale : {2.0, 1.37}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const platform::Image one = planesDrawn(*compositor, scale, 1);
        ASSERT_FALSE(one.isNull());
        for (const int bands : {7, 13}) {
            // Passing the address selects the drawing in tiles. The count is checked below so that
            // the test cannot pass on bands that were never cut across.
            std::size_t cutAcross = 0;
            const platform::Image tiled = planesDrawn(*compositor, scale, bands, &cutAcross);
            ASSERT_FALSE(tiled.isNull());
            EXPECT_GT(cutAcross, 0u) << bands << " bands: some of them are cut across";
            EXPECT_EQ(firstDifference(tiled, one), "") << bands << " bands cut across";
        }
    }
    compositor->teardown();
}

TEST(RenderOnWorkers, BandsAreCutAcrossOnlyWhereTallAndWhereNoPlaneReaches)
{
    using Tile = MNCompositorPlaneBands::Tile;
    using Extents = std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>;
    // Each row is tried with a width of 300 and an ideal height of 100. The number of pieces is
    // the band's height over the ideal one, rounded up: 300 rows give three pieces of 100 columns,
    // 130 rows give two of 150.
    const struct {
        const char* why;
        std::vector<int> edges;
        // Rows first, then columns. A plane at columns 90.5 to 104.2 blocks 88.5 to 106.2 with its
        // margin, so a cut at 100 goes to 107, which is nearer than 88. One at 180 to 230 blocks
        // 178 to 232, and the cut at 200 goes to 178, 22 columns away rather than 32.
        Extents planes;
        // In the order top, bottom, left, right; bottom and right are the first row and column no
        // longer inside.
        std::vector<Tile> tiles;
    } table[] = {
        {"bands of the ideal height stay whole", {0, 100, 200}, {}, {{0, 100, 0, 300}, {100, 200, 0, 300}}},
        {"a band three ideal bands tall, nothing in it: three across",
         {0, 300},
         {},
         {{0, 300, 0, 100}, {0, 300, 100, 200}, {0, 300, 200, 300}}},
        {"a band a little taller than ideal: two across",
         {0, 130},
         {},
         {{0, 130, 0, 150}, {0, 130, 150, 300}}},
        {"cuts move off the planes of the band and their margin of two pixels",
         {0, 300},
         {{{10, 290}, {90.5, 104.2}}, {{50, 60}, {180, 230}}},
         {{0, 300, 0, 107}, {0, 300, 107, 178}, {0, 300, 178, 300}}},
        {"planes of other bands do not hold a cut back",
         {0, 100, 400},
         {{{10, 90}, {95, 105}}, {{150, 380}, {190, 215}}},
         {{0, 100, 0, 300}, {100, 400, 0, 100}, {100, 400, 100, 188}, {100, 400, 188, 300}}},
        {"a plane across the whole width leaves the band whole", {0, 300}, {{{100, 120}, {-5, 305}}}, {{0, 300, 0, 300}}},
    };
    for (const auto& row : table)
        EXPECT_EQ(MNCompositorPlaneBands::tilesOfBands(row.edges, 300, 100, row.planes), row.tiles) << row.why;

    // Tiles that would leave a pixel undrawn or draw one twice are refused, and nothing is drawn.
    auto compositor = MNCompositor::create(0);
    auto context = compositor->newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(
        200, 100, MNBaseDrawingContext::kTypeCoreGraphics);
    ASSERT_TRUE(context);
    MNCompositor::beginDrawingToDrawingContext(context);
    int calls = 0;
    std::vector<Tile> drawn;
    // The tiles are drawn on several threads, so the shared list and the counter are changed under
    // the lock.
    std::mutex drawnLock;
    const auto record = [&](MNBaseDrawingContext&, const Tile& tile) {
        const std::lock_guard lock(drawnLock);
        ++calls;
        drawn.push_back(tile);
    };
    // Adding up areas would not catch all of these. The last row has two tiles of 50 by 200,
    // together 20000 pixels like the bitmap, yet both lie on its upper half. The empty tile adds
    // nothing to an otherwise exact cover and is refused all the same.
    const struct {
        const char* why;
        std::vector<Tile> tiles;
    } refused[] = {
        {"one tile", {{0, 100, 0, 200}}},
        {"a gap", {{0, 100, 0, 100}, {0, 100, 101, 200}}},
        {"an overlap", {{0, 100, 0, 101}, {0, 100, 100, 200}}},
        {"beyond the bitmap", {{0, 100, 0, 100}, {0, 100, 100, 201}}},
        {"an empty tile", {{0, 100, 0, 100}, {0, 100, 100, 200}, {50, 50, 0, 10}}},
        {"as large as the bitmap, not covering it", {{0, 50, 0, 200}, {0, 50, 0, 200}}},
    };
    for (const auto& row : refused)
        EXPECT_FALSE(MNCompositorPlaneBands::drawInTiles(*context, row.tiles, record)) << row.why;
    // A refusal comes before the first tile is drawn, so a caller can still draw the whole picture
    // in one pass.
    EXPECT_EQ(calls, 0);
    // An exact cover with uneven pieces: 40 rows of 200 columns, then 60 rows split into 50, 70
    // and 80 columns, which makes 8000 + 12000 = 20000 pixels.
    const std::vector<Tile> four{{0, 40, 0, 200}, {40, 100, 0, 50}, {40, 100, 50, 120}, {40, 100, 120, 200}};
    EXPECT_TRUE(MNCompositorPlaneBands::drawInTiles(*context, four, record));
    EXPECT_EQ(calls, 4);
    // Workers finish in any order, so the tiles are sorted by top and then left before they are
    // compared with the list given.
    std::sort(drawn.begin(), drawn.end(), [](const Tile& a, const Tile& b) {
        return std::tie(a.top, a.left) < std::tie(b.top, b.left);
    });
    EXPECT_EQ(drawn, four);
    MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    compositor->teardown();
}

TEST(RenderOnWorkers, TheCompositeOfAPictureIsDrawnInBandsOnWorkersWithTheBytesOfOneThread)
{
    const int threads = MNCompositorPlaneBands::threadsToUse();
    ASSERT_GT(threads, 1) << "a machine of one thread cannot show the difference";
    PlainCanvas holder(platform::Size(517, 389));
    fillWithBlendsClipsAndTranslucency(holder.canvas);
    for (const double scale : {1.37, 0.61}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // The limit to one thread lives inside the lambda and ends with it; declared in the loop
        // body it would also hold back the runs below. The check inside shows that threadsToUse
        // follows the limit.
        const platform::Image one = [&] {
            const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
            EXPECT_EQ(MNCompositorPlaneBands::threadsToUse(), 1) << "one thread draws the picture in one pass";
            return picturetest::renderCanvas(holder.canvas, 0, scale);
        }();
        ASSERT_FALSE(one.isNull());
        // Makes sure the runs really use bands. At scale 0.61 the 389 units come to some 237 rows,
        // so this would fail if the least height of a band were raised above 118.
        EXPECT_GT(MNCompositorPlaneBands::bandCountForRowsAndThreads(one.height(), threads), 1)
            << "all threads draw this picture in bands";
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(firstDifference(picturetest::renderCanvas(holder.canvas, 0, scale), one), "") << "run " << run;
    }
}

TEST(RenderOnWorkers, OnlyAWholeBitmapOfItsOwnIsDrawnInBands)
{
    auto compositor = MNCompositor::create(0);
    const auto count = [](int rows, int threads) { return MNCompositorPlaneBands::bandCountForRowsAndThreads(rows, threads); };
    // The number of bands is limited twice: by the threads, and by how many bands of the least
    // height fit into the rows. One row short of two such bands still gives one.
    EXPECT_EQ(count(1000, 1), 1) << "one thread draws in one pass";
    EXPECT_EQ(count(2 * MNCompositorPlaneBands::kMinimumRowsPerBand - 1, 8), 1) << "too few rows for two bands";
    EXPECT_EQ(count(2 * MNCompositorPlaneBands::kMinimumRowsPerBand, 8), 2);
    EXPECT_EQ(count(4000, 8), 8) << "no more bands than threads";

    // Edges move off rows that must stay whole, and give way when they cannot.
    using Edges = std::vector<int>;
    EXPECT_EQ(MNCompositorPlaneBands::bandEdges(400, 4, {}), (Edges{0, 100, 200, 300, 400}));
    EXPECT_EQ(MNCompositorPlaneBands::bandEdges(400, 4, {{90.5, 104.2}}), (Edges{0, 107, 200, 300, 400}))
        << "the nearest row clear of the range and its margin of two rows";
    // The range widens to 8 and 392. The edge at 100 moves to 8 and the one at 300 to 392; the one
    // at 200 finds no other row, so it falls together with one of them and is dropped.
    EXPECT_EQ(MNCompositorPlaneBands::bandEdges(400, 4, {{10, 390}}), (Edges{0, 8, 392, 400}))
        << "only above and below the range";
    EXPECT_EQ(MNCompositorPlaneBands::bandEdges(400, 4, {{-3, 403}}), (Edges{0, 400})) << "nowhere to cut";
    // The first range blocks 148 to 262, so the edge at 200 goes to 148, 52 rows away rather than
    // 62. The second ends at 22 with its margin and leaves the edge at 100 where it was.
    EXPECT_EQ(MNCompositorPlaneBands::bandEdges(400, 4, {{150, 260}, {-5, 20}}), (Edges{0, 100, 148, 300, 400}));

    int calls = 0;
    std::vector<std::pair<int, int>> bandsDrawn;
    std::mutex bandsLock;
    const auto drawAll = [&](MNBaseDrawingContext&, int top, int bottom) {
        // Called from the workers, so the count and the list are guarded.
        const std::lock_guard lock(bandsLock);
        ++calls;
        bandsDrawn.emplace_back(top, bottom);
    };
    const Edges four{0, 50, 100, 150, 200};
    auto context = compositor->newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(
        200, 200, MNBaseDrawingContext::kTypeCoreGraphics);
    ASSERT_TRUE(context);
    EXPECT_FALSE(MNCompositorPlaneBands::drawInBands(*context, four, drawAll)) << "before the drawing begins, no bitmap";
    MNCompositor::beginDrawingToDrawingContext(context);
    // These three are refused by their edges alone: they must rise strictly, make at least two
    // bands and end at the last row.
    EXPECT_FALSE(MNCompositorPlaneBands::drawInBands(*context, {0, 200}, drawAll)) << "one band";
    EXPECT_FALSE(MNCompositorPlaneBands::drawInBands(*context, {0, 100, 100, 200}, drawAll)) << "an empty band";
    EXPECT_FALSE(MNCompositorPlaneBands::drawInBands(*context, {0, 100, 150}, drawAll)) << "rows left out";
    auto* cairo = dynamic_cast<MNBaseCoreGraphicsDrawingContext*>(context.get());
    ASSERT_NE(cairo, nullptr);
    // A clip of the caller's own would be lost on the bands' fresh contexts.
    cairo->coreGraphicsContext()->saveGState();
    // The clip is wrapped in a saved state, so that after restoring it the same context is free of
    // it and can be drawn in bands below.
    cairo->coreGraphicsContext()->clipToRect(Rect(10, 10, 50, 50));
    EXPECT_FALSE(MNCompositorPlaneBands::drawInBands(*context, four, drawAll));
    cairo->coreGraphicsContext()->restoreGState();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(MNCompositorPlaneBands::drawInBands(*context, four, drawAll));
    EXPECT_EQ(calls, 4);
    // The bands may finish in any order; sorting makes the list comparable.
    std::sort(bandsDrawn.begin(), bandsDrawn.end());
    EXPECT_EQ(bandsDrawn, (std::vector<std::pair<int, int>>{{0, 50}, {50, 100}, {100, 150}, {150, 200}}));
    MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    compositor->teardown();
}

namespace {

// The planes drawn over `rect` at `scale` into a bitmap made here, as a caller's context: every
// plane is drawn, whether it reaches the bitmap or not.
platform::Image everyPlaneDrawnOver(MNCompositor& compositor, const MNCompositor::PlaneList& planes, const Rect& rect,
                                    double scale)
{
    // Rounded up, unlike in planesDrawn, and through float first: 100 times 1.1 is a hair above
    // 110 in double and would round up to 111, while as a float it is 110. The test below sizes
    // its bitmap by the same expression.
    auto context = compositor.newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(
        std::int64_t(std::ceil(float(rect.size.width * scale))), std::int64_t(std::ceil(float(rect.size.height * scale))),
        MNBaseDrawingContext::kTypeCoreGraphics);
    if (!context)
        return {};
    MNCompositor::beginDrawingToDrawingContext(context);
    // The background is the same colour that the test gives to the composite. It fills the picture
    // even where no plane reaches, so both must use it for the bytes to agree.
    compositor
        .drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
            planes, true, rect, platform::Color::rgb(0.9, 0.9, 0.85, 1), *context, false, scale, false);
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

} // namespace

// A see-through's backdrop is a picture of a few tiles composited from every plane below it: the
// composite into its own bitmap leaves out the planes that cannot reach the bitmap. Rects cut
// through shapes, shadows, blend modes and clips at fractional positions and scales, reach past
// the canvas's edge or lie wholly beside it; the bytes are those of drawing every plane.
TEST(RenderOnWorkers, APictureOfPartOfTheCanvasLeavesOutOnlyPlanesThatCannotReachIt)
{
    // A part of the canvas in canvas units and the scale it is drawn at. The rect may lie partly
    // or wholly outside the canvas.
    struct Area {
        Rect rect;
        double scale;
    };
    const std::vector<std::pair<std::size_t, std::vector<Area>>> canvases = {
        // The gallery (case 0) and the blend modes, clips and translucency (case 4).
        {0, {{Rect(37.5, 41.25, 90, 70), 1.37}, {Rect(200, 150, 260, 75), 2}, {Rect(-30, -20, 80, 60), 1},
             {Rect(655, 520, 140, 95), 0.83}, {Rect(1090, 900, 50, 50), 2}, {Rect(3000, 3000, 40, 40), 1}}},
        {4, {{Rect(11.3, 7.7, 120, 96), 1.37}, {Rect(250, 180, 300, 250), 2}, {Rect(100.5, 300.25, 64, 20), 3},
             {Rect(-50, 200, 75, 60), 0.61}}},
    };
    const auto allCases = cases();
    for (const auto& [index, areas] : canvases) {
        SCOPED_TRACE(allCases[index].name);
        std::vector<std::shared_ptr<void>> keep;
        const auto canvas = allCases[index].make(keep);
        auto compositor = MNCompositor::create(canvas, nullptr, 0);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = compositor->visiblePlanesOfObjects(std::nullopt);
        // With few planes there might be none to leave out, and the comparison would say little.
        ASSERT_GT(planes.size(), 20u);
        for (const auto& area : areas) {
            SCOPED_TRACE("rect " + std::to_string(area.rect.origin.x) + ", " + std::to_string(area.rect.origin.y) + " at " +
                         std::to_string(area.scale));
            // Counts the planes that can touch the picture, with the bitmap's size rounded as in
            // everyPlaneDrawnOver. At least one plane must miss it, or leaving planes out would
            // not be tried at all.
            std::size_t reaching = 0;
            for (const auto& plane : planes)
                reaching += MNCompositorPlaneBands::reachMeetsBitmap(
                    MNCompositorPlaneBands::reachOfPlane(plane, area.scale), area.rect, area.scale,
                    int(std::ceil(float(area.rect.size.width * area.scale))),
                    int(std::ceil(float(area.rect.size.height * area.scale))));
            EXPECT_LT(reaching, planes.size()) << "some planes lie beside the picture";
            const platform::Image every = everyPlaneDrawnOver(*compositor, planes, area.rect, area.scale);
            // Given the complete list of planes, so that the choice of which to skip is the
            // composite's own. A plane wrongly skipped shows up as a difference from `every`.
            auto composite = compositor->
                compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    planes, area.rect, platform::Color::rgb(0.9, 0.9, 0.85, 1), area.scale, MNCompositor::kContextTypeAutomatic);
            ASSERT_TRUE(composite);
            ASSERT_FALSE(every.isNull());
            EXPECT_EQ(firstDifference(composite->createCGImageRef().convertedToBGRA(), every), "");
        }
        compositor->teardown();
    }
}

TEST(RenderOnWorkers, AReachMeetsABitmapWithinTwoPixelsOfItsEdges)
{
    // A bitmap of 100 x 50 pixels showing (10, 20, 50, 25) at scale 2.
    const Rect shown(10, 20, 50, 25);
    // Sets nothing but the bounds of the reach, so the answers below depend on the rectangle
    // alone.
    const auto meets = [&](const Rect& bounds) {
        MNCompositorPlaneBands::Reach reach;
        reach.bounds = bounds;
        return MNCompositorPlaneBands::reachMeetsBitmap(reach, shown, 2, 100, 50);
    };
    // At scale 2 the margin of two pixels is one canvas unit, so bounds meet the bitmap from 9 to
    // 61 across and 19 to 46 upwards. Bounds ending at 9.2 are 0.8 units away, 1.6 pixels, and
    // count; those ending at 8.9 are 2.2 pixels away and do not.
    const struct {
        Rect bounds;
        bool meets;
        const char* why;
    } table[] = {
        {Rect(20, 30, 5, 5), true, "inside"},
        {Rect(0, 0, 100, 100), true, "all round it"},
        {Rect(0, 30, 9.2, 5), true, "1.6 pixels to the left"},
        {Rect(0, 30, 8.9, 5), false, "2.2 pixels to the left"},
        {Rect(60.9, 30, 5, 5), true, "1.8 pixels to the right"},
        {Rect(61.1, 30, 5, 5), false, "2.2 pixels to the right"},
        {Rect(20, 45.9, 5, 5), true, "1.8 pixels above"},
        {Rect(20, 46.2, 5, 5), false, "2.4 pixels above"},
        {Rect(20, 0, 5, 19.2), true, "1.6 pixels below"},
        {Rect(20, 0, 5, 18.9), false, "2.2 pixels below"},
        {Rect(500, 500, 5, 5), false, "far away"},
        {Rect::null(), true, "no rect: may touch anything"},
        {Rect(std::nan(""), 0, 5, 5), true, "not a number: may touch anything"},
    };
    // The last two rows fix the answer for bounds that say nothing. Comparisons with a value that
    // is not a number are false, so the check must be put so that this means "meets": drawing a
    // plane needlessly costs time, while skipping one changes the picture.
    for (const auto& row : table)
        EXPECT_EQ(meets(row.bounds), row.meets) << row.why;
}
