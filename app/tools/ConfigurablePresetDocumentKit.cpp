/*
 * Builds preset documents in code: it creates the canvases, places shapes, text, icons and
 * pictures on them, and styles each object by adding filters. Most shape functions follow one
 * path: an object is made for the canvas, its mask transform stretches the unit square onto the
 * given frame, it is added to the canvas, and then it gets its fill and user name. Polygons, icons
 * and library cliparts all go through outline(). Scene pictures are painted into a bitmap from a
 * seeded number generator, and picture() then places the finished image like any other shape.
 */
#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStrokedEllipseObject.h"
#include "core/objects/MNStrokedRectObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace presetkit {

using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The unit square onto `frame`, turned by `degrees` about the frame's centre.
platform::AffineTransform frameTransform(const Rect& frame, double degrees = 0)
{
    // The steps apply in the order written: scale, centre on the origin, rotate, move into place.
    // Scaling has to come before the rotation, or a frame that is not square would be skewed. For
    // the frame (10, 20, 100, 50) at 90 degrees, the unit corner (1, 1) becomes (100, 50), then
    // (50, 25), then (-25, 50), and ends at (35, 95).
    auto t = platform::transformMakeScale(frame.size.width, frame.size.height);
    t = platform::transformConcat(t, platform::transformMakeTranslation(-frame.size.width / 2, -frame.size.height / 2));
    t = platform::transformConcat(t, platform::transformMakeRotation(degrees * kPi / 180));
    return platform::transformConcat(
        t, platform::transformMakeTranslation(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
}

// Every style function ends here. The collection chooses the filter's position for the kind of
// object, so the order of style calls need not be the order of the filters.
void addFilter(const Object& object, const std::shared_ptr<MNBaseFilter>& filter)
{
    filter->setEnabled(true);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
}

// Shared start of the shapes: creates an object of type T for the canvas, gives it its frame and
// adds it. The result has no fill or name from the kit yet; the caller adds those.
template <class T>
std::shared_ptr<T> place(const Canvas& canvas, const Rect& frame, double degrees = 0)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(frameTransform(frame, degrees));
    canvas->addObject(object);
    return object;
}

// Accepts both letter cases. A character that is no hex digit counts as 0 instead of being
// reported.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// A small repeatable generator for the drawn pictures.
struct Random {
    // The whole generator is this one number, so equal starting states give equal sequences.
    // Adding or removing a draw in the middle of a scene changes everything drawn after it for the
    // same seed.
    std::uint32_t state;
    double next()
    {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus the generator relies on.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2^24, so the result is at least 0
        // and always below 1. From state 0 the next state is 1013904223, which shifts down to
        // 3960563 and gives about 0.236.
        return (state >> 8) / double(1u << 24);
    }
    double between(double a, double b) { return a + (b - a) * next(); }
};

} // namespace

// Reads "#rrggbb" or "#rrggbbaa", with or without the leading #. Six digits must be present, since
// the first three components are read without looking at the length. "#ff8000" gives 1, 128 / 255
// = 0.502 and 0 with alpha 1; "#ff800080" gives the same colour with alpha 0.502.
Color hex(const char* text)
{
    const char* p = text[0] == '#' ? text + 1 : text;
    const std::size_t length = std::char_traits<char>::length(p);
    auto component = [&](std::size_t i) { return (hexDigit(p[2 * i]) * 16 + hexDigit(p[2 * i + 1])) / 255.0; };
    return Color::rgb(component(0), component(1), component(2), length >= 8 ? component(3) : 1.0);
}

// Replaces the alpha outright; it is not multiplied with the one the colour had.
Color withAlpha(const Color& color, double alpha)
{
    return Color::rgb(color.red(), color.green(), color.blue(), alpha);
}

// Moves each component the given share of the way to white, or to black when the amount is
// negative, and keeps alpha. A component of 0.4 becomes 0.4 + 0.6 * 0.35 = 0.61 at 0.35, and 0.4 -
// 0.4 * 0.25 = 0.3 at -0.25. The amount should stay within -1 to 1, or the result overshoots its
// target.
Color lighter(const Color& color, double amount)
{
    const double target = amount >= 0 ? 1.0 : 0.0;
    const double t = std::abs(amount);
    auto mix = [&](double c) { return c + (target - c) * t; };
    return Color::rgb(mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha());
}

// A null name leaves the object as it is. An object that a preset table refers to needs its exact
// name here, because the finishing pass finds objects by user name.
void name(const Object& object, const char* userName)
{
    if (object && userName)
        object->setUserName(std::string(userName));
}

// --- Documents --------------------------------------------------------------------------------------

std::shared_ptr<MNDocument> documentWithCanvases(Size size, const std::vector<std::string>& names)
{
    // The new document already has one canvas, so one is added for each name after the first. The
    // names are then matched to canvases by index, which is why the list must hold at least one.
    // With a width of 300, three canvases start at x = 0, 340 and 680.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    for (std::size_t i = 1; i < names.size(); ++i)
        document->addNewObjectsContainer();
    const auto& canvases = document->objectsContainers();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        canvases[i]->setSize(size);
        canvases[i]->setTitle(names[i]);
        // Side by side with a gap, the front first.
        canvases[i]->setOriginOnCanvas(Point(i * (size.width + 40), 0));
        canvases[i]->setBackgroundColor(Color::rgb(1, 1, 1, 1));
    }
    return document;
}

// --- Styles ---------------------------------------------------------------------------------------

void fill(const Object& object, const Color& color)
{
    auto filter = MNFillWithColorFilter::initForCopyOrDecoder();
    filter->setColor(color);
    addFilter(object, filter);
}

void linearGradient(const Object& object, const Color& start, const Color& end, float degrees)
{
    // Start and end are handed over swapped because of the direction rule below; to the caller,
    // the colour then runs from start to end along the given direction.
    auto filter = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    // The gradient's first step lies where the direction points, its last where it starts.
    filter->setGradient(MNGradient::createWithStartAndEnd(float(end.red()), float(end.green()), float(end.blue()),
                                                         float(end.alpha()), float(start.red()), float(start.green()),
                                                         float(start.blue()), float(start.alpha())));
    filter->setDirection(degrees);
    addFilter(object, filter);
}

void hueAdjust(const Object& object)
{
    auto filter = MNBaseFilter::createNewFilter<MNHueAdjustFilter>();
    addFilter(object, filter);
    // Set after adding, so the angle is 0 whatever default values the filter was given on being
    // added.
    filter->setAngle(0);
}

void shadow(const Object& object, float radius, float yOffset, float opacity)
{
    auto filter = MNBaseFilter::createNewFilter<MNShadowFilter>();
    filter->setRadius(radius);
    filter->setXOffset(0);
    filter->setYOffset(yOffset);
    filter->setOpacity(opacity);
    addFilter(object, filter);
}

void border(const Object& object, const Color& color, float width)
{
    auto filter = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    filter->setColor(color);
    // The border filter has no separate width here; its radius takes that part.
    filter->setRadius(width);
    addFilter(object, filter);
}

// --- Shapes ---------------------------------------------------------------------------------------

std::shared_ptr<MNRectObject> rect(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName,
                                   double cornerRadius)
{
    auto object = place<MNRectObject>(canvas, frame);
    // Only the left top radius is set for a corner radius that is meant for the whole rectangle.
    // This relies on the corners being locked to one value, the lock that rectWithCorners()
    // releases.
    if (cornerRadius > 0) {
        object->setEdgeMode(MNRectObject::EdgeModeRound);
        object->setEdgeRadius_leftTop(cornerRadius);
    } else {
        object->setEdgeMode(MNRectObject::EdgeModeNone);
    }
    fill(object, color);
    name(object, userName);
    return object;
}

std::shared_ptr<MNRectObject> rectWithCorners(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName,
                                              double leftTop, double rightTop, double rightBottom, double leftBottom)
{
    auto object = place<MNRectObject>(canvas, frame);
    object->setEdgeMode(MNRectObject::EdgeModeRound);
    // The lock comes off before the radii are set, so that four different values can stand side by
    // side.
    object->setLockEdgesToSameValue(false);
    object->setEdgeRadius_leftTop(leftTop);
    object->setEdgeRadius_rightTop(rightTop);
    object->setEdgeRadius_rightBottom(rightBottom);
    object->setEdgeRadius_leftBottom(leftBottom);
    fill(object, color);
    name(object, userName);
    return object;
}

std::shared_ptr<MNRectObject> frameRect(const Canvas& canvas, const Rect& frame, const Color& color, float width,
                                        const char* userName, double cornerRadius)
{
    // Differs from rect() in the class it places and in the line width. The colour still arrives
    // as a fill filter, so a colour editor works on a frame as it does on a solid shape.
    auto object = place<MNStrokedRectObject>(canvas, frame);
    if (cornerRadius > 0) {
        object->setEdgeMode(MNRectObject::EdgeModeRound);
        object->setEdgeRadius_leftTop(cornerRadius);
    } else {
        object->setEdgeMode(MNRectObject::EdgeModeNone);
    }
    object->setStrokeLineWidth(width);
    fill(object, color);
    name(object, userName);
    return object;
}

std::shared_ptr<MNEllipseObject> ellipse(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    auto object = place<MNEllipseObject>(canvas, frame);
    fill(object, color);
    name(object, userName);
    return object;
}

Object ring(const Canvas& canvas, const Rect& frame, const Color& color, float width, const char* userName)
{
    // Two discs, the inner one cut from the outer: as smooth as any ellipse at every size.
    auto outer = place<MNEllipseObject>(canvas, frame);
    fill(outer, color);
    // The inset applies on every side: a 100 x 100 frame with width 10 leaves an inner disc of 80
    // x 80. The width has to stay below half the shorter side for an inner disc to remain.
    auto inner = place<MNEllipseObject>(canvas, platform::rectInset(frame, width, width));
    fill(inner, color);
    auto made = group(canvas, {outer, inner}, userName);
    // The combine mode describes how the disc joins its enclosing group, so it is set once the
    // group exists. The group is then filled as one shape, in the same colour as its parts.
    inner->setEnclosingGroupObjectCombineMode(1);
    fill(made, color);
    return made;
}

std::shared_ptr<MNPathClipartObject> polygon(const Canvas& canvas, const std::vector<Point>& points, const Color& color,
                                             const char* userName, double grow)
{
    // Fewer than three points enclose no area. The caller gets null and has to check for it before
    // styling the result, since the style functions use the object without a test.
    if (points.size() < 3)
        return nullptr;
    // The centre is the mean of the corner points, not of the area, so a side with many points
    // pulls it closer.
    Point centre;
    for (const auto& p : points)
        centre = Point(centre.x + p.x / points.size(), centre.y + p.y / points.size());
    platform::MutablePath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Pushed out from the centre a little, so neighbours overlap instead of leaving a seam.
        const double dx = points[i].x - centre.x, dy = points[i].y - centre.y;
        const double length = std::hypot(dx, dy);
        // Moves the corner `grow` units along the line from the centre. For the square from (0, 0)
        // to (10, 10) with grow 1, the centre is (5, 5) and the corner (0, 0) goes to about
        // (-0.71, -0.71). A point lying on the centre has no direction and stays put, which also
        // avoids a division by zero.
        const Point p = length > 0 ? Point(points[i].x + dx / length * grow, points[i].y + dy / length * grow) : points[i];
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.close();
    const platform::Path made = path.path();
    // The bounding box of the grown path serves as the frame, so the shape keeps the position and
    // size its points describe.
    return outline(canvas, made, made.pathBoundingBox(), color, userName);
}

Object triangle(const Canvas& canvas, const Rect& frame, const Color& color, double degrees, double apexOffset,
                const char* userName)
{
    // The frame gives the size before turning: a 40 x 20 frame at 90 degrees covers 20 x 40 around
    // the same centre.
    auto object = place<MNTriangleObject>(canvas, frame, degrees);
    object->setTopPointOffset(apexOffset);
    fill(object, color);
    name(object, userName);
    return object;
}

Object cogwheel(const Canvas& canvas, const Rect& frame, const Color& color, std::int64_t teeth, const char* userName,
                double innerRatio)
{
    auto object = place<MNCogwheelObject>(canvas, frame);
    object->setTooths(teeth);
    object->setInnerRatio(innerRatio);
    fill(object, color);
    name(object, userName);
    return object;
}

// Common end of polygon(), the icons and libraryClipart(). It repeats the steps of place() by hand
// because the path object has an initializer of its own. Nothing here fits the frame to the path's
// proportions, so a caller who wants them kept has to pass a frame of the same shape.
std::shared_ptr<MNPathClipartObject> outline(const Canvas& canvas, const platform::Path& path, const Rect& frame,
                                             const Color& color, const char* userName)
{
    auto object = std::make_shared<MNPathClipartObject>();
    object->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(canvas, std::nullopt, std::nullopt);
    object->setPathRef(path);
    object->setMaskTransform(frameTransform(frame));
    canvas->addObject(object);
    fill(object, color);
    name(object, userName);
    return object;
}

// Turns objects already on the canvas into the sub-objects of a new group. The caller's pointers
// stay valid, so members can still be changed afterwards, as ring() does with its inner disc.
std::shared_ptr<MNGroupObject> group(const Canvas& canvas, const std::vector<Object>& members, const char* userName)
{
    auto made = MNGroupObject::create(canvas);
    // Members leave the canvas first; otherwise they would be listed both there and inside the
    // group.
    for (const auto& member : members)
        canvas->removeObject(member);
    made->setSubObjects(MNBaseObjectList(members.begin(), members.end()));
    canvas->addObject(made);
    name(made, userName);
    return made;
}

// --- Type -----------------------------------------------------------------------------------------

namespace {

// Applies the settings shared by single-line texts and text boxes. A font that cannot be found is
// replaced by the default one here, which is why both callers test for it beforehand and print a
// warning.
void setType(MNTextContainer& container, const std::string& string, const Type& type)
{
    container.setFont(platform::Font::withNameOrDefault(type.font, type.size));
    container.setKerning(type.tracking);
    container.setLineHeightMultiple(type.lineHeight);
    container.setTextUTF8(string);
}

} // namespace

std::shared_ptr<MNTextObject> text(const Canvas& canvas, const std::string& string, Point centre, const Type& type,
                                   const char* userName)
{
    // A missing font is reported but does not stop the run: the text is still built with the
    // default font, and its measurements differ accordingly.
    if (!platform::Font::withName(type.font, type.size))
        std::fprintf(stderr, "warning: font %s is missing\n", type.font);
    auto object = MNTextObject::create(canvas);
    canvas->addObject(object);
    setType(*object->textContainer(), string, type);
    // The size of the text is known only after the string and font are set, so the object is
    // measured now and moved afterwards. If its box spans (0, 0) to (80, 20) and the wanted centre
    // is (200, 100), the shift is (160, 90).
    const Rect box = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    object->transformUsingAffineTransform(
        platform::transformMakeTranslation(centre.x - platform::rectMidX(box), centre.y - platform::rectMidY(box)));
    fill(object, type.color);
    name(object, userName);
    return object;
}

std::shared_ptr<MNTextBoxObject> textBox(const Canvas& canvas, const std::string& string, const Rect& frame, const Type& type,
                                         Align align, const char* userName)
{
    if (!platform::Font::withName(type.font, type.size))
        std::fprintf(stderr, "warning: font %s is missing\n", type.font);
    auto object = MNTextBoxObject::create(canvas);
    // The unit square onto the frame, written out as a matrix: width and height on the diagonal,
    // the origin as the translation. It equals frameTransform() without a turn. Unlike text(), the
    // box keeps this frame and the string is laid out inside it.
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    object->textContainer()->setTextAlignment(align == Align::Left    ? MNTextContainer::kAlignmentLeft
                                              : align == Align::Right ? MNTextContainer::kAlignmentRight
                                                                      : MNTextContainer::kAlignmentCenter);
    setType(*object->textContainer(), string, type);
    object->setVerticalTextAlignment(MNTextBoxObject::kVerticalAlignmentMiddle);
    object->setAlwaysFitInContainerHeight(true);
    fill(object, type.color);
    name(object, userName);
    return object;
}

// --- Icons ----------------------------------------------------------------------------------------
// Drawn on a 100 x 100 grid, y up; holes run the other way round so either fill rule leaves them.

namespace {

// Adds one closed rounded rectangle to a path that may already hold others. The direction matters
// when shapes are combined: an outline and a hole inside it must run opposite ways. The radius may
// be at most half the shorter side, or the straight edges would run backwards.
void addRoundedRect(platform::MutablePath& path, const Rect& r, double radius, bool clockwise)
{
    // The usual factor for drawing a quarter circle as one cubic curve: each control point lies k
    // from the curve's end towards the corner. With radius 7, k is about 3.87, so the control
    // points stop 3.13 short of the corner.
    const double k = 0.5523 * radius;
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    if (!clockwise) {
        path.moveTo(Point(x0 + radius, y0));
        path.lineTo(Point(x1 - radius, y0));
        path.cubicTo(Point(x1 - radius + k, y0), Point(x1, y0 + radius - k), Point(x1, y0 + radius));
        path.lineTo(Point(x1, y1 - radius));
        path.cubicTo(Point(x1, y1 - radius + k), Point(x1 - radius + k, y1), Point(x1 - radius, y1));
        path.lineTo(Point(x0 + radius, y1));
        path.cubicTo(Point(x0 + radius - k, y1), Point(x0, y1 - radius + k), Point(x0, y1 - radius));
        path.lineTo(Point(x0, y0 + radius));
        path.cubicTo(Point(x0, y0 + radius - k), Point(x0 + radius - k, y0), Point(x0 + radius, y0));
    } else {
        path.moveTo(Point(x0 + radius, y0));
        path.cubicTo(Point(x0 + radius - k, y0), Point(x0, y0 + radius - k), Point(x0, y0 + radius));
        path.lineTo(Point(x0, y1 - radius));
        path.cubicTo(Point(x0, y1 - radius + k), Point(x0 + radius - k, y1), Point(x0 + radius, y1));
        path.lineTo(Point(x1 - radius, y1));
        path.cubicTo(Point(x1 - radius + k, y1), Point(x1, y1 - radius + k), Point(x1, y1 - radius));
        path.lineTo(Point(x1, y0 + radius));
        path.cubicTo(Point(x1, y0 + radius - k), Point(x1 - radius + k, y0), Point(x1 - radius, y0));
        path.lineTo(Point(x0 + radius, y0));
    }
    path.close();
}

// Approximates the circle with 48 chords of 7.5 degrees. The chords miss the true circle by at
// most about 0.2 percent of the radius, or 0.03 units for a radius of 12. The last step returns to
// the starting point before the path is closed.
void addCircle(platform::MutablePath& path, Point centre, double radius, bool clockwise)
{
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a = (clockwise ? -1 : 1) * 2 * kPi * i / steps;
        const Point p(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.close();
}

platform::Path phonePath()
{
    // A handset: two rounded ear and mouth pieces joined by a curved grip, turned 45 degrees.
    platform::MutablePath path;
    // Turns about the grid's middle (50, 50): move it to the origin, rotate clockwise by an eighth
    // of a circle, move back.
    const platform::AffineTransform turn = platform::transformConcat(
        platform::transformConcat(platform::transformMakeTranslation(-50, -50), platform::transformMakeRotation(-kPi / 4)),
        platform::transformMakeTranslation(50, 50));
    // Points are written for an upright handset, mirrored about y = 50, and turned as they enter
    // the path. The first point (18, 30) ends up near (13.2, 58.5). Edit the upright numbers and
    // keep both halves in step.
    const auto at = [&](double x, double y) { return platform::pointApplyTransform(Point(x, y), turn); };
    path.moveTo(at(18, 30));
    path.cubicTo(at(18, 20), at(26, 14), at(36, 14));
    path.lineTo(at(40, 14));
    path.lineTo(at(40, 32));
    path.lineTo(at(33, 32));
    path.cubicTo(at(31, 40), at(31, 60), at(33, 68));
    path.lineTo(at(40, 68));
    path.lineTo(at(40, 86));
    path.lineTo(at(36, 86));
    path.cubicTo(at(26, 86), at(18, 80), at(18, 70));
    path.close();
    return path.path();
}

platform::Path mailPath()
{
    // An envelope: the body with the flap's V cut out as a gap.
    platform::MutablePath path;
    // The body runs counterclockwise. The band that follows goes right along its upper edge and
    // back along its lower one, so it runs clockwise and becomes a hole 8 units high. It ends 8
    // units short of the body's sides, which keeps the envelope in one piece.
    addRoundedRect(path, Rect(8, 22, 84, 56), 7, false);
    // The flap's opening: a V band reversed inside the body.
    path.moveTo(Point(16, 70));
    path.lineTo(Point(50, 44));
    path.lineTo(Point(84, 70));
    path.lineTo(Point(84, 62));
    path.lineTo(Point(50, 36));
    path.lineTo(Point(16, 62));
    path.close();
    return path.path();
}

platform::Path addressPath()
{
    // A map pin: a circle running into a point below, with a round hole.
    platform::MutablePath path;
    const Point centre(50, 62);
    const double radius = 30;
    const double angle = 0.55; // where the sides leave the circle, below the centre
    path.moveTo(Point(50, 4));
    // The side meets the circle at about (75.6, 46.3). The angle is close to asin(30 / 58) =
    // 0.544, where a line from the tip (50, 4) just touches the circle, so the side flows into the
    // curve without a visible kink. Moving the tip or changing the radius calls for a new angle.
    path.lineTo(Point(centre.x + radius * std::cos(-angle), centre.y + radius * std::sin(-angle)));
    const int steps = 40;
    // Starts at 1 because the line above already reached the first point of the arc. The arc
    // sweeps about 243 degrees counterclockwise over the top to the mirrored point on the left,
    // and closing the path draws the left side down to the tip.
    for (int i = 1; i <= steps; ++i) {
        const double a = -angle + (kPi + 2 * angle) * i / steps;
        path.lineTo(Point(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
    }
    path.close();
    addCircle(path, centre, 12, true);
    return path.path();
}

} // namespace

std::shared_ptr<MNPathClipartObject> phoneIcon(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    return outline(canvas, phonePath(), frame, color, userName);
}

std::shared_ptr<MNPathClipartObject> mailIcon(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    return outline(canvas, mailPath(), frame, color, userName);
}

std::shared_ptr<MNPathClipartObject> addressIcon(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    return outline(canvas, addressPath(), frame, color, userName);
}

// --- Pictures -------------------------------------------------------------------------------------

namespace {

// If no gradient can be made from the colours, an empty default one is used, so a scene still gets
// painted without that background.
platform::Gradient gradientOf(const std::vector<Color>& colors)
{
    return platform::Gradient::create(colors).value_or(platform::Gradient());
}

// A ridge line across the picture, filled down to the bottom: peaks at random places, joined by
// straight slopes (mountains) or by smooth curves (hills).
platform::Path ridge(double width, double base, double amplitude, Random& random, bool sharp)
{
    std::vector<Point> points;
    // Starts up to 15 percent left of the picture, so the first slope is cut off at a different
    // place each time. The width must be above zero: the loop then runs at least once, and the
    // calls to front() and back() below have a point to return.
    double x = -width * random.between(0.0, 0.15);
    bool peak = random.next() < 0.5;
    while (x < width * 1.15) {
        // Peaks and valleys alternate. A peak rises 45 to 100 percent of the amplitude above the
        // base; a valley dips at most 35 percent below it.
        const double y = base + (peak ? amplitude * random.between(0.45, 1.0) : -amplitude * random.between(0.0, 0.35));
        points.emplace_back(x, y);
        // Steps are 10 to 22 percent of the width, and 1.8 times that for hills, which makes them
        // broader. A last point at 0.95 of the width followed by a step of 0.22 ends the loop
        // short of the right edge, the case handled below.
        x += width * random.between(0.1, 0.22) * (sharp ? 1.0 : 1.8);
        peak = !peak;
    }
    // Past the right edge, whatever the last step was.
    if (points.back().x < width)
        points.emplace_back(width * 1.05, base);
    platform::MutablePath path;
    path.moveTo(Point(points.front().x, 0));
    path.lineTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (sharp) {
            // A shoulder half-way down some slopes, as real ridges have.
            const Point a = points[i - 1], b = points[i];
            if (random.next() < 0.5)
                path.lineTo(Point(a.x + (b.x - a.x) * 0.55, a.y + (b.y - a.y) * random.between(0.35, 0.65)));
            path.lineTo(b);
        } else {
            const Point a = points[i - 1], b = points[i];
            // Both control points sit at the middle x, each at the height of its own end. The
            // curve is therefore level at every point, and neighbouring pieces join without a
            // corner.
            const double mid = (a.x + b.x) / 2;
            path.cubicTo(Point(mid, a.y), Point(mid, b.y), b);
        }
    }
    path.lineTo(Point(points.back().x, 0));
    path.close();
    return path.path();
}

// Sky colours from the horizon up; ridge layers from the farthest (highest) to the nearest.
void drawLandscape(platform::GraphicsContext& context, double w, double h, const std::vector<Color>& sky,
                   const std::vector<Color>& layers, Point sun, const Color& sunColor, Random& random, double horizon = 0.45,
                   bool sharp = true)
{
    // Callers that have painted their own sky pass an empty list, and the gradient is skipped.
    if (!sky.empty())
        context.drawLinearGradient(gradientOf(sky), Point(0, h * horizon), Point(0, h));
    // A pale halo with a radius of 0.16 h lies under a solid disc of 0.09 h. Scenes without a sun
    // pass a centre of (-w, -h), which puts both outside the picture.
    context.saveGState();
    context.setFillColor(withAlpha(sunColor, 0.35));
    context.fillEllipseInRect(Rect(sun.x - h * 0.16, sun.y - h * 0.16, h * 0.32, h * 0.32));
    context.setFillColor(sunColor);
    context.fillEllipseInRect(Rect(sun.x - h * 0.09, sun.y - h * 0.09, h * 0.18, h * 0.18));
    context.restoreGState();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Goes from 0 for the farthest layer to 1 for the nearest; a single layer counts as the
        // farthest, which avoids a division by zero.
        const double t = layers.size() > 1 ? double(i) / (layers.size() - 1) : 0;
        // The base falls from horizon + 0.12 to 0.17 of the height. With horizon 0.45 and four
        // layers it is 0.57, 0.437, 0.303 and 0.17. The deepest valley of the first ridge is 0.07
        // below its base, still above the horizon where the sky begins, so no bare strip shows
        // between them.
        const double base = h * (horizon + 0.12 - t * (horizon - 0.05));
        context.setFillColor(layers[i]);
        // Each ridge is filled down to the bottom edge and covers the lower part of those before
        // it, so the layers must come farthest first. Nearer ridges are also flatter, and hills
        // have half the height of mountains.
        context.fillPath(ridge(w, base, h * (0.2 - t * 0.08) * (sharp ? 1.0 : 0.5), random, sharp));
    }
}

} // namespace

// Paints a scene in fractions of the picture's width and height, with y counted up from the bottom
// edge. Later shapes cover earlier ones, so the order of the drawing calls is part of each
// picture. The same scene, size and seed give the same sequence of random numbers. The portrait
// and the studio draw none, so the seed has no effect on them.
platform::Image scenePicture(Scene scene, Size pixels, std::uint32_t seed)
{
    // Without a bitmap to draw in, the caller receives an empty image.
    auto context = platform::GraphicsContext::createBitmap(pixels);
    if (!context)
        return {};
    const double w = pixels.width, h = pixels.height;
    // The multiplication wraps at 32 bits and puts neighbouring seeds far apart, so that seeds 1
    // and 2 do not start with nearly equal numbers. Seed 0 simply starts at 7.
    Random random{seed * 2654435761u + 7};
    switch (scene) {
    case Scene::Mountains:
        drawLandscape(*context, w, h, {hex("#f9d5b0"), hex("#c9a7c7"), hex("#6f7fb8"), hex("#34477f")},
                      {hex("#8d8fc0"), hex("#5f6399"), hex("#3c4173"), hex("#1f2347")}, Point(w * 0.66, h * 0.62),
                      hex("#fff3dc"), random);
        break;
    case Scene::Sea: {
        context->drawLinearGradient(gradientOf({hex("#ffd6a5"), hex("#ff9e7a"), hex("#7b6fb0")}), Point(0, h * 0.42), Point(0, h));
        context->setFillColor(hex("#fff4dc"));
        context->fillEllipseInRect(Rect(w * 0.44, h * 0.36, h * 0.2, h * 0.2));
        // Painted after the sun, which reaches from 0.36 to 0.56 of the height, so the water up to
        // 0.45 hides its lower part and it appears to be setting. The sky starts at 0.42, and the
        // overlap keeps the two gradients from leaving a gap.
        context->drawLinearGradient(gradientOf({hex("#1f3b63"), hex("#3d6a8f"), hex("#8aa5c4")}), Point(0, 0), Point(0, h * 0.45));
        context->setFillColor(withAlpha(hex("#ffe7c2"), 0.55));
        // Nine strips of reflected light run from just under the waterline down to 0.06 of the
        // height. They widen from 0.06 to 0.252 of the width as they come nearer, each shifted
        // sideways by up to 0.02.
        for (int i = 0; i < 9; ++i) {
            const double y = h * (0.42 - i * 0.045);
            const double half = w * (0.03 + i * 0.012);
            context->fillRect(Rect(w * 0.5 - half + random.between(-w * 0.02, w * 0.02), y, 2 * half, h * 0.008));
        }
        break;
    }
    case Scene::Forest:
        drawLandscape(*context, w, h, {hex("#fbf3d9"), hex("#cfe3c8"), hex("#8fbfa4")},
                      {hex("#7fa88a"), hex("#55836a"), hex("#33604b"), hex("#1c3f30")}, Point(w * 0.28, h * 0.76),
                      hex("#fffbe8"), random, 0.5, false);
        // A row of pines in front.
        for (int i = 0; i < 9; ++i) {
            // Each tree stays in its own ninth of the width, shifted by a random part of it, so
            // the row looks irregular but has no large holes.
            const double x = w * (i + random.between(0.1, 0.7)) / 9, tall = h * random.between(0.22, 0.36);
            platform::MutablePath tree;
            tree.moveTo(Point(x - tall * 0.22, h * 0.02));
            tree.lineTo(Point(x, h * 0.02 + tall));
            tree.lineTo(Point(x + tall * 0.22, h * 0.02));
            tree.close();
            context->setFillColor(hex("#143226"));
            context->fillPath(tree.path());
        }
        break;
    case Scene::Desert:
        drawLandscape(*context, w, h, {hex("#fde8c4"), hex("#f6b26b"), hex("#d9774f")},
                      {hex("#e9a16b"), hex("#d07a47"), hex("#a8502e"), hex("#6e2f1c")}, Point(w * 0.3, h * 0.64),
                      hex("#fff3c9"), random, 0.42);
        break;
    case Scene::City: {
        context->drawLinearGradient(gradientOf({hex("#ffb38a"), hex("#c36f8f"), hex("#38305e")}), Point(0, h * 0.3), Point(0, h));
        // The far row comes first and is taller, 0.35 to 0.7 of the height against 0.18 to 0.5, so
        // it shows above the near one.
        for (int layer = 0; layer < 2; ++layer) {
            context->setFillColor(layer == 0 ? hex("#4b3f72") : hex("#221c3a"));
            double x = -random.between(0, w * 0.05);
            while (x < w) {
                const double bw = w * random.between(0.05, 0.11);
                const double bh = h * (layer == 0 ? random.between(0.35, 0.7) : random.between(0.18, 0.5));
                context->fillRect(Rect(x, 0, bw - w * 0.006, bh));
                if (layer == 1) {
                    context->setFillColor(withAlpha(hex("#ffd27f"), 0.85));
                    // Rows of windows start at 0.04 of the height and repeat every 0.06 until 0.05
                    // below the roof; a building 0.2 high gets two rows. The columns start at
                    // 0.18, 0.46 and 0.74 of the building's width. A little under half of the
                    // windows are lit.
                    for (double wy = h * 0.04; wy < bh - h * 0.05; wy += h * 0.06)
                        for (double wx = x + bw * 0.18; wx < x + bw - bw * 0.25; wx += bw * 0.28)
                            if (random.next() < 0.45)
                                context->fillRect(Rect(wx, wy, bw * 0.12, h * 0.025));
                    // Back to the building colour, or the next building in this row would be
                    // filled with the colour of the windows.
                    context->setFillColor(hex("#221c3a"));
                }
                x += bw;
            }
        }
        break;
    }
    case Scene::Meadow: {
        context->drawLinearGradient(gradientOf({hex("#fef9ef"), hex("#cfe8f3"), hex("#8ec1dd")}), Point(0, h * 0.4), Point(0, h));
        context->setFillColor(withAlpha(Color::rgb(1, 1, 1), 0.9));
        // Each cloud is four ellipses 0.12 h wide and 0.06 h apart, so neighbours overlap by half;
        // every second one sits a little higher.
        for (int i = 0; i < 3; ++i) {
            const double cx = w * random.between(0.15, 0.85), cy = h * random.between(0.72, 0.88);
            for (int j = 0; j < 4; ++j)
                context->fillEllipseInRect(Rect(cx + (j - 1.5) * h * 0.06, cy - h * 0.03 + (j % 2) * h * 0.02, h * 0.12, h * 0.07));
        }
        // The sky and clouds are already there, so the sky list is empty and the sun lies outside
        // the picture. The flowers follow after the hills, which would otherwise cover them.
        drawLandscape(*context, w, h, {}, {hex("#b9d98a"), hex("#8fbf5e"), hex("#5f9a3a")}, Point(-w, -h), hex("#ffffff"),
                      random, 0.42, false);
        context->setFillColor(hex("#f6d55c"));
        for (int i = 0; i < 40; ++i)
            context->fillEllipseInRect(Rect(w * random.next(), h * random.between(0.02, 0.25), h * 0.018, h * 0.018));
        break;
    }
    case Scene::Portrait: {
        // A person's picture to be replaced: a head and shoulders on a soft backdrop.
        context->drawRadialGradient(gradientOf({hex("#d9e4ec"), hex("#9fb3c4")}), Point(w * 0.5, h * 0.62), 0,
                                    Point(w * 0.5, h * 0.5), std::max(w, h) * 0.75, 0);
        context->setFillColor(hex("#4f6275"));
        platform::MutablePath body;
        body.moveTo(Point(w * 0.12, 0));
        body.cubicTo(Point(w * 0.14, h * 0.3), Point(w * 0.3, h * 0.36), Point(w * 0.5, h * 0.36));
        body.cubicTo(Point(w * 0.7, h * 0.36), Point(w * 0.86, h * 0.3), Point(w * 0.88, 0));
        body.close();
        context->fillPath(body.path());
        context->setFillColor(hex("#e9c3a4"));
        // The neck reaches from 0.3 to 0.42 of the height. It overlaps the shoulders, which end at
        // 0.36, and the head, which begins at 0.38, and so closes the gap between them.
        context->fillRect(Rect(w * 0.44, h * 0.3, w * 0.12, h * 0.12));
        context->fillEllipseInRect(Rect(w * 0.5 - h * 0.17, h * 0.38, h * 0.34, h * 0.4));
        context->setFillColor(hex("#3b2a22"));
        platform::MutablePath hair;
        // The upper curve peaks at 0.62 + 0.75 * 0.24 = 0.80 of the height, just over the top of
        // the head at 0.78. The lower curve peaks at 0.695 and forms the hairline. The hair has to
        // be painted last to cover the head.
        hair.moveTo(Point(w * 0.5 - h * 0.18, h * 0.62));
        hair.cubicTo(Point(w * 0.5 - h * 0.2, h * 0.86), Point(w * 0.5 + h * 0.2, h * 0.86), Point(w * 0.5 + h * 0.18, h * 0.62));
        hair.cubicTo(Point(w * 0.5 + h * 0.1, h * 0.72), Point(w * 0.5 - h * 0.1, h * 0.72), Point(w * 0.5 - h * 0.18, h * 0.62));
        hair.close();
        context->fillPath(hair.path());
        break;
    }
    case Scene::Studio: {
        // A cup of coffee on a wooden table against a warm wall, steam rising.
        context->drawLinearGradient(gradientOf({hex("#d9c2a7"), hex("#f3e7d8")}), Point(0, h * 0.38), Point(0, h));
        context->drawLinearGradient(gradientOf({hex("#5a3a26"), hex("#8a5a3b")}), Point(0, 0), Point(0, h * 0.38));
        context->setFillColor(withAlpha(hex("#3b2416"), 0.35));
        for (int i = 0; i < 6; ++i)
            context->fillRect(Rect(0, h * (0.04 + i * 0.06), w, h * 0.004));
        // The cup is measured in picture heights, so it keeps its proportions in wide and narrow
        // pictures; only its position follows the width.
        const double cx = w * 0.42, cupW = h * 0.46;
        context->setFillColor(withAlpha(Color::black(), 0.18));
        context->fillEllipseInRect(Rect(cx - cupW * 0.85, h * 0.1, cupW * 1.7, h * 0.12));
        context->setFillColor(hex("#f7f3ee"));
        context->fillEllipseInRect(Rect(cx - cupW * 0.8, h * 0.13, cupW * 1.6, h * 0.1));
        platform::MutablePath cup;
        cup.moveTo(Point(cx - cupW / 2, h * 0.46));
        cup.cubicTo(Point(cx - cupW / 2, h * 0.2), Point(cx - cupW * 0.3, h * 0.17), Point(cx, h * 0.17));
        cup.cubicTo(Point(cx + cupW * 0.3, h * 0.17), Point(cx + cupW / 2, h * 0.2), Point(cx + cupW / 2, h * 0.46));
        cup.close();
        context->setFillColor(hex("#fbf8f4"));
        context->fillPath(cup.path());
        // The handle is an ellipse in the cup's colour with a smaller one painted over its middle.
        // That inner ellipse is paint, not a hole, so a new background does not show through it.
        platform::MutablePath handle;
        handle.addEllipseInRect(Rect(cx + cupW * 0.4, h * 0.26, cupW * 0.32, h * 0.14));
        context->fillPath(handle.path());
        context->setFillColor(hex("#d9c2a7"));
        context->fillEllipseInRect(Rect(cx + cupW * 0.47, h * 0.29, cupW * 0.18, h * 0.08));
        context->setFillColor(hex("#e9e2d9"));
        // The rim is centred on 0.46 of the height, where the cup's flat upper edge lies, and
        // hides that edge. The coffee is a slightly smaller ellipse inside it and must follow the
        // rim.
        context->fillEllipseInRect(Rect(cx - cupW / 2, h * 0.42, cupW, h * 0.08));
        context->setFillColor(hex("#6b3e22"));
        context->fillEllipseInRect(Rect(cx - cupW * 0.44, h * 0.432, cupW * 0.88, h * 0.062));
        context->setStrokeColor(withAlpha(Color::rgb(1, 1, 1), 0.6));
        context->setLineWidth(h * 0.012);
        context->setLineCap(platform::LineCap::Round);
        // Three wisps, one over the middle and one 0.22 cup widths to each side. Their control
        // points lie on opposite sides, which bends each line into an S.
        for (int i = -1; i <= 1; ++i) {
            platform::MutablePath steam;
            const double sx = cx + i * cupW * 0.22;
            steam.moveTo(Point(sx, h * 0.53));
            steam.cubicTo(Point(sx - h * 0.05, h * 0.6), Point(sx + h * 0.05, h * 0.66), Point(sx, h * 0.74));
            context->strokePath(steam.path());
        }
        break;
    }
    case Scene::Beans: {
        // Roasted beans scattered on dark wood.
        context->setFillColor(hex("#2a1a12"));
        context->fillRect(Rect(0, 0, w, h));
        const double bean = h * 0.12;
        // The number of beans follows from the picture's area. At 800 x 600 a bean is 72 long, and
        // 480000 / 5184 * 0.9 gives 83 of them. An ellipse fills little more than half of its
        // square and beans may overlap, so the dark ground stays visible in between.
        for (int i = 0; i < int(w * h / (bean * bean) * 0.9); ++i) {
            const Point c(w * random.next(), h * random.next());
            // Each bean is drawn around the origin of a moved and turned coordinate system.
            // Restoring the state after each one keeps these moves from adding up. Half a turn is
            // range enough, because the bean and its crease look the same upside down.
            context->saveGState();
            context->translateCTM(c.x, c.y);
            context->rotateCTM(random.between(0, kPi));
            context->setFillColor(lighter(hex("#5b3522"), random.between(-0.25, 0.12)));
            context->fillEllipseInRect(Rect(-bean * 0.5, -bean * 0.36, bean, bean * 0.72));
            context->setStrokeColor(hex("#24140c"));
            context->setLineWidth(bean * 0.07);
            platform::MutablePath crease;
            crease.moveTo(Point(-bean * 0.4, 0));
            crease.cubicTo(Point(-bean * 0.1, bean * 0.12), Point(bean * 0.1, -bean * 0.12), Point(bean * 0.4, 0));
            context->strokePath(crease.path());
            context->restoreGState();
        }
        break;
    }
    case Scene::Night: {
        // A starry sky over dark hills.
        context->drawLinearGradient(gradientOf({hex("#3a4f8a"), hex("#1b2450"), hex("#0b1030")}), Point(0, h * 0.3), Point(0, h));
        for (int i = 0; i < 140; ++i) {
            const double size = h * random.between(0.003, 0.011);
            context->setFillColor(withAlpha(Color::rgb(1, 1, 1), random.between(0.4, 1)));
            context->fillEllipseInRect(Rect(w * random.next(), h * random.between(0.3, 1), size, size));
        }
        // The hills come after the stars, so stars that fell low in the sky disappear behind them.
        drawLandscape(*context, w, h, {}, {hex("#1a2446"), hex("#0d1430")}, Point(-w, -h), hex("#ffffff"), random, 0.32, false);
        break;
    }
    }
    return context->takeImage();
}

std::shared_ptr<MNImageObject> picture(const Canvas& canvas, const Rect& frame, const platform::Image& image,
                                       const char* userName, double cornerRadius)
{
    auto object = place<MNImageObject>(canvas, frame);
    object->setImageRef(image);
    object->setScaleMode(MNImageObject::ScaleModeFillFit);
    if (cornerRadius > 0) {
        object->setEdgeMode(MNImageObject::EdgeModeRound);
        // The image object takes its radius as a share of the shorter side, while callers give it
        // in the frame's units: 12 on a 120 x 80 frame becomes 0.15. Both sides of the frame must
        // be above zero when a radius is given.
        object->setEdgeRelativeRadius(float(cornerRadius / std::min(frame.size.width, frame.size.height)));
    }
    name(object, userName);
    return object;
}

// --- Cliparts -------------------------------------------------------------------------------------

std::shared_ptr<MNPathClipartObject> libraryClipart(const Canvas& canvas, const char* category, const char* file,
                                                    const Rect& frame, const Color& color, const char* userName)
{
    const auto library = MNClipartManager::clipartObjectWithFileNameInCategoryName(file, category);
    // A clipart that is absent or has no outline ends the whole run with exit code 1, unlike a
    // missing font, which only brings a warning. Category and file name must therefore match the
    // library.
    if (!library || !library->pathRef() || library->pathRef()->isEmpty()) {
        std::fprintf(stderr, "error: no clipart %s/%s in the library\n", category, file);
        std::exit(1);
    }
    auto object = outline(canvas, *library->pathRef(), frame, color, userName);
    // Only the outline and this file path are taken over from the library object; frame, colour
    // and name come from the caller.
    object->setTempFilePath(library->tempFilePath());
    return object;
}

} // namespace presetkit
