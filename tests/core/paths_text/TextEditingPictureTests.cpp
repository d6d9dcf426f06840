// A picture of the text editing mode for a person to look at: a turned text with the hover
// outline on one letter and the caret in the middle, a text with the caret after a trailing
// blank, a picked letter (no caret), and the letter previews of the letters panel. Written to
// mondrel-text-editing/overlay.png; a few pixels are checked.

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "platform/foundation/FileSystem.h"
#include "tests/core/objects/ObjectsTestSupport.h"
#include "tests/core/paths_text/TextTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using platform::Color;
using platform::Point;
using platform::Rect;

// The fixture keeps one view and one layer for the whole test, so entering the mode, mouse and key
// events, overlay drawing and leaving the mode all refer to the same canvas. A text's overlay has
// to be drawn between enter() and leave().
class TextEditingPicture : public objectstest::Canvas {
protected:
    std::shared_ptr<MNTextObject> textAt(const std::u16string& text, Point position, float rotation)
    {
        auto object = make<MNTextObject>();
        object->textContainer()->setFont(texttest::shippedFont(60));
        object->textContainer()->setText(text);
        object->setPosition(position);
        object->rotateByDelta(rotation);
        return object;
    }
    // The letter outlines come in the container's own coordinates and reach the canvas through
    // lettersTransform(). inkOf() uses the same transform, so a point it returns lies on the
    // letter as drawn here, also when the text is turned.
    void drawText(MNBaseDrawingContext& context, const MNTextObject& object)
    {
        const auto container = object.textContainer();
        const platform::AffineTransform t = container->lettersTransform();
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(container->createPathForAllLetters().copyByTransforming(t)),
            Color::rgb(0.2, 0.35, 0.6), 1, 0);
    }
    // The container is told about the coming mode, with the view, while its flag is still off.
    // leave() keeps the same order: first the notice, then the flag.
    void enter(const std::shared_ptr<MNTextContainer>& container)
    {
        container->willEnterSingleObjectToolModeForCanvas(*view);
        container->setIsInSingleObjectToolMode(true);
    }
    void leave(const std::shared_ptr<MNTextContainer>& container)
    {
        container->willExitSingleObjectToolModeForCanvas(*view);
        container->setIsInSingleObjectToolMode(false);
    }
    // Finds a canvas point on the filled part of letter i. The middle of the box won't do, since
    // in an "o" it falls into the hole. The box is sampled at 19 by 19 inner points, never on its
    // border: with a width of 40 the first column lies 2 from the left edge. The first hit is
    // returned; a letter without an outline has none and gives a default Point.
    Point inkOf(const MNTextObject& object, std::size_t i)
    {
        const auto& letter = object.textContainer()->letters()[i];
        const platform::Path path = letter->createTransformedLetterPath();
        const Rect b = letter->transformedLetterBoundingBox();
        for (int y = 1; y < 20; ++y)
            for (int x = 1; x < 20; ++x) {
                const Point p(b.origin.x + b.size.width * x / 20, b.origin.y + b.size.height * y / 20);
                if (path.containsPoint(p, platform::FillRule::EvenOdd))
                    return platform::pointApplyTransform(p, object.textContainer()->lettersTransform());
            }
        return Point();
    }

    std::shared_ptr<objectstest::View> view = std::make_shared<objectstest::View>();
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer =
        std::make_shared<MNDocumentCanvasViewObjectsContainerLayer>();
};

TEST_F(TextEditingPicture, OverlayAndLetterPreviews)
{
    auto turned = textAt(u"Hover o", Point(250, 390), 8);
    auto blank = textAt(u"End ", Point(170, 250), 0);
    auto picked = textAt(u"Pick", Point(370, 250), 0);

    // At scale 1 the 500 by 500 picture has one pixel per unit, so the coordinates below can be
    // read as pixels.
    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(500, 500, 1));
    ASSERT_TRUE(context);
    context->beginDrawingToImageDescriptor();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 500, 500), Color::white(), 1, 0);

    // 1: hover outline on "v", the caret before "e" (bright phase).
    drawText(*context, *turned);
    auto container = turned->textContainer();
    enter(container);
    container->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, inkOf(*turned, 2), 0, layer,
                                                                                       *view, nullptr);
    ASSERT_EQ(container->letterUnderMouseInSingleObjectsToolMode(), container->letters()[2]);
    // The caret starts behind the last letter, at index 7 of "Hover o"; four steps left bring it
    // to 3, which is the "e".
    for (int i = 0; i < 4; ++i)
        container->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(nullptr, Point(-1, 0), 0, *view);
    container->drawOverlayInContext(*context, *view);
    leave(container);

    // 2: the caret after a trailing blank, 0.4 font sizes right of it.
    drawText(*context, *blank);
    // No key is pressed here, so the caret stays where entering put it, at index 4 behind the
    // blank. With the font size of 60 the offset is 24.
    enter(blank->textContainer());
    blank->textContainer()->drawOverlayInContext(*context, *view);
    leave(blank->textContainer());

    // 3: a picked letter moved up: no caret.
    drawText(*context, *picked);
    auto pickedContainer = picked->textContainer();
    enter(pickedContainer);
    pickedContainer->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, inkOf(*picked, 1), 0,
                                                                                             layer, *view, nullptr);
    // After this press the arrow key below moves the letter instead of the caret.
    pickedContainer->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        nullptr, inkOf(*picked, 1), 0, 1, layer, *view, nullptr);
    pickedContainer->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(nullptr, Point(0, 1),
                                                                                         MNTextContainer::kShiftModifier, *view);
    // The word was already drawn with the letter in its old place. This white patch covers x 300
    // to 460 and y 200 to 310, so that the second drawing doesn't show the "i" twice.
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(300, 200, 160, 110), Color::white(), 1, 0);
    drawText(*context, *picked);
    pickedContainer->drawOverlayInContext(*context, *view);
    leave(pickedContainer);

    // 4: the letter previews of the first text, 60 points high at most.
    double x = 20;
    for (const auto& letter : container->letters()) {
        // A blank has no picture to show; it takes a gap of 20 instead of a cell of 72. For "Hover
        // o" the cells start at 20, 92, 164, 236 and 308, the blank moves x from 380 to 400, and
        // the last frame ends at 462, inside the picture.
        auto preview = letter->previewImageWithMaximumSize(platform::Size(60, 60));
        if (!preview) {
            EXPECT_TRUE(letter->isEmptyLetter());
            x += 20;
            continue;
        }
        const platform::Size s = preview->size();
        // The preview has to fill the limit in at least one direction: 30 by 60 passes, 30 by 50
        // does not.
        EXPECT_TRUE(s.width <= 60 && s.height <= 60 && (s.width == 60 || s.height == 60));
        context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(platform::Path::fromRect(Rect(x - 2, 40 - 2, 64, 64))), 1, Color::gray(0.75), 1, 0);
        context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(preview, Rect(x, 40, s.width, s.height), 0, 1,
                                                                              true);
        x += 72;
    }

    auto descriptor = context->endDrawingToImageDescriptor();
    ASSERT_TRUE(descriptor);
    const platform::Image image = descriptor->createCGImageRef();
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(image);
    FILE* file = std::fopen(mondrel::test::picturePath("mondrel-text-editing/overlay.png").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    // Red pixels: the hover outline and the carets.
    int red = 0;
    const std::uint8_t* data = image.data();
    for (int y = 0; y < image.height(); ++y)
        for (int px = 0; px < image.width(); ++px) {
            // Rows are stepped by bytesPerRow(), which may be larger than four times the width.
            const std::uint8_t* p = data + y * image.bytesPerRow() + 4 * px;
            // Byte 2 of a pixel is read as red. White and the gray frames fail on the other two
            // bytes, and the text colour fails on red itself, 0.2 being about 51 of 255. Edge
            // pixels blended half with white are left out too, so the count is lower than the red
            // area seen.
            red += p[2] > 200 && p[1] < 60 && p[0] < 60;
        }
    EXPECT_GT(red, 100);
}

} // namespace
