#pragma once

// A paint of coloured elements (points, polylines, Bezier lines) laid over a rectangle, whose
// colours the accelerated drawing context spreads over the area. Positions are relative: (0, 0)
// one corner of the rectangle, (1, 1) the other; values outside are kept.
//
// The owner (the freeform gradient fill) supplies the undo manager, change manager and timeline
// grouping and is told of every change as a delegate, like the editor while it runs. Every
// structural change replaces the whole list, so undo restores it as a whole.
//
// Threads: edits on the main thread. Each change takes a new drawing picture of the enabled
// elements there; renders on other threads read only that picture.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/render/MNDrawableFreeformGradient.h"

#include "platform/graphics/Color.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MNColorHandle;
class MNColorsContainer;
class MNFreeformGradientBaseElement;
class MNFreeformGradientBaseGeometry;
class MNFreeformGradientBeziersGeometry;
class MNFreeformGradientDelegate;
class MNFreeformGradientLinesGeometry;
class MNFreeformGradientPointGeometry;

class MNFreeformGradient : public MNTimelineAnimateableObject, public MNDrawableFreeformGradient {
public:
    using GeometryList = std::vector<std::shared_ptr<MNFreeformGradientBaseGeometry>>;
    using ElementList = std::vector<std::shared_ptr<MNFreeformGradientBaseElement>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Three points: (0.5, 0.2) fuchsia, (0.2, 0.8) yellow, (0.8, 0.8) cyan, weight 1.
    static std::shared_ptr<MNFreeformGradient> create();
    static std::shared_ptr<MNFreeformGradient> createEmpty();
    void init();
    void initEmpty();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Copies of the geometries in order; no palette, owner or delegates.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // --- Geometries
    const GeometryList& gradientGeometries() const { return m_gradientGeometries; }
    // Undoable; reported as a replacement of "gradientGeometries".
    void setGradientGeometries(const GeometryList& geometries);
    // New geometries start at random places (multiples of 0.001 from 0 to 0.999). Lines not
    // started empty get two points; a Bezier line's second point then gets control points
    // 0.1 before the first point and 0.1 past itself.
    std::shared_ptr<MNFreeformGradientPointGeometry> addGradientPointGeometry();
    std::shared_ptr<MNFreeformGradientLinesGeometry> addGradientLinesGeometry(bool startEmpty);
    std::shared_ptr<MNFreeformGradientBeziersGeometry> addGradientBeziersGeometry(bool startEmpty);
    // Always YES; a geometry not in the list still records an (equal) list.
    bool removeGradientGeometry(const std::shared_ptr<MNFreeformGradientBaseGeometry>& geometry);
    // Each geometry followed by its points.
    ElementList flatGradientGeometriesAndSubGeometries() const;

    // --- Queries
    // Every colour of every geometry is opaque (also for none).
    bool isCompletelyOpaque() const;
    std::optional<platform::Color> predominantColor() const;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const;

    // --- Relations
    std::shared_ptr<MNColorsContainer> colorsContainer() const { return m_colorsContainer.lock(); }
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForChangeManager() const
    {
        return m_superObjectForChangeManager.lock();
    }
    void setSuperObjectForChangeManager(const std::shared_ptr<MNTimelineAnimateableObject>& owner)
    {
        m_superObjectForChangeManager = owner;
    }
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    void addDelegate(const std::shared_ptr<MNFreeformGradientDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNFreeformGradientDelegate>& delegate);
    // Takes a new drawing picture and tells the delegates.
    void gradientDidChange();

    // --- Drawing
    std::shared_ptr<const MNFreeformGradientDrawingSnapshot> freeformGradientDrawingSnapshot() const override;

    // --- Timeline
    std::string displayNameInTimeline() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;

private:
    void adoptGeometries();
    void refreshDrawingSnapshot();
    static platform::Point randomPosition();

    GeometryList m_gradientGeometries;
    std::weak_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNTimelineAnimateableObject> m_superObjectForChangeManager;
    std::vector<std::weak_ptr<MNFreeformGradientDelegate>> m_delegates;

    mutable std::mutex m_snapshotMutex;
    std::shared_ptr<const MNFreeformGradientDrawingSnapshot> m_snapshot;
};
