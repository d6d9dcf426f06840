/*
 * Draws separate closed wedges, spread evenly over the full circle, in a 100 x 100 box that is
 * then scaled to the mask. The ray count sets the angular period, the ratio splits it into ray and
 * gap, and the inner spacing pushes the wedges outwards while shortening them. The same three
 * parameters, listed once, drive property registration and the list-driven creation, copy and
 * archive code.
 */
#include "core/objects/MNShineObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/objects/MNShapeParameters.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;
} // namespace

const MNShapeParameters<MNShineObject>& MNShineObject::parameters()
{
    using O = MNShineObject;
    using P = MNShapeParameters<O>;
    // Reading an archive bounds only the ray count. The two ratios pass through float there, so
    // 0.1 returns as the nearest float rather than the same double, and no range is enforced on
    // them.
    static const P list{
        {"rays", P::Count{&O::m_rays, &O::setRays, 20, kMaximumRays}},
        {"rayToEmptyRatio", P::Ratio{&O::m_rayToEmptyRatio, &O::setRayToEmptyRatio, 0.5}},
        {"innerSpacing", P::Ratio{&O::m_innerSpacing, &O::setInnerSpacing, 0}},
    };
    return list;
}

const platform::ClassInfo& MNShineObject::classInfo()
{
    using O = MNShineObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNShineObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShineObject)

void MNShineObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNParametricShapeObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                            std::move(uniqueIdentifier));
    // Must follow the base initialiser, so that 2 replaces whatever width that left.
    storeStrokeLineWidth(2.0f);
}

void MNShineObject::setRays(std::int64_t value)
{
    changeValue(m_rays, value, "rays", &MNShineObject::setRays, ReportedAsInteger{}, MarksDirty::Content);
}

void MNShineObject::setRayToEmptyRatio(double value)
{
    changeValue(m_rayToEmptyRatio, value, "rayToEmptyRatio", &MNShineObject::setRayToEmptyRatio,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNShineObject::setInnerSpacing(double value)
{
    changeValue(m_innerSpacing, value, "innerSpacing", &MNShineObject::setInnerSpacing, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNShineObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    constexpr double degree = 0.017453292519943295;
    const std::int64_t n = std::min(m_rays, kMaximumRays);
    // Guards the division by n. With no rays the path stays empty but still goes through
    // configuredDescriptorWithPath.
    if (n > 0) {
        // 20 rays at ratio 0.5 give a period of 18 degrees, 9 for the ray and 9 for the gap. At
        // ratio 1 the gap is 0 and neighbouring rays touch.
        const double period = 360.0 / static_cast<double>(n);
        const double ray = period * m_rayToEmptyRatio;
        const double gap = period * (1 - m_rayToEmptyRatio);
        const double d = 50 * m_innerSpacing;
        double a = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            // The apex moves out along the ray's middle angle, so the wedge stays symmetrical
            // about it.
            const double middle = (a + ray / 2) * degree;
            const Point apex(50 + d * std::cos(middle), 50 + d * std::sin(middle));
            path.moveTo(apex, &toMask);
            // The radius shrinks by as much as the apex moved, which keeps the middle of the arc
            // 50 from the centre. Inner spacing 0.2 gives d = 10 and radius 40; at 1 the radius is
            // 0 and the ray collapses to a point.
            path.addArc(apex, 50 - d, a * degree, (a + ray) * degree, false, &toMask);
            path.close();
            a = (a + ray) + gap;
        }
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNShineObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // The upper end matches kMaximumRays and has to change with it, since the outline draws no
    // more rays than that.
    rows.emplace_back(slider("rays", "_Rays", 2, 100));
    rows.emplace_back(slider("rayToEmptyRatio", "_Ratio", 0, 1));
    rows.emplace_back(slider("innerSpacing", "_InnerSpacing", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNShineObject::displayName() const
{
    return localized("_ShineDisplayName");
}
