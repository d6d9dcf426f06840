#pragma once

// What a gradient paint needs to know about the object whose path plane it draws: the union
// rect of the planes the paint received in the pass, the object's mask rect on the canvas, its
// local mask rect and the transform that lays filters along the object (enclosing instances
// included). All in canvas points. A plain record, handed to the path plane with the paint and
// compared by value, so that an unchanged geometry records no plane change.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>

class MNFillWithGradientFilterContextInfo : public platform::Object
{
public:
    MNFillWithGradientFilterContextInfo() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFillWithGradientFilterContextInfo>
    create(const platform::Rect& rectOfAllPlanes, const platform::Rect& objectMaskRect,
           const platform::Rect& localUntransformedMaskRect, const platform::AffineTransform& objectMaskTransform);

    const platform::Rect& rectOfAllPlanes() const { return m_rectOfAllPlanes; }
    void setRectOfAllPlanes(const platform::Rect& rect) { m_rectOfAllPlanes = rect; }
    const platform::Rect& objectMaskRect() const { return m_objectMaskRect; }
    void setObjectMaskRect(const platform::Rect& rect) { m_objectMaskRect = rect; }
    const platform::Rect& localUntransformedMaskRect() const { return m_localUntransformedMaskRect; }
    void setLocalUntransformedMaskRect(const platform::Rect& rect) { m_localUntransformedMaskRect = rect; }
    const platform::AffineTransform& objectMaskTransform() const { return m_objectMaskTransform; }
    void setObjectMaskTransform(const platform::AffineTransform& transform) { m_objectMaskTransform = transform; }

    // The same four values.
    bool isEqual(const platform::Object& other) const override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    platform::Rect m_rectOfAllPlanes{0, 0, 0, 0};
    platform::Rect m_objectMaskRect{0, 0, 0, 0};
    platform::Rect m_localUntransformedMaskRect{0, 0, 0, 0};
    // All zeros until set: a record made without an object places nothing.
    platform::AffineTransform m_objectMaskTransform{0, 0, 0, 0, 0, 0};
};
