#pragma once

// A guide layout attached to one canvas (the container's `grid`): drawn over or under the
// objects, it turns the canvas size into snapping geometry that dragged things snap to. This is
// the abstract base of every layout; each kind appends its own geometry, property descriptions
// and archive keys to the base's and tells the canvas when a setting changes so that the views
// redraw it.
//
// Numbers read from documents are clamped where they drive loops (see each kind), so a crafted
// file cannot make billions of lines.

#include "core/helpers/PlatformImage.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class MNObjectsContainer;
class MNBaseSnappingGeometry;
class MNBaseDrawingContext;

class MNBaseSmartGrid : public platform::Object {
public:
    using GeometryList = std::vector<std::shared_ptr<MNBaseSnappingGeometry>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<MNBaseSmartGrid> create();
    // A new grid of a registered grid class with its defaults; none for other names.
    static std::shared_ptr<MNBaseSmartGrid> createGridOfClassNamed(std::string_view className);

    // The grid kinds the chooser offers, in its order.
    static std::vector<const platform::ClassInfo*> availableSmartGridClasses();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Same class, same settings, no canvas.
    std::shared_ptr<platform::Object> copy() const override;

    bool floatsAboveObjects() const { return m_floatsAboveObjects; }
    void setFloatsAboveObjects(bool yes);
    // Not owned.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }

    // The geometry for the canvas's size, or for 128 x 128 without a canvas.
    GeometryList snappingGeometry() const;
    // The size that geometry is made for.
    platform::Size snappingGeometrySize() const;
    // Changes whenever a setting changes, and no two grids ever share one: whatever was made
    // from the grid's geometry (for one canvas size) is still right while this stays the same.
    std::uint64_t generation() const { return m_generation; }
    // The layout's geometry for a canvas size; none here.
    virtual GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const { return {}; }
    // The inspector's descriptions: "floats above objects" here, each kind appends its own.
    virtual platform::ValueArray propertyEditorDictionaries() const;

    // Draws each geometry of the list in order.
    static void drawSnappingGeometryInDrawingContextWithZoomFactor(const GeometryList& geometry,
                                                                   MNBaseDrawingContext& context, float zoomFactor);
    // The chooser's picture of the grid: the geometry for the pixel size (w x s, h x s) drawn
    // on the opaque background inside a grey frame. Null for a size that makes no bitmap.
    platform::Image generatePreviewImageWithSizeWithContentsScale(platform::Size size, double contentsScale) const;

    // The class operations title (localised) and the picture for "no grid".
    static std::string title() { return "NO TITLE SET"; }
    virtual std::string classTitle() const { return title(); }
    static PlatformImage noGridImage();

protected:
    // Tells the canvas (if any) that the grid changed.
    void notifyChange();
    // The setters' pattern: store and notify only for a changed value. A floating-point value
    // changes when it is less or greater than the stored one, so a value that is not a number
    // never does.
    template <class V>
    void changeSetting(V& field, V value)
    {
        if constexpr (std::is_floating_point_v<V>) {
            if (!(value < field || value > field))
                return;
        } else if (value == field) {
            return;
        }
        V* target = &field;
        registerUndoOfSetting([target, old = field](MNBaseSmartGrid& grid) { grid.changeSetting(*target, old); });
        field = value;
        notifyChange();
    }
    // Registers the step with the undo manager of the grid's canvas (none without a canvas).
    void registerUndoOfSetting(std::function<void(MNBaseSmartGrid&)> undo);
    // A colour setter: with `onlyWhenDifferent` an equal colour is neither stored nor notified;
    // without it, the colour is always stored and notified.
    void changeColor(std::optional<platform::Color>& field, const std::optional<platform::Color>& color,
                     bool onlyWhenDifferent);
    // The localised text of a key from the core "Localizable" table.
    static std::string localized(const char* key);
    // Grid class of the receiver made with its defaults (for copies).
    template <class T>
    std::shared_ptr<T> emptyCopy() const
    {
        auto grid = std::make_shared<T>();
        grid->setFloatsAboveObjects(m_floatsAboveObjects);
        return grid;
    }

private:
    static std::uint64_t nextGeneration();

    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    bool m_floatsAboveObjects = false;
    std::uint64_t m_generation = nextGeneration();
};
