/*
 * Checks what the context provider hands out: size limits, cached objects, library functions,
 * heaps, textures and drawing contexts. Much of this hangs on one process-wide device, so the
 * tests that change it run in a fixture that swaps in a named device with a chosen memory budget.
 * The name decides the quirks and whether a temporary heap exists, while the budget sets that
 * heap's size and the scale of the memory pressure. Object caches belong to a provider instance,
 * whereas functions, heaps and textures are reached through static calls.
 */
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContext.h"
#include "core/render/MNDrawingContextProviderMetalHeap.h"

#include "RenderTestSupport.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/Heap.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

namespace {

using platform::gpu::PixelFormat;
using platform::gpu::StorageMode;
using platform::gpu::TextureType;

// Puts a device of its own in place for one test and the previous one back afterwards.
class ProviderDevice : public ::testing::Test
{
protected:
    // The device is read before the test body can replace it, which lets a test end with any
    // device in place, even null.
    void SetUp() override { m_previous = MNDrawingContextProvider::metalDevice(); }
    void TearDown() override { MNDrawingContextProvider::setMetalDevice(m_previous); }

    // The budget is in bytes. It feeds both the temporary heap, which gets a quarter of it, and
    // the divisor of the memory pressure.
    std::shared_ptr<platform::gpu::Device> use(const std::string& name, std::uint64_t budget)
    {
        auto device = platform::gpu::Device::create(name, budget);
        MNDrawingContextProvider::setMetalDevice(device);
        return device;
    }

    // Makes a square, single-sample texture with 4 bytes per pixel, so its pixels take side × side
    // × 4 bytes: 160000 for a side of 200. With nullopt as heap the request goes straight to the
    // device.
    static std::shared_ptr<platform::gpu::Texture> texture(std::uint32_t side, StorageMode mode,
                                                           std::optional<std::string> heap)
    {
        return MNDrawingContextProvider::
            createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
                TextureType::Type2D, side, side, PixelFormat::BGRA8Unorm, 1, mode, 7, heap);
    }

private:
    std::shared_ptr<platform::gpu::Device> m_previous;
};

} // namespace

TEST(DrawingContextProvider, MaximumContextSizePerType)
{
    struct Case
    {
        std::int32_t type;
        double side;
    };
    // Only type 1 has the smaller limit of 16368; the negative number shows that a type outside
    // the small range gets 65536 like 0 and 2.
    for (const Case& c : {Case{0, 65536}, Case{1, 16368}, Case{2, 65536}, Case{-256, 65536}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MNDrawingContextProvider::maximumDrawingContextSizeForType(c.type),
                  platform::Size(c.side, c.side));
    }
}

TEST(DrawingContextProvider, ObjectCacheKeepsEarlierValuesAgainstNullAndReplacesOtherwise)
{
    auto provider = MNDrawingContextProvider::create();
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    EXPECT_EQ(provider->getCachedObjectForKey(7), nullptr);
    provider->setCachedObjectForKey(first, 7);
    // Storing null is not a way to remove an entry: key 7 still answers with the first object
    // afterwards.
    provider->setCachedObjectForKey(nullptr, 7);
    EXPECT_EQ(provider->cachedObjectForKey<int>(7), first);
    provider->setCachedObjectForKey(second, 7);
    EXPECT_EQ(provider->cachedObjectForKey<int>(7), second);
    EXPECT_EQ(provider->getCachedObjectForKey(8), nullptr);

    // Torn down while drawing calls are available, the cache lets its objects go.
    std::weak_ptr<int> watch = second;
    // The test gives up its own reference here, which leaves the cache as the last owner.
    // Otherwise the weak pointer could not expire and would say nothing about the teardown.
    second.reset();
    provider->teardown();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(provider->getCachedObjectForKey(7), nullptr);
}

TEST(DrawingContextProvider, FunctionsAreMadeOncePerNameAndUnknownNamesAreNotCached)
{
    // Functions are remembered for the whole process: each run of this test asks for names of its own.
    static int run = 0;
    const std::string suffix = std::to_string(run++);
    const std::string name = "drawingContextProviderTestFunction" + suffix;
    platform::gpu::Library::defaultLibrary().addFunction(
        platform::gpu::Function::makeKernel(name, [](const auto&, const auto&) {}));
    auto first = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(name);
    ASSERT_TRUE(first);
    // Replacing the library's function does not reach callers: the first one is kept.
    platform::gpu::Library::defaultLibrary().addFunction(
        platform::gpu::Function::makeKernel(name, [](const auto&, const auto&) {}));
    EXPECT_EQ(MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(name), first);
    // Only the library forgets the name here. It is global, so each test function is taken out
    // again once it has served.
    platform::gpu::Library::defaultLibrary().removeFunction(name);

    const std::string later = "drawingContextProviderTestFunctionAddedLater" + suffix;
    // This lookup comes before the function is added on purpose. If the null answer were
    // remembered, the same lookup after the addition would fail too.
    EXPECT_EQ(MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(later), nullptr);
    platform::gpu::Library::defaultLibrary().addFunction(
        platform::gpu::Function::makeKernel(later, [](const auto&, const auto&) {}));
    EXPECT_TRUE(MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(later));
    platform::gpu::Library::defaultLibrary().removeFunction(later);
    EXPECT_EQ(MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(""), nullptr);
}

TEST_F(ProviderDevice, QuirksAndTheTemporaryHeapFollowTheDeviceName)
{
    struct Case
    {
        const char* name;
        bool apple, intel, nvidia, r8, heap;
        std::int64_t vertexLimit;
    };
    // The last two rows differ by a single trailing letter, yet only the first has the R8 quirk,
    // so a plain prefix match on the name would be wrong. The Apple and Intel rows are the ones
    // without a temporary heap, and the NVIDIA row alone has a vertex buffer limit; 0 stands for
    // the others.
    const Case cases[] = {
        {"CPU", false, false, false, false, true, 0},
        {"Apple M1", true, false, false, false, false, 0},
        {"Intel Iris", false, true, false, false, false, 0},
        {"NVIDIA GeForce", false, false, true, false, true, 65536},
        {"AMD Radeon R9 M290X", false, false, false, true, true, 0},
        {"AMD Radeon R9 M290XT", false, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each row also has to bring new heaps: the rows without a heap must not
        // see the one made for the row before.
        auto device = use(c.name, 1 << 24);
        EXPECT_EQ(MNDrawingContextProvider::isAppleDevice(), c.apple);
        EXPECT_EQ(MNDrawingContextProvider::isIntelGMADevice(), c.intel);
        EXPECT_EQ(MNDrawingContextProvider::isNvidiaDevice(), c.nvidia);
        EXPECT_EQ(
            MNDrawingContextProvider::isDeviceThatDoesNotSupportR8TexturesBelow32kbIfSampleCountIsMoreThan1(),
            c.r8);
        EXPECT_EQ(MNDrawingContextProvider::maximumBytesLengthOfVertexBuffers(), c.vertexLimit);
        EXPECT_FALSE(MNDrawingContextProvider::hasLowPowerDeviceAndRealGPU());
        EXPECT_TRUE(MNDrawingContextProvider::sharedMetalCommandQueue());
        auto heap = MNDrawingContextProvider::heapForIdentifier("temporaryTextures");
        // Compares presence with the table before the heap is used; where none is expected, null
        // is the right answer and the size checks are skipped.
        ASSERT_EQ(heap != nullptr, c.heap);
        if (heap) {
            EXPECT_EQ(heap->identifier(), "temporaryTextures");
            // A quarter of the budget: 16777216 / 4 = 4194304 bytes.
            EXPECT_EQ(heap->metalHeap()->size(), (1u << 24) / 4);
        }
    }
}

TEST_F(ProviderDevice, TexturesComeFromTheHeapUntilItIsFullThenFromTheDevice)
{
    rendertest::LogCapture log;
    use("CPU", 1 << 20); // a heap of 256 KiB
    // The pixels take 200 × 200 × 4 = 160000 bytes, which fits into the 262144 of the heap.
    auto fromHeap = texture(200, StorageMode::Private, "temporaryTextures");
    ASSERT_TRUE(fromHeap);
    EXPECT_TRUE(fromHeap->isFromHeap());
    EXPECT_FALSE(log.contains("is full"));

    // The first texture is still held, so a second of the same size would need 320000 bytes in
    // all. The request still succeeds, but from the device, and the log tells of it.
    auto overflow = texture(200, StorageMode::Private, "temporaryTextures");
    ASSERT_TRUE(overflow);
    EXPECT_FALSE(overflow->isFromHeap());
    EXPECT_TRUE(log.contains("Heap temporaryTextures is full"));

    // At 8 × 8 × 4 = 256 bytes this one would fit into what is left of the heap. It goes to the
    // device because of its storage mode, not for lack of room.
    auto managed = texture(8, StorageMode::Managed, "temporaryTextures");
    ASSERT_TRUE(managed);
    EXPECT_FALSE(managed->isFromHeap());
    EXPECT_TRUE(log.contains("Trying to request texture from heap with storage mode != private"));

    // An unknown heap and no heap at all both go to the device without a word.
    const auto before = log.lines().size();
    EXPECT_FALSE(texture(8, StorageMode::Private, "noSuchHeap")->isFromHeap());
    EXPECT_FALSE(texture(8, StorageMode::Private, std::nullopt)->isFromHeap());
    EXPECT_EQ(log.lines().size(), before);

    // Named heaps are made once.
    MNDrawingContextProvider::createHeapForIdentifierWithSize("second", 4096);
    auto second = MNDrawingContextProvider::heapForIdentifier("second");
    // Asking again under a known identifier leaves the existing heap alone, and the new size is
    // ignored: it stays at 4096, not 8192.
    MNDrawingContextProvider::createHeapForIdentifierWithSize("second", 8192);
    EXPECT_EQ(MNDrawingContextProvider::heapForIdentifier("second"), second);
    EXPECT_EQ(second->metalHeap()->size(), 4096u);
}

TEST_F(ProviderDevice, MemoryPressureIsAllocatedBytesOverTheBudget)
{
    use("CPU", 1 << 20);
    EXPECT_DOUBLE_EQ(MNDrawingContextProvider::gpuMemoryPressure(), 0.0);
    // 256 × 256 × 4 = 262144 bytes out of 1048576 gives 0.25. The texture has to stay alive until
    // the pressure is read, since the figure is about memory currently allocated.
    auto held = texture(256, StorageMode::Managed, std::nullopt); // 256 KiB
    ASSERT_TRUE(held);
    EXPECT_DOUBLE_EQ(MNDrawingContextProvider::gpuMemoryPressure(), 0.25);

    // Without a device the calls answer with 0.0 or null instead of failing, so callers have to
    // check the texture and the queue they get.
    MNDrawingContextProvider::setMetalDevice(nullptr);
    EXPECT_DOUBLE_EQ(MNDrawingContextProvider::gpuMemoryPressure(), 0.0);
    EXPECT_EQ(texture(8, StorageMode::Managed, std::nullopt), nullptr);
    EXPECT_EQ(MNDrawingContextProvider::sharedMetalCommandQueue(), nullptr);
}

TEST(DrawingContextProvider, AcceleratedFactoriesMakeTextureAndViewContexts)
{
    auto provider = MNDrawingContextProvider::create();
    auto texture = provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        10, 10, 1);
    ASSERT_NE(std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(texture), nullptr);
    EXPECT_EQ(texture->type(), MNBaseDrawingContext::kTypeAccelerated);
    EXPECT_EQ(texture->contextProvider(), provider);
    auto view = provider->newDrawingContextForMTKView();
    ASSERT_NE(std::dynamic_pointer_cast<MNMTKViewMetalDrawingContext>(view), nullptr);
    // A view context starts without a size, unlike the texture context, which is given 10 by 10
    // when it is made.
    EXPECT_EQ(view->width(), 0);
    texture->teardown();
    view->teardown();
}
