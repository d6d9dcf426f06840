// The fourteen photo designs: one canvas of 600 x 400 points each, holding sample pictures of ours
// (drawn scenes, ConfigurablePresetDocumentKit.h) in the image objects "Picture 1" ...
// "Picture 4" that the person fills with their own, and "Background Blurry Image" where the
// second picture also shows, blurred, behind the others. Each design names exactly the objects
// its class's table lists (MNPhotoConfigurableObjectsContainerPresets.cpp).
//
// House rules of the photos: the pictures lead, frames and texts stay quiet (white, near-black
// or one accent), a text only where the design is a composition.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"

using namespace presetkit;
using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Canvas size in points, the space in which the rects below are given. y grows upward (reflection
// mirrors a frame to smaller y to put it below), so a Rect's origin is its lower left corner:
// Rect(380, 270, 150, 96) reaches from y 270 to 366, near the top edge at 400. Objects are added
// bottom to top, so the order of calls in a design is its layering.
constexpr double W = 600;
constexpr double H = 400;

std::shared_ptr<MNDocument> photoDocument()
{
    return documentWithCanvases(Size(W, H), {"Photo"});
}

// Takes index 0 unchecked, so the document must hold at least one container; photoDocument gives
// it one.
Canvas canvasOf(const std::shared_ptr<MNDocument>& document)
{
    return document->objectsContainers()[0];
}

Rect whole()
{
    return Rect(0, 0, W, H);
}

const Color kWhite = Color::rgb(1, 1, 1);

// A picture of the scene with a pixel per point of the frame: sharp enough for a stand-in the
// person replaces, and four times less to scale for every thumbnail than at twice the points.
platform::Image sceneFor(Scene scene, const Rect& frame, std::uint32_t seed)
{
    // Just the frame's size counts here, not its position. A design that shows one picture twice
    // passes the same scene and seed both times, as reflectionPhotos does.
    return scenePicture(scene, Size(frame.size.width, frame.size.height), seed);
}

// A picture on a white mat of `mat` points with a soft shadow.
std::shared_ptr<MNImageObject> matted(const Canvas& canvas, const Rect& frame, double mat, Scene scene, std::uint32_t seed,
                                      const char* userName)
{
    // A negative inset grows the rect: a mat of 6 round Rect(42, 150, 114, 150) becomes Rect(36,
    // 144, 126, 162). The mat has to be added before the picture, or it would cover it.
    auto matBox = rect(canvas, platform::rectInset(frame, -mat, -mat), kWhite);
    // The shadow goes on the mat because that is the outer shape; cast by the picture it would
    // fall on the white border.
    shadow(matBox, 8, -3, 0.35f);
    // The name goes to the picture alone, so the mat cannot be taken for an object the person
    // fills.
    return picture(canvas, frame, sceneFor(scene, frame, seed), userName);
}

// The same picture below the frame, turned upside down and faded: a reflection on a glossy floor.
void reflection(const Canvas& canvas, const Rect& frame, Scene scene, std::uint32_t seed)
{
    // No name is passed, so the mirrored copy stays apart from the "Picture n" object it repeats.
    auto image = picture(canvas, frame, sceneFor(scene, frame, seed));
    // Maps y to 2 * origin.y - y, a flip about the frame's lower edge. With origin.y 150 and
    // height 150, y 150 stays where it is and y 300 lands on 0, so picture and reflection touch
    // along the edge.
    image->transformUsingAffineTransform(platform::AffineTransform(1, 0, 0, -1, 0, 2 * frame.origin.y));
    image->setOpacity(0.22f);
}

std::shared_ptr<MNDocument> blurryPhotos()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    auto back = picture(c, whole(), sceneFor(Scene::Sea, whole(), 21), "Background Blurry Image");
    blur(back, 18);
    // The dark veil lies over the blurred picture and under the rest, so the white mats and the
    // white text stand out from a bright scene.
    rect(c, whole(), Color::rgb(0, 0, 0, 0.18));
    const Scene scenes[] = {Scene::Mountains, Scene::Sea, Scene::Forest, Scene::Meadow};
    const char* names[] = {"Picture 1", "Picture 2", "Picture 3", "Picture 4"};
    // The frames start at x 42, 176, 310 and 444; the last ends at 558, which leaves 42 points on
    // both sides. They are 20 apart, and the two mats of 6 between them leave a gap of 8.
    for (int i = 0; i < 4; ++i)
        matted(c, Rect(42 + i * 134, 150, 114, 150), 6, scenes[i], 22 + i, names[i]);
    // The box spans y 52 to 112 and so stays below the mats, which begin at y 144.
    textBox(c, "Summer by the sea", Rect(40, 52, W - 80, 60), {"DancingScript-Bold", 40, kWhite}, Align::Center, "Text");
    return document;
}

std::shared_ptr<MNDocument> photoComposition()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#22313f"), "Background");
    linearGradient(background, hex("#2c3e50"), hex("#4ca1af"), 0);
    // Same scene and seed as "Picture 2" below. It covers the left 380 points and leaves the
    // gradient bare on the right.
    auto blurry = picture(c, Rect(0, 0, 380, H), sceneFor(Scene::Mountains, Rect(0, 0, 380, H), 31), "Background Blurry Image");
    blur(blurry, 16);
    // Below full opacity, so some of the gradient shows through and ties the two halves together.
    blurry->setOpacity(0.85f);
    matted(c, Rect(60, 70, 260, 260), 8, Scene::Mountains, 31, "Picture 2");
    // The right column steps by 118 points (y 34, 152, 270) with pictures 96 high: 22 between
    // frames, 12 between their mats, and 34 left at both the top and the bottom of the canvas.
    matted(c, Rect(380, 270, 150, 96), 5, Scene::Sea, 32, "Picture 1");
    matted(c, Rect(380, 152, 150, 96), 5, Scene::Forest, 33, "Picture 3");
    matted(c, Rect(380, 34, 150, 96), 5, Scene::City, 34, "Picture 4");
    return document;
}

std::shared_ptr<MNDocument> photoHueAdjust()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#f4f1ea"));
    const Rect frame = platform::rectInset(whole(), 34, 34);
    auto photo = picture(c, frame, sceneFor(Scene::Meadow, frame, 41), "Picture 1");
    // The hue starts at 0, which leaves the sample in its own colours until the value is changed.
    hueAdjustBy(photo, 0);
    return document;
}

std::shared_ptr<MNDocument> photoGradientReplace()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#1b1b2f"));
    auto photo = picture(c, platform::rectInset(whole(), 24, 24), sceneFor(Scene::City, whole(), 42), "Picture 1");
    // The effect is set on the image object, not painted into the pixels of the sample.
    colorReplaceGradient(photo, hex("#1f1147"), hex("#ff7eb3"));
    return document;
}

std::shared_ptr<MNDocument> photoHDRGlow()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#0f0f0f"));
    auto photo = picture(c, platform::rectInset(whole(), 24, 24), sceneFor(Scene::Sea, whole(), 43), "Picture 1");
    hdrGlow(photo, 10, 0.5f, 3);
    return document;
}

std::shared_ptr<MNDocument> photoPoststampBorder()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#e9dcc9"), "Background");
    // The stamp: white paper with round bites along its edges.
    const Rect stamp(150, 40, 300, 320);
    auto paper = rect(c, stamp, kWhite);
    shadow(paper, 10, -4, 0.3f);
    const double bite = 12;
    // The bites are circles in the background's colour laid over the paper, not holes, so their
    // colour must match the "Background" rect. Each is centred on the paper's edge, so half of it
    // cuts in. Here x runs from 162 in steps of 24 while below 444, which gives 12 bites, the last
    // at 426.
    for (double x = stamp.origin.x + bite; x < stamp.origin.x + stamp.size.width - bite / 2; x += 2 * bite) {
        ellipse(c, Rect(x - bite / 2, stamp.origin.y - bite / 2, bite, bite), hex("#e9dcc9"));
        ellipse(c, Rect(x - bite / 2, stamp.origin.y + stamp.size.height - bite / 2, bite, bite), hex("#e9dcc9"));
    }
    // The same for the upright edges: y runs from 52 while below 354, which gives 13 bites, the
    // last at 340.
    for (double y = stamp.origin.y + bite; y < stamp.origin.y + stamp.size.height - bite / 2; y += 2 * bite) {
        ellipse(c, Rect(stamp.origin.x - bite / 2, y - bite / 2, bite, bite), hex("#e9dcc9"));
        ellipse(c, Rect(stamp.origin.x + stamp.size.width - bite / 2, y - bite / 2, bite, bite), hex("#e9dcc9"));
    }
    // The inner area is Rect(172, 62, 256, 276). The picture gives up its lowest 30 points, so y
    // 62 to 92 stays white for the caption at y 74.
    const Rect inner = platform::rectInset(stamp, 22, 22);
    picture(c, Rect(inner.origin.x, inner.origin.y + 30, inner.size.width, inner.size.height - 30),
            sceneFor(Scene::Desert, inner, 44), "Picture 1");
    // A null name keeps the caption out of the objects that the design's class configures.
    text(c, "POSTE  \u00b7  2026", Point(W / 2, stamp.origin.y + 34), {"Lato-Bold", 12, hex("#8c6e4f"), 4}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> photoBlurBorder()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    picture(c, whole(), sceneFor(Scene::Forest, whole(), 45), "Picture 1");
    // The outline's rect lies 20 points outside the canvas on each side, Rect(-20, -20, 640, 440),
    // so the outer part of the blurred stroke falls beyond the edge and its inner fade runs over
    // the picture.
    auto edge = frameRect(c, platform::rectInset(whole(), -20, -20), kWhite, 64, "Blur Rectangle");
    blur(edge, 20);
    return document;
}

std::shared_ptr<MNDocument> photoStarBorder()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#14213d"), "Background");
    std::vector<Object> stars;
    // Centres of the stars, paired by index with `sizes`; the loop's count of 7 must follow both
    // arrays. The first star, centre (150, 320) and size 34, gets Rect(133, 303, 34, 34).
    const Point spots[] = {{150, 320}, {450, 330}, {110, 110}, {490, 90}, {300, 370}, {70, 220}, {530, 210}};
    const double sizes[] = {34, 28, 26, 36, 20, 18, 22};
    for (int i = 0; i < 7; ++i)
        stars.push_back(libraryClipart(c, "Stars", "Five-Pointed Star",
                                       Rect(spots[i].x - sizes[i] / 2, spots[i].y - sizes[i] / 2, sizes[i], sizes[i]),
                                       hex("#fca311")));
    // Grouped so that one glow serves all the stars, and added before the disc and the picture so
    // that both cover any glow reaching them.
    auto starGroup = group(c, stars, "Blur Group");
    blurGlow(starGroup, 8, 0.9f);
    const Rect frame(W / 2 - 130, H / 2 - 130, 260, 260);
    ellipse(c, platform::rectInset(frame, -8, -8), hex("#fca311"));
    // The last argument is half the frame's side of 260 and rounds the square into a circle; it
    // must change with the frame. The disc beneath is 8 points larger all round and shows as a
    // rim.
    picture(c, frame, sceneFor(Scene::Portrait, frame, 46), "Picture 1", 130);
    return document;
}

std::shared_ptr<MNDocument> reflectionPhotos()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    auto floor = rect(c, whole(), hex("#111111"));
    linearGradient(floor, hex("#000000"), hex("#3a3a3a"), 90);
    const Scene scenes[] = {Scene::City, Scene::Night, Scene::Sea, Scene::Desert};
    const char* names[] = {"Picture 1", "Picture 2", "Picture 3", "Picture 4"};
    for (int i = 0; i < 4; ++i) {
        // The lower edge at 150 equals the height, so the reflection fills y 0 to 150 exactly; a
        // taller frame would lose part of it below the canvas. The frames run from x 48 to 552 and
        // leave equal margins.
        const Rect frame(48 + i * 132, 150, 108, 150);
        reflection(c, frame, scenes[i], 51 + i);
        picture(c, frame, sceneFor(scenes[i], frame, 51 + i), names[i]);
    }
    text(c, "CITY NIGHTS", Point(W / 2, 350), {"LeagueSpartan-Bold", 30, kWhite, 8}, "Text");
    return document;
}

std::shared_ptr<MNDocument> photoComposition2()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    // Same scene and seed as "Picture 2", so the backdrop repeats that picture.
    auto blurry = picture(c, whole(), sceneFor(Scene::Meadow, whole(), 61), "Background Blurry Image");
    blur(blurry, 20);
    rect(c, whole(), Color::rgb(1, 1, 1, 0.15));
    // Three columns, 28 points apart, with 40 left at each side. The middle one stacks 124 + 22 +
    // 134 = 280 points, the height of the outer two, so all of them share the edges at y 60 and
    // 340.
    matted(c, Rect(40, 60, 200, 280), 8, Scene::Forest, 62, "Picture 1");
    matted(c, Rect(268, 206, 140, 134), 6, Scene::Meadow, 61, "Picture 2");
    matted(c, Rect(268, 60, 140, 124), 6, Scene::Mountains, 63, "Picture 3");
    matted(c, Rect(436, 60, 124, 280), 6, Scene::Sea, 64, "Picture 4");
    return document;
}

std::shared_ptr<MNDocument> photoEllipseBorder()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#fdf0e6"), "Background");
    const Rect frame(W / 2 - 150, H / 2 - 150, 300, 300);
    // A braced list is evaluated from left to right, so the wider ring is made first. The picture
    // comes after the group and covers the glow that spreads inward.
    auto halo = group(c, {ring(c, platform::rectInset(frame, -26, -26), hex("#e76f51"), 6),
                          ring(c, platform::rectInset(frame, -12, -12), hex("#f4a261"), 4)},
                      "Blur Group");
    blurGlow(halo, 10, 0.8f);
    picture(c, frame, sceneFor(Scene::Studio, frame, 71), "Picture 1", 150);
    return document;
}

std::shared_ptr<MNDocument> photoBlurryBorder()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    picture(c, whole(), sceneFor(Scene::Mountains, whole(), 81), "Picture 1");
    auto frost = frameRect(c, platform::rectInset(whole(), 18, 18), Color::rgb(1, 1, 1, 0.5), 40, "Blur Group", 18);
    // This blurs what lies behind the outline, unlike blur in photoBlurBorder, which softens the
    // stroke itself. It needs the picture added first and a stroke colour that lets it through,
    // here white at half alpha.
    backgroundBlur(frost, 18);
    return document;
}

std::shared_ptr<MNDocument> photoComposition3()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#f6d365"), "Background");
    linearGradient(background, hex("#fda085"), hex("#f6d365"), 90);
    // This picture spans y 50 to 350. The right column keeps the same limits: the wide picture
    // ends at 350, and the small picture and the text box both start at 50.
    matted(c, Rect(40, 50, 220, 300), 8, Scene::Desert, 91, "Picture 1");
    matted(c, Rect(290, 196, 270, 154), 6, Scene::Sea, 92, "Picture 2");
    matted(c, Rect(290, 50, 128, 116), 6, Scene::Beans, 93, "Picture 3");
    textBox(c, "Road trip\n2026", Rect(432, 50, 140, 116), {"KaushanScript-Regular", 24, hex("#6b2d0c"), 0, 1.0f}, Align::Center,
            "Text");
    return document;
}

std::shared_ptr<MNDocument> photoComposition4()
{
    auto document = photoDocument();
    auto c = canvasOf(document);
    picture(c, whole(), sceneFor(Scene::Beans, whole(), 95), "Picture 1");
    // The band must come after the picture and before the texts. It is slightly transparent, so
    // the picture still shows behind the words, and both text boxes end at x 228, inside its 250
    // points.
    auto band = rect(c, Rect(0, 0, 250, H), kWhite, "Rectangle");
    band->setOpacity(0.82f);
    textBox(c, "Slow\nmornings", Rect(28, 120, 200, 160), {"P052-Bold", 40, hex("#3e2723"), 0, 1.0f}, Align::Left, "Text");
    textBox(c, "COFFEE  JOURNAL", Rect(28, 88, 200, 24), {"Lato-Bold", 11, hex("#8d6e63"), 4}, Align::Left, nullptr);
    return document;
}

} // namespace

// Each row pairs a title and a class name with the function that builds the design. The functions
// are stored, not called, so a document is made when a caller runs one. The class names are plain
// strings, so the compiler does not notice one that matches no class.
std::vector<ConfigurablePresetDesign> photoPresetDesigns()
{
    return {
        {"Blurry Photos", "MNBlurryPhotosConfigurableObjectsContainerPreset", blurryPhotos},
        {"Photo Composition", "MNPhotoCompositionConfigurableObjectsContainerPreset", photoComposition},
        {"Photo Hue Adjust", "MNPhotoHueAdjustConfigurableObjectsContainerPreset", photoHueAdjust},
        {"Photo Gradient Replace", "MNPhotoGradientReplaceConfigurableObjectsContainerPreset", photoGradientReplace},
        {"Photo HDR Glow", "MNPhotoHDRGlowConfigurableObjectsContainerPreset", photoHDRGlow},
        {"Photo Poststamp Border", "MNPhotoPoststampBorderConfigurableObjectsContainerPreset", photoPoststampBorder},
        {"Photo Blur Border", "MNPhotoBlurBorderConfigurableObjectsContainerPreset", photoBlurBorder},
        {"Photo Star Border", "MNPhotoStarBorderConfigurableObjectsContainerPreset", photoStarBorder},
        {"Reflection Photos", "MNReflectionPhotosConfigurableObjectsContainerPreset", reflectionPhotos},
        {"Photo Composition 2", "MNPhotoComposition2ConfigurableObjectsContainerPreset", photoComposition2},
        {"Photo Ellipse Border", "MNPhotoEllipseBorderConfigurableObjectsContainerPreset", photoEllipseBorder},
        {"Photo Blurry Border", "MNPhotoBlurryBorderConfigurableObjectsContainerPreset", photoBlurryBorder},
        {"Photo Composition 3", "MNPhotoComposition3ConfigurableObjectsContainerPreset", photoComposition3},
        {"Photo Composition 4", "MNPhotoComposition4ConfigurableObjectsContainerPreset", photoComposition4},
    };
}
