// The shaded material: its sphere maps (the background disc, sizes and the cache, how lights
// add, replace, sharpen and turn), its lights with undo and one notification per change, the
// names and icons, older and broken archives, copies, and requests from rendering threads while
// the main thread edits the lights.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNOuterBevelFilter.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/helpers/ProcessRandom.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <thread>

using namespace filltest;

namespace {

// Premultiplied B, G, R, A of a map pixel, (x, y) in memory order.
std::array<int, 4> mapPixel(const platform::Image& map, int x, int y)
{
    // Rows are stepped by bytesPerRow and not by width * 4, as a row may be padded at its end. The
    // offsets are computed as size_t so that large maps do not overflow an int.
    const std::uint8_t* p = map.data() + std::size_t(y) * map.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The light is made for the material but not added to it; callers pass it to addLight themselves.
// The direction's length counts, as it is not normalised here: (0, 0, 0.25) gives an intensity of
// 0.25 at the centre. The default focus of 0.2 is the one for which the exponent is 1, which the
// arithmetic of the adding test relies on.
std::shared_ptr<MNShadedMaterialLight> light(const std::shared_ptr<MNShadedMaterial>& material, float x, float y, float z,
                                             platform::Color color = platform::Color::rgb(1, 1, 1, 1), float focus = 0.2f,
                                             std::int32_t mode = MNShadedMaterialLight::kModeAdd)
{
    auto made = MNShadedMaterialLight::create(material);
    // A new light gets a random direction. Replacing it here is what makes the maps repeatable
    // from run to run.
    made->setNormal(HVNormalValue::create(x, y, z));
    made->setFocus(focus);
    made->setMode(mode);
    made->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(color.components[0], color.components[1], color.components[2],
                                                            color.components[3]);
    return made;
}

// A material on a black opaque background with the lights, as a render sees it.
platform::Image mapOf(const std::vector<std::function<void(const std::shared_ptr<MNShadedMaterial>&)>>& lights,
                      float rotation = 0)
{
    // The callbacks receive the material because a light is created for a particular one. The 128
    // requested below is already a multiple of the rounding step, so the map is exactly that size
    // and its centre is pixel 64.
    auto material = MNShadedMaterial::create();
    for (const auto& add : lights)
        add(material);
    return material->sphereMapWithSuggestedSizeWithRotation({128, 128}, rotation);
}

} // namespace

TEST(ShadedMaterial, WithoutLightsTheMapIsADiscOfThePremultipliedBackground)
{
    auto material = MNShadedMaterial::create();
    EXPECT_EQ(material->backgroundColor(), platform::Color::rgb(0, 0, 0, 1)) << "a new material is opaque black";
    material->setBackgroundColor(platform::Color::rgb(1, 0.5, 0.25, 0.5));
    const platform::Image map = material->sphereMapWithSuggestedSizeWithRotation({100, 100}, 0);
    ASSERT_FALSE(map.isNull());
    ASSERT_EQ(map.width(), 128);
    // Colour times alpha, cut off and not rounded: red 1 * 0.5 * 255 = 127.5 gives 127, green
    // 63.75 gives 63, blue 31.875 gives 31. The order in memory is blue, green, red, alpha.
    EXPECT_EQ(mapPixel(map, 64, 64), (std::array<int, 4>{31, 63, 127, 127}));
    EXPECT_EQ(mapPixel(map, 64, 1), (std::array<int, 4>{31, 63, 127, 127})) << "the disc reaches the edge";
    // The disc has a radius of 64 pixels. Even (10, 10) is outside it, 54 pixels from the centre
    // both ways and so about 76 away.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}, std::pair{10, 10}})
        EXPECT_EQ(mapPixel(map, x, y), (std::array<int, 4>{0, 0, 0, 0})) << "clear corner " << x << ", " << y;
}

TEST(ShadedMaterial, SizesRoundUpAndTheCacheServesSmallerRequestsAtTheSameRotation)
{
    auto material = MNShadedMaterial::create();
    material->addLight(light(material, 0.3f, -0.3f, 0.9f));
    // Width and height round up separately to multiples of 128: 100 becomes 128 and 300 becomes
    // 384.
    const platform::Image tall = material->sphereMapWithSuggestedSizeWithRotation({100, 300}, 0);
    ASSERT_FALSE(tall.isNull());
    EXPECT_EQ(tall.width(), 128);
    EXPECT_EQ(tall.height(), 384);
    EXPECT_EQ(material->cachedImageSize(), platform::Size(128, 384));
    // A request that fits within the cached size at the same rotation gets the cached image
    // itself, so callers must be ready for a map larger than they asked for, here 128 by 384 for
    // 128 by 128.
    EXPECT_TRUE(material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 0).isSameStorage(tall)) << "the cached map";
    const platform::Image turned = material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 30);
    EXPECT_FALSE(turned.isSameStorage(tall)) << "another rotation renders anew";
    EXPECT_EQ(turned.width(), 128);
    // The cache now describes the turned map, the latest one rendered.
    EXPECT_EQ(material->cachedImageNormalRotation(), 30);
    // A change drops the cache.
    material->lights().front()->setBrightness(0.5f);
    // An edit of a light has to reach its material: the cached size falls back to zero at once,
    // before another map is requested.
    EXPECT_EQ(material->cachedImageSize(), platform::Size(0, 0));
    // The earlier map is still held by the test, so its storage cannot have been reused for the
    // new one, and different storage really means a new rendering.
    EXPECT_FALSE(material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 30).isSameStorage(turned));
    // Sizes that round to nothing, or are absurd, give no map.
    for (platform::Size size : {platform::Size(0, 128), platform::Size(128, -3), platform::Size(NAN, 128),
                                platform::Size(128, 1e9), platform::Size(INFINITY, 10)})
        EXPECT_TRUE(material->sphereMapWithSuggestedSizeWithRotation(size, 0).isNull()) << size.width << " x " << size.height;
}

TEST(ShadedMaterial, LightsAddReplaceSharpenAndTurn)
{
    // A white light straight out of the dome, exponent 1, adds N.L = z0 / sqrt(z0^2 + q).
    const platform::Image added = mapOf({[](auto m) { m->addLight(light(m, 0, 0, 1)); }});
    EXPECT_EQ(mapPixel(added, 64, 64), (std::array<int, 4>{255, 255, 255, 255})) << "1 at the centre";
    for (int x : {80, 96, 112}) {
        const float px = (x - 64) / 64.0f;
        const float q = px * px;
        // The dome's height at distance px from the centre. At x = 96, px is 0.5, q is 0.25 and z0
        // is 0.75, so the light is 0.75 / sqrt(0.5625 + 0.25) = 0.832, or 212 of 255.
        const float z0 = 1 - q;
        const int expected = int(z0 / std::sqrt(z0 * z0 + q) * 255);
        EXPECT_NEAR(mapPixel(added, x, 64)[2], expected, 1) << x;
    }
    // At x = 127 the formula gives about 0.03, or 8 of 255, so the limit of 20 leaves some room.
    EXPECT_LT(mapPixel(added, 127, 64)[2], 20) << "falling to nothing at the rim";

    // Clamp 0.5 turns a direct intensity of 0.25 into -0.375: no light at all.
    const platform::Image clamped = mapOf({[](auto m) {
        auto l = light(m, 0, 0, 0.25f);
        l->setClamp(0.5f);
        m->addLight(l);
    }});
    // A negative intensity counts as none and takes nothing away. The alpha of 255 is that of the
    // opaque black background.
    EXPECT_EQ(mapPixel(clamped, 64, 64), (std::array<int, 4>{0, 0, 0, 255}));

    // Replace at full strength: the light's colour premultiplied, the background gone.
    const platform::Image replaced = mapOf({[](auto m) {
        auto l = light(m, 0, 0, 1, platform::Color::rgb(1, 0, 0, 0.5), 0.2f, MNShadedMaterialLight::kModeReplace);
        // Brightness 2 makes the intensity exceed 1, yet the result below is the plain colour: the
        // strength of a replacement stops at full. Red is 1 * 0.5 * 255, cut to 127, and the alpha
        // of 127 shows that the opaque background no longer contributes.
        l->setBrightness(2);
        m->addLight(l);
    }});
    EXPECT_EQ(mapPixel(replaced, 64, 64), (std::array<int, 4>{0, 0, 127, 127}));

    // A light from the right, turned by 90 degrees, lights the top of the dome instead.
    const auto fromTheRight = [](auto m) { m->addLight(light(m, 1, 0, 0.2f)); };
    const platform::Image straight = mapOf({fromTheRight});
    const platform::Image turned = mapOf({fromTheRight}, 90);
    // Both sample points are 46 pixels from the centre, (110, 64) to the right and (64, 18) above
    // it, so only the light's direction can make them differ.
    EXPECT_GT(mapPixel(straight, 110, 64)[2], mapPixel(straight, 64, 18)[2]);
    EXPECT_GT(mapPixel(turned, 64, 18)[2], mapPixel(turned, 110, 64)[2]);

    // Lights that change nothing: another mode, or no direction (a decoded light without one).
    const platform::Image dark = mapOf({});
    const platform::Image otherMode = mapOf({[](auto m) { m->addLight(light(m, 0, 0, 1, platform::Color::white(), 0.2f, 5)); }});
    // The whole maps are compared byte for byte, so even a one-step change in a single pixel would
    // show.
    EXPECT_EQ(otherMode.copyBytes(), dark.copyBytes());
    const platform::Image withoutDirection = mapOf({[](auto m) {
        auto l = light(m, 0, 0, 1);
        // Creating a light always gives it a direction, so it has to be taken away afterwards to
        // get the state of a decoded light without one.
        l->setNormal(nullptr);
        m->addLight(l);
    }});
    EXPECT_EQ(withoutDirection.copyBytes(), dark.copyBytes());
}

TEST(ShadedMaterial, OnlyTheFirst64LightsAreRenderedButAllAreKept)
{
    auto material = MNShadedMaterial::create();
    // The 64 lights are kept very dim: together they add 64 * 0.002 = 0.128 at the centre, about
    // 32 of 255. That stays well below white, so a further light would be visible.
    for (int i = 0; i < 64; ++i)
        material->addLight(light(material, 0, 0, 1, platform::Color::rgb(0.002, 0.002, 0.002, 1)));
    const auto before = material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 0).copyBytes();
    // The 65th light is the most noticeable one possible: a full red that replaces what lies
    // beneath it. Were it rendered, the centre of the map would turn red.
    material->addLight(light(material, 0, 0, 1, platform::Color::rgb(1, 0, 0, 1), 0.2f, MNShadedMaterialLight::kModeReplace));
    EXPECT_EQ(material->lights().size(), 65u);
    EXPECT_EQ(material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 0).copyBytes(), before);
    auto read = archive_test::roundTrip(material);
    ASSERT_TRUE(read);
    // The limit belongs to rendering alone. Cutting the list when saving would lose lights a
    // person had added.
    EXPECT_EQ(read->lights().size(), 65u) << "all are saved";
}

TEST(ShadedMaterial, AddingALightPostsOneNotificationAndOneUndoStepUndoneExactly)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 60});
    auto fill = MNBaseFilter::createNewFilter<MNShadedMaterialFilter>();
    // The default values assigned here include the material's two lights, on which the numbering
    // and the counts below depend.
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    auto material = fill->shadedMaterial();
    ASSERT_TRUE(material);
    // Held by value, so it keeps the old list for the comparison after undo while the material's
    // own list changes.
    const auto lights = material->lights();
    ASSERT_EQ(lights.size(), 2u);
    int posted = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNShadedMaterialChangedNotificationName, material.get(), [&](const platform::Notification&) { ++posted; });
    // Placing the rectangle and adding the fill may have registered undo actions of their own;
    // they are cleared so that undoCount covers only what follows.
    canvas.undo->removeAllActions();
    // As a person adds one: a new light (a new palette colour) added to the material.
    canvas.undo->beginUndoGrouping();
    // Creating the light also makes a palette colour, so creation and adding are put in one group
    // and become a single step for undo.
    const auto added = MNShadedMaterialLight::create(material);
    material->addLight(added);
    canvas.undo->endUndoGrouping();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(canvas.undo->undoCount(), 1u);
    EXPECT_EQ(material->lights().size(), 3u);
    EXPECT_EQ(added->shadedMaterial(), material);
    // The name follows from the light's place in the list: it is the third after the two default
    // ones.
    EXPECT_EQ(added->displayName(), "Light 3");
    canvas.undo->undo();
    EXPECT_EQ(material->lights(), lights);
    // Undo has to clear the light's link to its material as well as remove it from the list, or
    // later edits of the loose light would still reach the material.
    EXPECT_FALSE(added->shadedMaterial()) << "the light left the material";
    canvas.undo->redo();
    EXPECT_EQ(material->lights().size(), 3u);
    // Redo puts back the same object, not an equal new one, so pointers held elsewhere, such as
    // this test's, stay valid.
    EXPECT_EQ(material->lights().back(), added);

    // Every number of a light, its direction and its mode undo and redo.
    const auto edited = material->lights().front();
    const auto normal = edited->normal();
    canvas.undo->removeAllActions();
    // Six setters share one group, so the single undo below has to restore all six values.
    canvas.undo->beginUndoGrouping();
    edited->setBrightness(1.7f);
    edited->setFocus(2);
    edited->setClamp(0.25f);
    edited->setTransmittance(0.5f);
    edited->setMode(MNShadedMaterialLight::kModeReplace);
    edited->setNormal(HVNormalValue::create(0, 1, 0));
    canvas.undo->endUndoGrouping();
    canvas.undo->undo();
    // These are the values the fill's first light had by default, before the group was opened.
    EXPECT_EQ(edited->brightness(), 1);
    EXPECT_EQ(edited->focus(), 0.3f);
    EXPECT_EQ(edited->clamp(), 0);
    EXPECT_EQ(edited->transmittance(), 0);
    EXPECT_EQ(edited->mode(), MNShadedMaterialLight::kModeAdd);
    // Compares pointers: undo puts back the earlier direction object itself.
    EXPECT_EQ(edited->normal(), normal);
    canvas.undo->redo();
    EXPECT_EQ(edited->brightness(), 1.7f);
    EXPECT_EQ(edited->mode(), MNShadedMaterialLight::kModeReplace);
    // Out of range and not a number: kept within the editors' ranges, or ignored.
    edited->setFocus(100);
    EXPECT_EQ(edited->focus(), MNShadedMaterialLight::kLargestFocus);
    edited->setBrightness(NAN);
    // Not a number has no nearest value within the range, as comparisons with it are false. The
    // setter therefore ignores it and the last good value of 1.7 stays.
    EXPECT_EQ(edited->brightness(), 1.7f);
}

TEST(ShadedMaterial, ANewLightPointsOutOfTheDomeFromTheProcessWideGeneratorAndLeavesTheCLibrarysAlone)
{
    auto material = MNShadedMaterial::create();
    ProcessRandom::seed(2024);
    // Repeats the draws a new light makes: x first, then y, each a step of 0.01 from -0.5 to 0.49.
    // The order matters, as exchanging the two lines would exchange the expected coordinates.
    const float x = float(ProcessRandom::next() % 100) * 0.01f - 0.5f;
    const float y = float(ProcessRandom::next() % 100) * 0.01f - 0.5f;
    // The same dome as in the maps, z = 1 - (x * x + y * y), so z is never below 0.5 here.
    const float z = 1 - (x * x + y * y);
    const float length = std::sqrt(x * x + y * y + z * z);
    // Seeding again rewinds the generator, so that the light receives the two numbers just used
    // for the expectation.
    ProcessRandom::seed(2024);
    std::srand(99);
    const int next = std::rand();
    // The C library's generator is rewound too, after noting its first number. If creating a light
    // called rand, the next call would return the second number instead of the first.
    std::srand(99);
    const auto made = MNShadedMaterialLight::create(material);
    EXPECT_EQ(std::rand(), next) << "the C library's sequence is untouched";
    ASSERT_TRUE(made->normal());
    // Normalised to within the fast reciprocal square root's error.
    EXPECT_NEAR(made->normal()->x(), x / length, 2e-3);
    EXPECT_NEAR(made->normal()->y(), y / length, 2e-3);
    EXPECT_NEAR(made->normal()->z(), z / length, 2e-3);
    // The flattest case is x = y = -0.5 with z = 0.5, which normalises to 0.5 / 0.866 = 0.58,
    // still above the limit.
    EXPECT_GT(made->normal()->z(), 0.4f) << "from the front half of the dome";
}

TEST(ShadedMaterial, TheBackgroundIsEditedThroughItsDescriptionKeyAndTheMaterialIsNamed)
{
    auto material = MNShadedMaterial::create();
    const auto rows = material->propertyEditDictionaries();
    ASSERT_EQ(rows.size(), 1u);
    const auto* row = rows.front().asDictionary();
    ASSERT_TRUE(row);
    // The key is taken from the description row, as an editor would do, and then used for writing
    // and reading. This shows that the row and the key access agree on it.
    const std::string key = *row->at(MNPropertyDescriptionKeys::kValueTargetKey).asString();
    EXPECT_EQ(key, "backgroundColor");
    EXPECT_TRUE(material->setValueForKey(platform::Value(platform::Color::rgb(0, 0, 0.5, 1)), key));
    EXPECT_EQ(material->backgroundColorHandle()->platformColor(), platform::Color::rgb(0, 0, 0.5, 1));
    EXPECT_EQ(material->valueForKey(key), platform::Value(platform::Color::rgb(0, 0, 0.5, 1)));
    EXPECT_EQ(material->displayNameInTimeline(), "Shaded Material");
    EXPECT_EQ(material->displayNameInTimelineForPropertyKey("backgroundColor"), "Background Color");

    auto first = light(material, 0, 0, 1, platform::Color::rgb(1, 0, 0, 1));
    material->addLight(first);
    EXPECT_EQ(first->displayName(), "Light 1");
    EXPECT_EQ(first->displayNameInTimeline(), "Light 1");
    EXPECT_EQ(first->displayNameInTimelineForPropertyKey("focus"), "Focus");
    // Every key the light's editors name resolves.
    for (const auto& description : first->propertyEditDictionaries())
        EXPECT_TRUE(first->respondsToKey(*description.asDictionary()->at(MNPropertyDescriptionKeys::kValueTargetKey).asString()));
    const platform::Image icon = first->icon();
    ASSERT_EQ(icon.width(), 32);
    // The icon is converted first, since mapPixel reads four bytes per pixel in blue, green, red,
    // alpha order.
    const auto centre = mapPixel(icon.convertedToBGRA(), 16, 16);
    EXPECT_GT(centre[2], 200);
    EXPECT_LT(centre[1], 30) << "a red disc";
    // The candidates are the black background and the one red light, and the light wins.
    EXPECT_EQ(material->predominantColor(), platform::Color::rgb(1, 0, 0, 1)) << "more saturated and brighter than the ground";
}

TEST(ShadedMaterial, OlderAndBrokenArchives)
{
    using archive_test::archiveWithKeys;
    using archive_test::readRoot;
    // An older file's plain background colour is drawn opaque.
    auto old = readRoot<MNShadedMaterial>(archiveWithKeys<MNShadedMaterial>([](platform::KeyedArchiver& coder) {
        // The older form stores a plain colour under the key, not a handle. The alpha of 0.3 is
        // given on purpose: it must come back as 1, while the green is kept.
        HVColorHelper::archivePlatformColorForKeyWithCoder(platform::Color::rgb(0, 1, 0, 0.3), "backgroundColor", coder);
    }));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->backgroundColorHandle()->platformColor(), platform::Color::rgb(0, 1, 0, 1));
    // An archive without a light list reads as a material without lights, not as a failure and not
    // with the two default ones.
    EXPECT_TRUE(old->lights().empty());

    // A light list holding something else fails the read.
    EXPECT_FALSE(readRoot<MNShadedMaterial>(archiveWithKeys<MNShadedMaterial>([](platform::KeyedArchiver& coder) {
        // The element is a valid object of the wrong class. The whole material is refused;
        // skipping the element would silently change what was saved.
        coder.encodeObjects(std::vector<std::shared_ptr<HVNormalValue>>{HVNormalValue::create(0, 0, 1)}, "lights");
    })));

    // A light: numbers within range, absent ones 0 (focus at its least), the older direction keys.
    auto read = readRoot<MNShadedMaterialLight>(archiveWithKeys<MNShadedMaterialLight>([](platform::KeyedArchiver& coder) {
        // One light gathers several cases: not a number for the brightness, a clamp above its
        // range, no focus or transmittance at all, and the direction as three separate numbers.
        coder.encodeFloat(NAN, "brightness");
        coder.encodeFloat(100, "clamp");
        coder.encodeFloat(0.25f, "normalX");
        coder.encodeFloat(-0.5f, "normalY");
        coder.encodeFloat(0.75f, "normalZ");
    }));
    ASSERT_TRUE(read);
    // Setters ignore a number that is not one, but a reader has no earlier value to keep, so it
    // falls back to 0.
    EXPECT_EQ(read->brightness(), 0);
    // Absent numbers read as 0 and are then brought into range. For the focus the range starts
    // above 0, so its least value results.
    EXPECT_EQ(read->focus(), MNShadedMaterialLight::kSmallestFocus);
    EXPECT_EQ(read->clamp(), 1);
    EXPECT_EQ(read->transmittance(), 0);
    ASSERT_TRUE(read->normal());
    // The older direction is taken as written, without being normalised: (0.25, -0.5, 0.75) keeps
    // its -0.5.
    EXPECT_EQ(read->normal()->y(), -0.5f);
    // Without any direction the light stays without one and adds nothing.
    auto blind = readRoot<MNShadedMaterialLight>(
        archiveWithKeys<MNShadedMaterialLight>([](platform::KeyedArchiver& coder) { coder.encodeFloat(1, "brightness"); }));
    ASSERT_TRUE(blind);
    // No direction at all is kept as none, unlike a zero or unusable direction, which the next
    // test expects to be replaced. The render values must carry the absence along, so that
    // rendering can pass over the light.
    EXPECT_FALSE(blind->normal());
    EXPECT_FALSE(blind->renderValues().hasNormal);
}

// A direction that cannot light anything reads as facing the viewer, whichever way it was written.
TEST(ShadedMaterial, AZeroOrNotANumberDirectionReadsAsFacingTheViewer)
{
    using archive_test::archiveWithKeys;
    using archive_test::readRoot;
    // Each case writes its direction in its own way, as a vector object or as the three older
    // numbers, while the expectations are shared.
    struct Case {
        const char* name;
        std::function<void(platform::KeyedArchiver&)> write;
    };
    const std::vector<Case> cases{
        {"zero vector", [](platform::KeyedArchiver& c) { c.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(HVNormalValue::create(0, 0, 0))), "normal"); }},
        {"NaN vector", [](platform::KeyedArchiver& c) { c.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(HVNormalValue::create(NAN, 0.5f, 0.5f))), "normal"); }},
        {"older zero keys", [](platform::KeyedArchiver& c) { c.encodeFloat(0, "normalX"); c.encodeFloat(0, "normalY"); c.encodeFloat(0, "normalZ"); }},
        {"older infinite key", [](platform::KeyedArchiver& c) { c.encodeFloat(0.5f, "normalX"); c.encodeFloat(INFINITY, "normalY"); c.encodeFloat(0, "normalZ"); }},
    };
    for (const auto& each : cases) {
        // Adds the case's name to a failure message, since the checks below are the same lines for
        // all cases.
        SCOPED_TRACE(each.name);
        auto read = readRoot<MNShadedMaterialLight>(archiveWithKeys<MNShadedMaterialLight>(each.write));
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->normal());
        // The direction is replaced as a whole: the case with x = 0.5 and an infinite y does not
        // keep its 0.5.
        EXPECT_EQ(read->normal()->x(), 0);
        EXPECT_EQ(read->normal()->y(), 0);
        EXPECT_EQ(read->normal()->z(), 1);
        // Unlike a light with no direction, this one takes part in rendering.
        EXPECT_TRUE(read->renderValues().hasNormal);
    }
}

TEST(ShadedMaterial, ArchivesAndCopiesKeepEveryLight)
{
    auto material = MNShadedMaterial::create();
    material->setBackgroundColor(platform::Color::rgb(0.2, 0.1, 0, 1));
    auto warm = light(material, -0.6f, -0.5f, 0.6f, platform::Color::rgb(1, 0.8, 0.3, 1), 0.7f);
    warm->setBrightness(1.4f);
    warm->setTransmittance(0.3f);
    material->addLight(warm);
    material->addLight(light(material, 0.5f, 0.5f, 0.5f, platform::Color::rgb(1, 1, 1, 1), 3, MNShadedMaterialLight::kModeReplace));
    // Taken at a rotation of 15 so that the comparison does not depend only on the unturned map.
    // The two lights differ in mode, focus and colour, so losing one of these, or their order,
    // should show in the pixels.
    const auto pixels = material->sphereMapWithSuggestedSizeWithRotation({128, 128}, 15).copyBytes();

    // Reading an archive and copying must give the same result, so both go through one set of
    // checks.
    for (const auto& other : {archive_test::roundTrip(material), platform::copyAs<MNShadedMaterial>(material)}) {
        ASSERT_TRUE(other);
        ASSERT_EQ(other->lights().size(), 2u);
        EXPECT_NE(other->lights()[0], warm) << "its own lights";
        // The new light points to the new material. A link still leading to the original would
        // send later edits to the wrong cache.
        EXPECT_EQ(other->lights()[0]->shadedMaterial(), other);
        EXPECT_EQ(other->lights()[0]->brightness(), 1.4f);
        EXPECT_EQ(other->lights()[0]->transmittance(), 0.3f);
        EXPECT_EQ(other->lights()[1]->mode(), MNShadedMaterialLight::kModeReplace);
        EXPECT_EQ(other->backgroundColor(), material->backgroundColor());
        EXPECT_EQ(other->sphereMapWithSuggestedSizeWithRotation({128, 128}, 15).copyBytes(), pixels) << "the same map";
        // Done only after the maps have been compared, because this edit changes the other
        // material's map.
        other->lights()[0]->setBrightness(0.1f);
        EXPECT_EQ(warm->brightness(), 1.4f) << "independent of the original";
    }
}

TEST(ShadedMaterial, RequestsFromRenderingThreadsWhileTheMainThreadEditsAreSafe)
{
    auto material = MNShadedMaterial::create();
    material->addLight(light(material, -0.5f, -0.5f, 0.7f));
    std::atomic<bool> stop{false};
    // The threads only count; the expectation on the wrong maps is checked on the main thread once
    // both have ended.
    std::atomic<int> maps{0};
    std::atomic<int> wrong{0};
    auto request = [&](int seed) {
        for (int i = 0; !stop.load(); ++i) {
            // Sides run from 64 to 363 in scattered order, and the rotation below goes through 0,
            // 90, 180 and 270. Neighbouring requests therefore sometimes fit the cached map and
            // sometimes force a new one. The first request with seed 1 asks for 64 + 11 = 75.
            const double side = 64 + (i * 37 + seed * 11) % 300;
            const platform::Image map = material->sphereMapWithSuggestedSizeWithRotation({side, side}, float((i + seed) % 4) * 90);
            // The width is not compared with the rounded request, because a larger cached map is a
            // correct answer. What must hold is that the map is there, is at least as wide as
            // asked and is a multiple of 128 wide.
            if (map.isNull() || map.width() < side || map.width() % 128 != 0)
                ++wrong;
            ++maps;
        }
    };
    std::thread first(request, 1);
    std::thread second(request, 2);
    for (int i = 0; i < 200; ++i) {
        // Only the main thread creates lights and edits the material; the two others do nothing
        // but request maps.
        auto added = light(material, 0.1f * (i % 7), -0.3f, 0.8f);
        material->addLight(added);
        material->lights().front()->setBrightness(0.5f + 0.005f * i);
        material->setBackgroundColor(platform::Color::rgb(0.001 * i, 0, 0, 1));
        // Once five lights are reached the second one goes, so the list keeps growing and
        // shrinking between four and five. The front light stays, as the brightness edit needs it.
        if (material->lights().size() > 4)
            material->removeLight(material->lights()[1]);
    }
    // The 200 edits may be over before the threads have made a single map. Waiting for 20 makes
    // sure there is something to judge, since otherwise zero wrong maps would prove nothing.
    while (maps.load() < 20)
        std::this_thread::yield();
    // The flag is set before joining, or the joins would never return. Both threads must have
    // ended before the locals they refer to go out of scope.
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Writes the seeds of the material reader's fuzz target (tests/fixtures/materials) when
// MONDREL_WRITE_MATERIAL_SEEDS names a folder.
TEST(ShadedMaterial, WriteTheFuzzSeedsWhenAsked)
{
    // Writing files is a side effect an ordinary run should not have, so without the variable the
    // test is reported as skipped.
    const char* folder = std::getenv("MONDREL_WRITE_MATERIAL_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_MATERIAL_SEEDS to write the seeds";
    // A failed ASSERT leaves only this lambda, so the remaining seeds are still written and the
    // test is marked as failed.
    const auto write = [&](const std::shared_ptr<platform::Object>& root, const char* name) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(root));
        ASSERT_TRUE(bytes);
        // An existing seed of the same name is overwritten. The folder must already exist, as
        // fopen does not create it.
        FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes->data(), 1, bytes->size(), file);
        std::fclose(file);
    };
    // The seed holds one adding and one replacing light, the latter with an alpha below 1, so that
    // both modes appear in it.
    auto material = MNShadedMaterial::create();
    material->addLight(light(material, -0.5f, -0.5f, 0.7f, platform::Color::rgb(1, 0.8, 0.3, 1), 0.6f));
    material->addLight(light(material, 0.4f, 0.5f, 0.6f, platform::Color::rgb(0.2, 0.3, 1, 0.7), 2, MNShadedMaterialLight::kModeReplace));
    write(material, "material.archive");
    auto fill = MNBaseFilter::createNewFilter<MNShadedMaterialFilter>();
    // Choosing a surface gives this seed a relief setting other than the one a new fill starts
    // with.
    fill->setSurface(MNShadedMaterialFilter::kSurfaceBumps);
    write(fill, "shaded-fill.archive");
    // The last two are written as freshly created, without being added to an object, so they hold
    // just what a new filter starts with.
    write(MNBaseFilter::createNewFilter<MNShadedBorderFilter>(), "shaded-border.archive");
    write(MNBaseFilter::createNewFilter<MNOuterBevelFilter>(), "outer-bevel.archive");
}
