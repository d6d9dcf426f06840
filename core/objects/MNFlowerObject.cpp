#include "core/objects/MNFlowerObject.h"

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
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

double decodedFraction(platform::KeyedUnarchiver& coder, const char* key)
{
    const float value = coder.decodeFloat(key);
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

Point onCircle(double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return Point(50 + radius * std::cos(radians), 50 + radius * std::sin(radians));
}
} // namespace

const platform::ClassInfo& MNFlowerObject::classInfo()
{
    using O = MNFlowerObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNFlowerObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .property("leafs", &O::leafs, &O::setLeafs)
            .property("innerSpacing", &O::innerSpacing, &O::setInnerSpacing)
            .property("leafsInset", &O::leafsInset, &O::setLeafsInset)
            .property("leafsSpacing", &O::leafsSpacing, &O::setLeafsSpacing)
            .property("innerCircleWidth", &O::innerCircleWidth, &O::setInnerCircleWidth)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFlowerObject)

void MNFlowerObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    m_leafs = 10;
    m_innerSpacing = 0.1;
    m_innerCircleWidth = static_cast<double>(0.8f);
    m_leafsInset = 0.75;
    m_leafsSpacing = 0.1;
}

std::shared_ptr<platform::Object> MNFlowerObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNFlowerObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setLeafs(m_leafs);
    made->setInnerSpacing(m_innerSpacing);
    made->setLeafsInset(m_leafsInset);
    made->setLeafsSpacing(m_leafsSpacing);
    made->setInnerCircleWidth(m_innerCircleWidth);
    made->endCopyWithZone();
    return made;
}

void MNFlowerObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeInt64(m_leafs, "leafs");
    coder.encodeFloat(static_cast<float>(m_innerSpacing), "innerSpacing");
    coder.encodeFloat(static_cast<float>(m_leafsInset), "leafsInset");
    coder.encodeFloat(static_cast<float>(m_leafsSpacing), "leafsSpacing");
    coder.encodeFloat(static_cast<float>(m_innerCircleWidth), "innerCircleWidth");
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
}

void MNFlowerObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    m_leafs = std::clamp<std::int64_t>(coder.decodeInt64("leafs"), 0, kMaximumLeafs);
    m_innerSpacing = decodedFraction(coder, "innerSpacing");
    m_leafsInset = decodedFraction(coder, "leafsInset");
    m_leafsSpacing = decodedFraction(coder, "leafsSpacing");
    m_innerCircleWidth = decodedFraction(coder, "innerCircleWidth");
}

void MNFlowerObject::setLeafs(std::int64_t leafs)
{
    changeParameter<MNFlowerObject>(m_leafs, leafs, "leafs", &MNFlowerObject::setLeafs, boxInteger);
}

void MNFlowerObject::setInnerSpacing(double spacing)
{
    changeParameter<MNFlowerObject>(m_innerSpacing, spacing, "innerSpacing", &MNFlowerObject::setInnerSpacing, boxFloat);
}

void MNFlowerObject::setLeafsInset(double inset)
{
    changeParameter<MNFlowerObject>(m_leafsInset, inset, "leafsInset", &MNFlowerObject::setLeafsInset, boxFloat);
}

void MNFlowerObject::setLeafsSpacing(double spacing)
{
    changeParameter<MNFlowerObject>(m_leafsSpacing, spacing, "leafsSpacing", &MNFlowerObject::setLeafsSpacing, boxFloat);
}

void MNFlowerObject::setInnerCircleWidth(double width)
{
    changeParameter<MNFlowerObject>(m_innerCircleWidth, width, "innerCircleWidth", &MNFlowerObject::setInnerCircleWidth,
                                    boxFloat);
}

void MNFlowerObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    auto flower = std::dynamic_pointer_cast<MNFlowerObject>(other);
    if (!flower)
        return;
    setLeafs(flower->leafs());
    setInnerSpacing(flower->innerSpacing());
    setLeafsInset(flower->leafsInset());
    setLeafsSpacing(flower->leafsSpacing());
    setInnerCircleWidth(flower->innerCircleWidth());
}

std::shared_ptr<MNPathDescriptor>
MNFlowerObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                  const OptionalTransform&) const
{
    const platform::AffineTransform toMask = platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    const std::int64_t n = std::min(m_leafs, kMaximumLeafs);
    if (n > 0) {
        const double step = 360.0 / static_cast<double>(n);
        const double halfOpening = (1 - m_leafsSpacing) * step / 2;
        const double control = ((1 - m_innerSpacing) * m_leafsInset + m_innerSpacing) * 50;
        for (std::int64_t i = 0; i < n; ++i) {
            const double a = static_cast<double>(i) * step;
            const Point base = onCircle(50 * m_innerSpacing, a);
            const Point tip = onCircle(50, a);
            const Point c1 = onCircle(control, a - halfOpening);
            const Point c2 = onCircle(control, a + halfOpening);
            path.moveTo(base, &toMask);
            path.cubicTo(c1, c1, tip, &toMask);
            path.cubicTo(c2, c2, base, &toMask);
            path.close();
        }
    }
    if (m_innerCircleWidth > 0) {
        const double k = m_innerCircleWidth * m_innerSpacing;
        path.addEllipseInRect(platform::Rect(50 - 50 * k, 50 - 50 * k, 100 * k, 100 * k), &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNFlowerObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    rows.emplace_back(slider("leafs", "_Leafs", 3, 30));
    rows.emplace_back(slider("innerSpacing", "_InnerSpacing", 0, 1));
    rows.emplace_back(slider("leafsInset", "_LeafsInset", 0, 1));
    rows.emplace_back(slider("leafsSpacing", "_LeafsSpacing", 0, 1));
    rows.emplace_back(slider("innerCircleWidth", "_InnerCircleWidth", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNFlowerObject::displayName() const
{
    return localized("_FlowerDisplayName");
}
