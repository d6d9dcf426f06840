/*
 * Draws a rosette of crossing closed curves from two values, a count and an inner radius, as a
 * path scaled to the mask size. One parameter table ties both values to their fields and setters,
 * and class registration takes its properties from that table. Each setter goes through
 * changeValue and marks the content dirty, because the outline is computed from the fields at
 * every request.
 */
#include "core/objects/MNAtomObject.h"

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

const MNShapeParameters<MNAtomObject>& MNAtomObject::parameters()
{
    using O = MNAtomObject;
    using P = MNShapeParameters<O>;
    // A local static is built on first use, so classInfo() can rely on the table whatever the
    // order of static initialisers. The 10 and 1.0f repeat the field initialisers in the header.
    static const P list{
        {"numberOfElements", P::Count{&O::m_numberOfElements, &O::setNumberOfElements, 10, kMaximumNumberOfElements}},
        {"innerRadius", P::Number{&O::m_innerRadius, &O::setInnerRadius, 1.0f}},
    };
    return list;
}

const platform::ClassInfo& MNAtomObject::classInfo()
{
    using O = MNAtomObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNAtomObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAtomObject)

void MNAtomObject::setNumberOfElements(std::int64_t value)
{
    changeValue(m_numberOfElements, value, "numberOfElements", &MNAtomObject::setNumberOfElements,
                ReportedAsInteger{}, MarksDirty::Content);
}

void MNAtomObject::setInnerRadius(float value)
{
    changeValue(m_innerRadius, value, "innerRadius", &MNAtomObject::setInnerRadius, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNAtomObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    // The setter applies no limit, so the outline applies its own: a count of 80 draws 50 curves.
    // The angle step divides by this limited n, which keeps the curves evenly spread. With 0 or
    // less the loop does not run, so nothing is divided by zero and the path stays empty.
    const std::int64_t n = std::min(m_numberOfElements, kMaximumNumberOfElements);
    const double rho = 12.5 * static_cast<double>(m_innerRadius);
    const auto at = [](double radius, double phi) {
        return Point(50 + radius * std::cos(phi), 50 + radius * std::sin(phi));
    };
    const auto plus = [](Point p, Point q) { return Point(p.x + q.x, p.y + q.y); };
    const auto minus = [](Point p, Point q) { return Point(p.x - q.x, p.y - q.y); };
    for (std::int64_t i = 0; i < n; ++i) {
        // Half a turn is enough because a curve turned by pi covers itself; 10 curves lie 18
        // degrees apart.
        const double theta = static_cast<double>(i) * std::numbers::pi / static_cast<double>(n);
        const Point p0 = at(rho, theta);
        const Point p1 = at(50, theta + std::numbers::pi / 2);
        const Point p2 = at(rho, theta + std::numbers::pi);
        const Point p3 = at(50, theta - std::numbers::pi / 2);
        // For i = 0 and rho 12.5 the curve runs (62.5, 50), (50, 100), (37.5, 50), (50, 0) and
        // back, with handle (12.5, 0). Adding the handle on one side of p1 and subtracting it on
        // the other keeps the tangent continuous there, and likewise at p3. An innerRadius of 0
        // flattens the curve to a line; 4 makes it as wide as it is long.
        const Point handle(rho * std::cos(theta), rho * std::sin(theta));
        path.moveTo(p0, &toMask);
        path.cubicTo(p0, plus(p1, handle), p1, &toMask);
        path.cubicTo(minus(p1, handle), p2, p2, &toMask);
        path.cubicTo(p2, minus(p3, handle), p3, &toMask);
        path.cubicTo(plus(p3, handle), p0, p0, &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNAtomObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        // The range 2 to 50 binds this slider, not the setter.
        platform::ValueDictionary row = slider("numberOfElements", "_AtomNumberOfOrbits", 2, 50);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("innerRadius", "_InnerRadius", 0, 4);
        row[Keys::kRoundValue] = false;
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNAtomObject::displayName() const
{
    return localized("_AtomDisplayName");
}
