/*
 * Builds a cloud outline by chaining circles onto one another with a seeded number sequence, then
 * scales and centres the result in the requested size. Nothing of the layout is stored: blob
 * count, size variation and seed are enough to compute it again, so copying, archiving and
 * adoption all carry these three. The number and order of draws are therefore part of what a saved
 * cloud looks like. The inspector's button reaches newRandomSeed through the action name
 * registered in classInfo.
 */
#include "core/objects/MNCloudObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

// Keeps a NaN or infinite variation out of the layout, where it would spread through the diameters
// into the centres of later blobs.
[[maybe_unused]] float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

const platform::ClassInfo& MNCloudObject::classInfo()
{
    using O = MNCloudObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNCloudObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .property("cloudBlobs", &O::cloudBlobs, &O::setCloudBlobs)
            .property("sizeVariation", &O::sizeVariation, &O::setSizeVariation)
            .action("newRandomSeed:", [](O& o, const platform::Value& sender) { o.newRandomSeed(sender); })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCloudObject)

void MNCloudObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    m_cloudBlobs = 10;
    m_sizeVariation = 0.5;
    // Every new cloud starts from seed 0, so clouds with equal settings look alike until the seed
    // is changed.
    m_initialRandomNumberSeed = 0;
}

std::shared_ptr<platform::Object> MNCloudObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNCloudObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setCloudBlobs(m_cloudBlobs);
    made->setSizeVariation(m_sizeVariation);
    // Without the seed the copy would have the same settings but a different arrangement of blobs.
    made->setInitialRandomNumberSeed(m_initialRandomNumberSeed);
    made->endCopyWithZone();
    return made;
}

void MNCloudObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeInt64(m_cloudBlobs, "cloudBlobs");
    // The field is a double but is stored as a float, so 0.5 returns exactly while 0.3 returns
    // slightly changed.
    coder.encodeFloat(static_cast<float>(m_sizeVariation), "sizeVariation");
    // The unsigned seed is stored by its bit pattern: 4000000000 is written as -294967296, and the
    // cast in initWithCoder turns it back.
    coder.encodeInt32(static_cast<std::int32_t>(m_initialRandomNumberSeed), "initialRandomNumberSeed");
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
}

void MNCloudObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    // A count of 500 reads as 100 and -4 as 0. The variation below is only checked for being
    // finite, not held to the slider's 0 to 1.
    m_cloudBlobs = std::clamp<std::int64_t>(coder.decodeInt64("cloudBlobs"), 0, kMaximumCloudBlobs);
    m_sizeVariation = static_cast<double>(finiteOrZero(coder.decodeFloat("sizeVariation")));
    m_initialRandomNumberSeed = static_cast<std::uint32_t>(coder.decodeInt32("initialRandomNumberSeed"));
}

void MNCloudObject::setCloudBlobs(std::int64_t value)
{
    changeValue(m_cloudBlobs, value, "cloudBlobs", &MNCloudObject::setCloudBlobs, ReportedAsInteger{},
                MarksDirty::Content);
}

void MNCloudObject::setSizeVariation(double value)
{
    changeValue(m_sizeVariation, value, "sizeVariation", &MNCloudObject::setSizeVariation, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNCloudObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        other);
    auto same = std::dynamic_pointer_cast<MNCloudObject>(other);
    if (!same)
        return;
    setCloudBlobs(same->cloudBlobs());
    setSizeVariation(same->sizeVariation());
    setInitialRandomNumberSeed(same->initialRandomNumberSeed());
}

// Lays the blobs out in a space 100 units high, draws them scaled to the mask, then fits the whole
// outline into the size. The additional transform is not used.
std::shared_ptr<MNPathDescriptor>
MNCloudObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    // The sequence runs on a local state, so outlines built on several threads at once agree.
    std::uint32_t seed = m_initialRandomNumberSeed;
    // A height of zero or less counts as 1, which keeps the divisions below defined.
    const double height = size.height > 0 ? size.height : 1;
    // The width follows the aspect ratio: a 200 by 50 mask gives 400 by 100 units at a scale of
    // 0.5. One factor for both axes keeps the blobs round.
    const double virtualWidth = 100 * size.width / height;
    const platform::AffineTransform toMask = platform::transformMakeScale(height / 100, height / 100);
    platform::MutablePath path;
    struct Blob
    {
        Point centre;
        float size;
    };
    std::vector<Blob> blobs;
    // Capped here as well as in decoding, because setCloudBlobs stores the count as given.
    const std::int64_t n = std::min(m_cloudBlobs, kMaximumCloudBlobs);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto j = static_cast<std::int64_t>(blobs.size());
        // The first blob takes one draw and each later one three: variation, parent, angle. The
        // variation is drawn even when the setting is 0, so changing it alters sizes but not the
        // parents and angles chosen.
        const double v = static_cast<double>(randomNumber(seed)) * m_sizeVariation;
        Point centre(virtualWidth / 2, 50);
        if (j > 0) {
            const float r = randomNumber(seed);
            // randomNumber can return exactly 1, so with four blobs placed r * j can reach 4; the
            // limit brings that back to the last index, 3.
            const auto k = std::min(static_cast<std::int64_t>(r * static_cast<float>(j)), j - 1);
            const Blob& other = blobs[static_cast<std::size_t>(k)];
            const double a = static_cast<double>(randomNumber(seed)) * 2 * std::numbers::pi;
            const double half = static_cast<double>(other.size) / 2;
            // The new centre lies on the rim of the chosen blob, which ties each blob to an
            // earlier one.
            centre = Point(other.centre.x + half * std::cos(a), other.centre.y + half * std::sin(a));
        }
        // Diameters shrink along the sequence. With ten blobs and v = 0 they run 45, 40, 35 and so
        // on down to 0; v = 0.2 makes the first 36.
        const double w = (1 - v) * (50 - 50 * static_cast<double>(j + 1) / static_cast<double>(n));
        path.addEllipseInRect(platform::Rect(centre.x - w / 2, centre.y - w / 2, w, w), &toMask);
        blobs.push_back(Blob{centre, static_cast<float>(w)});
    }
    auto descriptor = configuredDescriptorWithPath(path.path());
    if (!descriptor || !descriptor->pathRef())
        return descriptor;
    const platform::Rect bounds = descriptor->boundsOfPath();
    // Catches an outline without extent, such as that of no blobs or a single one of diameter 0,
    // before the divisions. The negated form also catches NaN bounds.
    if (!(bounds.size.width > 0 && bounds.size.height > 0))
        return descriptor;
    // The smaller ratio keeps the proportions: bounds of 50 by 40 in a size of 200 by 100 give
    // min(4, 2.5) = 2.5, so the cloud becomes 125 by 100.
    const double f = std::min(size.width / bounds.size.width, size.height / bounds.size.height);
    platform::Path fitted = *descriptor->pathRef();
    if (f != 1) {
        const platform::AffineTransform scale = platform::transformMakeScale(f, f);
        platform::MutablePath scaled;
        scaled.addPath(fitted, &scale);
        fitted = scaled.path();
    }
    // Measured again because scaling about (0, 0) moves the outline too. In the example above,
    // 37.5 points remain free on the left and right.
    const platform::Rect scaledBounds = fitted.boundingBox();
    const double dx = (size.width - scaledBounds.size.width) / 2 - scaledBounds.origin.x;
    const double dy = (size.height - scaledBounds.size.height) / 2 - scaledBounds.origin.y;
    if (dx != 0 || dy != 0) {
        const platform::AffineTransform move = platform::transformMakeTranslation(dx, dy);
        platform::MutablePath moved;
        moved.addPath(fitted, &move);
        fitted = moved.path();
    }
    descriptor->setPathRef(fitted);
    return descriptor;
}

platform::ValueArray MNCloudObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    rows.emplace_back(slider("cloudBlobs", "_CloudBlobs", 3, 100));
    rows.emplace_back(slider("sizeVariation", "_SizeVariation", 0, 1));
    {
        platform::ValueDictionary button{
            {Keys::kPropertyEditorClassName, "ButtonValueEditor"},
            {Keys::kTitle, localized("_GenerateNewRandomSeed")},
            {"Target", platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
            {"Action", "newRandomSeed:"},
            {"isFullSizeButton", false}};
        rows.emplace_back(std::move(button));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNCloudObject::displayName() const
{
    return localized("_CloudDisplayName");
}

void MNCloudObject::newRandomSeed(const platform::Value&)
{
    // Seeded once per thread from the system's entropy, so every session draws new clouds.
    thread_local std::mt19937 generator{std::random_device{}()};
    // The seed setter only stores the value, so the content has to be marked dirty separately.
    setInitialRandomNumberSeed(static_cast<std::uint32_t>(generator()));
    markContentAsDirty();
}

// Steps the C library's rand_r once and writes the new state back for the next draw. Replacing the
// generator would rearrange every saved cloud. The largest quotients round to exactly 1 as a
// float.
float MNCloudObject::randomNumber(std::uint32_t& state)
{
    unsigned int seed = state;
    const int drawn = rand_r(&seed);
    state = seed;
    return static_cast<float>(static_cast<double>(drawn) / 2147483647.0);
}
