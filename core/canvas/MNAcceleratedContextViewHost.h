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
};
