#pragma once

// Receivers of a showroom's events. Every operation is optional: the defaults do nothing.

class MNShowroomController;

class MNShowroomControllerDelegate {
public:
    virtual ~MNShowroomControllerDelegate() = default;
    // A scene was switched, a point of view or a lighting became current, a location's model changed.
    virtual void configurationChangedForShowroomController(MNShowroomController&) {}
    // A value the showroom keeps changed without a report from its editor (a logo's canvas).
    virtual void keptStateChangedForShowroomController(MNShowroomController&) {}
    virtual void showroomControllerWillSwitchScene(MNShowroomController&) {}
    virtual void showroomControllerDidSwitchScene(MNShowroomController&) {}
    // The view has drawn a frame.
    virtual void showroomControllerSceneViewDidRenderScene(MNShowroomController&) {}
    virtual void showroomControllerWillRenderSceneToImage(MNShowroomController&) {}
    // Just before the image is handed over.
    virtual void showroomControllerDidRenderSceneToImage(MNShowroomController&) {}
};
