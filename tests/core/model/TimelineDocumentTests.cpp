// Timelines in documents: every value kind saves and reopens, a moved rectangle is halfway at
// half time, damaged timelines read as far as they are sound, and timeline documents seed the
// document reader's fuzz target.

#include "DocumentTestSupport.h"
#include "TimelineTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include "support/SourceTree.h"

using timelinetest::Probe;

namespace {
namespace fs = std::filesystem;

// A document with one canvas, whose timeline ends up with nine animated properties: eight of the
// probe, one per value kind, and the rectangle's maskTransform. Tests change it further before
// archiving.
struct AnimatedDocument {
    std::shared_ptr<MNDocument> document = MNDocument::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNObjectsTimelineManager> timeline = MNObjectsTimelineManager::create();
    std::shared_ptr<Probe> probe;
    std::shared_ptr<MNRectObject> rect;

    AnimatedDocument()
    {
        document->setUndoManager(undo);
        document->addObjectsContainerAndFindFreeSpaceForObjectContainer(canvas, true);
        // Attached before the objects are made and edited, since the edits below are meant to be
        // recorded as keyframes.
        canvas->setTimelineManager(timeline);
        probe = Probe::make(canvas);
        canvas->addObject(probe);
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Gives the rectangle its starting place, with tx at 10. The halfway check later depends
        // on this number.
        rect->setMaskTransform(platform::AffineTransform(50, 0, 0, 30, 10, 10));
        canvas->addObject(rect);

        // The edits that follow happen at time 2. Each property then has a starting keyframe
        // besides the one at 2, which is why tests can use index 1 of its changes.
        timeline->setCurrentTime(2);
        probe->setValueForKey(platform::Value(8.0f), "amount");
        probe->setValueForKey(platform::Value(4.0), "weight");
        probe->setValueForKey(platform::Value(true), "flag");
        probe->setValueForKey(platform::Value(platform::Point(3, 4)), "spot");
        probe->setValueForKey(platform::Value(platform::Rect(1, 2, 3, 4)), "frame");
        probe->setValueForKey(platform::Value(platform::Color::rgb(1, 0.5, 0.25, 1)), "tint");
        probe->setValueForKey(platform::Value(platform::AffineTransform(0, 1, -1, 0, 5, 6)), "turn");
        probe->setValueForKey(platform::Value(HVNormalValue::create(0, 1, 0)), "direction");
        // Takes tx from 10 to 110, recorded under maskTransform.
        rect->moveByDelta(100, 0);
        auto spot = timeline->findPropertyForObjectAndPropertyName(probe, "spot");
        // Gives one keyframe a spline and a tension of 0.5, so the comparison after reopening also
        // covers these two settings with chosen values.
        spot->sortedChanges()[0]->setValueInterpolation(MNObjectsTimelinePropertyChange::Spline);
        spot->sortedChanges()[0]->setValueInterpolationTension(0.5f);
    }
    // Runs as well when a failed ASSERT leaves the test early, so the fixture's document is torn
    // down on each path.
    ~AnimatedDocument() { document->teardown(); }
};

// A failed read is reported but does not stop the test. The result is then null, as it is for a
// document of another class, so callers assert it before use.
std::shared_ptr<MNDocument> reopen(const platform::ValueData& bytes)
{
    auto read = MNDocument::readDocumentWithData(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

// Compares by position, so the order of properties and keyframes has to survive too. The size
// assertions guard the indexing, but on failure they leave only this helper and the calling test
// goes on.
void expectSameTimeline(const MNObjectsTimelineManager& saved, const MNObjectsTimelineManager& read)
{
    EXPECT_EQ(read.currentTime(), saved.currentTime());
    EXPECT_EQ(read.changeSelectionThreshold(), saved.changeSelectionThreshold());
    ASSERT_EQ(read.properties().size(), saved.properties().size());
    for (std::size_t i = 0; i < saved.properties().size(); ++i) {
        const auto& a = *saved.properties()[i];
        const auto& b = *read.properties()[i];
        EXPECT_EQ(b.propertyName(), a.propertyName());
        // The reopened objects are new instances, so their classes are compared rather than their
        // pointers.
        EXPECT_EQ(b.object()->className(), a.object()->className());
        ASSERT_EQ(b.changes().size(), a.changes().size()) << a.propertyName();
        for (std::size_t k = 0; k < a.changes().size(); ++k) {
            const auto& x = *a.changes()[k];
            const auto& y = *b.changes()[k];
            EXPECT_EQ(y.time(), x.time()) << a.propertyName();
            EXPECT_EQ(y.value(), x.value()) << a.propertyName() << " at " << x.time();
            // Checked apart from the value, so a number that returns as a different kind is
            // noticed however equality treats it.
            EXPECT_EQ(y.value().kind(), x.value().kind()) << a.propertyName();
            EXPECT_EQ(y.interpolation(), x.interpolation());
            EXPECT_EQ(y.valueInterpolation(), x.valueInterpolation());
            EXPECT_EQ(y.valueInterpolationTension(), x.valueInterpolationTension());
            // Each keyframe must point back to the property that was read, not to the saved one.
            EXPECT_EQ(y.timelineProperty().get(), &b);
        }
    }
}

TEST(TimelineDocument, EveryValueKindAndAMovedRectangleSaveAndReopenEqual)
{
    AnimatedDocument f;
    // Eight keys set on the probe plus the moved rectangle's maskTransform.
    ASSERT_EQ(f.timeline->properties().size(), 9u);
    auto bytes = MNDocument::archiveDocument(f.document);
    ASSERT_TRUE(bytes) << "a document with a timeline saves";
    auto document = reopen(*bytes);
    ASSERT_TRUE(document);
    auto canvas = document->objectsContainers().at(0);
    auto timeline = canvas->timelineManager();
    ASSERT_TRUE(timeline);
    expectSameTimeline(*f.timeline, *timeline);
    for (const auto& property : timeline->properties()) {
        auto base = std::dynamic_pointer_cast<MNBaseObject>(property->object());
        ASSERT_TRUE(base);
        // Searches by pointer, so an equal copy of an object would not pass.
        EXPECT_NE(std::find(canvas->objects().begin(), canvas->objects().end(), base), canvas->objects().end())
            << "properties point at the reopened canvas's own objects";
    }

    // Halfway in time the rectangle is halfway along (ease in and out is symmetric).
    auto rect = std::dynamic_pointer_cast<MNRectObject>(canvas->objects().at(1));
    // The rectangle is at index 1 because the fixture adds the probe first.
    ASSERT_TRUE(rect);
    timeline->setCurrentTime(1);
    // Midway between 10 and 110 is 60. The scale is the same in both keyframes, so it stays at 50.
    EXPECT_NEAR(rect->maskTransform().tx, 60, 1e-4);
    EXPECT_NEAR(rect->maskTransform().a, 50, 1e-4);
    timeline->setCurrentTime(2);
    EXPECT_NEAR(rect->maskTransform().tx, 110, 1e-4);
    // Edits after reopening record into the same timeline.
    timeline->setCurrentTime(3);
    rect->moveByDelta(0, 10);
    // Two keyframes came from the file and the move at time 3 adds the third. Setting the current
    // time to 1 and 2 above added none.
    EXPECT_EQ(timeline->findPropertyForObjectAndPropertyName(rect, "maskTransform")->changes().size(), 3u);
    document->teardown();
}

// The four bytes of a single-precision number as a binary property list stores them.
platform::ValueData realBytes(float value)
{
    // Copying the bits and shifting them out puts the highest byte first on any host. For 1.0 the
    // result is 22 3F 80 00 00 in hexadecimal, the first byte being the marker for a four-byte
    // real.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return {0x22, std::uint8_t(bits >> 24), std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)};
}

// Overwrites the first match only, so the number looked for should occur nowhere earlier in the
// file. Both patterns are five bytes long, which leaves the offsets of a binary property list
// valid. If nothing matches, the test fails and the bytes come back unchanged.
platform::ValueData replaceReal(platform::ValueData bytes, float from, float to)
{
    const platform::ValueData a = realBytes(from);
    const platform::ValueData b = realBytes(to);
    auto it = std::search(bytes.begin(), bytes.end(), a.begin(), a.end());
    EXPECT_NE(it, bytes.end()) << from;
    if (it != bytes.end())
        std::copy(b.begin(), b.end(), it);
    return bytes;
}

TEST(TimelineDocument, DamagedTimelinesReadAsFarAsTheyAreSound)
{
    AnimatedDocument f;
    // Stored as given by the setter and written to the file, so it is the reader that has to turn
    // it into 0.
    f.timeline->setChangeSelectionThreshold(-1);
    // Marker times and a marker tension, turned into values no sound writer makes.
    auto amount = f.timeline->findPropertyForObjectAndPropertyName(f.probe, "amount");
    // The marker numbers end in .5 and fit a float exactly, so the byte search later finds the
    // same bits that were archived.
    amount->sortedChanges()[0]->setTime(1234.5f);
    amount->sortedChanges()[0]->setValueInterpolationTension(3456.5f);
    auto flag = f.timeline->findPropertyForObjectAndPropertyName(f.probe, "flag");
    flag->sortedChanges()[1]->setTime(2345.5f);
    // A property holding a value a timeline may not hold.
    auto weight = f.timeline->findPropertyForObjectAndPropertyName(f.probe, "weight");
    // Only one of the property's keyframes is spoilt, yet the whole property is expected to be
    // gone after reading.
    weight->changes()[1]->setValue(platform::Value(std::string("not a value of a timeline")));
    // A property of an object on no canvas of the document.
    auto otherCanvas = MNObjectsContainer::create();
    auto outsider = Probe::make(otherCanvas);
    otherCanvas->addObject(outsider);
    // Also named "amount", so the single "amount" in the expected list shows that this one was
    // left out.
    auto stray = MNObjectsTimelineProperty::create(outsider, "amount", f.timeline);
    // Gives the property a valid keyframe, so its object is the only thing wrong with it.
    stray->findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(1, 0)->setValue(platform::Value(1.0f));
    f.timeline->addProperty(stray);

    auto bytes = MNDocument::archiveDocument(f.document);
    ASSERT_TRUE(bytes);
    // The three bad numbers are patched into finished bytes, so the archiver itself wrote ordinary
    // finite ones. Each step works on the result of the one before.
    platform::ValueData damaged = replaceReal(*bytes, 1234.5f, -5.0f);
    damaged = replaceReal(damaged, 2345.5f, std::numeric_limits<float>::quiet_NaN());
    damaged = replaceReal(damaged, 3456.5f, std::numeric_limits<float>::infinity());

    auto document = reopen(damaged);
    ASSERT_TRUE(document) << "a damaged timeline never fails the document";
    auto canvas = document->objectsContainers().at(0);
    auto timeline = canvas->timelineManager();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->changeSelectionThreshold(), 0.0f) << "a negative threshold reads as 0";
    std::vector<std::string> names;
    for (const auto& property : timeline->properties()) {
        names.push_back(property->propertyName());
        EXPECT_EQ(std::dynamic_pointer_cast<MNBaseObject>(property->object())->objectsContainer(), canvas)
            << "the outsider's property is dropped";
    }
    // Ten properties went in and eight come out, without "weight" and the outsider's "amount". The
    // rest keep their order, and the indexes used below rely on that.
    EXPECT_EQ(names, (std::vector<std::string>{"maskTransform", "amount", "flag", "spot", "frame", "tint", "turn",
                                               "direction"}))
        << "the property with a string value is dropped";
    auto readAmount = timeline->properties()[1];
    // These bounds hold whether the reader corrects a bad keyframe or leaves it out, so neither
    // way is prescribed.
    for (const auto& change : readAmount->changes()) {
        EXPECT_GE(change->time(), 0.0f);
        EXPECT_TRUE(std::isfinite(change->valueInterpolationTension()));
    }
    for (const auto& change : timeline->properties()[2]->changes())
        EXPECT_FALSE(std::isnan(change->time()));
    document->teardown();
    // This canvas was not added to the document, so the document's teardown does not stand in for
    // its own.
    otherCanvas->teardown();
}

// The fuzz seed holds a working timeline, so the fuzzer starts from keyframes that read.
TEST(TimelineDocument, TheTimelineSeedReadsWithItsKeyframes)
{
    // Has the same file name as the seed written by the last test, whose output can replace this
    // fixture.
    const fs::path path = fs::path(MONDREL_FIXTURES_DIR) / "documents" / "seeds" / "timeline.mondrel";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    const platform::ValueData bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto document = reopen(bytes);
    ASSERT_TRUE(document);
    auto timeline = document->objectsContainers().at(0)->timelineManager();
    ASSERT_TRUE(timeline);
    std::vector<std::string> names;
    for (const auto& property : timeline->properties())
        names.push_back(property->propertyName());
    // Matches the edits made by the seed writer below, so a change there needs a newly written
    // fixture and a new list here. The latest time, 3, comes from switching the rectangle off.
    EXPECT_EQ(names, (std::vector<std::string>{"maskTransform", "opacity", "isAntiAliasingGroup", "enabled"}));
    EXPECT_EQ(timeline->latestPropertyChangeTime(), 3.0f);
    document->teardown();
}

// Writes the timeline documents into the document reader's fuzz seeds when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder.
TEST(TimelineDocument, WriteFuzzSeedsWhenAsked)
{
    // Without the variable the test is skipped before it touches the disk.
    const char* folder = std::getenv("MONDREL_WRITE_DOCUMENT_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_DOCUMENT_SEEDS to write the seeds";
    // Creates missing parent folders too and accepts an existing one. A failure throws and so ends
    // the test.
    fs::create_directories(folder);
    // Only classes the fuzz target knows: a rectangle moved, faded and hidden in a group.
    auto document = MNDocument::create();
    auto canvas = MNObjectsContainer::create();
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(canvas, true);
    auto timeline = MNObjectsTimelineManager::create();
    canvas->setTimelineManager(timeline);
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    rect->setMaskTransform(platform::AffineTransform(50, 0, 0, 30, 10, 10));
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    // The rectangle sits inside the group before the edits start, so the seed covers keyframes of
    // a nested object as well as of the group itself.
    group->addSubObject(rect);
    // Three properties change at 1.5 and the fourth at 3, so the seed's keyframes do not all share
    // one time.
    timeline->setCurrentTime(1.5f);
    rect->moveByDelta(40, 20);
    rect->setOpacity(0.25f);
    group->setIsAntiAliasingGroup(true);
    timeline->setCurrentTime(3);
    rect->setEnabled(false);
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    // The temporary stream lives until the end of the statement, so the file is flushed and closed
    // before the teardown. An existing seed is overwritten, and binary mode keeps the bytes free
    // of newline translation.
    std::ofstream(fs::path(folder) / "timeline.mondrel", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    document->teardown();
}

} // namespace
