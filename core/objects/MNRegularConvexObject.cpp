#include "core/objects/MNRegularConvexObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using namespace MNPropertyDescriptionBuilder;

float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

const platform::ClassInfo& MNRegularConvexObject::classInfo()
{
    using O = MNRegularConvexObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNRegularConvexObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .property("numberOfSides", &O::numberOfSides, &O::setNumberOfSides)
            .property("startRotation", &O::startRotation, &O::setStartRotation)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRegularConvexObject)

void MNRegularConvexObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    m_numberOfSides = 6.0f;
    m_startRotation = 0.0f;
}

std::shared_ptr<platform::Object> MNRegularConvexObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNRegularConvexObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setNumberOfSides(m_numberOfSides);
    made->setStartRotation(m_startRotation);
    made->endCopyWithZone();
    return made;
}

void MNRegularConvexObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeFloat(m_numberOfSides, "numberOfSides");
    coder.encodeFloat(m_startRotation, "startRotation");
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
}

void MNRegularConvexObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    m_numberOfSides = std::clamp(finiteOrZero(coder.decodeFloat("numberOfSides")), 0.0f, kMaximumNumberOfSides);
    m_startRotation = finiteOrZero(coder.decodeFloat("startRotation"));
}

void MNRegularConvexObject::setNumberOfSides(float sides)
{
    changeParameter<MNRegularConvexObject>(m_numberOfSides, sides, "numberOfSides",
                                           &MNRegularConvexObject::setNumberOfSides, boxFloat);
}

void MNRegularConvexObject::setStartRotation(float degrees)
{
    changeParameter<MNRegularConvexObject>(m_startRotation, degrees, "startRotation",
                                           &MNRegularConvexObject::setStartRotation, boxFloat);
}

void MNRegularConvexObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    auto polygon = std::dynamic_pointer_cast<MNRegularConvexObject>(other);
    if (!polygon)
        return;
    setNumberOfSides(polygon->numberOfSides());
    setStartRotation(polygon->startRotation());
}

std::shared_ptr<MNPathDescriptor>
MNRegularConvexObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                         const OptionalTransform&) const
{
    const float sides = std::min(m_numberOfSides, kMaximumNumberOfSides);
    const float step = 360.0f / sides;
    auto corner = [this, step](int k) {
        // Corner 0 lies at the start angle even when the step is not a number (no sides).
        const float degrees = k == 0 ? m_startRotation : m_startRotation + static_cast<float>(k) * step;
        const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        return platform::Point(50 + 50 * std::cos(radians), 50 + 50 * std::sin(radians));
    };
    const platform::AffineTransform toMask = platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    path.moveTo(corner(0), &toMask);
    for (int k = 1; static_cast<float>(k) <= sides - 1.0f; ++k)
        path.lineTo(corner(k), &toMask);
    path.close();
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNRegularConvexObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    platform::ValueDictionary sides = slider("numberOfSides", "_RegularConvexSides", 3, 64);
    sides[Keys::kRoundValue] = true;
    rows.emplace_back(std::move(sides));
    platform::ValueDictionary start = slider("startRotation", "_RegularConvexStartRotation", 0, 360);
    start[Keys::kRoundValue] = true;
    rows.emplace_back(std::move(start));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNRegularConvexObject::displayName() const
{
    return localized("_RegularConvexDisplayName");
}
