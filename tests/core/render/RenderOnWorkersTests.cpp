// Representations rendered side by side on workers draw exactly what one thread draws: the
// same bytes, on canvases that reach every way a wave can share state (every filter class of
// the catalogue, groups rendered in later waves than their members, copies of one root under
// instances, one style shared by many shapes, see-through blurs that read what lies below,
// decorations laid from seeds). And the per-thread command buffers that keep the workers'
// GPU work apart.

#include "tests/core/filters/FilterGallery.h"
#include "tests/core/render/CompositorTestSupport.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include "core/compositor/MNCompositorThreadCommandBufferScope.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/gpu/CommandBuffer.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace compositortest;
using platform::Rect;

namespace {

constexpr double kScale = 2;

platform::Image renderedOnAllThreads(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    return picturetest::renderCanvas(canvas, 0, kScale);
}

platform::Image renderedOnOneThread(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    return picturetest::renderCanvas(canvas, 0, kScale);
}

// The first row and column where the two pictures differ, or "" when every byte agrees.
std::string firstDifference(const platform::Image& a, const platform::Image& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    const std::size_t row = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        if (std::memcmp(p, q, row) == 0)
            continue;
        std::size_t x = 0;
        while (p[x] == q[x])
            ++x;
        return "row " + std::to_string(y) + ", pixel " + std::to_string(x / 4);
    }
    return "";
}

double paintedShare(const platform::Image& image)
{
    std::size_t painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow();
        for (int x = 0; x < image.width(); ++x)
            painted += p[4 * x + 3] != 0;
    }
    return double(painted) / (double(image.width()) * image.height());
}

// A holder for canvases that are not the gallery: undo steps are cleared and the canvas torn
// down at the end, as a closing document does.
struct PlainCanvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    explicit PlainCanvas(platform::Size size)
    {
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->setSize(size);
    }
    ~PlainCanvas()
    {
        undo->removeAllActions();
        canvas->teardown();
    }
};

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
    std::size_t next = 0;
    for (int g = 0; g < 12; ++g) {
        auto group = MNGroupObject::create(canvas);
        const double left = 10 + (g % 6) * 108;
        const double bottom = 10 + (g / 6) * 160;
        for (int m = 0; m < 3; ++m) {
            auto star = makeShape<MNStarObject>(canvas, Rect(left + m * 20, bottom + m * 36, 56, 56), false);
            group->addSubObject(star);
            filtergallery::addWithDefaults(star, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
            filtergallery::addWithDefaults(star, catalogueFilter(next++ * 7));
        }
        canvas->addObject(group);
        filtergallery::addWithDefaults(group, catalogueFilter(next++ * 7));
        if (g % 2 == 0)
            group->setOpacity(0.6f);
        else
            group->setBlendMode(2);
    }
}

struct Case {
    const char* name;
    // Builds the canvas into the holder and returns it.
    std::function<std::shared_ptr<MNObjectsContainer>(std::vector<std::shared_ptr<void>>& keep)> make;
};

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
             auto root = makeShape<MNEllipseObject>(canvas, Rect(20, 20, 90, 70));
             filtergallery::addWithDefaults(root, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
             filtergallery::addWithDefaults(root, MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>());
             for (int i = 0; i < 8; ++i) {
                 auto instance = std::make_shared<MNInstanceObject>();
                 instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                 place(instance, Rect(130 + (i % 4) * 90, 30 + (i / 4) * 130, 70 + i * 4, 60));
                 canvas->addObject(instance);
                 EXPECT_TRUE(instance->setRootObjectOfInstance(root));
                 if (i == 3)
                     filtergallery::addWithDefaults(instance, catalogueFilter(11));
             }
             return canvas;
         }},
        {"one shared style of a fill, a catalogue filter and grass on many shapes",
         [](auto& keep) {
             auto holder = std::make_shared<PlainCanvas>(platform::Size(640, 320));
             keep.push_back(holder);
             const auto& canvas = holder->canvas;
             auto first = makeShape<MNStarObject>(canvas, Rect(20, 20, 60, 60));
             auto style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
             filtergallery::addWithDefaults(first, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
             filtergallery::addWithDefaults(first, catalogueFilter(20));
             filtergallery::addWithDefaults(first, MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>());
             for (int i = 1; i < 16; ++i) {
                 auto other = makeShape<MNStarObject>(canvas, Rect(20 + (i % 8) * 76, 20 + (i / 8) * 150, 50 + i, 60));
                 other->setFilterCollection(style);
             }
             // Private styles in between, so the shared ones are not alone in their wave.
             for (int i = 0; i < 6; ++i) {
                 auto own = makeShape<MNRectObject>(canvas, Rect(40 + i * 100, 110, 40, 30));
                 filtergallery::addWithDefaults(own, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
                 filtergallery::addWithDefaults(own, catalogueFilter(i * 13 + 3));
             }
             return canvas;
         }},
    };
}

} // namespace

TEST(RenderOnWorkers, EveryCanvasDrawsTheSameBytesOnAllThreadsAsOnOne)
{
    ASSERT_GT(tbb::info::default_concurrency(), 1) << "a machine of one thread cannot show the difference";
    std::vector<platform::Image> sheet;
    for (const auto& testCase : cases()) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::shared_ptr<void>> keep;
        const auto canvas = testCase.make(keep);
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
    picturetest::writeForALook(picturetest::sheetOf(sheet, picturetest::SheetLayout::Stacked),
                               mondrel::test::picturePath("mondrel-render-on-workers.png"));
}

TEST(RenderOnWorkers, AThreadScopeHasABufferOfItsOwnAndLeavesOtherCompositorsTheirs)
{
    Scene first;
    Scene second;
    auto& a = *first.compositor;
    auto& b = *second.compositor;
    const auto passBuffer = a.commandBufferForRebuildRender();
    ASSERT_TRUE(passBuffer) << "the device's queue makes buffers";
    std::shared_ptr<platform::gpu::CommandBuffer> scoped;
    {
        const MNCompositorThreadCommandBufferScope own(a);
        scoped = a.commandBufferForRebuildRender();
        ASSERT_TRUE(scoped);
        EXPECT_NE(scoped, passBuffer);
        EXPECT_EQ(a.commandBufferForRebuildRender(), scoped) << "one buffer for the scope's whole life";
        {
            // Another compositor's scope inside: it has its own, and hides this one's from it.
            const MNCompositorThreadCommandBufferScope inner(b);
            const auto innerBuffer = b.commandBufferForRebuildRender();
            EXPECT_NE(innerBuffer, scoped);
            EXPECT_NE(innerBuffer, passBuffer);
            EXPECT_EQ(a.commandBufferForRebuildRender(), passBuffer) << "only the innermost scope counts";
        }
        EXPECT_EQ(a.commandBufferForRebuildRender(), scoped) << "the outer scope is back";
        // Renewing commits the scope's buffer and starts another, leaving the pass's alone.
        a.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        EXPECT_EQ(scoped->status(), platform::gpu::CommandBufferStatus::Completed);
        scoped = a.commandBufferForRebuildRender();
        EXPECT_EQ(passBuffer->status(), platform::gpu::CommandBufferStatus::NotEnqueued);
    }
    EXPECT_EQ(scoped->status(), platform::gpu::CommandBufferStatus::Completed)
        << "work recorded in a scope and never taken is committed when it ends";
    EXPECT_EQ(a.takeCommandBufferForRebuildRender(), passBuffer);

    // On another thread the pass's buffer is not the scope's either.
    const MNCompositorThreadCommandBufferScope own(a);
    const auto here = a.commandBufferForRebuildRender();
    std::shared_ptr<platform::gpu::CommandBuffer> there;
    std::thread([&] { there = a.commandBufferForRebuildRender(); }).join();
    EXPECT_NE(here, there);
    a.takeCommandBufferForRebuildRender();
}
