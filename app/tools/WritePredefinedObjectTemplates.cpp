// Writes the object templates Mondrel ships (badges, banners, frames, ribbons, arrow groups and
// a one-object seal) into the folder given as the first argument
// (resources/core/PredefinedObjectTemplates in the source tree), each a small document made of
// the real shapes and styles. With "--contact-sheet <png>" it also draws the templates'
// thumbnails, as the templates widget renders them, side by side into that picture.
//
// Run through scripts/make-object-templates.

#include "app/tools/ResourceDocumentDrawing.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNCrownObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNStrokedEllipseObject.h"
#include "core/objects/MNStrokedRectObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/presets/MNObjectTemplate.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/text/Font.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Color;
using platform::Rect;
using resourcedrawing::Canvas;
using resourcedrawing::groupOf;
using resourcedrawing::kPi;
using resourcedrawing::shape;

// Channels come in as 0 to 255 and are divided by 255.0, so 51 becomes 0.2; alpha is already a
// share from 0 to 1 and passes through unscaled. Nothing here clamps, so callers must keep to
// those ranges.
Color rgb(int r, int g, int b, double a = 1)
{
    return Color::rgb(r / 255.0, g / 255.0, b / 255.0, a);
}

// The one place where a filter joins an object; the helpers below all end up here. The object's
// filter collection picks the filter's position, so the order of calls in a design need not be the
// order in the collection.
void style(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& filter)
{
    filter->setEnabled(true);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
}

// On a stroked shape this colours the ring or frame itself, not the area inside it.
void fill(const std::shared_ptr<MNBaseObject>& object, const Color& color)
{
    auto filter = MNFillWithColorFilter::initForCopyOrDecoder();
    filter->setColor(color);
    style(object, filter);
}

// A top-to-bottom gradient from `top` to `bottom`.
void gradient(const std::shared_ptr<MNBaseObject>& object, const Color& top, const Color& bottom, float direction = 90)
{
    auto filter = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    // Start and end look swapped on purpose: at direction 90 the gradient runs upwards, because y
    // grows upwards on the canvas. The start therefore takes the bottom colour and the end the top
    // one; swapping them would turn each shaded shape upside down.
    filter->setGradient(MNGradient::createWithStartAndEnd(float(bottom.red()), float(bottom.green()), float(bottom.blue()),
                                                         float(bottom.alpha()), float(top.red()), float(top.green()),
                                                         float(top.blue()), float(top.alpha())));
    filter->setDirection(direction);
    style(object, filter);
}

// The width goes in as the filter's radius, in canvas units.
void border(const std::shared_ptr<MNBaseObject>& object, const Color& color, float width)
{
    auto filter = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    filter->setColor(color);
    filter->setRadius(width);
    style(object, filter);
}

// The x offset is fixed at zero, so a shadow moves along y alone. The defaults suit a large single
// shape; designs with smaller or grouped parts pass weaker values.
void shadow(const std::shared_ptr<MNBaseObject>& object, float radius = 6, float offset = -4, float opacity = 0.35f)
{
    auto filter = MNBaseFilter::createNewFilter<MNShadowFilter>();
    filter->setRadius(radius);
    filter->setXOffset(0);
    filter->setYOffset(offset);
    filter->setOpacity(opacity);
    style(object, filter);
}

// A flag's ripple along the width.
void wave(const std::shared_ptr<MNBaseObject>& object, float strength)
{
    auto filter = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    // Added first and set up afterwards, unlike in the helpers above. The add call also assigns
    // default values, and in this order the direction, strength and length below are what remains.
    style(object, filter);
    filter->setDirection(1);
    filter->setStrength(strength);
    filter->setLength(1.2f);
}

// A filled arrow from one point to another: a shaft `width` wide, a head `head` wide and
// `length` long.
std::shared_ptr<MNArrowObject> arrow(const Canvas& canvas, platform::Point from, platform::Point to, float width, float head,
                                     float length)
{
    // The arrow is tied to the canvas on creation, given its geometry and then added, so a caller
    // gets an object that is already in the document and only has to style it. The head's width
    // across the shaft is called its height by the object, hence setArrowHeight(head).
    auto object = std::make_shared<MNArrowObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setFromPoint(from);
    object->setToPoint(to);
    object->setWidth(width);
    object->setArrowHeight(head);
    object->setArrowLength(length);
    canvas->addObject(object);
    return object;
}

// Bold capitals centred on `centre`.
std::shared_ptr<MNTextObject> label(const Canvas& canvas, const std::u16string& text, platform::Point centre, double size,
                                    const Color& color)
{
    auto object = MNTextObject::create(canvas);
    canvas->addObject(object);
    object->textContainer()->setFont(platform::Font::withNameOrDefault("NimbusSans-Bold", size));
    object->textContainer()->setText(text);
    // Measured only now, because the box depends on both font and text. The text is then moved by
    // the distance between the box's middle and the wanted centre: a box with its middle at (40,
    // 12) and a centre of (150, 160) gives a shift of (110, 148).
    const Rect box = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    object->transformUsingAffineTransform(platform::transformMakeTranslation(centre.x - platform::rectMidX(box),
                                                                             centre.y - platform::rectMidY(box)));
    fill(object, color);
    return object;
}

// One template: the file name is used both to write the document and to find it again for the
// contact sheet, and draw fills an empty canvas of the given size. Objects added later lie above
// earlier ones, so the order of calls inside draw is the stacking order.
struct Design {
    const char* fileName;
    platform::Size size;
    std::function<void(const Canvas&)> draw;
};

const Color kNavy = rgb(28, 46, 92);
const Color kGold = rgb(242, 184, 48);
const Color kDeepGold = rgb(196, 128, 18);
const Color kRed = rgb(214, 48, 49);
const Color kDarkRed = rgb(150, 24, 32);
const Color kCream = rgb(255, 248, 230);
const Color kTeal = rgb(20, 150, 140);
const Color kWhite = rgb(255, 255, 255);

// Builds a fresh list on each call. Both the writer and the contact sheet call it, and the order
// here is the order of the cells on the sheet.
std::vector<Design> designs()
{
    return {
        // A gold seal in one object: a many-pointed star with a bevel and a rim.
        {"Badge Gold Seal.mondrel", {300, 300}, [](const Canvas& canvas) {
             // Leaves 24 units free at each side, 30 below and 18 above.
             auto seal = shape<MNStarObject>(canvas, Rect(24, 30, 252, 252));
             seal->setNumberOfSides(24);
             seal->setInnerWidthFactor(0.86f);
             gradient(seal, rgb(255, 222, 110), kDeepGold);
             border(seal, rgb(160, 100, 10), 3);
             // The bevel keeps the values it is created with; only the gradient and the rim are
             // tuned.
             style(seal, MNBaseFilter::createNewFilter<MNInnerBevelFilter>());
             shadow(seal);
         }},
        // A round badge: a navy disc, a cream ring, the word in the middle.
        {"Badge Round Best.mondrel", {300, 300}, [](const Canvas& canvas) {
             auto disc = shape<MNEllipseObject>(canvas, Rect(10, 10, 280, 280));
             gradient(disc, rgb(52, 78, 140), kNavy);
             shadow(disc);
             // Shares the disc's centre (150, 150) and lies 20 units inside its edge, so navy
             // shows on both sides of the ring.
             auto ring = shape<MNStrokedEllipseObject>(canvas, Rect(30, 30, 240, 240));
             fill(ring, kCream);
             label(canvas, u"BEST", {150, 160}, 70, kCream);
             // The smaller y puts this word below the other one.
             label(canvas, u"QUALITY", {150, 100}, 26, kGold);
         }},
        // A starburst with a sale sign.
        {"Badge Sale Burst.mondrel", {300, 300}, [](const Canvas& canvas) {
             // The last argument turns the shape, in degrees. With 16 points there are 22.5
             // degrees from one to the next, so 8 tilts the burst by about a third of a step.
             auto burst = shape<MNStarObject>(canvas, Rect(10, 10, 280, 280), 8);
             burst->setNumberOfSides(16);
             burst->setInnerWidthFactor(0.74f);
             gradient(burst, rgb(240, 80, 70), kDarkRed);
             shadow(burst);
             label(canvas, u"SALE", {150, 150}, 64, kWhite);
         }},
        // A crowned round badge.
        {"Badge Crown.mondrel", {300, 320}, [](const Canvas& canvas) {
             auto disc = shape<MNEllipseObject>(canvas, Rect(30, 10, 240, 240));
             gradient(disc, rgb(40, 170, 160), rgb(10, 100, 96));
             border(disc, kGold, 6);
             shadow(disc);
             // The disc ends at y 250 and the crown starts at 215, so the crown overlaps the
             // disc's top by 35 units and must be added after it.
             auto crown = shape<MNCrownObject>(canvas, Rect(90, 215, 120, 90));
             gradient(crown, rgb(255, 222, 110), kDeepGold);
             label(canvas, u"ROYAL", {150, 130}, 48, kCream);
         }},
        // A banner: a red band whose notched ends fold behind it.
        {"Banner Ribbon.mondrel", {500, 170}, [](const Canvas& canvas) {
             for (bool left : {true, false}) {
                 // The end: a band with a notch cut into its outer edge.
                 const double x = left ? 14 : 386;
                 // The ends span x 14 to 114 and 386 to 486, mirrored about the middle of the 500
                 // wide canvas. Each reaches 40 units under the band, which starts at 74 and ends
                 // at 426.
                 auto end = shape<MNRectObject>(canvas, Rect(x, 24, 100, 76));
                 end->setEdgeMode(MNRectObject::EdgeModeNone);
                 auto notch = shape<MNTriangleObject>(canvas, Rect(left ? x - 12 : x + 62, 24, 76, 50), left ? -90 : 90);
                 auto tail = groupOf(canvas, {end, notch});
                 // The mode belongs to the member and says how it combines with the rest of its
                 // group: 1 cuts the shape out, while 2, used in the corner ribbon, keeps only the
                 // overlap. It is set once the group exists.
                 notch->setEnclosingGroupObjectCombineMode(1);
                 fill(end, kDarkRed);
                 // The fold where the end goes behind the band.
                 auto fold = shape<MNTriangleObject>(canvas, Rect(left ? 74 : 396, 38, 30, 30), left ? 180 : 180);
                 fill(fold, rgb(110, 14, 22));
                 (void)tail;
             }
             // Added after the ends and folds so that it covers them. The folds reach from y 38 to
             // 68 and the band starts at 54, which leaves 16 units of each fold in view.
             auto band = shape<MNRectObject>(canvas, Rect(74, 54, 352, 90));
             band->setEdgeMode(MNRectObject::EdgeModeNone);
             gradient(band, rgb(236, 70, 66), kRed);
             shadow(band, 5, -3, 0.3f);
             label(canvas, u"WELCOME", {250, 99}, 46, kWhite);
         }},
        // A waving flag banner.
        {"Banner Wave.mondrel", {500, 200}, [](const Canvas& canvas) {
             auto flag = shape<MNRectObject>(canvas, Rect(20, 40, 460, 120));
             flag->setEdgeMode(MNRectObject::EdgeModeNone);
             gradient(flag, rgb(70, 110, 200), kNavy);
             border(flag, kGold, 4);
             wave(flag, 14);
             shadow(flag, 6, -4, 0.3f);
             // Placed on the flag's centre, (250, 100). The text has a wave filter of its own, a
             // little weaker than the flag's; bending the flag does not bend the text.
             auto text = label(canvas, u"GRAND OPENING", {250, 100}, 40, kGold);
             wave(text, 10);
         }},
        // A square frame with dotted corners.
        {"Frame Square.mondrel", {300, 300}, [](const Canvas& canvas) {
             auto outer = shape<MNStrokedRectObject>(canvas, Rect(14, 14, 272, 272));
             fill(outer, kNavy);
             // Set 20 units inside the outer frame on each side.
             auto inner = shape<MNStrokedRectObject>(canvas, Rect(34, 34, 232, 232));
             fill(inner, kGold);
             for (double x : {14.0, 258.0})
                 for (double y : {14.0, 258.0}) {
                     // Moving the corner by -6 gives discs from 8 to 48 and from 252 to 292, so
                     // all four keep the same distance of 8 from the canvas edge.
                     auto dot = shape<MNEllipseObject>(canvas, Rect(x - 6, y - 6, 40, 40));
                     gradient(dot, rgb(255, 222, 110), kDeepGold);
                 }
         }},
        // A round frame of two rings and a star on top.
        {"Frame Round.mondrel", {300, 300}, [](const Canvas& canvas) {
             auto outer = shape<MNStrokedEllipseObject>(canvas, Rect(10, 10, 280, 280));
             gradient(outer, rgb(60, 190, 175), rgb(10, 100, 96));
             auto inner = shape<MNStrokedEllipseObject>(canvas, Rect(38, 38, 224, 224));
             fill(inner, kTeal);
             // The star's box ends at y 300, exactly at the canvas's top edge, so it has no room
             // to grow or move up.
             auto star = shape<MNStarObject>(canvas, Rect(125, 255, 50, 45));
             fill(star, kGold);
         }},
        // A rosette: a medal with two ribbon tails.
        {"Ribbon Award.mondrel", {260, 340}, [](const Canvas& canvas) {
             // The tails mirror each other about x 130 and lean by 18 degrees in opposite
             // directions, so their lower ends spread apart. The rosette comes later and hides
             // their upper ends.
             auto leftTail = shape<MNRectObject>(canvas, Rect(70, 10, 56, 170), -18);
             fill(leftTail, kRed);
             auto rightTail = shape<MNRectObject>(canvas, Rect(134, 10, 56, 170), 18);
             fill(rightTail, kDarkRed);
             auto rosette = shape<MNStarObject>(canvas, Rect(20, 110, 220, 220));
             rosette->setNumberOfSides(20);
             rosette->setInnerWidthFactor(0.88f);
             gradient(rosette, rgb(255, 222, 110), kDeepGold);
             shadow(rosette);
             // The rosette, this disc and the label share the centre (130, 220); move them
             // together.
             auto centre = shape<MNEllipseObject>(canvas, Rect(60, 150, 140, 140));
             gradient(centre, rgb(52, 78, 140), kNavy);
             label(canvas, u"1ST", {130, 220}, 50, kGold);
         }},
        // A corner ribbon across the top right, cut to the corner.
        {"Ribbon Corner.mondrel", {240, 240}, [](const Canvas& canvas) {
             // The band's centre is (170, 154), which the label below uses too. Turned by -45
             // degrees, its half length of 120 reaches about 85 units each way, so one end lies
             // near x 255, beyond the 240 wide canvas, and has to be cut.
             auto band = shape<MNRectObject>(canvas, Rect(50, 126, 240, 56), -45);
             band->setEdgeMode(MNRectObject::EdgeModeNone);
             gradient(band, rgb(60, 190, 175), rgb(10, 110, 100));
             // Covers the whole canvas and serves only as the cutting shape: with mode 2 the group
             // keeps just the part of the band inside it.
             auto corner = shape<MNRectObject>(canvas, Rect(0, 0, 240, 240));
             corner->setEdgeMode(MNRectObject::EdgeModeNone);
             auto ribbon = groupOf(canvas, {band, corner});
             corner->setEnclosingGroupObjectCombineMode(2);
             // Goes on the group and not on the band, so that it belongs to the cut shape.
             shadow(ribbon, 4, -3, 0.3f);
             auto text = label(canvas, u"NEW", {170, 154}, 30, kWhite);
             // Turns the text about its own centre: (170, 154) moves to the origin, the turn
             // follows, and the last step moves it back. A point at (200, 154) ends near (191,
             // 133). Without the two shifts the text would swing round the canvas's corner and
             // leave the band.
             text->transformUsingAffineTransform(platform::transformConcat(
                 platform::transformConcat(platform::transformMakeTranslation(-170, -154), platform::transformMakeRotation(-kPi / 4)),
                 platform::transformMakeTranslation(170, 154)));
         }},
        // Three arrows pointing forward, brighter towards the front.
        {"Arrows Forward.mondrel", {440, 160}, [](const Canvas& canvas) {
             const Color tops[] = {rgb(255, 214, 120), rgb(255, 180, 80), rgb(255, 130, 70)};
             const Color bottoms[] = {kDeepGold, rgb(220, 110, 30), kRed};
             // Indexes both colour arrays, so the count must match their three entries. The arrows
             // start 140 units apart, at x 20, 160 and 300.
             for (int i = 0; i < 3; ++i) {
                 auto pointer = arrow(canvas, {20 + 140.0 * i, 80}, {84 + 140.0 * i, 80}, 44, 110, 62);
                 gradient(pointer, tops[i], bottoms[i]);
                 shadow(pointer, 4, -3, 0.25f);
             }
         }},
        // Four arrows chasing each other round a centre, as one group.
        {"Arrows Around.mondrel", {320, 320}, [](const Canvas& canvas) {
             MNBaseObjectList arrows;
             for (int i = 0; i < 4; ++i) {
                 // Along the square's sides, counter-clockwise, each ending before the next corner.
                 const double a = i * kPi / 2;
                 // Turns an offset from the centre (160, 160) by the angle a. For i = 0 the arrow
                 // runs from (270, 60) to (270, 190); for i = 1 the same offsets give (260, 270)
                 // to (130, 270), the next side of the square.
                 const auto at = [a](double x, double y) {
                     return platform::Point(160 + x * std::cos(a) - y * std::sin(a), 160 + x * std::sin(a) + y * std::cos(a));
                 };
                 auto pointer = arrow(canvas, at(110, -100), at(110, 30), 30, 74, 48);
                 gradient(pointer, rgb(90, 210, 130), rgb(20, 120, 70));
                 arrows.push_back(pointer);
             }
             // The arrows are already on the canvas; grouping them lets one shadow serve all four.
             auto group = groupOf(canvas, arrows);
             shadow(group, 4, -3, 0.2f);
         }},
        // A price tag: a rounded card with a hole and a label.
        {"Badge Price Tag.mondrel", {360, 200}, [](const Canvas& canvas) {
             auto tag = shape<MNRectObject>(canvas, Rect(10, 20, 340, 160));
             // Pointers to the four corner setters, which must share one signature for the list to
             // compile.
             for (auto setter : {&MNRectObject::setEdgeRadius_leftTop, &MNRectObject::setEdgeRadius_leftBottom,
                                 &MNRectObject::setEdgeRadius_rightTop, &MNRectObject::setEdgeRadius_rightBottom})
                 (tag.get()->*setter)(24);
             gradient(tag, rgb(255, 222, 110), kGold);
             border(tag, kDeepGold, 3);
             shadow(tag);
             // A cream disc laid on the tag, not an opening: whatever lies behind the template
             // does not show through.
             auto hole = shape<MNEllipseObject>(canvas, Rect(34, 84, 32, 32));
             fill(hole, kCream);
             // Centred at x 205, 25 units right of the tag's middle, to stay clear of the hole.
             label(canvas, u"$ 9.99", {205, 100}, 62, kNavy);
         }},
    };
}

bool writeDesign(const std::string& folder, const Design& design)
{
    // Drawing reports no failure of its own, so the callback returns true and a false result comes
    // from writeDrawnDocument.
    return resourcedrawing::writeDrawnDocument(folder, design.fileName, design.size, [&](const Canvas& canvas) {
        design.draw(canvas);
        return true;
    });
}

// The thumbnails the templates widget shows, each in a light cell, four to a row.
bool writeContactSheet(const std::string& folder, const std::string& path)
{
    constexpr double kCell = 240, kPadding = 16, kScale = 2;
    constexpr int kColumns = 4;
    const auto list = designs();
    // Rounds up, so a last row that is only partly filled still counts: 13 templates give (13 + 3)
    // / 4 = 4 rows.
    const int rows = int((list.size() + kColumns - 1) / kColumns);
    auto context = platform::GraphicsContext::createBitmap(
        platform::Size(kColumns * kCell * kScale, rows * kCell * kScale));
    if (!context)
        return false;
    context->setFillColor(rgb(236, 236, 240));
    context->fillRect(Rect(0, 0, kColumns * kCell * kScale, rows * kCell * kScale));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int column = int(i % kColumns);
        const int row = int(i / kColumns);
        // Rows from the top: the context's origin is at the bottom left.
        const Rect cell(column * kCell * kScale, (rows - 1 - row) * kCell * kScale, kCell * kScale, kCell * kScale);
        context->setFillColor(kWhite);
        // Leaves 12 pixels of the grey ground on each side of a cell, which makes 24 between
        // neighbours.
        context->fillRect(platform::rectInset(cell, 6 * kScale, 6 * kScale));
        // Reads the document back from the folder, so the templates must have been written before
        // the sheet is drawn.
        auto entry = MNObjectTemplate::create(platform::FileSystem::appendingPathComponent(folder, list[i].fileName));
        const platform::Image thumbnail = entry->createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace(
            platform::Size(kCell - 2 * kPadding, kCell - 2 * kPadding), kScale, std::nullopt);
        // Comes before the null check so that the early return below does not skip it.
        entry->teardown();
        // One missing thumbnail ends the whole sheet, and no picture is written.
        if (thumbnail.isNull()) {
            std::fprintf(stderr, "no thumbnail for %s\n", list[i].fileName);
            return false;
        }
        // Already in pixels, so the image is drawn without scaling. A cell is 480 pixels wide and
        // a thumbnail at most 208 * 2 = 416, which leaves at least 32 on each side.
        const double w = thumbnail.width(), h = thumbnail.height();
        context->drawImage(Rect(cell.origin.x + (cell.size.width - w) / 2, cell.origin.y + (cell.size.height - h) / 2, w, h),
                           thumbnail);
    }
    return bool(platform::ImageEncoder::writePNGFile(path, context->takeImage()));
}

} // namespace

int main(int argc, char** argv)
{
    // Takes one callback that writes the documents and one that draws the contact sheet; its
    // result is the exit status.
    return resourcedrawing::runDocumentWriter(
        argc, argv,
        [](const std::string& folder) {
            bool ok = true;
            for (const Design& design : designs())
                ok &= writeDesign(folder, design);
            return ok;
        },
        writeContactSheet);
}
