// The two objects kept as two end points: the line (handles that snap to horizontal and
// vertical, snapping geometry, stroke settings and brush mode, archives) and the arrow (its
// heads, the outline numbers, coincident ends, archives without keys).

#include "ObjectsTestSupport.h"

#include "../model/PropertyDescriptionChecks.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNLineObject.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

using objectstest::Canvas;
using objectstest::View;
using platform::Point;
using platform::Rect;
using platform::Size;

// Places lines and arrows by their two end points and checks what follows from them: handle moves,
// snapping geometry, outlines, undo steps and archives. between clears the undo stack and the
// recorded reports once the points are set, so the counts in a test start from zero. Outlines come
// back relative to the mask origin, and tests that compare canvas coordinates add that origin
// themselves. For archives with absent or hostile keys, readFromKeys writes through KeysWriter,
// which leaves out the keys of the line or arrow, and reads the result back as the real class.
class TwoPointObjects : public Canvas
{
protected:
    template <class T> std::shared_ptr<T> between(Point from, Point to)
    {
        auto object = make<T>();
        object->setFromPoint(from);
        object->setToPoint(to);
        undo->removeAllActions();
        reports->seen.clear();
        return object;
    }
};

std::shared_ptr<MNPathDescriptor> outlineOf(const MNBaseObject& object)
{
    // The mask size of 1 by 1 does not scale the outline: the arrow test below reads a shaft 200
    // long from it. The geometry comes from the end points.
    return object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(1, 1), std::nullopt);
}

// An object whose archive holds only the base keys and what `write` puts there.
template <class Object> class KeysWriter : public Object
{
public:
    static const platform::ClassInfo& classInfo()
    {
        // The name takes in that of the base class, so the writers for lines and for arrows are
        // registered under different names. Being static, the registration happens once for each
        // of them, on first use.
        static const std::string name = "MNTestEndPointKeysWriter_" + Object::classInfo().name();
        static const platform::ClassInfo& info = platform::ClassBuilder<KeysWriter>(name, Object::classInfo())
                                                     .supportsSecureCoding()
                                                     .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the version of MNBaseObject and passes over the one of Object. That is what keeps
        // the line's or arrow's own keys out of the archive.
        MNBaseObject::encodeWithCoder(coder);
        // write has to be set before archiving, because calling an empty std::function throws.
        write(coder);
    }
};

// Gives the object that Object's reading makes of an archive with just the keys that write puts
// in. Whatever the function leaves out is absent, so the result shows the values for missing keys
// and not the creation defaults.
template <class Object>
std::shared_ptr<Object> readFromKeys(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeysWriter<Object>>();
    writer->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    writer->write = std::move(write);
    // The type is given explicitly, since the argument alone would have the result typed as the
    // writer instead of Object.
    return objectstest::roundTrip<Object>(writer);
}

} // namespace

// --- Line -----------------------------------------------------------------------------------------

TEST_F(TwoPointObjects, LineHandleSnapsEachAxisUnlessSnappingIsDisabled)
{
    // Each row moves one handle to `to` and names both ends afterwards. Each axis is compared with
    // the other end on its own: in the first row x is 2.5 away from 100 and snaps, while y is 37
    // away from 10 and stays. In the last row y = 48 is 1 away from 47 and snaps, and x stays at
    // 30.
    struct Case
    {
        const char* handle;
        Point to;
        bool snappingDisabled;
        Point expectedFrom, expectedTo;
    } cases[] = {
        {"ToPoint", Point(102.5, 47), false, Point(100, 10), Point(100, 47)},
        {"ToPoint", Point(102.5, 47), true, Point(100, 10), Point(102.5, 47)},
        {"ToPoint", Point(103, 47), false, Point(100, 10), Point(103, 47)}, // 3 points is not closer than 3
        {"FromPoint", Point(30, 48), false, Point(30, 47), Point(100, 47)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + (c.snappingDisabled ? " free" : " snapping"));
        // The handle is compared as a std::string because == between two char pointers would
        // compare addresses and not text.
        auto line = between<MNLineObject>(
            Point(100, 10), c.handle == std::string("FromPoint") ? Point(100, 47) : Point(150, 80));
        View view;
        auto handles = line->handlesForCanvas(view);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles[0]->identifier(), "FromPoint");
        EXPECT_EQ(handles[1]->identifier(), "ToPoint");
        auto handle = view.findHandleForIdentifierForObject(c.handle, line);
        ASSERT_TRUE(handle);
        line->willBeginMovingHandle(handle);
        // The new place is passed in the handle's position. The delta handed over below is zero,
        // so the line has to take the position from the handle, and it must be set before the
        // call.
        handle->setPosition(c.to);
        line->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, Point(), false, false, c.snappingDisabled);
        line->didFinishMovingHandle(handle);
        EXPECT_EQ(line->fromPoint(), c.expectedFrom);
        EXPECT_EQ(line->toPoint(), c.expectedTo);
        EXPECT_EQ(undo->undoCount(), 1u); // one handle move, one undo step
    }
    auto line = between<MNLineObject>(Point(0, 0), Point(10, 10));
    View tool;
    // In this mode the line offers no handles, unlike the arrow further down.
    tool.singleObjectToolMode = true;
    EXPECT_TRUE(line->handlesForCanvas(tool).empty());
}

TEST_F(TwoPointObjects, LineSnappingGeometryAndCoincidentEnds)
{
    auto line = between<MNLineObject>(Point(100, 100), Point(200, 100));
    std::set<std::string> names;
    for (const auto& g : line->snappingGeometry()) {
        names.insert(g->perObjectIdentifier());
        if (g->perObjectIdentifier() == "ToStopLine") {
            auto stop = std::dynamic_pointer_cast<MNLineSnappingGeometry>(g);
            ASSERT_TRUE(stop);
            // The stop line crosses the end at a right angle, half the default width of 10 to each
            // side: y runs from 100 - 5 to 100 + 5.
            EXPECT_EQ(stop->startPoint(), Point(200, 95));
            EXPECT_EQ(stop->endPoint(), Point(200, 105));
            EXPECT_EQ(g->priority(), 0.5f);
        }
        if (g->perObjectIdentifier() == "Mid") {
            EXPECT_EQ(g->priority(), 1.0f);
        }
    }
    // Besides the names, this proves that "ToStopLine" and "Mid" came up at all; without it the
    // checks inside the loop could be passed over unseen.
    EXPECT_EQ(names, (std::set<std::string>{"MainLine", "FromStopLine", "ToStopLine", "From", "To", "Mid"}));

    // Coincident ends: the mask is a square of 4/3 width about the point, the outline still
    // exists, and the stop lines (whose direction would divide by a zero length) are left out.
    auto dot = between<MNLineObject>(Point(50, 50), Point(50, 50));
    // The mask grows by 2/3 of the width of 10, about 6.67, on each side of the point. That gives
    // a width of about 13.33 and an origin at about 43.33.
    const Rect mask = dot->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    EXPECT_NEAR(mask.size.width, 40.0 / 3.0, 1e-5);
    EXPECT_NEAR(mask.origin.x, 50 - 20.0 / 3.0, 1e-5);
    ASSERT_TRUE(outlineOf(*dot)->pathRef());
    names.clear();
    for (const auto& g : dot->snappingGeometry()) {
        names.insert(g->perObjectIdentifier());
        if (auto l = std::dynamic_pointer_cast<MNLineSnappingGeometry>(g)) {
            EXPECT_TRUE(std::isfinite(l->startPoint().x));
            EXPECT_TRUE(std::isfinite(l->endPoint().y));
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"MainLine", "From", "To", "Mid"}));
}

TEST_F(TwoPointObjects, LineStrokeSettingsAndBrushMode)
{
    auto line = between<MNLineObject>(Point(10, 20), Point(110, 20));
    line->setLineCap(1);
    auto dash = MNLineDashDescriptor::create();
    line->setLineDashDescriptor(dash);
    auto stroked = outlineOf(*line);
    // A pathMode of 1 goes with a path to be stroked, which carries its width and cap. With a
    // brush, further down, the mode is 0.
    EXPECT_EQ(stroked->pathMode(), 1);
    EXPECT_EQ(stroked->strokeLineWidth(), 10.0f);
    EXPECT_EQ(stroked->lineCap(), 1);
    // The path runs from the start point relative to the mask origin (grown by 2/3 width).
    const auto& elements = stroked->pathRef()->elements();
    ASSERT_EQ(elements.size(), 2u);
    // The start is at x = 10 and the mask begins at 10 - 6.67 = 3.33, so the path starts at about
    // 6.67.
    EXPECT_NEAR(elements[0].points[0].x, 10 - (10 - 20.0 / 3.0) + 0.0, 1e-5);
    EXPECT_NEAR(elements[1].points[0].x - elements[0].points[0].x, 100, 1e-9);

    // The line keeps its own copy of the dash: the same object twice registers nothing.
    const std::size_t steps = undo->undoCount();
    line->setLineDashDescriptor(line->lineDashDescriptor());
    EXPECT_EQ(undo->undoCount(), steps);
    // An equal copy is a different object and counts as a change: the setter goes by identity and
    // not by content, so a caller that sets equal copies adds undo steps.
    line->setLineDashDescriptor(platform::copyAs<MNLineDashDescriptor>(line->lineDashDescriptor()));
    EXPECT_EQ(undo->undoCount(), steps + 1);
    EXPECT_NE(line->lineDashDescriptor(), dash);

    line->setBrush(MNPathStrokesBrush::create());
    line->setBrushWidth(8);
    auto brushed = outlineOf(*line);
    EXPECT_EQ(brushed->pathMode(), 0);
    EXPECT_FALSE(line->isNotInBrushMode());
    // The brush is laid along the open line: a filled outline around it.
    const Size maskSize = line->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).size;
    // The last argument decides whether the brush is laid. Both calls use the same mask size, so a
    // difference in their content numbers comes from the brush alone.
    auto plain = line->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
        maskSize, std::nullopt, false);
    auto laid = line->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
        maskSize, std::nullopt, true);
    ASSERT_TRUE(plain && laid && laid->pathRef());
    EXPECT_NE(plain->contentMagicNumber(), laid->contentMagicNumber());
    // The line is horizontal and its bare path has no height, so a height above 1 shows that the
    // brush has given it an area.
    EXPECT_GT(laid->pathRef()->boundingBox().size.height, 1.0);

    // The cap is not animatable: no change report; width and points are.
    reports->seen.clear();
    line->setLineCap(2);
    line->setWidth(4);
    line->setToPoint(Point(0, 0));
    EXPECT_EQ(reports->count("did lineCap"), 0u);
    EXPECT_EQ(reports->count("did width"), 1u);
    EXPECT_EQ(reports->count("did toPoint"), 1u);
}

TEST_F(TwoPointObjects, LineMoveMovesBothEndsAndUndoes)
{
    auto line = between<MNLineObject>(Point(0, 0), Point(10, 20));
    line->moveByDelta(10, 20);
    EXPECT_EQ(line->fromPoint(), Point(10, 20));
    EXPECT_EQ(line->toPoint(), Point(20, 40));
    // A step for each end here, where nothing groups them (a drag on the canvas is one step).
    EXPECT_EQ(undo->undoCount(), 2u);
    undo->undo();
    undo->undo();
    EXPECT_EQ(line->fromPoint(), Point(0, 0));
    line->transformUsingAffineTransform(platform::AffineTransform(2, 0, 0, 2, 1, 1));
    // The transform doubles and then adds 1: (10, 20) becomes (21, 41).
    EXPECT_EQ(line->toPoint(), Point(21, 41));
    // The ends go to opposite corners of the bounds: the origin (10, 10) and (10 + 50, 10 + 30).
    line->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, Rect(10, 10, 50, 30));
    EXPECT_EQ(line->fromPoint(), Point(10, 10));
    EXPECT_EQ(line->toPoint(), Point(60, 40));
}

TEST_F(TwoPointObjects, LineArchivesAndAbsentWidth)
{
    // Outside a canvas: the read object must not share a decoded canvas that goes away.
    auto line = std::make_shared<MNLineObject>();
    line->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    line->setFromPoint(Point(1, 2));
    line->setToPoint(Point(3, 4));
    line->setWidth(7);
    line->setLineCap(2);
    line->setLineDashDescriptor(MNLineDashDescriptor::create());
    ASSERT_TRUE(line->lineDashDescriptor());
    auto read = objectstest::roundTrip(line);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fromPoint(), Point(1, 2));
    EXPECT_EQ(read->toPoint(), Point(3, 4));
    EXPECT_EQ(read->width(), 7.0f);
    EXPECT_EQ(read->lineCap(), 2);
    EXPECT_TRUE(read->lineDashDescriptor());

    auto bare =
        readFromKeys<MNLineObject>([](platform::KeyedArchiver& c) { c.encodePoint(Point(5, 5), "toPoint"); });
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->width(), 0.0f); // not the creation default of 10
    EXPECT_EQ(bare->toPoint(), Point(5, 5));
    EXPECT_FALSE(bare->lineDashDescriptor());

    // A bad value is replaced by itself and does not make reading fail. The width that is not a
    // number becomes 0, and the cap of 99 falls back to 0. A point with one bad coordinate is
    // dropped whole, so its good y of 3 becomes 0 as well.
    auto hostile = readFromKeys<MNLineObject>([](platform::KeyedArchiver& c) {
        c.encodeFloat(std::nanf(""), "width");
        c.encodePoint(Point(std::nan(""), 3), "fromPoint");
        c.encodeInt32(99, "lineCap");
    });
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->width(), 0.0f);
    EXPECT_EQ(hostile->fromPoint(), Point());
    EXPECT_EQ(hostile->lineCap(), 0);
}

// --- Arrow ----------------------------------------------------------------------------------------

TEST_F(TwoPointObjects, DefaultArrowOutline)
{
    auto arrow = between<MNArrowObject>(Point(0, 0), Point(200, 0));
    auto outline = outlineOf(*arrow);
    ASSERT_TRUE(outline && outline->pathRef());
    EXPECT_TRUE(outline->automaticallyClosePath());
    // The outline is relative to this origin, so it is added to each point to compare in canvas
    // coordinates.
    const Point o = arrow->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
    std::vector<Point> ends;
    // A Close element brings no point of its own to compare, so it is skipped.
    for (const auto& element : outline->pathRef()->elements())
        if (element.type != platform::PathElementType::Close)
            ends.push_back(Point(element.endPoint().x + o.x, element.endPoint().y + o.y));
    // The shaft is 10 wide, from y = -5 to 5. The head begins at toPoint, x = 200, reaches 60 to
    // each side and has its tip 100 further on, at 300, so toPoint is not the tip. The inner
    // corners at 225 lie 25 inside the head. The tip is listed twice because two elements end
    // there.
    const std::vector<Point> expected = {{225, -5}, {200, -60}, {300, 0}, {300, 0},
                                         {200, 60}, {225, 5},   {0, 5},   {0, -5}};
    ASSERT_EQ(ends.size(), expected.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_NEAR(ends[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(ends[i].y, expected[i].y, 1e-9) << i;
    }
    // The mask covers the head.
    const Rect mask = arrow->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // The end points alone span neither y = -60 nor x = 300, so a mask made from them would cut
    // off the head.
    EXPECT_LE(mask.origin.y, -60);
    EXPECT_GE(platform::rectMaxX(mask), 300);

    arrow->setArrowHeadRounding(1);
    auto rounded = outlineOf(*arrow);
    const auto& curved = rounded->pathRef()->elements();
    // Read again after the rounding has changed, as the mask and its origin may have changed with
    // it.
    const Point o2 = arrow->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
    ASSERT_EQ(curved[2].type, platform::PathElementType::Cubic);
    EXPECT_NEAR(curved[2].points[0].x + o2.x, 226, 1e-9);
    EXPECT_NEAR(curved[2].points[0].y + o2.y, -24, 1e-9);

    // Both heads off: the shaft rectangle.
    arrow->setArrowAtEnd(false);
    // The rounding is still 1 here, but without a head there is nothing for it to act on, and the
    // box is the plain 200 by 10.
    const Rect shaft = outlineOf(*arrow)->pathRef()->boundingBox();
    EXPECT_NEAR(shaft.size.width, 200, 1e-9);
    EXPECT_NEAR(shaft.size.height, 10, 1e-9);

    // Equal end points: nothing to draw, but the mask still covers the squares.
    auto dot = between<MNArrowObject>(Point(5, 5), Point(5, 5));
    auto empty = outlineOf(*dot);
    // Two forms of nothing are accepted: no path at all, or a path without elements.
    EXPECT_TRUE(!empty->pathRef() || empty->pathRef()->isEmpty());
    EXPECT_NEAR(dot->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).size.width, 15, 1e-9);
}

TEST_F(TwoPointObjects, ArrowHandlesSnapAlwaysAndArchives)
{
    auto arrow = between<MNArrowObject>(Point(100, 10), Point(150, 80));
    View view;
    view.singleObjectToolMode = true; // the arrow shows its handles anyway
    ASSERT_EQ(arrow->handlesForCanvas(view).size(), 2u);
    auto handle = view.findHandleForIdentifierForObject("ToPoint", arrow);
    ASSERT_TRUE(handle);
    arrow->willBeginMovingHandle(handle);
    handle->setPosition(Point(102.5, 47));
    // This is the line's first snapping case with the last argument set to true. x still snaps
    // from 102.5 to 100, so the arrow does not heed the modifier that frees the line.
    arrow
        ->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, Point(), false, false, true);
    arrow->didFinishMovingHandle(handle);
    EXPECT_EQ(arrow->toPoint(), Point(100, 47));

    arrow->setArrowAtStart(true);
    arrow->setArrowInset(0.5f);
    // Starts as false, so the check also fails when no such report came. The setter takes a bool,
    // but the value reported has to be a float.
    bool boxedAsFloat = false;
    for (const auto& [name, value] : reports->seen)
        if (name == "did arrowAtStart")
            boxedAsFloat = value.kind() == platform::Value::Kind::Float;
    EXPECT_TRUE(boxedAsFloat);
    auto read = objectstest::roundTrip(arrow);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->arrowAtStart());
    EXPECT_EQ(read->arrowInset(), 0.5f);
    EXPECT_EQ(read->toPoint(), Point(100, 47));

    // Just the end point and the width are written. The head's settings are absent and have to
    // read as off and 0.
    auto headless = readFromKeys<MNArrowObject>([](platform::KeyedArchiver& c) {
        c.encodePoint(Point(200, 0), "toPoint");
        c.encodeFloat(10, "width");
    });
    ASSERT_TRUE(headless);
    EXPECT_FALSE(headless->arrowAtEnd()); // not the creation default
    EXPECT_EQ(headless->arrowLength(), 0.0f);
}

TEST_F(TwoPointObjects, RowsResolveCopiesAgreeAndNewObjectsTakeTheStyle)
{
    auto line = between<MNLineObject>(Point(1, 2), Point(30, 40));
    auto arrow = between<MNArrowObject>(Point(1, 2), Point(30, 40));
    // The casts give both list entries one type, without which the loop's list could not be
    // deduced.
    for (MNBaseObject* object :
         {static_cast<MNBaseObject*>(line.get()), static_cast<MNBaseObject*>(arrow.get())}) {
        // Checks that each described key can be read from the object and returns the keys, so that
        // the rows shared by lines and arrows can be looked up below.
        auto keys = modeltest::expectEveryDescribedKeyResolves(*object);
        for (const char* key : {"fromPoint", "toPoint", "width"})
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
                << object->className() << " " << key;
        // A display name equal to the class name would mean that the object has no text of its own
        // to show.
        EXPECT_NE(object->displayName(), object->className());
        EXPECT_FALSE(object->displayName().empty());
        objectstest::expectEveryTextIsLocalized(object->propertyEditDictionaries(), object->className());
    }
    // 3 differs from the creation default of 10, so neither the copy nor the new line further down
    // can agree by chance.
    line->setWidth(3);
    line->setLineCap(1);
    auto lineCopy = platform::copyAs<MNLineObject>(line);
    EXPECT_EQ(lineCopy->toPoint(), line->toPoint());
    EXPECT_EQ(lineCopy->lineCap(), 1);
    arrow->setArrowHeight(20);
    auto arrowCopy = platform::copyAs<MNArrowObject>(arrow);
    EXPECT_EQ(arrowCopy->arrowHeight(), 20.0f);
    EXPECT_EQ(arrowCopy->fromPoint(), arrow->fromPoint());

    auto newLine = between<MNLineObject>(Point(), Point(5, 5));
    // Unlike a copy, this takes over the style and leaves the geometry: the width becomes 3, while
    // the new line keeps the place it was drawn at.
    newLine->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(line);
    EXPECT_EQ(newLine->width(), 3.0f);
    EXPECT_EQ(newLine->toPoint(), Point(5, 5)); // the points stay
    auto newArrow = between<MNArrowObject>(Point(), Point(5, 5));
    newArrow->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(arrow);
    EXPECT_EQ(newArrow->arrowHeight(), 20.0f);
    EXPECT_EQ(newArrow->toPoint(), Point(5, 5));
}
