#include "core/objects/MNStarObject.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/objects/MNShapeParameters.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using namespace MNPropertyDescriptionBuilder;
} // namespace

const MNShapeParameters<MNStarObject>& MNStarObject::parameters()
{
    using O = MNStarObject;
    using P = MNShapeParameters<O>;
    static const P list{
        {"innerWidthFactor", P::Number{&O::m_innerWidthFactor, &O::setInnerWidthFactor, 0.6f}},
        {"numberOfSides", P::Number{&O::m_numberOfSides, &O::setNumberOfSides, 7.0f, kMaximumNumberOfSides}},
        {"innerSideSpacing", P::Number{&O::m_innerSideSpacing, &O::setInnerSideSpacing, 0.0f}},
        {"outerSideWidth", P::Number{&O::m_outerSideWidth, &O::setOuterSideWidth, 0.0f}},
    };
    return list;
}

const platform::ClassInfo& MNStarObject::classInfo()
{
    using O = MNStarObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNStarObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStarObject)

void MNStarObject::setInnerWidthFactor(float factor)
{
    changeValue(m_innerWidthFactor, factor, "innerWidthFactor", &MNStarObject::setInnerWidthFactor,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNStarObject::setNumberOfSides(float sides)
{
    changeValue(m_numberOfSides, sides, "numberOfSides", &MNStarObject::setNumberOfSides, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNStarObject::setInnerSideSpacing(float spacing)
{
    changeValue(m_innerSideSpacing, spacing, "innerSideSpacing", &MNStarObject::setInnerSideSpacing,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNStarObject::setOuterSideWidth(float width)
{
    changeValue(m_outerSideWidth, width, "outerSideWidth", &MNStarObject::setOuterSideWidth,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNStarObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                const OptionalTransform&) const
{
    platform::Rect frame(0, 0, size.width, size.height);
    if (pathMode() == kPathModeStroke) {
        const double inset = 1.2 * strokeLineWidth();
        frame = platform::Rect(inset, inset, size.width - 2 * inset, size.height - 2 * inset);
    }
    if (!(frame.size.width > 0) || !(frame.size.height > 0))
        return nullptr;

    // Truncated towards zero, and never more points than the editor offers.
    const auto n = static_cast<std::int32_t>(std::clamp(m_numberOfSides, -1.0f, kMaximumNumberOfSides));
    return configuredDescriptorWithPath(
        HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
            frame, m_innerWidthFactor, n, m_innerSideSpacing, m_outerSideWidth));
}

platform::ValueArray MNStarObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    platform::ValueDictionary sides = slider("numberOfSides", "_StarSides", 3, 64);
    sides[Keys::kRoundValue] = true;
    rows.emplace_back(std::move(sides));
    rows.emplace_back(slider("innerWidthFactor", "_InnerWidth", 0.01, 1));
    rows.emplace_back(slider("innerSideSpacing", "_InnerSpacing", 0, 0.99));
    rows.emplace_back(slider("outerSideWidth", "_OuterSpacing", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNStarObject::displayName() const
{
    return localized("_StarDisplayName");
}
