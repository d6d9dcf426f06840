#pragma once

// An image pattern: one bitmap tile repeated over an area, stretched by a horizontal and a
// vertical scaling and shifted by a phase. The tile comes from an image given at creation, from
// a file read the first time it is needed, or from PNG bytes read back from a document.
//
// Ready-made tiles ship in the core bundle's "PatternPresets" folder. A pattern made from one
// of them is written to documents by file name only; any other pattern carries its pixels as
// PNG bytes. A file name read from a document must be a bare name that resolves inside the
// preset folder, otherwise the pattern reads as one without image.
//
// Threads: patterns are made, edited and written on the main thread; several rendering threads
// may draw one pattern at once. The tile is loaded once under the pattern's lock and never
// changes afterwards.

#include "core/render/MNColorModifier.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GraphicsContext;
}

class MNPattern : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    using PatternList = std::vector<std::shared_ptr<MNPattern>>;

    // --- Creation: each gets a new unique identifier, except a preset, which is named by its
    // file name.
    static std::shared_ptr<MNPattern> create();
    static std::shared_ptr<MNPattern> initWithPatternImage(const platform::Image& image);
    // Nothing is read until the tile is first needed.
    static std::shared_ptr<MNPattern> initWithPatternImageURL(const std::string& path);
    static std::shared_ptr<MNPattern> initWithPresetPatternImageURL(const std::string& path);

    // --- The tile
    // Loaded on first use: from the file (extensions png, jpg and jpeg in any case), else from
    // the PNG bytes; the null image when neither gives one.
    platform::Image patternImage() const;
    std::string patternImagePath() const;
    // Keeps an image already loaded.
    void setPatternImagePath(const std::string& path);
    // The tile's size in pixels; (0, 0) without image.
    platform::Size patternSize() const;
    const std::string& identifier() const { return m_identifier; }
    // A new 128 x 128 picture of the pattern at scaling 1 (fully transparent without image).
    platform::Image thumbnail() const;

    // Fills the rect of the context with the tile repeated: pattern space scaled by the two
    // scalings, the tiling shifted by the phase plus the context's current translation (in the
    // context's base space). With colour modifiers the tiles drawn are recoloured copies; the
    // pattern's own image stays as it is. Nothing is drawn without image.
    void drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        const platform::Rect& rect, platform::GraphicsContext& context, double xScaling, double yScaling,
        platform::Size phase, const MNColorModifierList& modifiers) const;

    // --- Presets
    // The core bundle's "PatternPresets" folder.
    static std::string presetFolderPath();
    // One preset per regular, not hidden file of the folder, sorted by name; empty for an empty
    // or missing folder.
    static PatternList allPatternPresets() { return allPatternPresetsInFolder(presetFolderPath()); }
    static PatternList allPatternPresetsInFolder(const std::string& folder);
    // The preset named "Default" (any extension); else the last listed; none for no presets.
    static std::shared_ptr<MNPattern> defaultPattern() { return defaultPatternInFolder(presetFolderPath()); }
    static std::shared_ptr<MNPattern> defaultPatternInFolder(const std::string& folder);
    // A preset picked at random; none for no presets.
    static std::shared_ptr<MNPattern> anyPattern() { return anyPatternInFolder(presetFolderPath()); }
    static std::shared_ptr<MNPattern> anyPatternInFolder(const std::string& folder);
    // The path a document's preset name stands for: a bare file name (no "/", not "." or "..",
    // no leading ".") of a file inside the folder; empty otherwise.
    static std::string presetPathForNameInFolder(std::string_view name, const std::string& folder);
    // The name under which the pattern is written as a preset; empty when it is none.
    std::string presetNameForArchive() const;

    // --- Archive and copy
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // The loaded image, else the path, else the PNG bytes; a new identifier.
    std::shared_ptr<platform::Object> copy() const override;

private:
    // Caller holds m_mutex.
    void loadImageLocked() const;

    std::string m_identifier;
    mutable std::mutex m_mutex;
    mutable platform::Image m_patternImage;
    std::string m_patternImagePath;
    mutable std::vector<std::uint8_t> m_patternImageData;
    // Whether the current sources were tried already (a failed source is not read again).
    mutable bool m_loadTried = false;
};
