#pragma once

// A place that dragged things may snap to, or a dragged thing itself: a point, line or circle
// in canvas coordinates, handed out by objects, smart grids and the canvas. Each kind answers
// one question, asked of the static geometry with the moving one as argument: can the moving
// geometry, displaced by a delta, be brought onto this one, and by which further move. A
// similarity key and test let the solver merge geometry that lies in the same place.
//
// Geometry is made for one drag (or one request) and not changed afterwards, except that the
// single-object collector scales a copy's priority.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNBaseDrawingContext;

class MNBaseSnappingGeometry : public platform::Object {
public:
    // The kinds the snap questions tell apart without a cast; subclasses keep their parent's.
    enum class Kind : std::uint8_t { Base, Point, Line, Circle };

    MNBaseSnappingGeometry() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps both; priority 1, distance snapping on, grey half-transparent colour.
    void initWithRepresentedObjectAndPerObjectIdentifier(std::shared_ptr<platform::Object> representedObject,
                                                         std::string perObjectIdentifier);
    // make_shared + the initialiser above, for any geometry class.
    template <class T = MNBaseSnappingGeometry>
    static std::shared_ptr<T> createWithRepresentedObject(std::shared_ptr<platform::Object> representedObject,
                                                          std::string perObjectIdentifier)
    {
        auto geometry = std::make_shared<T>();
        geometry->initWithRepresentedObjectAndPerObjectIdentifier(std::move(representedObject),
                                                                  std::move(perObjectIdentifier));
        return geometry;
    }

    Kind kind() const { return m_kind; }

    // The producer: a canvas object, a smart grid or the objects container. Owned.
    const std::shared_ptr<platform::Object>& representedObject() const { return m_representedObject; }
    // Names the geometry within its producer ("Top", "BorderLeft", ...).
    const std::string& perObjectIdentifier() const { return m_perObjectIdentifier; }
    // Weighs every match of this geometry.
    float priority() const { return m_priority; }
    void setPriority(float priority) { m_priority = priority; }
    // Whether equal-spacing snapping may measure with it.
    bool supportsDistanceBasedSnapping() const { return m_supportsDistanceBasedSnapping; }
    void setSupportsDistanceBasedSnapping(bool yes) { m_supportsDistanceBasedSnapping = yes; }
    // The colour the geometry draws itself in.
    const platform::Color& color() const { return m_color; }
    void setColor(const platform::Color& color) { m_color = color; }

    // "%ld---%@": the represented object's identity number, then the per-object identifier.
    std::string displayName() const;

    // Draws the geometry in canvas coordinates; nothing here.
    virtual void drawInDrawingContextWithZoomFactor(MNBaseDrawingContext& context, float zoomFactor) const {}
    // Asked of the static geometry. moving is the dragged geometry without the delta; the
    // question is about it moved by delta. A zero limit is the free question: on YES *delta
    // holds the further move (add it) and *priorityFactor weighs the match (1 = full quality).
    // A non-zero limit only allows moves along it: on YES *delta holds the negated move (the
    // caller subtracts it) and the factor means nothing. On NO neither is written. Here: NO.
    virtual bool canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const
    {
        return false;
    }
    // Equal for geometry in the same place; geometry with different keys is never similar.
    virtual std::optional<std::string> similarityHashInformation() const { return std::nullopt; }
    // The same key written into `buffer` without allocating (the solver keys tens of thousands
    // of geometries per drag): its full length, 0 for none. A length above `capacity` means the
    // key did not fit. Here: the string form, copied.
    virtual std::size_t writeSimilarityHashInformation(char* buffer, std::size_t capacity) const;
    virtual bool isSimilarToGeometry(const MNBaseSnappingGeometry& other) const { return false; }

    // The weight of a match at parameter t along a segment (0 at its start, 1 at its end):
    // full inside, falling with the square of the distance beyond either end.
    static float priorityFactorForSegmentParameter(double t);

    // A copy with the same fields (the single-object collector scales copies).
    std::shared_ptr<platform::Object> copy() const override;

protected:
    explicit MNBaseSnappingGeometry(Kind kind) : m_kind(kind) {}
    // Copies the base fields into a geometry of the receiver's class.
    void copyBaseFieldsInto(MNBaseSnappingGeometry& copy) const;

private:
    Kind m_kind = Kind::Base;
    std::shared_ptr<platform::Object> m_representedObject;
    std::string m_perObjectIdentifier;
    float m_priority = 1.0f;
    bool m_supportsDistanceBasedSnapping = true;
    platform::Color m_color = platform::Color::rgb(0.5, 0.5, 0.5, 0.5);
};
