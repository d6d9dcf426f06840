/*
 * Checks a canvas from creation through editing, undo, copying and archiving to teardown. The
 * archive tests send a canvas through roundTrip and compare what comes back, with SparseCanvas
 * supplying archives that lack most keys. Other tests attach a RecordingDelegate and read its
 * recorded calls to see which changes were reported. Undo tests switch off grouping by event and
 * open and close each group by hand, so one group stands for one step. TestShape has a rect the
 * test can set and read directly, which makes shifts and cached bounds visible as plain numbers.
 */
#include "ModelTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>

using modeltest::RecordingDelegate;
using modeltest::TestShape;

namespace {

// Archives the canvas to bytes and reads them back, naming MNObjectsContainer as the allowed
// class. A failed read is reported here and gives null, so callers assert on the result before
// they use it.
std::shared_ptr<MNObjectsContainer> roundTrip(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    EXPECT_TRUE(bytes.ok()) << bytes.error().localizedDescription;
    auto root = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNObjectsContainer"});
    EXPECT_TRUE(root.ok()) << (root.ok() ? "" : root.error().localizedDescription);
    return root.ok() ? root->objectAs<MNObjectsContainer>() : nullptr;
}

// A canvas that writes only some keys, standing for archives of older or other writers.
class SparseCanvas : public MNObjectsContainer {
public:
    // The function-local static registers the class once, on first use, however often classInfo is
    // asked. The base class info passed to the builder makes it a subclass of the canvas, and the
    // sparse test expects it to be readable where MNObjectsContainer is allowed.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<SparseCanvas>("TestSparseCanvas", MNObjectsContainer::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string identifierToWrite;
    // The base encoder is deliberately not called: whatever is not written here is absent from the
    // archive, and the reader has to fill it in itself.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        if (!identifierToWrite.empty() || writeEmptyIdentifier)
            coder.encodeString(identifierToWrite, "uniqueIdentifier");
        coder.encodeObjects(objects(), "objects");
    }
    // Tells a missing identifier key from one that is present but empty. With both members at
    // their initial values the key is left out; setting this flag writes the key with an empty
    // string.
    bool writeEmptyIdentifier = false;
};

} // namespace

TEST(ObjectsContainer, NewCanvasHasTheDocumentedDefaults)
{
    auto canvas = MNObjectsContainer::create();
    EXPECT_EQ(canvas->size(), platform::Size(500, 500));
    EXPECT_EQ(canvas->originOnCanvas(), platform::Point(0, 0));
    EXPECT_EQ(canvas->backgroundColor(), platform::Color::rgb(1, 1, 1, 0));
    EXPECT_TRUE(canvas->showRulers());
    EXPECT_TRUE(canvas->showRulerGuides());
    EXPECT_FLOAT_EQ(canvas->rulerOpacity(), 0.4f);
    EXPECT_TRUE(canvas->snappingEnabled());
    EXPECT_FLOAT_EQ(canvas->snappingThreshold(), 5.0f);
    EXPECT_FLOAT_EQ(canvas->snappingAggressiveness(), 0.5f);
    EXPECT_EQ(canvas->snappingGroupMode(), 1);
    EXPECT_TRUE(canvas->distanceSnappingEnabled());
    EXPECT_TRUE(canvas->rotationSnappingEnabled());
    EXPECT_TRUE(canvas->hideHandlesDuringObjectModifications());
    EXPECT_FALSE(canvas->clipsToBounds()); // the preference is not registered in this test
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(canvas->locked());
    EXPECT_EQ(canvas->contentIsDirtyMagicNumber(), 0);
    EXPECT_EQ(canvas->uniqueIdentifier().size(), 36u);
    EXPECT_EQ(canvas->availableLabels().size(), 4u);
    EXPECT_EQ(canvas->availableLabels()[0]->platformColor(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_NE(canvas->colorsContainer(), nullptr);
    EXPECT_NE(canvas->changeManager(), nullptr);
    EXPECT_EQ(canvas->timelineManager(), nullptr);
    EXPECT_EQ(canvas->grid(), nullptr);
    EXPECT_TRUE(canvas->objects().empty());
    // Two canvases made one after the other must not share an identifier.
    EXPECT_NE(MNObjectsContainer::create()->uniqueIdentifier(), canvas->uniqueIdentifier());
}

// The values set here differ from the defaults checked above wherever that test names one, for
// example 320 by 240 against 500 by 500. A key that is not written or not read would therefore
// come back as the default and fail its check.
TEST(ObjectsContainer, ArchiveRoundTripKeepsEveryField)
{
    auto canvas = MNObjectsContainer::create();
    auto a = MNBaseObject::create(nullptr);
    auto b = MNBaseObject::create(nullptr);
    b->setOpacity(0.25f);
    canvas->addObjects({a, b});
    canvas->setSizeWithoutMovingObjects(platform::Size(320, 240));
    canvas->setOriginOnCanvas(platform::Point(12, -7));
    canvas->setBackgroundColor(platform::Color::rgb(0.25, 0.5, 0.75, 1));
    canvas->setRulerGuideColor(platform::Color::rgb(0, 0, 1, 1));
    canvas->setShowRulers(false);
    canvas->setRulerOpacity(0.7f);
    canvas->setClipsToBounds(true);
    canvas->setShowRulerGuides(false);
    canvas->setTintSelectionAndHighlightColorsAccordingToAssignedLabels(false);
    canvas->setSnappingEnabled(false);
    canvas->setSnapToCanvasBorders(false);
    canvas->setSnapToGrid(false);
    canvas->setSnapToObjects(false);
    canvas->setSnappingAggressiveness(0.9f);
    canvas->setSnappingThreshold(8.5f);
    canvas->setSnappingGroupMode(3);
    canvas->setDistanceSnappingEnabled(false);
    canvas->setRotationSnappingEnabled(false);
    canvas->setRotationSnappingToOtherObjectsEnabled(false);
    canvas->setHideHandlesDuringObjectModifications(false);
    canvas->setTitle(std::string("Badge"));
    canvas->setIsCollapsed(true);
    canvas->setEnabled(false);
    canvas->setLocked(true);
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(40, true));
    auto grid = MNBaseSmartGrid::create();
    grid->setFloatsAboveObjects(true);
    canvas->setGrid(grid);
    // The null entry is a proper member of the label set and has to survive the archive next to
    // the real label, so the set read back has size 2.
    canvas->setVisibleLabelsOfObjects(MNObjectsContainer::LabelSet{canvas->availableLabels()[1], nullptr});

    auto read = roundTrip(canvas);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->uniqueIdentifier(), canvas->uniqueIdentifier());
    EXPECT_EQ(read->size(), platform::Size(320, 240));
    EXPECT_EQ(read->originOnCanvas(), platform::Point(12, -7));
    // Colour components are compared with a small tolerance, so a rounding difference from the
    // archive does not count as a loss.
    EXPECT_NEAR(read->backgroundColor().components[1], 0.5, 1e-6);
    EXPECT_NEAR(read->rulerGuideColor().components[2], 1.0, 1e-6);
    EXPECT_FALSE(read->showRulers());
    EXPECT_FLOAT_EQ(read->rulerOpacity(), 0.7f);
    EXPECT_TRUE(read->clipsToBounds());
    EXPECT_FALSE(read->showRulerGuides());
    EXPECT_FALSE(read->tintSelectionAndHighlightColorsAccordingToAssignedLabels());
    EXPECT_FALSE(read->snappingEnabled());
    EXPECT_FALSE(read->snapToCanvasBorders());
    EXPECT_FALSE(read->snapToGrid());
    EXPECT_FALSE(read->snapToObjects());
    EXPECT_FLOAT_EQ(read->snappingAggressiveness(), 0.9f);
    EXPECT_FLOAT_EQ(read->snappingThreshold(), 8.5f);
    EXPECT_EQ(read->snappingGroupMode(), 3);
    EXPECT_FALSE(read->distanceSnappingEnabled());
    EXPECT_FALSE(read->rotationSnappingEnabled());
    EXPECT_FALSE(read->rotationSnappingToOtherObjectsEnabled());
    EXPECT_FALSE(read->hideHandlesDuringObjectModifications());
    EXPECT_EQ(read->title(), std::optional<std::string>("Badge"));
    EXPECT_TRUE(read->isCollapsed());
    EXPECT_FALSE(read->enabled());
    EXPECT_TRUE(read->locked());
    ASSERT_EQ(read->rulerGuides().size(), 1u);
    EXPECT_EQ(read->rulerGuides()[0]->position(), 40);
    EXPECT_TRUE(read->rulerGuides()[0]->isHorizontal());
    ASSERT_NE(read->grid(), nullptr);
    EXPECT_TRUE(read->grid()->floatsAboveObjects());
    // The grid must point at the canvas that was read, not merely exist: the link back to the
    // owner has to be set up again on reading.
    EXPECT_EQ(read->grid()->objectsContainer(), read);
    ASSERT_EQ(read->availableLabels().size(), 4u);
    // Reading builds label objects of its own, so the labels are matched by identifier. The
    // visible set is then checked against the label the read canvas itself holds.
    EXPECT_EQ(read->availableLabels()[1]->uniqueIdentifier(), canvas->availableLabels()[1]->uniqueIdentifier());
    ASSERT_TRUE(read->visibleLabelsOfObjects().has_value());
    EXPECT_EQ(read->visibleLabelsOfObjects()->size(), 2u);
    EXPECT_TRUE(read->visibleLabelsOfObjects()->count(nullptr));
    EXPECT_TRUE(read->visibleLabelsOfObjects()->count(read->availableLabels()[1]));

    ASSERT_EQ(read->objects().size(), 2u);
    EXPECT_EQ(read->objects()[0]->uniqueIdentifier(), a->uniqueIdentifier());
    EXPECT_EQ(read->objects()[1]->uniqueIdentifier(), b->uniqueIdentifier());
    EXPECT_FLOAT_EQ(read->objects()[1]->opacity(), 0.25f);
    EXPECT_EQ(read->objects()[1]->objectsContainer(), read);
    // Finding the object by identifier shows that lookup works on a canvas filled by the archive
    // as well as on one filled by addObjects.
    EXPECT_EQ(read->objectWithUniqueIdentifier(b->uniqueIdentifier()), read->objects()[1]);
}

TEST(ObjectsContainer, ArchiveHoldingOnlyObjectsGivesNewCanvasSettings)
{
    auto sparse = std::make_shared<SparseCanvas>();
    // Built with make_shared and then init, because create would return a plain canvas whose
    // encoder writes everything.
    sparse->init();
    sparse->addObject(MNBaseObject::create(nullptr));
    auto read = roundTrip(sparse);
    ASSERT_NE(read, nullptr);
    // Expected values come from a new canvas where possible, so the test states the rule that
    // absent keys mean new-canvas settings and follows those settings if they change.
    auto fresh = MNObjectsContainer::create();
    EXPECT_EQ(read->size(), fresh->size());
    EXPECT_EQ(read->backgroundColor(), fresh->backgroundColor());
    EXPECT_EQ(read->rulerGuideColor(), fresh->rulerGuideColor());
    EXPECT_FLOAT_EQ(read->snappingThreshold(), 5.0f);
    EXPECT_EQ(read->snappingGroupMode(), 1);
    EXPECT_TRUE(read->showRulers());
    EXPECT_EQ(read->availableLabels().size(), 4u);
    EXPECT_EQ(read->objects().size(), 1u);
    // The identifier key was not written, so the read canvas has one of its own instead of the one
    // the written canvas had.
    EXPECT_NE(read->uniqueIdentifier(), sparse->uniqueIdentifier());
    EXPECT_EQ(read->uniqueIdentifier().size(), 36u);

    sparse->writeEmptyIdentifier = true; // "" keeps the fresh identifier
    auto readEmpty = roundTrip(sparse);
    ASSERT_NE(readEmpty, nullptr);
    EXPECT_EQ(readEmpty->uniqueIdentifier().size(), 36u);
}

TEST(ObjectsContainer, DamagedArchivesFailWithoutCrashing)
{
    auto canvas = MNObjectsContainer::create();
    canvas->addObjects({MNBaseObject::create(nullptr), MNBaseObject::create(nullptr)});
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(10, false));
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    ASSERT_TRUE(bytes.ok());
    const platform::ValueData& data = *bytes;
    int failures = 0;
    // Cuts the archive at about 97 evenly spaced lengths, beginning with no bytes at all. For 9700
    // bytes the step is 100; for fewer than 97 the division gives 0, and the lower bound of 1
    // keeps the loop moving.
    for (std::size_t length = 0; length < data.size(); length += std::max<std::size_t>(1, data.size() / 97)) {
        platform::ValueData cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
        auto read = platform::KeyedUnarchiver::unarchivedObject(cut, {"MNObjectsContainer"});
        failures += read.ok() ? 0 : 1;
    }
    // Some cuts must fail, but the test does not demand that each one does. The main point is that
    // reading returns an answer for any of these lengths.
    EXPECT_GT(failures, 0);
    for (std::size_t i = 0; i < data.size(); i += 7) {
        platform::ValueData flipped = data;
        // XOR with a nonzero mask changes the byte whatever it held, so each round really reads a
        // damaged archive. The damage is made in a new copy each time and does not add up.
        flipped[i] ^= 0x5A;
        auto read = platform::KeyedUnarchiver::unarchivedObject(flipped, {"MNObjectsContainer"});
        // A changed byte may still leave a readable archive, so both outcomes are accepted. When a
        // canvas does come back, walking its objects and sub-objects would bring out a broken
        // structure that reading let through.
        if (read.ok())
            if (auto c = read->objectAs<MNObjectsContainer>())
                (void)c->allObjectsIncludingSubObjects();
    }
}

TEST(ObjectsContainer, SetSizeKeepsContentCentred)
{
    auto canvas = MNObjectsContainer::create();
    auto shape = TestShape::make(nullptr, platform::Rect(10, 20, 30, 40));
    canvas->addObject(shape);
    auto upright = MNObjectsContainerRulerGuide::create(200, true);
    auto level = MNObjectsContainerRulerGuide::create(300, false);
    canvas->addRulerGuide(upright);
    canvas->addRulerGuide(level);
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);

    // Content shifts by half the change in size. The width grows by 200, so x moves by 100, from
    // 10 to 110; the height shrinks by 100, so y moves by -50, from 20 to -30. The guide created
    // with true follows the width, from 200 to 300, and the other follows the height, from 300 to
    // 250.
    canvas->setSize(platform::Size(700, 400));
    EXPECT_EQ(canvas->size(), platform::Size(700, 400));
    EXPECT_EQ(shape->rect, platform::Rect(110, -30, 30, 40));
    EXPECT_EQ(upright->position(), 300);
    EXPECT_EQ(level->position(), 250);
    // Searches the calls instead of comparing the whole list, so further reports caused by the
    // resize do not matter.
    EXPECT_NE(std::find(delegate->calls.begin(), delegate->calls.end(), "sizeOrOrigin"), delegate->calls.end());

    // A guide pushed outside the canvas is dropped.
    auto nearEdge = MNObjectsContainerRulerGuide::create(390, false);
    canvas->addRulerGuide(nearEdge);
    // The height drops from 400 to 300, which shifts the guide by -50 to 340. That lies beyond the
    // new height of 300, so the guide is removed.
    canvas->setSize(platform::Size(700, 300));
    EXPECT_EQ(std::count(canvas->rulerGuides().begin(), canvas->rulerGuides().end(), nearEdge), 0);
}

TEST(ObjectsContainer, WidthAndHeightIgnoreValuesOfOneOrLess)
{
    struct Case {
        double width;
        double expectedWidth;
        double expectedShift;
    };
    // The limit is strict: 1.0 is still ignored, while 1.5 is taken. The shape starts at x = 0, so
    // its x afterwards is the shift itself, (1.5 - 500) * 0.5 = -249.25 for the last case.
    for (const Case& c : {Case{1.0, 500, 0}, Case{0.5, 500, 0}, Case{-3, 500, 0}, Case{1.5, 1.5, (1.5 - 500) * 0.5}}) {
        auto canvas = MNObjectsContainer::create();
        auto shape = TestShape::make(nullptr, platform::Rect(0, 0, 10, 10));
        canvas->addObject(shape);
        canvas->setWidth(c.width);
        EXPECT_EQ(canvas->width(), c.expectedWidth) << c.width;
        EXPECT_DOUBLE_EQ(shape->rect.origin.x, c.expectedShift) << c.width;
        EXPECT_EQ(canvas->height(), 500);
    }
}

TEST(ObjectsContainer, SizeToFitUsesIntegralRectAndSpacing)
{
    auto canvas = MNObjectsContainer::create();
    auto guide = MNObjectsContainerRulerGuide::create(100, true);
    canvas->addRulerGuide(guide);
    canvas->sizeToFit(); // no objects: nothing changes
    EXPECT_EQ(canvas->size(), platform::Size(500, 500));
    EXPECT_EQ(guide->position(), 100);

    auto shape = TestShape::make(nullptr, platform::Rect(20.2, 30.7, 50, 40));
    canvas->addObject(shape);
    // The shape spans 20.2 to 70.2 across and 30.7 to 70.7 down. Rounded outwards that is 20 to 71
    // and 30 to 71, or 51 by 41, and a border of 10 on each side gives 71 by 61. The corner at 20,
    // 30 moves to 10, 10, so content shifts by -10 and -20: the shape lands at 10.2, 10.7 and the
    // guide goes from 100 to 90.
    canvas->sizeToFitWithBorderSpacingUseIntegralRectOfObjects(10, true);
    EXPECT_EQ(canvas->size(), platform::Size(71, 61));
    EXPECT_NEAR(shape->rect.origin.x, 10.2, 1e-9);
    EXPECT_NEAR(shape->rect.origin.y, 10.7, 1e-9);
    EXPECT_EQ(guide->position(), 90);
}

TEST(ObjectsContainer, BoundingRectIsCachedUntilAChangeIsReported)
{
    auto canvas = MNObjectsContainer::create();
    auto shape = TestShape::make(nullptr, platform::Rect(5, 5, 10, 10));
    auto other = TestShape::make(nullptr, platform::Rect(100, 100, 0, 10)); // no area: skipped
    canvas->addObjects({shape, other});
    EXPECT_EQ(canvas->rectOfAllObjects(), platform::Rect(5, 5, 10, 10));
    shape->rect = platform::Rect(0, 0, 50, 50); // changed behind the canvas's back: cache stands
    EXPECT_EQ(canvas->rectOfAllObjects(), platform::Rect(5, 5, 10, 10));
    // Marking the shape reaches its canvas and drops the cached bounds, so the next question
    // computes them from the new rect. Code that changes geometry without marking leaves the old
    // bounds in place.
    shape->markContentAsDirty();
    EXPECT_EQ(canvas->rectOfAllObjects(), platform::Rect(0, 0, 50, 50));
}

TEST(ObjectsContainer, CopyIsIndependentAndLeavesSomeSettingsAtDefaults)
{
    auto canvas = MNObjectsContainer::create();
    auto shape = MNBaseObject::create(nullptr);
    canvas->addObject(shape);
    canvas->setSnappingThreshold(9);
    canvas->setSnapToObjects(false);
    canvas->setDistanceSnappingEnabled(false);
    canvas->setHideHandlesDuringObjectModifications(false);
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(10, true));
    canvas->setTitle(std::string("One"));
    canvas->setUndoManager(platform::UndoManager::create());

    // Several settings are moved off their defaults first, so that the copy shows which ones it
    // takes over. The snapping threshold, snapToObjects and the title are carried across; distance
    // snapping, handle hiding, ruler guides and the undo manager are not.
    auto copy = platform::copyAs<MNObjectsContainer>(canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->uniqueIdentifier(), canvas->uniqueIdentifier());
    EXPECT_FLOAT_EQ(copy->snappingThreshold(), 9);
    EXPECT_FALSE(copy->snapToObjects());
    EXPECT_TRUE(copy->distanceSnappingEnabled());
    EXPECT_TRUE(copy->hideHandlesDuringObjectModifications());
    EXPECT_TRUE(copy->rulerGuides().empty());
    EXPECT_EQ(copy->title(), std::optional<std::string>("One"));
    EXPECT_EQ(copy->undoManager(), nullptr);
    EXPECT_NE(copy->changeManager(), canvas->changeManager());
    EXPECT_NE(copy->colorsContainer(), canvas->colorsContainer());
    ASSERT_EQ(copy->objects().size(), 1u);
    // The copy holds objects of its own that name the copy as their canvas, while the original
    // shape keeps its link to the original. Sharing one object would break one of the two links.
    EXPECT_NE(copy->objects()[0], shape);
    EXPECT_EQ(copy->objects()[0]->objectsContainer(), copy);
    EXPECT_EQ(shape->objectsContainer(), canvas);
    ASSERT_EQ(copy->availableLabels().size(), 4u);
    EXPECT_NE(copy->availableLabels()[0], canvas->availableLabels()[0]);
    // Tearing down the source must leave the copy's objects in place, which would fail if the two
    // canvases shared their list.
    canvas->teardown();
    EXPECT_EQ(copy->objects().size(), 1u);
}

TEST(ObjectsContainer, SettingsReportOnlyRealChangesAndUndo)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    // With grouping by event off, a step begins and ends where the test says, so undoCount can be
    // compared before and after a single change.
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);

    // A setter call, the one report it must cause, and whether it leaves an undo step. The calls
    // run in table order on the same canvas, so each starts from what the earlier ones left
    // behind.
    struct Case {
        std::function<void()> change;
        std::string report;
        bool undoable;
    };
    const std::vector<Case> cases = {
        {[&] { canvas->setShowRulers(false); }, "rulers", true},
        {[&] { canvas->setRulerOpacity(0.1f); }, "rulers", true},
        {[&] { canvas->setShowRulerGuides(false); }, "rulerGuides", true},
        {[&] { canvas->setRulerGuideColor(platform::Color::rgb(0, 1, 0, 1)); }, "rulerGuides", true},
        {[&] { canvas->setClipsToBounds(true); }, "clipping", true},
        {[&] { canvas->setBackgroundColor(platform::Color::rgb(0, 0, 0, 1)); }, "background", true},
        {[&] { canvas->setTitle(std::string("T")); }, "meta", true},
        {[&] { canvas->setEnabled(false); }, "meta", true},
        {[&] { canvas->setLocked(true); }, "meta", true},
        {[&] { canvas->setIsCollapsed(true); }, "meta", false},
        // Snapping settings and the label tint are saved with the document and set from its
        // widgets: they undo like any other edit, so a changed setting also marks the document.
        {[&] { canvas->setSnappingThreshold(2); }, "grid", true},
        {[&] { canvas->setSnappingGroupMode(0); }, "grid", true},
        {[&] { canvas->setSnappingEnabled(false); }, "grid", true},
        {[&] { canvas->setSnappingAggressiveness(0.25f); }, "grid", true},
        {[&] { canvas->setTintSelectionAndHighlightColorsAccordingToAssignedLabels(false); }, "selection", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        delegate->calls.clear();
        const std::size_t undoSteps = undo->undoCount();
        // Each change gets a group of its own. The collapsed state registers nothing, and its
        // empty group must not raise the step count.
        undo->beginUndoGrouping();
        cases[i].change();
        undo->endUndoGrouping();
        // The whole list is compared, so a second report or one of another kind fails as well as a
        // missing one.
        EXPECT_EQ(delegate->calls, std::vector<std::string>{cases[i].report}) << i;
        EXPECT_EQ(undo->undoCount(), undoSteps + (cases[i].undoable ? 1 : 0)) << i;
        delegate->calls.clear();
        // Repeating the call passes a value the canvas already holds, and this must stay silent.
        // Otherwise widgets that write back an unchanged value would cause needless reports.
        cases[i].change(); // the same value again
        EXPECT_TRUE(delegate->calls.empty()) << i;
    }
    // NaN counts as unchanged against NaN.
    canvas->setRulerOpacity(NAN);
    delegate->calls.clear();
    // NaN compares unequal to itself, so a plain inequality test in the setter would take this
    // second call for a change and report it again.
    canvas->setRulerOpacity(NAN);
    EXPECT_TRUE(delegate->calls.empty());

    // Undoing down to the first step must bring back the values a new canvas has, and the zero
    // count afterwards shows that the structure-change brackets opened on the way were closed
    // again.
    while (undo->canUndo())
        undo->undo();
    EXPECT_TRUE(canvas->showRulers());
    EXPECT_EQ(canvas->backgroundColor(), platform::Color::rgb(1, 1, 1, 0));
    EXPECT_EQ(canvas->title(), std::nullopt);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(canvas->beginEndAlteringObjectStructureCount(), 0);
    undo->removeAllActions(); // the document does this when it closes
}

TEST(ObjectsContainer, UndoStepsRunAsStructureChanges)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    auto shape = MNBaseObject::create(nullptr);
    undo->beginUndoGrouping();
    canvas->addObject(shape);
    undo->endUndoGrouping();
    // Taken after the addition, so the clean-up that adding may cause is not counted as part of
    // the undo.
    const auto cleanUps = canvas->colorsContainer()->cleanUpCount();
    ASSERT_TRUE(undo->undo());
    EXPECT_TRUE(canvas->objects().empty());
    // Undoing the addition also clears the shape's link to the canvas, not just its place in the
    // list.
    EXPECT_EQ(shape->objectsContainer(), nullptr);
    EXPECT_EQ(canvas->beginEndAlteringObjectStructureCount(), 0);
    // One clean-up when the undo step's bracket closes (the inner setObjects bracket only nests).
    EXPECT_EQ(canvas->colorsContainer()->cleanUpCount(), cleanUps + 1);
    ASSERT_TRUE(undo->redo());
    ASSERT_EQ(canvas->objects().size(), 1u);
    // Redo puts back the very same object, not a copy, so pointers held elsewhere still refer to a
    // member of the canvas.
    EXPECT_EQ(canvas->objects()[0], shape);

    // A replaced undo manager is no longer observed.
    canvas->setUndoManager(nullptr);
    EXPECT_EQ(shape->undoManager(), undo); // objects keep the last one
    undo->removeAllActions();
}

TEST(ObjectsContainer, TeardownDropsReportsAndBreaksLinks)
{
    auto canvas = MNObjectsContainer::create();
    auto shape = TestShape::make();
    canvas->addObject(shape);
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    // Flushes the changes still waiting from adding the shape, and the next line forgets them.
    // What the delegate holds at the end can then stem only from the teardown or the report sent
    // after it.
    modeltest::deliver();
    delegate->changedDeliveries.clear();
    canvas->teardown();
    EXPECT_TRUE(canvas->objects().empty());
    EXPECT_FALSE(canvas->hasObjectList());
    // A report arriving after teardown must be dropped quietly: delivery is run once more and the
    // delegate still sees nothing.
    canvas->notifyDelegatesAboutChangedObject(shape);
    modeltest::deliver();
    EXPECT_TRUE(delegate->changedDeliveries.empty());
    canvas->teardown(); // idempotent
}

TEST(ObjectsContainer, MagicNumberChangesOnMarking)
{
    auto canvas = MNObjectsContainer::create();
    // Only a difference from the earlier number is required, not a particular step, so users of
    // the number should compare it for equality and not for order.
    const auto before = canvas->contentIsDirtyMagicNumber();
    canvas->markContentAsDirty();
    EXPECT_NE(canvas->contentIsDirtyMagicNumber(), before);
}

TEST(ObjectsContainer, PostProcessDropsRootObjectsThatBelongToGroups)
{
    auto canvas = MNObjectsContainer::create();
    auto group = MNGroupObject::create(nullptr);
    auto inside = MNBaseObject::create(nullptr);
    group->addSubObject(inside);
    canvas->addObject(group);
    // A damaged file lists the sub-object at the root as well.
    canvas->setObjects({group, inside});
    canvas->postProcessAfterLoadingFromFile();
    ASSERT_EQ(canvas->objects().size(), 1u);
    // The cast gives both sides the same pointer type for the comparison; it does not change which
    // object is meant.
    EXPECT_EQ(canvas->objects()[0], std::static_pointer_cast<MNBaseObject>(group));
    // Change tracking has to be on once post-processing is done, so that edits made after loading
    // are noticed.
    EXPECT_TRUE(canvas->changeTrackingIsActive());
}
