/*
 * Tests the freeform gradient paint: its list of point, line and Bezier geometries, the byte
 * blocks they produce for the shader, and the way edits travel through undo, delegates, palette,
 * snapshots, icons and archives. A gradient is usually made, then passed to placed(), which links
 * it to an owner that supplies the undo manager and to the palette that lists its colours, and
 * keeps it for teardown. Edits that must undo separately go through edit(). Archive tests wrap the
 * gradient in a holder object and compare what is read back, down to identical shader blocks. The
 * last test writes sample archives to a folder.
 */
#include "PaintTestSupport.h"
#include "support/TestOutput.h"

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientDelegate.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <filesystem>
#include <cstdlib>
#include <cstring>

using namespace painttest;
using platform::Point;
using platform::Rect;

namespace {

// The gradient asks its super object for the undo manager, so this small owner is what makes edits
// undoable. A gradient without one, such as a fresh copy, can still be edited.
class FreeformOwner : public MNTimelineAnimateableObject {
public:
    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<platform::UndoManager> undoManager() const override { return undo; }
};

// Keeps a bare count, so tests can check that a change was reported, or that one without effect
// was not.
class CountingDelegate : public MNFreeformGradientDelegate {
public:
    int calls = 0;
    void freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>&) override { ++calls; }
};

// Root object of the test archives. It puts palette and gradient into one archive; either may be
// null, and some tests leave the palette out.
class FreeformHolder : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // A function-local static, so the class is registered once, on first use. The registered
        // name has to equal the one roundTrip allows when reading.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<FreeformHolder>("PaintTestFreeformHolder", platform::Object::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<MNFreeformGradient> gradient;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeObject(platform::Value(palette), "palette");
        coder.encodeObject(platform::Value(gradient), "gradient");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        // The expected class is named for each key, and the keys must be the same as those in
        // encodeWithCoder.
        palette = coder.decodeObjectOfClass<MNColorsContainer>("palette");
        gradient = coder.decodeObjectOfClass<MNFreeformGradient>("gradient");
    }
};

template <class T>
T readAt(const std::vector<std::uint8_t>& block, std::size_t offset)
{
    // Copies the bytes instead of casting the pointer, because an offset into the block need not
    // be aligned for T. There is no bounds check: callers assert the block size first, and offset
    // plus the size of T must stay within it.
    T value{};
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

void setColor(const std::shared_ptr<MNColorHandle>& handle, double r, double g, double b, double a)
{
    // Goes through the colour the handle holds at this moment and passes the handle along as the
    // origin of the change. It works for a handle without a palette too, such as a disabled
    // secondary colour.
    handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, a, handle);
}

// Premultiplied b, g, r, a bytes reordered to r, g, b, a; (x, y) from the top row.
std::array<int, 4> pixelOfImage(const platform::Image& image, int x, int y)
{
    const auto bgra = image.convertedToBGRA();
    // Rows are stepped by bytesPerRow and not by width times 4, since a row may carry padding.
    // Pixel (4, 16) starts at 16 rows plus 16 bytes.
    const std::uint8_t* p = bgra.data() + static_cast<std::size_t>(y) * bgra.bytesPerRow() + static_cast<std::size_t>(x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

std::array<double, 4> rgba(const std::shared_ptr<MNColorHandle>& handle)
{
    // Plain components, not multiplied by alpha, unlike the colours in the shader blocks.
    const auto& c = handle->color();
    return {c->r(), c->g(), c->b(), c->a()};
}

class FreeformGradientTest : public PaletteFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the pointer copied to the owner is the one the
        // fixture uses for the test.
        PaletteFixture::SetUp();
        owner->undo = undo;
    }
    void TearDown() override
    {
        // Gradients are torn down before the base class ends the palette their colours are listed
        // in.
        for (const auto& gradient : gradients)
            gradient->teardown();
        PaletteFixture::TearDown();
    }
    // Gives the gradient its owner first and its palette second, and remembers it for TearDown.
    // Copies and decoded gradients that must stay without an owner are pushed to the list directly
    // instead.
    std::shared_ptr<MNFreeformGradient> placed(std::shared_ptr<MNFreeformGradient> gradient)
    {
        gradient->setSuperObjectForChangeManager(owner);
        gradient->setColorsContainer(palette);
        gradients.push_back(gradient);
        return gradient;
    }
    // An undo step of its own.
    template <class F>
    void edit(F&& f)
    {
        step(std::forward<F>(f));
    }

    std::shared_ptr<FreeformOwner> owner = std::make_shared<FreeformOwner>();
    std::vector<std::shared_ptr<MNFreeformGradient>> gradients;
};

// --- The paint -----------------------------------------------------------------------------------

TEST_F(FreeformGradientTest, ANewGradientHasThreeColouredPointsAndItsFirstBlockLandsMirrored)
{
    auto gradient = placed(MNFreeformGradient::create());
    const auto& geometries = gradient->gradientGeometries();
    ASSERT_EQ(geometries.size(), 3u);
    const struct
    {
        Point position;
        std::array<double, 4> color;
    } expected[] = {{{0.5, 0.2}, {1, 0, 1, 1}}, {{0.2, 0.8}, {1, 1, 0, 1}}, {{0.8, 0.8}, {0, 1, 1, 1}}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(geometries[i]);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->position(), expected[i].position);
        EXPECT_EQ(rgba(point->colorHandle()), expected[i].color);
        EXPECT_EQ(point->weight(), 1.0);
        EXPECT_TRUE(point->enabled());
        EXPECT_EQ(point->gradient(), gradient);
    }
    const Rect rect(0, 0, 100, 50);
    const auto block = geometries[0]->generateDataToUseForShader(rect, rect, platform::AffineTransform());
    // The 32 bytes are a 4-byte kind, four colour floats from offset 4, two position floats at 20
    // and 24, and the weight at 28.
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(readAt<std::int32_t>(block, 0), 0);
    EXPECT_EQ(readAt<float>(block, 20), 50.f);
    // The point lies at 0.2 of the height of 50, which is 10 from one edge; mirrored it is 50 - 10
    // = 40. The x of 0.5 gives 50 and is not mirrored.
    EXPECT_EQ(readAt<float>(block, 24), 40.f);
    EXPECT_EQ(readAt<float>(block, 28), 1.f);
    EXPECT_TRUE(gradient->isCompletelyOpaque());
}

TEST_F(FreeformGradientTest, BlocksHaveTheSizeOfTheirKindWithPremultipliedColoursAndTheSecondaryAlwaysWritten)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto point = gradient->addGradientPointGeometry();
    setColor(point->colorHandle(), 1, 0.5, 0, 0.5);
    // With false a line starts with two points, and addNewPoint makes it three, the count expected
    // in its block. With true, as for the empty line below, it starts with none.
    auto polyline = gradient->addGradientLinesGeometry(false);
    polyline->addNewPoint();
    auto bezier = gradient->addGradientBeziersGeometry(false);
    bezier->addNewPoint();
    auto empty = gradient->addGradientLinesGeometry(true);
    const auto first = polyline->linePoints()[0];
    setColor(first->colorHandle(), 0, 1, 0, 0.5);
    setColor(first->secondaryColorHandle(), 0, 0, 1, 0.25);
    auto bezierSecond = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(bezier->linePoints()[1]);
    bezierSecond->setWeight(0.5);

    const Rect rect(0, 0, 10, 10);
    const platform::AffineTransform identity;
    struct Case
    {
        std::shared_ptr<MNFreeformGradientBaseGeometry> geometry;
        std::size_t size;
        std::int32_t kind;
    };
    // A block is 8 bytes of kind and point count plus one entry per point: 8 + 3 * 48 = 152 for
    // the line and 8 + 3 * 64 = 200 for the Bezier. A line without points gives no bytes at all,
    // not even the header, so its -1 only marks that there is nothing to read.
    for (const auto& c : {Case{point, 32, 0}, Case{polyline, 152, 1}, Case{bezier, 200, 2}, Case{empty, 0, -1}}) {
        const auto block = c.geometry->generateDataToUseForShader(rect, rect, identity);
        ASSERT_EQ(block.size(), c.size);
        if (c.size) {
            EXPECT_EQ(readAt<std::int32_t>(block, 0), c.kind);
        }
        if (c.kind > 0) {
            EXPECT_EQ(readAt<std::int32_t>(block, 4), 3);
        }
    }
    auto pointBlock = point->generateDataToUseForShader(rect, rect, identity);
    // Red 1 and green 0.5 are multiplied by the alpha of 0.5, giving 0.5 and 0.25; the alpha
    // itself is stored as it is.
    EXPECT_EQ(readAt<float>(pointBlock, 4), 0.5f);
    EXPECT_EQ(readAt<float>(pointBlock, 8), 0.25f);
    EXPECT_EQ(readAt<float>(pointBlock, 16), 0.5f);
    // The secondary colour is written, premultiplied, while still disabled.
    auto lineBlock = polyline->generateDataToUseForShader(rect, rect, identity);
    // An entry begins with the main colour, followed 16 bytes later by the secondary one and at 32
    // by the enabled flag. So 8 + 4 is the green of the first point and 8 + 16 + 8 is its
    // secondary blue, 1 * 0.25.
    EXPECT_EQ(readAt<float>(lineBlock, 8 + 4), 0.5f);
    EXPECT_EQ(readAt<float>(lineBlock, 8 + 16 + 8), 0.25f);
    EXPECT_EQ(readAt<float>(lineBlock, 8 + 16 + 12), 0.25f);
    EXPECT_EQ(lineBlock[8 + 32], 0);
    first->setSecondaryColorEnabled(true);
    lineBlock = polyline->generateDataToUseForShader(rect, rect, identity);
    EXPECT_EQ(lineBlock[8 + 32], 1);
    // The Bezier entry: control points mapped like positions, the weight last.
    const auto bezierBlock = bezier->generateDataToUseForShader(rect, rect, identity);
    // Skips the header and the first 64-byte entry, to land on the second point.
    const std::size_t second = 8 + 64;
    const Point p1 = bezier->linePoints()[0]->position();
    // The first control point of the second entry starts 0.1 before the position of the previous
    // point. The expected value is derived from that position, and the y is mirrored within the
    // height of 10. The comparison allows for float rounding.
    EXPECT_FLOAT_EQ(readAt<float>(bezierBlock, second + 44), static_cast<float>((p1.x - 0.1) * 10));
    EXPECT_FLOAT_EQ(readAt<float>(bezierBlock, second + 48), static_cast<float>(10 - (p1.y - 0.1) * 10));
    EXPECT_EQ(readAt<float>(bezierBlock, second + 60), 0.5f);
}

// The two rects differ in origin and size and the transform is not the identity, so mixing them up
// or applying them in another order changes the result. Where the same rect is passed twice, as in
// other tests here, that would not show.
TEST_F(FreeformGradientTest, PositionsGoThroughTheRectForPointsAndTheTransformThenMirrorAboutTheGradientRect)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto point = gradient->addGradientPointGeometry();
    point->setPosition(Point(0.25, 0.5));
    // Q = (10 + 0.25·40, 20 + 0.5·20) = (20, 30); T doubles and shifts by (1, 2): (41, 62);
    // mirrored about G = (5, 7, 100, 50): 50 + 14 - 62 = 2; x keeps its value.
    const auto block = point->generateDataToUseForShader(Rect(5, 7, 100, 50), Rect(10, 20, 40, 20),
                                                         platform::AffineTransform(2, 0, 0, 2, 1, 2));
    EXPECT_EQ(readAt<float>(block, 20), 41.f);
    EXPECT_EQ(readAt<float>(block, 24), 2.f);
}

TEST_F(FreeformGradientTest, EveryListChangeUndoesAsAWholeAndRemovingANonMemberStillRecords)
{
    auto gradient = placed(MNFreeformGradient::create());
    auto delegate = std::make_shared<CountingDelegate>();
    gradient->addDelegate(delegate);
    // Forgets the steps left by setting up, so that each undo below meets an edit of this test.
    undo->removeAllActions();
    const auto before = gradient->gradientGeometries();

    edit([&] { gradient->addGradientPointGeometry(); });
    edit([&] { gradient->addGradientBeziersGeometry(false); });
    EXPECT_EQ(gradient->gradientGeometries().size(), 5u);
    EXPECT_GT(delegate->calls, 0);
    undo->undo();
    undo->undo();
    // The lists are compared by pointer: two undos must give back the very same three geometries,
    // not equal ones.
    EXPECT_EQ(gradient->gradientGeometries(), before);
    undo->redo();
    // One redo brings back only the first of the two additions: 3 + 1 = 4.
    EXPECT_EQ(gradient->gradientGeometries().size(), 4u);

    auto stranger = MNFreeformGradientPointGeometry::create(nullptr);
    const auto list = gradient->gradientGeometries();
    const bool canUndoBefore = undo->canUndo();
    // Removing a geometry that is not in the list still returns true and leaves the list alone.
    edit([&] { EXPECT_TRUE(gradient->removeGradientGeometry(stranger)); });
    EXPECT_EQ(gradient->gradientGeometries(), list);
    EXPECT_TRUE(undo->canUndo() || canUndoBefore);
    // This undo has to use up the step of the removal without effect. Had none been recorded, it
    // would take back the earlier addition and the list would shrink from 4 to 3.
    undo->undo();
    EXPECT_EQ(gradient->gradientGeometries(), list);

    // A removed point's colour leaves the palette; undo brings the same object back.
    auto removed = gradient->gradientGeometries()[0];
    edit([&] { gradient->removeGradientGeometry(removed); });
    // The local pointer keeps the removed geometry alive, so its handle can be seen leaving the
    // palette here and rejoining it after the undo.
    EXPECT_EQ(std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(removed)->colorHandle()->colorsContainer(), nullptr);
    undo->undo();
    EXPECT_EQ(gradient->gradientGeometries()[0], removed);
    EXPECT_EQ(std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(removed)->colorHandle()->colorsContainer(), palette);
    // The stranger never joined a gradient, so no gradient's teardown reaches it.
    stranger->teardown();
}

TEST_F(FreeformGradientTest, CopiesHaveNoPaletteOwnerOrDelegatesAndAreIndependent)
{
    auto gradient = placed(MNFreeformGradient::create());
    auto line = gradient->addGradientLinesGeometry(false);
    auto delegate = std::make_shared<CountingDelegate>();
    gradient->addDelegate(delegate);
    auto copy = platform::copyAs<MNFreeformGradient>(gradient);
    // Only kept for teardown. Passing it through placed() would set the palette and owner that
    // must be missing below.
    gradients.push_back(copy);
    ASSERT_EQ(copy->gradientGeometries().size(), 4u);
    EXPECT_EQ(copy->colorsContainer(), nullptr);
    EXPECT_EQ(copy->superObjectForChangeManager(), nullptr);
    auto copiedLine = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(copy->gradientGeometries()[3]);
    ASSERT_TRUE(copiedLine);
    ASSERT_EQ(copiedLine->linePoints().size(), 2u);
    // The copied points have to refer to the copied line; a reference to the original would send
    // their changes to the wrong gradient.
    EXPECT_EQ(copiedLine->linePoints()[0]->geometry(), copiedLine);
    EXPECT_EQ(copiedLine->linePoints()[0]->position(), line->linePoints()[0]->position());
    EXPECT_EQ(copiedLine->linePoints()[0]->colorHandle()->colorsContainer(), nullptr);
    EXPECT_NE(copiedLine->linePoints()[0]->colorHandle(), line->linePoints()[0]->colorHandle());

    const int calls = delegate->calls;
    // The copy has neither owner nor undo manager here, and moving its point must reach neither
    // the original's delegate nor the original's point.
    copiedLine->linePoints()[0]->setPosition(Point(0.9, 0.9));
    EXPECT_EQ(delegate->calls, calls);
    EXPECT_NE(line->linePoints()[0]->position(), Point(0.9, 0.9));
}

TEST_F(FreeformGradientTest, OpacityComesFromTheColoursAlphaAndAnEmptyGradientIsOpaque)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    EXPECT_TRUE(gradient->isCompletelyOpaque());
    auto line = gradient->addGradientLinesGeometry(false);
    for (const auto& p : line->linePoints())
        setColor(p->colorHandle(), 1, 0, 0, 1);
    EXPECT_TRUE(gradient->isCompletelyOpaque());
    // A translucent secondary colour counts only while it is used.
    setColor(line->linePoints()[1]->secondaryColorHandle(), 0, 0, 1, 0.5);
    EXPECT_TRUE(gradient->isCompletelyOpaque());
    line->linePoints()[1]->setSecondaryColorEnabled(true);
    EXPECT_FALSE(gradient->isCompletelyOpaque());
    auto point = gradient->addGradientPointGeometry();
    // Switched off first, so that the point's alpha of 0.99 is the only thing left that can make
    // the gradient translucent.
    line->linePoints()[1]->setSecondaryColorEnabled(false);
    setColor(point->colorHandle(), 0, 1, 0, 0.99);
    EXPECT_FALSE(gradient->isCompletelyOpaque());
}

TEST_F(FreeformGradientTest, TheDrawingPictureHoldsTheEnabledGeometriesAsTheyWereWhenTaken)
{
    auto gradient = placed(MNFreeformGradient::create());
    // The snapshot holds values taken at this moment; the later disabling and moving must not show
    // in it.
    auto held = gradient->freeformGradientDrawingSnapshot();
    ASSERT_EQ(held->elements.size(), 3u);
    gradient->gradientGeometries()[1]->setEnabled(false);
    std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(gradient->gradientGeometries()[0])->setPosition(Point(0.1, 0.1));
    EXPECT_EQ(held->elements.size(), 3u);
    EXPECT_EQ(held->elements[0].points[0].position, Point(0.5, 0.2));
    auto now = gradient->freeformGradientDrawingSnapshot();
    // The disabled second geometry is left out and the ones after it move up, so the third
    // geometry is now element 1, the index used at the end of this test.
    ASSERT_EQ(now->elements.size(), 2u);
    EXPECT_EQ(now->elements[0].points[0].position, Point(0.1, 0.1));
    // A palette colour change reaches the picture through the handle.
    auto third = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(gradient->gradientGeometries()[2]);
    setColor(third->colorHandle(), 0.5, 0.5, 0.5, 1);
    EXPECT_EQ(gradient->freeformGradientDrawingSnapshot()->elements[1].points[0].color[0], 0.5f);
}

// --- Geometries ----------------------------------------------------------------------------------

TEST_F(FreeformGradientTest, TheSecondaryColourJoinsThePaletteOnlyWhileEnabled)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto line = gradient->addGradientLinesGeometry(false);
    auto point = line->linePoints()[0];
    EXPECT_EQ(point->collectAllUsedColorHandles().size(), 1u);
    // The secondary handle exists from the start, but a disabled one belongs to no palette and so
    // does not count as use of a colour there.
    EXPECT_EQ(point->secondaryColorHandle()->colorsContainer(), nullptr);
    EXPECT_EQ(point->colorHandle()->colorsContainer(), palette);
    edit([&] { point->setSecondaryColorEnabled(true); });
    EXPECT_EQ(point->collectAllUsedColorHandles().size(), 2u);
    EXPECT_EQ(point->secondaryColorHandle()->colorsContainer(), palette);
    // Two main colours, one for each point of the line, plus the one enabled secondary colour.
    EXPECT_EQ(gradient->collectAllUsedColorHandles().size(), 3u);
    undo->undo();
    EXPECT_FALSE(point->secondaryColorEnabled());
    // Undoing the flag also takes the handle out of the palette again; otherwise an unused colour
    // would stay listed as used.
    EXPECT_EQ(point->secondaryColorHandle()->colorsContainer(), nullptr);
}

TEST_F(FreeformGradientTest, SettersRecordOnlyRealChangesAndUndoThem)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto point = gradient->addGradientPointGeometry();
    edit([&] { point->setPosition(Point(0.3, 0.4)); });
    undo->removeAllActions();
    auto delegate = std::make_shared<CountingDelegate>();
    gradient->addDelegate(delegate);
    // The same values again, with 1.0 and true being what a new point starts with. Neither an undo
    // step nor a delegate call may result.
    edit([&] { point->setPosition(Point(0.3, 0.4)); });
    edit([&] { point->setWeight(1.0); });
    edit([&] { point->setEnabled(true); });
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(delegate->calls, 0);

    edit([&] { point->setWeight(0.5); });
    edit([&] { point->setEnabled(false); });
    // One call for each real change: the weight and the flag.
    EXPECT_EQ(delegate->calls, 2);
    // Undo goes backwards, so the flag returns before the weight; the redo that follows starts
    // with the weight again.
    undo->undo();
    EXPECT_TRUE(point->enabled());
    undo->undo();
    EXPECT_EQ(point->weight(), 1.0);
    undo->redo();
    EXPECT_EQ(point->weight(), 0.5);
    // A NaN never enters.
    point->setPosition(Point(std::nan(""), 0.4));
    EXPECT_EQ(point->position(), Point(0.3, 0.4));
}

TEST_F(FreeformGradientTest, MovingABezierPointCarriesTheControlPointsOfItsTwoSegments)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto bezier = gradient->addGradientBeziersGeometry(true);
    for (int i = 0; i < 3; ++i)
        bezier->addNewPoint();
    // A Bezier geometry holds Bezier points, which is what makes the static cast valid.
    auto at = [&](int i) { return std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(bezier->linePoints()[i]); };
    for (int i = 0; i < 3; ++i) {
        // Each control point gets a value that tells its index and its role: (i, 0) for the first
        // and (0, i) for the second. A shift of the wrong one is then visible.
        at(i)->setControlPoint1(Point(i, 0));
        at(i)->setControlPoint2(Point(0, i));
    }
    const Point delta(0.25, -0.5);
    // Called directly, without moving the point, to test the carrying of control points alone.
    // Point 1 ends one segment and begins the next, so its own second control point moves along,
    // and so does the first control point of point 2: (2, 0) becomes (2.25, -0.5).
    bezier->pointHasBeenMovedToWithDelta(at(1), Point(), delta);
    EXPECT_EQ(at(2)->controlPoint1(), Point(2.25, -0.5));
    EXPECT_EQ(at(1)->controlPoint2(), Point(0.25, 0.5));
    // Its own first control point belongs to the previous point's end of the segment and stays.
    EXPECT_EQ(at(1)->controlPoint1(), Point(1, 0));
    bezier->pointHasBeenMovedToWithDelta(at(2), Point(), delta);
    // The last point has no following segment, so only its own second control point moves, from
    // (0, 2) to (0.25, 1.5).
    EXPECT_EQ(at(2)->controlPoint2(), Point(0.25, 1.5));
    EXPECT_EQ(at(2)->controlPoint1(), Point(2.25, -0.5));

    // A new Bezier line's second point starts with control points 0.1 off.
    auto started = gradient->addGradientBeziersGeometry(false);
    auto second = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(started->linePoints()[1]);
    const Point a = started->linePoints()[0]->position();
    const Point b = second->position();
    EXPECT_EQ(second->controlPoint1(), Point(a.x - 0.1, a.y - 0.1));
    EXPECT_EQ(second->controlPoint2(), Point(b.x + 0.1, b.y + 0.1));
    // Start positions are whole thousandths from 0 to 0.999. They are not exact in binary, so v *
    // 1000 is compared with the nearest whole number within a small tolerance.
    for (double v : {a.x, a.y, b.x, b.y}) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 0.999);
        EXPECT_NEAR(v * 1000, std::round(v * 1000), 1e-6);
    }
}

TEST_F(FreeformGradientTest, NamesTitlesAndTheFlatListFollowTheOrder)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto point = gradient->addGradientPointGeometry();
    auto line = gradient->addGradientBeziersGeometry(false);
    // The name ends in the geometry's place in the list, counted from 1. The substr call relies on
    // the name having at least two characters.
    EXPECT_EQ(line->displayNameInTimeline().substr(line->displayNameInTimeline().size() - 2), " 2");
    EXPECT_EQ(point->displayNameInTimeline().back(), '1');
    EXPECT_EQ(line->title(), "Curve");
    EXPECT_EQ(line->linePoints()[0]->title(), "Curve Point");
    const auto flat = gradient->flatGradientGeometriesAndSubGeometries();
    // Each geometry is followed directly by its own points: the point, the line and then the
    // line's two points make four.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[1], line);
    EXPECT_EQ(flat[3], line->linePoints()[1]);
    EXPECT_EQ(line->previousPointOfPoint(line->linePoints()[1]), line->linePoints()[0]);
    // There is no wrapping round at the end of a line, and asking about a null point gives null as
    // well.
    EXPECT_EQ(line->nextPointOfPoint(line->linePoints()[1]), nullptr);
    EXPECT_EQ(line->previousPointOfPoint(nullptr), nullptr);
}

TEST_F(FreeformGradientTest, IconsAreCachedUntilInvalidatedAndOneColourSitsInTheMiddle)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto point = gradient->addGradientPointGeometry();
    setColor(point->colorHandle(), 0, 0, 1, 1);
    const auto icon = point->newIconWithSizeWithPadding(platform::Size(32, 32), 0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), 32);
    const auto again = point->newIconWithSizeWithPadding(platform::Size(64, 64), 0);
    // The cached icon is returned although a larger size is asked for: the size takes no part in
    // the cache, so a caller gets a new size only after the icon has been dropped.
    EXPECT_EQ(again.width(), 32);
    // A colour change drops the cached icon.
    setColor(point->colorHandle(), 1, 0, 0, 1);
    EXPECT_FALSE(point->hasCachedIcon());
    EXPECT_EQ(point->newIconWithSizeWithPadding(platform::Size(64, 64), 0).width(), 64);

    auto line = gradient->addGradientLinesGeometry(false);
    setColor(line->linePoints()[0]->colorHandle(), 1, 0, 0, 1);
    setColor(line->linePoints()[1]->colorHandle(), 0, 0, 1, 1);
    const auto lineIcon = line->newIconWithSizeWithPadding(platform::Size(32, 32), 0);
    // Columns 4 and 27 lie equally far from the two edges of a 32-pixel icon, and row 16 is its
    // middle. Red and blue are only compared with each other, as the colours may blend along the
    // line.
    const auto left = pixelOfImage(lineIcon, 4, 16);
    const auto right = pixelOfImage(lineIcon, 27, 16);
    EXPECT_GT(left[0], left[2]);
    EXPECT_GT(right[2], right[0]);
    // A line point's icon adds its secondary colour only while enabled.
    EXPECT_EQ(line->linePoints()[0]->colorsForIcon().size(), 1u);
    line->linePoints()[0]->setSecondaryColorEnabled(true);
    EXPECT_EQ(line->linePoints()[0]->colorsForIcon().size(), 2u);

    auto empty = gradient->addGradientLinesGeometry(true);
    // Without points there are no colours to draw, and the result is a null image.
    EXPECT_TRUE(empty->newIconWithSizeWithPadding(platform::Size(32, 32), 0).isNull());
}

// --- Archiving -----------------------------------------------------------------------------------

std::shared_ptr<FreeformHolder> roundTrip(const std::shared_ptr<FreeformHolder>& holder)
{
    // Archives the holder and reads it back. A failure is recorded and null returned, because a
    // fatal gtest assertion cannot be used in a function that returns a value; callers therefore
    // assert on the result before using it.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(holder));
    EXPECT_TRUE(bytes) << bytes.error().description();
    if (!bytes)
        return nullptr;
    // Only the root class is named here. The palette and the gradient inside are read by the
    // holder, which names the class for each.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"PaintTestFreeformHolder"});
    EXPECT_TRUE(read) << read.error().description();
    return read ? read->objectAs<FreeformHolder>() : nullptr;
}

TEST_F(FreeformGradientTest, AllThreeKindsRoundTripWithTheirPointsFlagsAndColours)
{
    auto gradient = placed(MNFreeformGradient::create());
    auto line = gradient->addGradientLinesGeometry(false);
    line->linePoints()[1]->setSecondaryColorEnabled(true);
    setColor(line->linePoints()[1]->secondaryColorHandle(), 0.25, 0.5, 0.75, 1);
    line->linePoints()[0]->setWeight(0.5);
    auto bezier = gradient->addGradientBeziersGeometry(false);
    // A disabled geometry must still be archived, though the snapshot leaves it out.
    bezier->setEnabled(false);
    auto holder = std::make_shared<FreeformHolder>();
    holder->palette = palette;
    holder->gradient = gradient;
    auto decoded = roundTrip(holder);
    ASSERT_TRUE(decoded && decoded->gradient);
    auto copy = decoded->gradient;
    gradients.push_back(copy);
    ASSERT_EQ(copy->gradientGeometries().size(), 5u);
    EXPECT_FALSE(copy->gradientGeometries()[4]->enabled());
    auto readLine = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(copy->gradientGeometries()[3]);
    ASSERT_TRUE(readLine);
    EXPECT_EQ(readLine->gradient(), copy);
    // The links from point to line and from line to gradient have to lead to the decoded objects.
    EXPECT_EQ(readLine->linePoints()[0]->geometry(), readLine);
    EXPECT_EQ(readLine->linePoints()[0]->weight(), 0.5);
    EXPECT_TRUE(readLine->linePoints()[1]->secondaryColorEnabled());
    EXPECT_EQ(rgba(readLine->linePoints()[1]->secondaryColorHandle()), (std::array<double, 4>{0.25, 0.5, 0.75, 1}));
    auto readBezier = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometry>(copy->gradientGeometries()[4]);
    ASSERT_TRUE(readBezier);
    EXPECT_EQ(std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(readBezier->linePoints()[1])->controlPoint2(),
              std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(bezier->linePoints()[1])->controlPoint2());
    // Same blocks for every geometry, so the same pixels.
    const Rect rect(0, 0, 64, 32);
    // The disabled Bezier is included: a geometry produces its block whether or not it is enabled.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(copy->gradientGeometries()[i]->generateDataToUseForShader(rect, rect, {}),
                  gradient->gradientGeometries()[i]->generateDataToUseForShader(rect, rect, {}));
    // Five geometries less the disabled one.
    EXPECT_EQ(copy->freeformGradientDrawingSnapshot()->elements.size(), 4u);
    // The decoded palette is a separate object from the fixture's, so it is torn down here.
    decoded->palette->teardown();
}

// Written as a document that lacks the optional keys would write them.
class BarePointGeometry : public MNFreeformGradientPointGeometry {
public:
    // The base method is not called, so enabled flag, weight and colour are missing from the
    // archive. objectClass is not overridden either, and the object reads back as an ordinary
    // point geometry.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodePoint(Point(0.5, 0.5), "position"); }
};

// A line point that names another line than the one holding it.
class StrayLinePoint : public MNFreeformGradientLinesGeometryPoint {
public:
    std::shared_ptr<MNFreeformGradientLinesGeometry> other;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Converted to the base object type first, as the roots of the archives are. Apart from
        // this reference only the weight is written, so the point has no colours when read.
        coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(other)), "geometry");
        coder.encodeDouble(1.0, "weight");
    }
};

TEST_F(FreeformGradientTest, MissingKeysNullsAndStrayReferencesReadSafely)
{
    auto gradient = placed(MNFreeformGradient::createEmpty());
    auto bare = std::make_shared<BarePointGeometry>();
    // Objects made with make_shared skip the create function, so the initialiser has to be called
    // by hand before use.
    bare->initWithGradient(nullptr);
    auto line = MNFreeformGradientLinesGeometry::create(nullptr);
    auto other = MNFreeformGradientLinesGeometry::create(nullptr);
    auto stray = std::make_shared<StrayLinePoint>();
    stray->initWithLinesGeometry(nullptr);
    stray->other = other;
    line->setLinePoints({stray});
    // The other line is listed too, so the stray reference leads to a real, decodable line and not
    // to null.
    gradient->setGradientGeometries({bare, line, other});
    auto holder = std::make_shared<FreeformHolder>();
    holder->gradient = gradient;
    auto decoded = roundTrip(holder);
    ASSERT_TRUE(decoded && decoded->gradient);
    gradients.push_back(decoded->gradient);
    const auto& read = decoded->gradient->gradientGeometries();
    ASSERT_EQ(read.size(), 3u);
    auto point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(read[0]);
    ASSERT_TRUE(point);
    // A missing flag reads as false and a missing weight as 0, unlike the true and 1.0 of a newly
    // made point.
    EXPECT_FALSE(point->enabled());
    EXPECT_EQ(point->weight(), 0.0);
    EXPECT_EQ(point->position(), Point(0.5, 0.5));
    auto readLine = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(read[1]);
    ASSERT_TRUE(readLine && readLine->linePoints().size() == 1);
    // The line that holds the point wins over the one the archive names; otherwise the point would
    // report its changes to the other line.
    EXPECT_EQ(readLine->linePoints()[0]->geometry(), readLine);
    // No colour in the archive: the point still draws, transparent.
    EXPECT_EQ(readLine->linePoints()[0]->drawingPoint().color[3], 0.f);
    bare->teardown();
    line->teardown();
    other->teardown();

    // An archive without the list gives a gradient without geometries.
    auto empty = std::make_shared<FreeformHolder>();
    empty->gradient = MNFreeformGradient::createEmpty();
    auto none = roundTrip(empty);
    ASSERT_TRUE(none && none->gradient);
    // A missing list is not an error: the gradient itself is still read, just with nothing in it.
    EXPECT_TRUE(none->gradient->gradientGeometries().empty());
}

} // namespace

// Seeds for the freeform gradient fuzz target, one gradient of each kind of geometry and one of
// all of them (run from the source tree):
//   MONDREL_WRITE_GRADIENT_SEEDS=tests/fixtures/gradients/seeds core_paint_tests
//     --gtest_filter='*WriteGradientFuzzSeeds*'
TEST_F(FreeformGradientTest, WriteGradientFuzzSeedsWhenAsked)
{
    // Into the fixtures' folder named by MONDREL_WRITE_GRADIENT_SEEDS when asked, else this process's own folder:
    // the writer runs either way.
    const char* asked = std::getenv("MONDREL_WRITE_GRADIENT_SEEDS");
    const std::string into = asked ? std::string(asked) : mondrel::test::scratchPath("seeds");
    // Creates parent folders as needed and accepts a folder that is already there.
    std::filesystem::create_directories(into);
    // Points into the string above, which therefore must not change while the files are written.
    const char* folder = into.c_str();
    auto points = MNFreeformGradient::create();
    auto lines = MNFreeformGradient::createEmpty();
    // This gradient covers both ends for lines: one with three points and one with none.
    lines->addGradientLinesGeometry(false)->addNewPoint();
    lines->addGradientLinesGeometry(true);
    auto beziers = MNFreeformGradient::createEmpty();
    beziers->addGradientBeziersGeometry(false)->addNewPoint();
    // A curve that starts empty and gets one point has no segment at all.
    beziers->addGradientBeziersGeometry(true)->addNewPoint();
    auto mixed = MNFreeformGradient::create();
    // The translucent colour brings an alpha other than 1 into the samples.
    setColor(mixed->addGradientPointGeometry()->colorHandle(), 1, 0.5, 0, 0.5);
    mixed->addGradientLinesGeometry(false)->addNewPoint();
    mixed->addGradientBeziersGeometry(false)->addNewPoint();
    // Each name becomes the file name, with .archive added, so the names must differ.
    const std::pair<const char*, std::shared_ptr<MNFreeformGradient>> seeds[] = {
        {"points", points}, {"lines", lines}, {"beziers", beziers}, {"mixed", mixed}};
    for (const auto& [name, gradient] : seeds) {
        // Gives the gradient an owner and a palette before it is archived, and leaves its teardown
        // to the fixture.
        placed(gradient);
        // Here the gradient itself is the root of the archive, without the holder that the
        // round-trip tests put around it.
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(gradient)));
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(platform::FileSystem::writeFile(std::string(folder) + "/" + name + ".archive", *bytes));
    }
}
