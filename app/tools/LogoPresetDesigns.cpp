// The twenty-two logos: one canvas of 480 x 360 points each. Seventeen lettering styles (a word
// or two over a background, coloured, turned in hue or lit by glows through the standard editors)
// and five clipart logos whose shapes the person swaps. Each design names exactly the objects its
// class's table lists (MNLogoConfigurableObjectsContainerPresets.cpp,
// MNCircleClipartLogoConfigurableObjectsContainerPreset.cpp); everything else stays as drawn.
//
// House rules of the logos: one typeface family per logo, the word centred a little above the
// middle, a tagline in tracked capitals when there is one, backgrounds kept darker or lighter
// than the lettering so it always reads.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"

#include <cmath>

using namespace presetkit;
using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

// Layouts below are written in points of this canvas, with y growing upward, so larger y values
// sit nearer the top. Many positions are offsets from W / 2 = 240 and H / 2 = 180, but plenty are
// plain numbers fitted to 480 x 360, so changing the size here does not rescale the designs.
constexpr double W = 480;
constexpr double H = 360;
constexpr double kPi = 3.14159265358979323846;

// Starts a design with a document of one empty canvas. The builders below call this first, then
// canvasOf, then add objects from the backdrop forward.
std::shared_ptr<MNDocument> logoDocument()
{
    return documentWithCanvases(platform::Size(W, H), {"Logo"});
}

// Takes the first container without checking that there is one, so the document must already have
// a canvas, as one from logoDocument has.
Canvas canvasOf(const std::shared_ptr<MNDocument>& document)
{
    return document->objectsContainers()[0];
}

Rect whole()
{
    return Rect(0, 0, W, H);
}

const Color kWhite = Color::rgb(1, 1, 1);

// Rays from `origin` fanning between the angles (degrees, 90 straight up), each `width` degrees
// wide, as one group.
Object rays(const Canvas& canvas, Point origin, double from, double to, int count, double width, double length,
            const Color& color, const char* userName)
{
    // The step divides by count - 1 so that the first and last rays are centred exactly on `from`
    // and `to`, which means count must be at least 2. In beams(), 30 to 150 with 9 rays gives a
    // step of 15 degrees; at 7 degrees wide, neighbouring rays are 8 degrees apart and the fifth
    // (i = 4) points straight up at 90.
    std::vector<Object> members;
    for (int i = 0; i < count; ++i) {
        const double a = from + (to - from) * i / (count - 1);
        // Half the width goes to each side of the centre angle, so the fan reaches width / 2
        // beyond `from` and `to`: 26.5 to 153.5 degrees in beams(). The angles are turned into
        // radians here because std::cos and std::sin expect them.
        const double a0 = (a - width / 2) * kPi / 180, a1 = (a + width / 2) * kPi / 180;
        members.push_back(polygon(canvas,
                                  {origin, Point(origin.x + length * std::cos(a0), origin.y + length * std::sin(a0)),
                                   Point(origin.x + length * std::cos(a1), origin.y + length * std::sin(a1))},
                                  color));
    }
    auto made = group(canvas, members, userName);
    // The colour goes on the group as well as on each ray. Callers restyle the returned group as
    // one object, as beams() does with its gradient.
    fill(made, color);
    return made;
}

// Horizontal bars of `height` spaced `pitch` apart from the top of the frame down, as one group.
Object bars(const Canvas& canvas, const Rect& frame, int count, double height, const Color& color, const char* userName)
{
    std::vector<Object> members;
    // The pitch comes from the frame: the first bar touches its top and the last its bottom. A
    // frame 48 high with 3 bars of height 4 gives (48 - 4) / 2 = 22. A single bar has no spacing
    // to work out, so it avoids the division by zero and stays at the top.
    const double pitch = count > 1 ? (frame.size.height - height) / (count - 1) : 0;
    for (int i = 0; i < count; ++i)
        members.push_back(rect(canvas, Rect(frame.origin.x, frame.origin.y + frame.size.height - height - i * pitch,
                                            frame.size.width, height),
                               color, nullptr, height / 2));
    auto made = group(canvas, members, userName);
    fill(made, color);
    return made;
}

// A dashed outline of short rounded stitches along the frame.
void stitches(const Canvas& canvas, const Rect& frame, const Color& color)
{
    std::vector<Object> members;
    // Stitches are laid on a fixed repeat of 17 points and never stretched to fit, so a side can
    // end with a gap before the corner. The thickness is kept inside the frame on all four sides.
    const double dash = 10, gap = 7, thick = 3;
    // Only whole dashes are placed, in pairs along the bottom and top. For the 392-wide frame of
    // stitchesLogo() starting at x = 44, that is 23 pairs; the last begins at 418 and ends at 428,
    // 8 points short of the right edge at 436.
    for (double x = frame.origin.x; x + dash <= frame.origin.x + frame.size.width; x += dash + gap) {
        members.push_back(rect(canvas, Rect(x, frame.origin.y, dash, thick), color, nullptr, thick / 2));
        members.push_back(rect(canvas, Rect(x, frame.origin.y + frame.size.height - thick, dash, thick), color, nullptr, thick / 2));
    }
    // The side columns start one dash above the bottom and stop at least one dash below the top,
    // so they never run into the horizontal rows at the corners.
    for (double y = frame.origin.y + dash; y + dash <= frame.origin.y + frame.size.height - dash; y += dash + gap) {
        members.push_back(rect(canvas, Rect(frame.origin.x, y, thick, dash), color, nullptr, thick / 2));
        members.push_back(rect(canvas, Rect(frame.origin.x + frame.size.width - thick, y, thick, dash), color, nullptr, thick / 2));
    }
    // The group gets no name, unlike those from rays and bars, whose callers supply one.
    fill(group(canvas, members), color);
}

std::shared_ptr<MNDocument> beams()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#141a33"));
    // With a length of 330 from y = 40, the middle rays pass the top of the canvas at 360 and the
    // outermost ones pass its sides, so the tips of those rays fall outside the picture. From here
    // on, `beams` means this group and no longer the function.
    auto beams = rays(c, Point(W / 2, 40), 30, 150, 9, 7, 330, hex("#f5b83d"), "Beams");
    linearGradient(beams, hex("#ff6f91"), hex("#ffd36e"), 90);
    text(c, "AURORA", Point(W / 2, 178), {"LeagueSpartan-Bold", 76, kWhite, 6}, "Text");
    return document;
}

std::shared_ptr<MNDocument> extrude()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#114b5f"), "Background");
    linearGradient(background, hex("#1a936f"), hex("#114b5f"), 90);
    // The word stands at (234, 188), slightly left of and above the exact centre, and the
    // extrusion is added to the same object once its face has its gradient.
    auto word = text(c, "BOLD", Point(W / 2 - 6, H / 2 + 8), {"LeagueSpartan-Black", 132, hex("#f3a712"), 4}, "Text");
    linearGradient(word, hex("#f3a712"), hex("#ffe66d"), 90);
    colorExtrude(word, hex("#fff3b0"), hex("#7a1f1f"), 16, 315);
    return document;
}

std::shared_ptr<MNDocument> circleClipartLogo()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#ffb48f"), "Background");
    linearGradient(background, hex("#ffe3c9"), hex("#ff9a76"), 90);
    // The large leaf is a pale backdrop at 28 percent opacity, created before the disc so that the
    // disc and the smaller leaf stand in front of it. The two leaves are separate objects with
    // their own names, so each can be swapped without the other.
    auto halo = libraryClipart(c, "Ornaments", "Leaf", Rect(W / 2 - 150, 60, 300, 280), hex("#ffffff"), "SubClipart");
    halo->setOpacity(0.28f);
    // The disc is centred on (240, 216) with a radius of 84, and the leaf's 88 x 92 frame shares
    // that centre. The frame's corners are about 64 points out, so a swapped shape that stays
    // within the frame also stays on the disc. Move both rectangles together.
    ellipse(c, Rect(W / 2 - 84, 132, 168, 168), hex("#1f3c88"), "Logo");
    libraryClipart(c, "Ornaments", "Leaf", Rect(W / 2 - 44, 170, 88, 92), hex("#ffe3c9"), "Clipart");
    text(c, "Blue Harbour", Point(W / 2, 92), {"KaushanScript-Regular", 44, hex("#1f3c88")}, "Text");
    text(c, "Blue Harbour", Point(W / 2, 46), {"Lato-Bold", 13, hex("#7a3b2e"), 6}, "SubText");
    return document;
}

std::shared_ptr<MNDocument> brushstroke()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#c2185b"), "Background");
    radialGradient(background, hex("#f8bbd0"), hex("#ad1457"));
    // The corner radius of 80 is half the plate's height of 160, which rounds its ends into half
    // circles; a new height needs a new radius. At 88 percent opacity a little of the pink
    // gradient still shows through behind the lettering.
    auto plate = rect(c, Rect(56, 100, W - 112, 160), kWhite, "White Background", 80);
    plate->setOpacity(0.88f);
    text(c, "Wildflower", Point(W / 2, 196), {"KaushanScript-Regular", 62, hex("#8a1c5c")}, "Main Text");
    text(c, "FLORAL  DESIGN", Point(W / 2, 136), {"Lato-Bold", 14, hex("#4a4a4a"), 6}, "Subline");
    return document;
}

std::shared_ptr<MNDocument> records()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#f2e8cf"), "Background");
    // The parts of the record share the centre (240, 228), each through its own literal rectangle,
    // so moving the record means changing the disc, the grooves, the label and the hole together.
    // Only the disc carries a name.
    ellipse(c, Rect(W / 2 - 110, 118, 220, 220), hex("#1b1b1b"), "Logo");
    // The insets are 18, 32, 46 and 60, giving groove radii of 92, 78, 64 and 50. The innermost
    // stays clear of the red label, whose radius is 34.
    for (int i = 0; i < 4; ++i)
        ring(c, platform::rectInset(Rect(W / 2 - 110, 118, 220, 220), 18 + i * 14, 18 + i * 14), hex("#3a3a3a"), 1.2f);
    ellipse(c, Rect(W / 2 - 34, 194, 68, 68), hex("#d62828"));
    // The centre hole is a small disc in the same colour as the background, not a cut-out. It is a
    // separate object with its own colour, so a new default background colour has to be repeated
    // here.
    ellipse(c, Rect(W / 2 - 5, 223, 10, 10), hex("#f2e8cf"));
    text(c, "Groove Records", Point(W / 2, 74), {"LobsterTwo-BoldItalic", 50, hex("#d62828")}, "Text");
    return document;
}

std::shared_ptr<MNDocument> startup()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#f4f6fb"), "Background");
    // Circle and star share the centre (138, 180). The star's 100-point frame has corners about 71
    // points out, inside the circle's radius of 90. The lettering has the area right of the
    // circle, which ends at x = 228.
    auto circle = ellipse(c, Rect(48, 90, 180, 180), hex("#4361ee"), "Circle");
    linearGradient(circle, hex("#4cc9f0"), hex("#7209b7"), 45);
    libraryClipart(c, "Stars", "Shooting Star", Rect(88, 130, 100, 100), kWhite, "Clipart");
    text(c, "Launchpad", Point(356, 196), {"Quicksand-Bold", 44, hex("#2b2d42")}, "Text");
    text(c, "VENTURES", Point(356, 150), {"Quicksand-Medium", 16, hex("#7209b7"), 8}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> golden()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#2b1d0e"), "Background");
    radialGradient(background, hex("#5a3d1e"), hex("#140d05"));
    // The hue adjustment and the shadow are both attached to the word itself, so the background
    // keeps its own gradient colours.
    auto word = text(c, "Golden Hour", Point(W / 2, H / 2 + 10), {"DancingScript-Bold", 78, hex("#e8b54a")}, "Text");
    hueAdjust(word);
    shadow(word, 6, -3, 0.5f);
    return document;
}

std::shared_ptr<MNDocument> hotel()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#0b2545"), "Background");
    // The wreath's frame spans y 70 to 300 and encloses everything that follows: the star near its
    // top, from 262 to 298, and both lines of text. Wreath and star are named separately because
    // each is a shape of its own to swap.
    libraryClipart(c, "Ornaments", "Laurel Wreath", Rect(W / 2 - 150, 70, 300, 230), hex("#c9a227"), "Clipart 1");
    libraryClipart(c, "Stars", "Five-Pointed Star", Rect(W / 2 - 18, 262, 36, 36), hex("#f1d37a"), "Clipart 2");
    text(c, "THE GRAND", Point(W / 2, 196), {"P052-Bold", 44, hex("#f6f1e1"), 4}, "Text");
    text(c, "HOTEL & SPA", Point(W / 2, 150), {"Lato-Bold", 14, hex("#c9a227"), 7}, "Small Text");
    return document;
}

std::shared_ptr<MNDocument> windsong()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#d8f3dc"), "Background");
    radialGradient(background, hex("#f1faee"), hex("#95d5b2"));
    auto word = text(c, "Windsong", Point(W / 2, H / 2 + 8), {"DancingScript-Bold", 86, hex("#1b4332")}, "Text");
    hueAdjust(word);
    // The tagline has no name, so it is not one of the objects the preset exposes and stays as
    // drawn.
    text(c, "TEA  HOUSE", Point(W / 2, 104), {"Lato-Regular", 14, hex("#2d6a4f"), 8}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> lights()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#10002b"), "Background");
    linearGradient(background, hex("#000000"), hex("#3c096c"), 90);
    auto word = text(c, "neon nights", Point(W / 2, H / 2), {"Comfortaa-Bold", 58, hex("#ff5ecf")}, "Text");
    linearGradient(word, hex("#ff5ecf"), hex("#4cc9f0"), 0);
    // The glow repeats the first colour of the word's gradient; change the two together to keep
    // them matched.
    glow(word, hex("#ff5ecf"), 14, 0.8f);
    return document;
}

std::shared_ptr<MNDocument> warning()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    // This background is created without a name, so the yellow is fixed, and the exclamation mark
    // below can rely on the same yellow to look cut out of the triangle.
    rect(c, whole(), hex("#ffd60a"));
    // Hazard stripes along the bottom edge, 20 wide on a repeat of 40, each leaning 24 to the
    // right over a height of 24, which is 45 degrees. The loop has to begin below zero because of
    // the lean: stripe -1 runs from x = -40 at the bottom to x = 4 at the top and fills the left
    // corner. At the other end, stripe 11 is the last to touch the canvas, crossing x = 480 near
    // its top.
    for (int i = -2; i < 16; ++i)
        polygon(c, {Point(i * 40, 0), Point(i * 40 + 20, 0), Point(i * 40 + 44, 24), Point(i * 40 + 24, 24)}, hex("#1d1d1d"));
    triangle(c, Rect(W / 2 - 70, 176, 140, 122), hex("#1d1d1d"), 0, 0, "Logo");
    text(c, "!", Point(W / 2, 220), {"LeagueSpartan-Black", 64, hex("#ffd60a")}, nullptr);
    text(c, "HIGH VOLTAGE", Point(W / 2, 112), {"BebasNeueBold", 62, hex("#1d1d1d"), 3}, "Text");
    return document;
}

std::shared_ptr<MNDocument> future()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#05070d"), "Background");
    // Grid lines every 40 points. Both sides are multiples of 40 (12 x 40 = 480 and 9 x 40 = 360),
    // so the cells are square, and stopping at 11 and 8 lines leaves out those that would lie on
    // the canvas edges.
    for (int i = 1; i < 12; ++i)
        rect(c, Rect(i * 40, 0, 1, H), hex("#12324a"));
    for (int i = 1; i < 9; ++i)
        rect(c, Rect(0, i * 40, W, 1), hex("#12324a"));
    text(c, "FUTURE", Point(W / 2, H / 2 + 6), {"Play-Bold", 88, hex("#00f5d4"), 10}, "Text");
    text(c, "LABS", Point(W / 2, 112), {"Play", 18, hex("#9b5de5"), 12}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> stitchesLogo()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    // The patch covers 420 x 260 points and leaves the canvas bare around it. The stitch frame
    // below lies 14 points inside it on every side, written as separate numbers, so resizing the
    // patch means adjusting both.
    auto background = rect(c, Rect(30, 50, W - 60, H - 100), hex("#2f5d8a"), "Background", 26);
    linearGradient(background, hex("#3d6f9e"), hex("#234b70"), 90);
    hueAdjust(background);
    stitches(c, Rect(44, 64, W - 88, H - 128), hex("#f4d58d"));
    text(c, "Handmade", Point(W / 2, H / 2), {"KaushanScript-Regular", 66, hex("#f4d58d")}, "Text");
    return document;
}

std::shared_ptr<MNDocument> stitches2()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = ellipse(c, Rect(W / 2 - 150, 30, 300, 300), hex("#8c5a3c"), "Background");
    hueAdjust(background);
    // The stitches form a square inside a round patch. Half the square's side is 104, which puts
    // its corners about 147 points from the centre, just within the circle's radius of 150. A
    // larger square would push the corner stitches off the leather.
    stitches(c, Rect(W / 2 - 104, 76, 208, 208), hex("#f2e3c6"));
    auto word = text(c, "CRAFT", Point(W / 2, 196), {"LeagueSpartan-Bold", 50, hex("#f2e3c6"), 6}, "Text");
    hueAdjust(word);
    text(c, "LEATHER GOODS", Point(W / 2, 150), {"LeagueSpartan-Medium", 12, hex("#f2e3c6"), 4}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> rising()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#370617"), "Background");
    linearGradient(background, hex("#6a040f"), hex("#03071e"), 90);
    // The two discs share the centre (370, 180). The outer one has a radius of 140 and reaches x =
    // 510, so its right edge is cropped by the canvas.
    auto outer = ellipse(c, Rect(230, 40, 280, 280), hex("#e85d04"), "Outer");
    linearGradient(outer, hex("#dc2f02"), hex("#f48c06"), 90);
    auto inner = ellipse(c, Rect(290, 100, 160, 160), hex("#ffba08"), "Inner");
    linearGradient(inner, hex("#faa307"), hex("#fff3b0"), 90);
    // A box with left alignment holds the word's left edge at x = 30, whatever text is entered.
    // The box ends at x = 290, exactly where the inner disc begins.
    textBox(c, "RISING", Rect(30, 150, 260, 70), {"LeagueSpartan-Black", 62, kWhite, 4}, Align::Left, "Text");
    textBox(c, "MORNING RADIO", Rect(34, 120, 240, 24), {"Lato-Bold", 13, hex("#ffba08"), 5}, Align::Left, nullptr);
    return document;
}

std::shared_ptr<MNDocument> glowClipart()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#0d1b2a"), "Background");
    auto halo = ring(c, Rect(W / 2 - 110, H / 2 - 110, 220, 220), hex("#48cae4"), 6, "Glow");
    hdrGlow(halo, 12, 0.5f, 4);
    // These bars fill x 40 to 130 and stop at the left edge of the ring's frame. They form one
    // group under one name, so the three are changed together.
    bars(c, Rect(40, H / 2 - 24, 90, 48), 3, 4, hex("#90e0ef"), "Lines");
    libraryClipart(c, "Stars", "Starburst", Rect(W / 2 - 62, H / 2 - 62, 124, 124), hex("#caf0f8"), "Clipart");
    // The right-hand bars mirror the left group by hand. For the left, bars() works out y = 200,
    // 178 and 156 with a corner radius of 2; the same values are written out here. They are
    // unnamed single rectangles, so a change to the left group's defaults must be repeated in all
    // three lines.
    rect(c, Rect(W - 130, H / 2 - 24, 90, 4), hex("#90e0ef"), nullptr, 2);
    rect(c, Rect(W - 130, H / 2 - 2, 90, 4), hex("#90e0ef"), nullptr, 2);
    rect(c, Rect(W - 130, H / 2 + 20, 90, 4), hex("#90e0ef"), nullptr, 2);
    return document;
}

std::shared_ptr<MNDocument> light()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#1b263b"), "Background");
    linearGradient(background, hex("#0d1321"), hex("#3e5c76"), 90);
    auto word = text(c, "Lumina", Point(W / 2, H / 2 + 6), {"Comfortaa-Bold", 80, hex("#fdf0d5")}, "Text");
    // The glow takes two colours of its own, separate from the word's plain fill, so changing the
    // fill here leaves the glow colours as they are.
    gradientGlow(word, hex("#ffd166"), hex("#ef476f"), 22);
    return document;
}

std::shared_ptr<MNDocument> penguin()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#caf0f8"), "Background");
    linearGradient(background, hex("#ffffff"), hex("#90e0ef"), 90);
    libraryClipart(c, "Badges", "Shield", Rect(W / 2 - 56, 176, 112, 130), hex("#023e8a"), "Clipart");
    // The two lines flank the word symmetrically, at x 40 to 120 and 360 to 440, leaving 240
    // points between them for the lettering. Their radius of 2.5 is half their height of 5, which
    // gives round ends.
    rect(c, Rect(40, 128, 80, 5), hex("#0077b6"), "Line 1", 2.5);
    rect(c, Rect(W - 120, 128, 80, 5), hex("#0077b6"), "Line 2", 2.5);
    text(c, "ICEBERG", Point(W / 2, 130), {"Roboto-Black", 40, hex("#03045e"), 5}, "Text");
    text(c, "OUTFITTERS", Point(W / 2, 88), {"Roboto-Medium", 13, hex("#0077b6"), 7}, nullptr);
    return document;
}

std::shared_ptr<MNDocument> flash()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#9d0208"), "Background");
    radialGradient(background, hex("#e5383b"), hex("#660708"));
    // The lightning bolt is one outline whose points must stay in this order: down from the top
    // tip to the left shoulder, in to the notch at (236, 176), down to the lower tip, then back up
    // the right side through (244, 214). It is created before the word, so the lettering crosses
    // in front of it, and it has no name.
    polygon(c, {Point(258, 330), Point(180, 176), Point(236, 176), Point(204, 40), Point(300, 214), Point(244, 214)}, hex("#ffba08"));
    auto word = text(c, "FLASH", Point(W / 2, 180), {"BebasNeueBold", 120, hex("#fff3b0"), 8}, "Text");
    hueAdjust(word);
    shadow(word, 4, -4, 0.6f);
    return document;
}

std::shared_ptr<MNDocument> metal()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#1c1c1e"), "Background");
    // The word's gradient, hue adjustment and glow all sit on this one object, so the plain
    // background is untouched by them. The grey passed with the text is only its starting fill;
    // the gradient is set straight after.
    auto word = text(c, "METAL", Point(W / 2, H / 2 + 4), {"LeagueSpartan-Black", 104, hex("#aab4c0"), 6}, "Text");
    linearGradient(word, hex("#5c677d"), hex("#e9ecef"), 90);
    hueAdjust(word);
    hdrGlow(word, 10, 0.5f, 3);
    return document;
}

std::shared_ptr<MNDocument> burn()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    auto background = rect(c, whole(), hex("#1a0500"), "Background");
    radialGradient(background, hex("#4a1204"), hex("#0a0200"));
    auto word = text(c, "BURN", Point(W / 2, H / 2 + 6), {"LeagueSpartan-Black", 120, hex("#ff7b00"), 8}, "Text");
    linearGradient(word, hex("#d00000"), hex("#ffba08"), 90);
    hueAdjust(word);
    // The glow's orange is given separately from the red-to-yellow gradient, so recolouring the
    // letters in this function does not recolour the glow.
    glow(word, hex("#ff5400"), 18, 0.9f);
    return document;
}

std::shared_ptr<MNDocument> cracks()
{
    auto document = logoDocument();
    auto c = canvasOf(document);
    rect(c, whole(), hex("#e9e4dc"));
    text(c, "CRACKED", Point(W / 2, H / 2 + 4), {"CabinSketch-Bold", 86, hex("#2b2b2b"), 4}, "Text");
    // Two thin four-point slivers serve as cracks. They lie above the word at the upper left (y
    // 236 to 306) and below it at the lower right (y 20 to 76), running downward to the right and
    // upward to the right.
    polygon(c, {Point(60, 300), Point(150, 236), Point(156, 240), Point(66, 306)}, hex("#b8b0a4"));
    polygon(c, {Point(330, 70), Point(420, 20), Point(424, 26), Point(336, 76)}, hex("#b8b0a4"));
    text(c, "STREET  WEAR", Point(W / 2, 104), {"Lato-Bold", 14, hex("#6b6459"), 8}, nullptr);
    return document;
}

} // namespace

std::vector<ConfigurablePresetDesign> logoPresetDesigns()
{
    // Each row holds a title, the name of a preset class and the function that draws it. The
    // functions are listed without being called, so building this table creates no documents.
    // Class names are plain strings the compiler cannot check against real classes, and they do
    // not always follow the title: "Penguin" goes with a name containing "PenguinClipartLogo". A
    // new design needs both its function above and a row here.
    return {
        {"Beams Logo", "MNBeamsLogoConfigurableObjectsContainerPreset", beams},
        {"Extrude", "MNExtrudeLogoConfigurableObjectsContainerPreset", extrude},
        {"Circle Clipart Logo", "MNCircleClipartLogoConfigurableObjectsContainerPreset", circleClipartLogo},
        {"Brushstroke", "MNBrushstrokeConfigurableObjectsContainerPreset", brushstroke},
        {"Records", "MNRecordsConfigurableObjectsContainerPreset", records},
        {"Startup", "MNStartupClipartLogoConfigurableObjectsContainerPreset", startup},
        {"Golden", "MNGoldenConfigurableObjectsContainerPreset", golden},
        {"Hotel", "MNHotelClipartLogoConfigurableObjectsContainerPreset", hotel},
        {"Windsong", "MNWindsongConfigurableObjectsContainerPreset", windsong},
        {"Lights", "MNLightsConfigurableObjectsContainerPreset", lights},
        {"Warning", "MNWarningConfigurableObjectsContainerPreset", warning},
        {"Future", "MNFutureConfigurableObjectsContainerPreset", future},
        {"Stitches", "MNStitchesConfigurableObjectsContainerPreset", stitchesLogo},
        {"Stitches 2", "MNStitches2ConfigurableObjectsContainerPreset", stitches2},
        {"Rising", "MNRisingConfigurableObjectsContainerPreset", rising},
        {"Glow Clipart", "MNGlowClipartLogoConfigurableObjectsContainerPreset", glowClipart},
        {"Light", "MNLightConfigurableObjectsContainerPreset", light},
        {"Penguin", "MNPenguinClipartLogoConfigurableObjectsContainerPreset", penguin},
        {"Flash", "MNFlashConfigurableObjectsContainerPreset", flash},
        {"Metal", "MNMetalConfigurableObjectsContainerPreset", metal},
        {"Burn", "MNBurnConfigurableObjectsContainerPreset", burn},
        {"Cracks", "MNCracksConfigurableObjectsContainerPreset", cracks},
    };
}
