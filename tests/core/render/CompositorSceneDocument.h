/*
 * Builds one fixed 320 by 200 canvas in memory, so that tests can render the same content at
 * different scales and through different drawing contexts and compare the results. Shapes are
 * created on the canvas, given their filters, then adjusted. Two pairs overlap on purpose of
 * opacity and blending: the ellipse covers part of the red rectangle, the star part of the
 * triangle. Pixel checks and kept pictures depend on these coordinates and colours.
 */
#pragma once

// The document of shapes the compositor tests render: a background, filled shapes with a
// shadow, opacity and multiply blending, and a group whose circle is subtracted from a square.

#include "CompositorTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNRegularConvexObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"

namespace compositortest {

inline std::shared_ptr<MNDocument> sceneDocument()
{
    constexpr std::int32_t kBlendModeMultiply = 1;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(320, 200));

    auto background = MNBackgroundObject::create(canvas);
    canvas->addObject(background);
    addFilter(background, TestColorFillFilter::make(platform::Color::rgb(0.96, 0.94, 0.88)));

    auto rect = makeShape<MNRectObject>(canvas, platform::Rect(16, 16, 90, 60));
    // One plane of type 0, shifted by 5 in x and y: the rectangle starts at (16, 16), its shadow
    // at (21, 21).
    addFilter(rect, TestShadowFilter::make(1, 0, 5));
    addFilter(rect, TestColorFillFilter::make(platform::Color::rgb(0.85, 0.2, 0.2)));

    auto ellipse = makeShape<MNEllipseObject>(canvas, platform::Rect(70, 40, 90, 70));
    addFilter(ellipse, TestColorFillFilter::make(platform::Color::rgb(0.2, 0.45, 0.9)));
    ellipse->setOpacity(0.6f);

    auto triangle = makeShape<MNTriangleObject>(canvas, platform::Rect(180, 16, 60, 60));
    addFilter(triangle, TestColorFillFilter::make(platform::Color::rgb(0.95, 0.75, 0.1)));
    triangle->setBlendMode(kBlendModeMultiply);

    // Spans x 200 to 270 and y 40 to 110, so it meets the triangle in x 200 to 240, y 40 to 76.
    auto star = makeShape<MNStarObject>(canvas, platform::Rect(200, 40, 70, 70));
    addFilter(star, TestColorFillFilter::make(platform::Color::rgb(0.3, 0.7, 0.3)));
    star->setBlendMode(kBlendModeMultiply);

    auto polygon = makeShape<MNRegularConvexObject>(canvas, platform::Rect(250, 120, 50, 50));
    addFilter(polygon, TestColorFillFilter::make(platform::Color::rgb(0.5, 0.3, 0.7)));

    auto flower = makeShape<MNFlowerObject>(canvas, platform::Rect(20, 110, 70, 70));
    addFilter(flower, TestColorFillFilter::make(platform::Color::rgb(0.9, 0.45, 0.7)));

    // A square with a round hole: the circle is subtracted from the square.
    auto group = MNGroupObject::create(canvas);
    // Not added to the canvas itself: the square reaches it only through the group.
    auto square = makeShape<MNRectObject>(canvas, platform::Rect(120, 115, 80, 70), false);
    addFilter(square, TestColorFillFilter::make(platform::Color::rgb(0.15, 0.15, 0.2)));
    auto hole = makeShape<MNEllipseObject>(canvas, platform::Rect(140, 125, 40, 40), false);
    // White differs from the background's (0.96, 0.94, 0.88), so a circle drawn instead of
    // subtracted shows up at its centre, (160, 145).
    addFilter(hole, TestColorFillFilter::make(platform::Color::rgb(1, 1, 1)));
    group->addSubObject(square);
    group->addSubObject(hole);
    hole->setEnclosingGroupObjectCombineMode(1);
    canvas->addObject(group);
    return document;
}

} // namespace compositortest
