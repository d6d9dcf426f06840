#pragma once

// A fill marker colours one hole of a doodle layer: placed with the fill tool, it is linked after
// every rebuild to the hole that contains it, and the path draws that hole in its colour.
//
// What the path needs of it lives here: the location, the colour (opaque red at creation) and
// the link to its run, kept in both directions (a run has at most one marker, a marker at most
// one run). The owning layer, the undo of the setters and the change reports belong to the
// layer that owns the markers.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <memory>

class MNDoodleControllerPathRun;

class MNDoodleControllerLayerFillMarker : public platform::Object {
public:
    MNDoodleControllerLayerFillMarker() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDoodleControllerLayerFillMarker> create();

    platform::Point location() const { return m_location; }
    void setLocation(platform::Point location) { m_location = location; }
    const platform::Color& platformColor() const { return m_platformColor; }
    void setPlatformColor(const platform::Color& color) { m_platformColor = color; }

    // The hole this marker fills after the last rebuild (owned), or null.
    const std::shared_ptr<MNDoodleControllerPathRun>& currentlyAssociatedPathRun() const
    {
        return m_currentlyAssociatedPathRun;
    }
    // Links this marker and the run in both directions, unlinking the run's previous marker and
    // this marker's previous run. Nothing when unchanged.
    void setCurrentlyAssociatedPathRun(const std::shared_ptr<MNDoodleControllerPathRun>& run);

    // Unlinks the run.
    void teardown() override;

private:
    platform::Point m_location;
    platform::Color m_platformColor = platform::Color::rgb(1, 0, 0, 1);
    std::shared_ptr<MNDoodleControllerPathRun> m_currentlyAssociatedPathRun;
};
