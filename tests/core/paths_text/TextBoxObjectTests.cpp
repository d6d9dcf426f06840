// Text boxes: wrapping at the box's width, vertical alignment, shrinking to fit, archives.

#include "TextTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <cmath>

namespace {
using namespace texttest;
using platform::AffineTransform;
using platform::Point;

// Adds a ready text box and a way to measure its letters to the canvas fixture, which also
// supplies the undo manager.
class TextBoxTest : public objectstest::Canvas
{
protected:
    // Makes a box with its lower left corner at (20, 30). The transform comes first so that the
    // text is wrapped to the given width, and the font and text are set as one group of changes.
    std::shared_ptr<MNTextBoxObject> box(const std::u16string& string, double width, double height,
                                         double size = 40)
    {
        auto object = make<MNTextBoxObject>();
        object->setMaskTransform(AffineTransform(width, 0, 0, height, 20, 30));
        object->textContainer()->beginChanges();
        object->textContainer()->setFont(shippedFont(size));
        object->textContainer()->setText(string);
        object->textContainer()->endChanges();
        return object;
    }
    // The box around the placed letters, in the coordinates of the text box and not of the canvas.
    // Without a mask or a path it is an empty rectangle, which the checks for a size or a centre
    // then reject.
    static platform::Rect maskBox(const MNTextBoxObject& object)
    {
        auto mask = object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size(),
                                                                                             std::nullopt);
        return mask && mask->pathRef() ? mask->pathRef()->boundingBox() : platform::Rect();
    }
};

TEST_F(TextBoxTest, WrapsAtItsWidthAndAtTheNewWidthAfterASideDrag)
{
    auto object = box(u"one two three four five six seven eight", 300, 400);
    EXPECT_FLOAT_EQ(object->textContainer()->maximumWidth(), 300);
    // The number of line origins stands for the number of lines. It is kept to compare with the
    // count after the drag.
    const std::size_t lines = object->textContainer()->lineOriginPositions().size();
    EXPECT_GT(lines, 1u);
    EXPECT_LE(object->textContainer()->frameForUntransformedLetters().size.width, 300);

    objectstest::View view;
    std::shared_ptr<MNDocumentCanvasViewHandle> right;
    // The handle is found by its identifier, so the order in which the object lists its handles
    // does not matter.
    for (const auto& handle : object->handlesForCanvas(view))
        if (handle->identifier() == "ObjectRectSide_Right")
            right = handle;
    ASSERT_TRUE(right);
    // The drag follows the steps of a real one: begin, place the handle, tell the object about the
    // move, finish. Snapping is disabled by the last argument, so the full 150 arrives and 300
    // becomes 450.
    object->willBeginMovingHandle(right);
    right->setPosition(Point(right->position().x + 150, right->position().y));
    right->setLastDraggingDelta(Point(150, 0));
    object
        ->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            right, Point(150, 0), false, false, true);
    object->didFinishMovingHandle(right);
    EXPECT_NEAR(object->scale().width, 450, 1e-6);
    EXPECT_FLOAT_EQ(object->textContainer()->maximumWidth(), 450);
    EXPECT_LT(object->textContainer()->lineOriginPositions().size(), lines);
    // Dragging a side gives the text more room and wraps it anew, but must not scale the letters.
    EXPECT_FLOAT_EQ(object->textContainer()->fontSize(), 40);
}

TEST_F(TextBoxTest, ARefusedTransformDoesNotRewrapTheText)
{
    auto object = box(u"wrap me please", 300, 200);
    // Neither a transform holding NaN nor one of zeros alone may reach the container. The width of
    // 300 from before has to remain.
    object->setMaskTransform(AffineTransform(NAN, 0, 0, 1, 0, 0));
    EXPECT_FLOAT_EQ(object->textContainer()->maximumWidth(), 300);
    object->setMaskTransform(AffineTransform(0, 0, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(object->textContainer()->maximumWidth(), 300);
}

TEST_F(TextBoxTest, TopMiddleAndBottomPlaceOneLine)
{
    auto object = box(u"Line", 300, 400);
    // The height of the single line, measured and not assumed, so the expected places hold for any
    // font.
    const double lh = object->textContainer()->frameForUntransformedLetters().size.height;
    struct Case
    {
        std::int32_t alignment;
        double expectedMinY;
    } cases[] = {{MNTextBoxObject::kVerticalAlignmentTop, 400 - lh},
                 {MNTextBoxObject::kVerticalAlignmentMiddle, (400 - lh) / 2},
                 {MNTextBoxObject::kVerticalAlignmentBottom, 0}};
    for (const Case& c : cases) {
        object->setVerticalTextAlignment(c.alignment);
        EXPECT_NEAR(maskBox(*object).origin.y, c.expectedMinY, 1e-6) << c.alignment;
    }
    // Centred horizontally by the container's alignment; right puts the right edge on the box's.
    EXPECT_NEAR(maskBox(*object).origin.x + maskBox(*object).size.width / 2, 150, 1e-6);
    object->textContainer()->setTextAlignment(MNTextContainer::kAlignmentRight);
    EXPECT_NEAR(maskBox(*object).origin.x + maskBox(*object).size.width, 300, 1e-6);
    object->textContainer()->setTextAlignment(MNTextContainer::kAlignmentJustified);
    // A single justified line starts at the left edge of the box.
    EXPECT_NEAR(maskBox(*object).origin.x, 0, 1e-6);
}

TEST_F(TextBoxTest, AlwaysFitHalvesATextTwiceTheBoxHeight)
{
    // The width of 600 leaves both words unwrapped, so the newline alone makes the two lines.
    auto object = box(u"First\nSecond", 600, 100);
    const double lh = object->textContainer()->frameForUntransformedLetters().size.height;
    // The box is made half as high as the text, so a fit has to scale by exactly one half.
    object->setMaskTransform(AffineTransform(600, 0, 0, lh / 2, 20, 30));
    // Without fitting, the text keeps its full height and runs over the box.
    EXPECT_NEAR(maskBox(*object).size.height, lh, 1e-6);
    object->setAlwaysFitInContainerHeight(true);
    EXPECT_NEAR(maskBox(*object).size.height, lh / 2, 1e-3);
    // Turning the fit on is the latest change, so one undo takes it back.
    undo->undo();
    EXPECT_FALSE(object->alwaysFitInContainerHeight());
}

TEST_F(TextBoxTest, LettersTransformMapsTheLettersOntoTheBox)
{
    auto object = box(u"Map", 300, 200);
    const platform::Rect ink = object->textContainer()->frameForUntransformedLetters();
    // The middle of the letters is taken from their own coordinates to the canvas. The text is
    // centred both ways, so it must land at x = 20 + 300 / 2 and y = 30 + 200 / 2.
    const Point onCanvas = platform::pointApplyTransform(center(ink), object->transformForHandles());
    // Centred in the box at (20, 30) of 300 x 200.
    EXPECT_NEAR(onCanvas.x, 170, 1e-6);
    EXPECT_NEAR(onCanvas.y, 130, 1e-6);
}

TEST_F(TextBoxTest, ArchivesKeepSettingsAndRestoreTheWrappingWidth)
{
    auto object = box(u"Keep me", 320, 200);
    // Both settings differ from what a box gets when the archive lacks them, so reading defaults
    // by mistake would show.
    object->setVerticalTextAlignment(MNTextBoxObject::kVerticalAlignmentTop);
    object->setAlwaysFitInContainerHeight(true);
    auto readCanvas = archive_test::roundTrip(canvas);
    ASSERT_TRUE(readCanvas);
    auto read = std::dynamic_pointer_cast<MNTextBoxObject>(readCanvas->objects().front());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->verticalTextAlignment(), MNTextBoxObject::kVerticalAlignmentTop);
    EXPECT_TRUE(read->alwaysFitInContainerHeight());
    // The wrapping width must match the box again after reading, or the text would break at other
    // places than before.
    EXPECT_FLOAT_EQ(read->textContainer()->maximumWidth(), 320);
    EXPECT_EQ(read->textContainer()->text(), u"Keep me");

    // An archive with one unrelated key shows what the missing ones fall back to: middle
    // alignment, no fitting and no stroke width.
    auto sparse = archive_test::readRoot<MNTextBoxObject>(archive_test::archiveWithKeys<MNTextBoxObject>(
        [](platform::KeyedArchiver& coder) { coder.encodeInt32(1, "pathMode"); }));
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->verticalTextAlignment(), MNTextBoxObject::kVerticalAlignmentMiddle);
    EXPECT_FALSE(sparse->alwaysFitInContainerHeight());
    EXPECT_EQ(sparse->lineJoin(), 0);
    EXPECT_FLOAT_EQ(sparse->strokeLineWidth(), 0);
}

TEST_F(TextBoxTest, StandardSizeTakesAThirdOfTheBoxHeightAsFontSize)
{
    auto object = make<MNTextBoxObject>();
    // The object is made without the helper above, so its size, font size and wrapping width come
    // from this call alone.
    object->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, platform::Rect(0, 0, 500, 500));
    const double height = object->scale().height;
    // A third of the height, held between 2 and 400: a height of 150 gives 50, and one of 1500
    // gives 400 and not 500.
    EXPECT_NEAR(object->textContainer()->fontSize(), std::clamp(static_cast<float>(height / 3), 2.0f, 400.0f),
                1e-3);
    EXPECT_FLOAT_EQ(object->textContainer()->maximumWidth(), static_cast<float>(object->scale().width));
    objectstest::expectEveryTextIsLocalized(object->customPropertyEditDictionaries(), "MNTextBoxObject");
}

} // namespace
