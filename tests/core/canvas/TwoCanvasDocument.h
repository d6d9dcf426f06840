#pragma once

// A document of two canvases: a rectangle, an ellipse, a star and a square with a round hole
// (a group) on the first; a triangle and a group of a circle and a square on the second. No
// fills: the compositor draws the shapes black.

#include "../render/CompositorTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNTriangleObject.h"

namespace documentcanvastest {

inline std::shared_ptr<MNDocument> twoCanvasDocument()
{
    using compositortest::makeShape;
    using platform::Rect;
    using platform::Size;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = document->primaryObjectsContainer();
    first->setSize(Size(400, 300));
    makeShape<MNRectObject>(first, Rect(30, 30, 150, 90));
    makeShape<MNEllipseObject>(first, Rect(220, 40, 140, 100));
    makeShape<MNStarObject>(first, Rect(40, 160, 110, 110));
    // A square with a round hole.
    auto group = MNGroupObject::create(first);
    auto square = makeShape<MNRectObject>(first, Rect(220, 170, 120, 100), false);
    auto hole = makeShape<MNEllipseObject>(first, Rect(250, 190, 60, 60), false);
    group->addSubObject(square);
    group->addSubObject(hole);
    hole->setEnclosingGroupObjectCombineMode(1);
    first->addObject(group);

    auto second = document->addNewObjectsContainer();
    second->setSize(Size(250, 300));
    makeShape<MNTriangleObject>(second, Rect(40, 150, 170, 120));
    auto pair = MNGroupObject::create(second);
    pair->addSubObject(makeShape<MNEllipseObject>(second, Rect(30, 30, 80, 80), false));
    pair->addSubObject(makeShape<MNRectObject>(second, Rect(130, 30, 80, 80), false));
    second->addObject(pair);
    return document;
}

} // namespace documentcanvastest
