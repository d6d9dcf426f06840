/*
 * Checks what a colour stores, derives, announces, archives and draws. The first tests work on
 * components, with handles or palette lists where notification, undo or membership matters. The
 * modifier tests then run small modifiers over a colour and over the pixels of a bitmap, and the
 * last ones draw the colour indicator and probe single pixels. Expected values are worked out from
 * the inputs, with a tolerance where arithmetic or drawing may round.
 */
#include "PaintTestSupport.h"

#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace painttest;

namespace {

class ColorTest : public PaletteFixture {};

TEST_F(ColorTest, NewColoursHaveAFullySaturatedHueAndTheirOwnIdentifier)
{
    // A set drops duplicates, so twenty entries at the end mean twenty different identifiers.
    std::set<std::string> identifiers;
    for (int i = 0; i < 20; ++i) {
        auto color = palette->newColor();
        EXPECT_NEAR(color->s(), 1.0, 1e-9);
        EXPECT_NEAR(color->v(), 1.0, 1e-9);
        EXPECT_EQ(color->a(), 1.0);
        EXPECT_TRUE(color->isValid());
        EXPECT_TRUE(platform::Identifiers::uuidBytesFromString(color->permanentIdentifier()).has_value());
        identifiers.insert(color->permanentIdentifier());
        EXPECT_EQ(color->colorsContainer(), palette);
    }
    EXPECT_EQ(identifiers.size(), 20u);
    // None of these colours has a handle, yet all stay listed: making a new colour does not sweep
    // out the unused ones before it.
    EXPECT_EQ(palette->colors().size(), 20u);
}

TEST_F(ColorTest, OutOfRangeComponentsClampAndTheChangeUndoes)
{
    auto h = handle(0.2, 0.4, 0.6);
    auto color = h->color();
    owner->calls = 0;
    // Covers each kind of bad input in one call: 1.5 comes down to 1, -0.2 comes up to 0, and NaN,
    // which no comparison could clamp, has a rule of its own.
    step([&] { color->setRAndGAndBAndA(1.5, -0.2, 0.5, NAN); });
    EXPECT_EQ(color->r(), 1.0);
    EXPECT_EQ(color->g(), 0.0);
    EXPECT_EQ(color->b(), 0.5);
    EXPECT_EQ(color->a(), 1.0); // not a number reads as 1
    // One call for the whole change, not one for each component.
    EXPECT_EQ(owner->calls, 1);
    ASSERT_TRUE(undo->undo());
    EXPECT_DOUBLE_EQ(color->r(), 0.2);
    EXPECT_DOUBLE_EQ(color->g(), 0.4);
    EXPECT_DOUBLE_EQ(color->b(), 0.6);
    // Redo brings back the clamped value, not the 1.5 that was asked for.
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(color->r(), 1.0);
}

TEST_F(ColorTest, TheSameValuesAgainNotifyNoOneAndRegisterNothing)
{
    auto h = handle(0.2, 0.4, 0.6);
    auto color = h->color();
    auto delegate = std::make_shared<RecordingPaletteDelegate>();
    palette->addDelegate(delegate);
    int hashAnnouncements = 0;
    // Watches the derived text rather than a component, so it shows whether a component change is
    // passed on to what depends on it.
    auto token = color->addObserver({}, "colorHash", platform::ObservingOptions{},
                                    [&](const platform::ObservedChange&) { ++hashAnnouncements; });
    owner->calls = 0;
    // Both counters are read just before the call, so only what the call itself adds can make a
    // difference.
    const auto steps = undo->undoCount();
    const auto cleanUps = palette->cleanUpCount();
    // Hands the stored values straight back, so they match exactly and there is nothing to
    // announce, undo or tidy.
    step([&] { color->setRAndGAndBAndA(color->r(), color->g(), color->b(), color->a()); });
    EXPECT_EQ(owner->calls, 0);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(hashAnnouncements, 0);
    EXPECT_EQ(undo->undoCount(), steps);
    EXPECT_EQ(palette->cleanUpCount(), cleanUps);

    // A real change of red alone, from 0.2 to 0.3. It proves the observers were connected, so
    // their silence above means something.
    color->setRAndGAndBAndA(0.3, 0.4, 0.6, 1);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(hashAnnouncements, 1);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0], std::vector<std::shared_ptr<MNColor>>{color});
    // The callback refers to a local counter, so it has to be disconnected before that counter
    // goes out of scope.
    color->removeObserver(token);
}

TEST_F(ColorTest, TextFormsAndDerivedValues)
{
    auto color = MNColor::create(nullptr, true);
    color->setRAndGAndBAndA(1, 0.5, 0, 1);
    // Components are cut, not rounded, to bytes: 0.5 x 255 = 127.5 becomes 127, which is 7f.
    EXPECT_EQ(color->hexadecimalColorString(), "#ff7f00");
    color->setRAndGAndBAndA(1, 0.5, 0, 0.25);
    EXPECT_EQ(color->colorHash(), "1.00;0.50;0.00;0.25");
    color->setRAndGAndBAndA(0.501, 0, 0, 0.999);
    EXPECT_EQ(color->colorHash(), "0.50;0.00;0.00;1.00"); // the cached text was dropped
    // Opacity goes by the stored 0.999, not by the text, where the same alpha already reads 1.00.
    EXPECT_FALSE(color->isOpaque());

    // Decoded components are stored unchanged; the hexadecimal text still has two digits each.
    color->setR(1.7);
    // The single setters do not clamp, so red holds 1.7 and green -0.3 here. The text limits them
    // to ff and 00.
    color->setG(-0.3);
    EXPECT_EQ(color->hexadecimalColorString(), "#ff0000");

    struct HueCase {
        double r, g, b, h, s;
    };
    // Hue is a fraction of the full circle: green at 120 of 360 degrees is 1/3, blue at 240 is
    // 2/3. Grey has no hue and reads 0 with no saturation.
    for (const HueCase& c : {HueCase{0, 1, 0, 1.0 / 3, 1}, HueCase{0, 0, 1, 2.0 / 3, 1}, HueCase{0.5, 0.5, 0.5, 0, 0}}) {
        color->setRAndGAndBAndA(c.r, c.g, c.b, 1);
        EXPECT_NEAR(color->h(), c.h, 1e-9);
        EXPECT_NEAR(color->s(), c.s, 1e-9);
    }
    EXPECT_TRUE(color->isOpaque());
    // The colour is still the grey of the last case. The added term is 0.1 as a float widened to
    // double, about 1.5e-9 above 0.1, which this tolerance can tell apart.
    EXPECT_NEAR(color->lightnessForSorting(), 0.5 + 0.10000000149011612, 1e-12);
    // Grey has saturation 0, so the 0.05 is what the sorting value gives for a colour without any.
    EXPECT_NEAR(color->saturationForSorting(), 0.05, 1e-12);
}

TEST_F(ColorTest, HueFormsWrapAndClampBeforeTheHandleEdit)
{
    auto h = handle(0, 0, 0);
    // The colour is fetched from the handle again for each edit and check, because an edit through
    // a handle may move it to another colour.
    h->color()->setHueAndSaturationAndValueAndAlphaFromColorHandle(1.25f, 2.0f, 1.0f, 1.0f, h);
    EXPECT_NEAR(h->color()->h(), 0.25, 1e-6); // 1.25 behaves as 0.25
    EXPECT_NEAR(h->color()->s(), 1.0, 1e-6);  // clamped
    // Shifts add to the current values: hue 0.25 + 0.5 = 0.75 and value 1 - 0.5 = 0.5.
    h->color()->shiftHueAndSaturationAndValueFromColorHandle(0.5f, 0.0f, -0.5f, h);
    EXPECT_NEAR(h->color()->h(), 0.75, 1e-6);
    EXPECT_NEAR(h->color()->v(), 0.5, 1e-6);
    // Saturation 1 - 3 stops at 0 and value 0.5 + 3 stops at 1, so the three components come out
    // equal at full strength.
    h->color()->shiftHueAndSaturationAndValueFromColorHandle(0.0f, -3.0f, 3.0f, h);
    // No saturation left: grey at the (clamped) value.
    EXPECT_EQ(h->color()->r(), 1.0);
    EXPECT_EQ(h->color()->g(), 1.0);
    EXPECT_EQ(h->color()->b(), 1.0);
}

TEST_F(ColorTest, CopiesAreFreeEqualColoursWithTheSameIdentifier)
{
    auto h = handle(0.25, 0.5, 0.75, 0.3);
    auto color = h->color();
    color->setIsUserCreated(true);
    color->setUserColorDescription("Sky");
    auto copy = platform::copyAs<MNColor>(color);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*color));
    EXPECT_EQ(copy->a(), 0.3);
    // The identifier goes along with the copy, so two separate objects can carry the same one; it
    // does not tell a copy from its source.
    EXPECT_EQ(copy->permanentIdentifier(), color->permanentIdentifier());
    EXPECT_EQ(copy->colorsContainer(), nullptr);
    // The handle stays with the source. A copy that listed it would claim a user that does not
    // point to it.
    EXPECT_EQ(copy->numberOfColorHandles(), 0u);
    EXPECT_TRUE(copy->isUserCreated());
    EXPECT_EQ(copy->userColorDescription(), "Sky");
    // Writing to the copy shows that the two share no component storage.
    copy->setRAndGAndBAndA(0, 0, 0, 1);
    EXPECT_EQ(color->r(), 0.25);
}

TEST_F(ColorTest, ArchiveRoundTripKeepsComponentsIdentifierAndHandles)
{
    auto h = handle(0.1, 0.2, 0.3, 0.4);
    auto color = h->color();
    color->setIsUserCreated(true);
    color->setUserColorDescription("Ink");
    // Taken before archiving, to be compared with what the decoded colour carries.
    const std::string identifier = color->permanentIdentifier();
    // The handle goes along as the property owning it does in a document: the colour only lists
    // its handles, it does not keep them.
    auto bytes = platform::KeyedArchiver::archivedData(
        platform::Value(platform::ValueArray{platform::Value(palette), platform::Value(h)}));
    ASSERT_TRUE(bytes) << bytes.error().description();
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        *bytes, {platform::ArchiveClass::Array, "MNColorsContainer", "MNColorHandle"});
    ASSERT_TRUE(read) << read.error().description();
    ASSERT_TRUE(read->asArray() && read->asArray()->size() == 2u);
    auto decoded = read->asArray()->at(0).template objectAs<MNColorsContainer>();
    const auto decodedHandle = read->asArray()->at(1).template objectAs<MNColorHandle>();
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decodedHandle);
    ASSERT_EQ(decoded->colors().size(), 1u);
    auto c = decoded->colors()[0];
    // Compared exactly: the components must survive the archive without any rounding.
    EXPECT_EQ(c->r(), 0.1);
    EXPECT_EQ(c->a(), 0.4);
    EXPECT_EQ(c->permanentIdentifier(), identifier);
    EXPECT_TRUE(c->isUserCreated());
    EXPECT_EQ(c->userColorDescription(), "Ink");
    // The reference back to the palette must lead to the decoded one, not to the palette that was
    // archived.
    EXPECT_EQ(c->colorsContainer(), decoded);
    ASSERT_EQ(c->numberOfColorHandles(), 1u);
    // The handle is reached by two ways, through the array and through the colour's list, and both
    // must give one object rather than two copies.
    EXPECT_EQ(c->colorHandles()[0], decodedHandle);
    EXPECT_EQ(c->colorHandles()[0]->color(), c);
    EXPECT_EQ(c->colorHandles()[0]->colorsContainer(), decoded);
    // The decoded palette is a second one beside the fixture's, so it is torn down here.
    decoded->teardown();
}

// Archives a colour that was given no components, palette or handles. What comes back must still
// be usable: valid, with red at 0 and an identifier that is not empty.
TEST_F(ColorTest, AnArchiveWithoutKeysGivesAnEmptyValidColour)
{
    platform::KeyedArchiver archiver;
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(MNColor::create(nullptr, true)));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNColor"});
    ASSERT_TRUE(read);
    auto color = read->objectAs<MNColor>();
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isValid());
    EXPECT_EQ(color->r(), 0.0);
    EXPECT_FALSE(color->permanentIdentifier().empty());
    EXPECT_EQ(color->numberOfColorHandles(), 0u);
}

TEST_F(ColorTest, GeneratedDescriptionCountsTheHandles)
{
    auto color = palette->newColor();
    color->setIsUserCreated(true); // kept without handles
    const std::string none = color->generatedColorDescription();
    auto h1 = handleOn(color);
    const std::string one = color->generatedColorDescription();
    // The returned pointers are ignored, so the fixture has to hold these handles; the colour's
    // list alone would not keep them.
    handleOn(color);
    handleOn(color);
    const std::string three = color->generatedColorDescription();
    EXPECT_NE(none, one);
    EXPECT_NE(one, three);
    // Looks for the number only and leaves the wording free. The check for a percent sign catches
    // a placeholder that was never filled in.
    EXPECT_NE(three.find('3'), std::string::npos);
    EXPECT_EQ(three.find('%'), std::string::npos);
}

TEST_F(ColorTest, SettingThePaletteListsTheColourAndUndoes)
{
    auto free = MNColor::create(nullptr);
    // Setting the reference also enters the colour in the palette's list; the caller does not add
    // it separately.
    step([&] { free->setColorsContainer(palette); });
    // A free colour knows no undo manager: its own reference change is not undoable, the
    // palette's list is.
    EXPECT_EQ(free->colorsContainer(), palette);
    EXPECT_EQ(palette->colors(), MNColorsContainer::ColorList{free});
    // Once it belongs to the palette, the colour finds the undo manager there.
    EXPECT_EQ(free->latestUndoManager(), undo);
    ASSERT_TRUE(undo->undo());
    EXPECT_TRUE(palette->colors().empty());
}

// Modifiers ----------------------------------------------------------------------------------

class Invert : public MNColorModifier {
public:
    // Changes the values in place. The unnamed fourth pointer is alpha, which is left as it was.
    void colorModifyRedGreenBlueAlpha(double* r, double* g, double* b, double*) const override
    {
        *r = 1 - *r;
        *g = 1 - *g;
        *b = 1 - *b;
    }
    // A constant will do, as this modifier has no setting that could change its result.
    std::int64_t changeMagicNumberForCaches() const override { return 7; }
};

// Adds without any limit, so 0.9 leaves here as 1.4. Clamping is up to the code that applies the
// modifier, and the tests below rely on that.
class Brighten : public MNColorModifier {
public:
    double by = 0.5;
    void colorModifyRedGreenBlueAlpha(double* r, double* g, double* b, double*) const override
    {
        *r += by;
        *g += by;
        *b += by;
    }
    // Follows the setting, so a different brightness gives a different number: 0.5 gives 500.
    // Fractions of a thousandth are cut off, so 0.5004 gives 500 as well.
    std::int64_t changeMagicNumberForCaches() const override { return static_cast<std::int64_t>(by * 1000); }
};

TEST_F(ColorTest, ModifiersGiveNewFreeClampedColoursInOrder)
{
    auto h = handle(0.2, 0.4, 0.9);
    auto color = h->color();
    // With no modifiers the colour itself comes back, not an equal copy.
    EXPECT_EQ(color->alternateColorByApplyingColorModifiers({}), color);
    auto brightenThenInvert = color->alternateColorByApplyingColorModifiers(
        {std::make_shared<Brighten>(), std::make_shared<Invert>()});
    EXPECT_NE(brightenThenInvert, color);
    EXPECT_EQ(brightenThenInvert->colorsContainer(), nullptr);
    // Red goes 0.2 + 0.5 = 0.7, then 1 - 0.7 = 0.3; green goes 0.4 + 0.5 = 0.9, then 0.1.
    EXPECT_NEAR(brightenThenInvert->r(), 0.3, 1e-12);
    EXPECT_NEAR(brightenThenInvert->g(), 0.1, 1e-12);
    EXPECT_NEAR(brightenThenInvert->b(), 0.0, 1e-12); // 1.4 clamped to 1 before the inversion
    auto invertThenBrighten = color->alternateColorByApplyingColorModifiers(
        {std::make_shared<Invert>(), std::make_shared<Brighten>()});
    // In the other order red goes 0.2 to 0.8 to 1.3 and is clamped to 1, while blue goes 0.9 to
    // 0.1 to 0.6. Different results prove that the list order counts.
    EXPECT_EQ(invertThenBrighten->r(), 1.0);
    EXPECT_NEAR(invertThenBrighten->b(), 0.6, 1e-12);
    EXPECT_EQ(palette->colors().size(), 1u); // modifiers never touch the palette
}

TEST_F(ColorTest, ModifiersOnABitmapClampInsteadOfWrapping)
{
    auto descriptor = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        3, 2, nullptr, std::nullopt, false);
    // The context is used only between begin and end, and is fetched anew after the modifiers have
    // run.
    auto* context = descriptor->beginAccessingCGContext();
    ASSERT_TRUE(context);
    context->setFillColor(platform::Color::rgb(0.8, 0.2, 0.4, 1));
    context->fillRect(platform::Rect(0, 0, 3, 1));
    // The second row is half transparent, to show that colour is modified independently of alpha.
    context->setFillColor(platform::Color::rgb(0.2, 0.2, 0.2, 0.5));
    context->fillRect(platform::Rect(0, 1, 3, 1));
    descriptor->endAccessingCGContext();
    const auto magic = descriptor->contentMagicNumber();

    MNColor::alternateImageDescriptorWithColorModifiers(descriptor, {std::make_shared<Brighten>()});
    // The number has to change with the pixels, or anything that goes by it would take the old
    // picture for current.
    EXPECT_NE(descriptor->contentMagicNumber(), magic);
    context = descriptor->beginAccessingCGContext();
    // 0.8 + 0.5 would be 1.3 x 255 = 331, which wraps to 75 as a byte: it must stay 255.
    EXPECT_THAT(pixelAt(*context, 0, 0), PixelNear(255, 178, 229, 255));
    // 0.2 + 0.5 = 0.7, and 0.7 x 255 is about 178. The value is not multiplied by alpha, which
    // would give about 89, and alpha itself stays at 127.
    EXPECT_THAT(pixelAt(*context, 2, 1), PixelNear(178, 178, 178, 127));
    descriptor->endAccessingCGContext();

    // Nothing for no modifiers or no descriptor.
    const auto before = descriptor->contentMagicNumber();
    // An empty list must leave even the number alone, and the null descriptor in the next call
    // must simply be passed over.
    MNColor::alternateImageDescriptorWithColorModifiers(descriptor, {});
    MNColor::alternateImageDescriptorWithColorModifiers(nullptr, {std::make_shared<Invert>()});
    EXPECT_EQ(descriptor->contentMagicNumber(), before);
}

// The indicator --------------------------------------------------------------------------------

TEST_F(ColorTest, IndicatorOfATranslucentColourShowsCheckerboardAndOpaqueBands)
{
    // Larger than the frame drawn into it, which covers x 20 to 60 and y 10 to 30, so there is a
    // margin in which stray drawing would show.
    auto context = platform::GraphicsContext::createBitmap(platform::Size(80, 40));
    auto color = MNColor::create(nullptr, true);
    color->setRAndGAndBAndA(1, 0, 0, 0.5);
    MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailable(
        color, *context, platform::Rect(20, 10, 40, 20), false, false);
    // Outside the frame nothing.
    EXPECT_EQ(pixelAt(*context, 5, 5)[3], 0);
    // The opaque bands at the top and bottom of the inset rect (22, 12, 36, 16).
    EXPECT_THAT(pixelAt(*context, 40, 13), PixelNear(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(*context, 40, 26), PixelNear(255, 0, 0, 255));
    // Between them the translucent red over a light checkerboard: opaque and reddish.
    const auto middle = pixelAt(*context, 30, 20);
    EXPECT_EQ(middle[3], 255);
    // Half red over a light square keeps red high, while green falls to about half of the square's
    // brightness: roughly 128 over white.
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 200);
    // The 2-point rim shows the checkerboard only (grey or white).
    const auto rim = pixelAt(*context, 30, 10);
    // Equal red and green mean no tint: the colour must not reach the outermost rows of the frame.
    EXPECT_EQ(rim[0], rim[1]);

    auto empty = platform::GraphicsContext::createBitmap(platform::Size(80, 40));
    MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailable(
        nullptr, *empty, platform::Rect(20, 10, 40, 20), true, true);
    EXPECT_EQ(pixelAt(*empty, 40, 20)[3], 0); // an outline only
    // Counts the painted pixels along the frame's top edge, 40 columns wide. A solid line would
    // fill all 40 and a missing one none, so a count in between means dashes.
    int outlined = 0;
    for (int x = 20; x < 60; ++x)
        outlined += pixelAt(*empty, x, 10)[3] > 0 ? 1 : 0;
    EXPECT_GT(outlined, 5);
    EXPECT_LT(outlined, 40); // dashed
}

TEST_F(ColorTest, IndicatorImageHasTheRequestedSize)
{
    auto color = palette->newColor();
    auto image = color->platformColorIndicatorImageOfSize(platform::Size(24, 12));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size().width, 24);
    // A size without area gives a null image rather than an empty bitmap, so callers can test for
    // it.
    EXPECT_TRUE(color->platformColorIndicatorImageOfSize(platform::Size(0, 12)).isNull());
}

} // namespace
