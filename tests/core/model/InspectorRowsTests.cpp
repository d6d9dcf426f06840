// The inspector rows of a canvas, of its snapping settings and of a group, and the computed
// group position, scale and rotation that the group rows edit.

#include "GeometryTestShapes.h"
#include "PropertyDescriptionChecks.h"
#include "SnappingTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

// The entry must hold a dictionary, as the pointer is dereferenced without a check. The result
// refers into the list, so callers keep the list in a named local for as long as they use it.
const ValueDictionary& at(const ValueArray& list, std::size_t i)
{
    return *list.at(i).asDictionary();
}

// A missing key reads as "-", while a key that is present but holds no string reads as an empty
// string. The snapping test relies on that difference to tell which rows carry a boolean.
std::string text(const ValueDictionary& d, const char* key)
{
    auto it = d.find(key);
    return it == d.end() ? std::string("-") : it->second.stringValue();
}

// One entry per row, in row order, with "-" where a row lacks the key, so a comparison pins the
// order, the count and the gaps at once.
std::vector<std::string> column(const ValueArray& list, const char* key)
{
    std::vector<std::string> out;
    for (const Value& v : list)
        out.push_back(text(*v.asDictionary(), key));
    return out;
}

void expectKeysResolve(const platform::Object& target, const ValueArray& rows)
{
    std::vector<std::string> keys;
    modeltest::collectDescribedKeys(rows, keys);
    // Without this the loop below would pass on rows that describe no keys at all.
    EXPECT_FALSE(keys.empty());
    for (const auto& key : keys)
        EXPECT_TRUE(target.respondsToKey(key)) << key;
}

TEST(InspectorRows, CanvasRowsWithAndWithoutADocument)
{
    auto canvas = MNObjectsContainer::create();
    // A null document is accepted: the canvas then gives its own four rows and leaves out the one
    // for the measurement unit.
    const ValueArray bare = canvas->propertyEditDictionariesForDocument(nullptr);
    EXPECT_EQ(column(bare, Keys::kIdentifier), (std::vector<std::string>{"Geometry", "Background", "Rulers", "RulerGuides"}));
    EXPECT_EQ(*at(bare, 0).at(Keys::kOrder).asInt64(), 10000);
    EXPECT_EQ(at(bare, 0).at(Keys::kHasAdditionalSpacingToPrevious), Value(true));
    const ValueArray& geometry = *at(bare, 0).at(Keys::kGroupValueDescriptionProperties).asArray();
    EXPECT_EQ(column(geometry, Keys::kValueTargetKey), (std::vector<std::string>{"width", "height"}));
    EXPECT_EQ(column(geometry, Keys::kUsageIdentifier), (std::vector<std::string>{"Length", "Length"}));
    const ValueArray& rulers = *at(bare, 2).at(Keys::kGroupValueDescriptionProperties).asArray();
    EXPECT_EQ(at(rulers, 1).at(Keys::kMaxValue), Value(1.0f));

    auto document = MNDocument::create();
    const ValueArray withDocument = canvas->propertyEditDictionariesForDocument(document);
    ASSERT_EQ(withDocument.size(), 5u);
    // With a document the unit row comes first, ahead of Geometry, and its order value is higher
    // too: 15000 against 10000.
    const ValueDictionary& unit = at(withDocument, 0);
    EXPECT_EQ(text(unit, Keys::kValueTargetKey), "measurementUnit");
    // The unit row edits the document and not the canvas, which is why the key check at the end
    // runs on the bare rows only.
    EXPECT_EQ(unit.at("ValueTarget").asObject(), document);
    EXPECT_EQ(*unit.at(Keys::kOrder).asInt64(), 15000);
    const ValueArray& tags = *unit.at(Keys::kPopUpMenuTags).asArray();
    const ValueArray& titles = *unit.at(Keys::kPopUpMenuTitles).asArray();
    ASSERT_EQ(tags.size(), 6u);
    // Tags run from 0 to 5 and equal their position, so title i has to be the manager's name for
    // unit i. Reordering one list without the other would pick the wrong unit.
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tags[i].int32Value(), i);
        EXPECT_EQ(titles[i].stringValue(), *MNMeasurementUnitManager::localizedNameForMeasurementUnit(i));
    }
    expectKeysResolve(*canvas, bare);
    document->teardown();
    canvas->teardown();
}

TEST(InspectorRows, TheTenSnappingRowsInOrder)
{
    auto canvas = MNObjectsContainer::create();
    const ValueArray rows = canvas->propertyEditDictionaryForSnappingConfiguration();
    EXPECT_EQ(column(rows, Keys::kValueTargetKey),
              (std::vector<std::string>{"snappingEnabled", "snappingThreshold", "snappingAggressiveness", "snappingGroupMode",
                                        "snapToObjects", "snapToGrid", "snapToCanvasBorders", "rotationSnappingEnabled",
                                        "rotationSnappingToOtherObjectsEnabled", "hideHandlesDuringObjectModifications"}));
    // Rows 0, 7 and 9 have no enabling key: the two switches themselves and the handle hiding
    // option. The other rows depend on one of the two switches.
    EXPECT_EQ(column(rows, Keys::kValueEnabledKey),
              (std::vector<std::string>{"-", "snappingEnabled", "snappingEnabled", "snappingEnabled", "snappingEnabled",
                                        "snappingEnabled", "snappingEnabled", "-", "rotationSnappingEnabled", "-"}));
    // Only the presence of the key is pinned here: rows 1, 2, 4, 7 and 9 have it and read as
    // empty, the others read as "-".
    EXPECT_EQ(column(rows, Keys::kHasAdditionalSpacingToPrevious),
              (std::vector<std::string>{"-", "", "", "-", "", "-", "-", "", "-", ""})); // booleans read as no string
    // The threshold and aggressiveness rows, 1 and 2, carry no target entry. The loop checks that
    // the entry is there, not which object it holds.
    const std::vector<bool> targetsCanvas{true, false, false, true, true, true, true, true, true, true};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(at(rows, i).count("ValueTarget") == 1, targetsCanvas[i]) << i;
        EXPECT_EQ(at(rows, i).count(Keys::kOrder), 0u) << i;
    }
    EXPECT_EQ(at(rows, 1).at(Keys::kMinValue), Value(1.0f));
    EXPECT_EQ(at(rows, 1).at(Keys::kMaxValue), Value(20.0f));
    EXPECT_EQ(at(rows, 2).at(Keys::kMaxValue), Value(1.0f));
    // This menu has three titles and no tags, unlike the measurement unit menu, which lists a tag
    // for each title.
    EXPECT_EQ(at(rows, 3).at(Keys::kPopUpMenuTitles).count(), 3u);
    EXPECT_EQ(at(rows, 3).count(Keys::kPopUpMenuTags), 0u);
    expectKeysResolve(*canvas, rows);
    canvas->teardown();
}

// A canvas 800 by 500 with an undo manager and one group that holds one shape. The height matters
// to the position test, which measures from the top edge.
struct GroupOnCanvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<MNGroupObject> group;
    std::shared_ptr<modeltest::RectShape> shape;
    explicit GroupOnCanvas(platform::Rect rect)
    {
        canvas->setSize(platform::Size(800, 500));
        canvas->setUndoManager(undo);
        // The group is on the canvas before it gets its member, and the shape goes into the group
        // only, not to the root level through addObject.
        group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        shape = modeltest::RectShape::make(canvas, rect);
        group->addSubObject(shape);
    }
    // Done in the destructor so that it also happens when a failed ASSERT leaves the test early.
    ~GroupOnCanvas() { canvas->teardown(); }
};

TEST(InspectorRows, GroupRowsAddPositionScaleRotationAndAntiAliasing)
{
    GroupOnCanvas f(platform::Rect(0, 0, 100, 50));
    const ValueArray rows = f.group->propertyEditDictionaries();
    const ValueDictionary& general = at(rows, 0);
    ASSERT_EQ(text(general, Keys::kIdentifier), "GeneralGroup");
    const ValueArray& editors = *general.at(Keys::kGroupValueDescriptionProperties).asArray();
    const auto keys = column(editors, Keys::kValueTargetKey);
    // Has to hold before the next check, which steps back three from the end. Comparing from the
    // end leaves the editors that come before these three free to change.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
              (std::vector<std::string>{"positionForProperties", "scaleForProperties", "rotationForProperties"}));
    EXPECT_EQ(text(at(editors, editors.size() - 3), Keys::kUsageIdentifier), "Position");
    EXPECT_EQ(text(at(editors, editors.size() - 2), Keys::kUsageIdentifier), "Scale");
    const ValueDictionary& antiAliasing = at(rows, rows.size() - 1);
    EXPECT_EQ(text(antiAliasing, Keys::kIdentifier), "AntiAliasingGroup");
    EXPECT_EQ(*antiAliasing.at(Keys::kOrder).asInt64(), -100);
    const ValueArray& help = *antiAliasing.at(Keys::kGroupValueDescriptionProperties).asArray();
    EXPECT_EQ(text(at(help, 1), Keys::kPropertyEditorClassName), "HelpLabelValueEditor");
    // The text helper answers "-" for a missing key, so this asks only that the help row has a
    // label, whatever its wording.
    EXPECT_NE(text(at(help, 1), "LabelString"), "-");
    modeltest::expectEveryDescribedKeyResolves(*f.group);
}

TEST(InspectorRows, GroupPositionIsMeasuredFromTheTopOfTheCanvas)
{
    GroupOnCanvas f(platform::Rect(100, 100, 40, 20));
    // The rectangle's centre is (120, 110) with y up. On a canvas 500 high that is 390 below the
    // top edge.
    EXPECT_EQ(f.group->positionForProperties(), platform::Point(120, 500 - 110));
    // Set through the key, so the name that the row publishes is exercised along with the setter.
    // The y of 10 from the top becomes 500 - 10 = 490 on the canvas.
    f.group->setValueForKey(Value(platform::Point(10, 10)), "positionForProperties");
    EXPECT_EQ(f.group->pointToUseAsCenterForRotation(), platform::Point(10, 490));
    EXPECT_EQ(f.group->positionForProperties(), platform::Point(10, 10));
}

TEST(InspectorRows, GroupScaleIgnoresZeroAndScalesAboutTheCentre)
{
    GroupOnCanvas f(platform::Rect(100, 100, 40, 20));
    // The scale entry is the group's size in canvas units, not a factor: 40 by 20 for this shape.
    EXPECT_EQ(f.group->scaleForProperties(), platform::Point(40, 20));
    const platform::Point center = f.group->pointToUseAsCenterForRotation();
    // One zero component discards the whole entry, so the valid height of 50 is not applied
    // either.
    f.group->setScaleForProperties(platform::Point(0, 50));
    EXPECT_EQ(f.shape->rect, platform::Rect(100, 100, 40, 20)) << "a zero width changes nothing";
    f.group->setScaleForProperties(platform::Point(80, 40));
    // The size doubles about the centre (120, 110): the origin becomes 120 - 40 = 80 and 110 - 20
    // = 90.
    EXPECT_EQ(f.shape->rect, platform::Rect(80, 90, 80, 40));
    EXPECT_EQ(f.group->pointToUseAsCenterForRotation(), center);
    EXPECT_EQ(f.group->scaleForProperties(), platform::Point(80, 40));

    // A group without members has no extent and answers zero for both components.
    auto empty = MNGroupObject::create(f.canvas);
    EXPECT_EQ(empty->scaleForProperties(), platform::Point(0, 0));

    // A flat group (a lone horizontal line) has no height to scale from: nothing changes
    // rather than its members going to infinity.
    GroupOnCanvas flat(platform::Rect(10, 10, 40, 0));
    flat.group->setScaleForProperties(platform::Point(80, 10));
    EXPECT_EQ(flat.shape->rect, platform::Rect(10, 10, 40, 0));
}

// The rotation entry counts clockwise, as the group's rotate handle does: entering an angle
// turns the content exactly as dragging the handle to that angle.
TEST(InspectorRows, GroupRotationEntryTurnsLikeTheRotateHandle)
{
    // Typing and dragging use separate canvases, so both turns start from the same unrotated
    // content and their transforms can be compared.
    GroupOnCanvas typed(platform::Rect(0, 0, 100, 50));
    typed.group->setRotationForProperties(90);
    EXPECT_EQ(typed.group->rotationForProperties(), 90.0);
    ASSERT_FALSE(typed.shape->received.empty());
    // The last transform the shape received is the one applied by the entry. The check above
    // guards back(), which needs a non-empty list.
    const platform::AffineTransform turn = typed.shape->received.back();
    // Clockwise with y up: the top of the content goes to the right.
    const platform::Point up = platform::pointApplyTransform(platform::Point(0, 1), turn);
    // Subtracting the image of the origin removes the translation that comes from turning about
    // the group's centre. What is left is the direction: (0, 1) has to become (1, 0).
    const platform::Point origin = platform::pointApplyTransform(platform::Point(0, 0), turn);
    EXPECT_NEAR(up.x - origin.x, 1, 1e-9);
    EXPECT_NEAR(up.y - origin.y, 0, 1e-9);

    GroupOnCanvas dragged(platform::Rect(0, 0, 100, 50));
    snaptest::SnapView view;
    view.container = dragged.canvas;
    view.presented = {dragged.group};
    std::shared_ptr<MNDocumentCanvasViewHandle> rotate;
    for (const auto& h : dragged.group->handlesForCanvas(view))
        if (h->identifier() == "Rotate")
            rotate = h;
    ASSERT_TRUE(rotate);
    // The handle dragged from above the centre to its right.
    const platform::Point center = dragged.group->pointToUseAsCenterForRotation();
    // The calls follow the course of a drag: begin, place the handle, report the move, finish. The
    // position is set before the move is reported.
    dragged.group->willBeginMovingHandle(rotate);
    rotate->setPosition(platform::Point(center.x + 60, center.y));
    // The delta (60, -60) leads from 60 above the centre to 60 right of it, a quarter turn
    // clockwise. The last flag disables snapping, so the angle comes from the handle's position
    // alone.
    dragged.group->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        rotate, platform::Point(60, -60), false, false, true);
    dragged.group->didFinishMovingHandle(rotate);
    // The remainder folds whole turns away: -270 would count as 90, since -270 - 90 = -360 leaves
    // 0.
    EXPECT_NEAR(std::remainder(dragged.group->rotationForHandles() - 90.0, 360.0), 0, 1e-4) << "the same angle";
    ASSERT_FALSE(dragged.shape->received.empty());
    const platform::AffineTransform byHandle = dragged.shape->received.back();
    // Only the four linear components are compared, which hold the rotation. The translation is
    // not checked.
    EXPECT_NEAR(byHandle.a, turn.a, 1e-6);
    EXPECT_NEAR(byHandle.b, turn.b, 1e-6);
    EXPECT_NEAR(byHandle.c, turn.c, 1e-6);
    EXPECT_NEAR(byHandle.d, turn.d, 1e-6);
}

} // namespace
