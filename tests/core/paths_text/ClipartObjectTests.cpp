/*
 * Exercises two kinds of clipart, one drawn from a stored outline and one from a font character,
 * plus the library that lists clipart files by folder. The central path runs from an outline or
 * character through the fit to a mask size and into a descriptor, whose path bounds, mode and
 * stroke width are compared with worked numbers. Outline clipart can also take its path from a
 * library file named by tempFilePath; the file is read on demand and the result kept, so several
 * tests depend on when pathRef is first called. Other tests put the same objects through
 * archiving, copying, undo and worker threads, checking which state travels along and which stays
 * behind.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNCharClipartObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/text/Font.h"
#include "tests/core/paths_text/ClipartTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using cliparttest::rectangleText;
using platform::Path;
using platform::Rect;
using platform::Size;

Path rectanglePath(double x, double y, double w, double h)
{
    return Path::fromRect(Rect(x, y, w, h));
}

// Fitted coordinates come out of floating-point scaling and shifting, so each of the four numbers
// is compared within a tolerance instead of exactly. The EXPECT form lets a failing origin and a
// failing size be reported together.
void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// Adds nothing to the library fixture; the separate type gives these tests a suite name of their
// own, since GoogleTest names a suite after its fixture class.
class PathClipart : public cliparttest::Library {};

// The usable area is the mask size less 0.01 at each edge, so 100 becomes 99.98. With proportions
// kept, the 200 by 100 outline is scaled by 99.98 / 200 = 0.4999 to 99.98 by 49.99 and centred:
// (100 - 49.99) / 2 = 25.005 from the top and bottom.
TEST_F(PathClipart, OutlineIsFittedIntoTheInsetRectangle)
{
    struct Case {
        const char* name;
        bool preserve;
        std::int32_t mode;
        Rect expected;
    };
    // The stroked rows use mode 1 with width 10, so 5 + 0.01 is taken from each edge: 100 - 10.02
    // = 89.98. Keeping proportions then gives a height of 44.99 and an offset of (100 - 44.99) / 2
    // = 27.505.
    const Case cases[] = {
        {"proportions kept", true, 0, Rect(0.01, 25.005, 99.98, 49.99)},
        {"stretched", false, 0, Rect(0.01, 0.01, 99.98, 99.98)},
        // Half the stroke width plus the inset from every edge.
        {"stroked, proportions kept", true, 1, Rect(5.01, 27.505, 89.98, 44.99)},
        {"stroked, stretched", false, 1, Rect(5.01, 5.01, 89.98, 89.98)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clipart = make<MNPathClipartObject>();
        // The origin -30, 7 leaves no trace in the expected rectangles: the fit moves the outline
        // as well as scaling it.
        clipart->setPathRef(rectanglePath(-30, 7, 200, 100));
        clipart->setPreserveAspectRatio(c.preserve);
        clipart->setPathMode(c.mode);
        // The width is set in the mode 0 rows too. There it must not shrink the fitted rectangle,
        // yet the descriptor still has to report it.
        clipart->setStrokeLineWidth(10);
        auto descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt);
        // An ASSERT returns from the whole test, which keeps the lines below from using an empty
        // descriptor but also skips the remaining rows.
        ASSERT_TRUE(descriptor);
        expectRect(descriptor->pathRef()->pathBoundingBox(), c.expected);
        EXPECT_EQ(descriptor->pathMode(), c.mode);
        EXPECT_FLOAT_EQ(descriptor->strokeLineWidth(), 10);
    }
}

TEST_F(PathClipart, NothingToFitGivesNoOutline)
{
    auto clipart = make<MNPathClipartObject>();
    // No outline at all.
    EXPECT_FALSE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt));
    clipart->setPathRef(rectanglePath(0, 0, 10, 10));
    // The inset takes 0.01 from both sides, so a width of 0.02 leaves exactly nothing, while 0.03
    // in the next check leaves 0.01 and is enough for a descriptor.
    EXPECT_FALSE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(0.02, 100), std::nullopt));
    EXPECT_TRUE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(0.03, 100), std::nullopt));
    // A stroke wider than the object leaves no room.
    clipart->setPathMode(1);
    // Half of 200 is taken from each side, which turns a 100 wide mask into a negative width. That
    // has to end in no descriptor, not in a mirrored outline.
    clipart->setStrokeLineWidth(200);
    EXPECT_FALSE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt));
    // An outline without width (a vertical line) cannot be stretched to a rectangle.
    platform::MutablePath line;
    // Both points have x = 5, so the bounding box is 0 wide and 10 high, and a horizontal scale
    // would mean dividing by zero.
    line.moveTo({5, 0});
    line.lineTo({5, 10});
    // Back to mode 0, so that the stroke of 200 set above no longer uses up the room and the zero
    // width alone is the reason for the refusal.
    clipart->setPathMode(0);
    clipart->setPathRef(line.path());
    EXPECT_FALSE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt));
}

TEST_F(PathClipart, StartSizeIsTheOutlineShrunkToHalfTheCanvas)
{
    // Half of this canvas is 1000 by 500. The 1500 square is limited by the height, 500 / 1500,
    // and becomes 500 by 500; the 100 by 40 outline already fits and is not enlarged.
    canvas->setSize(Size(2000, 1000));
    auto clipart = make<MNPathClipartObject>();
    clipart->setPathRef(rectanglePath(0, 0, 1500, 1500));
    EXPECT_EQ(clipart->startSize(), Size(500, 500));
    clipart->setPathRef(rectanglePath(10, 10, 100, 40));
    EXPECT_EQ(clipart->startSize(), Size(100, 40));
    // Width over height of the outline: 100 / 40 = 2.5.
    EXPECT_FLOAT_EQ(clipart->proposedAspectRatio(), 2.5f);

    // Without a container there is no canvas to take half of, and the start size must still be
    // usable. Here 900 by 600 comes back at a third of its size, proportions intact.
    auto loose = std::make_shared<MNPathClipartObject>();
    loose->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    loose->setPathRef(rectanglePath(0, 0, 900, 600));
    EXPECT_EQ(loose->startSize(), Size(300, 200));
}

TEST_F(PathClipart, LoadsItsOutlineFromALibraryFileOnce)
{
    const std::string file = addClipart("Shapes", "wide.mondrelClipart", rectangleText(0, 0, 200, 100));
    auto objects = MNClipartManager::objectsForClipartFile(file);
    ASSERT_EQ(objects.size(), 1u);
    auto clipart = objects.front();
    EXPECT_EQ(clipart->tempFilePath(), file);
    // Objects handed out by the library belong to no container, so code using them has to cope
    // with a null one.
    EXPECT_EQ(clipart->objectsContainer(), nullptr);
    ASSERT_TRUE(clipart->pathRef());
    expectRect(clipart->pathRef()->pathBoundingBox(), Rect(0, 0, 200, 100));
    // Loaded once: a changed file is not read again.
    addClipart("Shapes", "wide.mondrelClipart", rectangleText(0, 0, 5, 5));
    expectRect(clipart->pathRef()->pathBoundingBox(), Rect(0, 0, 200, 100));
    // The changed name has a different suffix and matches no file. The answer is an empty list, so
    // callers must check for that before they use front().
    EXPECT_TRUE(MNClipartManager::objectsForClipartFile(file + ".txt").empty());
}

// Nothing asks for the outline before the threads start, so the eight readers compete for the
// first load. A reader that saw a half-loaded or empty outline would get no descriptor or a wrong
// height and would not be counted; 200 by 100 fitted into 100 by 100 gives the height 49.99.
TEST_F(PathClipart, ConcurrentFirstReadsSeeOneOutline)
{
    const std::string file = addClipart("Shapes", "wide.mondrelClipart", rectangleText(0, 0, 200, 100));
    auto clipart = MNClipartManager::objectsForClipartFile(file).front();
    std::atomic<int> matching{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] {
            auto descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt);
            if (descriptor && descriptor->pathRef() && std::abs(descriptor->pathRef()->pathBoundingBox().size.height - 49.99) < 1e-6)
                ++matching;
        });
    // The threads hold references to clipart and matching, so they must be joined before the count
    // is read and before those locals go away.
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(matching.load(), 8);
}

TEST_F(PathClipart, ReadsNoFileOutsideTheLibrary)
{
    // A file path stored in a document must not make the clipart read other files.
    TemporaryFolder elsewhere;
    const std::string outside = elsewhere.file("secret.mondrelClipart");
    const std::string text = rectangleText(0, 0, 10, 10);
    ASSERT_TRUE(platform::FileSystem::writeFile(outside, text.data(), text.size()).ok());
    const std::string inside = addClipart("Shapes", "a.mondrelClipart", text);
    const std::string folder = platform::FileSystem::deletingLastPathComponent(inside);
    // The text of this path begins inside the library and climbs out through the parent steps, so
    // comparing the beginning of the string would not be enough to refuse it.
    const std::string escaping = folder + "/../../../../../.." + outside;
    // The link lies in a library folder and has the right suffix; only its target is elsewhere.
    // Refusing it requires looking at where the path leads.
    const std::string linked = folder + "/link.mondrelClipart";
    ASSERT_EQ(symlink(outside.c_str(), linked.c_str()), 0);

    // Besides the paths that lead outside, the list holds the library folder itself: being inside
    // is not sufficient, it must also be a clipart file.
    for (const std::string& path : {outside, escaping, linked, folder, std::string("/etc/passwd")}) {
        SCOPED_TRACE(path);
        auto clipart = MNClipartManager::objectsForClipartFile(path);
        auto direct = make<MNPathClipartObject>(false);
        direct->setTempFilePath(path);
        // A refused path gives an empty outline, not a null one, so callers may dereference
        // pathRef here but must test isEmpty. The fit then returns no descriptor.
        ASSERT_TRUE(direct->pathRef());
        EXPECT_TRUE(direct->pathRef()->isEmpty());
        EXPECT_FALSE(direct->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt));
    }
    // The counterpart: the same text is accepted from inside the library, which shows that the
    // refusals above depend on the path and not on the content.
    auto good = make<MNPathClipartObject>(false);
    good->setTempFilePath(inside);
    EXPECT_FALSE(good->pathRef()->isEmpty());
}

TEST_F(PathClipart, AnArchivedOutlineSurvivesAMissingFile)
{
    const std::string file = addClipart("Shapes", "wide.mondrelClipart", rectangleText(0, 0, 200, 100));
    auto clipart = MNClipartManager::objectsForClipartFile(file).front();
    clipart->setPathMode(1);
    clipart->setStrokeLineWidth(3);
    clipart->setLineJoin(2);
    clipart->setPreserveAspectRatio(false);
    // The file still exists during this first round trip, and the test has not asked for the
    // outline yet. Archiving has to bring the outline along, because after the removal below the
    // second round trip can no longer get it from disk.
    auto read = objectstest::roundTrip(clipart);
    ASSERT_TRUE(platform::FileSystem::removeItem(file).ok());
    auto again = objectstest::roundTrip(read);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->pathRef());
    expectRect(again->pathRef()->pathBoundingBox(), Rect(0, 0, 200, 100));
    EXPECT_EQ(again->tempFilePath(), file);
    EXPECT_EQ(again->pathMode(), 1);
    EXPECT_FLOAT_EQ(again->strokeLineWidth(), 3);
    EXPECT_EQ(again->lineJoin(), 2);
    EXPECT_FALSE(again->preserveAspectRatio());
}

// Pins the values of an untouched clipart after reading: mode 0, stroke width 5, proportions kept,
// no file path. The missing outline comes back as an empty path, not as null.
TEST_F(PathClipart, AFreshClipartReadsBackWithoutOutline)
{
    auto clipart = make<MNPathClipartObject>(false);
    auto read = objectstest::roundTrip(clipart);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->pathRef());
    EXPECT_TRUE(read->pathRef()->isEmpty());
    EXPECT_EQ(read->pathMode(), 0);
    EXPECT_FLOAT_EQ(read->strokeLineWidth(), 5);
    EXPECT_TRUE(read->preserveAspectRatio());
    EXPECT_FALSE(read->tempFilePath());
}

TEST_F(PathClipart, UndoRestoresTheOutlineButNotThePresetPath)
{
    const std::string first = addClipart("Shapes", "a.mondrelClipart", rectangleText(0, 0, 200, 100));
    const std::string second = addClipart("Shapes", "b.mondrelClipart", rectangleText(0, 0, 10, 30));
    auto clipart = make<MNPathClipartObject>();
    clipart->setTempFilePath(first);
    // The preset choice of the clipart tools mode: a new outline and its file.
    undo->beginUndoGrouping();
    // The setter has to load the old outline from the first file before replacing it. Undo leaves
    // the path at the second file, so an outline fetched only at that point would be 10 by 30
    // instead of 200 by 100.
    clipart->setPathRef(MNClipartManager::objectsForClipartFile(second).front()->pathRef());
    clipart->setTempFilePath(second);
    undo->endUndoGrouping();
    expectRect(clipart->pathRef()->pathBoundingBox(), Rect(0, 0, 10, 30));
    undo->undo();
    // The outline the user saw before, though it was never read before the change.
    expectRect(clipart->pathRef()->pathBoundingBox(), Rect(0, 0, 200, 100));
    EXPECT_EQ(clipart->tempFilePath(), second);
}

// Thumbnails of the library are drawn on workers from copies while the main thread hands the
// same library outlines to the document's clipart: a copy keeps nothing the drawing changes in
// common with its original, and outlines are shared only as immutable paths.
TEST_F(PathClipart, CopiesDrawnOnWorkersShareNothingTheyChange)
{
    const std::string wideFile = addClipart("Shapes", "wide.mondrelClipart", rectangleText(0, 0, 200, 100));
    const std::string tallFile = addClipart("Shapes", "tall.mondrelClipart", rectangleText(0, 0, 50, 150));
    const auto wide = MNClipartManager::objectsForClipartFile(wideFile).front();
    const auto tall = MNClipartManager::objectsForClipartFile(tallFile).front();
    // Taken before any copy is made, as the reference for both later checks that scaling a copy
    // leaves the library object's transform alone.
    const platform::AffineTransform wideTransform = wide->maskTransform();

    auto copy = platform::copyAs<MNPathClipartObject>(*wide);
    ASSERT_TRUE(copy);
    // Compares the pointers: a copy must own a separate filter collection, otherwise a change
    // through one object would show up in the other.
    EXPECT_NE(copy->filterCollection(), wide->filterCollection());
    copy->setScale(copy->startSize());
    copy->setPathMode(1);
    copy->setStrokeLineWidth(9);
    copy->setPreserveAspectRatio(false);
    EXPECT_EQ(wide->maskTransform(), wideTransform);
    EXPECT_EQ(wide->pathMode(), 0);
    EXPECT_FLOAT_EQ(wide->strokeLineWidth(), MNPathClipartObject::kDefaultStrokeLineWidth);
    EXPECT_TRUE(wide->preserveAspectRatio());

    auto edited = make<MNPathClipartObject>();
    std::atomic<bool> running{true};
    std::atomic<int> drawn{0};
    std::vector<std::thread> workers;
    // Each source appears twice, so two workers copy the same object at the same time while the
    // main thread reads its outline and path.
    for (const auto& source : {wide, tall, wide, tall})
        workers.emplace_back([&, source] {
            // The second condition keeps the workers going until eight drawings exist, even if the
            // main loop ends before they have properly started. Without it the count checked below
            // would depend on scheduling.
            while (running.load() || drawn.load() < 8) {
                auto own = platform::copyAs<MNPathClipartObject>(*source);
                own->setScale(own->startSize());
                if (own->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(own->startSize(), std::nullopt))
                    ++drawn;
            }
        });
    // The last round is i = 199, which is odd and picks the tall clipart, hence the 50 by 150
    // outline expected at the end.
    for (int i = 0; i < 200; ++i) {
        const auto& chosen = i % 2 ? tall : wide;
        edited->setPathRef(chosen->pathRef());
        edited->setTempFilePath(chosen->tempFilePath());
    }
    // The flag must be cleared before the joins, since the workers loop while it is set. The
    // checks that follow run after the joins and so see the final state.
    running = false;
    for (auto& worker : workers)
        worker.join();
    EXPECT_GE(drawn.load(), 8);
    EXPECT_EQ(wide->maskTransform(), wideTransform) << "the library's clipart is never scaled for a drawing";
    expectRect(edited->pathRef()->pathBoundingBox(), Rect(0, 0, 50, 150));
}

TEST_F(PathClipart, ThumbnailObjectsRegisterNoUndo)
{
    auto clipart = make<MNPathClipartObject>(false);
    // Clears whatever creating the clipart may have registered, so canUndo below speaks for the
    // three setters alone. The thumbnail flag has to be set before them to have an effect on them.
    undo->removeAllActions();
    clipart->setOnlyUsedForThumbnail(true);
    clipart->setPathRef(rectanglePath(0, 0, 10, 10));
    clipart->setPathMode(1);
    clipart->setStrokeLineWidth(2);
    EXPECT_FALSE(undo->canUndo());
    auto copied = platform::copyAs<MNPathClipartObject>(clipart);
    EXPECT_TRUE(copied->onlyUsedForThumbnail());
    EXPECT_EQ(copied->pathMode(), 1);
    // The copy refers to the same path storage instead of duplicating the outline, which is
    // possible because paths are immutable.
    EXPECT_TRUE(copied->pathRef()->isSameStorage(*clipart->pathRef()));
}

TEST_F(PathClipart, InspectorGroupListsTheSixRowsInOrder)
{
    auto clipart = make<MNPathClipartObject>();
    const platform::ValueArray list = clipart->customPropertyEditDictionaries();
    ASSERT_FALSE(list.empty());
    // The clipart's own group is expected as the last entry of the list, after those contributed
    // by other levels.
    const platform::ValueDictionary* group = list.back().asDictionary();
    ASSERT_TRUE(group);
    EXPECT_EQ(*group->at("Identifier").asString(), "Path");
    EXPECT_EQ(group->at("Order").int64Value(), -100);
    const platform::ValueArray* rows = group->at("GroupValueDescriptionProperties").asArray();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 6u);
    // Indexed like the rows; a null entry marks a row whose target key is not checked, here the
    // first and the sixth.
    const char* keys[] = {nullptr, "pathMode", "preserveAspectRatio", "strokeLineWidth", "lineJoin", nullptr};
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const platform::ValueDictionary& row = *(*rows)[i].asDictionary();
        EXPECT_EQ(row.at("Order").int64Value(), static_cast<std::int64_t>(i + 1));
        if (keys[i]) {
            EXPECT_EQ(*row.at("ValueTargetKey").asString(), keys[i]);
            // The inspector reaches properties by name, so a renamed or misspelt key would not
            // fail at compile time. This check ties the strings to the object.
            EXPECT_TRUE(clipart->respondsToKey(keys[i])) << keys[i];
        }
        // The enabling key is optional in a row, but where it is present it must name a property
        // the clipart answers to as well.
        if (auto enabled = row.find("ValueEnabledKey"); enabled != row.end()) {
            EXPECT_TRUE(clipart->respondsToKey(*enabled->second.asString()));
        }
    }
    EXPECT_EQ(rows->front().asDictionary()->at("ObjectForToolsMode").objectAs<MNPathClipartObject>(), clipart);
    objectstest::expectEveryTextIsLocalized(list, "MNPathClipartObject");
    EXPECT_EQ(clipart->singleObjectToolsMode(), 8);
}

// Each side is a tenth of the outline plus one pixel: 300 / 10 + 1 = 31 and 100 / 10 + 1 = 11. The
// origin 50, 50 does not add to the size, and without an outline there is no icon.
TEST_F(PathClipart, IconIsATenthOfTheOutline)
{
    auto clipart = make<MNPathClipartObject>();
    EXPECT_FALSE(clipart->customObjectIcon());
    clipart->setPathRef(rectanglePath(50, 50, 300, 100));
    const auto icon = clipart->customObjectIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 31);
    EXPECT_EQ(icon->height(), 11);
    // An outline from a document may be any size: no icon of gigabytes.
    clipart->setPathRef(rectanglePath(0, 0, 1e6, 10));
    EXPECT_FALSE(clipart->customObjectIcon());
}

// --- Character clipart ----------------------------------------------------------------------------

class CharClipart : public objectstest::Canvas {};

TEST_F(CharClipart, SymbolFontsComeThroughTheAliasTableWithoutWebdings)
{
    EXPECT_FALSE(platform::Font::withName("Webdings", 12)) << "no free face stands in for it";
    auto clipart = make<MNCharClipartObject>();
    EXPECT_EQ(clipart->clipartChar(), u'\u20AC');
    // Changing the character changes which font is needed, so the validity and the font are asked
    // for after this call; the font returned must really contain the glyph.
    clipart->setClipartChar(u'\u2708'); // airplane, a dingbat
    ASSERT_TRUE(clipart->isValid());
    const auto font = clipart->fontWithSize(10);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->coversCharacter(U'\u2708'));
}

// Unlike outline clipart, the glyph is stretched to the full 100 by 50 with no 0.01 inset. In mode
// 1 a stroke of 4 takes 2 from each edge, which leaves 96 by 46 at 2, 2.
TEST_F(CharClipart, GlyphFillsTheRectangleStretched)
{
    auto clipart = make<MNCharClipartObject>();
    clipart->setClipartChar(u'\u2708');
    auto descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 50), std::nullopt);
    ASSERT_TRUE(descriptor);
    expectRect(descriptor->pathRef()->pathBoundingBox(), Rect(0, 0, 100, 50), 1e-6);
    clipart->setPathMode(1);
    clipart->setStrokeLineWidth(4);
    descriptor = clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 50), std::nullopt);
    ASSERT_TRUE(descriptor);
    expectRect(descriptor->pathRef()->pathBoundingBox(), Rect(2, 2, 96, 46), 1e-6);
    EXPECT_EQ(descriptor->pathMode(), 1);
    const Size start = clipart->startSize();
    EXPECT_GT(start.width, 50);
    EXPECT_GT(start.height, 50);
    EXPECT_NEAR(clipart->proposedAspectRatio(), start.width / start.height, 1e-5);
}

// An uncovered character must fail quietly everywhere: no descriptor, a zero start size and no
// thumbnail, so callers have to expect each of these.
TEST_F(CharClipart, AnUncoveredOrMissingCharacterIsInvalidAndDrawsNothing)
{
    auto clipart = make<MNCharClipartObject>();
    clipart->setClipartChar(u'\uE123'); // private use: no font has it
    EXPECT_FALSE(clipart->isValid());
    EXPECT_FALSE(clipart->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(Size(100, 100), std::nullopt));
    EXPECT_EQ(clipart->startSize(), Size(0, 0));
    EXPECT_FALSE(clipart->thumbnail());

    auto plain = make<MNCharClipartObject>(false);
    // Zero is a stored value like others: it must come back as 0 and not be replaced by the
    // default U+20AC, although it leaves the clipart invalid.
    plain->setClipartChar(0);
    auto zero = objectstest::roundTrip(plain);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->clipartChar(), 0);
    EXPECT_FALSE(zero->isValid());
}

TEST_F(CharClipart, ArchiveCopyAndUndo)
{
    auto clipart = make<MNCharClipartObject>();
    clipart->setClipartChar(u'\u2702');
    clipart->setPathMode(1);
    clipart->setStrokeLineWidth(7);
    auto read = objectstest::roundTrip(clipart);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->clipartChar(), u'\u2702');
    EXPECT_EQ(read->pathMode(), 1);
    EXPECT_FLOAT_EQ(read->strokeLineWidth(), 7);
    auto copied = platform::copyAs<MNCharClipartObject>(clipart);
    EXPECT_EQ(copied->clipartChar(), u'\u2702');
    EXPECT_FLOAT_EQ(copied->strokeLineWidth(), 7);
    // One undo for each of the three setters above, since they were not grouped. The archive round
    // trip and the copy in between must not add steps, or the defaults would not be reached; the
    // default stroke width here is 4, not the 5 of outline clipart.
    undo->undo();
    undo->undo();
    undo->undo();
    EXPECT_EQ(clipart->clipartChar(), u'\u20AC');
    EXPECT_EQ(clipart->pathMode(), 0);
    EXPECT_FLOAT_EQ(clipart->strokeLineWidth(), 4);
    const platform::ValueArray list = clipart->customPropertyEditDictionaries();
    // Guards the index size() - 2 below, which is unsigned and would wrap around for a shorter
    // list.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(*list[list.size() - 2].asDictionary()->at("ValueTargetKey").asString(), "pathMode");
    EXPECT_EQ(*list.back().asDictionary()->at("ValueTargetKey").asString(), "strokeLineWidth");
    objectstest::expectEveryTextIsLocalized(list, "MNCharClipartObject");
}

// --- Library ---------------------------------------------------------------------------------------

class ClipartLibrary : public cliparttest::Library {};

TEST_F(ClipartLibrary, CategoriesListTheirCliparts)
{
    // The files are added as b, then a, but must be listed by name, so a comes first. The text
    // file in the same folder is left out, which is why two presets are expected and not three.
    addClipart("Animals", "b.mondrelClipart", rectangleText(0, 0, 20, 10));
    addClipart("Animals", "a.mondrelClipart", rectangleText(0, 0, 10, 10));
    addClipart("Animals", "notes.txt", "not a clipart");
    const std::string empty =
        platform::FileSystem::appendingPathComponent(MNClipartManager::clipartPresetsPath(), "Empty");
    // A folder without cliparts still counts as a category; it has an empty preset list and no
    // thumbnail, so a thumbnail must be checked before use.
    ASSERT_TRUE(platform::FileSystem::createDirectories(empty).ok());

    const auto categories = MNClipartManager::allAvailableClipartsAsMNObjects();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].nameKey, "_ClipartCategoryName_Animals");
    EXPECT_EQ(categories[0].name, "Animals") << "a category without a text of its own is called by its folder";
    ASSERT_EQ(categories[0].clipartPresets.size(), 2u);
    EXPECT_EQ(platform::FileSystem::lastPathComponent(*categories[0].clipartPresets[0]->tempFilePath()), "a.mondrelClipart");
    ASSERT_TRUE(categories[0].thumbnail);
    // Matches the width of a.mondrelClipart, the first preset after sorting; b is 20 wide.
    EXPECT_EQ(categories[0].thumbnail->width(), 10);
    EXPECT_EQ(categories[1].nameKey, "_ClipartCategoryName_Empty");
    EXPECT_TRUE(categories[1].clipartPresets.empty());
    EXPECT_FALSE(categories[1].thumbnail);
}

} // namespace
