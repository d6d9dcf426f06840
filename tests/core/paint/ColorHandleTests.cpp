/*
 * Checks which colour a handle shows after its colour is edited, replaced, copied, archived or
 * simply let go. The tests compare three records that have to agree: the colour each handle points
 * to, the handles each colour lists, and the colours the palette lists. Palette clean-up drops
 * automatic colours without handles and merges near-equal ones, so set-up that makes colours by
 * hand suspends it until handles are attached. Changes meant to be undone run inside the fixture's
 * step, after which one undo call takes them back.
 */
#include "PaintTestSupport.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <clocale>
#include <functional>

using namespace painttest;

namespace {

class ColorHandleTest : public PaletteFixture {};

TEST_F(ColorHandleTest, EditingASharedColourSplitsIt)
{
    palette->suspendCleaningUpColors(); // set up colours before handles use them
    auto shared = palette->newColor();
    shared->setRAndGAndBAndA(0.2, 0.4, 0.6, 1);
    auto h1 = handleOn(shared);
    auto h2 = handleOn(shared);
    palette->resumeCleaningUpColors();
    ASSERT_EQ(palette->colors().size(), 1u);
    // The last argument says which handle is being edited. The colour has two handles, so h1
    // leaves for a colour of its own and the old one keeps its 0.2 red for h2.
    step([&] { shared->setRAndGAndBAndAFromColorHandle(1, 0, 0, 1, h1); });
    EXPECT_NE(h1->color(), shared);
    EXPECT_EQ(h1->color()->r(), 1.0);
    EXPECT_EQ(h2->color(), shared);
    EXPECT_DOUBLE_EQ(shared->r(), 0.2);
    EXPECT_EQ(palette->colors().size(), 2u);
    // Checks the link from the colour's side too: h1 must have left the old colour's list, not
    // just point elsewhere.
    EXPECT_EQ(shared->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{h2});

    // Undo puts both handles back on the one colour and the palette back to one colour.
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(h1->color(), shared);
    EXPECT_EQ(shared->numberOfColorHandles(), 2u);
    EXPECT_EQ(palette->colors(), MNColorsContainer::ColorList{shared});
}

// A new colour starts with a random hue, and now and then that hue equals a pure colour of the
// palette to the two decimals its clean-up compares. Over a thousand draws, a new colour still
// carries only the components asked for and the pure colours keep their handles and values.
TEST_F(ColorHandleTest, ANewColoursRandomStartNeverMergesItIntoAnotherColour)
{
    // These handles stay for the whole test, so each pure colour has a user and clean-up has no
    // reason to drop it.
    const std::vector<std::shared_ptr<MNColorHandle>> pure{handle(1, 0, 0), handle(0, 1, 0), handle(0, 0, 1)};
    // Compares the colour objects, not their components: a merge shows as a handle pointing at the
    // very object a pure handle uses.
    const auto isPure = [&](const std::shared_ptr<MNColor>& color) {
        return std::any_of(pure.begin(), pure.end(), [&](const auto& h) { return h->color() == color; });
    };
    // One way of arriving at a new colour. Only the first handle made is examined; further ones
    // are there for the set-up and are torn down with it.
    struct Case {
        const char* what;
        // Makes handles, the first of which should end on a new colour of (0.5, 0.25, 0.75).
        std::function<std::vector<std::shared_ptr<MNColorHandle>>()> make;
    };
    const Case cases[] = {
        {"a new handle",
         [&] { return std::vector{MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(0.5, 0.25, 0.75))}; }},
        {"an edit of a shared colour",
         [&] {
             // The second handle finds the equal grey already listed and shares it, so the edit
             // below has to split off a new colour instead of changing the grey in place.
             auto edited = MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(0.3, 0.3, 0.3));
             auto other = MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(0.3, 0.3, 0.3));
             edited->color()->setRAndGAndBAndAFromColorHandle(0.5, 0.25, 0.75, 1, edited);
             // The handle that was not edited must still show the grey.
             EXPECT_DOUBLE_EQ(other->color()->r(), 0.3);
             return std::vector{edited, other};
         }},
    };
    for (const Case& c : cases)
        for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
            // Each round has to start from the three pure colours alone. A leftover from the round
            // before would spoil all later ones, so this stops the test.
            ASSERT_EQ(palette->colors().size(), pure.size()) << c.what << ": only the pure colours to start with";
            // A fixed seed per round makes the draw repeatable: the seed in a failure message is
            // enough to run the same case again.
            ProcessRandom::seed(seed);
            const auto made = c.make();
            const auto& color = made.front()->color();
            ASSERT_TRUE(color);
            EXPECT_FALSE(isPure(color)) << c.what << ", seed " << seed;
            EXPECT_DOUBLE_EQ(color->r(), 0.5) << c.what << ", seed " << seed;
            EXPECT_DOUBLE_EQ(color->g(), 0.25) << c.what << ", seed " << seed;
            // A merge would add a second user to a pure colour, so a count other than one gives it
            // away even if the components look right.
            for (const auto& h : pure)
                ASSERT_EQ(h->color()->numberOfColorHandles(), 1u) << c.what << ", seed " << seed;
            // Taking the handles off leaves the automatic colours unused, which brings the palette
            // back to three colours for the next round.
            for (const auto& h : made)
                h->teardown();
        }
    // The two-decimal text shows that no round wrote its 0.5, 0.25 or 0.75 into a pure colour.
    EXPECT_EQ(pure[0]->color()->colorHash(), "1.00;0.00;0.00;1.00");
    EXPECT_EQ(pure[1]->color()->colorHash(), "0.00;1.00;0.00;1.00");
    EXPECT_EQ(pure[2]->color()->colorHash(), "0.00;0.00;1.00;1.00");
}

// A requested value close to a listed colour selects that colour instead of creating another:
// 1.0004 lies 0.0004 from the listed red's 1.
TEST_F(ColorHandleTest, AnEditWithinAThousandthMovesTheHandleToTheExistingColour)
{
    palette->suspendCleaningUpColors();
    auto shared = palette->newColor();
    shared->setRAndGAndBAndA(0.2, 0.4, 0.6, 1);
    auto h1 = handleOn(shared);
    // This second user keeps the blue from being edited in place, and keeps it in the palette once
    // h1 has moved away.
    handleOn(shared);
    auto red = palette->newColor();
    red->setRAndGAndBAndA(1, 0, 0, 1);
    // Without a handle the red would be dropped as unused when clean-up resumes, leaving the edit
    // nothing to match.
    handleOn(red);
    palette->resumeCleaningUpColors();
    shared->setRAndGAndBAndAFromColorHandle(1.0004, 0, 0, 1, h1);
    EXPECT_EQ(h1->color(), red);
    EXPECT_DOUBLE_EQ(shared->r(), 0.2); // the value is not stored in the old colour
    EXPECT_EQ(red->r(), 1.0);
    // Still the blue and the red: the edit must not leave a third, nearly red colour behind.
    EXPECT_EQ(palette->colors().size(), 2u);
}

// With a single handle there is no one else to protect, so the edit writes into the existing
// object and references by pointer or by identifier stay good.
TEST_F(ColorHandleTest, AnUnsharedColourChangesInPlaceAndKeepsItsIdentifier)
{
    auto h = handle(0.2, 0.4, 0.6);
    auto color = h->color();
    const std::string identifier = color->permanentIdentifier();
    // Starts the count afresh, so that calls made while the handle was set up are not included.
    owner->calls = 0;
    color->setRAndGAndBAndAFromColorHandle(0.9, 0.1, 0.1, 1, h);
    EXPECT_EQ(h->color(), color);
    EXPECT_EQ(color->r(), 0.9);
    EXPECT_EQ(color->permanentIdentifier(), identifier);
    // Four components change in one call, yet the owner hears of it once.
    EXPECT_EQ(owner->calls, 1);
}

TEST_F(ColorHandleTest, MovingToAnExistingColourDropsTheOldOneUnlessTheUserMadeIt)
{
    palette->suspendCleaningUpColors();
    auto target = palette->newColor();
    target->setRAndGAndBAndA(0, 1, 0, 1);
    handleOn(target);
    palette->resumeCleaningUpColors();

    auto automatic = handle(0.5, 0.5, 0.5);
    auto automaticColor = automatic->color();
    // The new value equals the listed green, so the handle moves there. The grey has then lost its
    // only handle, and being automatic it leaves the palette.
    automaticColor->setRAndGAndBAndAFromColorHandle(0, 1, 0, 1, automatic);
    EXPECT_EQ(automatic->color(), target);
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), automaticColor), 0);

    auto userMade = handle(0.7, 0.7, 0.7);
    auto userColor = userMade->color();
    // This flag is the one difference from the first half: the colour stays listed although the
    // same move leaves it with no handles.
    userColor->setIsUserCreated(true);
    userColor->setRAndGAndBAndAFromColorHandle(0, 1, 0, 1, userMade);
    EXPECT_EQ(userMade->color(), target);
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), userColor), 1);
    EXPECT_EQ(userColor->numberOfColorHandles(), 0u);
}

TEST_F(ColorHandleTest, EditingAFreeColourChangesItInPlaceWithoutCleanUp)
{
    // A null palette gives a free colour: there is no list to search for an equal colour and
    // nothing to clean up.
    auto free = MNColorHandle::createWithColor(nullptr, owner, platform::Color::rgb(0.1, 0.2, 0.3));
    auto color = free->color();
    EXPECT_EQ(color->colorsContainer(), nullptr);
    color->setRAndGAndBAndAFromColorHandle(0.4, 0.5, 0.6, 1, free);
    EXPECT_EQ(free->color(), color);
    EXPECT_EQ(color->g(), 0.5);
    free->teardown();
    // The local pointer keeps the colour alive after the teardown, so its handle list can still be
    // asked.
    EXPECT_EQ(color->numberOfColorHandles(), 0u);
}

TEST_F(ColorHandleTest, ColourStringsNeedFourPartsInAnyLocale)
{
    auto h = handle(0.2, 0.4, 0.6);
    // With three parts the whole string is ignored; red stays at 0.2 although the first part could
    // be read as 1.
    h->setColorString("1;0;0");
    EXPECT_DOUBLE_EQ(h->color()->r(), 0.2);
    h->setColorString("1;0;0;0.5");
    EXPECT_EQ(h->color()->r(), 1.0);
    EXPECT_EQ(h->color()->a(), 0.5);
    EXPECT_EQ(h->colorString(), "1.000000;0.000000;0.000000;0.500000");
    // Each part is read leniently: leading blanks and a plus sign are accepted, text after the
    // number is skipped, and a part without a number counts as 0.
    h->setColorString(" 0.25x;+0.5;junk;1");
    EXPECT_EQ(h->color()->r(), 0.25);
    EXPECT_EQ(h->color()->g(), 0.5);
    EXPECT_EQ(h->color()->b(), 0.0);

    // A locale with a decimal comma changes nothing.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text the returned pointer refers to.
    const std::string saved = previous ? previous : "C";
    // Null means the system lacks this locale; the current one then stays in force and the checks
    // inside are skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(h->colorString(), "0.250000;0.500000;0.000000;1.000000");
        // A reader that followed the locale would stop at the point and give 0 instead of 0.75.
        h->setColorString("0.75;0.5;0;1");
        EXPECT_EQ(h->color()->r(), 0.75);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(ColorHandleTest, JoiningAPaletteReusesAnEqualColourOrBringsACopy)
{
    auto other = MNColorsContainer::create();
    auto inOther = MNColorHandle::createWithColor(other, owner, platform::Color::rgb(0.3, 0.3, 0.3));
    auto moving = MNColorHandle::createWithColor(other, owner, platform::Color::rgb(0.9, 0.8, 0.7));
    handles.push_back(moving);
    const std::string movingIdentifier = moving->color()->permanentIdentifier();

    palette->suspendCleaningUpColors();
    auto existing = palette->newColor();
    // Differs from the joining handle's 0.3 by 0.0004, close enough to count as the same colour.
    existing->setRAndGAndBAndA(0.3004, 0.3, 0.3, 1);
    handleOn(existing);
    palette->resumeCleaningUpColors();

    inOther->setColorsContainer(palette);
    EXPECT_EQ(inOther->color(), existing);
    // No colour here resembles (0.9, 0.8, 0.7), so one is brought along. It keeps the identifier
    // it had in the other palette, and the list grows to two.
    moving->setColorsContainer(palette);
    EXPECT_EQ(moving->color()->colorsContainer(), palette);
    EXPECT_EQ(moving->color()->permanentIdentifier(), movingIdentifier);
    EXPECT_EQ(palette->colors().size(), 2u);
    // The other palette lost both colours in its clean-up.
    EXPECT_TRUE(other->colors().empty());
    // This handle was not added to the fixture's list, and the second palette is local to the
    // test, so both are torn down here.
    inOther->teardown();
    other->teardown();
}

TEST_F(ColorHandleTest, UndoingSetColorRestoresBothHandleLists)
{
    palette->suspendCleaningUpColors();
    auto a = palette->newColor();
    a->setRAndGAndBAndA(1, 0, 0, 1);
    auto b = palette->newColor();
    b->setRAndGAndBAndA(0, 0, 1, 1);
    // Gives b a user besides h, so undo must remove h from b's list while leaving this handle in
    // place.
    auto keepB = handleOn(b);
    auto h = handleOn(a);
    palette->resumeCleaningUpColors();
    // Takes the last handle off a and adds one to b. Undo has to reverse both lists and h's own
    // pointer together.
    step([&] { h->setColor(b); });
    EXPECT_EQ(a->numberOfColorHandles(), 0u);
    EXPECT_EQ(b->numberOfColorHandles(), 2u);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(h->color(), a);
    // Comparing the entire list also catches a handle entered twice by the undo.
    EXPECT_EQ(a->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{h});
    EXPECT_EQ(b->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{keepB});
    EXPECT_EQ(palette->colors().size(), 2u);
}

TEST_F(ColorHandleTest, CopiesShowAnEqualFreeColourOfTheirOwn)
{
    auto h = handle(0.6, 0.5, 0.4);
    auto copy = platform::copyAs<MNColorHandle>(h);
    handles.push_back(copy);
    ASSERT_TRUE(copy && copy->color());
    // A different object with equal components: editing the copy's colour cannot reach the
    // original's.
    EXPECT_NE(copy->color(), h->color());
    EXPECT_TRUE(copy->color()->isEqual(*h->color()));
    EXPECT_EQ(copy->colorsContainer(), nullptr);
    EXPECT_EQ(copy->delegate(), nullptr);
    copy->setColorsContainer(palette);
    EXPECT_EQ(copy->color(), h->color()); // joined the equal palette colour
}

// The property owns its handle and the handle its colour; the colour only lists its handles.
// A property dropped without tearing its handle down (a copy no one kept, an object never put
// on the canvas) so frees both and no longer counts as a user of a palette colour.
TEST_F(ColorHandleTest, AHandleDroppedWithoutTeardownFreesItsColourAndLeavesThePalette)
{
    // Weak pointers watch the objects without keeping them alive, so they show whether the last
    // owner is really gone.
    std::weak_ptr<MNColorHandle> weakFree;
    std::weak_ptr<MNColor> weakFreeColour;
    {
        auto free = platform::copyAs<MNColorHandle>(handle(0.6, 0.5, 0.4));
        ASSERT_TRUE(free && free->color());
        // The colour can name its handle, yet must not own it: two owning pointers at each other
        // would keep both alive after the block.
        EXPECT_EQ(free->color()->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{free});
        weakFree = free;
        weakFreeColour = free->color();
    }
    EXPECT_TRUE(weakFree.expired());
    EXPECT_TRUE(weakFreeColour.expired()) << "a free colour lives as long as its handle";

    auto kept = handle(0.1, 0.2, 0.3);
    const auto shared = kept->color();
    const MNColorsContainer::ColorList before = palette->colors();
    std::weak_ptr<MNColorHandle> weakDropped;
    std::weak_ptr<MNColor> weakOwnColour;
    {
        auto dropped = MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(0.1, 0.2, 0.3));
        // No equal colour is listed, so this handle brings one of its own and the palette grows by
        // one. That colour is what the later clean-up has to remove.
        auto alone = MNColorHandle::createWithColor(palette, owner, platform::Color::rgb(0.9, 0.8, 0.7));
        ASSERT_EQ(dropped->color(), shared);
        EXPECT_EQ(shared->numberOfColorHandles(), 2u);
        weakDropped = dropped;
        weakOwnColour = alone->color();
        ASSERT_EQ(palette->colors().size(), before.size() + 1);
        // Undo steps keep what they can bring back; these go, as when a document closes.
        undo->removeAllActions();
    }
    EXPECT_TRUE(weakDropped.expired());
    EXPECT_EQ(shared->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{kept});
    // The next tidying of the palette drops the automatic colour nobody uses any more.
    palette->cleanUp();
    EXPECT_EQ(palette->colors(), before);
    // The clean-up may itself have left an undo step holding the removed colour, so the steps are
    // cleared before the weak pointer is checked.
    undo->removeAllActions();
    EXPECT_TRUE(weakOwnColour.expired());
}

// Reading colour properties in all their archive forms.
class PropertyHolder : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Chooses what is written under the one key. The reading side never looks at it and has to
    // recognise the form from the archive.
    enum class Form { Handle, ColorObject, ColorString } form = Form::Handle;
    std::shared_ptr<MNColorHandle> handle;
    platform::Color color;
    std::shared_ptr<MNColorHandle> readBack;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        if (form == Form::Handle)
            coder.encodeObject(platform::Value(handle), "fillColor");
        else if (form == Form::ColorObject)
            coder.encodeObject(platform::Value(color), "fillColor");
        else
            HVColorHelper::archivePlatformColorForKeyWithCoder(color, "fillColor", coder);
    }
    // The same call reads all three forms, and the result goes into a separate member so it cannot
    // be mistaken for the handle that was written.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        readBack = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
            coder, "fillColor", readingPalette(), std::shared_ptr<MNColorHandleDelegate>(readingOwner()));
    }
    // The unarchiver creates the holder itself, so a test cannot pass it a palette. It is left
    // here beforehand, and the returned reference lets the test set and clear it.
    static std::shared_ptr<MNColorsContainer>& readingPalette()
    {
        static std::shared_ptr<MNColorsContainer> palette;
        return palette;
    }
    static std::shared_ptr<RecordingOwner>& readingOwner()
    {
        static std::shared_ptr<RecordingOwner> owner;
        return owner;
    }
};

const platform::ClassInfo& PropertyHolder::classInfo()
{
    // The static makes registration happen once, at the first call; later calls return the same
    // information.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PropertyHolder>("PaintTestPropertyHolder", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

TEST_F(ColorHandleTest, ReadsHandlesAndBothOlderColourForms)
{
    // Registers the class under its archive name before any archive refers to it.
    PropertyHolder::classInfo();
    PropertyHolder::readingPalette() = palette;
    PropertyHolder::readingOwner() = owner;
    palette->suspendCleaningUpColors();
    auto existing = palette->newColor();
    existing->setRAndGAndBAndA(0.5, 0.25, 0.125, 1);
    handleOn(existing);
    palette->resumeCleaningUpColors();

    // Both older forms carry a colour but no handle, so the reader makes a handle and attaches it
    // to the equal colour in the palette.
    for (auto form : {PropertyHolder::Form::ColorObject, PropertyHolder::Form::ColorString}) {
        auto holder = std::make_shared<PropertyHolder>();
        holder->form = form;
        holder->color = platform::Color::rgb(0.5, 0.25, 0.125, 1);
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(holder));
        ASSERT_TRUE(bytes) << bytes.error().description();
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"PaintTestPropertyHolder"});
        ASSERT_TRUE(read) << read.error().description();
        auto decoded = read->objectAs<PropertyHolder>();
        ASSERT_TRUE(decoded && decoded->readBack);
        handles.push_back(decoded->readBack);
        EXPECT_EQ(decoded->readBack->color(), existing); // an equal palette colour is reused
        EXPECT_EQ(decoded->readBack->delegate(), owner);
    }

    auto holder = std::make_shared<PropertyHolder>();
    // Written without palette or delegate, so the delegate found after reading can only be the one
    // given to the reader.
    holder->handle = MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(0, 1, 1));
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(holder));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"PaintTestPropertyHolder"});
    ASSERT_TRUE(read) << read.error().description();
    auto decoded = read->objectAs<PropertyHolder>();
    ASSERT_TRUE(decoded && decoded->readBack);
    EXPECT_EQ(decoded->readBack->delegate(), owner);
    ASSERT_TRUE(decoded->readBack->color());
    EXPECT_EQ(decoded->readBack->color()->b(), 1.0);
    decoded->readBack->teardown();
    holder->handle->teardown();
    // These statics outlive the test and would otherwise hold on to its palette and owner.
    PropertyHolder::readingPalette().reset();
    PropertyHolder::readingOwner().reset();
}

} // namespace
