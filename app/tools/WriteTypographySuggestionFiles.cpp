// Writes the documents the typography layouts insert into the folder given as the first argument
// (resources/core/TypographySuggestionFiles in the source tree), each drawn with the real shapes,
// paths and clipart: the four frames around large initials, "InitialsFrame1.mondrel" ...
// "InitialsFrame4.mondrel", each holding in its primary canvas a rectangle named
// "placeholderRectObject" where the initials go, and the seven diamond emblems
// "Diamond1.mondrel" ... "Diamond7.mondrel" (DiamondEmblemDesigns.cpp). With "--contact-sheet <png>" it also draws every
// document it wrote, read back from its file, side by side into that picture.
//
// A family of documents is a function returning its designs; add another family's designs to
// `suggestionFiles()`.
//
// Run through scripts/make-typography-suggestion-files.

#include "app/tools/DiamondEmblemDesigns.h"
#include "app/tools/ResourceDocumentDrawing.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using resourcedrawing::Canvas;
using resourcedrawing::groupOf;
using resourcedrawing::kPi;
using resourcedrawing::shape;

struct Design {
    const char* fileName;
    platform::Size size;
    std::function<bool(const Canvas&)> draw;
};

// --- Drawing steps ------------------------------------------------------------------------------

// The rectangle the recipes fill with the initials: a hairline box, so that the document shows
// where they go.
void placeholder(const Canvas& canvas, const Rect& frame)
{
    auto rect = shape<MNRectObject>(canvas, frame);
    rect->setEdgeMode(MNRectObject::EdgeModeNone);
    rect->setPathMode(MNRectObject::kPathModeStroke);
    rect->setStrokeLineWidth(1);
    rect->setUserName(std::string("placeholderRectObject"));
}

std::shared_ptr<MNEllipseObject> ring(const Canvas& canvas, const Rect& frame, float width)
{
    auto ellipse = shape<MNEllipseObject>(canvas, frame);
    ellipse->setPathMode(MNEllipseObject::kPathModeStroke);
    ellipse->setStrokeLineWidth(width);
    return ellipse;
}

std::shared_ptr<MNRectObject> square(const Canvas& canvas, const Rect& frame, double degrees, int pathMode, float width = 1)
{
    auto rect = shape<MNRectObject>(canvas, frame, degrees);
    rect->setEdgeMode(MNRectObject::EdgeModeNone);
    rect->setPathMode(pathMode);
    rect->setStrokeLineWidth(width);
    return rect;
}

// A path of lines and cubic curves in canvas coordinates: each step is a point, or a curve to
// the point with two control points.
struct Step {
    Point point;
    std::optional<std::pair<Point, Point>> controls = std::nullopt;
};

std::shared_ptr<MNPathObject> closedPath(const Canvas& canvas, const std::vector<Step>& steps, int pathMode, float width)
{
    auto path = MNPathObject::create(canvas);
    canvas->addObject(path);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto element = MNPathObjectPathElement::create(path);
        if (i == 0) {
            element->setType(MNPathObjectPathElement::TypeStartClosedByLine);
        } else if (steps[i].controls) {
            element->setType(MNPathObjectPathElement::TypeCubic);
            element->setControlPoint1(steps[i].controls->first);
            element->setControlPoint2(steps[i].controls->second);
        } else {
            element->setType(MNPathObjectPathElement::TypeLine);
        }
        element->setRelativePosition(steps[i].point);
        path->addPathElement(element);
    }
    path->setPathMode(pathMode);
    path->setStrokeLineWidth(width);
    return path;
}

// The point at `radius` and `degrees` around `centre`.
Point around(Point centre, double radius, double degrees)
{
    const double a = degrees * kPi / 180;
    return Point(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
}

// --- The frames around large initials -----------------------------------------------------------

// A ring with sixty ticks like a dial, a fine ring inside it.
bool drawDialFrame(const Canvas& canvas)
{
    const Point centre(200, 200);
    MNBaseObjectList parts {ring(canvas, Rect(20, 20, 360, 360), 8), ring(canvas, Rect(52, 52, 296, 296), 2)};
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        const double length = hour ? 14 : 7;
        const Point middle = around(centre, 166 - length / 2, i * 6);
        parts.push_back(square(canvas, Rect(middle.x - length / 2, middle.y - (hour ? 2 : 1), length, hour ? 4 : 2), i * 6,
                               MNRectObject::kPathModeFill));
    }
    groupOf(canvas, parts);
    placeholder(canvas, Rect(105, 115, 190, 170));
    return true;
}

// Two squares, a heavy one and a fine one inside it, with a diamond on each side.
bool drawDoubleSquareFrame(const Canvas& canvas)
{
    MNBaseObjectList parts {square(canvas, Rect(30, 30, 340, 340), 0, MNRectObject::kPathModeStroke, 10),
                            square(canvas, Rect(60, 60, 280, 280), 0, MNRectObject::kPathModeStroke, 3)};
    for (const Point& p : {Point(200, 35), Point(200, 365), Point(35, 200), Point(365, 200)})
        parts.push_back(square(canvas, Rect(p.x - 14, p.y - 14, 28, 28), 45, MNRectObject::kPathModeFill));
    groupOf(canvas, parts);
    placeholder(canvas, Rect(100, 110, 200, 180));
    return true;
}

// A shield with a fine inner line and a band across its foot.
bool drawShieldFrame(const Canvas& canvas)
{
    auto outline = [](double inset) {
        const double l = 40 + inset, r = 360 - inset, top = 380 - inset, shoulder = 210, tip = 20 + inset * 1.6;
        return std::vector<Step> {
            {{l, top}},
            {{200, top - 22}, std::pair<Point, Point>({120, top}, {170, top - 22})},
            {{r, top}, std::pair<Point, Point>({230, top - 22}, {280, top})},
            {{r, shoulder}},
            {{200, tip}, std::pair<Point, Point>({r, 110}, {270, 50})},
            {{l, shoulder}, std::pair<Point, Point>({130, 50}, {l, 110})},
        };
    };
    auto outer = closedPath(canvas, outline(0), MNPathObject::kPathModeStroke, 10);
    auto inner = closedPath(canvas, outline(18), MNPathObject::kPathModeStroke, 2);
    auto band = square(canvas, Rect(110, 92, 180, 14), 0, MNRectObject::kPathModeFill);
    groupOf(canvas, {outer, inner, band});
    placeholder(canvas, Rect(110, 140, 180, 180));
    return true;
}

// A laurel: two branches of clipart leaves curving up around the initials, a pair of leaves at
// each step, tied at the foot.
bool drawLaurelFrame(const Canvas& canvas)
{
    auto leaf = MNClipartManager::clipartObjectWithFileNameInCategoryName("Leaf", "Ornaments");
    if (!leaf || !leaf->pathRef()) {
        std::fprintf(stderr, "the clipart leaf (Ornaments/Leaf) is missing\n");
        return false;
    }
    const Point centre(200, 205);
    MNBaseObjectList leaves;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 7; ++i) {
            // From the foot up along the circle; the leaf's tip follows the branch upward.
            const double degrees = side == 0 ? 252 - i * 20 : -72 + i * 20;
            const double along = side == 0 ? degrees + 180 : degrees;
            const double length = 64 - i * 4;
            for (int pair = 0; pair < 2; ++pair) {
                // One leaf leans out of the circle, the other into it.
                const double lean = (pair == 0) == (side == 0) ? 32 : -32;
                const Point at = around(centre, 150 + (pair == 0 ? 14 : -14), degrees + (side == 0 ? -4 : 4));
                auto piece = shape<MNPathClipartObject>(canvas, Rect(at.x - length * 0.22, at.y - length / 2, length * 0.44, length),
                                                        along + lean);
                piece->setPreserveAspectRatio(false);
                piece->setPathRef(leaf->pathRef());
                leaves.push_back(piece);
            }
        }
    }
    auto branches = groupOf(canvas, leaves);
    auto knot = shape<MNEllipseObject>(canvas, Rect(184, 38, 32, 24));
    groupOf(canvas, {branches, knot});
    placeholder(canvas, Rect(115, 125, 170, 160));
    return true;
}

std::vector<Design> initialsFrames()
{
    return {
        {"InitialsFrame1.mondrel", {400, 400}, drawDialFrame},
        {"InitialsFrame2.mondrel", {400, 400}, drawDoubleSquareFrame},
        {"InitialsFrame3.mondrel", {400, 400}, drawShieldFrame},
        {"InitialsFrame4.mondrel", {400, 400}, drawLaurelFrame},
    };
}

std::vector<Design> diamonds()
{
    std::vector<Design> designs;
    for (auto& emblem : diamondemblems::diamondEmblems())
        designs.push_back({emblem.fileName, emblem.size, std::move(emblem.draw)});
    return designs;
}

// Every document of the folder, family by family.
std::vector<Design> suggestionFiles()
{
    std::vector<Design> all;
    for (auto&& family : {initialsFrames(), diamonds()})
        all.insert(all.end(), family.begin(), family.end());
    return all;
}

// --- Writing and looking --------------------------------------------------------------------------

// Each document as read back from its file, drawn in a cell of its own.
bool writeContactSheet(const std::string& folder, const std::string& path)
{
    constexpr double kCell = 420, kScale = 1;
    constexpr int kColumns = 4;
    const auto list = suggestionFiles();
    const int rows = int((list.size() + kColumns - 1) / kColumns);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(kColumns * kCell * kScale, rows * kCell * kScale));
    if (!context)
        return false;
    context->setFillColor(platform::Color::rgb(0.86, 0.86, 0.88, 1));
    context->fillRect(Rect(0, 0, kColumns * kCell * kScale, rows * kCell * kScale));
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto document = std::dynamic_pointer_cast<MNDocument>(
            MNDocument::unarchiveDocumentFromPath(platform::FileSystem::appendingPathComponent(folder, list[i].fileName)));
        if (!document) {
            std::fprintf(stderr, "cannot read %s back\n", list[i].fileName);
            return false;
        }
        const platform::Image picture = resourcedrawing::renderedCanvas(document->primaryObjectsContainer(), kScale);
        document->teardown();
        if (picture.isNull())
            return false;
        const int column = int(i % kColumns), row = int(i / kColumns);
        const Rect cell(column * kCell * kScale, (rows - 1 - row) * kCell * kScale, kCell * kScale, kCell * kScale);
        context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
        context->fillRect(platform::rectInset(cell, 6, 6));
        // Larger documents are drawn smaller to fit their cell.
        const double fit = std::min(1.0, (cell.size.width - 12) / std::max(1.0, std::max(double(picture.width()), double(picture.height()))));
        const double w = picture.width() * fit, h = picture.height() * fit;
        context->drawImage(Rect(cell.origin.x + (cell.size.width - w) / 2, cell.origin.y + (cell.size.height - h) / 2, w, h), picture);
    }
    return bool(platform::ImageEncoder::writePNGFile(path, context->takeImage()));
}

} // namespace

int main(int argc, char** argv)
{
    return resourcedrawing::runDocumentWriter(
        argc, argv,
        [](const std::string& folder) {
            bool ok = true;
            for (const Design& design : suggestionFiles())
                ok &= resourcedrawing::writeDrawnDocument(folder, design.fileName, design.size, design.draw);
            return ok;
        },
        writeContactSheet);
}
