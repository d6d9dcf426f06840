// Setting a text object's letters along an outline: start fraction, holes, overlap, spacing,
// outlines without length, and the re-anchoring that keeps every letter where it is.

#include "TextTestSupport.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/objects/MNEllipseObject.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace {
using namespace texttest;
using platform::Point;
using Mode = MNTextObjectAlignLettersToObjectSingleObjectsToolsMode;

// The circles used as outlines are centred here, so a letter's distance from this point tells
// which contour it stands on.
const Point kCentre(300, 300);

// Reversing changes only the direction in which the contour runs. The ring test needs it, because
// there the inner circle has to run against the outer one to form a hole.
std::shared_ptr<MNPathDescriptor> circle(double radius, bool reversed = false)
{
    platform::Path path = platform::Path::fromEllipseInRect(
        platform::Rect(kCentre.x - radius, kCentre.y - radius, 2 * radius, 2 * radius));
    return MNPathDescriptor::create(reversed ? HVPathsHelper::reversePath(path) : path);
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class AlignLettersTest : public objectstest::Canvas
{
protected:
    // Font and string are set between one beginChanges and endChanges pair, so the container
    // handles them as a single change.
    std::shared_ptr<MNTextObject> text(const std::u16string& string, double size = 30)
    {
        auto object = make<MNTextObject>();
        object->textContainer()->beginChanges();
        object->textContainer()->setFont(shippedFont(size));
        object->textContainer()->setText(string);
        object->textContainer()->endChanges();
        return object;
    }
    // A mode with an object set and a given outline; the letters are placed by apply().
    std::shared_ptr<Mode> mode(const std::shared_ptr<MNTextObject>& object,
                               const std::shared_ptr<MNPathDescriptor>& outline)
    {
        auto m = object->textObjectAlignLettersToObjectSingleObjectsToolsMode();
        // Kept in the fixture because the archiving test later compares its unique identifier with
        // the one read back.
        target = make<MNEllipseObject>();
        m->setObjectToAlignTo(target);
        // The outline has to be set after the object: setting an object brings an outline of its
        // own, which would otherwise replace the given one.
        m->setOutlineToAlignTo(outline);
        return m;
    }
    // Where a letter's baseline point is on the canvas.
    static Point bottomOf(const MNTextContainerLetter& letter, const MNTextObject& object)
    {
        const platform::Rect box = letter.untransformedLetterBoundingBox();
        // Distance from the centre of the untransformed box to the baseline point, measured along
        // the letter's own up direction.
        const double d = letter.letterBaselineOffset() + box.size.height / 2;
        const double r = letter.rotation() * std::numbers::pi / 180;
        // The letter's up direction turned by its rotation and scaled to d. At 0 degrees v is (0,
        // d), so the result lies d below the centre; at 90 degrees v is (-d, 0), so with an
        // identity mask transform it lies d to the right.
        const Point v(-d * std::sin(r), d * std::cos(r));
        const platform::AffineTransform m = object.maskTransform();
        const Point c = letter.centerPositionInObjectsContainer();
        // Only the linear part of the mask transform is applied, because v is a direction and not
        // a place. Adding the translation as well would shift the point, as c is already in the
        // container's coordinates.
        return Point(c.x - (m.a * v.x + m.c * v.y), c.y - (m.b * v.x + m.d * v.y));
    }
    // Returns the centres by value, so a list taken before a layout stays unchanged when the
    // letters move.
    static std::vector<Point> centres(const MNTextObject& object)
    {
        std::vector<Point> out;
        for (const auto& letter : object.textContainer()->letters())
            out.push_back(letter->centerPositionInObjectsContainer());
        return out;
    }
    std::shared_ptr<MNBaseObject> target;
};

TEST_F(AlignLettersTest, ThreeLettersOnACircleStartAtTheContourStartAndHalfwayRound)
{
    auto object = text(u"abc");
    auto outline = circle(100);
    auto m = mode(object, outline);
    m->applyToLetters();

    // The expected position is worked out apart from the mode, by flattening and subdividing the
    // same outline. The threshold must be set before buildRuns, and the runs are read after it.
    auto iterator = MNPathDescriptorStructuredIterator::create(
        HVPathsHelper::flattenedPathWithFlatness(*outline->pathRef(), 0.1f));
    iterator->setDeltaLengthThresholdForSubdivision(0.5);
    iterator->buildRuns();
    const auto runs = iterator->flattenedChildRunsToIterate();
    ASSERT_FALSE(runs.empty());
    const Point* points = runs.front()->points();
    const auto& letters = object->textContainer()->letters();
    ASSERT_EQ(letters.size(), 3u);
    // The first letter stands on the first point after the start, turned along the circle.
    const Point first = bottomOf(*letters[0], *object);
    EXPECT_NEAR(first.x, points[1].x, 1e-6);
    EXPECT_NEAR(first.y, points[1].y, 1e-6);
    const double direction =
        std::atan2(points[1].y - points[0].y, points[1].x - points[0].x) * 180 / std::numbers::pi;
    // The remainder folds the difference into -180 to 180 degrees, so that 359.9999 and 0 count as
    // nearly equal instead of a full turn apart.
    EXPECT_NEAR(std::remainder(letters[0]->rotation() - direction, 360.0), 0, 1e-3);
    // The others follow on the circle, each further along.
    for (std::size_t i = 1; i < 3; ++i) {
        const Point b = bottomOf(*letters[i], *object);
        EXPECT_NEAR(distance(b, kCentre), 100, 0.5) << i;
        // Straight distance from the first letter grows with the way walked only up to half the
        // circle, about 314 here, which three letters of size 30 do not reach.
        EXPECT_GT(distance(b, first), distance(bottomOf(*letters[i - 1], *object), first)) << i;
    }
    // The local frame now starts at the letters' box.
    const platform::Rect frame = object->textContainer()->frameForTransformedLetters();
    EXPECT_NEAR(frame.origin.x, 0, 1e-6);
    EXPECT_NEAR(frame.origin.y, 0, 1e-6);

    // The setter lays the letters out again by itself; no applyToLetters call follows. Half the
    // length of a circle of radius 100 ends opposite the start, one diameter of 200 away.
    m->setStartLengthOffset(0.5);
    const Point halfway = bottomOf(*object->textContainer()->letters()[0], *object);
    EXPECT_NEAR(distance(halfway, kCentre), 100, 0.5);
    EXPECT_NEAR(distance(halfway, first), 200, 2);
}

TEST_F(AlignLettersTest, ReanchoringLeavesEveryLetterInPlaceOnTheCanvas)
{
    auto object = text(u"Stay");
    object->setPosition(Point(120, 80));
    auto m = mode(object, MNPathDescriptor::create(platform::Path()));
    // Taken after mode(), because setting the object to align to can already move the letters.
    const auto before = centres(*object);
    // An outline with nothing to walk on: no letter moves, the re-anchoring still runs.
    m->applyToLetters();
    const auto after = centres(*object);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].x, after[i].x, 1e-6) << i;
        EXPECT_NEAR(before[i].y, after[i].y, 1e-6) << i;
    }
    // The object's position has to change here: the local frame's origin moves to zero, and the
    // position takes up that shift so the letters stay put on the canvas.
    EXPECT_NE(object->position(), Point(120, 80));
    EXPECT_NEAR(object->textContainer()->frameForTransformedLetters().origin.x, 0, 1e-6);
}

TEST_F(AlignLettersTest, AnOutlineWithoutLengthEndsWithoutMovingLetters)
{
    auto object = text(u"Still");
    platform::MutablePath dot;
    dot.moveTo(Point(10, 10));
    dot.lineTo(Point(10, 10));
    dot.close();
    // Two cases share one object: a contour whose points all coincide, so its length is zero, and
    // no outline at all.
    for (const auto& outline : {MNPathDescriptor::create(dot.path()), std::shared_ptr<MNPathDescriptor>()}) {
        auto m = mode(object, outline);
        // Read anew in each round, after the setup, so that only the effect of applyToLetters is
        // compared.
        const auto before = centres(*object);
        m->applyToLetters();
        const auto after = centres(*object);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(distance(before[i], after[i]), 0, 1e-6) << i;
    }
}

TEST_F(AlignLettersTest, SkipHolesLeavesTheHoleOfARingEmpty)
{
    platform::MutablePath ring(circle(100)->pathRef().value());
    // The inner circle runs the other way round, which makes it a hole in the outer contour.
    ring.addPath(circle(50, true)->pathRef().value());
    auto ringOutline = MNPathDescriptor::create(ring.path());
    for (const bool skip : {false, true}) {
        auto object = text(u"around and around the ring we go, around and around", 16);
        auto m = mode(object, ringOutline);
        // Late on the outer contour, so that the text runs on into the hole.
        m->setStartLengthOffset(0.6);
        m->setSkipHoles(skip);
        m->applyToLetters();
        std::size_t onHole = 0;
        for (const auto& letter : object->textContainer()->letters()) {
            if (letter->isEmptyLetter())
                continue;
            const double r = distance(bottomOf(*letter, *object), kCentre);
            // Adds one when the comparison holds. Letters on the outer contour are about 100 from
            // the centre, so a margin of 1 around 50 cannot count them.
            onHole += std::fabs(r - 50) < 1;
            if (skip) {
                EXPECT_NEAR(r, 100, 1);
            }
        }
        if (skip) {
            EXPECT_EQ(onHole, 0u);
        } else {
            // This round proves that the text is long enough to reach the hole. Without it, the
            // zero count of the other round could simply mean that the text ended too early.
            EXPECT_GT(onHole, 0u);
        }
    }
}

TEST_F(AlignLettersTest, LetterSpacingAddsItsLengthBetweenEveryTwoLetters)
{
    // A long thin bar: its long edges are straight runs.
    auto bar = MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, 6000, 1)));
    std::vector<double> gaps[2];
    for (int k = 0; k < 2; ++k) {
        auto object = text(u"spacing", 20);
        auto m = mode(object, bar);
        // The first round adds nothing and the second adds 10. Comparing the two rounds cancels
        // the widths of the letters, which differ from pair to pair.
        m->setLetterSpacingDelta(k * 10.0);
        m->applyToLetters();
        const auto& letters = object->textContainer()->letters();
        for (std::size_t i = 1; i < letters.size(); ++i)
            gaps[k].push_back(distance(bottomOf(*letters[i], *object), bottomOf(*letters[i - 1], *object)));
    }
    ASSERT_EQ(gaps[0].size(), gaps[1].size());
    for (std::size_t i = 0; i < gaps[0].size(); ++i)
        EXPECT_NEAR(gaps[1][i] - gaps[0][i], 10, 1.0) << i;
}

TEST_F(AlignLettersTest, OverlapPreventionGivesUpAfterFiveHundredTries)
{
    // Letters centred on a tiny circle always overlap the first one.
    auto object = text(u"WWW", 200);
    auto m = mode(object, circle(2));
    auto first = object->textContainer()->letters()[0];
    // Cancels the distance that bottomOf() measures, so the letters' centres rather than their
    // baselines lie on the path. On a circle of radius 2 these centres are at most 4 apart, far
    // less than the size of a W at 200.
    m->setAdditionalDistanceToPath(
        -(first->letterBaselineOffset() + first->untransformedLetterBoundingBox().size.height / 2));
    // Read after the distance is set, since that setter may lay out the letters too. Only the
    // effect of overlap prevention is measured from here.
    const Point lastBefore = object->textContainer()->letters()[2]->centerPositionInObjectsContainer();
    const auto start = std::chrono::steady_clock::now();
    // Switching prevention on starts the layout at once, which is why the clock runs around the
    // setter. The limit of 20 seconds catches a search that does not end.
    m->setPreventLetterOverlap(true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The last letter was never reached.
    EXPECT_NEAR(
        distance(object->textContainer()->letters()[2]->centerPositionInObjectsContainer(), lastBefore), 0,
        1e-6);
}

TEST_F(AlignLettersTest, OverlapTestOfQuadrilaterals)
{
    const std::vector<Point> unit{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Point> touching{{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    const std::vector<Point> apart{{3, 0}, {4, 0}, {4, 1}, {3, 1}};
    // A diamond whose bounding boxes overlap the unit square's but whose edges do not.
    const std::vector<Point> diamond{{1.6, 1.0}, {2.2, 1.6}, {1.6, 2.2}, {1.0, 1.6}};
    // Sharing just the edge at x = 1 already counts as overlap.
    EXPECT_TRUE(Mode::checkIfRectsOverlapRect({unit}, touching));
    EXPECT_FALSE(Mode::checkIfRectsOverlapRect({unit}, apart));
    // The diamond's nearest edge lies on x + y = 2.6, while the square's corner (1, 1) reaches
    // only 2. A test of bounding boxes alone would wrongly report an overlap.
    EXPECT_FALSE(Mode::checkIfRectsOverlapRect({unit}, diamond));
    // One hit in the list is enough, even after a quadrilateral that is clear, and two identical
    // shapes overlap as well.
    EXPECT_TRUE(Mode::checkIfRectsOverlapRect({apart, unit}, unit));
    // With no quadrilateral to test, the answer is no overlap.
    EXPECT_FALSE(Mode::checkIfRectsOverlapRect({unit}, std::nullopt));
}

TEST_F(AlignLettersTest, TheOutlineOfADisabledObjectComesFromTheCompositor)
{
    auto ellipse = std::make_shared<MNEllipseObject>();
    ellipse->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // Gives the ellipse a frame 200 wide and 100 high that starts at x = 50, the numbers checked
    // on the outline's box below.
    ellipse->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 50, 60));
    ellipse->setEnabled(false);
    canvas->addObject(ellipse);
    auto object = text(u"Along");
    // The mode is taken directly and not through mode(), whose explicit outline would replace the
    // one this test wants to see.
    auto m = object->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    m->setObjectToAlignTo(ellipse);
    ASSERT_TRUE(m->outlineToAlignTo());
    auto outline = m->outlineToAlignTo()->createPathRefWithStrockedElementsAsPath();
    ASSERT_TRUE(outline);
    const platform::Rect box = outline->boundingBox();
    EXPECT_NEAR(box.origin.x, 50, 1.5);
    EXPECT_NEAR(box.size.width, 200, 3);
    EXPECT_NEAR(box.size.height, 100, 3);
    // The letters now stand on the ellipse.
    const Point b = bottomOf(*object->textContainer()->letters()[0], *object);
    // The negative inset grows the box by 1 on each side, which leaves room for a baseline point
    // lying on the edge.
    EXPECT_TRUE(platform::rectContainsPoint(platform::rectInset(box, -1, -1), b));
    // Clearing the object also clears the outline that came from it.
    m->setObjectToAlignTo(nullptr);
    EXPECT_FALSE(m->outlineToAlignTo());
}

TEST_F(AlignLettersTest, SettingsArchiveWithTheObjectIdentifier)
{
    auto object = text(u"Keep");
    auto m = mode(object, circle(100));
    m->setStartLengthOffset(0.3);
    m->setLetterSpacingDelta(4);
    m->setSkipHoles(true);
    // Leaving the mode hands its settings to the text object; the next request for a mode builds a
    // new one from them.
    object->alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(*m);
    auto again = object->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    EXPECT_NE(again, m);
    EXPECT_DOUBLE_EQ(again->startLengthOffset(), 0.3);
    EXPECT_DOUBLE_EQ(again->letterSpacingDelta(), 4);
    EXPECT_TRUE(again->skipHoles());
    // Only the identifier of the aligned object is restored, not the object, so code that
    // continues from here has to look the object up first.
    EXPECT_FALSE(again->objectToAlignToIsSet());
    ASSERT_TRUE(again->objectToAlignToUniqueIdentifierAfterInitWithCoder());
    EXPECT_EQ(*again->objectToAlignToUniqueIdentifierAfterInitWithCoder(), target->uniqueIdentifier());
}

} // namespace
