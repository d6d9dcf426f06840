/*
 * Traces the snowflake as one continuous outline around the centre of a 100 x 100 box scaled to
 * the mask. The arms run between neighbouring corners of a small inner polygon, whose radius is
 * the thickness; a side branch leaves an arm on both sides and the arm then goes on to its tip.
 * The setters mark the content dirty, and the three fields they change are all the outline depends
 * on besides the mask size.
 */
#include "core/objects/MNSnowFlakeObject.h"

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

const MNShapeParameters<MNSnowFlakeObject>& MNSnowFlakeObject::parameters()
{
    using O = MNSnowFlakeObject;
    using P = MNShapeParameters<O>;
    // Only the element count has a maximum when an archive is read. Thickness and length are
    // merely made finite, so the outline can meet values outside the slider ranges below.
    static const P list{
        {"numberOfElements", P::Count{&O::m_numberOfElements, &O::setNumberOfElements, 8, kMaximumNumberOfElements}},
        {"thickness", P::Number{&O::m_thickness, &O::setThickness, 5.0f}},
        {"lengthOfMain", P::Number{&O::m_lengthOfMain, &O::setLengthOfMain, 10.0f}},
    };
    return list;
}

const platform::ClassInfo& MNSnowFlakeObject::classInfo()
{
    using O = MNSnowFlakeObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNSnowFlakeObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSnowFlakeObject)

void MNSnowFlakeObject::setNumberOfElements(std::int64_t value)
{
    changeValue(m_numberOfElements, value, "numberOfElements", &MNSnowFlakeObject::setNumberOfElements,
                ReportedAsInteger{}, MarksDirty::Content);
}

void MNSnowFlakeObject::setThickness(float value)
{
    changeValue(m_thickness, value, "thickness", &MNSnowFlakeObject::setThickness, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNSnowFlakeObject::setLengthOfMain(float value)
{
    changeValue(m_lengthOfMain, value, "lengthOfMain", &MNSnowFlakeObject::setLengthOfMain, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNSnowFlakeObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    const std::int64_t n = std::min(m_numberOfElements, kMaximumNumberOfElements);
    // Leaves before the divisions by n; the result is a descriptor with an empty path.
    if (n <= 0)
        return configuredDescriptorWithPath(path.path());
    const double t = m_thickness;
    const double step = 2 * std::numbers::pi / static_cast<double>(n);
    // The angular width of a side branch's end. For n = 8 the step is 45 degrees and q is 5.625.
    const double q = std::numbers::pi / (4 * static_cast<double>(n));
    // How far the tip lies from the inner corners. Length 10 gives 27 + 18 = 45 at thickness 5 but
    // 40 at thickness 10: thicker flakes start further out, so the tips stay close to 50 from the
    // centre. Length 0 gives 27, where the side branch ends, so nothing extends beyond it.
    const double beam = 27 + m_lengthOfMain * (2.3 - 0.1 * t);
    const auto theta = [&](std::int64_t i) { return std::numbers::pi / 4 + static_cast<double>(i) * step; };
    const auto corner = [&](std::int64_t i) {
        return Point(50 + t * std::cos(theta(i)), 50 + t * std::sin(theta(i)));
    };
    const auto onCircle = [&](double phi) { return Point(50 + 44 * std::cos(phi), 50 + 44 * std::sin(phi)); };
    const auto along = [](Point p, Point u, double k) { return Point(p.x + k * u.x, p.y + k * u.y); };
    // The loop adds only the points after an arm's first corner, so the starting corner has to be
    // set here.
    path.moveTo(corner(1), &toMask);
    for (std::int64_t i = 1; i <= n; ++i) {
        // The arm's axis, halfway between theta(i) and theta(i + 1).
        const double mu = (static_cast<double>(i) + 0.5) * step + std::numbers::pi / 4;
        // Below thickness 50 these signs match those of the cosine and sine, so u is the unit
        // vector at mu, pointing outwards. Above 50 they flip and u points inwards.
        const double sx = static_cast<float>((t - 50) * std::cos(mu)) < 0 ? 1 : -1;
        const double sy = static_cast<float>((t - 50) * std::sin(mu)) < 0 ? 1 : -1;
        const Point u(sx * std::fabs(std::cos(mu)), sy * std::fabs(std::sin(mu)));
        const Point p = corner(i);
        const Point next = corner(i + 1);
        // The order matters: out along one side of the arm, then back along the other in mirror
        // image. The branch ends lie on the circle of radius 44, from q / 8 to 9 * q / 8 off the
        // corner's angle, which leaves a gap of q / 4 to the next arm's branch. The last point is
        // the next arm's first corner, and after n arms corner(n + 1) is corner(1) a full turn on.
        for (const Point& point :
             {along(p, u, 22), onCircle(theta(i) + q / 8), onCircle(theta(i) + 9 * q / 8), along(p, u, 27),
              along(p, u, beam), along(next, u, beam), along(next, u, 27), onCircle(theta(i + 1) - 9 * q / 8),
              onCircle(theta(i + 1) - q / 8), along(next, u, 22), next})
            path.lineTo(point, &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNSnowFlakeObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        platform::ValueDictionary row = slider("numberOfElements", "_SnowFlakeNumberOfBranches", 2, 50);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        // Within this range thickness stays below 23, where the factor 2.3 - 0.1 * t in the
        // outline reaches 0, so a greater length still lengthens the arms.
        platform::ValueDictionary row = slider("thickness", "_SnowFlakeThickness", 2, 10);
        row[Keys::kRoundValue] = false;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("lengthOfMain", "_SnowFlakeLength", 0, 10);
        row[Keys::kRoundValue] = false;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    // Appended after the base class's entries; rows is moved from and must not be used afterwards.
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNSnowFlakeObject::displayName() const
{
    return localized("_SnowFlakeDisplayName");
}
