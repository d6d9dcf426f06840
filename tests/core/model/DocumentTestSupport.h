#pragma once

// Shared helpers for the document, placement and clipboard tests: an archivable rectangle,
// a rectangle whose post-processing throws, a fixed canvas view, and byte helpers.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace doctest {

// A rectangle that archives its rect and moves when transformed.
class Rect : public MNBaseObject {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Rect>("MNTestRectObject", MNBaseObject::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<Rect> make(const std::shared_ptr<MNObjectsContainer>& container = nullptr,
                                      platform::Rect r = platform::Rect(0, 0, 10, 10))
    {
        auto shape = std::make_shared<Rect>();
        shape->rect = r;
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        return shape;
    }

    platform::Rect rect{0, 0, 10, 10};
    double inset = 0.3;
    platform::Rect standardSizeBounds = platform::Rect::null();
    std::shared_ptr<MNBaseObject> copiedPropertiesFrom;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseObject::encodeWithCoder(coder);
        coder.encodeRect(rect, "rect");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseObject::initWithCoder(coder);
        rect = coder.decodeRect("rect");
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Rect>(MNBaseObject::copy());
        made->rect = rect;
        return made;
    }
    void transformUsingAffineTransform(const platform::AffineTransform& t) override
    {
        rect = platform::rectApplyTransform(rect, t);
        markGeometryAsDirty();
    }
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const override { return rect; }
    platform::Rect transformedMaskRectForControlPointsWithAdditionalSuperTransform(const OptionalTransform&) const override
    {
        return rect;
    }
    bool objectIsValid(std::string*) const override { return true; }
    double preferredBoundsInsetForStandardSize() const override { return inset; }
    void setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>&,
                                                                const platform::Rect& bounds) override
    {
        standardSizeBounds = bounds;
    }
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override
    {
        copiedPropertiesFrom = other;
    }
};

// Reads fine and then breaks while the document is post-processed.
class ThrowingRect : public Rect {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ThrowingRect>("MNTestThrowingObject", Rect::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    void postProcessAfterLoadingFromFile() override { throw std::runtime_error("broken content"); }
};

class Layer : public MNDocumentCanvasViewObjectsContainerLayer {
public:
    platform::Rect visible = platform::Rect::null();
    platform::Point viewOffset{0, 0}; // canvas point = view point - offset
    platform::Rect visibleRectInObjectSpace() const override { return visible; }
    platform::Point convertViewPointToObjectContainerSpace(platform::Point p) const override
    {
        return {p.x - viewOffset.x, p.y - viewOffset.y};
    }
};

class View : public MNDocumentCanvasView {
public:
    std::shared_ptr<doctest::Layer> layer = std::make_shared<doctest::Layer>();
    bool focusMode = false;
    MNBaseObjectList focusRoots;
    MNBaseObjectList selection;
    platform::Point mouse{0, 0};
    double zoom = 1;

    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return layer;
    }
    bool isInFocusMode() const override { return focusMode; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override { return focusRoots; }
    MNBaseObjectList selectedObjects() const override { return selection; }
    platform::Point currentMousePositionOutsideOfEventStream() const override { return mouse; }
    double zoomFactor() const override { return zoom; }
};

inline platform::Point centre(const platform::Rect& r)
{
    return {platform::rectMidX(r), platform::rectMidY(r)};
}

// Replaces every occurrence of a byte string by another of the same length (class names in
// an archive), so offsets in the container stay valid.
inline platform::ValueData replaceBytes(platform::ValueData bytes, std::string_view from, std::string_view to)
{
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), from.begin(), from.end())) != bytes.end()) {
        std::copy(to.begin(), to.end(), it);
        it += static_cast<std::ptrdiff_t>(to.size());
    }
    return bytes;
}

} // namespace doctest
