#pragma once

// What shows one handle in a view (the view makes it when the handle asks), as the handle itself
// drives it: laid out for the view's zoom, redrawn when the handle changes, let go of when the
// handle goes.

#include "platform/graphics/Geometry.h"

class MNDocumentCanvasViewHandlePresentation {
public:
    virtual ~MNDocumentCanvasViewHandlePresentation() = default;
    // False once the view that showed it went away; the handle then asks for a new one.
    virtual bool isInView() const = 0;
    virtual void handleDidChange() = 0;
    // The handle's shape in canvas units (turned about its centre by the transform); a handle at
    // a position that is not a number keeps its presentation but neither draws nor hits.
    virtual void layOutForHandle(const platform::AffineTransform& transform, bool positionIsValid,
                                 const platform::Rect& frame, bool drawsBeyondFrame) = 0;
    virtual void forgetHandle() = 0;
    // Forgets the handle and leaves the view.
    virtual void detachFromHandle() = 0;
};
