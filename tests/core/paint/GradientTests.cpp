/*
 * Exercises MNGradient and its steps against the palette and undo manager of the shared fixture:
 * default contents, step order, interpolation, undo, change reports, copying and archiving. A test
 * usually passes its gradient through placed(), which links it to an owner and to the palette and
 * lists it for teardown. Edits then reach undo and change reporting through that owner, while
 * colours are shared through the palette. Helper classes record the callbacks as strings or
 * counts, and two more write the archives that the last tests read back.
 */
#include "PaintTestSupport.h"

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace painttest;

namespace {

// The owner of a gradient (a filter, in the application): supplies undo and change managers.
class GradientOwner : public MNTimelineAnimateableObject {
public:
    // Null until SetUp hands over the fixture's undo manager, so an owner built outside
    // GradientTest offers no undo.
    std::shared_ptr<platform::UndoManager> undo;
    // Each owner creates its own change manager, so a recorder added to it is not mixed up with
    // another test's reports.
    std::shared_ptr<MNObjectsChangeManager> changes = MNObjectsChangeManager::create();
    std::shared_ptr<platform::UndoManager> undoManager() const override { return undo; }
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override { return changes; }
};

// Turns each change callback into one line of text in a single vector, so a test can compare
// content, count and order of the notifications at once. The object and the manager passed in are
// ignored.
class RecordingChanges : public MNObjectsChangeManagerDelegateProtocol {
public:
    std::vector<std::string> reports;
    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                      MNObjectsChangeManager&, std::string_view key,
                                                                      const platform::Value& value) override
    {
        // A value that doesn't read as a float is logged as -1. std::to_string prints six
        // decimals, so a position of 0 gives "will position 0.000000", and expected strings have
        // to be spelled that way.
        reports.push_back("will " + std::string(key) + " " + std::to_string(value.asFloat() ? *value.asFloat() : -1));
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                   MNObjectsChangeManager&, std::string_view key,
                                                                   const platform::Value& value) override
    {
        reports.push_back("did " + std::string(key) + " " + std::to_string(value.asFloat() ? *value.asFloat() : -1));
    }
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value&,
                                                                        std::string_view key) override
    {
        // Collection reports hold the key alone; the added or removed object leaves no trace in
        // the text.
        reports.push_back("will add " + std::string(key));
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view key) override
    {
        reports.push_back("will remove " + std::string(key));
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value&,
                                                                       std::string_view key) override
    {
        reports.push_back("did add " + std::string(key));
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view key) override
    {
        reports.push_back("did remove " + std::string(key));
    }
};

// Counts notifications without looking at the gradient, which is enough to tell one call from none
// or from several.
class CountingGradientDelegate : public MNGradientDelegate {
public:
    int calls = 0;
    void gradientDidChange(const std::shared_ptr<MNGradient>&) override { ++calls; }
};

// Adds an owner and a teardown list to the palette fixture. GoogleTest builds a new fixture object
// for each test, so owner, change manager and list start fresh every time.
class GradientTest : public PaletteFixture {
protected:
    void SetUp() override
    {
        // The base runs first because the next line copies its undo manager into the owner.
        PaletteFixture::SetUp();
        owner->undo = undo;
    }
    void TearDown() override
    {
        // Gradients are torn down while the palette fixture is still up, since their steps' colour
        // handles refer to its palette.
        for (const auto& gradient : gradients)
            gradient->teardown();
        PaletteFixture::TearDown();
    }
    // Links the owner before the palette, so the undo and change managers can already be reached
    // when the colours join the palette. Returns the same pointer, which lets a test wrap a create
    // call in it.
    std::shared_ptr<MNGradient> placed(std::shared_ptr<MNGradient> gradient)
    {
        gradient->setSuperObjectForChangeManager(owner);
        gradient->setColorsContainer(palette);
        gradients.push_back(gradient);
        return gradient;
    }
    // Needs a step whose handle and colour are both set, as neither is checked. The result is
    // compared exactly, without tolerance.
    static std::array<double, 4> rgba(const std::shared_ptr<MNGradientStep>& step)
    {
        const auto& c = step->colorHandle()->color();
        return {c->r(), c->g(), c->b(), c->a()};
    }

    std::shared_ptr<GradientOwner> owner = std::make_shared<GradientOwner>();
    std::vector<std::shared_ptr<MNGradient>> gradients;
};

TEST_F(GradientTest, ANewGradientRunsFromYellowToPinkSharingPaletteColours)
{
    auto yellow = handle(1, 1, 0);
    auto gradient = MNGradient::create();
    // Listed here so that a failed ASSERT before placed() still leads to teardown. placed() lists
    // it again, so teardown() runs twice on this gradient and has to bear that.
    gradients.push_back(gradient);
    ASSERT_EQ(gradient->gradientSteps().size(), 2u);
    EXPECT_EQ(gradient->gradientSteps()[0]->position(), 0.0f);
    EXPECT_EQ(gradient->gradientSteps()[1]->position(), 1.0f);
    EXPECT_EQ(rgba(gradient->gradientSteps()[0]), (std::array<double, 4>{1, 1, 0, 1}));
    EXPECT_EQ(rgba(gradient->gradientSteps()[1]), (std::array<double, 4>{1, 0, 0.5, 1}));
    EXPECT_EQ(gradient->gradientSteps()[0]->colorHandle()->colorsContainer(), nullptr);

    // Given the palette, the yellow step joins the existing yellow; pink comes as a new colour.
    placed(gradient);
    EXPECT_EQ(gradient->gradientSteps()[0]->colorHandle()->color(), yellow->color());
    // One yellow shared by the handle and the first step, plus the pink. A step that failed to
    // join the existing yellow would make it three.
    EXPECT_EQ(palette->colors().size(), 2u);
}

TEST_F(GradientTest, AddedStepsArePlacedAndTakeTheDefaultColour)
{
    auto gradient = placed(MNGradient::createEmpty());
    auto first = gradient->addGradientStep();
    auto second = gradient->addGradientStep();
    auto third = gradient->addGradientStep();
    EXPECT_EQ(first->position(), 0.0f);
    EXPECT_EQ(second->position(), 1.0f);
    // The first two steps take the ends 0 and 1. For the third only a range is required, so the
    // placing rule can vary within 0 to 0.99.
    EXPECT_GE(third->position(), 0.0f);
    EXPECT_LE(third->position(), 0.99f);
    // 0.30000001192092896 is the float 0.3f widened to double. The comparison is exact, so writing
    // 0.3 here would fail.
    EXPECT_EQ(rgba(third), (std::array<double, 4>{0.30000001192092896, 0.30000001192092896, 0.75, 1}));
    // All three show the one default palette colour.
    EXPECT_EQ(first->colorHandle()->color(), third->colorHandle()->color());
    EXPECT_EQ(palette->colors().size(), 1u);
    EXPECT_EQ(first->gradient(), gradient);
    EXPECT_EQ(first->colorsContainer(), palette);
}

TEST_F(GradientTest, StepsStayOrderedByPosition)
{
    auto gradient = placed(MNGradient::createEmpty());
    // Unsorted on purpose, with 0.7 twice. Sorted, the steps by index are 3 (0.0), 1 (0.2), 5
    // (0.5), 0 and 2 (0.7), 4 (1.0).
    const float positions[] = {0.7f, 0.2f, 0.7f, 0.0f, 1.0f, 0.5f};
    std::vector<std::shared_ptr<MNGradientStep>> steps;
    for (float p : positions) {
        auto step = gradient->addGradientStep();
        step->setPosition(p);
        steps.push_back(step);
    }
    auto ordered = gradient->orderedGradientSteps();
    ASSERT_EQ(ordered.size(), 6u);
    for (std::size_t i = 1; i < ordered.size(); ++i)
        EXPECT_LE(ordered[i - 1]->position(), ordered[i]->position());
    EXPECT_EQ(ordered[3], steps[0]); // equal positions keep list order
    EXPECT_EQ(ordered[4], steps[2]);
    auto unique = gradient->orderedGradientStepsNotOcuppyingSamePositions();
    ASSERT_EQ(unique.size(), 5u);
    EXPECT_EQ(unique[3], steps[0]); // the earlier of the two at 0.7

    // Moving a step re-sorts it; the list itself keeps insertion order.
    steps[1]->setPosition(0.9f);
    // With step 1 moved from 0.2 to 0.9, the order by index becomes 3, 5, 0, 2, 1, 4, which puts
    // it at place 4.
    ordered = gradient->orderedGradientSteps();
    EXPECT_EQ(ordered[4], steps[1]);
    EXPECT_EQ(gradient->gradientSteps()[1], steps[1]);
}

TEST_F(GradientTest, ColourAtPositionInterpolatesStraightComponents)
{
    auto gradient = placed(MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1));
    // A quarter of the way from red to blue: red is 1 - 0.25 = 0.75 and blue is 0.25.
    auto c = gradient->colorAtPosition(0.25f);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->components[0], 0.75, 1e-6);
    EXPECT_NEAR(c->components[2], 0.25, 1e-6);
    // Positions outside 0 to 1 take the colour of the nearest end, while a gradient without steps
    // gives no colour at all.
    EXPECT_EQ(gradient->colorAtPosition(-1.0f)->components[0], 1.0);
    EXPECT_EQ(gradient->colorAtPosition(2.0f)->components[2], 1.0);
    EXPECT_FALSE(placed(MNGradient::createEmpty())->colorAtPosition(0.5f));
    EXPECT_EQ(gradient->predominantColor()->components[0], 1.0); // first of equal scores
}

TEST_F(GradientTest, PositionChangesUndoReportAndNotify)
{
    auto gradient = placed(MNGradient::create());
    auto recorder = std::make_shared<RecordingChanges>();
    // The recorder listens on the owner's manager, not on the step, so a report proves that the
    // step found its way up to the owner.
    owner->changes->addDelegate(recorder);
    auto delegate = std::make_shared<CountingGradientDelegate>();
    gradient->addDelegate(delegate);
    auto step0 = gradient->gradientSteps()[0];
    const auto steps = undo->undoCount();
    // The first step already stands at 0, so setting 0 again must leave no undo entry, no report
    // and no delegate call.
    step([&] { step0->setPosition(0.0f); });
    EXPECT_EQ(undo->undoCount(), steps);
    EXPECT_TRUE(recorder->reports.empty());
    EXPECT_EQ(delegate->calls, 0);

    step([&] { step0->setPosition(0.25f); });
    // The "will" report carries the old value and the "did" report the new one, in that order and
    // once each.
    EXPECT_EQ(recorder->reports, (std::vector<std::string>{"will position 0.000000", "did position 0.250000"}));
    EXPECT_EQ(delegate->calls, 1);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(step0->position(), 0.0f);
}

TEST_F(GradientTest, UndoingARemovalRestoresTheStepAndItsPaletteColour)
{
    auto gradient = placed(MNGradient::create());
    auto pink = gradient->gradientSteps()[1];
    auto pinkColor = pink->colorHandle()->color();
    step([&] { gradient->removeGradientStep(pink); });
    EXPECT_EQ(gradient->gradientSteps().size(), 1u);
    // The count compares pointers, so it asks whether this very colour object has left the
    // palette, not whether an equal pink remains.
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), pinkColor), 0);
    ASSERT_TRUE(undo->undo());
    ASSERT_EQ(gradient->gradientSteps().size(), 2u);
    EXPECT_EQ(gradient->gradientSteps()[1], pink);
    EXPECT_EQ(pink->colorHandle()->colorsContainer(), palette);
    ASSERT_TRUE(pink->colorHandle()->color());
    EXPECT_EQ(pink->colorHandle()->color()->colorsContainer(), palette);
    // Looks up the colour the handle shows now instead of pinkColor, so undo may bring back a
    // different object as long as the palette holds it exactly once.
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), pink->colorHandle()->color()), 1);
}

TEST_F(GradientTest, ReplacingAStepHandleUndoesToAHandleThatStillShowsItsColour)
{
    auto gradient = placed(MNGradient::create());
    auto first = gradient->gradientSteps()[0];
    auto oldHandle = first->colorHandle();
    auto oldColor = oldHandle->color();
    auto replacement = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(0, 0.5, 0));
    step([&] { first->setColorHandle(replacement); });
    // The cast gives the step's address as the delegate base type, the type in which the handle
    // returns it, so both sides compare like with like.
    EXPECT_EQ(replacement->delegate().get(), static_cast<MNColorHandleDelegate*>(first.get()));
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(first->colorHandle(), oldHandle);
    EXPECT_EQ(oldHandle->color(), oldColor);
    EXPECT_EQ(oldColor->r(), 1.0);
    // After the undo the step holds its old handle again, so the test itself tears down the
    // replacement.
    replacement->teardown();
}

TEST_F(GradientTest, CopiesAreIndependent)
{
    auto gradient = placed(MNGradient::create());
    auto copy = platform::copyAs<MNGradient>(gradient);
    gradients.push_back(copy);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->gradientSteps().size(), 2u);
    auto copiedStep = copy->gradientSteps()[1];
    EXPECT_EQ(copiedStep->position(), 1.0f);
    EXPECT_EQ(copiedStep->gradient(), copy);
    EXPECT_NE(copiedStep->colorHandle(), gradient->gradientSteps()[1]->colorHandle());
    EXPECT_EQ(copiedStep->colorHandle()->color()->colorsContainer(), nullptr);
    // Paints the copy's end step black. The original must stay pink, which shows that the colour
    // object was copied and not shared.
    copiedStep->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0, 0, 0, 1, copiedStep->colorHandle());
    EXPECT_EQ(rgba(gradient->gradientSteps()[1]), (std::array<double, 4>{1, 0, 0.5, 1}));
    EXPECT_EQ(copy->superObjectForChangeManager(), nullptr);
    // Given the palette, the copy's steps join equal palette colours.
    copy->setColorsContainer(palette);
    // Step 0 is compared because it is still yellow in both gradients; step 1 of the copy has just
    // turned black.
    EXPECT_EQ(copy->gradientSteps()[0]->colorHandle()->color(), gradient->gradientSteps()[0]->colorHandle()->color());
}

// Archives --------------------------------------------------------------------------------------

class GradientHolder : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // A function-local static is initialised once, so the class is registered on the first
        // call only. The name must match the one in the list given to unarchivedObject.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<GradientHolder>("PaintTestGradientHolder", platform::Object::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::shared_ptr<MNColorsContainer> palette;
    std::shared_ptr<MNGradient> gradient;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodeObject(platform::Value(palette), "palette");
        coder.encodeObject(platform::Value(gradient), "gradient");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        palette = coder.decodeObjectOfClass<MNColorsContainer>("palette");
        gradient = coder.decodeObjectOfClass<MNGradient>("gradient");
    }
};

TEST_F(GradientTest, ArchiveRoundTripKeepsStepsPositionsColoursAndPalette)
{
    // The arguments are red, green, blue and alpha of the start, then of the end: opaque blue to
    // half-transparent white. 0.5 and 0.375 are exact in binary, so they can be compared without
    // tolerance.
    auto gradient = placed(MNGradient::createWithStartAndEnd(0, 0, 1, 1, 1, 1, 1, 0.5f));
    auto middle = gradient->addGradientStep();
    middle->setPosition(0.375f);
    auto holder = std::make_shared<GradientHolder>();
    holder->palette = palette;
    holder->gradient = gradient;
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(holder));
    ASSERT_TRUE(bytes) << bytes.error().description();
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"PaintTestGradientHolder"});
    ASSERT_TRUE(read) << read.error().description();
    auto decoded = read->objectAs<GradientHolder>();
    ASSERT_TRUE(decoded && decoded->gradient && decoded->palette);
    const auto& steps = decoded->gradient->gradientSteps();
    ASSERT_EQ(steps.size(), 3u);
    // The list keeps insertion order through the archive, so the step added last is at index 2
    // although 0.375 lies between the ends.
    EXPECT_EQ(steps[2]->position(), 0.375f);
    EXPECT_EQ(rgba(steps[1]), (std::array<double, 4>{1, 1, 1, 0.5}));
    EXPECT_EQ(steps[0]->gradient(), decoded->gradient);
    EXPECT_EQ(steps[0]->colorHandle()->delegate().get(), static_cast<MNColorHandleDelegate*>(steps[0].get()));
    EXPECT_EQ(steps[0]->colorsContainer(), decoded->palette);
    EXPECT_EQ(steps[0]->colorHandle()->color()->colorsContainer(), decoded->palette);
    EXPECT_EQ(decoded->palette->colors().size(), palette->colors().size());
    // Editing the decoded gradient goes through the decoded palette.
    auto handle0 = steps[0]->colorHandle();
    handle0->color()->setRAndGAndBAndAFromColorHandle(0.5, 0.5, 0.5, 1, handle0);
    EXPECT_EQ(handle0->color()->r(), 0.5);
    // Decoded objects never went through placed(), so they are torn down here, the gradient before
    // its palette as in TearDown.
    decoded->gradient->teardown();
    decoded->palette->teardown();
}

// Written as an older document wrote a step (the class recorded is the step's own): the
// colour as text, no handle.
class OlderFormStep : public MNGradientStep {
public:
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Three numbers split by semicolons, with no alpha. The test reads the second one back as
        // green, 0.5.
        coder.encodeString("0.250000;0.500000;0.750000", "color_ColorString");
        coder.encodeFloat(0.5f, "position");
    }
};

TEST_F(GradientTest, StepsOfOlderDocumentsReadTheirColourAsAPlatformColour)
{
    auto old = std::make_shared<OlderFormStep>();
    // Converting the pointer to the base type slices nothing: the object stays an OlderFormStep,
    // so its own encodeWithCoder writes the archive.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<MNGradientStep>(old)));
    ASSERT_TRUE(bytes) << bytes.error().description();
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNGradientStep"});
    ASSERT_TRUE(read) << read.error().description();
    auto step = read->objectAs<MNGradientStep>();
    ASSERT_TRUE(step && step->colorHandle() && step->colorHandle()->color());
    EXPECT_EQ(step->position(), 0.5f);
    EXPECT_NEAR(step->colorHandle()->color()->g(), 0.5, 1e-6);
    // The archive holds no handle, so decoding has to make one from the text and set the step as
    // its delegate.
    EXPECT_EQ(step->colorHandle()->delegate().get(), static_cast<MNColorHandleDelegate*>(step.get()));
    // Placed in a gradient with a palette, it joins the palette.
    auto gradient = placed(MNGradient::createEmpty());
    gradient->setGradientSteps({step});
    EXPECT_EQ(step->colorHandle()->color()->colorsContainer(), palette);
}

} // namespace
