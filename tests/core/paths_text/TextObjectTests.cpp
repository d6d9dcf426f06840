// Point text: defaults, archives old and new, the stroke rectangle, the size handle and the
// standard size of a new object.

#include "TextTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/model/MNObjectsTimelineProperty.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {
using namespace texttest;
using platform::Point;

// Checks point text on a test canvas, from its defaults through archiving, copying and masks to
// its size handle. Most tests build an object with a known font and string, change it or its
// container, and compare the mask rectangle, the mask outline or the stored values with what the
// letters give. The object owns the container and is also its delegate, so tests for reading check
// that link as well as the data. Later tests walk the property descriptions, move old animations
// to the container, write fuzz seeds on request and read masks from a second thread during edits.
class TextObjectTest : public objectstest::Canvas
{
protected:
    // Sets the font and the string inside one bracket of changes, replacing the placeholder text
    // and the default font. Tests of the defaults call make directly instead.
    std::shared_ptr<MNTextObject> text(const std::u16string& string)
    {
        auto object = make<MNTextObject>();
        object->textContainer()->beginChanges();
        object->textContainer()->setFont(shippedFont());
        object->textContainer()->setText(string);
        object->textContainer()->endChanges();
        return object;
    }
};

TEST_F(TextObjectTest, ANewObjectIsThePlaceholderInBoldSansCentredAndFilled)
{
    auto object = make<MNTextObject>();
    auto c = object->textContainer();
    ASSERT_TRUE(c);
    // The delegate is held as a pointer to the protocol, so the object is cast to that base before
    // the addresses are compared.
    EXPECT_EQ(c->textContainerDelegate().get(), static_cast<MNTextContainerDelegateProtocol*>(object.get()));
    EXPECT_EQ(c->textUTF8(), "Text");
    ASSERT_TRUE(c->font());
    // "Helvetica Bold" reaches a shipped bold sans through the alias table.
    EXPECT_TRUE(c->font()->isBold());
    EXPECT_FLOAT_EQ(c->fontSize(), 80);
    EXPECT_EQ(c->textAlignment(), MNTextContainer::kAlignmentCenter);
    EXPECT_FLOAT_EQ(c->lineHeightMultiple(), 1);
    EXPECT_FLOAT_EQ(c->maximumWidth(), 10000);
    EXPECT_EQ(object->pathMode(), MNTextObject::kPathModeFill);
    EXPECT_FLOAT_EQ(object->strokeLineWidth(), 2);
    // A new object starts with join 1, whereas a file that lacks the key reads as 0. The two
    // defaults must be kept apart.
    EXPECT_EQ(object->lineJoin(), 1);
    EXPECT_EQ(c->letters().size(), 4u);
    EXPECT_TRUE(object->hasValidMaskRect());
    EXPECT_EQ(object->displayName(), "Text (Text)");
    objectstest::expectEveryTextIsLocalized(object->customPropertyEditDictionaries(), "MNTextObject");
}

TEST_F(TextObjectTest, SavesAndReopensWithItsLettersAndStroke)
{
    auto object = text(u"Hello\nWorld");
    object->setPathMode(MNTextObject::kPathModeStroke);
    object->setStrokeLineWidth(4);
    // A join of 2 is neither the new object's default nor the value for a missing key, so losing
    // it on the way would show.
    object->setLineJoin(2);
    object->setPosition(Point(200, 150));
    object->textContainer()->letters()[1]->setRotation(25);
    // The whole canvas, as a document holds it.
    auto readCanvas = archive_test::roundTrip(canvas);
    ASSERT_TRUE(readCanvas);
    ASSERT_EQ(readCanvas->objects().size(), 1u);
    auto read = std::dynamic_pointer_cast<MNTextObject>(readCanvas->objects().front());
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->textContainer());
    // The container must report to the object that was read, not to the one that was saved.
    EXPECT_EQ(read->textContainer()->textContainerDelegate().get(),
              static_cast<MNTextContainerDelegateProtocol*>(read.get()));
    EXPECT_EQ(read->textContainer()->text(), u"Hello\nWorld");
    EXPECT_EQ(read->pathMode(), MNTextObject::kPathModeStroke);
    EXPECT_FLOAT_EQ(read->strokeLineWidth(), 4);
    EXPECT_EQ(read->lineJoin(), 2);
    EXPECT_EQ(read->position(), Point(200, 150));
    EXPECT_FLOAT_EQ(read->textContainer()->letters()[1]->rotation(), 25);
    // The rectangle depends on the text, the font, the rotated letter and the stroke together, so
    // equality here covers what the single checks leave out.
    EXPECT_EQ(read->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt),
              object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt));
}

TEST_F(TextObjectTest, AFileWithoutLineJoinReadsMiterAndRetiredKeysReachTheContainer)
{
    // The archive holds just the keys written here. They are stored on the text object itself, and
    // reading has to hand them on to the container.
    auto bytes = archive_test::archiveWithKeys<MNTextObject>([](platform::KeyedArchiver& coder) {
        coder.encodeString("Old\nfile", "text");
        platform::encodeFont(coder, shippedFont(30), "font");
        coder.encodeFloat(1.25f, "lineHeightMultiple");
        coder.encodeFloat(6, "kerning");
        coder.encodeInt64(0, "textAlignment");
    });
    auto read = archive_test::readRoot<MNTextObject>(bytes);
    ASSERT_TRUE(read);
    // Reading sets 0 for the missing key and does not leave the 1 that a new object has.
    EXPECT_EQ(read->lineJoin(), 0);
    EXPECT_EQ(read->pathMode(), MNTextObject::kPathModeFill);
    auto c = read->textContainer();
    EXPECT_EQ(c->text(), u"Old\nfile");
    EXPECT_FLOAT_EQ(c->fontSize(), 30);
    EXPECT_FLOAT_EQ(c->lineHeightMultiple(), 1.25f);
    EXPECT_FLOAT_EQ(c->kerning(), 6);
    EXPECT_EQ(c->textAlignment(), 0);
    // The inner line break is a letter too.
    EXPECT_EQ(c->letters().size(), 8u);
}

TEST_F(TextObjectTest, StrokeModeGrowsTheRectangleByHalfTheScaledWidth)
{
    auto object = text(u"Grow");
    // Read while the object is still in fill mode, where the rectangle is exactly the frame of the
    // letters. It is the base for the growth measured below.
    const platform::Rect filled = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    EXPECT_EQ(filled, object->textContainer()->frameForTransformedLetters());
    object->setStrokeLineWidth(6);
    object->setPathMode(MNTextObject::kPathModeStroke);
    const platform::Rect stroked = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const double e = object->effectsScaling();
    // Half of the width of 6 is added on each side, scaled by the effects factor. With a factor of
    // 1, a text 100 wide starting at 0 becomes 106 wide and starts at -3.
    EXPECT_NEAR(stroked.origin.x, filled.origin.x - e * 3, 1e-9);
    EXPECT_NEAR(stroked.size.width, filled.size.width + e * 6, 1e-9);
    EXPECT_NEAR(stroked.size.height, filled.size.height + e * 6, 1e-9);
    auto mask =
        object->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(stroked.size, std::nullopt);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->pathMode(), MNPathDescriptor::kPathModeStroke);
    EXPECT_FLOAT_EQ(mask->strokeLineWidth(), 6);
    // The outline starts half the stroke in from the rectangle's corner.
    EXPECT_NEAR(mask->pathRef()->boundingBox().origin.x, 3, 1e-6);
}

TEST_F(TextObjectTest, EmptyTextHasNoMask)
{
    auto object = text(u"");
    EXPECT_EQ(object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), platform::Rect());
    // The caller's size of 10 by 10 does not help: without letters there is no outline, and the
    // answer is null and not an empty descriptor.
    EXPECT_FALSE(object->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size(10, 10), std::nullopt));
    EXPECT_FALSE(object->hasValidMaskRect());
    // Blanks only: letters, but no ink and no extent.
    object->textContainer()->setText(u"   ");
    // Three blanks give the same zero rectangle as no text, so having letters does not imply
    // having an extent.
    EXPECT_EQ(object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), platform::Rect());
}

TEST_F(TextObjectTest, StandardSizeFromFourHundredWideBoundsIsOneHundredPoints)
{
    auto object = make<MNTextObject>();
    object->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, platform::Rect(50, 60, 400, 100));
    // The width of 400 replaces the default size of 80 with 100.
    EXPECT_FLOAT_EQ(object->textContainer()->fontSize(), 100);
    // The text is placed at the centre of the bounds: 50 + 400 / 2 and 60 + 100 / 2.
    EXPECT_EQ(object->position(), Point(250, 110));
}

TEST_F(TextObjectTest, SizeHandleFollowsTheDistanceFromTheCentre)
{
    auto object = text(u"Size");
    objectstest::View view;
    auto handles = object->handlesForCanvas(view);
    std::shared_ptr<MNDocumentCanvasViewHandle> size;
    for (const auto& h : handles)
        if (h->identifier() == MNTextObject::kTextSizeHandleIdentifier)
            size = h;
    ASSERT_TRUE(size);
    EXPECT_EQ(size->type(), MNDocumentCanvasViewHandle::TypeSize);
    // Counted before the gesture begins, so the check after it can show that the whole drag makes
    // one undo step.
    const std::size_t steps = undo->undoCount();
    object->willBeginMovingHandle(size);
    // Onto the centre: the smallest size.
    const platform::Rect u = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // Handles live in canvas coordinates, while the rectangle is in the text's own. Its centre
    // therefore goes through the mask transform first.
    size->setPosition(platform::pointApplyTransform(center(u), object->maskTransform()));
    // The delta is left at zero on purpose of the check: the size comes from the handle's position
    // relative to the centre.
    object
        ->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            size, Point(), false, false, false);
    // A distance of zero would mean a font size of zero; the result stops at 2.
    EXPECT_FLOAT_EQ(object->textContainer()->fontSize(), 2);
    object->didFinishMovingHandle(size);
    EXPECT_EQ(undo->undoCount(), steps + 1);

    // A text without width: the drag changes nothing instead of dividing by zero.
    object->textContainer()->setText(u"");
    // Read after the text is emptied, so a change caused by setText cannot be mistaken for one
    // caused by the drag.
    const float before = object->textContainer()->fontSize();
    object
        ->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            size, Point(), false, false, false);
    EXPECT_FLOAT_EQ(object->textContainer()->fontSize(), before);
}

TEST_F(TextObjectTest, ACopyKeepsTextAndLettersButNoAlignLettersSettings)
{
    auto object = text(u"Copy me");
    object->textContainer()->letters()[0]->setRotation(15);
    auto mode = object->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    mode->setStartLengthOffset(0.25);
    // Leaving the mode is what stores its settings as data on the object. Before this call the
    // 0.25 was set on the mode only.
    object->alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(*mode);
    ASSERT_TRUE(object->dataOfAlignLettersToObjectSingleObjectsToolsMode());
    // Asking for the mode again gives one that carries the stored settings.
    EXPECT_DOUBLE_EQ(object->textObjectAlignLettersToObjectSingleObjectsToolsMode()->startLengthOffset(),
                     0.25);

    auto copy = platform::copyAs<MNTextObject>(object);
    ASSERT_TRUE(copy);
    // The copy has a container of its own, so editing one text does not change the other.
    EXPECT_NE(copy->textContainer(), object->textContainer());
    EXPECT_EQ(copy->textContainer()->text(), u"Copy me");
    EXPECT_FLOAT_EQ(copy->textContainer()->letters()[0]->rotation(), 15);
    // The stored align settings stay with the original; the copy starts without any.
    EXPECT_FALSE(copy->dataOfAlignLettersToObjectSingleObjectsToolsMode());
}

TEST_F(TextObjectTest, AlignLettersDataThatDoesNotDecodeGivesAFreshMode)
{
    auto bytes = archive_test::archiveWithKeys<MNTextObject>([](platform::KeyedArchiver& coder) {
        // Five bytes that are no archive. The object itself must still load, and the bad data only
        // matters once the mode is asked for.
        const std::uint8_t junk[] = {1, 2, 3, 4, 5};
        coder.encodeBytes(junk, sizeof junk, "dataOfAlignLettersToObjectSingleObjectsToolsMode");
    });
    auto read = archive_test::readRoot<MNTextObject>(bytes);
    ASSERT_TRUE(read);
    auto mode = read->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    ASSERT_TRUE(mode);
    // The fresh mode is tied to the object that was read and starts with an offset of zero and no
    // object to align to.
    EXPECT_EQ(mode->textObject(), read);
    EXPECT_DOUBLE_EQ(mode->startLengthOffset(), 0);
    EXPECT_FALSE(mode->objectToAlignToIsSet());
}

TEST_F(TextObjectTest, DisplayNameTurnsLineBreaksIntoBlanks)
{
    auto object = text(u"A\nB");
    // The break becomes a single blank, which keeps the name on one line.
    EXPECT_EQ(object->displayName(), "Text (A B)");
}

} // namespace

namespace {

// Every described key resolves on the row's own target (the container's rows name the
// container), at any depth of groups.
void expectKeysResolveOnTheirTargets(const platform::ValueArray& rows, const platform::Object& owner,
                                     int depth = 0)
{
    // Ends the descent if groups nest without end. The assertion leaves only the current call, so
    // the callers go on with their remaining rows.
    ASSERT_LT(depth, 32);
    for (const platform::Value& entry : rows) {
        // Entries that are not dictionaries describe no key and are passed over.
        const platform::ValueDictionary* row = entry.asDictionary();
        if (!row)
            continue;
        // A row without a target of its own uses the one it was given. Nested groups receive the
        // target found here, so a group that names the container applies it to the rows inside.
        const platform::Object* target = &owner;
        if (auto it = row->find("ValueTarget"); it != row->end() && it->second.asObject())
            target = it->second.asObject().get();
        // Both keys are optional, so a row is checked only for those it holds as strings.
        for (const char* key : {"ValueTargetKey", "ValueEnabledKey"})
            if (auto it = row->find(key); it != row->end() && it->second.asString()) {
                EXPECT_TRUE(target->respondsToKey(*it->second.asString()))
                    << target->className() << " does not know " << *it->second.asString();
            }
        if (auto nested = row->find("GroupValueDescriptionProperties");
            nested != row->end() && nested->second.asArray())
            expectKeysResolveOnTheirTargets(*nested->second.asArray(), *target, depth + 1);
    }
}

TEST_F(TextObjectTest, EveryDescribedKeyResolvesOnItsTarget)
{
    auto object = text(u"Keys");
    // The rows of the text and of its container arrive in one list, which is why the target has to
    // be decided row by row.
    expectKeysResolveOnTheirTargets(object->customPropertyEditDictionaries(), *object);
    auto box = make<MNTextBoxObject>();
    expectKeysResolveOnTheirTargets(box->customPropertyEditDictionaries(), *box);
    objectstest::View view;
    auto mode = object->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    const auto descriptions = mode->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(view);
    // The descriptions are optional, so they are checked before being dereferenced. Here the mode
    // is the default target, not the text object.
    ASSERT_TRUE(descriptions);
    expectKeysResolveOnTheirTargets(*descriptions, *mode);
}

} // namespace

namespace {

TEST_F(TextObjectTest, OldTextAnimationsDriveTheContainerAfterLoading)
{
    auto object = text(u"Animated");
    auto timeline = MNObjectsTimelineManager::create();
    // The link is made in both directions: the canvas knows its timeline, and the timeline knows
    // the container of its objects.
    canvas->setTimelineManager(timeline);
    timeline->setObjectsContainer(canvas);
    auto self = std::static_pointer_cast<MNTimelineAnimateableObject>(object);
    // Registers the animations under the text object, where the post-processing step expects to
    // find old ones.
    for (const char* key : {"fontSize", "kerning"})
        timeline->addProperty(MNObjectsTimelineProperty::create(self, key, timeline));
    object->postProcessAfterLoadingFromFile();
    for (const char* key : {"fontSize", "kerning"}) {
        // The property has to be gone from the object as well as present on the container;
        // otherwise the same key would be animated in two places.
        EXPECT_FALSE(timeline->findPropertyForObjectAndPropertyName(self, key)) << key;
        EXPECT_TRUE(timeline->findPropertyForObjectAndPropertyName(object->textContainer(), key)) << key;
    }
}

} // namespace

namespace {

// Seeds for the text archive fuzz target (tests/fixtures/text/seeds, run from the source tree):
//   MONDREL_WRITE_TEXT_SEEDS=tests/fixtures/text/seeds core_paths_text_tests --gtest_filter='*WriteTextFuzzSeeds*'
TEST_F(TextObjectTest, WriteTextFuzzSeedsWhenAsked)
{
    // In an ordinary run the variable is unset and the test skips itself, so files are written
    // only on request.
    const char* folder = std::getenv("MONDREL_WRITE_TEXT_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_TEXT_SEEDS to a folder to write the seeds";
    auto plain = MNTextObject::create(nullptr);
    plain->textContainer()->setText(u"Seed\ntext");
    // Gives one letter a value of its own, so the seed holds more than plain text.
    plain->textContainer()->letters()[1]->setRotation(30);
    auto mode = plain->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    mode->setStartLengthOffset(0.5);
    // Stores the mode's settings on the object, which puts a nested block of data into the seed.
    plain->alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(*mode);
    auto box = MNTextBoxObject::create(nullptr);
    box->setMaskTransform(platform::AffineTransform(300, 0, 0, 200, 0, 0));
    // The container appears twice, inside the text object and as a root of its own, so both ways
    // of reading it have a seed.
    const std::pair<const char*, std::shared_ptr<platform::Object>> seeds[] = {
        {"text-object", plain}, {"text-box", box}, {"text-container", plain->textContainer()}};
    for (const auto& [name, object] : seeds) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
        ASSERT_TRUE(bytes);
        // Binary mode keeps the bytes as they are. The stream does not create folders, so the
        // named one must exist.
        std::ofstream(std::string(folder) + "/" + name + ".archive", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
}

} // namespace

namespace {

// A background rebuild asks for the mask while the text is edited on the main thread: it reads
// the outline taken after the last layout, never the letter list being replaced.
TEST_F(TextObjectTest, MasksAreReadSafelyWhileTheTextIsEdited)
{
    auto object = text(u"Edited while drawn");
    auto box = make<MNTextBoxObject>();
    box->setMaskTransform(platform::AffineTransform(300, 0, 0, 200, 0, 0));
    // Both threads use the flag and the counter, hence the atomics. The reader captures everything
    // by reference and must be joined before these locals go out of scope.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        // Each pass reads the rectangle first and then asks for a mask of that size. An edit may
        // fall between the two, so the mask can belong to a newer text than the rectangle.
        while (!done) {
            const platform::Rect local =
                object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
            if (auto mask = object->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
                    local.size, std::nullopt))
                (void)mask->pathRef();
            (void)box->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
                platform::Size(300, 200), std::nullopt);
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i) {
        // The strings alternate between 18 and 5 letters, so the letter list changes its length on
        // each turn while the reader is at work.
        object->textContainer()->setText(i % 2 ? u"Edited while drawn" : u"Short");
        // The letter is fetched anew after setText, since the list may have been replaced. Neither
        // string is empty, so index 0 exists.
        object->textContainer()->letters()[0]->setRotation(float(i));
        box->textContainer()->setText(i % 2 ? u"A box of text" : u"Box");
    }
    // The edits may finish before the reader has properly started. Waiting for ten passes makes
    // sure that masks really were read.
    while (reads < 10)
        std::this_thread::yield();
    // Set before the join, as the reader leaves its loop only on this flag.
    done = true;
    reader.join();
    // With the edits over, the rectangle must match the current letters, so the outline kept for
    // readers has not fallen behind.
    EXPECT_EQ(object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt),
              object->textContainer()->frameForTransformedLetters());
}

} // namespace

namespace {

TEST_F(TextObjectTest, SelectionMarkerCoversTheTextOnTheCanvas)
{
    auto object = text(u"Marker");
    // Different factors for x and y would expose a swap of the two, and the shift by (40, 50)
    // shows whether the position is carried over.
    object->setMaskTransform(platform::AffineTransform(2, 0, 0, 3, 40, 50));
    const platform::Rect u = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    platform::AffineTransform t;
    const platform::Size size = object->sizeInCanvasForSelectionMarkerWithReturnTransform(&t);
    // The size is already in canvas units: a text of 100 by 20 gives a marker of 200 by 60. The
    // returned transform must therefore not scale a second time.
    EXPECT_NEAR(size.width, u.size.width * 2, 1e-3);
    EXPECT_NEAR(size.height, u.size.height * 3, 1e-3);
    // The marker's far corner lands on the text's far corner on the canvas.
    const Point corner = platform::pointApplyTransform(Point(size.width, size.height), t);
    const Point expected = platform::pointApplyTransform(
        Point(u.origin.x + u.size.width, u.origin.y + u.size.height), object->maskTransform());
    // For a text of 100 by 20 with its origin at (-50, -10), the far corner (50, 10) lands at 2 *
    // 50 + 40 = 140 and 3 * 10 + 50 = 80. The transform has to take the marker's corner (200, 60)
    // there.
    EXPECT_NEAR(corner.x, expected.x, 1e-3);
    EXPECT_NEAR(corner.y, expected.y, 1e-3);
}

} // namespace
