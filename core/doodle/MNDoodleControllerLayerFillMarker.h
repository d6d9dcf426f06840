#pragma once

// A fill marker colours one hole of a doodle layer: placed with the fill tool, it is linked after
// every rebuild to the hole that contains it, and the path draws that hole in its colour.
//
// What the path needs of it lives here: the location, the colour (opaque red at creation) and
// the link to its run, kept in both directions (a run has at most one marker, a marker at most
// one run). A marker of a layer registers the undo of its setters on the layer's controller and
// reports its changes through the layer (a moving marker reports once, when it stops); a marker
// without a layer just keeps its values.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNDoodleControllerLayer;
class MNDoodleControllerPathRun;

class MNDoodleControllerLayerFillMarker : public platform::Object {
public:
    MNDoodleControllerLayerFillMarker() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDoodleControllerLayerFillMarker> create();
    static std::shared_ptr<MNDoodleControllerLayerFillMarker> initWithLayer(const std::shared_ptr<MNDoodleControllerLayer>& layer);

    std::shared_ptr<MNDoodleControllerLayer> layer() const { return m_layer.lock(); }
    // A number no other marker of this process has had: it names the marker's canvas handle
    // ("FillMarker_<serial>"), where an address could be reused by a later marker.
    std::int64_t serialNumber() const { return m_serialNumber; }
    platform::Point location() const { return m_location; }
    void setLocation(platform::Point location);
    bool isCurrentlyMoving() const { return m_isCurrentlyMoving; }
    void setIsCurrentlyMoving(bool moving);
    const platform::Color& platformColor() const { return m_platformColor; }
    void setPlatformColor(const platform::Color& color);

    // The hole this marker fills after the last rebuild (owned), or null.
    const std::shared_ptr<MNDoodleControllerPathRun>& currentlyAssociatedPathRun() const
    {
        return m_currentlyAssociatedPathRun;
    }
    // Links this marker and the run in both directions, unlinking the run's previous marker and
    // this marker's previous run. Nothing when unchanged.
    void setCurrentlyAssociatedPathRun(const std::shared_ptr<MNDoodleControllerPathRun>& run);

    // Clears the layer and unlinks the run.
    void teardown() override;

private:
    static std::int64_t nextSerialNumber();

    std::weak_ptr<MNDoodleControllerLayer> m_layer;
    bool m_isCurrentlyMoving = false;
    platform::Point m_location;
    platform::Color m_platformColor = platform::Color::rgb(1, 0, 0, 1);
    std::shared_ptr<MNDoodleControllerPathRun> m_currentlyAssociatedPathRun;
    std::int64_t m_serialNumber = nextSerialNumber();
};
