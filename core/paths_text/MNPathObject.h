#pragma once

// Minimal form until the path model work lands.
// An object made of one path in canvas coordinates: what the compositor makes when it turns an
// object's planes back into vector geometry. It keeps the path whole (no element model yet) and
// is not written to documents.

#include "core/model/MNBaseObject.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>

class MNPathObject : public MNBaseObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNPathObject> create(const std::shared_ptr<MNObjectsContainer>& container = nullptr);

    // 0 fill, 1 stroke.
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    // Replaces the object's path by the given one (canvas coordinates).
    void convertFromPath(const platform::Path& path);
    const platform::Path& path() const { return m_path; }

    bool supportsPathDescriptor() const override { return true; }
    // The path's bounding box: the object is drawn where its path lies.
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override;
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    platform::Path m_path;
    std::int32_t m_pathMode = 0;
};
