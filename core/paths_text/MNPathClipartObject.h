#pragma once

// A clipart outline from a clipart file of the library, fitted into the object's rectangle,
// filled or stroked. A clipart made from a library file holds only the file's path until the
// outline is first needed; from then on it holds the outline, which is what gets archived, so
// an archived clipart keeps its outline when its file is gone.
//
// Threads: rendering threads ask for the mask, which may load the outline. The outline and the
// file path are guarded by one lock, the load runs once per file path, and the outline is an
// immutable shared path, so a reader keeps what it got while the main thread replaces it.

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/paths_text/MNBaseClipartObject.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class MNDocumentCanvasViewServices;
class MNLineDashDescriptor;
class MNPathDescriptor;

class MNPathClipartObject : public MNBaseClipartObject, public MNDocumentCanvasViewSingleObjectToolsModeProtocol {
public:
    static constexpr float kDefaultStrokeLineWidth = 5.0f;
    static constexpr float kMaximumDecodedStrokeLineWidth = 100000.0f;
    // Tolerance of the flattened outline that is fitted into the rectangle.
    static constexpr float kOutlineFlatness = 0.25f;
    static constexpr double kRectInset = 0.01;
    // Natural size bounds of a clipart that has no canvas.
    static constexpr double kStartSizeWithoutCanvas = 300.0;
    // Clipart files are small outlines; anything bigger is not one.
    static constexpr std::uint64_t kMaximumClipartFileSize = 16u << 20;
    static constexpr std::int32_t kClipartToolsMode = 8;
    // Icons beyond this many pixels on a side are not made (an outline from a document may be
    // any size).
    static constexpr double kMaximumIconSide = 2048;

    MNPathClipartObject();
    ~MNPathClipartObject() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // Keeps the preset's path as tempFilePath, then runs the designated initialiser.
    void initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> clipartPresetPath,
        std::optional<std::string> uniqueIdentifier);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // --- Outline ---
    // The outline in the preset's own coordinates. Without one, and with a file path set, the
    // outline is read once from that file, only when it lies inside the clipart library; a
    // file that cannot be read, parsed or is outside gives the empty outline.
    std::optional<platform::Path> pathRef() const;
    // Undoable (the previous outline, as loaded, comes back); the same storage is no change.
    void setPathRef(std::optional<platform::Path> path);
    void setPathRefFromPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor);
    // Not undoable: the preset the outline came from, also its identifier in the browser.
    std::optional<std::string> tempFilePath() const;
    void setTempFilePath(std::optional<std::string> path);
    // The outline a clipart file's bytes hold (path text, UTF-8); the empty path for bytes
    // that are not one.
    static platform::Path outlineFromClipartFileData(const std::vector<std::uint8_t>& bytes);

    // --- Settings (undoable) ---
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke && !isInBrushMode(); }
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);
    std::int32_t lineJoin() const { return m_lineJoin; }
    void setLineJoin(std::int32_t join);
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }
    // Stores a copy; the very descriptor already stored is no change.
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
    bool preserveAspectRatio() const { return m_preserveAspectRatio; }
    void setPreserveAspectRatio(bool yes);

    // --- Mask and size ---
    bool supportsPathDescriptor() const override { return true; }
    // The flattened outline fitted into (0, 0, W, H) inset by 0.01 (and by half the stroke in
    // stroke mode), keeping its proportions when asked; none when nothing can be fitted.
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    // The outline's size with control points, shrunk to half the canvas when larger.
    platform::Size startSize() const override;
    bool isValid() const override { return true; }
    float proposedAspectRatio() const override;
    bool hasAnyContentToPreview() const override;
    // The outline at a tenth of its size filled opaque black; none for an empty outline or
    // one whose tenth is larger than kMaximumIconSide.
    std::optional<platform::Image> customObjectIcon() const;

    // --- Inspector ---
    platform::ValueArray customPropertyEditDictionaries() const override;

    // --- Clipart tools mode ---
    // The mode only shows the library's browser: the object offers no tools, actions or
    // editors, and a click beside it ends the mode.
    std::int32_t singleObjectToolsMode() const override { return kClipartToolsMode; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override
    {
        return MNBaseClipartObject::objectsContainer();
    }
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    void setIsInSingleObjectToolMode(bool yes) override { MNBaseClipartObject::setIsInSingleObjectToolMode(yes); }

private:
    // Loads under m_outlineLock (held by the caller).
    void loadOutlineIfNeededLocked() const;

    mutable std::mutex m_outlineLock;
    mutable std::optional<platform::Path> m_pathRef;
    mutable bool m_loadAttempted = false;
    std::optional<std::string> m_tempFilePath;

    std::int32_t m_pathMode = kPathModeFill;
    float m_strokeLineWidth = kDefaultStrokeLineWidth;
    std::int32_t m_lineJoin = 0;
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;
    bool m_preserveAspectRatio = true;
};
