/*
 * Holds one picture in turn as a pixel image, a filter image, a bitmap context and a device
 * texture, and checks that pixels, size and content number come through. The helpers build a
 * picture whose corners differ, so a flip or a lost alpha shows, and name the forms a descriptor
 * holds at a given moment. Other tests cover waiting for device work, copies that share storage
 * until someone writes, size limits, and what is returned and logged when there is nothing to
 * convert. The last test compares byte addresses as well as pixels, to prove that storage moves
 * between forms without a copy and without changing what was handed out earlier.
 */
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNPreexistingImageDescriptorCoreGraphicsDrawingContext.h"

#include "RenderTestSupport.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/imaging/Filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using platform::Color;
using platform::Image;
using platform::Rect;
using platform::Size;
using rendertest::bgraAt;
using rendertest::BGRANear;

namespace {

// A 4 x 2 picture that tells left from right and top from bottom: red in the top-left pixel,
// blue in the bottom-right one, half-transparent green elsewhere (premultiplied).
Image orientedPicture()
{
    // Indexed as row, column, channel with the top row first, whereas bgraAt counts y from the
    // bottom. Red in row 0 is therefore read at y = 1.
    std::uint8_t bytes[2][4][4];
    for (auto& row : bytes)
        for (auto& pixel : row) {
            pixel[0] = 0;
            pixel[1] = 128;
            pixel[2] = 0;
            pixel[3] = 128;
        }
    const std::uint8_t red[4] = {0, 0, 255, 255};
    const std::uint8_t blue[4] = {255, 0, 0, 255};
    std::memcpy(bytes[0][0], red, 4);  // top row, first pixel
    std::memcpy(bytes[1][3], blue, 4); // bottom row, last pixel
    return Image::createBGRAFromBytes(bytes, 4, 2);
}

// Three pixels are enough: a flip or mirror moves red or blue away from its corner, and the green
// one shows alpha applied twice (64) or taken out (255). A failed ASSERT leaves this helper but
// not the test that called it.
void expectOrientedPicture(const Image& image)
{
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(image.height(), 2);
    EXPECT_THAT(bgraAt(image, 0, 1), BGRANear(0, 0, 255, 255)); // top left (y up)
    EXPECT_THAT(bgraAt(image, 3, 0), BGRANear(255, 0, 0, 255)); // bottom right
    EXPECT_THAT(bgraAt(image, 1, 0), BGRANear(0, 128, 0, 128));
}

std::shared_ptr<platform::gpu::Texture> newTexture(std::uint32_t width, std::uint32_t height)
{
    auto descriptor =
        platform::gpu::TextureDescriptor::texture2D(platform::gpu::PixelFormat::BGRA8Unorm, width, height);
    descriptor.usage = 7;
    return MNDrawingContextProvider::metalDevice()->newTexture(descriptor);
}

// The image must already be four-byte BGRA, because the bytes go unconverted into a BGRA8 texture.
// The image's own bytesPerRow is passed, so padded rows are read correctly.
std::shared_ptr<platform::gpu::Texture> textureOf(const Image& image)
{
    auto texture = newTexture(image.width(), image.height());
    texture->replaceRegion(platform::gpu::Region::make2D(0, 0, image.width(), image.height()), 0,
                           image.data(), image.bytesPerRow());
    return texture;
}

// The cast keeps null as null, so a refused copy can still be tested for by the caller.
std::shared_ptr<MNImageDescriptor> copyOf(const std::shared_ptr<MNImageDescriptor>& descriptor)
{
    return std::static_pointer_cast<MNImageDescriptor>(descriptor->copy());
}

// Which forms a descriptor holds, as a short word: i(mage) f(ilter) c(ontext) t(exture).
std::string forms(const MNImageDescriptor& d)
{
    // The letters are added in a fixed order, so a descriptor holding both an image and a texture
    // gives "it". Comparing with a single letter therefore also proves that the other forms are
    // gone. The plain getters are used because the create calls may convert the descriptor.
    std::string s;
    if (!d.imageRef().isNull())
        s += 'i';
    if (!d.ciImage().isNull())
        s += 'f';
    if (d.contextRef())
        s += 'c';
    if (d.metalTexture())
        s += 't';
    return s;
}

} // namespace

TEST(ImageDescriptor, EveryConversionPathKeepsThePictureAndOnlyTheTargetForm)
{
    const Image picture = orientedPicture();
    using Step = std::function<void(MNImageDescriptor&)>;
    const Step toImage = [](MNImageDescriptor& d) { d.convertToInternalCGImage(); };
    const Step toFilter = [](MNImageDescriptor& d) { d.convertToInternalCIImage(); };
    const Step toTexture = [](MNImageDescriptor& d) {
        d.convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            nullptr, nullptr);
    };
    // Asking for access is what makes the bitmap context, and it has to be paired with the end
    // call even though nothing is drawn.
    const Step toContext = [](MNImageDescriptor& d) {
        ASSERT_TRUE(d.beginAccessingCGContext());
        d.endAccessingCGContext();
    };
    struct Case
    {
        const char* name;
        std::vector<std::pair<Step, const char*>> steps;
    };
    // Each step is paired with the form expected right after it. The paths all start from a pixel
    // image and end in one, and between them enter the filter, texture and context forms from more
    // than one other form.
    const Case cases[] = {
        {"image, filter, image", {{toFilter, "f"}, {toImage, "i"}}},
        {"image, texture, image", {{toTexture, "t"}, {toImage, "i"}}},
        {"image, texture, filter, image", {{toTexture, "t"}, {toFilter, "f"}, {toImage, "i"}}},
        {"image, filter, texture, context, image",
         {{toFilter, "f"}, {toTexture, "t"}, {toContext, "c"}, {toImage, "i"}}},
        {"image, context, filter, context, texture, image",
         {{toContext, "c"}, {toFilter, "f"}, {toContext, "c"}, {toTexture, "t"}, {toImage, "i"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = MNImageDescriptor::initWithCGImageRef(picture);
        EXPECT_EQ(d->size(), Size(4, 2));
        for (const auto& [step, expected] : c.steps) {
            step(*d);
            EXPECT_EQ(forms(*d), expected);
            EXPECT_EQ(d->size(), Size(4, 2));
        }
        // The pixels are read after the last step, since createCGImageRef can itself change the
        // form and would cut a path short.
        expectOrientedPicture(d->createCGImageRef());
    }
}

TEST(ImageDescriptor, ATextureReadAsAnImageWaitsForItsCommandBufferAndKeepsOnlyTheImage)
{
    auto texture = newTexture(2, 2);
    // Starts fully transparent, so a read that did not wait would find alpha 0 instead of the 255
    // painted by the handler.
    texture->fill({0, 0, 0, 0});
    auto commandBuffer = MNDrawingContextProvider::sharedMetalCommandQueue()->commandBuffer();
    std::atomic<bool> release{false};
    // The "device work" paints the texture only once it is let go.
    commandBuffer->addScheduledHandler([&](platform::gpu::CommandBuffer&) {
        // Holds the device work back until the test lets it go. The handler uses locals by
        // reference, so both threads must be joined before the test returns.
        while (!release)
            std::this_thread::yield();
        texture->fill({1, 1, 1, 1});
    });
    auto descriptor =
        MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
            texture, commandBuffer);
    EXPECT_EQ(descriptor->size(), Size(2, 2));
    EXPECT_EQ(descriptor->colorSpaceRef(), platform::ColorSpace::GenericRGB);

    // Committing gets a thread of its own because the handler spins until release is set. If
    // commit ran the handler on the test's thread, the line that sets release would never be
    // reached.
    std::thread device([&] { commandBuffer->commit(); });
    // The reader may start only once the buffer is committed. A buffer that was never enqueued is
    // read without waiting, as the next test shows, and that would defeat this one.
    while (commandBuffer->status() < platform::gpu::CommandBufferStatus::Committed)
        std::this_thread::yield();
    Image image;
    std::thread reader([&] { image = descriptor->createCGImageRef(); });
    // The reader may or may not have begun to wait by now; the result has to be the same in both
    // cases.
    release = true;
    // The join also makes the reader's write to image visible here, so image must not be touched
    // before it.
    reader.join();
    device.join();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(bgraAt(image, 1, 1)[3], 255);
    EXPECT_EQ(forms(*descriptor), "i");
    // Once the pixels are in an image there is nothing left to wait for, and the descriptor lets
    // go of the command buffer.
    EXPECT_EQ(descriptor->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes(), nullptr);
}

TEST(ImageDescriptor, ATextureWhoseCommandBufferWasNeverEnqueuedIsReadWithoutWaiting)
{
    rendertest::LogCapture log;
    auto texture = newTexture(1, 1);
    // This buffer is never committed, so waiting for it would never end. The read has to succeed
    // at once and leave a log message instead.
    auto commandBuffer = MNDrawingContextProvider::sharedMetalCommandQueue()->commandBuffer();
    auto descriptor =
        MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
            texture, commandBuffer);
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    EXPECT_TRUE(descriptor->getBytesFromMetalTexture(bytes));
    EXPECT_TRUE(log.contains("WAITING FOR NOT ENCQUED COMMAND BUFFER IN MNImageDescriptor"));
}

TEST(ImageDescriptor, CopiesKeepTheMagicNumberAndTheFirstForm)
{
    // A context-only descriptor copies into a pixel image.
    auto context =
        MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            3, 2, nullptr, std::nullopt, false);
    // Without flipping, the rect at the origin covers the bottom-left pixel, which is the one read
    // from the copy below.
    context->beginAccessingCGContext()->fillRect(Rect(0, 0, 1, 1));
    context->endAccessingCGContext();
    auto copy = copyOf(context);
    ASSERT_TRUE(copy);
    EXPECT_EQ(forms(*copy), "i");
    // Copying must not convert the source: the original still holds its context while the copy
    // holds an image.
    EXPECT_EQ(forms(*context), "c");
    EXPECT_EQ(copy->contentMagicNumber(), context->contentMagicNumber());
    EXPECT_EQ(copy->size(), Size(3, 2));
    EXPECT_EQ(bgraAt(copy->createCGImageRef(), 0, 0)[3], 255);

    // The fractional width shows that a filter image keeps its size as given, with no rounding to
    // whole pixels on the way into the copy.
    auto filter = MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(
        Size(5.5, 3), platform::ColorSpace::DeviceRGB);
    auto filterCopy = copyOf(filter);
    EXPECT_EQ(forms(*filterCopy), "f");
    EXPECT_EQ(filterCopy->size(), Size(5.5, 3));
    EXPECT_EQ(filterCopy->colorSpaceRef(), platform::ColorSpace::DeviceRGB);
    EXPECT_EQ(filterCopy->contentMagicNumber(), filter->contentMagicNumber());

    auto texture = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
        newTexture(2, 2), nullptr);
    auto textureCopy = copyOf(texture);
    // Both descriptors point at the same texture object. That holds only as long as writers ask
    // for metalTextureForWriting, which separates them, as the next test checks.
    EXPECT_EQ(textureCopy->metalTexture(), texture->metalTexture());

    // Nothing to copy from: no copy.
    EXPECT_EQ(MNImageDescriptor::initWithCGImageRef(Image())->copy(), nullptr);
}

TEST(ImageDescriptor, CopiesNeverSeeChangesMadeInPlaceToTheOriginal)
{
    // Drawing into the original's bitmap.
    auto original = MNImageDescriptor::initWithCGImageRef(orientedPicture());
    // Taken before the drawing, so the copy must keep both the old pixels and the old number while
    // the original gets new ones.
    auto copy = copyOf(original);
    auto* context = original->beginAccessingCGContext();
    context->setFillColor(Color::white());
    context->fillRect(Rect(0, 0, 4, 2));
    original->endAccessingCGContext();
    expectOrientedPicture(copy->createCGImageRef());
    EXPECT_NE(copy->contentMagicNumber(), original->contentMagicNumber());

    // A kernel writing the original's texture.
    auto onDevice = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
        textureOf(orientedPicture()), nullptr);
    auto deviceCopy = copyOf(onDevice);
    // Because deviceCopy shares the texture, asking to write moves onDevice to another one.
    // Writing through metalTexture instead would change the picture of both descriptors.
    auto writable = onDevice->metalTextureForWriting();
    ASSERT_TRUE(writable);
    EXPECT_NE(writable, deviceCopy->metalTexture());
    writable->fill({1, 1, 1, 1});
    expectOrientedPicture(deviceCopy->createCGImageRef());
    // The white written through the returned texture shows up in onDevice, so that texture really
    // is the one the descriptor now holds.
    EXPECT_EQ(bgraAt(onDevice->createCGImageRef(), 0, 0)[0], 255);
    // Once nobody else shares it, the writer works on the texture it has.
    auto alone = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
        newTexture(1, 1), nullptr);
    auto held = alone->metalTexture();
    // The pointer in held is one more owner of the texture, yet the same texture comes back. What
    // forces a new one above is a second descriptor, not just another pointer.
    EXPECT_EQ(alone->metalTextureForWriting(), held);
}

TEST(ImageDescriptor, AlphaValues)
{
    struct Case
    {
        double alpha;
        // At 0.5 this is 128 x 0.5 = 64. At 2.5 the last, half-strength layer is the original 0.5
        // taken at 0.5, hence the 0.25 in the sum above, and 0.8125 x 255 = 207.
        int expectedAlpha; // of a pixel of alpha 128
        bool renews;
    };
    // 2.5: over itself (1 - 0.5^2 = 0.75), then over itself at half strength
    // (0.75 + 0.25 x 0.25 = 0.8125).
    const Case cases[] = {{0, 0, true}, {0.5, 64, true}, {1, 128, false}, {2.5, 207, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto d = MNImageDescriptor::initWithCGImageRef(orientedPicture());
        const auto before = d->contentMagicNumber();
        d->useCIFilterToSetAlphaValue(c.alpha);
        // Alpha 1 changes nothing, so the number must stay; otherwise anyone comparing numbers
        // would take an unchanged picture for a new one.
        EXPECT_EQ(d->contentMagicNumber() != before, c.renews);
        const Image image = d->createCGImageRef();
        EXPECT_NEAR(bgraAt(image, 1, 0)[3], c.expectedAlpha, 2);
        // An opaque pixel is scaled down below 1 but stays at 255 above it, since laying it over
        // itself cannot add coverage.
        EXPECT_EQ(bgraAt(image, 0, 1)[3], c.alpha == 0 ? 0 : c.alpha < 1 ? 128 : 255); // the opaque red pixel
    }
}

TEST(ImageDescriptor, CropMovesTheCutOutToTheOrigin)
{
    auto d = MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(Size(100, 100), std::nullopt);
    auto fill = platform::imaging::Filter::filterWithName("CIConstantColorGenerator");
    fill->setValueForKey(Color::white(), "inputColor");
    // The colour generator's output has no bounds of its own, so the descriptor's size has to be
    // given here.
    d = MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(fill->outputImage(), Size(100, 100),
                                                               std::nullopt);
    d->useCIFilterToCropToRect(Rect(10, 20, 30, 40));
    // The extent starts at 0, 0 and not at 10, 20, so later steps can work in the cut-out's own
    // coordinates.
    EXPECT_EQ(d->createCIImage().extent(), Rect(0, 0, 30, 40));
}

TEST(ImageDescriptor, UnpremultipliedBytes)
{
    const std::uint8_t pixels[] = {64, 32, 16, 128, 10, 20, 30, 0, 255, 255, 255, 255};
    auto d = MNImageDescriptor::initWithCGImageRef(Image::createBGRAFromBytes(pixels, 3, 1));
    const auto bytes = d->getUnpremultipliedBGRABytesFromCGImageRef();
    // The division cuts off and does not round: 64 x 255 / 128 = 127.5 gives 127, and 32 gives
    // 63.75, so 63. A pixel with alpha 0 cannot be divided and passes through unchanged, as does
    // the opaque one.
    EXPECT_THAT(bytes, testing::ElementsAre(127, 63, 31, 128, 10, 20, 30, 0, 255, 255, 255, 255));
    EXPECT_TRUE(
        MNImageDescriptor::initWithCGImageRef(Image())->getUnpremultipliedBGRABytesFromCGImageRef().empty());
}

TEST(ImageDescriptor, GreyMasksFromTheFirstByte)
{
    // The first byte of a BGRA pixel is blue. Red and green are 0 here, so a mask made from
    // another colour channel or from a brightness sum would not match.
    const std::uint8_t pixels[] = {200, 0, 0, 255, 100, 0, 0, 255};
    auto d = MNImageDescriptor::initWithCGImageRef(Image::createBGRAFromBytes(pixels, 2, 1));
    struct Case
    {
        double factor;
        bool invert;
        int first, second;
    };
    // The factor scales the byte and stops at 255: 200 x 2 = 400 becomes 255, while 100 x 2 = 200
    // fits. Inverting gives 255 - 200 = 55.
    const Case cases[] = {
        {1.0, false, 200, 100}, {0.5, false, 100, 50}, {1.0, true, 55, 155}, {2.0, false, 255, 200}};
    for (const Case& c : cases) {
        const Image mask = d->createMaskImageWithMaximumOpacityAndInvert(c.factor, c.invert);
        ASSERT_TRUE(mask.isGray());
        EXPECT_EQ(mask.data()[0], c.first) << c.factor << c.invert;
        EXPECT_EQ(mask.data()[1], c.second) << c.factor << c.invert;
    }
    rendertest::LogCapture log;
    EXPECT_TRUE(MNImageDescriptor::initWithCGImageRef(Image())->createMaskImage().isNull());
    EXPECT_TRUE(log.contains("NO IMAGE REF FOR MASK FROM MNImageDescriptor"));
}

TEST(ImageDescriptor, TooLargeForTheDeviceIsHalvedNotCutOff)
{
    // Twice the accelerated maximum wide, as a pixel image and as a filter image.
    const int width = 2 * 16368;
    std::vector<std::uint8_t> bytes(std::size_t(width) * 4 * 4, 0);
    // Opaque on the left and clear on the right, so that a picture cut off at the maximum width
    // can be told from one made smaller.
    for (std::size_t x = 0; x < std::size_t(width); ++x)
        for (std::size_t y = 0; y < 4; ++y)
            bytes[(y * width + x) * 4 + 3] = x < std::size_t(width) / 2 ? 255 : 0; // left half opaque
    const Image wide = Image::createBGRAFromBytes(bytes.data(), width, 4);
    for (bool asFilter : {false, true}) {
        SCOPED_TRACE(asFilter ? "filter image" : "pixel image");
        // A new capture for each form, so the message logged for the pixel image cannot satisfy
        // the check for the filter image.
        rendertest::LogCapture log;
        auto d = asFilter
                     ? MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(
                           platform::imaging::FilterImage::imageWithImage(wide), Size(width, 4), std::nullopt)
                     : MNImageDescriptor::initWithCGImageRef(wide);
        auto texture =
            d->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
                nullptr, nullptr);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 16368u);
        // The height is halved along with the width, from 4 to 2, although only the width was too
        // large, so the proportions stay.
        EXPECT_EQ(texture->height(), 2u);
        // The descriptor takes on the smaller size itself. Callers that remembered the old size
        // must ask again after a conversion to a texture.
        EXPECT_EQ(d->size(), Size(16368, 2));
        EXPECT_TRUE(log.contains(
            asFilter ? "Trying to create a MetalTexture from too large CIImage 32736.000000 4.000000"
                     : "Trying to create a MetalTexture from too large CGImageRef 32736.000000 4.000000"));
        // The whole picture, smaller: the left half is still the opaque half.
        const Image back = d->createCGImageRef();
        EXPECT_EQ(bgraAt(back, 100, 1)[3], 255);
        // Had the picture been cut off at 16368 columns, this column would still lie in the opaque
        // left half and read 255.
        EXPECT_EQ(bgraAt(back, 16368 - 100, 1)[3], 0);
    }
}

TEST(ImageDescriptor, BitmapsBeyondTheMaximumAreMadeSmallerOrRefused)
{
    rendertest::LogCapture log;
    auto shrunk =
        MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            70000, 14, nullptr, std::nullopt, false);
    // Both sides shrink by the same ratio and lose the fraction: 14 x 32767 / 70000 = 6.55 gives
    // 6.
    EXPECT_EQ(shrunk->size(), Size(32767, 6)); // the largest bitmap the platform makes
    EXPECT_TRUE(log.contains("too large"));
    // Caller bytes of the wrong size cannot be used: refused (and freed, which ASan checks).
    void* bytes = std::malloc(16);
    // With no bytes passed in, the bitmap may be made smaller as above. A caller's buffer is laid
    // out for the size asked for, so here the descriptor ends up without any form and with size 0
    // x 0.
    auto refused =
        MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            70000, 70000, bytes, std::nullopt, false);
    EXPECT_FALSE(refused->hasAnyForm());
    EXPECT_EQ(refused->size(), Size(0, 0));
    // Bytes that fit belong to the descriptor from then on and go with it (ASan checks).
    auto owned = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        2, 2, std::calloc(16, 1), std::nullopt, false);
    // Two by two pixels of four bytes are exactly the 16 bytes allocated.
    EXPECT_EQ(owned->size(), Size(2, 2));
    owned->teardown();
}

TEST(ImageDescriptor, WithoutAnyFormEveryAnswerIsEmpty)
{
    rendertest::LogCapture log;
    auto d = MNImageDescriptor::initWithCGImageRef(Image());
    EXPECT_FALSE(d->hasAnyForm());
    // Null is a normal answer here, so code that draws must check the context before using it. The
    // failed attempt logs twice, once for the conversion and once for the access.
    EXPECT_EQ(d->beginAccessingCGContext(), nullptr);
    EXPECT_TRUE(log.contains("NO CONVERSION TO CGCONTEXT POSSIBLE MNImageDescriptor"));
    EXPECT_TRUE(log.contains("Tried to access contextRef and could not recover"));
    EXPECT_TRUE(d->createCGImageRef().isNull());
    EXPECT_TRUE(log.contains("NO CONVERSION TO CGIMAGE POSSIBLE MNImageDescriptor"));
    EXPECT_TRUE(d->createCIImage().isNull());
    EXPECT_EQ(
        d->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            nullptr, nullptr),
        nullptr);
    EXPECT_TRUE(log.contains("NO CONVERSION TO METALTEXTURE POSSIBLE MNImageDescriptor"));
    EXPECT_TRUE(d->createPlatformImage().isNull());
    // A context of width 0 has no bitmap either.
    EXPECT_FALSE(MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
                     0, 5, nullptr, std::nullopt, false)
                     ->hasAnyForm());
}

TEST(ImageDescriptor, AFilterWithoutOutputLeavesNoFormAndSaysSo)
{
    rendertest::LogCapture log;
    auto d = MNImageDescriptor::initWithCGImageRef(orientedPicture());
    auto blur = platform::imaging::Filter::filterWithName("CIGaussianBlur");
    // A radius that is not a number makes the blur give no output image, which is the failure this
    // test needs.
    blur->setValueForKey(std::numeric_limits<double>::quiet_NaN(), "inputRadius");
    d->applyCIFilter(blur);
    EXPECT_TRUE(log.contains("CiFilter CIGaussianBlur failed"));
    // The picture held before is gone too: a failed filter does not fall back to its input, so
    // callers have to check for a form afterwards.
    EXPECT_FALSE(d->hasAnyForm());
}

TEST(ImageDescriptor, BackgroundFillAndResizing)
{
    auto d = MNImageDescriptor::initWithCGImageRef(orientedPicture());
    d->useCIFilterToFillBackgroundWithRGBA(0, 0, 0, 1);
    // Opaque black under half-covered green fills the missing alpha, 128 + 127 = 255, and adds
    // nothing to the colour, so green stays 128.
    EXPECT_THAT(bgraAt(d->createCGImageRef(), 1, 0), BGRANear(0, 128, 0, 255));

    const auto before = d->contentMagicNumber();
    // Fractions are dropped, not rounded: 8.9 x 4.2 becomes 8 x 4.
    d->resizeImageUsingVImageToSize(Size(8.9, 4.2));
    EXPECT_EQ(d->size(), Size(8, 4));
    EXPECT_EQ(d->createCGImageRef().size(), Size(8, 4));
    EXPECT_NE(d->contentMagicNumber(), before);
    const auto same = d->contentMagicNumber();
    // The size is already 8 x 4, so nothing is redone and the number stays as it was.
    d->resizeImageUsingVImageToSize(Size(8, 4));
    EXPECT_EQ(d->contentMagicNumber(), same);
}

TEST(ImageDescriptor, ZoomBlurExtentGrowsTowardsTheCentreAndMovesWithTheRect)
{
    // An amount of 0 keeps the blur out of the comparison, so the two results may differ by the
    // shift of 7, 9 alone.
    const Rect plain = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        Rect(0, 0, 100, 50), 0, 0, 0);
    const Rect moved = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        Rect(7, 9, 100, 50), 0, 0, 0);
    EXPECT_EQ(moved, platform::rectOffset(plain, 7, 9));
    const Rect blurred = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        Rect(0, 0, 100, 50), 20, 0, 0);
    EXPECT_TRUE(platform::rectContainsRect(blurred, plain));
    // A rect less than one pixel wide gives an empty rect, even with an amount that would
    // otherwise enlarge it.
    EXPECT_EQ(MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
                  Rect(0, 0, 0.5, 50), 20, 0, 0),
              Rect(0, 0, 0, 0));
}

TEST(ImageDescriptor, ADrawingContextOnAnExistingDescriptorHasItsWholePixelSize)
{
    auto provider = MNDrawingContextProvider::create();
    auto descriptor =
        MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(Size(10.7, 3.2), std::nullopt);
    // The cast checks the kind of context the provider returned: any other kind becomes null and
    // stops the test at the ASSERT below.
    auto context = std::dynamic_pointer_cast<MNPreexistingImageDescriptorCoreGraphicsDrawingContext>(
        provider
            ->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithExistingMNImageDescriptorAndContentsScale(
                descriptor, 1.0));
    ASSERT_TRUE(context);
    // The descriptor is 10.7 x 3.2, but a bitmap has whole pixels, so the fractions are dropped.
    EXPECT_EQ(context->width(), 10);
    EXPECT_EQ(context->height(), 3);
    const auto before = descriptor->contentMagicNumber();
    // Drawing has to sit between begin and end. The end call hands back the same descriptor, not a
    // new one, and the drawing renews its number.
    context->beginDrawingToImageDescriptor();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 1, 1),
                                                                                 Color::black(), 1, 0);
    EXPECT_EQ(context->endDrawingToImageDescriptor(), descriptor);
    context->teardown();
    EXPECT_NE(descriptor->contentMagicNumber(), before);
    // Read after the context is torn down, which shows that the drawn pixel belongs to the
    // descriptor and outlives the context.
    EXPECT_EQ(bgraAt(descriptor->createCGImageRef(), 0, 0)[3], 255);
}

namespace {

// Exact comparison with no tolerance. Rows are compared one by one with each image's own stride,
// so padding neither matters nor has to match. A null image equals nothing, not even another null
// one.
bool sameBytes(const Image& a, const Image& b)
{
    const Image x = a.convertedToBGRA(), y = b.convertedToBGRA();
    if (x.isNull() || y.isNull() || x.width() != y.width() || x.height() != y.height())
        return false;
    for (int row = 0; row < x.height(); ++row)
        if (std::memcmp(x.data() + std::size_t(row) * x.bytesPerRow(), y.data() + std::size_t(row) * y.bytesPerRow(),
                        std::size_t(x.width()) * 4) != 0)
            return false;
    return true;
}

// What a blur of the picture gives through the route that always copies (the picture is held
// by the caller, so the texture cannot take its bytes over).
Image blurredByCopying(const Image& picture, double radius, int times = 1)
{
    auto d = MNImageDescriptor::initWithCGImageRef(picture);
    for (int i = 0; i < times; ++i) {
        d->useMetalToBlurWithRadiusWithCommandBuffer(radius, nullptr);
        // Each round starts a new descriptor from the finished picture, so two rounds match a
        // layer that is blurred, read back and blurred again.
        d = MNImageDescriptor::initWithCGImageRef(d->createCGImageRef());
    }
    return d->createCGImageRef();
}

// Asking for the context brings the layer back to its bitmap form, whatever it held before. This
// is the moment when bytes still shared with a picture or texture would be overwritten.
void paintOver(MNImageDescriptor& layer, Color color, Rect rect)
{
    auto* context = layer.beginAccessingCGContext();
    ASSERT_TRUE(context);
    context->setFillColor(color);
    context->fillRect(rect);
    layer.endAccessingCGContext();
}

} // namespace

// A layer drawn in its own bitmap hands its bytes to the texture a kernel blurs in place, and the
// texture's bytes come back as the picture, with no copy either way. Whatever was handed out on
// the way (a picture, a copy of the descriptor, the texture itself) keeps its pixels when the
// layer is drawn into again afterwards, or when the others write what they hold.
TEST(ImageDescriptor, ALayersBytesBecomeItsTextureAndItsPictureWithoutAnyoneSeeingThemChange)
{
    constexpr int kWidth = 48, kHeight = 36;
    constexpr double kRadius = 2;
    const Rect whole(0, 0, kWidth, kHeight);
    struct Made {
        std::shared_ptr<MNImageDescriptor> layer;
        // Kept for its address alone: the cases compare it with other pointers to see whether
        // storage was taken over, and never read through it, since its owner may change.
        const std::uint8_t* bytes = nullptr; // the layer bitmap's own pixels
        Image drawn;                         // a copy of them as drawn
    };
    const auto make = [&](bool handBytesIn) {
        // With null the descriptor makes its own memory; otherwise it takes over 48 x 36 x 4 =
        // 6912 bytes from malloc.
        void* bytes = handBytesIn ? std::malloc(std::size_t(kWidth) * kHeight * 4) : nullptr;
        Made made;
        made.layer = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            kWidth, kHeight, bytes, platform::ColorSpace::GenericRGB, false);
        // Opaque black over the whole area comes first because bytes from malloc hold no defined
        // values. The two off-centre rects then give the blur edges to work on.
        paintOver(*made.layer, Color::rgb(0, 0, 0, 1), whole);
        paintOver(*made.layer, Color::rgb(0.2, 0.6, 1, 0.8), Rect(5, 4, 20, 12));
        paintOver(*made.layer, Color::rgb(1, 0.5, 0, 1), Rect(30, 20, 9, 9));
        made.bytes = made.layer->contextRef()->data();
        // This has to be a real copy. A picture sharing the bitmap's bytes would keep the texture
        // from taking them over, and the address checks below would fail.
        made.drawn = made.layer->contextRef()->makeImageCopy();
        return made;
    };
    struct Case {
        const char* name;
        bool handBytesIn;
        std::function<void(Made&)> run;
    };
    const Case cases[] = {
        {"blurred and read back, then drawn into again", false,
         [&](Made& m) {
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             // Equal addresses prove that nothing was copied, which comparing pixels could not
             // show.
             EXPECT_EQ(m.layer->metalTexture()->bytes(), m.bytes) << "the texture is the layer's bytes";
             const Image blurred = m.layer->createCGImageRef();
             EXPECT_EQ(blurred.data(), m.bytes) << "the picture is the texture's bytes";
             EXPECT_TRUE(sameBytes(blurred, blurredByCopying(m.drawn, kRadius)));
             // The picture still uses the bytes that were once the layer's bitmap, so drawing must
             // move the layer to other memory. The two checks that follow need both halves: the
             // picture unchanged and the layer really white.
             paintOver(*m.layer, Color::white(), whole);
             EXPECT_TRUE(sameBytes(blurred, blurredByCopying(m.drawn, kRadius))) << "the picture handed out";
             EXPECT_EQ(bgraAt(m.layer->createCGImageRef(), 3, 3), (std::array<int, 4>{255, 255, 255, 255}));
         }},
        {"with bytes handed in at creation", true,
         [&](Made& m) {
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             const Image blurred = m.layer->createCGImageRef();
             EXPECT_EQ(blurred.data(), m.bytes);
             paintOver(*m.layer, Color::white(), whole);
             EXPECT_TRUE(sameBytes(blurred, blurredByCopying(m.drawn, kRadius)));
         }},
        {"a copy of the descriptor shares the texture, then blurs it", false,
         [&](Made& m) {
             // Converts without blurring, so the shared texture still holds the pixels as drawn
             // and can be compared with m.drawn at the end.
             m.layer->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
                 nullptr, nullptr);
             EXPECT_EQ(m.layer->metalTexture()->bytes(), m.bytes);
             auto copy = copyOf(m.layer);
             const Image picture = m.layer->createCGImageRef();
             // The blur works in place, but these bytes are still behind the original's picture.
             // The copy therefore has to blur in storage of its own.
             copy->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             EXPECT_TRUE(sameBytes(copy->createCGImageRef(), blurredByCopying(m.drawn, kRadius)));
             paintOver(*m.layer, Color::white(), whole);
             EXPECT_TRUE(sameBytes(picture, m.drawn)) << "the original's picture";
         }},
        {"someone holds the texture and writes it later", false,
         [&](Made& m) {
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             auto held = m.layer->metalTexture();
             // Unlike in the first case, someone else can still write to the texture, so this
             // picture must not rest on its bytes. The fill on the next line would turn it white.
             const Image picture = m.layer->createCGImageRef();
             held->fill({1, 1, 1, 1});
             EXPECT_TRUE(sameBytes(picture, blurredByCopying(m.drawn, kRadius)));
             paintOver(*m.layer, Color::rgb(0, 1, 0, 1), whole);
             const std::uint8_t* first = held->bytes();
             // Checks the other direction: drawing green into the layer must not reach the texture
             // that was handed out, which stays white.
             EXPECT_EQ((std::array<int, 4>{first[0], first[1], first[2], first[3]}), (std::array<int, 4>{255, 255, 255, 255}))
                 << "the texture held";
         }},
        {"read back, then blurred again while the first picture is held", false,
         [&](Made& m) {
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             const Image once = m.layer->createCGImageRef();
             // The layer's pixels are now also those of the first picture, so this second blur may
             // not run in those bytes. Both pictures are checked again after the layer is painted
             // white.
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             const Image twice = m.layer->createCGImageRef();
             EXPECT_TRUE(sameBytes(once, blurredByCopying(m.drawn, kRadius)));
             EXPECT_TRUE(sameBytes(twice, blurredByCopying(m.drawn, kRadius, 2)));
             paintOver(*m.layer, Color::white(), whole);
             EXPECT_TRUE(sameBytes(once, blurredByCopying(m.drawn, kRadius)));
             EXPECT_TRUE(sameBytes(twice, blurredByCopying(m.drawn, kRadius, 2)));
         }},
        {"a picture taken from the layer before the blur", false,
         [&](Made& m) {
             // Here the picture exists before any texture does, so the blur must leave the
             // bitmap's bytes alone and work elsewhere.
             const Image before = m.layer->createCGImageRef();
             m.layer->useMetalToBlurWithRadiusWithCommandBuffer(kRadius, nullptr);
             EXPECT_TRUE(sameBytes(before, m.drawn));
             EXPECT_TRUE(sameBytes(m.layer->createCGImageRef(), blurredByCopying(m.drawn, kRadius)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh layer, because running one changes the layer's form and pixels.
        Made made = make(c.handBytesIn);
        ASSERT_TRUE(made.bytes);
        // Guards the comparisons themselves: if the blur left the pixels as they were, a layer
        // that was never blurred would pass as well.
        ASSERT_FALSE(sameBytes(blurredByCopying(made.drawn, kRadius), made.drawn)) << "the blur shows";
        c.run(made);
        made.layer->teardown();
    }
}
