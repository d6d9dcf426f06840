// The path object: conversion from platform paths, realigning, archives, reports, inspector.

#include "PathTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <cmath>
#include <limits>

using namespace pathtest;
using objectstest::Canvas;

namespace {

// Exercises the path object without any tool: platform paths are converted into elements, elements
// are turned back into outlines and masks, and archives are written and read again. The fixture
// supplies a canvas with an undo manager and a change recorder, so tests can also check which
// setters leave undo steps or timeline reports. SparsePath writes archives with chosen keys left
// out, and readBack loads them as ordinary paths, which shows the values used for absent keys.
// Element types run through all of it: 0 and 10 to 12 start a run, while 1 to 3 continue one.
class PathObject : public Canvas {
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        path = make<MNPathObject>();
    }
    std::shared_ptr<MNPathObject> path;
};

TEST_F(PathObject, ANewPathIsAnEmptyRoundJoinedStroke)
{
    EXPECT_TRUE(path->pathElements().empty());
    EXPECT_EQ(path->pathMode(), 1);
    EXPECT_EQ(path->strokeLineWidth(), 5.0f);
    EXPECT_EQ(path->lineJoin(), 1);
    EXPECT_EQ(path->lineCap(), 0);
    EXPECT_FALSE(path->hasAnyContentToPreview());
    EXPECT_EQ(path->appendPointForNewElement, Point(3.4028234663852886e38, 3.4028234663852886e38));
    // A single point has no extent, so even with a stroke width of 5 the mask is empty.
    fill(path, {{0, {0, 0}}});
    EXPECT_EQ(path->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), platform::Rect());
    EXPECT_FALSE(path->hasAnyContentToPreview());
    // In mode 0 the content is an area: two points enclose nothing and three are enough. The mode
    // is changed before the points so that both lists are judged by the same rule.
    path->setPathMode(0);
    fill(path, {{0, {0, 0}}, {1, {10, 0}}});
    EXPECT_FALSE(path->hasAnyContentToPreview());
    fill(path, {{0, {0, 0}}, {1, {10, 0}}, {1, {10, 10}}});
    EXPECT_TRUE(path->hasAnyContentToPreview());
}

// A platform path and the element types it should convert to, in order.
struct ConversionCase {
    const char* name;
    platform::Path source;
    std::vector<std::int32_t> types;
};

// A closed run of a line and a cubic, where the cubic ends gap units to the right of the start.
// Varying gap shows when the end point counts as the start itself.
platform::Path closedCubicReturningBy(double gap)
{
    platform::MutablePath p;
    p.moveTo(Point(0, 0));
    p.lineTo(Point(10, 0));
    p.cubicTo(Point(10, 10), Point(5, 10), Point(gap, 0));
    p.close();
    return p.path();
}

TEST_F(PathObject, ConvertingPlatformPathsFoldsClosingPointsAndDropsTrailingMoves)
{
    platform::MutablePath trailing;
    trailing.moveTo(Point(0, 0));
    trailing.lineTo(Point(10, 10));
    trailing.moveTo(Point(50, 50));
    // When the last point folds into the start, the start takes over the type of the segment that
    // led there. A gap of 0.0009 therefore gives 11 and drops the cubic's own element, while at
    // exactly 0.001 the cubic stays and the start becomes 10, closing with a short line. The
    // ellipse's fourth curve folds the same way, leaving four elements.
    const ConversionCase cases[] = {
        {"closed rectangle", platform::Path::fromRect(platform::Rect(0, 0, 20, 10)), {10, 1, 1, 1}},
        {"ellipse", platform::Path::fromEllipseInRect(platform::Rect(0, 0, 20, 10)), {11, 2, 2, 2}},
        {"trailing move", trailing.path(), {0, 1}},
        {"gap below 0.001 folds", closedCubicReturningBy(0.0009), {11, 1}},
        {"gap of 0.001 stays", closedCubicReturningBy(0.001), {10, 1, 2}},
    };
    const std::size_t steps = undo->undoCount();
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto converted = make<MNPathObject>(false);
        converted->convertFromPath(c.source);
        EXPECT_EQ(types(*converted), c.types);
    }
    // Conversion keeps no undo step of its own.
    EXPECT_EQ(undo->undoCount(), steps);
}

TEST_F(PathObject, ConvertingAPathAwayFromTheOriginRealignsItAndMovesTheTransform)
{
    // In mode 0 the mask is the outline's own box, with no stroke width added, so the rectangles
    // below can be compared exactly.
    path->setPathMode(0);
    path->convertFromPath(platform::Path::fromRect(platform::Rect(20, 30, 40, 10)));
    // The corner at (20, 30) becomes the local origin and the transform takes up the offset.
    EXPECT_EQ(path->pathElements()[0]->relativePosition(), Point(0, 0));
    EXPECT_EQ(path->maskTransform(), platform::transformMakeTranslation(20, 30));
    EXPECT_EQ(path->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), platform::Rect(0, 0, 40, 10));
    // The drawn outline did not move.
    EXPECT_EQ(path->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), platform::Rect(20, 30, 40, 10));
}

TEST_F(PathObject, ElementsBuildTheirRunsAndACubicStartAtTheEndIsALoneMove)
{
    fill(path, {{10, {0, 0}}, {1, {10, 0}}, {1, {10, 10}}, {11, {50, 50}, {1, 1}, {2, 2}}});
    const platform::Path built = MNPathObject::convertPathElementsToPathRef(path->pathElements());
    // The closed triangle gives a move, two lines and a close. The final 11 has no further point
    // to curve through, so it adds only a move and no second close.
    ASSERT_EQ(built.elementCount(), 5u);
    EXPECT_EQ(built.element(3).type, platform::PathElementType::Close);
    EXPECT_EQ(built.element(4).type, platform::PathElementType::Move);
    fill(path, {{0, {0, 0}}, {1, {10, 0}}, {1, {10, 10}}});
    path->setPathMode(0);
    auto descriptor = path->constructPath();
    // An open run in mode 0 is closed by the descriptor's flag, not by the outline: the path still
    // holds just a move and two lines.
    EXPECT_TRUE(descriptor->automaticallyClosePath());
    EXPECT_EQ(descriptor->pathRef()->elementCount(), 3u);
}

TEST_F(PathObject, TheMaskFittedToASizePlacesBackOntoTheElements)
{
    path->convertFromPath(platform::Path::fromEllipseInRect(platform::Rect(10, 10, 40, 20)));
    // Asks for twice the ellipse's 40 by 20 size. The box must fill the requested size and start
    // at x = 0, although the ellipse was placed at x = 10; the tolerance allows for rounding in
    // the scaling.
    auto mask = path->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size(80, 40), std::nullopt);
    ASSERT_TRUE(mask);
    const platform::Rect box = mask->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.size.width, 80, 1e-6);
    EXPECT_NEAR(box.size.height, 40, 1e-6);
    EXPECT_NEAR(box.origin.x, 0, 1e-6);
    auto empty = make<MNPathObject>(false);
    // Without elements there is nothing to scale, so the result is empty and callers must check
    // it.
    EXPECT_FALSE(empty->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size(10, 10), std::nullopt));
}

TEST_F(PathObject, WidthAndJoinReachTheTimelineCapAndModeDoNot)
{
    // Clears what the setup may have reported, so the emptiness check below concerns only the cap
    // and the mode.
    reports->seen.clear();
    const std::size_t steps = undo->undoCount();
    path->setLineCap(2);
    path->setPathMode(0);
    EXPECT_TRUE(reports->seen.empty());
    path->setStrokeLineWidth(7);
    path->setLineJoin(2);
    EXPECT_EQ(reports->count("will strokeLineWidth"), 1u);
    EXPECT_EQ(reports->count("did lineJoin"), 1u);
    // The last report comes from the join, and its value must arrive as a 32-bit integer, not as a
    // float like the width.
    EXPECT_EQ(reports->seen.back().second.kind(), platform::Value::Kind::Int32);
    // All four are undoable.
    EXPECT_EQ(undo->undoCount() - steps, 4u);
}

TEST_F(PathObject, RemovingARunStartOpensTheNextElement)
{
    fill(path, {{11, {0, 0}, {1, 1}, {2, 2}}, {2, {10, 0}, {3, 3}, {4, 4}}, {1, {10, 10}}});
    // Remembered to show that the same element survives and is changed into a start, not replaced
    // by a new one.
    const std::string identifier = path->pathElements()[1]->identifier();
    path->removePathElement(path->pathElements()[0]);
    ASSERT_EQ(path->pathElements().size(), 2u);
    // The removed start was an 11, so the run was closed. The next element becomes a plain open
    // start, and its control point is cleared because no curve leads into it any more.
    EXPECT_EQ(path->pathElements()[0]->type(), 0);
    EXPECT_EQ(path->pathElements()[0]->identifier(), identifier);
    EXPECT_EQ(path->pathElements()[0]->controlPoint1(), Point());
    // Removal and retyping belong to one step, so a single undo brings the element back.
    undo->undo();
    EXPECT_EQ(path->pathElements().size(), 3u);
}

// A path written without some keys, as older versions wrote it.
class SparsePath : public MNPathObject {
public:
    bool writeJoin = true;
    bool writeMode = true;
    // Calls the base class's encoder and skips MNPathObject's own, because that one would write
    // the keys this class has to leave out. The key names must match those the reader looks up.
    // The cap is not written at all.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseAffineTransformRectObject::encodeWithCoder(coder);
        coder.encodeObjects(pathElements(), "pathElements");
        if (writeMode)
            coder.encodeInt32(pathMode(), "pathMode");
        // 9 differs from the default of 5, so a test can tell whether the stored width was used.
        coder.encodeFloat(9.0f, "strokeLineWidth");
        if (writeJoin)
            coder.encodeInt32(lineJoin(), "lineJoin");
    }
    static const platform::ClassInfo& info()
    {
        // The archive name has as many letters as MNPathObject, so readBack can swap the two in
        // the raw bytes without shifting any lengths or offsets. The static registers the class
        // once, on the first call.
        static const platform::ClassInfo& cls =
            platform::ClassBuilder<SparsePath>("MNPathObjecX", MNPathObject::classInfo()).supportsSecureCoding().registerClass();
        return cls;
    }
    const platform::ClassInfo& objectClass() const override { return info(); }
};

// Renames the class inside the archive so that the reader builds a plain MNPathObject. Returns
// null if the read fails, which callers assert on before using the result.
std::shared_ptr<MNPathObject> readBack(const platform::ValueData& bytes)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(doctest::replaceBytes(bytes, "MNPathObjecX", "MNPathObject"),
                                                            {"MNPathObject"});
    return read ? read->objectAs<MNPathObject>() : nullptr;
}

TEST_F(PathObject, MissingKeysReadAsOldFilesMeantThem)
{
    // Registers the class before anything is archived under its name.
    SparsePath::info();
    auto sparse = std::make_shared<SparsePath>();
    sparse->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    sparse->writeJoin = false;
    auto noJoin = readBack(*platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(sparse))));
    ASSERT_TRUE(noJoin);
    // An absent join reads as 0, although a new path starts with 1.
    EXPECT_EQ(noJoin->lineJoin(), 0);
    EXPECT_EQ(noJoin->strokeLineWidth(), 9.0f);
    sparse->writeJoin = true;
    sparse->writeMode = false;
    auto noMode = readBack(*platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(sparse))));
    ASSERT_TRUE(noMode);
    EXPECT_EQ(noMode->pathMode(), 1);
    // Without the mode key the width falls back to 5 as well, even though 9 was stored. The two
    // keys are therefore linked on reading: a width counts only when a mode comes with it.
    EXPECT_EQ(noMode->strokeLineWidth(), 5.0f);
}

TEST_F(PathObject, RunNumbersAreRecomputedAndHostileListsFailTheRead)
{
    // Outside a canvas: a canvas read back alone would not outlive the read.
    path = MNPathObject::create(nullptr);
    fill(path, {{0, {0, 0}}, {1, {10, 0}}, {10, {20, 20}}, {1, {30, 20}}});
    // Gives each element an absurd run number. Reading must ignore the stored values and count
    // again from the start types, so the 10 at index 2 begins run 1.
    for (const auto& e : path->pathElements())
        e->setPathRun(std::int64_t(1) << 62);
    auto read = objectstest::roundTrip(path);
    ASSERT_TRUE(read);
    std::vector<std::int64_t> runs;
    for (const auto& e : read->pathElements())
        runs.push_back(e->pathRun());
    EXPECT_EQ(runs, (std::vector<std::int64_t>{0, 0, 1, 1}));
    EXPECT_EQ(read->pathRunsToPathElementsArray().size(), 2u);

    // Too many elements: the same element listed past the cap.
    auto big = MNPathObject::create(nullptr);
    auto one = Element::create(big);
    // One entry above the limit is the smallest list that must be refused. Repeating one shared
    // element avoids creating that many objects.
    big->setPathElements(MNPathObject::ElementList(MNPathObject::kMaximumDecodedElementCount + 1, one));
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(big)));
    // Writing succeeds; the limit applies only when the archive is read.
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPathObject"}));
    big->setPathElements({});

    // A point that is not a number.
    fill(path, {{0, {0, 0}}, {1, {std::numeric_limits<double>::quiet_NaN(), 1}}});
    bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(path)));
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPathObject"}));
}

TEST_F(PathObject, ADocumentWithEveryElementTypeSavesAndReopensEqual)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto saved = MNPathObject::create(document->primaryObjectsContainer());
    document->primaryObjectsContainer()->addObject(saved);
    // Four runs that together use types 0 to 3 and 10 to 12, with distinct coordinates so that
    // swapped or lost points would show.
    fill(saved, {{0, {0, 0}}, {1, {10, 0}}, {2, {20, 10}, {12, 0}, {20, 5}}, {3, {30, 0}, {25, 15}},
                 {10, {40, 40}}, {1, {50, 40}}, {11, {60, 60}, {61, 61}, {62, 62}}, {1, {70, 60}},
                 {12, {80, 80}, {81, 81}}, {1, {90, 80}}});
    // All four values differ from those of a new path (1, 0, 1 and 5), so a key lost in the
    // archive cannot pass unnoticed.
    saved->setPathMode(0);
    saved->setLineCap(2);
    saved->setLineJoin(0);
    saved->setStrokeLineWidth(3.5f);
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    auto path2 = std::dynamic_pointer_cast<MNPathObject>(reopened->primaryObjectsContainer()->objects().at(0));
    ASSERT_TRUE(path2);
    // Equal lengths are asserted first because the loop indexes both lists.
    ASSERT_EQ(path2->pathElements().size(), saved->pathElements().size());
    for (std::size_t i = 0; i < saved->pathElements().size(); ++i) {
        const auto& a = *saved->pathElements()[i];
        const auto& b = *path2->pathElements()[i];
        EXPECT_EQ(a.type(), b.type());
        EXPECT_EQ(a.relativePosition(), b.relativePosition());
        EXPECT_EQ(a.controlPoint1(), b.controlPoint1());
        EXPECT_EQ(a.controlPoint2(), b.controlPoint2());
        EXPECT_EQ(a.identifier(), b.identifier());
        EXPECT_EQ(a.pathRun(), b.pathRun());
        // Each element must point to the path that was read, not to the one that was saved.
        EXPECT_EQ(b.pathObject(), path2);
    }
    EXPECT_EQ(path2->pathMode(), 0);
    EXPECT_EQ(path2->lineCap(), 2);
    EXPECT_EQ(path2->lineJoin(), 0);
    EXPECT_EQ(path2->strokeLineWidth(), 3.5f);
    // Compares the finished outlines too, which depend on types, points and order together.
    EXPECT_EQ(MNPathObject::convertPathElementsToPathRef(path2->pathElements()),
              MNPathObject::convertPathElementsToPathRef(saved->pathElements()));
    // A copy has its own elements with the same identifiers.
    auto copied = platform::copyAs<MNPathObject>(path2);
    EXPECT_NE(copied->pathElements()[0], path2->pathElements()[0]);
    EXPECT_EQ(copied->pathElements()[0]->identifier(), path2->pathElements()[0]->identifier());
    EXPECT_EQ(copied->pathElements()[0]->pathObject(), copied);
    // Both documents are torn down only after the last use of their paths.
    reopened->teardown();
    document->teardown();
}

TEST_F(PathObject, TheInspectorGroupListsItsRowsWithIconsThatShip)
{
    const platform::ValueDictionary group = path->customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(true, nullptr);
    EXPECT_EQ(*group.at("Identifier").asString(), "Path");
    const platform::ValueArray* rows = group.at("GroupValueDescriptionProperties").asArray();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 6u);
    auto bundle = platform::Bundle::named("core");
    ASSERT_TRUE(bundle);
    for (const platform::Value& row : *rows) {
        const platform::ValueDictionary* d = row.asDictionary();
        ASSERT_TRUE(d);
        // Rows may lack any of these entries, so each is looked up first. A key that the path
        // cannot answer gives a null value here, which catches misspelled names in the inspector's
        // rows.
        if (auto key = d->find("ValueTargetKey"); key != d->end()) {
            EXPECT_FALSE(path->valueForKey(*key->second.asString()).isNull()) << *key->second.asString();
        }
        if (auto key = d->find("ValueEnabledKey"); key != d->end()) {
            EXPECT_FALSE(path->valueForKey(*key->second.asString()).isNull()) << *key->second.asString();
        }
        if (auto icons = d->find("PopUpMenuIconImages"); icons != d->end()) {
            // Icons are stored as names, so a missing image would otherwise show up only when the
            // menu is drawn.
            for (const platform::Value& icon : *icons->second.asArray())
                EXPECT_TRUE(bundle->imageDataNamed(*icon.asString())) << *icon.asString();
        }
    }
    EXPECT_EQ(path->displayName(), "Path");
    // Leaving out the edit button shortens the group from six rows to four.
    const platform::ValueDictionary point = path->customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(false, path);
    EXPECT_EQ(point.at("GroupValueDescriptionProperties").asArray()->size(), 4u);
}

} // namespace
