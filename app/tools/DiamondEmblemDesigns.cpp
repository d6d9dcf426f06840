// The seven diamond emblems: one layout of marked places (the name across the middle between two
// rules, a band with the tagline's room under it) dressed seven ways.

#include "app/tools/DiamondEmblemDesigns.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNShineObject.h"
#include "core/paths_text/MNPathObject.h"

#include <cmath>

namespace diamondemblems {

namespace {

using platform::Point;
using platform::Rect;
using resourcedrawing::Canvas;
using resourcedrawing::groupOf;
using resourcedrawing::kPi;
using resourcedrawing::shape;

constexpr double kWidth = 600, kHeight = 560;
const Point kCentre(300, 280);

// What varies between the emblems.
struct Dressing {
    // The diamond's half width and half height, and the stroke of its outline.
    double halfWidth, halfHeight;
    float stroke;
    // A second, finer outline inside at this inset (0: none); a dot under the bottom corner.
    double innerInset;
    bool cornerDots;
    // Rays: a sunburst behind the top corner, or a fan of lines above it.
    bool sunburst;
    int fanLines;
    // The band under the diamond: rounded ends, or a ribbon with notched ends.
    bool roundedBand, ribbon;
    // A crest: a small crown of three points over the diamond's top corner.
    bool crown;
};

std::shared_ptr<MNPathObject> polygon(const Canvas& canvas, const std::vector<Point>& points, int pathMode, float width)
{
    auto path = MNPathObject::create(canvas);
    canvas->addObject(path);
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto element = MNPathObjectPathElement::create(path);
        element->setType(i == 0 ? MNPathObjectPathElement::TypeStartClosedByLine : MNPathObjectPathElement::TypeLine);
        element->setRelativePosition(points[i]);
        path->addPathElement(element);
    }
    path->setPathMode(pathMode);
    path->setStrokeLineWidth(width);
    path->setLineJoin(0);
    return path;
}

std::vector<Point> diamondPoints(double halfWidth, double halfHeight)
{
    return {{kCentre.x, kCentre.y + halfHeight}, {kCentre.x + halfWidth, kCentre.y}, {kCentre.x, kCentre.y - halfHeight},
            {kCentre.x - halfWidth, kCentre.y}};
}

std::shared_ptr<MNLineObject> line(const Canvas& canvas, Point from, Point to, float width)
{
    auto object = std::make_shared<MNLineObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(object);
    object->setFromPoint(from);
    object->setToPoint(to);
    object->setWidth(width);
    object->setLineCap(1);
    return object;
}

void named(const std::shared_ptr<MNBaseObject>& object, const char* userName)
{
    object->setUserName(std::string(userName));
}

bool drawEmblem(const Canvas& canvas, const Dressing& dressing)
{
    // Behind everything: the rays.
    const double top = kCentre.y + dressing.halfHeight;
    std::shared_ptr<MNBaseObject> rays;
    if (dressing.sunburst) {
        auto shine = shape<MNShineObject>(canvas, Rect(kCentre.x - 70, top - 50, 140, 140));
        shine->setRays(20);
        shine->setRayToEmptyRatio(0.45);
        rays = shine;
    } else {
        MNBaseObjectList fan;
        for (int i = 0; i < dressing.fanLines; ++i) {
            const double degrees = 30 + 120.0 * i / (dressing.fanLines - 1);
            const double a = degrees * kPi / 180;
            fan.push_back(line(canvas, Point(kCentre.x + 26 * std::cos(a), top + 8 + 26 * std::sin(a)),
                               Point(kCentre.x + 58 * std::cos(a), top + 8 + 58 * std::sin(a)), 4));
        }
        rays = groupOf(canvas, fan);
    }
    named(rays, "rays");

    // The diamond, with its finer inner outline, corner dots and crown.
    MNBaseObjectList diamondParts {polygon(canvas, diamondPoints(dressing.halfWidth, dressing.halfHeight), 1, dressing.stroke)};
    if (dressing.innerInset > 0) {
        const double ratio = dressing.halfHeight / dressing.halfWidth;
        diamondParts.push_back(polygon(canvas,
                                       diamondPoints(dressing.halfWidth - dressing.innerInset,
                                                     dressing.halfHeight - dressing.innerInset * ratio),
                                       1, 2));
    }
    if (dressing.cornerDots)
        diamondParts.push_back(shape<MNEllipseObject>(canvas, Rect(kCentre.x - 9, kCentre.y - dressing.halfHeight - 30, 18, 18)));
    if (dressing.crown)
        diamondParts.push_back(polygon(canvas,
                                       {{kCentre.x - 34, top + 10}, {kCentre.x + 34, top + 10}, {kCentre.x + 40, top + 44},
                                        {kCentre.x + 18, top + 26}, {kCentre.x, top + 52}, {kCentre.x - 18, top + 26},
                                        {kCentre.x - 40, top + 44}},
                                       0, 1));
    // The band between the rules is kept clear for the name: cut from the diamond on top of it.
    auto clearing = shape<MNRectObject>(canvas, Rect(0, kCentre.y - 46, kWidth, 92));
    clearing->setEdgeMode(MNRectObject::EdgeModeNone);
    clearing->setPathMode(MNRectObject::kPathModeFill);
    diamondParts.push_back(clearing);
    named(groupOf(canvas, diamondParts), "diamondGroup");
    clearing->setEnclosingGroupObjectCombineMode(1);

    // The rules above and below the name, and the name's place between them.
    named(line(canvas, Point(110, kCentre.y + 52), Point(490, kCentre.y + 52), 3), "lineTop");
    named(line(canvas, Point(110, kCentre.y - 52), Point(490, kCentre.y - 52), 3), "lineBottom");
    auto nameRect = shape<MNRectObject>(canvas, Rect(120, kCentre.y - 38, 360, 76));
    nameRect->setEdgeMode(MNRectObject::EdgeModeNone);
    nameRect->setPathMode(MNRectObject::kPathModeStroke);
    nameRect->setStrokeLineWidth(1);
    named(nameRect, "nameRectObject");

    // The band under the diamond with the tagline's room cut out of it.
    const Rect band(150, 40, 300, 56);
    std::shared_ptr<MNBaseObject> bandShape;
    if (dressing.ribbon) {
        bandShape = polygon(canvas,
                            {{band.origin.x - 30, band.origin.y}, {band.origin.x + band.size.width + 30, band.origin.y},
                             {band.origin.x + band.size.width + 10, band.origin.y + band.size.height / 2},
                             {band.origin.x + band.size.width + 30, band.origin.y + band.size.height},
                             {band.origin.x - 30, band.origin.y + band.size.height}, {band.origin.x - 10, band.origin.y + band.size.height / 2}},
                            0, 1);
    } else {
        auto rect = shape<MNRectObject>(canvas, band);
        rect->setEdgeMode(dressing.roundedBand ? 0 : MNRectObject::EdgeModeNone);
        rect->setPathMode(MNRectObject::kPathModeFill);
        bandShape = rect;
    }
    auto room = shape<MNRectObject>(canvas, platform::rectInset(band, 40, 8));
    room->setEdgeMode(MNRectObject::EdgeModeNone);
    room->setPathMode(MNRectObject::kPathModeFill);
    named(room, "taglineSubstractObject");
    // The room is the top member, so it cuts the band below it.
    auto bottom = groupOf(canvas, {bandShape, room});
    room->setEnclosingGroupObjectCombineMode(1);
    named(bottom, "bottomSymbolGroup");
    return true;
}

} // namespace

const std::vector<const char*>& namedObjects()
{
    static const std::vector<const char*> names = {"nameRectObject", "taglineSubstractObject", "diamondGroup", "bottomSymbolGroup",
                                                   "lineTop",        "lineBottom",             "rays"};
    return names;
}

std::vector<EmblemDesign> diamondEmblems()
{
    // halfWidth, halfHeight, stroke, innerInset, cornerDots, sunburst, fanLines, roundedBand, ribbon, crown
    const Dressing dressings[] = {
        {150, 150, 6, 16, false, true, 0, false, false, false},
        {210, 140, 4, 0, true, false, 7, true, false, false},
        {170, 170, 10, 0, false, false, 9, false, true, false},
        {150, 150, 3, 12, true, true, 0, true, false, true},
        {230, 120, 5, 14, false, false, 5, false, false, true},
        {160, 160, 8, 20, true, false, 11, false, true, false},
        {190, 150, 2, 8, false, true, 0, true, false, true},
    };
    std::vector<EmblemDesign> designs;
    static const char* const fileNames[] = {"Diamond1.mondrel", "Diamond2.mondrel", "Diamond3.mondrel", "Diamond4.mondrel",
                                            "Diamond5.mondrel", "Diamond6.mondrel", "Diamond7.mondrel"};
    for (int i = 0; i < 7; ++i) {
        const Dressing dressing = dressings[i];
        designs.push_back({fileNames[i], {kWidth, kHeight}, [dressing](const Canvas& canvas) { return drawEmblem(canvas, dressing); }});
    }
    return designs;
}

} // namespace diamondemblems
