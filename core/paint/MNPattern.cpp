/*
 * Supplies an image tile from one of several sources and fills rects with it. Callers get the tile
 * through patternImage(), which takes the lock, loads on first use and hands back an image that is
 * then used without the lock. Drawing recolours a private copy when modifiers are given, then sets
 * the tile as a fill pattern. Presets are ordinary patterns whose path lies in the preset folder
 * and whose identifier is the file name; archiving relies on that path to choose between writing a
 * name and writing pixels.
 */
#include "core/paint/MNPattern.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/paint/MNColor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

const platform::ClassInfo& MNPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPattern>("MNPattern", platform::Object::classInfo()).supportsSecureCoding().registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPattern)

namespace {

// Tile files larger than this are not read (a preset or an imported tile is far smaller).
constexpr std::uint64_t kMaximumTileFileBytes = std::uint64_t(256) << 20;

std::string lowercased(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Compares canonical paths, then requires a '/' right after the folder part. Without that last
// test "/p/ab/t" would count as inside "/p/a".
bool isInsideFolder(const std::string& path, const std::string& folder)
{
    const std::string canonicalFolder = platform::FileSystem::canonicalPath(folder);
    const std::string canonicalFile = platform::FileSystem::canonicalPath(path);
    // The + 1 leaves room for the separator, so the folder itself, with or without a trailing '/',
    // does not pass as a file in it.
    if (canonicalFolder.empty() || canonicalFile.size() <= canonicalFolder.size() + 1)
        return false;
    return canonicalFile.compare(0, canonicalFolder.size(), canonicalFolder) == 0 &&
           canonicalFile[canonicalFolder.size()] == '/';
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

std::shared_ptr<MNPattern> MNPattern::create()
{
    // The factory functions and copy() all start here, which is where a pattern gets its
    // identifier; one built directly has an empty identifier until initWithCoder reads one.
    auto pattern = std::make_shared<MNPattern>();
    pattern->m_identifier = platform::Identifiers::globallyUniqueString();
    return pattern;
}

std::shared_ptr<MNPattern> MNPattern::initWithPatternImage(const platform::Image& image)
{
    auto pattern = create();
    pattern->m_patternImage = image;
    return pattern;
}

std::shared_ptr<MNPattern> MNPattern::initWithPatternImageURL(const std::string& path)
{
    auto pattern = create();
    pattern->m_patternImagePath = path;
    return pattern;
}

std::shared_ptr<MNPattern> MNPattern::initWithPresetPatternImageURL(const std::string& path)
{
    auto pattern = initWithPatternImageURL(path);
    // Replaces the unique identifier with the file name, extension included.
    // defaultPatternInFolder depends on this when it looks for "Default".
    pattern->m_identifier = platform::FileSystem::lastPathComponent(path);
    return pattern;
}

// --- The tile --------------------------------------------------------------------------------------

void MNPattern::loadImageLocked() const
{
    if (!m_patternImage.isNull() || m_loadTried)
        return;
    // Set before any reading, so a failed attempt counts too and later draws do not go back to the
    // disk.
    m_loadTried = true;
    if (!m_patternImagePath.empty()) {
        auto bytes = platform::FileSystem::readFile(m_patternImagePath, kMaximumTileFileBytes);
        if (bytes) {
            // The decoder is chosen by extension alone. A file with another extension gives no
            // image and leaves the PNG bytes below as the next source.
            const std::string extension = lowercased(platform::FileSystem::pathExtension(m_patternImagePath));
            if (extension == "png")
                m_patternImage = HVImageHelper::createImageRefFromPNGData(*bytes);
            else if (extension == "jpg" || extension == "jpeg")
                m_patternImage = HVImageHelper::createImageRefFromJPEGData(*bytes);
        }
    }
    if (m_patternImage.isNull() && !m_patternImageData.empty()) {
        m_patternImage = HVImageHelper::createImageRefFromPNGData(m_patternImageData);
        // A decoded image now stands in for the bytes; encodeWithCoder makes PNG data from it when
        // the bytes are gone.
        m_patternImageData.clear();
        m_patternImageData.shrink_to_fit();
    }
}

platform::Image MNPattern::patternImage() const
{
    // Held through the whole load, so threads asking at the same time wait and then get the one
    // loaded image.
    std::lock_guard lock(m_mutex);
    loadImageLocked();
    return m_patternImage;
}

std::string MNPattern::patternImagePath() const
{
    std::lock_guard lock(m_mutex);
    return m_patternImagePath;
}

void MNPattern::setPatternImagePath(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    // Setting the same path again does not reset m_loadTried, so it does not cause another read of
    // a file that failed.
    if (path == m_patternImagePath)
        return;
    m_patternImagePath = path;
    // A new source may give the image an earlier one could not.
    if (m_patternImage.isNull())
        m_loadTried = false;
}

platform::Size MNPattern::patternSize() const
{
    // Asking for the size may load the tile, with the file read that this involves.
    const platform::Image image = patternImage();
    return image.isNull() ? platform::Size(0, 0) : platform::Size(image.width(), image.height());
}

platform::Image MNPattern::thumbnail() const
{
    auto context = HVContextHelper::beginCGContextWithSize(platform::Size(128, 128));
    if (!context)
        return {};
    drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(platform::Rect(0, 0, 128, 128), *context, 1,
                                                                                 1, platform::Size(0, 0), {});
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

void MNPattern::drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
    const platform::Rect& rect, platform::GraphicsContext& context, double xScaling, double yScaling, platform::Size phase,
    const MNColorModifierList& modifiers) const
{
    // A local handle to the tile: the lock is already released, and the recolouring below
    // reassigns this variable, not the member.
    platform::Image tile = patternImage();
    if (tile.isNull() || tile.width() < 1 || tile.height() < 1)
        return;
    // A zero or non-finite scaling would give a pattern matrix that cannot be inverted. Negative
    // scalings pass and mirror the tile.
    if (!(std::isfinite(xScaling) && std::isfinite(yScaling)) || xScaling == 0 || yScaling == 0)
        return;
    const int width = tile.width();
    const int height = tile.height();
    // Draws the tile into a bitmap of its own size in the target's colour space and applies the
    // modifiers there. If a step yields nothing, the tile keeps its own colours.
    if (!modifiers.empty()) {
        auto recoloured = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            width, height, nullptr, context.colorSpace(), false);
        if (recoloured) {
            if (platform::GraphicsContext* tileContext = recoloured->beginAccessingCGContext()) {
                tileContext->drawImage(platform::Rect(0, 0, width, height), tile);
                recoloured->endAccessingCGContext();
                MNColor::alternateImageDescriptorWithColorModifiers(recoloured, modifiers);
                // The image has to be taken before teardown() below, while the descriptor still
                // has its pixels.
                const platform::Image made = recoloured->createCGImageRef();
                if (!made.isNull())
                    tile = made;
            }
            recoloured->teardown();
        }
    }
    platform::TiledPattern pattern;
    pattern.cellSize = platform::Size(width, height);
    // A 64 x 64 tile with scalings 2 and 0.5 repeats every 128 x 32 units.
    pattern.matrix = platform::AffineTransform(xScaling, 0, 0, yScaling, 0, 0);
    // The tile and its size are captured by value, so the callback does not refer to this
    // function's locals whenever the context runs it.
    pattern.drawCell = [tile, width, height](platform::GraphicsContext& cell) {
        cell.setBlendMode(platform::BlendMode::Copy);
        cell.setInterpolationQuality(platform::InterpolationQuality::High);
        cell.drawImage(platform::Rect(0, 0, width, height), tile);
    };
    // Adding the translation makes the tiling move along with a translated context: phase (5, 0)
    // under a translation of (100, 40) gives (105, 40). Scale and rotation of the matrix are not
    // taken into the phase.
    const platform::AffineTransform ctm = context.ctm();
    context.saveGState();
    context.setFillPattern(pattern, platform::Point(phase.width + ctm.tx, phase.height + ctm.ty));
    context.fillRect(rect);
    context.restoreGState();
}

// --- Presets ---------------------------------------------------------------------------------------

std::string MNPattern::presetFolderPath()
{
    auto bundle = platform::Bundle::named("core");
    // Empty when the bundle is not found; the functions taking a folder treat that as having no
    // presets.
    return bundle ? platform::FileSystem::appendingPathComponent(bundle->bundlePath(), "PatternPresets") : std::string();
}

MNPattern::PatternList MNPattern::allPatternPresetsInFolder(const std::string& folder)
{
    PatternList presets;
    if (folder.empty())
        return presets;
    auto names = platform::FileSystem::contentsOfDirectory(folder);
    if (!names)
        return presets;
    for (const auto& name : *names) {
        if (name.empty() || name.front() == '.')
            continue;
        const std::string path = platform::FileSystem::appendingPathComponent(folder, name);
        if (platform::FileSystem::isDirectory(path))
            continue;
        // The extension is not checked and nothing is decoded here, so a listed preset may still
        // turn out to have no image.
        presets.push_back(initWithPresetPatternImageURL(path));
    }
    return presets;
}

std::shared_ptr<MNPattern> MNPattern::defaultPatternInFolder(const std::string& folder)
{
    const PatternList presets = allPatternPresetsInFolder(folder);
    // The comparison is case-sensitive: "Default.png" matches, "default.png" does not.
    for (const auto& preset : presets)
        if (platform::FileSystem::deletingPathExtension(preset->identifier()) == "Default")
            return preset;
    return presets.empty() ? nullptr : presets.back();
}

std::shared_ptr<MNPattern> MNPattern::anyPatternInFolder(const std::string& folder)
{
    const PatternList presets = allPatternPresetsInFolder(folder);
    // Also keeps the modulo below from dividing by zero.
    if (presets.empty())
        return nullptr;
    return presets[std::size_t(std::rand()) % presets.size()];
}

std::string MNPattern::presetPathForNameInFolder(std::string_view name, const std::string& folder)
{
    // Refuses by text first: "../x.png" fails on its leading dot, "a/b.png" on the slash.
    // isInsideFolder then checks where the remaining name really leads.
    if (name.empty() || folder.empty() || name.front() == '.' || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return {};
    const std::string path = platform::FileSystem::appendingPathComponent(folder, name);
    return isInsideFolder(path, folder) ? path : std::string();
}

std::string MNPattern::presetNameForArchive() const
{
    const std::string path = patternImagePath();
    if (path.empty())
        return {};
    const std::string folder = presetFolderPath();
    // A plain string comparison of the parent folder, without canonical paths. Paths built by
    // appending a name to presetFolderPath() match; another spelling of the same folder does not,
    // and the pattern is then written with its pixels.
    if (folder.empty() || platform::FileSystem::deletingLastPathComponent(path) != folder)
        return {};
    return platform::FileSystem::lastPathComponent(path);
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNPattern::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    const std::string presetName = presetNameForArchive();
    if (!presetName.empty()) {
        coder.encodeString(presetName, "patternPresetName");
    } else {
        // The lock is confined to the inner block because patternImage() below takes the same
        // non-recursive mutex; holding it across that call would deadlock.
        std::vector<std::uint8_t> bytes;
        {
            std::lock_guard lock(m_mutex);
            bytes = m_patternImageData;
        }
        // Bytes not yet decoded are written back unchanged; a PNG is encoded only when there are
        // none.
        if (bytes.empty()) {
            const platform::Image image = patternImage();
            if (!image.isNull())
                bytes = HVImageHelper::pngDataFromCGImageRef(image);
        }
        if (!bytes.empty())
            coder.encodeBytes(bytes, "patternData");
    }
    if (!m_identifier.empty())
        coder.encodeString(m_identifier, "identifier");
}

// Fills the fields without taking the lock, so the object must not be shared with other threads
// yet.
void MNPattern::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    if (auto name = coder.decodeString("patternPresetName")) {
        // A name that is no bare file name of the folder reads as a missing preset.
        const std::string folder = presetFolderPath();
        const std::string path = presetPathForNameInFolder(*name, folder);
        m_patternImagePath = path.empty() ? platform::FileSystem::appendingPathComponent(folder, ".missing-preset") : path;
    }
    // Read even when a preset name was found; loadImageLocked then uses the bytes if the file
    // gives no image.
    if (coder.containsValueForKey("patternData"))
        m_patternImageData = coder.decodeBytes("patternData");
    if (auto identifier = coder.decodeString("identifier"))
        m_identifier = *identifier;
}

std::shared_ptr<platform::Object> MNPattern::copy() const
{
    auto made = create();
    std::lock_guard lock(m_mutex);
    // Just one source is carried over. Once a preset's image is loaded, its copy has no path and
    // is therefore archived as pixels, not by name.
    if (!m_patternImage.isNull())
        made->m_patternImage = m_patternImage;
    else if (!m_patternImagePath.empty())
        made->m_patternImagePath = m_patternImagePath;
    else
        made->m_patternImageData = m_patternImageData;
    return made;
}
