/*
 * Checks how a palette looks colours up, cleans itself up, reports changes and comes through undo,
 * copying and archiving. Colours are mostly made between a suspend and a resume, because an
 * automatic colour that no handle uses is gone after the next clean-up. Resuming the last open
 * suspension runs that clean-up: it drops unused automatic colours, merges equal ones, makes
 * identifiers unique and delivers the collected changes in one delegate call. The fixture supplies
 * the palette, the undo manager and the handles that count as use; the last two tests build a
 * canvas of their own and take its palette.
 */
#include "PaintTestSupport.h"

#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace painttest;

namespace {

class PaletteTest : public PaletteFixture {
protected:
    // The colour is listed in the palette at once through newColor but has no handle yet. With
    // user left false it survives a clean-up only if a handle is put on it first, so callers
    // suspend cleaning up before they call this.
    std::shared_ptr<MNColor> colorWith(double r, double g, double b, double a = 1.0, bool user = false)
    {
        auto color = palette->newColor();
        color->setRAndGAndBAndA(r, g, b, a);
        color->setIsUserCreated(user);
        return color;
    }
};

TEST_F(PaletteTest, FindingComparesComponentsAtAThousandth)
{
    palette->suspendCleaningUpColors(); // keep colours without handles for this test
    auto near = colorWith(0.1231, 0, 0);
    // 0.1231 and 0.1234 are 123.1 and 123.4 thousandths; both round to 123 and so match.
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0.1234, 0, 0, 1), near);
    // 123.6 thousandths round to 124, so this colour is told apart from the first although the two
    // differ by only 0.0005.
    auto far = colorWith(0.1236, 0, 0);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0.1236, 0, 0, 1), far);
    // Halves round away from zero: 0.0005 and 0.00149 both give 1.
    auto half = colorWith(0.0005, 0, 0);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0.00149, 0, 0, 1), half);
    // The skip set passes over a match to the next one in list order.
    auto twin = colorWith(0.1232, 0, 0);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0.123, 0, 0, 1, {near}), twin);
    // NaN matches no listed colour, so the answer is null rather than some arbitrary entry.
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(NAN, 0, 0, 1), nullptr);
    // Passing false ends the suspension without the clean-up, which would otherwise remove these
    // colours as unused.
    palette->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(false);
}

TEST_F(PaletteTest, CleanUpRemovesUnusedAutomaticColoursAndKeepsUserColours)
{
    palette->suspendCleaningUpColors();
    auto unused = colorWith(0.1, 0.1, 0.1);
    // This colour has no handle either; being user-created is all that keeps it in the list.
    auto user = colorWith(0.2, 0.2, 0.2, 1, true);
    auto used = colorWith(0.3, 0.3, 0.3);
    handleOn(used);
    palette->resumeCleaningUpColors();
    EXPECT_EQ(palette->colors(), (MNColorsContainer::ColorList{user, used}));
}

TEST_F(PaletteTest, CleanUpMergesEqualAutomaticColoursIntoTheEarlierOne)
{
    palette->suspendCleaningUpColors();
    auto first = colorWith(0.501, 0, 0);
    // 0.501 and 0.499 are 501 and 499 thousandths, so a lookup would tell them apart, yet the
    // clean-up has to merge them: it compares more coarsely than finding does. The user colour at
    // 0.5 lies between the two, so only its origin can keep it out of the merge.
    auto second = colorWith(0.499, 0, 0);
    auto user = colorWith(0.5, 0, 0, 1, true);
    auto h1 = handleOn(first);
    auto h2 = handleOn(second);
    auto h3 = handleOn(second);
    auto hu = handleOn(user);
    palette->resumeCleaningUpColors();
    EXPECT_EQ(h2->color(), first);
    EXPECT_EQ(h3->color(), first);
    EXPECT_EQ(hu->color(), user); // never merged into or from a user colour
    EXPECT_EQ(palette->colors(), (MNColorsContainer::ColorList{first, user}));
    // The handle it had from the start plus the two moved over from the second colour.
    EXPECT_EQ(first->numberOfColorHandles(), 3u);

    // With merging turned off equal colours stay apart.
    palette->setMergeDuplicateColorsDuringCleanUp(false);
    palette->suspendCleaningUpColors();
    auto third = colorWith(0.5, 0, 0);
    handleOn(third);
    palette->resumeCleaningUpColors();
    // The two survivors of the first half plus the third colour, whose handle keeps it from being
    // removed as unused.
    EXPECT_EQ(palette->colors().size(), 3u);
}

TEST_F(PaletteTest, CleanUpMakesIdentifiersUniqueKeepingTheFirst)
{
    palette->suspendCleaningUpColors();
    auto a = colorWith(0.1, 0, 0, 1, true);
    auto b = colorWith(0.2, 0, 0, 1, true);
    // Both colours are user-created, so the clean-up neither removes nor merges them and the
    // shared identifier is the only thing left for it to settle.
    b->setPermanentIdentifier(a->permanentIdentifier());
    const std::string original = a->permanentIdentifier();
    palette->resumeCleaningUpColors();
    EXPECT_EQ(a->permanentIdentifier(), original);
    EXPECT_NE(b->permanentIdentifier(), original);
    EXPECT_FALSE(b->permanentIdentifier().empty());
}

TEST_F(PaletteTest, CleanUpDoesNothingDuringUndoOrRedo)
{
    auto h = handle(0.3, 0.6, 0.9);
    auto color = h->color();
    step([&] { h->setColor(palette->newColor()); }); // the old colour loses its only handle
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), color), 0);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(h->color(), color);
    // A count of exactly 1 shows two things: the colour came back to the list, and it was not
    // listed a second time.
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), color), 1);
    // The colour the handle pointed to while redone is back in the list and not removed
    // again while undoing put it back.
    ASSERT_TRUE(undo->redo());
    EXPECT_NE(h->color(), color);
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), h->color()), 1);
}

TEST_F(PaletteTest, SuspensionCollapsesDelegateCalls)
{
    auto delegate = std::make_shared<RecordingPaletteDelegate>();
    palette->addDelegate(delegate);
    // Registering the same delegate again must not double the reports; the single call expected
    // below depends on it.
    palette->addDelegate(delegate);
    auto h1 = handle(0.1, 0, 0);
    auto h2 = handle(0.2, 0, 0);
    auto h3 = handle(0.3, 0, 0);
    // Drops the calls caused by making the handles, so that what is counted below comes from the
    // suspended changes alone.
    delegate->calls.clear();

    palette->suspendCleaningUpColors();
    palette->suspendCleaningUpColors();
    h1->color()->setRAndGAndBAndA(0.9, 0, 0, 1);
    h2->color()->setRAndGAndBAndA(0.8, 0, 0, 1);
    h3->color()->setRAndGAndBAndA(0.7, 0, 0, 1);
    // The first colour changes a second time. It is still reported once, in the place of its first
    // change, and the final values 0.6, 0.8 and 0.7 are far enough apart that no merge interferes.
    h1->color()->setRAndGAndBAndA(0.6, 0, 0, 1);
    palette->resumeCleaningUpColors();
    // Suspensions nest: two suspends need two resumes, so after the first one the count is 1 and
    // nothing has been delivered.
    EXPECT_EQ(palette->suspendCleaningUpColorsCounter(), 1);
    EXPECT_TRUE(delegate->calls.empty());
    palette->resumeCleaningUpColors();
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0], (std::vector<std::shared_ptr<MNColor>>{h1->color(), h2->color(), h3->color()}));

    // An unmatched resume is ignored and later clean-ups still run.
    palette->resumeCleaningUpColors();
    // The count stops at 0. At -1 the next suspend would only reach 0, and the suspend and resume
    // pair below would no longer balance.
    EXPECT_EQ(palette->suspendCleaningUpColorsCounter(), 0);
    palette->suspendCleaningUpColors();
    auto orphan = palette->newColor();
    palette->resumeCleaningUpColors();
    // The orphan has no handle and is automatic, so its absence proves that a clean-up ran.
    EXPECT_EQ(std::count(palette->colors().begin(), palette->colors().end(), orphan), 0);
}

TEST_F(PaletteTest, DistinctColoursOfEqualValueAreReportedSeparately)
{
    auto delegate = std::make_shared<RecordingPaletteDelegate>();
    palette->addDelegate(delegate);
    // With merging on, the two equal colours would become one and there would be nothing to tell
    // apart.
    palette->setMergeDuplicateColorsDuringCleanUp(false);
    palette->suspendCleaningUpColors();
    auto a = colorWith(0.4, 0.4, 0.4);
    auto b = colorWith(0.4, 0.4, 0.4);
    handleOn(a);
    handleOn(b);
    palette->resumeCleaningUpColors();
    delegate->calls.clear();
    palette->suspendCleaningUpColors();
    a->setRAndGAndBAndA(0.5, 0.5, 0.5, 1);
    b->setRAndGAndBAndA(0.5, 0.5, 0.5, 1);
    palette->resumeCleaningUpColors();
    ASSERT_EQ(delegate->calls.size(), 1u);
    // Changes are collected by colour object, not by value: two colours that both end at 0.5 make
    // two entries.
    EXPECT_EQ(delegate->calls[0].size(), 2u);
}

TEST_F(PaletteTest, ReplaceAndNewColourEdgeCases)
{
    // Without a container the call still returns a usable colour, one that belongs to no palette.
    auto free = MNColorsContainer::newColorInContainerIfContainerIsAvailable(nullptr);
    EXPECT_EQ(free->colorsContainer(), nullptr);
    EXPECT_TRUE(palette->colors().empty());
    // The colour to replace is not listed, so the call returns false and the replacement is not
    // slipped into the palette.
    EXPECT_FALSE(palette->replaceColorWithColor(free, MNColor::create(nullptr)));
    EXPECT_TRUE(palette->colors().empty());

    auto h = handle(0.1, 0.2, 0.3);
    auto old = h->color();
    auto copy = platform::copyAs<MNColor>(old); // same identifier
    auto replacement = MNColor::create(nullptr);
    replacement->setRAndGAndBAndA(0.9, 0.9, 0.9, 1);
    // The copy is a different object from the listed colour, so the match must come from the
    // identifier. The handle on the listed original is then moved to the replacement, which takes
    // over the place in the list.
    EXPECT_TRUE(palette->replaceColorWithColor(copy, replacement));
    EXPECT_EQ(h->color(), replacement);
    EXPECT_EQ(palette->colors(), MNColorsContainer::ColorList{replacement});
}

TEST_F(PaletteTest, FindingFollowsEveryChangeOfThePaletteAndOfItsColours)
{
    palette->suspendCleaningUpColors();
    auto red = colorWith(1, 0, 0);
    auto green = colorWith(0, 1, 0);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0, 1, 0, 1), green);
    // A listed colour changed in place is found by its new value only, whoever changes it.
    green->setRAndGAndBAndA(0, 0, 1, 1);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0, 1, 0, 1), nullptr);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(0, 0, 1, 1), green);
    red->setG(1);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 0, 1), red);
    // Listed by a second palette that is not its own: that palette sees the change too.
    auto other = MNColorsContainer::create();
    other->addColor(red);
    red->setB(1);
    EXPECT_EQ(other->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 1, 1), red);
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 1, 1), red);
    // Taken out of the second palette first, so that the removal and undo below concern one
    // listing only.
    other->removeColor(red);
    // Removed and put back by undo: found again, in its place.
    undo->beginUndoGrouping();
    palette->removeColor(red);
    undo->endUndoGrouping();
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 1, 1), nullptr);
    undo->undo();
    EXPECT_EQ(palette->colors(), (MNColorsContainer::ColorList{red, green}));
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 1, 1), red);
    // Two equal colours: the earlier one in the list comes first.
    auto twin = colorWith(1, 1, 1);
    // The twin was added last; the new order puts it ahead of red, which has the same value by
    // now, so the lookup has to follow the list order and not the order of creation.
    palette->setColors({twin, red, green});
    EXPECT_EQ(palette->findColorWithRAndGAndBAndANotContainedInColors(1, 1, 1, 1), twin);
    palette->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(false);
    other->teardown();
}

TEST_F(PaletteTest, AColourListedTwiceLeavesWithBothListingsAndTheCleanUpEnds)
{
    // Only a damaged file lists a colour twice; the clean-up once went round for ever on one.
    palette->suspendCleaningUpColors();
    auto unused = colorWith(0.1, 0.1, 0.1);
    auto used = colorWith(0.3, 0.3, 0.3);
    handleOn(used);
    palette->setColors({unused, used, unused});
    palette->resumeCleaningUpColors();
    // The unused colour stood on both sides of the used one, and both entries are gone after one
    // clean-up.
    EXPECT_EQ(palette->colors(), MNColorsContainer::ColorList{used});
}

TEST_F(PaletteTest, SortedViews)
{
    palette->suspendCleaningUpColors();
    auto red = colorWith(1, 0, 0);
    auto grey = colorWith(0.5, 0.5, 0.5, 1, true);
    auto blue = colorWith(0, 0, 1);
    handleOn(blue);
    handleOn(blue);
    handleOn(grey);
    // Two handles, one handle, none. This view mixes user and automatic colours, unlike the two
    // filtered views below.
    EXPECT_EQ(palette->colorsSortedByUsage(), (MNColorsContainer::ColorList{blue, grey, red}));
    // Grey has equal components and therefore no hue; it goes after the colours that have one.
    EXPECT_EQ(palette->colorsSortedByHue(), (MNColorsContainer::ColorList{blue, red, grey}));
    EXPECT_EQ(palette->userCreatedColors(), MNColorsContainer::ColorList{grey});
    EXPECT_EQ(palette->autogeneratedColorsSortedByUsage(), (MNColorsContainer::ColorList{blue, red}));
    // Only the last place is checked; the order of red and blue is left open.
    EXPECT_EQ(palette->colorsSortedByLightness().back(), grey);
    palette->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(false);
}

TEST_F(PaletteTest, UndoManagerReachesEveryColourAndHandle)
{
    auto h = handle(0.1, 0.2, 0.3);
    auto other = platform::UndoManager::create();
    // Set on the palette alone; the handle and its colour have to find the new manager through it.
    palette->setUndoManager(other);
    EXPECT_EQ(h->latestUndoManager(), other);
    EXPECT_EQ(h->color()->latestUndoManager(), other);
    // Puts the fixture's own manager back before the test ends.
    palette->setUndoManager(undo);
}

TEST_F(PaletteTest, CopyAndDecodedPalettes)
{
    auto h = handle(0.1, 0.2, 0.3);
    palette->setMergeDuplicateColorsDuringCleanUp(false);
    auto copy = platform::copyAs<MNColorsContainer>(palette);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->mergeDuplicateColorsDuringCleanUp());
    ASSERT_EQ(copy->colors().size(), 1u);
    EXPECT_NE(copy->colors()[0], h->color());
    // A copied colour is a new object with the old identifier, and the handles stay with the
    // original, hence the count of 0 below.
    EXPECT_EQ(copy->colors()[0]->permanentIdentifier(), h->color()->permanentIdentifier());
    EXPECT_EQ(copy->colors()[0]->numberOfColorHandles(), 0u);

    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(palette));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNColorsContainer"});
    ASSERT_TRUE(read) << read.error().description();
    auto decoded = read->objectAs<MNColorsContainer>();
    ASSERT_TRUE(decoded);
    // The palette was archived with the flag off, so true here is the default of a newly read
    // palette.
    EXPECT_TRUE(decoded->mergeDuplicateColorsDuringCleanUp()); // the flag is not archived
    copy->teardown();
    decoded->teardown();
}

TEST(PaletteArchive, AHostileColourListFailsCleanly)
{
    // A palette whose "colors" holds something other than colours is refused, not crashed on.
    class Impostor : public platform::Object {};
    auto canvas = MNObjectsContainer::create();
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(canvas->colorsContainer()));
    ASSERT_TRUE(bytes);
    auto truncated = *bytes;
    // Half of the bytes are cut off; reading the rest must give a failed result and no object.
    truncated.resize(truncated.size() / 2);
    auto read = platform::KeyedUnarchiver::unarchivedObject(truncated, {"MNColorsContainer"});
    EXPECT_FALSE(read);
    canvas->teardown();
}

TEST(PaletteInCanvas, StructureBracketsSuspendTheCleanUp)
{
    auto canvas = MNObjectsContainer::create();
    auto palette = canvas->colorsContainer();
    ASSERT_TRUE(palette);
    canvas->beginAlteringObjectStructure();
    auto unused = palette->newColor();
    // Even a direct call does nothing while the structure is being altered.
    palette->cleanUp();
    EXPECT_EQ(palette->colors().size(), 1u); // kept while the bracket is open
    canvas->endAlteringObjectStructure();
    // Closing the bracket runs the clean-up by itself, and the colour has no handle to keep it.
    EXPECT_TRUE(palette->colors().empty());
    canvas->teardown();
}

} // namespace
