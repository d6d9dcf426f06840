// Single letters: their transform, limits, outline offset and reset; and the letter handles of
// the text tool mode, driven headless.

#include "TextTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <cmath>

namespace {
using namespace texttest;
using platform::Point;

// Exercises single letters taken from a text container, first by direct setter calls and then
// through the canvas handles. Each test builds a container on the fixture's owner, changes a
// letter and reads the resulting box, outline or value back. The owner also carries the undo stack
// and the change reports, which is how tests see how many setters a call went through. Handle
// tests reuse that setup, switch the container to single object tool mode and send gestures
// through it, so the container translates a handle's position into letter properties.
class TextLetterTest : public ::testing::Test
{
protected:
    // Attached before a test builds its container, so reports from the very first change are
    // recorded too. Tests that count reports clear the list first.
    void SetUp() override { owner->changes->addDelegate(reports); }
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<objectstest::Reports> reports = std::make_shared<objectstest::Reports>();
};

TEST_F(TextLetterTest, ANewLetterDrawsExactlyItsGlyph)
{
    auto c = containerWithText(owner, u"H");
    auto l = c->letters().front();
    EXPECT_TRUE(l->enabled());
    EXPECT_EQ(l->createTransformedLetterPath().boundingBox(), l->letterPath()->boundingBox());
    EXPECT_EQ(l->letterDescription(), "Letter “H”");
}

TEST_F(TextLetterTest, OffsetAndRotationAreKeptWithinTenThousand)
{
    auto c = containerWithText(owner, u"H");
    auto l = c->letters().front();
    l->setOffset(Point(20000, -20000));
    EXPECT_EQ(l->offset(), Point(10000, -10000));
    // The components are limited separately: a NaN x ends at the lower limit of -10000, while a y
    // of 5 is in range and stays.
    l->setOffset(Point(NAN, 5));
    EXPECT_EQ(l->offset(), Point(-10000, 5));
    l->setRotation(1e6f);
    EXPECT_FLOAT_EQ(l->rotation(), 10000);
    // The baseline placement is not limited.
    l->setOffsetClampToReasonableValues(Point(20000, 0), false);
    EXPECT_EQ(l->offset(), Point(20000, 0));
}

TEST_F(TextLetterTest, RotationNinetyTurnsCounterClockwiseAboutTheBoxCentre)
{
    auto c = containerWithText(owner, u"L");
    auto l = c->letters().front();
    // Taken before the rotation, because the expected corner and the swapped extents are both
    // worked out from the unturned box.
    const platform::Rect b = l->untransformedLetterBoundingBox();
    const Point m = center(b);
    l->setRotation(90);
    auto corners = l->transformedLetterBoxWithAdditionalTransform(std::nullopt);
    ASSERT_TRUE(corners);
    // (x, y) goes to the point a quarter turn counter-clockwise about the centre.
    const Point expected(m.x - (b.origin.y - m.y), m.y + (b.origin.x - m.x));
    // Corner 0 is the image of the box's origin. If the origin lies at (-2, -5) from the centre,
    // the turn takes it to (5, -2) from the centre.
    EXPECT_NEAR((*corners)[0].x, expected.x, 1e-4);
    EXPECT_NEAR((*corners)[0].y, expected.y, 1e-4);
    const platform::Rect turned = l->transformedLetterBoundingBox();
    // A quarter turn swaps the extents, so the new width is the old height, and the centre stays
    // put.
    EXPECT_NEAR(turned.size.width, b.size.height, 1e-3);
    EXPECT_NEAR(center(turned).x, m.x, 1e-3);
    EXPECT_NEAR(center(turned).y, m.y, 1e-3);
}

TEST_F(TextLetterTest, OverfillWithRoundJoinsGrowsEvenly)
{
    auto c = containerWithText(owner, u"O");
    auto l = c->letters().front();
    const platform::Rect b = l->untransformedLetterBoundingBox();
    l->setPathOffsetJoinMode(1);
    l->setPathOffset(2);
    const platform::Rect grown = l->transformedLetterBoundingBox();
    // An offset of 2 moves the outline outwards by 2 on both sides, which makes each extent 4
    // larger and leaves the centre where it was.
    EXPECT_NEAR(grown.size.width, b.size.width + 4, 0.2);
    EXPECT_NEAR(grown.size.height, b.size.height + 4, 0.2);
    EXPECT_NEAR(center(grown).x, center(b).x, 0.1);
    EXPECT_NEAR(center(grown).y, center(b).y, 0.1);
}

TEST_F(TextLetterTest, ShearReportsCarryOldAndNewValues)
{
    auto c = containerWithText(owner, u"S");
    auto l = c->letters().front();
    // Drops what building the container reported, so the two entries counted below come from the
    // shear alone.
    reports->seen.clear();
    l->setShearY(0.5f);
    ASSERT_EQ(reports->seen.size(), 2u);
    EXPECT_EQ(reports->seen[0].first, "will shearY");
    EXPECT_FLOAT_EQ(*reports->seen[0].second.asFloat(), 0);
    EXPECT_EQ(reports->seen[1].first, "did shearY");
    EXPECT_FLOAT_EQ(*reports->seen[1].second.asFloat(), 0.5f);
}

TEST_F(TextLetterTest, ResettingADisabledRotatedLetterCallsOneSetterAndKeepsItDisabled)
{
    auto c = containerWithText(owner, u"R");
    auto l = c->letters().front();
    l->setEnabled(false);
    l->setRotation(30);
    // Disabling and rotating left undo steps and reports behind. Both are emptied so that the
    // counts below measure the reset only.
    owner->undo->removeAllActions();
    reports->seen.clear();
    l->resetTransformProperties();
    EXPECT_EQ(owner->undo->undoCount(), 1u);
    // One will and did pair means one property was written. A reset that also wrote the properties
    // already at their defaults would report more and add undo steps.
    EXPECT_EQ(reports->seen.size(), 2u);
    EXPECT_FLOAT_EQ(l->rotation(), 0);
    EXPECT_FALSE(l->enabled());
    // A disabled letter is left out of the container's outline.
    EXPECT_TRUE(c->createPathForAllLetters().isEmpty());
}

TEST_F(TextLetterTest, ALineBreakDescribesItself)
{
    auto c = containerWithText(owner, u"a\nb");
    ASSERT_EQ(c->letters().size(), 3u);
    EXPECT_EQ(c->letters()[1]->letterDescription(), "Line Break");
    // The timeline name puts the character in straight single quotes, unlike the curly double
    // quotes of letterDescription.
    EXPECT_EQ(c->letters()[0]->displayNameInTimeline(), "Letter 'a'");
}

TEST_F(TextLetterTest, BottomPointPlacementPutsTheBaselineOnThePoint)
{
    auto c = containerWithText(owner, u"g");
    auto l = c->letters().front();
    // With the identity here, positions in the objects container and positions in the text are the
    // same numbers, so the box can be compared with the point directly.
    owner->transform = platform::AffineTransform::identity();
    l->setBottomPointOfLetterToPositionInObjectsContainerWithRotationAdditionalDistanceAtBottom(Point(50, 60),
                                                                                                0, 0);
    const platform::Rect box = l->transformedLetterBoundingBox();
    // The glyph's lowest point is the baseline offset below the point.
    EXPECT_NEAR(box.origin.y, 60 + l->letterBaselineOffset(), 1e-4);
    EXPECT_NEAR(center(box).x, 50, 1e-6);
    l->setCenterPositionInObjectsContainer(Point(7, 8));
    EXPECT_NEAR(l->centerPositionInObjectsContainer().x, 7, 1e-9);
    EXPECT_NEAR(l->centerPositionInObjectsContainer().y, 8, 1e-9);
}

// --- Handles --------------------------------------------------------------------------------------

class LetterHandlesTest : public TextLetterTest
{
protected:
    // Matches on the prefix and the letter's number, and gives null when the letter shows no such
    // handle. The result shares ownership, so it outlives a temporary handle list.
    std::shared_ptr<MNDocumentCanvasViewHandle> find(const MNTextContainer::HandleList& handles,
                                                     const std::string& prefix,
                                                     const MNTextContainerLetter& letter)
    {
        const std::string id = prefix + "-" + std::to_string(letter.letterNumber());
        for (const auto& h : handles)
            if (h->identifier() == id)
                return h;
        return nullptr;
    }
    // Plays a whole gesture with a single move. The start position is stored first because the
    // delta is measured from it: from (100, 50) to (130, 55) gives (30, 5). The handle is already
    // at its target when the container hears of the move.
    void drag(MNTextContainer& c, const std::shared_ptr<MNDocumentCanvasViewHandle>& h, Point to,
              bool proportional = false)
    {
        h->setDragStartPosition(h->position());
        c.willBeginMovingHandle(h);
        h->setPosition(to);
        c.handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            h, Point(to.x - h->dragStartPosition().x, to.y - h->dragStartPosition().y), proportional, false,
            false);
        c.didFinishMovingHandle(h);
    }
    objectstest::View view;
};

TEST_F(LetterHandlesTest, FiveLettersShowFiveOffsetHandlesAndOnePickedShowsEight)
{
    auto c = containerWithText(owner, u"Hello");
    // Outside the tool mode the container offers no handles at all.
    EXPECT_TRUE(c->handlesForCanvas(view).empty());
    c->setIsInSingleObjectToolMode(true);
    auto handles = c->handlesForCanvas(view);
    ASSERT_EQ(handles.size(), 5u);
    for (const auto& h : handles) {
        EXPECT_FLOAT_EQ(h->scaling(), 0.6f);
        EXPECT_TRUE(h->canBeSelected());
    }
    // Handles come in letter order, so picking the third handle selects the third letter.
    c->selectedHandlesDidChange({handles[2]});
    EXPECT_EQ(c->selectedLetterInSingleObjectsToolMode(), c->letters()[2]);
    handles = c->handlesForCanvas(view);
    // Five offset handles stay, and the picked letter adds one for rotation and two for scaling.
    ASSERT_EQ(handles.size(), 8u);
    EXPECT_FLOAT_EQ(find(handles, "LetterOffset", *c->letters()[2])->scaling(), 1.0f);
    EXPECT_EQ(find(handles, "LetterRotation", *c->letters()[2])->type(),
              MNDocumentCanvasViewHandle::TypeRotate);
    EXPECT_EQ(find(handles, "LetterScaleX", *c->letters()[2])->type(), 9);
    // No handle selected: the selection goes.
    c->selectedHandlesDidChange({});
    EXPECT_EQ(c->selectedLetterInSingleObjectsToolMode(), nullptr);
}

TEST_F(LetterHandlesTest, ManyLettersShowOnlyTheSelectedLettersHandles)
{
    auto c = containerWithText(owner, std::u16string(150, u'x'));
    c->setIsInSingleObjectToolMode(true);
    // 150 letters are too many for a handle each, so nothing shows until a letter is selected.
    // That letter then has four: offset, rotation and the two scales.
    EXPECT_TRUE(c->handlesForCanvas(view).empty());
    c->setSelectedLetterInSingleObjectsToolMode(c->letters()[7]);
    EXPECT_EQ(c->handlesForCanvas(view).size(), 4u);
    // With this many letters an empty handle selection keeps the letter.
    c->selectedHandlesDidChange({});
    EXPECT_EQ(c->selectedLetterInSingleObjectsToolMode(), c->letters()[7]);
}

TEST_F(LetterHandlesTest, ProportionalOffsetDragKeepsTheLargerComponent)
{
    auto c = containerWithText(owner, u"Move");
    c->setIsInSingleObjectToolMode(true);
    auto l = c->letters()[1];
    auto h = find(c->handlesForCanvas(view), "LetterOffset", *l);
    ASSERT_TRUE(h);
    const std::size_t steps = owner->undo->undoCount();
    drag(*c, h, Point(h->position().x + 30, h->position().y + 5), true);
    // The move was (30, 5); with the proportional modifier the smaller part is dropped.
    EXPECT_EQ(l->offset(), Point(30, 0));
    EXPECT_EQ(c->letterDraggingStartOffset(), Point());
    EXPECT_EQ(owner->undo->undoCount(), steps + 1);
    // Looked up again, since the letter has moved and the next drag starts from the handle's
    // present position.
    h = find(c->handlesForCanvas(view), "LetterOffset", *l);
    drag(*c, h, Point(h->position().x + 2, h->position().y - 9), true);
    // Sizes are compared without their sign, so -9 wins over 2. Only this drag's delta is
    // constrained: the x of 30 from the first drag remains.
    EXPECT_EQ(l->offset(), Point(30, -9));
}

TEST_F(LetterHandlesTest, RotationHandleAngles)
{
    auto c = containerWithText(owner, u"R");
    c->setIsInSingleObjectToolMode(true);
    auto l = c->letters().front();
    c->setSelectedLetterInSingleObjectsToolMode(l);
    const Point q = center(l->untransformedLetterBoundingBox());
    // Angles are counted counter-clockwise from the positive y direction and stay positive, so
    // pointing along positive x gives 270 and not -90.
    const struct
    {
        Point direction;
        float rotation;
    } cases[] = {{{100, 0}, 270}, {{-100, 0}, 90}, {{0, -100}, 180}, {{0, 100}, 0}};
    for (const auto& [direction, rotation] : cases) {
        // The letter keeps the rotation of the previous case. The expected angles hold all the
        // same, because the result depends on where the handle ends and not on the turn before.
        auto h = find(c->handlesForCanvas(view), "LetterRotation", *l);
        ASSERT_TRUE(h);
        drag(*c, h, Point(q.x + direction.x, q.y + direction.y));
        EXPECT_NEAR(l->rotation(), rotation, 1e-3) << direction.x << "," << direction.y;
    }
}

TEST_F(LetterHandlesTest, ScaleHandleAtOneAndAHalfHalfWidthsScalesByOneAndAHalf)
{
    auto c = containerWithText(owner, u"W");
    c->setIsInSingleObjectToolMode(true);
    auto l = c->letters().front();
    c->setSelectedLetterInSingleObjectsToolMode(l);
    const platform::Rect b = l->untransformedLetterBoundingBox();
    const Point q = center(b);
    auto h = find(c->handlesForCanvas(view), "LetterScaleX", *l);
    ASSERT_TRUE(h);
    // Any direction: only the distance counts.
    drag(*c, h, Point(q.x, q.y - 1.5 * b.size.width / 2));
    // The distance from the centre is divided by half the unscaled width, here 1.5 half widths
    // over one.
    EXPECT_NEAR(l->scalingX(), 1.5, 1e-5);
    h = find(c->handlesForCanvas(view), "LetterScaleY", *l);
    // A full height away is two half heights, hence a scale of 2, even though the handle was moved
    // sideways.
    drag(*c, h, Point(q.x + b.size.height, q.y));
    EXPECT_NEAR(l->scalingY(), 2, 1e-5);
}

TEST_F(LetterHandlesTest, ScalingALetterWithoutExtentChangesNothing)
{
    auto c = containerWithText(owner, u"a b");
    c->setIsInSingleObjectToolMode(true);
    // The blank between the two letters has no outline, so its half width is zero and cannot serve
    // as a divisor.
    auto blank = c->letters()[1];
    c->setSelectedLetterInSingleObjectsToolMode(blank);
    auto h = find(c->handlesForCanvas(view), "LetterScaleX", *blank);
    ASSERT_TRUE(h);
    drag(*c, h, Point(40, 40));
    EXPECT_FLOAT_EQ(blank->scalingX(), 1);
    EXPECT_TRUE(std::isfinite(blank->scalingX()));
}

TEST_F(LetterHandlesTest, WithoutOwnerEveryHandleSitsAtTheOriginAndOffsetDragsStay)
{
    auto c = containerWithText(nullptr, u"ab");
    c->setIsInSingleObjectToolMode(true);
    auto handles = c->handlesForCanvas(view);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0]->position(), Point());
    // Without an owner the move of (50, 50) is not turned into an offset.
    drag(*c, handles[0], Point(50, 50));
    EXPECT_EQ(c->letters()[0]->offset(), Point());
}

} // namespace
