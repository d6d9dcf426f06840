/*
 * Checks canvas labels, ruler guides and measurement units against exact expected values. The
 * label and guide tests share a fixture that joins a canvas to an undo manager and makes
 * rectangles already added to that canvas. A label link has two ends, the object's assigned label
 * and the label's list of objects, and the tests check that both follow when a label is assigned,
 * undone, removed or archived. The unit tests need no canvas: they call the static conversions
 * directly, or change the unit on a document and watch a manager made for it follow.
 */
#include "DocumentTestSupport.h"
#include "ModelTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNMeasurementUnitManagerDelegate.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using doctest::Rect;

class Labels : public ::testing::Test {
protected:
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    void SetUp() override
    {
        // With grouping by event off, the tests mark undo steps themselves: what lies between
        // beginUndoGrouping and endUndoGrouping is what one undo() takes back.
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
    }
    void TearDown() override
    {
        // The steps are cleared before the canvas is torn down, because undo steps hold objects
        // and objects hold the undo manager.
        undo->removeAllActions();
        canvas->teardown();
    }
    std::shared_ptr<Rect> shape()
    {
        auto s = Rect::make(canvas);
        canvas->addObject(s);
        return s;
    }
};

TEST_F(Labels, ANewCanvasHasFourStandardLabels)
{
    const auto& labels = canvas->availableLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->platformColor(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(labels[1]->platformColor(), platform::Color::rgb(0, 1, 0, 1));
    EXPECT_EQ(labels[2]->platformColor(), platform::Color::rgb(0, 0, 1, 1));
    EXPECT_EQ(labels[3]->platformColor(), platform::Color::rgb(1, 1, 0, 1));
    EXPECT_EQ(labels[0]->title(), "Title Artwork");
    // The canvas already has labels, so this call must add nothing: the count stays at 4 and does
    // not become 8.
    canvas->addStandardLabelsIfNoneAvailable();
    EXPECT_EQ(canvas->availableLabels().size(), 4u);
}

// The first assignment lies outside the undo group, so the one undo has to lead back to label a
// and not to no label. Both label lists are checked after each step, since an object left in the
// old list would count for two labels.
TEST_F(Labels, ReassigningMovesTheObjectBetweenListsAndOneUndoRestoresBoth)
{
    auto a = canvas->availableLabels()[0];
    auto b = canvas->availableLabels()[1];
    auto object = shape();
    object->setAssignedLabel(a);
    undo->beginUndoGrouping();
    object->setAssignedLabel(b);
    undo->endUndoGrouping();
    EXPECT_TRUE(a->labeledObjects().empty());
    EXPECT_EQ(b->labeledObjects(), MNBaseObjectList{object});
    EXPECT_EQ(object->assignedLabel(), b);
    undo->undo();
    EXPECT_EQ(a->labeledObjects(), MNBaseObjectList{object});
    EXPECT_TRUE(b->labeledObjects().empty());
    EXPECT_EQ(object->assignedLabel(), a);
}

TEST_F(Labels, RemovingALabelClearsItFromItsObjects)
{
    auto label = canvas->availableLabels()[2];
    auto one = shape();
    auto two = shape();
    one->setAssignedLabel(label);
    two->setAssignedLabel(label);
    canvas->removeLabel(label);
    EXPECT_EQ(canvas->availableLabels().size(), 3u);
    EXPECT_EQ(one->assignedLabel(), nullptr);
    EXPECT_EQ(two->assignedLabel(), nullptr);
    EXPECT_TRUE(label->labeledObjects().empty());
}

// The string <NULL> stands for the null entry of a label set, which is how objects without a label
// are named in it. The check searches for the marker instead of expecting it at a position, as the
// identifiers come from a set. No list at all (nullopt) gives nullopt back, which is different
// from an empty set.
TEST_F(Labels, IdentifiersAndTheNullMarkerRoundTrip)
{
    auto a = canvas->availableLabels()[0];
    auto b = canvas->availableLabels()[1];
    auto set = canvas->labelsForUniqueIdentifiers(std::vector<std::string>{a->uniqueIdentifier(), b->uniqueIdentifier(), "<NULL>"});
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (MNObjectsContainer::LabelSet{a, b, nullptr}));
    auto identifiers = MNObjectsContainer::uniqueIdentifiersForLabels(set);
    ASSERT_TRUE(identifiers);
    EXPECT_EQ(identifiers->size(), 3u);
    EXPECT_NE(std::find(identifiers->begin(), identifiers->end(), "<NULL>"), identifiers->end());
    EXPECT_FALSE(canvas->labelsForUniqueIdentifiers(std::nullopt));
}

// The dirty number of an object is compared with a value saved earlier, so a change means its
// geometry was marked in between. An object whose visibility stays the same must keep its number,
// or every change of the filter would cost work for the whole canvas.
TEST_F(Labels, ChangingTheVisibleLabelsMarksOnlyTheObjectsThatAppearOrDisappear)
{
    auto a = canvas->availableLabels()[0];
    auto b = canvas->availableLabels()[1];
    auto ofA = shape();
    auto ofB = shape();
    auto unlabelled = shape();
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto inGroup = Rect::make(canvas);
    group->addSubObject(inGroup);
    ofA->setAssignedLabel(a);
    ofB->setAssignedLabel(b);
    inGroup->setAssignedLabel(b);

    // Saved after the labels are assigned, so that just the change of the visible labels can
    // account for a different number.
    std::vector<std::int64_t> before;
    MNBaseObjectList all{ofA, ofB, unlabelled, group, inGroup};
    for (const auto& o : all)
        before.push_back(o->geometryIsDirtyMagicNumber());
    // One counter serves all five objects, so it gives a total and does not tell which object sent
    // a notice.
    int visibleNotices = 0;
    std::vector<platform::ObservationToken> tokens;
    auto owner = std::make_shared<int>(0);
    for (const auto& o : all)
        tokens.push_back(o->addObserver(owner, "visible", platform::ObservingOptions::None,
                                        [&](const platform::ObservedChange&) { ++visibleNotices; }));

    // The set holds label a but no null entry, so the unlabelled shape is hidden along with the
    // one labelled b.
    canvas->setVisibleLabelsOfObjects(MNObjectsContainer::LabelSet{a});
    EXPECT_EQ(ofA->geometryIsDirtyMagicNumber(), before[0]);
    EXPECT_NE(ofB->geometryIsDirtyMagicNumber(), before[1]);
    EXPECT_NE(unlabelled->geometryIsDirtyMagicNumber(), before[2]);
    EXPECT_NE(inGroup->geometryIsDirtyMagicNumber(), before[4]);
    EXPECT_GE(visibleNotices, 4); // ofB, unlabelled, the group (null marker and enclosing), inGroup
    EXPECT_TRUE(ofA->visible());
    EXPECT_FALSE(ofB->visible());
    EXPECT_FALSE(unlabelled->visible());
}

TEST_F(Labels, CountStringsHighlightColoursAndDescriptions)
{
    auto label = MNLabel::create("Grey", platform::Color::rgb(0.5, 0.5, 0.5, 1));
    canvas->addLabel(label);
    // Equal parts of red, green and blue have no hue, so there is nothing to build a highlight
    // from and the result is empty.
    EXPECT_FALSE(label->highlightColorToUseForLabel());
    label->setPlatformColor(platform::Color::rgb(0.4, 0, 0, 1));
    // The dark red (0.4, 0, 0) comes back as (1, 0, 0): the hue stays and the brightness goes up
    // to full.
    auto highlight = label->highlightColorToUseForLabel();
    ASSERT_TRUE(highlight);
    EXPECT_NEAR(highlight->red(), 1, 1e-6);
    EXPECT_NEAR(highlight->green(), 0, 1e-6);
    auto object = shape();
    object->setAssignedLabel(label);
    EXPECT_EQ(label->localizedObjectsCountString(), "1 object");
    // shape() has added the rectangle to the canvas, which keeps it alive after this temporary
    // pointer is gone, so the label counts two objects.
    shape()->setAssignedLabel(label);
    EXPECT_EQ(label->localizedObjectsCountString(), "2 objects");
    // Each row names the property it edits under ValueTargetKey. The label must answer to that
    // key, so renaming a property without changing the row fails here.
    auto rows = label->editLabelPropertyEditDictionary();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows)
        EXPECT_TRUE(label->respondsToKey(*row.asDictionary()->at("ValueTargetKey").asString()));
    // This dictionary edits the assigned label of an object, so its key is tried on the object and
    // not on the label.
    auto assign = MNLabel::assignLabelPropertyEditDictionaryForObjectsContainer(canvas);
    EXPECT_EQ(*assign.at("PropertyEditorClassName").asString(), "AssignedLabelValueEditor");
    EXPECT_TRUE(object->respondsToKey(*assign.at("ValueTargetKey").asString()));
}

TEST_F(Labels, LabelsReadWhatTheArchiveHoldsWithoutInit)
{
    auto label = MNLabel::create("Sketch", platform::Color::rgb(0.2, 0.4, 0.6, 0.5));
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(label)));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNLabel"});
    ASSERT_TRUE(read);
    auto copy = read->objectAs<MNLabel>();
    EXPECT_EQ(copy->uniqueIdentifier(), label->uniqueIdentifier());
    EXPECT_EQ(copy->title(), "Sketch");
    ASSERT_TRUE(copy->platformColor());
    EXPECT_NEAR(copy->platformColor()->alpha(), 0.5, 1e-6);
    EXPECT_TRUE(copy->labeledObjects().empty());

    // The labels of a canvas come back with their objects (the canvas owns both).
    auto object = shape();
    object->setAssignedLabel(canvas->availableLabels()[0]);
    auto canvasBytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    Rect::classInfo();
    // The decoded label must point to the decoded object and the other way round. Comparing
    // pointers inside readCanvas shows that the links were rebuilt between the new instances.
    auto readCanvas = platform::KeyedUnarchiver::unarchivedObject(*canvasBytes, {"MNObjectsContainer"})->objectAs<MNObjectsContainer>();
    ASSERT_TRUE(readCanvas);
    ASSERT_EQ(readCanvas->availableLabels()[0]->labeledObjects().size(), 1u);
    EXPECT_EQ(readCanvas->availableLabels()[0]->labeledObjects()[0], readCanvas->objects()[0]);
    EXPECT_EQ(readCanvas->objects()[0]->assignedLabel(), readCanvas->availableLabels()[0]);
    // TearDown closes just the fixture's canvas, so this second one is closed here.
    readCanvas->teardown();

    // A label made without arguments gets a colour of full saturation and brightness. The hue is
    // read but not checked, so the test does not depend on which one is given.
    auto fresh = MNLabel::create();
    EXPECT_EQ(fresh->title(), "Untitled Label");
    ASSERT_TRUE(fresh->platformColor());
    double h, s, v;
    fresh->platformColor()->getHSB(&h, &s, &v);
    EXPECT_NEAR(s, 1, 1e-9);
    EXPECT_NEAR(v, 1, 1e-9);
}

// --- Ruler guides ---

TEST_F(Labels, GuidesOutsideTheCanvasAreRemoved)
{
    canvas->setSizeWithoutMovingObjects(platform::Size(300, 200));
    struct Case {
        double position;
        bool horizontal;
        bool stays;
    };
    // Horizontal guides are measured against the width of 300 and the others against the height of
    // 200, so 250 stays in the first case and goes in the second. The edges 0, 200 and 300 count
    // as inside. NaN must go too: comparing it with either edge gives false, so the check has to
    // ask whether a position is inside, not whether it is below or above.
    const Case cases[] = {{250, true, true},   {250, false, false}, {-1, true, false},  {0, false, true},
                          {300, true, true},   {200, false, true},  {std::nan(""), true, false}};
    std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>> guides;
    for (const Case& c : cases) {
        guides.push_back(MNObjectsContainerRulerGuide::create(c.position, c.horizontal));
        canvas->addRulerGuide(guides.back());
    }
    // Two guides that have to go, at indexes 1 and 2, were added one after the other, so a loop
    // that skips an entry after removing one would be caught.
    canvas->removeAllGuidesOutsideOfCanvas();
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const bool present =
            std::find(canvas->rulerGuides().begin(), canvas->rulerGuides().end(), guides[i]) != canvas->rulerGuides().end();
        EXPECT_EQ(present, cases[i].stays) << i;
    }
}

TEST_F(Labels, GuideChangesAreUndoableAndEqualValuesChangeNothing)
{
    auto delegate = std::make_shared<modeltest::RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto guide = MNObjectsContainerRulerGuide::create(10, false);
    undo->beginUndoGrouping();
    canvas->addRulerGuide(guide);
    undo->endUndoGrouping();
    EXPECT_EQ(guide->objectsContainer(), canvas);
    undo->beginUndoGrouping();
    guide->setPosition(50);
    undo->endUndoGrouping();
    // Adding the guide and moving it to 50 have already been reported. Clearing the record lets
    // the next check speak for the equal value alone.
    delegate->calls.clear();
    const bool couldUndo = undo->canUndo();
    undo->beginUndoGrouping();
    guide->setPosition(50);
    undo->endUndoGrouping();
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(undo->canUndo(), couldUndo);
    // The first undo leads straight from 50 to 10. Had setting 50 again left a step of its own,
    // the position would still be 50 here. The second undo then takes back the adding.
    undo->undo();
    EXPECT_EQ(guide->position(), 10);
    undo->undo();
    EXPECT_TRUE(canvas->rulerGuides().empty());
}

// --- Measurement units ---

class UnitDelegate : public MNMeasurementUnitManagerDelegate {
public:
    int calls = 0;
    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager&) override { ++calls; }
};

TEST(MeasurementUnits, ConversionsUseTheTableFactors)
{
    using M = MNMeasurementUnitManager;
    EXPECT_DOUBLE_EQ(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(72, 2), 1);
    // EXPECT_EQ asks for the very same double as the product with this factor, while the next line
    // allows for rounding around 25.4. A factor with fewer digits would pass the second and fail
    // the first.
    EXPECT_EQ(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(72, 3), 72 * 0.35277777777777775);
    EXPECT_NEAR(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(72, 3), 25.4, 1e-12);
    EXPECT_NEAR(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(72, 4), 2.54, 1e-12);
    EXPECT_NEAR(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(72, 1), 6, 1e-12);
    EXPECT_EQ(M::convertToCanvasFromMeasurementUnitWithMeasurementUnit(1, 3), 2.834645669291339);
    // Units 6 and -1 have no name, and lengths pass through them unchanged: 7 stays 7 in both
    // directions.
    EXPECT_EQ(M::convertToCanvasFromMeasurementUnitWithMeasurementUnit(7, 6), 7);
    EXPECT_EQ(M::convertFromCanvasToMeasurementUnitWithMeasurementUnit(7, -1), 7);
    EXPECT_EQ(M::localizedNameForMeasurementUnit(6), std::nullopt);
    EXPECT_EQ(M::localizedNameForMeasurementUnit(-1), std::nullopt);
    EXPECT_EQ(M::localizedNameForMeasurementUnit(2), "Inches");
    EXPECT_EQ(M::abbreviationForMeasurementUnit(3), "mm");
    EXPECT_EQ(M::allAvailableMeasurementUnitEnumsAsNumbers().size(), 6u);
    // An unknown unit falls back to two fraction digits instead of failing.
    EXPECT_EQ(M::maximumFractionDigitsForMeasurementUnit(99), 2);
}

TEST(MeasurementUnits, FormattingFollowsTheUnitsFractionDigits)
{
    auto document = MNDocument::create();
    auto manager = MNMeasurementUnitManager::create(document);
    document->setMeasurementUnit(2);
    const auto& inches = manager->numberFormatterForMeasurementUnit();
    // 24 / 72 is 0.3333..., cut to three digits for this unit. The formatter is used before the
    // unit changes, since the change drops the cached one.
    EXPECT_EQ(inches.stringFromNumber(manager->convertLengthFromCanvasToMeasurementUnit(24)), "0.333");
    document->setMeasurementUnit(3);
    // This has to come before the next request for a formatter, which may fill the cache again.
    EXPECT_FALSE(manager->hasCachedNumberFormatter());
    // 24 * 0.352777... is 8.4666..., shown with one digit as 8.5. With the same format 0.04 rounds
    // to 0, and whole numbers carry no trailing zero.
    EXPECT_EQ(manager->numberFormatterForMeasurementUnit().stringFromNumber(manager->convertFromCanvasToMeasurementUnit(24)), "8.5");
    EXPECT_EQ(manager->numberFormatterForMeasurementUnit().stringFromNumber(0.04), "0");
    EXPECT_EQ(manager->numberFormatterForMeasurementUnit().stringFromNumber(-2), "-2");
    EXPECT_EQ(manager->convertPositionFromCanvasToMeasurementUnit(platform::Point(72, 0)).x, 72 * 0.35277777777777775);
    manager->teardown();
}

TEST(MeasurementUnits, DelegatesHearOfEachChangeOnce)
{
    auto document = MNDocument::create();
    auto manager = MNMeasurementUnitManager::create(document);
    auto delegate = std::make_shared<UnitDelegate>();
    manager->addDelegate(delegate);
    // Adding the same delegate twice must not make it hear twice, so the count after the first
    // change is 1.
    manager->addDelegate(delegate);
    auto undo = std::make_shared<platform::UndoManager>();
    document->setMeasurementUnitWithUndoManager(4, undo);
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(manager->measurementUnit(), 4);
    // The unit is already 4, so nothing has changed and the delegate is not called.
    document->setMeasurementUnitWithUndoManager(4, undo);
    EXPECT_EQ(delegate->calls, 1);
    manager->teardown();
    document->setMeasurementUnit(1);
    EXPECT_EQ(delegate->calls, 1); // no longer observing
    undo->removeAllActions();
}

} // namespace
