#pragma once

// Minimal form until the canvas view work lands.
// The layer that shows one canvas; as a delegate of that canvas it is told first. It answers
// the visible part of its canvas and maps view points into the canvas.

#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/graphics/Geometry.h"

class MNDocumentCanvasViewObjectsContainerLayer : public MNObjectsContainerDelegate {
public:
    std::optional<std::int64_t> priorityOfObjectsContainerDelegateForObjectsContainer(MNObjectsContainer&) override
    {
        return 1000;
    }

    // The visible part in canvas coordinates; the null rectangle when nothing is visible.
    virtual platform::Rect visibleRectInObjectSpace() const { return platform::Rect::null(); }
    virtual platform::Point convertViewPointToObjectContainerSpace(platform::Point viewPoint) const { return viewPoint; }
};
