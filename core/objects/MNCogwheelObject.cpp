#include "core/objects/MNCogwheelObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

[[maybe_unused]] float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

const platform::ClassInfo& MNCogwheelObject::classInfo()
{
    using O = MNCogwheelObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNCogwheelObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .property("tooths", &O::tooths, &O::setTooths)
            .property("toothLengthRatio", &O::toothLengthRatio, &O::setToothLengthRatio)
            .property("toothInset", &O::toothInset, &O::setToothInset)
            .property("chordalThickness", &O::chordalThickness, &O::setChordalThickness)
            .property("innerRatio", &O::innerRatio, &O::setInnerRatio)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCogwheelObject)

void MNCogwheelObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    m_tooths = 8;
    m_toothLengthRatio = 0.5;
    m_toothInset = 0.4;
    m_chordalThickness = 0.8;
    m_innerRatio = 0.6;
}

std::shared_ptr<platform::Object> MNCogwheelObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNCogwheelObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setTooths(m_tooths);
    made->setChordalThickness(m_chordalThickness);
    made->setToothLengthRatio(m_toothLengthRatio);
    made->setToothInset(m_toothInset);
    made->setInnerRatio(m_innerRatio);
    made->endCopyWithZone();
    return made;
}

void MNCogwheelObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeInt64(m_tooths, "tooths");
    coder.encodeFloat(static_cast<float>(m_toothLengthRatio), "toothLengthRatio");
    coder.encodeFloat(static_cast<float>(m_toothInset), "toothInset");
    coder.encodeFloat(static_cast<float>(m_chordalThickness), "chordalThickness");
    coder.encodeFloat(static_cast<float>(m_innerRatio), "innerRatio");
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
}

void MNCogwheelObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    m_tooths = std::clamp<std::int64_t>(coder.decodeInt64("tooths"), 0, kMaximumTooths);
    m_toothLengthRatio = static_cast<double>(finiteOrZero(coder.decodeFloat("toothLengthRatio")));
    m_toothInset = static_cast<double>(finiteOrZero(coder.decodeFloat("toothInset")));
    m_chordalThickness = static_cast<double>(finiteOrZero(coder.decodeFloat("chordalThickness")));
    m_innerRatio = static_cast<double>(finiteOrZero(coder.decodeFloat("innerRatio")));
}

void MNCogwheelObject::setTooths(std::int64_t value)
{
    changeParameter<MNCogwheelObject>(m_tooths, value, "tooths", &MNCogwheelObject::setTooths, boxInteger);
}

void MNCogwheelObject::setToothLengthRatio(double value)
{
    changeParameter<MNCogwheelObject>(m_toothLengthRatio, value, "toothLengthRatio",
                                      &MNCogwheelObject::setToothLengthRatio, boxFloat);
}

void MNCogwheelObject::setToothInset(double value)
{
    changeParameter<MNCogwheelObject>(m_toothInset, value, "toothInset", &MNCogwheelObject::setToothInset,
                                      boxFloat);
}

void MNCogwheelObject::setChordalThickness(double value)
{
    changeParameter<MNCogwheelObject>(m_chordalThickness, value, "chordalThickness",
                                      &MNCogwheelObject::setChordalThickness, boxFloat);
}

void MNCogwheelObject::setInnerRatio(double value)
{
    changeParameter<MNCogwheelObject>(m_innerRatio, value, "innerRatio", &MNCogwheelObject::setInnerRatio,
                                      boxFloat);
}

void MNCogwheelObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        other);
    auto same = std::dynamic_pointer_cast<MNCogwheelObject>(other);
    if (!same)
        return;
    setTooths(same->tooths());
    setChordalThickness(same->chordalThickness());
    setToothLengthRatio(same->toothLengthRatio());
    setToothInset(same->toothInset());
    setInnerRatio(same->innerRatio());
}

std::shared_ptr<MNPathDescriptor>
MNCogwheelObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    const Point c(50, 50);
    platform::MutablePath path;
    constexpr double degree = 0.017453292519943295;
    const std::int64_t n = std::min(m_tooths, kMaximumTooths);
    if (n > 0) {
        const double period = 360.0 / static_cast<double>(n);
        const double tooth = period * m_toothLengthRatio;
        const double gap = period * (1 - m_toothLengthRatio);
        const double inset = m_toothInset * tooth / 2;
        const double root = 50 * m_chordalThickness;
        path.moveTo(Point(50 + root, 50), &toMask);
        double s = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            path.addArc(c, 50, (s + inset) * degree, (s + tooth - inset) * degree, false, &toMask);
            s += tooth;
            path.addArc(c, root, s * degree, (s + gap) * degree, false, &toMask);
            s += gap;
        }
        if (pathMode() == kPathModeStroke)
            path.close();
    }
    if (m_innerRatio > 0) {
        const double hole = m_innerRatio * 50 * m_chordalThickness;
        path.moveTo(Point(50 + hole, 50), &toMask);
        path.addArc(c, hole, 2 * std::numbers::pi, 0, true, &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNCogwheelObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    rows.emplace_back(slider("tooths", "_Tooths", 1, 100));
    rows.emplace_back(slider("toothLengthRatio", "_ToothLengthRatio", 0, 1));
    rows.emplace_back(slider("chordalThickness", "_ToothChordalThickness", 0.25, 1));
    rows.emplace_back(slider("toothInset", "_ToothInset", 0, 1));
    rows.emplace_back(slider("innerRatio", "_InnerRatio", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNCogwheelObject::displayName() const
{
    return localized("_CogwheelDisplayName");
}
