#pragma once

// What the accelerated view needs of the window system around it: showing a finished frame and
// placing its two scrollers. The Qt widget that hosts the view implements it; tests use a
// recording host or none.

namespace platform::gpu {
class Drawable;
}

class MNAcceleratedContextViewHost
{
public:
    virtual ~MNAcceleratedContextViewHost() = default;

    // A frame was presented (on the thread that presented it): show its bytes.
    virtual void acceleratedContextViewDidPresentDrawable(platform::gpu::Drawable& drawable) = 0;
    // The scrollers' state or frames changed: mirror them.
    virtual void acceleratedContextViewScrollersDidChange() {}
    // The width of a scroller, in points.
    virtual double acceleratedContextViewScrollerWidth() const { return 11.0; }
    // The system prefers scrollers that overlay the content and fade out.
    virtual bool acceleratedContextViewPrefersOverlayScrollers() const { return true; }
    // Whether the host draws the view's due frame itself (displayIfNeeded) before it next shows
    // its contents, as a window system that paints after every change of size or scale does.
    // The view then asks for one frame for such changes instead of drawing one for each: laying
    // out a window resizes the view several times before anything is shown.
    virtual bool acceleratedContextViewDrawsDueFrameBeforeShowing() const { return false; }
};
