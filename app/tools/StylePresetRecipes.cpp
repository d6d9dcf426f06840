// The built-in style presets, category by category. Sizes are for the 100-point object the
// presets panel previews on; colours are chosen to look finished on their own, since these are
// the looks a person who cannot design clicks first.

#include "app/tools/StylePresetWorkbench.h"

#include "core/model/MNBaseFilter.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNLenseFlareStreakLayer.h"

namespace stylepresets {

namespace {

using W = Workbench;
using F = std::shared_ptr<MNBaseFilter>;

// --- Small pieces several presets share --------------------------------------------------------

F fill(W& w, platform::Color color)
{
    // The pattern that the helpers below follow: add the filter to the workbench, then set its
    // properties by name. The names are strings, so a misspelt one still compiles.
    auto f = w.add("MNFillWithColorFilter");
    w.setColor(f, "colorHandle", color);
    return f;
}

// A linear gradient from the top (first stop) to the bottom, or at `angle` degrees.
F linear(W& w, const std::vector<Stop>& stops, double angle = 90)
{
    // `stops` pairs a position from 0 to 1 with a colour. The default of 90 runs from top to
    // bottom; 0 turns the gradient sideways.
    auto f = w.add("MNFillWithGradientFilter");
    w.setGradient(f, stops);
    w.set(f, "direction", angle);
    return f;
}

// Centre and radius are relative values, not points, so the gradient keeps its proportions when
// the object is resized.
F radial(W& w, const std::vector<Stop>& stops, platform::Point center = {0, 0}, double radius = 1)
{
    auto f = w.add("MNFillWithRadialGradientFilter");
    w.setGradient(f, stops);
    w.setPoint(f, "centerRelativePoint", center);
    w.set(f, "relativeRadius", radius);
    return f;
}

// The numbers come in the order radius, x, y, opacity: shadow(w, 2, 0, 4, 0.35) is a blur of 2, no
// sideways shift, a shift of 4 along y and 35 percent strength. A radius of 0 gives a hard edge,
// as in "Hard Shadow".
F shadow(W& w, double radius, double x, double y, double opacity, platform::Color color = rgb(0, 0, 0))
{
    auto f = w.add("MNShadowFilter");
    w.set(f, "radius", radius);
    w.set(f, "xOffset", x);
    w.set(f, "yOffset", y);
    w.set(f, "opacity", opacity);
    w.setColor(f, "colorHandle", color);
    return f;
}

// The blend mode is an integer property and goes through setInt, while radius and opacity go
// through set.
F glow(W& w, platform::Color color, double radius, double opacity = 1, std::int64_t blendMode = 0)
{
    auto f = w.add("MNGlowFilter");
    w.setColor(f, "colorHandle", color);
    w.set(f, "radius", radius);
    w.set(f, "opacity", opacity);
    w.setInt(f, "blendMode", blendMode);
    return f;
}

// The opacity is passed on without a limit; "Inner Light" uses 1.3 for a stronger light.
F innerGlow(W& w, platform::Color color, double radius, double opacity = 1)
{
    auto f = w.add("MNInnerGlowFilter");
    w.setColor(f, "colorHandle", color);
    w.set(f, "radius", radius);
    w.set(f, "opacity", opacity);
    return f;
}

// Takes its numbers in the same order as shadow, but the shade falls inside the shape, which makes
// it look sunk in.
F innerShadow(W& w, double radius, double x, double y, double opacity, platform::Color color = rgb(0, 0, 0))
{
    auto f = w.add("MNInnerShadowFilter");
    w.set(f, "radius", radius);
    w.set(f, "xOffset", x);
    w.set(f, "yOffset", y);
    w.set(f, "opacity", opacity);
    w.setColor(f, "colorHandle", color);
    return f;
}

// type 0 centred on the outline, 1 inside, 2 outside.
F border(W& w, platform::Color color, double width, std::int64_t type = 2, double opacity = 1, double innerRadius = 0)
{
    // `width` is stored as the radius, counted from the outline, and `innerRadius` is where the
    // colour begins. The visible band is therefore their difference: a width of 5 with an inner
    // radius of 2.5 paints from 2.5 to 5. This lets several borders sit side by side.
    auto f = w.add("MNColorBorderFilter");
    w.setColor(f, "colorHandle", color);
    w.set(f, "radius", width);
    w.setInt(f, "type", type);
    w.set(f, "opacity", opacity);
    w.set(f, "innerRadius", innerRadius);
    return f;
}

// The gradient counterpart of border, with the same meaning of `type`. It takes neither an opacity
// nor an inner radius, so it cannot be stacked into rings the way border can.
F gradientBorder(W& w, const std::vector<Stop>& stops, double width, std::int64_t type = 2, double angle = 90)
{
    auto f = w.add("MNGradientBorderFilter");
    w.setGradient(f, stops);
    w.set(f, "radius", width);
    w.setInt(f, "type", type);
    w.set(f, "direction", angle);
    return f;
}

// The two colours are the lit and the shaded side of the edge, in that order; swapped, the shape
// would look pressed in. The recipes here vary the colours, the radius and the height of the light
// and leave the angle at 225, so their bevels are lit from one side.
F innerBevel(W& w, double radius, platform::Color light, platform::Color dark, double lightHeight = 0.5,
             double angle = 225, std::int64_t type = 0)
{
    auto f = w.add("MNInnerBevelFilter");
    w.set(f, "radius", radius);
    w.setColor(f, "lightColorHandle", light);
    w.setColor(f, "shadowColorHandle", dark);
    w.set(f, "lightHeight", lightHeight);
    w.set(f, "lightAngle", angle);
    w.setInt(f, "bevelType", type);
    return f;
}

// Shared base of metal, plastic and glass, which differ in their lights and default radius.
// "Chrome Rim" calls setMaterial itself because it puts a material on a border filter.
F material(W& w, platform::Color background, const std::vector<Light>& lights, double radius = 0.6)
{
    auto f = w.add("MNShadedMaterialFilter");
    w.setMaterial(f, background, lights);
    w.set(f, "radius", radius);
    return f;
}

// Metals: the body colour where nothing shines, a key light that warms faces turned to the
// upper left, a hard white spot where an edge catches it, and a coloured rim low right. Flat
// faces stay close to the body: the look lives in the rounded edges.
F metal(W& w, platform::Color body, platform::Color key, platform::Color rim, double radius = 0.6)
{
    // The first three numbers of a light are its direction, with a length close to 1: for the key
    // light 0.25 + 0.25 + 0.50 is about 1. Negative x and y point to the upper left. After the
    // colour come the strength and the tightness of the spot: 0.6 spreads the key light wide, 5.0
    // makes the white one small and hard. Keep a new light's direction near length 1, or its
    // strength changes as well.
    return material(w, body,
                    {{-0.5, -0.5, 0.71, key, 0.9, 0.6},
                     {-0.4, -0.45, 0.8, rgb(1, 1, 1), 1.0, 5.0},
                     {0.6, 0.5, 0.62, rim, 0.65, 1.0}},
                    radius);
}

// Glossy plastic: the body lit broadly, one sharp white highlight at the upper left.
F plastic(W& w, platform::Color body, platform::Color lit, double radius = 0.55)
{
    // The third light comes from the opposite corner in the `lit` colour at about a third of the
    // strength, which keeps the far side from sinking into the plain body colour. The white spot
    // is tighter than that of metal, 6.0 against 5.0.
    return material(w, body,
                    {{-0.4, -0.5, 0.77, lit, 1.0, 0.25},
                     {-0.45, -0.55, 0.7, rgb(1, 1, 1), 0.95, 6.0},
                     {0.5, 0.55, 0.67, lit, 0.35, 0.8}},
                    radius);
}

// Glass: a body one sees through, light caught in the edges facing away from the light (as
// glass bends it), a sharp white reflection and a faint tint across the face.
F glass(W& w, platform::Color body, platform::Color tint, double radius = 0.7)
{
    // The first light points straight at the viewer, (0, 0, 1), and lays the tint across the flat
    // face. `body` needs an alpha below 1 for the object to be seen through; the recipes pass 0.5
    // or 0.55.
    return material(w, body,
                    {{0.0, 0.0, 1.0, tint, 0.55, 0.2, 0, 0.6},
                     {-0.5, -0.55, 0.67, rgb(1, 1, 1), 1.2, 3.0},
                     {0.55, 0.6, 0.58, tint, 0.9, 1.5, 0, 0.4}},
                    radius);
}

// Sets the three colours and nothing else, so the layer keeps its own sizes, counts and alphas.
void recolorLayer(W& w, const std::shared_ptr<MNLenseFlareStreakLayer>& layer, platform::Color inner, platform::Color middle,
                  platform::Color outer)
{
    w.setColor(layer, "innerColorHandle", inner);
    w.setColor(layer, "middleColorHandle", middle);
    w.setColor(layer, "outerColorHandle", outer);
}

// --- The categories --------------------------------------------------------------------------

void gradients(std::vector<Recipe>& r)
{
    // Fills the list at once, but the stored function runs later, after this lambda and gradients
    // have returned. The inner lambda therefore copies `stops` and `angle`; captured by reference
    // they would be gone by then.
    const auto plain = [&r](const char* title, std::vector<Stop> stops, double angle = 90) {
        // The fields are category, title, an optional identifier, the kind of object the preset is
        // made on, and the function that adds the filters. The category must be spelt as in
        // categoryFolders.
        r.push_back({"Gradients", title, std::nullopt, Base::Shape, [stops, angle](W& w) {
                         linear(w, stops, angle);
                         shadow(w, 1.5, 0, 3, 0.25);
                     }});
    };
    plain("Sunset", {{0, hex("#FFC04D")}, {0.55, hex("#FF6A5C")}, {1, hex("#C2185B")}});
    plain("Ocean", {{0, hex("#4DE3C1")}, {1, hex("#1A4F9C")}});
    plain("Berry", {{0, hex("#F26BFF")}, {1, hex("#7B2FD6")}});
    plain("Citrus", {{0, hex("#FFF35C")}, {1, hex("#2FCB53")}});
    plain("Peach", {{0, hex("#FFE3C7")}, {1, hex("#FF8F70")}});
    plain("Aurora", {{0, hex("#00C9FF")}, {1, hex("#92FE9D")}}, 45);
    // Six stops at equal steps of 0.2 give each colour the same share, and the angle of 0 lays
    // them side by side instead of one above the other.
    plain("Rainbow", {{0, hex("#9B3BFF")}, {0.2, hex("#3B8BFF")}, {0.4, hex("#3BD16F")}, {0.6, hex("#FFE53B")},
                      {0.8, hex("#FF9F1C")}, {1, hex("#FF3B3B")}}, 0);
    r.push_back({"Gradients", "Night Sky", std::nullopt, Base::Shape, [](W& w) {
                     linear(w, {{0, hex("#3A4D8F")}, {1, hex("#0E1330")}});
                     // Type 1 keeps the rim inside the outline, so the shape does not grow.
                     border(w, hex("#9FB3FF"), 1.2, 1, 0.7);
                 }});
    r.push_back({"Gradients", "Steel", std::nullopt, Base::Shape, [](W& w) {
                     // The stops at 0.45 and 0.55 are close together, so the tone drops quickly
                     // across the middle, like a horizon mirrored in polished metal; the last stop
                     // brightens again.
                     linear(w, {{0, hex("#F4F6F9")}, {0.45, hex("#A9B6C6")}, {0.55, hex("#7F8C9C")}, {1, hex("#D8DEE6")}});
                     border(w, hex("#5B6675"), 1, 1);
                 }});
    r.push_back({"Gradients", "Orb", std::nullopt, Base::Shape, [](W& w) {
                     // White gives way to blue within the first quarter of the radius, which
                     // leaves a small highlight. Its centre is moved off the middle, and the
                     // radius of 1.3 stretches the ramp because the far edge is now further away.
                     radial(w, {{0, hex("#FFFFFF")}, {0.25, hex("#7FC4FF")}, {1, hex("#123A8C")}}, {-0.35, 0.35}, 1.3);
                     shadow(w, 2, 0, 4, 0.3);
                 }});
}

void plasticPresets(std::vector<Recipe>& r)
{
    // The third field holds an identifier here, while most recipes pass std::nullopt. It is an
    // exact string: a single changed character makes it a different identifier.
    r.push_back({"Plastic", "Plastic", "91F796E8-2438-4E60-8704-4059C3A310CA-80581-0001F10CD9C52ABD", Base::Shape, [](W& w) {
                     plastic(w, hex("#8A0C12"), hex("#FF3B3B"));
                     shadow(w, 2, 0, 4, 0.35);
                 }});
    r.push_back({"Plastic", "Plastic2", "DD028EBA-E68D-41F1-A8E1-9426DEB9CFC3-73322-0001DF0FF90ACF23", Base::Shape, [](W& w) {
                     plastic(w, hex("#0B2F7A"), hex("#3D8BFF"));
                     glow(w, hex("#5AA9FF"), 6, 0.5);
                 }});
    // The inner lambda copies the two pointers, not the text, and calls hex when the recipe runs.
    // That works because the callers pass string literals, which live as long as the program; a
    // pointer into a temporary string would dangle by then.
    const auto glossy = [&r](const char* title, const char* body, const char* lit) {
        r.push_back({"Plastic", title, std::nullopt, Base::Shape, [body, lit](W& w) {
                         plastic(w, hex(body), hex(lit));
                         shadow(w, 2, 0, 4, 0.3);
                     }});
    };
    glossy("Green Gum", "#0D5A1E", "#3FD66A");
    glossy("Yellow Toy", "#8A5A00", "#FFD23F");
    glossy("Pink Candy", "#7A0F4A", "#FF5FB4");
    glossy("Black Gloss", "#050607", "#3A3F47");
    r.push_back({"Plastic", "White Ceramic", std::nullopt, Base::Shape, [](W& w) {
                     // The body is grey although the look is white: white is the light, and
                     // against a white body its highlights could not be seen.
                     plastic(w, hex("#9AA3AE"), hex("#FFFFFF"), 0.5);
                     shadow(w, 2.5, 0, 5, 0.3);
                 }});
}

void glassPresets(std::vector<Recipe>& r)
{
    r.push_back({"Glass", "Glass", "75FD9A5F-FC8C-45DE-98EE-667053EFB758-52995-000132FA21F07A2C", Base::Shape, [](W& w) {
                     // Four layers build the glass: the shaded, half transparent body, a white
                     // light along the inside of the edge, a thin bright line inside the outline
                     // and a soft blue glow round it.
                     glass(w, rgb(0.02, 0.22, 0.45, 0.5), hex("#7FD8FF"));
                     innerGlow(w, rgb(1, 1, 1), 3, 0.6);
                     border(w, rgb(0.85, 0.95, 1, 0.9), 1, 1, 0.8);
                     glow(w, hex("#4FC3FF"), 5, 0.45);
                 }});
    r.push_back({"Glass", "Glass2", "FAB02C69-B9D4-4F58-BEB6-16FC97047792-11489-0000053FE9FF19DE", Base::Shape, [](W& w) {
                     glass(w, rgb(0.0, 0.3, 0.26, 0.5), hex("#6FFFE0"), 0.8);
                     innerGlow(w, rgb(0.8, 1, 0.95), 4, 0.6);
                     // The shadow is a dark green, not black, so it agrees with the tint of the
                     // body.
                     shadow(w, 3, 0, 5, 0.35, hex("#00382F"));
                 }});
    r.push_back({"Glass", "Ruby Glass", std::nullopt, Base::Shape, [](W& w) {
                     // Ruby, emerald and smoked glass share one build: a dark body with alpha
                     // 0.55, a bright tint of the same hue, and a pale line of 0.8 inside the
                     // edge. Another colour of glass needs these three values changed together.
                     glass(w, rgb(0.45, 0.0, 0.08, 0.55), hex("#FF5A78"));
                     border(w, rgb(1, 0.8, 0.85, 0.9), 0.8, 1, 0.7);
                 }});
    r.push_back({"Glass", "Emerald Glass", std::nullopt, Base::Shape, [](W& w) {
                     glass(w, rgb(0.0, 0.35, 0.12, 0.55), hex("#5CFF8E"));
                     border(w, rgb(0.8, 1, 0.85, 0.9), 0.8, 1, 0.7);
                 }});
    r.push_back({"Glass", "Smoked Glass", std::nullopt, Base::Shape, [](W& w) {
                     glass(w, rgb(0.05, 0.05, 0.07, 0.55), hex("#B0B8C8"));
                     border(w, rgb(1, 1, 1, 0.6), 0.8, 1, 0.6);
                     shadow(w, 3, 0, 5, 0.3);
                 }});
    r.push_back({"Glass", "Milky Glass", std::nullopt, Base::Shape, [](W& w) {
                     // No shaded material here: a flat, half transparent white with a strong inner
                     // glow looks cloudy, where the lights of glass would give clear reflections.
                     fill(w, rgb(0.92, 0.96, 1, 0.5));
                     innerGlow(w, rgb(1, 1, 1), 3, 0.8);
                     border(w, rgb(1, 1, 1, 0.9), 1, 1, 0.9);
                     shadow(w, 4, 0, 4, 0.35, hex("#2A3A55"));
                 }});
}

void complexPresets(std::vector<Recipe>& r)
{
    r.push_back({"Complex", "Gold", "294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB", Base::Shape, [](W& w) {
                     // The metals differ in three colours: the body in shade, the key light and
                     // the rim. The shadow is a very dark shade of the same hue; "Silver" leaves
                     // it at the default black, which suits a neutral metal.
                     metal(w, hex("#9A6A12"), hex("#FFD36A"), hex("#FF9A1A"));
                     shadow(w, 2, 0, 3, 0.35, hex("#2A1700"));
                 }});
    r.push_back({"Complex", "Bronze", "8B035F75-13FB-4001-BCB4-E3062B187307-32730-00004137A1134914", Base::Shape, [](W& w) {
                     metal(w, hex("#6E3C17"), hex("#F0A868"), hex("#B0602A"));
                     shadow(w, 2, 0, 3, 0.35, hex("#1E0C02"));
                 }});
    r.push_back({"Complex", "Silver", std::nullopt, Base::Shape, [](W& w) {
                     metal(w, hex("#707A86"), hex("#F2F5F9"), hex("#9AA8BA"));
                     shadow(w, 2, 0, 3, 0.35);
                 }});
    r.push_back({"Complex", "Copper", std::nullopt, Base::Shape, [](W& w) {
                     metal(w, hex("#8A3A1A"), hex("#FFA577"), hex("#D0502A"));
                     shadow(w, 2, 0, 3, 0.35, hex("#200800"));
                 }});
    r.push_back({"Complex", "Rose Gold", std::nullopt, Base::Shape, [](W& w) {
                     metal(w, hex("#B07068"), hex("#FFD6CB"), hex("#E8908A"));
                     shadow(w, 2, 0, 3, 0.3, hex("#3A1212"));
                 }});
    r.push_back({"Complex", "Wood", "FDD03FA8-77FA-48A4-AD55-9B366CAB3959-38802-000042729452EA8F", Base::Shape, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     // The index comes first because it selects the pattern; objectFor then
                     // fetches that pattern, and the settings below go to it, not to the filter.
                     // Index 9 also serves "Marble Stone" and "Marmor", which differ from wood in
                     // their stops, frequency and bands.
                     w.setInt(f, "patternIndex", 9);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     // The browns go from dark to light and back to dark, which gives the grain a
                     // light middle between darker lines.
                     w.setGradient(pattern, {{0, hex("#5A3112")}, {0.35, hex("#8B5A2B")}, {0.6, hex("#B07A43")},
                                             {0.8, hex("#8B5A2B")}, {1, hex("#6A3C18")}});
                     w.set(pattern, "frequency", 2);
                     w.set(pattern, "bands", 8);
                     innerBevel(w, 0.3, rgb(1, 0.9, 0.75), hex("#2A1405"), 0.6);
                     shadow(w, 2, 0, 3, 0.4, hex("#1A0A00"));
                 }});
    r.push_back({"Complex", "Marble Stone", std::nullopt, Base::Shape, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     w.setInt(f, "patternIndex", 9);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     // Three greys that rise evenly, with a single band, give soft clouds instead
                     // of the grain of "Wood", which uses 8 bands.
                     w.setGradient(pattern, {{0, hex("#6B6B70")}, {0.5, hex("#A3A3A8")}, {1, hex("#D6D6DA")}});
                     w.set(pattern, "frequency", 4);
                     w.set(pattern, "bands", 1);
                     innerBevel(w, 0.4, rgb(1, 1, 1), hex("#202024"), 0.55);
                     shadow(w, 2, 0, 3, 0.35);
                 }});
    r.push_back({"Complex", "RainbowBorders", "5C0B45F5-BC73-4DD1-ACA2-9C8515DF421B-13630-00000CCE173A443B", Base::Shape, [](W& w) {
                     fill(w, hex("#FFFFFF"));
                     const char* colors[] = {"#9B3BFF", "#3B8BFF", "#3BD16F", "#FFE53B", "#FF9F1C", "#FF3B3B"};
                     // `inner` is where the next ring begins. The first border covers 0 to 3, the
                     // second 3 to 6, and the sixth 15 to 18, so the finished object reaches 18
                     // points beyond its outline. Without the inner radius each wider border would
                     // also cover the area of the narrower ones.
                     double inner = 0;
                     for (const char* color : colors) {
                         // The arguments after the width are type 2 (outside), full opacity and
                         // the inner radius, which has to be written out in full because it comes
                         // last.
                         border(w, hex(color), inner + 3, 2, 1, inner);
                         inner += 3;
                     }
                 }});
}

void glowPresets(std::vector<Recipe>& r)
{
    r.push_back({"Glow", "Glow", "7E344CFC-5D36-4DAC-B495-8C292C5F951E-22403-0000A409C0E62FAA", Base::Shape, [](W& w) {
                     linear(w, {{0, hex("#FFF6C9")}, {1, hex("#FFC247")}});
                     innerGlow(w, rgb(1, 1, 1), 3, 0.9);
                     // Two glows work together: a wide orange one for the spill of light and a
                     // tight, paler one that keeps the edge bright. "Glow2" uses the same pair in
                     // blue.
                     glow(w, hex("#FF9A1F"), 10, 1);
                     glow(w, hex("#FFD76A"), 3, 0.8);
                 }});
    r.push_back({"Glow", "Glow2", "CFB571BC-ED1F-4702-A953-AADF41F9D7CD-22403-0000A401F362B9CA", Base::Shape, [](W& w) {
                     fill(w, hex("#E6FAFF"));
                     glow(w, hex("#009DFF"), 12, 1);
                     glow(w, hex("#8FE3FF"), 4, 1);
                 }});
    r.push_back({"Glow", "MagentaYellowGlow", "10569E57-27D2-47F0-8652-A3A77318F5DD-43068-00011622D1AD75F0", Base::Shape,
                 [](W& w) {
                     linear(w, {{0, hex("#FFE83B")}, {1, hex("#FF2BD0")}});
                     auto g = w.add("MNGradientGlowFilter");
                     // The same two stops as the fill, so the glow continues the colours of the
                     // shape; change both gradients together.
                     w.setGradient(g, {{0, hex("#FFE83B")}, {1, hex("#FF2BD0")}});
                     w.set(g, "radius", 10);
                     // An opacity above 1 strengthens the glow, which would otherwise look thin at
                     // this radius.
                     w.set(g, "opacity", 1.5);
                 }});
    r.push_back({"Glow", "Neon Pink", std::nullopt, Base::Shape, [](W& w) {
                     // A neon tube in three steps: a nearly white core, a saturated line inside
                     // the edge and a wide glow in a similar hue. A saturated fill would lose the
                     // look of a light source.
                     fill(w, hex("#FFE3F4"));
                     border(w, hex("#FF3FB0"), 2, 1);
                     glow(w, hex("#FF2A9D"), 9, 1);
                 }});
    r.push_back({"Glow", "Neon Green", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#EFFFE6"));
                     border(w, hex("#39FF14"), 2, 1);
                     glow(w, hex("#2BE00F"), 9, 1);
                 }});
    r.push_back({"Glow", "Moonlight", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#F4F8FF"));
                     glow(w, hex("#6F9FFF"), 14, 1);
                 }});
    r.push_back({"Glow", "Inner Light", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#5B2BC7"));
                     innerGlow(w, hex("#FFB8FF"), 8, 1.3);
                     shadow(w, 2, 0, 3, 0.3);
                 }});
    r.push_back({"Glow", "Ember", std::nullopt, Base::Shape, [](W& w) {
                     // The colours cool from pale yellow through orange to a dark red edge, so the
                     // middle seems to burn, and the glow added next spreads from the bright
                     // parts.
                     radial(w, {{0, hex("#FFF2A8")}, {0.5, hex("#FF8A1F")}, {1, hex("#B3200A")}});
                     auto h = w.add("MNHDRGlowFilter");
                     w.set(h, "radius", 8);
                     w.set(h, "strength", 1.5);
                 }});
}

void shadowPresets(std::vector<Recipe>& r)
{
    // Shared by most recipes below, which copy it into their lambdas; the local itself is gone
    // when they run.
    const platform::Color body = hex("#4A7BE0");
    r.push_back({"Shadows", "Soft Shadow", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     shadow(w, 3, 0, 5, 0.35);
                 }});
    r.push_back({"Shadows", "Hard Shadow", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     // Radius 0 leaves the edge of the shadow unblurred, and equal offsets of 5
                     // move it diagonally.
                     shadow(w, 0, 5, 5, 0.8, hex("#1B2A4A"));
                 }});
    r.push_back({"Shadows", "Lifted", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     // Two shadows suggest height: a wide, distant one for the lift and a small,
                     // close one that still ties the object to its ground. With the first alone it
                     // would seem to float.
                     shadow(w, 5, 0, 10, 0.3);
                     shadow(w, 1, 0, 2, 0.3);
                 }});
    r.push_back({"Shadows", "Colored Shadow", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#FF6A5C"));
                     shadow(w, 4, 0, 7, 0.6, hex("#FF2E63"));
                 }});
    r.push_back({"Shadows", "Long Shadow", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     auto f = w.add("MNFlatShadowFilter");
                     // With the 100-point preview object, a length of 40 is two fifths of its
                     // width.
                     w.set(f, "shadowLength", 40);
                     w.set(f, "opacity", 0.45);
                 }});
    r.push_back({"Shadows", "Floating", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     auto f = w.add("MNBottomShadowFilter");
                     // Just the opacity is set, as in "Perspective Shadow" below; the other
                     // properties keep the filter's own defaults, so a change of those defaults
                     // changes the look.
                     w.set(f, "opacity", 0.6);
                 }});
    r.push_back({"Shadows", "Perspective Shadow", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     auto f = w.add("MNPerspectiveShadowFilter");
                     w.set(f, "opacity", 0.5);
                 }});
    r.push_back({"Shadows", "Pressed", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#D9DEE6"));
                     // The shade is moved by 2 and 3, so it gathers along two sides, as if the
                     // edge stood above the face; the weak white glow lifts the rim again.
                     innerShadow(w, 3, 2, 3, 0.55);
                     innerGlow(w, rgb(1, 1, 1), 2, 0.4);
                 }});
    r.push_back({"Shadows", "Reflection", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     w.add("MNReflectionFilter");
                 }});
}

void borderPresets(std::vector<Recipe>& r)
{
    const platform::Color body = hex("#FFB02E");
    r.push_back({"Borders", "Outline", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     // Type 0 centres the line on the outline: of the 2 points, one lies inside
                     // the shape and one outside. "Bold Outline" uses type 2 and puts its full 5
                     // points outside.
                     border(w, hex("#2B2B2B"), 2, 0);
                 }});
    r.push_back({"Borders", "Bold Outline", std::nullopt, Base::Shape, [body](W& w) {
                     fill(w, body);
                     border(w, hex("#1E1E1E"), 5, 2);
                 }});
    r.push_back({"Borders", "Double Line", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#2F5DC2"));
                     border(w, hex("#FFFFFF"), 2.5, 2);
                     // The white covers 0 to 2.5, and this one covers 2.5 to 5 because its inner
                     // radius equals the width of the white. It repeats the fill colour, so the
                     // white reads as a line drawn within a larger shape.
                     border(w, hex("#2F5DC2"), 5, 2, 1, 2.5);
                 }});
    r.push_back({"Borders", "Sticker", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#FF4F6D"));
                     border(w, hex("#FFFFFF"), 6, 2);
                     shadow(w, 2.5, 0, 3, 0.35);
                 }});
    r.push_back({"Borders", "Gradient Rim", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#1C1F2B"));
                     // A width of 4, type 1 to stay inside the outline, and 45 degrees, so the two
                     // colours meet diagonally.
                     gradientBorder(w, {{0, hex("#FF5EDB")}, {1, hex("#5EC8FF")}}, 4, 1, 45);
                 }});
    r.push_back({"Borders", "Chrome Rim", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#3558B8"));
                     // The radius here is the width of the rim, not the 0.6 or so that material
                     // takes. The lights follow the scheme of metal: a broad one, a small white
                     // one and a weaker one from the lower right.
                     auto f = w.add("MNShadedBorderFilter");
                     w.set(f, "radius", 5);
                     w.setInt(f, "type", 2);
                     w.setMaterial(f, hex("#30363E"),
                                   {{-0.55, -0.55, 0.65, hex("#E8EEF5"), 1.0, 0.35},
                                    {-0.35, -0.45, 0.82, rgb(1, 1, 1), 1.0, 2.6},
                                    {0.6, 0.5, 0.6, hex("#7E8A9A"), 0.8, 0.6}});
                 }});
    r.push_back({"Borders", "Outline Only", std::nullopt, Base::Shape, [](W& w) {
                     // The fill has alpha 0, which leaves the inside empty, so just the centred
                     // line of 3 remains visible.
                     fill(w, rgb(1, 1, 1, 0));
                     border(w, hex("#2FB59A"), 3, 0);
                 }});
    r.push_back({"Borders", "Outer Ring", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#7A3CE0"));
                     // The inner radius of 3 leaves a gap between the shape and the ring, which
                     // runs from 3 to 6. Both use one colour and look like a single emblem.
                     border(w, hex("#7A3CE0"), 6, 2, 1, 3);
                 }});
}

void extrudePresets(std::vector<Recipe>& r)
{
    // `face` is the front; `light` and `dark` colour the sides of the block. To look solid, they
    // should be darker shades of the face, `dark` the deepest. The arguments must be string
    // literals, since just the pointers are kept until the recipe runs.
    const auto block = [&r](const char* title, const char* face, const char* light, const char* dark) {
        r.push_back({"Extrude", title, std::nullopt, Base::Shape, [face, light, dark](W& w) {
                         fill(w, hex(face));
                         auto f = w.add("MNColorExtrudeFilter");
                         w.setColor(f, "highlightColorHandle", hex(light));
                         w.setColor(f, "shadowColorHandle", hex(dark));
                         // Equal offsets send the depth off at 45 degrees. "Retro" uses 6 and 9,
                         // which makes it steeper.
                         w.set(f, "xOffset", 8);
                         w.set(f, "yOffset", 8);
                     }});
    };
    block("Red Block", "#FF4A3D", "#D12A1F", "#7A1008");
    block("Blue Block", "#4C8DFF", "#2A5FC7", "#0F2C6B");
    block("Stone Block", "#C9C4BA", "#9A9489", "#4E4A43");
    r.push_back({"Extrude", "Retro", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#FFD23F"));
                     border(w, hex("#3B1F0E"), 1.5, 0);
                     auto f = w.add("MNColorExtrudeFilter");
                     w.setColor(f, "highlightColorHandle", hex("#F2542D"));
                     w.setColor(f, "shadowColorHandle", hex("#8E1F10"));
                     w.set(f, "xOffset", 6);
                     w.set(f, "yOffset", 9);
                 }});
    r.push_back({"Extrude", "Gradient Depth", std::nullopt, Base::Shape, [](W& w) {
                     linear(w, {{0, hex("#7AF0FF")}, {1, hex("#2A9DF4")}});
                     auto f = w.add("MNGradientExtrudeFilter");
                     // One gradient shades the whole depth, where the colour version takes a
                     // separate highlight and shadow.
                     w.setGradient(f, {{0, hex("#1D5FA8")}, {1, hex("#0A1E3D")}});
                     w.set(f, "xOffset", 7);
                     w.set(f, "yOffset", 9);
                 }});
}

void generatorPresets(std::vector<Recipe>& r)
{
    r.push_back({"Generators", "Snow", "6E254250-AFFE-4040-BE38-DC9B89505676-7827-00000BF41D920E82", Base::Shape, [](W& w) {
                     // The blue body is dark enough for white snow to stand out on it.
                     linear(w, {{0, hex("#5C8FD6")}, {1, hex("#24487F")}});
                     auto s = w.add("MNSnowPathGeneratorFilter");
                     w.setInt(s, "plankMode", 2);
                     shadow(w, 2, 0, 3, 0.35);
                 }});
    r.push_back({"Generators", "Fire", "0719CF60-2DEC-46EB-B9A8-9DB99F0033BA-12039-00000CBF2B89DBC4", Base::Shape, [](W& w) {
                     linear(w, {{0, hex("#FFE066")}, {0.5, hex("#FF8A1F")}, {1, hex("#C21F0A")}});
                     auto f = w.add("MNFlamesFilter");
                     w.setColor(f, "color1Handle", hex("#FFD23F"));
                     w.setColor(f, "color2Handle", hex("#FF3D00"));
                     // An orange glow beyond the edge makes the flames seem to light up what is
                     // around them; at 0.6 it stays weaker than the flames.
                     glow(w, hex("#FF6A00"), 6, 0.6);
                 }});
    r.push_back({"Generators", "Stitches", "A1DA7B90-8A80-4F56-AA3F-ED2FDCB3B6D0-7827-00000C421D0485AD", Base::Shape, [](W& w) {
                     fill(w, hex("#8B4A22"));
                     innerBevel(w, 0.25, rgb(1, 0.85, 0.7), hex("#3A1A08"), 0.55);
                     auto f = w.add("MNEmbeddedDocumentBorderFilter");
                     // The border repeats a small document along the outline, here a dot in thread
                     // colour from the workbench, so the shape of a stitch comes from that
                     // document and not from this filter.
                     w.setObject(f, "embeddedDocument", w.dotDocument(hex("#F3DDB0")));
                     w.set(f, "size", 2.4);
                     w.set(f, "distance", 5.5);
                     w.set(f, "offset", -4.5);
                     // Both random parts are written as 0 so that the stitches come out equal in
                     // size and colour, as machine sewing does.
                     w.set(f, "sizeRandomness", 0);
                     w.set(f, "hueRandomness", 0);
                     shadow(w, 2, 0, 3, 0.35);
                 }});
    r.push_back({"Generators", "Paint", "D81BCD84-BE7D-436D-A688-516F834D90DF-7827-00000C7E6966FD9D", Base::Shape, [](W& w) {
                     fill(w, hex("#FF3D7F"));
                     auto f = w.add("MNSplatterEdgeSmearPathGenerationFilter");
                     // Two paint colours, both far from the pink of the fill, so the smears stay
                     // visible against it.
                     w.setColor(f, "primaryColorHandle", hex("#FFD23F"));
                     w.setColor(f, "secondaryColorHandle", hex("#3DC7FF"));
                 }});
    r.push_back({"Generators", "Marmor", "AE477FE1-0117-4584-870C-FF367F0D63C0-16662-00000D87A907A9F3", Base::Shape, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     w.setInt(f, "patternIndex", 9);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     // The dark stop at 0.5 sits between two equal light stops at 0.45 and 0.55,
                     // so it takes up a tenth of the ramp and appears as thin veins. Moving the
                     // light stops apart makes the veins wider.
                     w.setGradient(pattern, {{0, hex("#F5F3EF")}, {0.45, hex("#E4E0D8")}, {0.5, hex("#8E8A84")},
                                             {0.55, hex("#E4E0D8")}, {1, hex("#FBFAF7")}});
                     w.set(pattern, "frequency", 3);
                     w.set(pattern, "bands", 3);
                     innerBevel(w, 0.3, rgb(1, 1, 1), hex("#55524C"), 0.6);
                     shadow(w, 2, 0, 3, 0.3);
                 }});
    r.push_back({"Generators", "Grass", std::nullopt, Base::Shape, [](W& w) {
                     // The fill is the soil and the generator adds the blades in their own colour,
                     // so the two are set apart. "Sand" is built the same way.
                     fill(w, hex("#7A4A24"));
                     auto g = w.add("MNGrassPathGeneratorFilter");
                     w.setColor(g, "colorHandle", hex("#3FAE2A"));
                 }});
    r.push_back({"Generators", "Sand", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#3F7FBF"));
                     auto s = w.add("MNSandPathGeneratorFilter");
                     w.setColor(s, "colorHandle", hex("#E8C98A"));
                 }});
    r.push_back({"Generators", "Cracked", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#C9B79C"));
                     auto c = w.add("MNCracksPathGeneratorFilter");
                     w.setColor(c, "colorHandle", hex("#3A2E22"));
                 }});
    r.push_back({"Generators", "Perforated", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#2E3440"));
                     w.add("MNRegularHolesPathGeneratorFilter");
                     // The line has the colour of the fill, so it does not show as an outline of
                     // its own but keeps a solid edge of 1.5 inside the shape.
                     border(w, hex("#2E3440"), 1.5, 1);
                 }});
    r.push_back({"Generators", "Scanlines", std::nullopt, Base::Shape, [](W& w) {
                     linear(w, {{0, hex("#FF5EDB")}, {1, hex("#5E6BFF")}});
                     w.add("MNScanlinePathGeneratorFilter");
                 }});
    r.push_back({"Generators", "Circuit Mesh", std::nullopt, Base::Shape, [](W& w) {
                     fill(w, hex("#0E2A3B"));
                     auto m = w.add("MNColorMeshPathGeneratorFilter");
                     // The mesh and the contour take separate colours; the contour is the paler
                     // one, so the outline stays readable over the lines.
                     w.setColor(m, "meshColorHandle", hex("#39D5FF"));
                     w.setColor(m, "contourColorHandle", hex("#9BEFFF"));
                 }});
}

void backgroundPresets(std::vector<Recipe>& r)
{
    // For backgrounds, which are plain gradients from top to bottom; unlike `plain` in gradients
    // it adds no shadow. The stops are copied into the recipe.
    const auto sky = [&r](const char* title, std::vector<Stop> stops) {
        r.push_back({"Backgrounds", title, std::nullopt, Base::Background, [stops](W& w) { linear(w, stops); }});
    };
    sky("Blue Sky", {{0, hex("#2E6FD8")}, {1, hex("#BFE3FF")}});
    sky("Evening", {{0, hex("#2B1E5C")}, {0.6, hex("#C8507A")}, {1, hex("#FFB36B")}});
    sky("Mint Fresh", {{0, hex("#E0FFF4")}, {1, hex("#7BD8C0")}});
    sky("Slate", {{0, hex("#3B4452")}, {1, hex("#1B1F27")}});
    r.push_back({"Backgrounds", "Spotlight", std::nullopt, Base::Background, [](W& w) {
                     // The radius of 1.1 lets the ramp run on a little further, so the corners
                     // darken gradually. "Warm Light" also moves the centre and widens the radius
                     // to 1.3.
                     radial(w, {{0, hex("#5A6B8C")}, {1, hex("#0E121B")}}, {0, 0}, 1.1);
                 }});
    r.push_back({"Backgrounds", "Warm Light", std::nullopt, Base::Background, [](W& w) {
                     radial(w, {{0, hex("#FFF4DA")}, {1, hex("#E8A860")}}, {0, 0.3}, 1.3);
                 }});
    r.push_back({"Backgrounds", "Stripes", std::nullopt, Base::Background, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     // The names set below belong to the chosen pattern: this one has
                     // stripesColorHandle, index 2 has colorHandle and blur, index 8 has
                     // color1Handle and color2Handle. Changing an index means changing the
                     // property names with it.
                     w.setInt(f, "patternIndex", 7);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     w.setColor(pattern, "stripesColorHandle", hex("#FFE7A3"));
                     w.setColor(pattern, "backgroundColorHandle", hex("#FFD15C"));
                 }});
    r.push_back({"Backgrounds", "Polka Dots", std::nullopt, Base::Background, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     w.setInt(f, "patternIndex", 2);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     w.setColor(pattern, "colorHandle", hex("#FFFFFF"));
                     w.setColor(pattern, "backgroundColorHandle", hex("#FF8FB1"));
                     // No blur, so the dots have crisp edges.
                     w.set(pattern, "blur", 0);
                 }});
    r.push_back({"Backgrounds", "Paper", std::nullopt, Base::Background, [](W& w) {
                     auto f = w.add("MNFillWithGeneratedPatternFilter");
                     w.setInt(f, "patternIndex", 8);
                     auto pattern = w.objectFor(f, "generatedPattern");
                     w.setColor(pattern, "color1Handle", hex("#F4EFE4"));
                     w.setColor(pattern, "color2Handle", hex("#E6DDCB"));
                 }});
}

void imagePresets(std::vector<Recipe>& r)
{
    // The order is saturation, contrast, brightness. Saturation 0 removes the colour and 1.7
    // strengthens it; contrast works round 1 and brightness round 0, so "Faded" lowers the first
    // two and lifts the picture by 0.06.
    const auto controls = [&r](const char* title, double saturation, double contrast, double brightness) {
        r.push_back({"Images", title, std::nullopt, Base::Image, [=](W& w) {
                         auto f = w.add("MNColorControlFilter");
                         w.set(f, "saturation", saturation);
                         w.set(f, "contrast", contrast);
                         w.set(f, "brightness", brightness);
                     }});
    };
    controls("Black and White", 0, 1.15, 0);
    controls("Vivid", 1.7, 1.15, 0);
    controls("Faded", 0.55, 0.8, 0.06);
    // Replaces the tones of the picture by a gradient: stop 0 is the dark colour, stop 1 the light
    // one. Swapping the two arguments would turn the picture into a negative.
    const auto duotone = [&r](const char* title, const char* dark, const char* light) {
        r.push_back({"Images", title, std::nullopt, Base::Image, [=](W& w) {
                         auto f = w.add("MNColorReplaceGradientFilter");
                         w.setGradient(f, {{0, hex(dark)}, {1, hex(light)}});
                     }});
    };
    duotone("Sepia", "#3B2410", "#F2DFB8");
    duotone("Duotone", "#1B1F6B", "#FF8FB1");
    r.push_back({"Images", "Posterize", std::nullopt, Base::Image, [](W& w) {
                     auto f = w.add("MNPosterizeFilter");
                     // Few levels leave broad, flat areas of colour; a higher number comes closer
                     // to the untouched picture.
                     w.set(f, "levels", 4);
                 }});
    // Added without settings, like "Pixels" and "Page Curl", so the look rests on the defaults of
    // the filter.
    r.push_back({"Images", "Halftone", std::nullopt, Base::Image, [](W& w) { w.add("MNDotScreenFilter"); }});
    r.push_back({"Images", "Pixels", std::nullopt, Base::Image, [](W& w) { w.add("MNPixellateFilter"); }});
    r.push_back({"Images", "Hue Shift", std::nullopt, Base::Image, [](W& w) {
                     auto f = w.add("MNHueAdjustFilter");
                     w.set(f, "angle", 120);
                 }});
    r.push_back({"Images", "Page Curl", std::nullopt, Base::Image, [](W& w) { w.add("MNPageCurlFilter"); }});
    r.push_back({"Images", "Photo Print", std::nullopt, Base::Image, [](W& w) {
                     // Type 2 puts the white edge outside, so the paper margin covers nothing of
                     // the picture.
                     border(w, hex("#FFFFFF"), 5, 2);
                     shadow(w, 3, 0, 4, 0.4);
                 }});
}

void lensFlarePresets(std::vector<Recipe>& r)
{
    // Restyles the layers that the workbench's flare already has and adds none. `inner`, `middle`
    // and `outer` run from the core of the light outward, and the two numbers shape the rays of
    // the first layer.
    const auto flare = [&r](const char* title, platform::Color inner, platform::Color middle, platform::Color outer,
                            std::int64_t streaks, double thickness) {
        r.push_back({"Lens Flares", title, std::nullopt, Base::LensFlare, [=](W& w) {
                         const auto& layers = w.lensFlare()->streakLayers();
                         for (const auto& layer : layers)
                             recolorLayer(w, layer, inner, middle, outer);
                         // The settings below use the layers at index 0 and 1, so with fewer than
                         // two the recipe stops after recolouring instead of reading past the end.
                         if (layers.size() < 2)
                             return;
                         // Rays with a bright core, and a soft halo round them.
                         w.setInt(layers[0], "streakCount", streaks);
                         w.set(layers[0], "streakThickness", thickness);
                         w.set(layers[0], "streakAlpha", 0.9);
                         w.set(layers[0], "glowAlpha", 1.0);
                         // The first layer glows strongly but narrowly (1.0 at size 0.35), the
                         // second weakly but widely (0.5 at size 0.6). Together they give a bright
                         // centre that fades out slowly.
                         w.set(layers[0], "glowSize", 0.35);
                         w.setInt(layers[1], "type", 4);
                         w.set(layers[1], "radius", 0.3);
                         w.set(layers[1], "glowAlpha", 0.5);
                         w.set(layers[1], "glowSize", 0.6);
                     }});
    };
    // White in the core and a deeper hue further out imitate a light too bright to show its
    // colour. More rays go with thinner ones: 50 at 0.12 for "Magenta Burst" against 30 at 0.25
    // here, so they do not merge into a disc.
    flare("Warm Sun", hex("#FFFFFF"), hex("#FFB347"), hex("#FF4A1C"), 30, 0.25);
    flare("Blue Star", hex("#FFFFFF"), hex("#7FC8FF"), hex("#2A4DFF"), 40, 0.15);
    flare("Green Spark", hex("#FFFFFF"), hex("#9BFF7F"), hex("#12A84A"), 24, 0.3);
    flare("Magenta Burst", hex("#FFFFFF"), hex("#FF7FE1"), hex("#9B1CFF"), 50, 0.12);
    flare("Soft Light", hex("#FFFFFF"), hex("#FFF0C8"), hex("#FFC07A"), 14, 0.3);
}

} // namespace

// Pairs each category with its number. The names must equal the first field of the recipes letter
// by letter, since both are plain strings. The numbers run from 1 to 12 in the order in which
// allRecipes adds the categories, so a new category needs an entry here, a function above and a
// call below.
std::vector<std::pair<std::string, int>> categoryFolders()
{
    return {{"Gradients", 1}, {"Plastic", 2},     {"Glass", 3},        {"Complex", 4},
            {"Glow", 5},      {"Shadows", 6},     {"Borders", 7},      {"Extrude", 8},
            {"Generators", 9}, {"Backgrounds", 10}, {"Images", 11},    {"Lens Flares", 12}};
}

std::vector<Recipe> allRecipes()
{
    // Builds a new list on each call. The category functions just append descriptions; no filter
    // is created until a recipe's function is run with a workbench. The order of the calls is the
    // order of the list, and within a category the recipes keep the order in which they are
    // written.
    std::vector<Recipe> recipes;
    gradients(recipes);
    plasticPresets(recipes);
    glassPresets(recipes);
    complexPresets(recipes);
    glowPresets(recipes);
    shadowPresets(recipes);
    borderPresets(recipes);
    extrudePresets(recipes);
    generatorPresets(recipes);
    backgroundPresets(recipes);
    imagePresets(recipes);
    lensFlarePresets(recipes);
    return recipes;
}

} // namespace stylepresets
