#pragma once

// The common base of the clipart objects: ready-made outlines placed like shapes. It answers
// the natural size and validity that clipart browsers ask for and renders the thumbnail they
// show. An object made only to render a thumbnail registers no undo for its changes.

#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

namespace platform {
class UndoManager;
}

class MNBaseClipartObject : public MNBaseAffineTransformRectObject {
public:
    static constexpr std::int32_t kPathModeFill = 0;
    static constexpr std::int32_t kPathModeStroke = 1;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    std::shared_ptr<platform::Object> copy() const override;
    std::string displayName() const override;

    // The clipart's natural size; (0, 0) here.
    virtual platform::Size startSize() const { return platform::Size(0, 0); }
    // Whether the clipart can be drawn; NO here.
    virtual bool isValid() const { return false; }
    // The mask rendered at startSize (opaque black on transparent); none for a start size
    // without area, an object without outline or a failed render.
    std::optional<platform::Image> thumbnail() const;

    bool onlyUsedForThumbnail() const { return m_onlyUsedForThumbnail; }
    void setOnlyUsedForThumbnail(bool yes) { m_onlyUsedForThumbnail = yes; }

protected:
    // The undo manager setters register with: none while the object only serves a thumbnail.
    std::shared_ptr<platform::UndoManager> undoManagerForChanges() const override;

private:
    bool m_onlyUsedForThumbnail = false;
};
