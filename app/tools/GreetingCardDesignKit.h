#pragma once

// What the holiday and occasion cards share: two canvases of 504 x 360 points ("Front" and
// "Back", 7 x 5 inches), and the motifs they are decorated with, each one object (a group where
// it has parts) so that its editor changes it as a whole. The editing layers a card's table asks
// for (colour fills, gradients, hue adjustments, glows) are added by the writer's last step
// (ConfigurablePresetDocumentFinishing.h) where a design does not set them.

#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace greetingcard {

using namespace presetkit;
using platform::Color;
using platform::Point;
using platform::Rect;

inline constexpr double W = 504;
inline constexpr double H = 360;

inline std::shared_ptr<MNDocument> twoSidedCard()
{
    return documentWithCanvases(platform::Size(W, H), {"Front", "Back"});
}
inline Canvas front(const std::shared_ptr<MNDocument>& card)
{
    return card->objectsContainers()[0];
}
inline Canvas back(const std::shared_ptr<MNDocument>& card)
{
    return card->objectsContainers()[1];
}
inline Rect whole()
{
    return Rect(0, 0, W, H);
}
inline const Color kWhite = Color::rgb(1, 1, 1);

inline Object background(const Canvas& canvas, const Color& color, const char* name)
{
    return rect(canvas, whole(), color, name);
}

// A centred line or block of text across the card between the margins, its middle at `y`.
inline Object line(const Canvas& canvas, const std::string& string, double y, const Type& type, const char* name,
                   double margin = 40)
{
    const double height = type.size * 1.3 * (1 + std::count(string.begin(), string.end(), '\n')) * type.lineHeight + 6;
    return textBox(canvas, string, Rect(margin, y - height / 2, W - 2 * margin, height), type, Align::Center, name);
}

// Spots that look scattered but are the same at every run.
struct Scatter {
    std::uint32_t state;
    explicit Scatter(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
};

// `count` shapes made by `make` on frames of scattered spots of the area, sized between the
// bounds, as one group in the colour.
template <class Make>
Object scattered(const Canvas& canvas, const Color& color, int count, std::uint32_t seed, const Rect& area, double smallest,
                 double largest, const char* name, Make make)
{
    Scatter random(seed);
    std::vector<Object> members;
    for (int i = 0; i < count; ++i) {
        const double side = smallest + (largest - smallest) * random.next();
        const double x = area.origin.x + (area.size.width - side) * random.next();
        const double y = area.origin.y + (area.size.height - side) * random.next();
        members.push_back(make(Rect(x, y, side, side)));
    }
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

// Copies of a library clipart at scattered spots.
inline Object scatteredCliparts(const Canvas& canvas, const char* category, const char* file, const Color& color, int count,
                                std::uint32_t seed, const Rect& area, double smallest, double largest, const char* name)
{
    return scattered(canvas, color, count, seed, area, smallest, largest, name,
                     [&](const Rect& frame) -> Object { return libraryClipart(canvas, category, file, frame, color); });
}

// Discs at scattered spots.
inline Object scatteredDots(const Canvas& canvas, const Color& color, int count, std::uint32_t seed, const Rect& area,
                            double smallest, double largest, const char* name)
{
    return scattered(canvas, color, count, seed, area, smallest, largest, name,
                     [&](const Rect& frame) -> Object { return ellipse(canvas, frame, color); });
}

// Discs strung along a sagging line from `from` to `to`: fairy lights.
inline Object stringOfLights(const Canvas& canvas, Point from, Point to, double sag, int count, double side, const Color& color,
                             const char* name)
{
    std::vector<Object> members;
    for (int i = 0; i < count; ++i) {
        const double t = (i + 0.5) / count;
        const double x = from.x + (to.x - from.x) * t;
        const double y = from.y + (to.y - from.y) * t - sag * 4 * t * (1 - t);
        members.push_back(ellipse(canvas, Rect(x - side / 2, y - side / 2 - side * 0.6, side, side), color));
    }
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

// The line the lights hang from, as thin segments.
inline Object sagLine(const Canvas& canvas, Point from, Point to, double sag, const Color& color, const char* name)
{
    std::vector<platform::Point> upper, lower;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = from.x + (to.x - from.x) * t;
        const double y = from.y + (to.y - from.y) * t - sag * 4 * t * (1 - t);
        upper.push_back(Point(x, y + 0.8));
        lower.insert(lower.begin(), Point(x, y - 0.8));
    }
    upper.insert(upper.end(), lower.begin(), lower.end());
    return polygon(canvas, upper, color, name, 0);
}

// Triangular flags hanging from a line between the points, as one group.
inline Object bunting(const Canvas& canvas, Point from, Point to, int count, double depth, const Color& color, const char* name)
{
    std::vector<Object> members;
    for (int i = 0; i < count; ++i) {
        const double t0 = double(i) / count, t1 = double(i + 1) / count;
        const Point a(from.x + (to.x - from.x) * t0, from.y + (to.y - from.y) * t0);
        const Point b(from.x + (to.x - from.x) * t1, from.y + (to.y - from.y) * t1);
        members.push_back(polygon(canvas, {a, b, Point((a.x + b.x) / 2, (a.y + b.y) / 2 - depth)}, color));
    }
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

// A balloon: an oval, its knot and a thin string, as one group.
inline Object balloon(const Canvas& canvas, Point centre, double width, const Color& color, const char* name)
{
    const double height = width * 1.22;
    auto body = ellipse(canvas, Rect(centre.x - width / 2, centre.y - height / 2, width, height), color);
    auto knot = triangle(canvas, Rect(centre.x - width * 0.08, centre.y - height / 2 - width * 0.1, width * 0.16, width * 0.12), color);
    auto string = rect(canvas, Rect(centre.x - 0.5, centre.y - height / 2 - width * 1.2, 1, width * 1.12), color);
    auto made = group(canvas, {string, knot, body}, name);
    fill(made, color);
    return made;
}

// Slanted stripes over the area (each leaning `slant` points to the right at its top), as one
// group; the outermost may reach past the area's sides.
inline Object stripes(const Canvas& canvas, const Rect& area, double width, double gap, double slant, const Color& color,
                      const char* name)
{
    std::vector<Object> members;
    const double y0 = area.origin.y, y1 = y0 + area.size.height;
    for (double x = area.origin.x - slant; x < area.origin.x + area.size.width; x += width + gap)
        members.push_back(polygon(canvas, {Point(x, y0), Point(x + width, y0), Point(x + width + slant, y1), Point(x + slant, y1)},
                                  color, nullptr, 0));
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

// Horizontal bands of `height` every `pitch` points over the area, as one group.
inline Object bands(const Canvas& canvas, const Rect& area, double height, double pitch, const Color& color, const char* name)
{
    std::vector<Object> members;
    for (double y = area.origin.y; y + height <= area.origin.y + area.size.height + 0.01; y += pitch)
        members.push_back(rect(canvas, Rect(area.origin.x, y, area.size.width, height), color));
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

// A bat: wings of three scallops each and a small body, in a frame.
inline Object bat(const Canvas& canvas, const Rect& frame, const Color& color)
{
    const double x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    auto p = [&](double u, double v) { return Point(x + u * w, y + v * h); };
    return polygon(canvas,
                   {p(0.5, 0.35), p(0.42, 0.7), p(0.3, 0.75), p(0, 0.95), p(0.08, 0.6), p(0.16, 0.62), p(0.22, 0.42),
                    p(0.32, 0.5), p(0.4, 0.2), p(0.5, 0.35), p(0.6, 0.2), p(0.68, 0.5), p(0.78, 0.42), p(0.84, 0.62),
                    p(0.92, 0.6), p(1, 0.95), p(0.7, 0.75), p(0.58, 0.7)},
                   color, nullptr, 0);
}

inline Object bats(const Canvas& canvas, const std::vector<Rect>& frames, const Color& color, const char* name)
{
    std::vector<Object> members;
    for (const auto& frame : frames)
        members.push_back(bat(canvas, frame, color));
    auto made = group(canvas, members, name);
    fill(made, color);
    return made;
}

} // namespace greetingcard
