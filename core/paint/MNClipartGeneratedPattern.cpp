/*
 * Supplies one outline as the sprite shape of the path-based pattern it extends, taken from a
 * property value, an archive, a copy or a random file of the clipart library. setPathRef brings an
 * outline to a width of 100 centred on the origin, and pathWithSizeForRender relies on that to
 * size it with a single scale. Renders read the outline from the sprite values, not from the
 * member. The library is shared by the whole process under a mutex, while the outline belongs to
 * one pattern.
 */
#include "core/paint/MNClipartGeneratedPattern.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/ProcessRandom.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <mutex>

const platform::ClassInfo& MNClipartGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNClipartGeneratedPattern>("MNClipartGeneratedPattern", MNBasePathBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            // The outline as path text bytes (none without one): what tells the styles panel
            // that the pattern takes a clipart.
            .property(
                "pathRef",
                [](const MNClipartGeneratedPattern& o) {
                    return o.pathRef() ? platform::Value(platform::ValueData(HVPathsHelper::pathDataFromPathRef(*o.pathRef())))
                                       : platform::Value();
                },
                [](MNClipartGeneratedPattern& o, const platform::Value& value) {
                    // A value that is not data clears the outline. Data goes through setPathRef,
                    // so it is normalised and announced like an outline set from code.
                    const platform::ValueData* bytes = value.asData();
                    o.setPathRef(bytes ? std::optional<platform::Path>(HVPathsHelper::pathRefFromData(*bytes).path())
                                       : std::nullopt);
                })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNClipartGeneratedPattern)

namespace {

struct LibraryHolder {
    std::mutex mutex;
    MNClipartGeneratedPattern::ClipartLibrary library;
};

LibraryHolder& libraryHolder()
{
    // Made on the first call, so installing a library does not depend on the order in which other
    // statics are set up; the language makes that first construction thread-safe.
    static LibraryHolder holder;
    return holder;
}

// The result points into the list, so the caller must keep the list alive while using it;
// chooseStartingContent holds both lists in locals for this. The empty test also keeps the
// remainder from dividing by zero.
const std::string* randomElement(const std::vector<std::string>& list)
{
    if (list.empty())
        return nullptr;
    return &list[std::size_t(ProcessRandom::next()) % list.size()];
}

} // namespace

MNClipartGeneratedPattern::ClipartLibrary MNClipartGeneratedPattern::setClipartLibrary(ClipartLibrary library)
{
    auto& holder = libraryHolder();
    std::lock_guard lock(holder.mutex);
    // Swapping hands the previous library back to the caller, who can install it again later.
    std::swap(holder.library, library);
    return library;
}

void MNClipartGeneratedPattern::initDefaults()
{
    MNBasePathBasedGeneratedPattern::initDefaults();
    // Set after the base defaults, so these values win over whatever the base put there.
    setBlur(0);
    setSize(20);
}

void MNClipartGeneratedPattern::chooseStartingContent()
{
    ClipartLibrary library;
    {
        // The callbacks are copied under the lock and called after it is released. A callback may
        // then install another library without deadlocking on this non-recursive mutex, and a slow
        // listing does not hold up other threads.
        auto& holder = libraryHolder();
        std::lock_guard lock(holder.mutex);
        library = holder.library;
    }
    if (!library.categoryPaths || !library.clipartPathsInCategory)
        return;
    const auto categories = library.categoryPaths();
    const std::string* category = randomElement(categories);
    if (!category)
        return;
    const auto files = library.clipartPathsInCategory(*category);
    const std::string* file = randomElement(files);
    if (!file)
        return;
    auto bytes = platform::FileSystem::readFile(*file, kMaximumClipartFileBytes);
    // A missing library, an empty list or a failed read leaves the outline as it was.
    if (bytes)
        setPathRef(HVPathsHelper::pathRefFromData(*bytes).path());
}

void MNClipartGeneratedPattern::setPathRef(const std::optional<platform::Path>& path)
{
    // Worked example: a box 50 wide and 20 high at (10, 30) has its centre at (35, 40) and is
    // scaled by 2, so it ends up spanning -50 to 50 across and -20 to 20 upwards. Only the width
    // sets the scale, so a flat outline of height 0 is accepted.
    std::optional<platform::Path> normalised;
    if (path) {
        const platform::Rect box = path->pathBoundingBox();
        const double w = box.size.width;
        const double cx = box.origin.x + w / 2, cy = box.origin.y + box.size.height / 2;
        if (std::fabs(w - 100) < 1e-6 && std::fabs(cx) < 1e-6 && std::fabs(cy) < 1e-6) {
            // Already normalised (a copy's, or a stored outline): kept exactly, so copies write
            // the same path text.
            normalised = path;
        } else if (w > 0 && std::isfinite(w) && std::isfinite(box.size.height)) {
            // Moved to the origin first, then scaled.
            const platform::AffineTransform centred =
                platform::transformTranslate(platform::transformMakeScale(100 / w, 100 / w), -cx, -cy);
            normalised = path->copyByTransforming(centred);
        }
    }
    // A path of zero or non-finite width leaves normalised empty, so it clears the outline instead
    // of keeping the previous one. The notification is posted even if nothing differs.
    m_pathRef = std::move(normalised);
    postGeneratedPatternChangedNotification();
}

void MNClipartGeneratedPattern::fillSpriteValues(SpriteValues& values) const
{
    MNBasePathBasedGeneratedPattern::fillSpriteValues(values);
    // The cast is unchecked: the values passed in must be a ClipartValues or a struct derived from
    // it.
    static_cast<ClipartValues&>(values).path = m_pathRef;
}

std::optional<platform::Path> MNClipartGeneratedPattern::pathWithSizeForRender(float x, SpriteRender& render) const
{
    const auto& path = static_cast<const ClipartValues&>(render.values).path;
    if (!path)
        return std::nullopt;
    // For x = 20 the scale is 0.4 and the outline, 100 wide, becomes 40 wide, twice x. Height uses
    // the same factor, which keeps the proportions.
    const float scale = x * 0.02f;
    return path->copyByTransforming(platform::transformMakeScale(scale, scale));
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNClipartGeneratedPattern::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBasePathBasedGeneratedPattern::encodeWithCoder(coder);
    // Without an outline no key is written, and initWithCoder tests for the key before decoding.
    if (m_pathRef)
        coder.encodeBytes(HVPathsHelper::pathDataFromPathRef(*m_pathRef), "pathData");
}

void MNClipartGeneratedPattern::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBasePathBasedGeneratedPattern::initWithCoder(coder);
    // Stored normalised, so kept as read; nobody is told.
    if (coder.containsValueForKey("pathData"))
        m_pathRef = HVPathsHelper::pathRefFromData(coder.decodeBytes("pathData")).path();
    // The outline was assigned directly, bypassing the setter, so the values renders take are
    // refreshed here.
    refreshRenderValues();
}

std::shared_ptr<platform::Object> MNClipartGeneratedPattern::copy() const
{
    // The cast is unchecked and expects the base copy to make an object of this class; a null
    // result is passed on.
    auto made = std::static_pointer_cast<MNClipartGeneratedPattern>(MNBasePathBasedGeneratedPattern::copy());
    if (made)
        made->setPathRef(m_pathRef);
    return made;
}
