/*
 * Builds a polygon outline with a circular loop at each corner from two parameters, the side count
 * and the loop radius. One parameter list supplies the class's properties, and the setters mark
 * the content dirty when a value changes. The outline is computed from the given size, with the
 * loop centres spaced by angle on an ellipse inside the frame. Each loop adds the straight side
 * leading to it, so the loops must be added in angular order.
 */
#include "core/objects/MNLoopedRectObject.h"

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

// Each entry ties a field to its setter and default, and the side count also to an upper limit.
// The defaults 4 and 35 repeat the field initialisers in the header, so change both together.
const MNShapeParameters<MNLoopedRectObject>& MNLoopedRectObject::parameters()
{
    using O = MNLoopedRectObject;
    using P = MNShapeParameters<O>;
    static const P list{
        {"numberOfSides", P::Number{&O::m_numberOfSides, &O::setNumberOfSides, 4.0f, kMaximumNumberOfSides}},
        {"radiusOfLoop", P::Number{&O::m_radiusOfLoop, &O::setRadiusOfLoop, 35.0f}},
    };
    return list;
}

const platform::ClassInfo& MNLoopedRectObject::classInfo()
{
    using O = MNLoopedRectObject;
    // The properties come from the parameter list, so an entry added there is declared here
    // without further code.
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNLoopedRectObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLoopedRectObject)

void MNLoopedRectObject::setNumberOfSides(float value)
{
    changeValue(m_numberOfSides, value, "numberOfSides", &MNLoopedRectObject::setNumberOfSides,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNLoopedRectObject::setRadiusOfLoop(float value)
{
    changeValue(m_radiusOfLoop, value, "radiusOfLoop", &MNLoopedRectObject::setRadiusOfLoop,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNLoopedRectObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    platform::MutablePath path;
    // The step between loops divides by the side count: without sides there is no outline.
    const float n = std::min(m_numberOfSides, kMaximumNumberOfSides);
    // std::min passes a NaN count through, so it is caught here, while positive infinity has
    // already become 100. The empty path still goes through the configured descriptor.
    if (!std::isfinite(n) || n == 0)
        return configuredDescriptorWithPath(path.path());
    double w = size.width, h = size.height;
    // A stroked outline gives up one full stroke width on every side of the frame.
    if (pathMode() == kPathModeStroke) {
        w -= 2 * static_cast<double>(strokeLineWidth());
        h -= 2 * static_cast<double>(strokeLineWidth());
    }
    const Point c(size.width / 2, size.height / 2);
    const double d = static_cast<double>(m_radiusOfLoop) * std::min(w, h);
    // The radius parameter acts as a percentage of a quarter of the shorter side. For a 200 by 100
    // frame without stroke inset and a parameter of 35, d is 3500 and r is 8.75. The ellipse axes
    // a and b shrink by 2r, to 182.5 and 82.5, which leaves room for the loops.
    const double r = 0.0025 * d;
    const double a = w - 0.005 * d;
    const double b = h - 0.005 * d;
    const double step = 2 * std::numbers::pi / static_cast<double>(n);
    // Four sides give a step of 90 degrees and a phi of 135. Entry and exit angles then differ by
    // 270 degrees around the loop. One loop's exit angle equals the next one's entry angle, up to
    // a full turn, so each side runs parallel to the line between the two centres.
    const double phi = std::numbers::pi - step / 2;
    const auto centre = [&](std::int64_t k) {
        // The 45 degree offset puts four corners at the diagonals, giving an upright rectangle.
        const double theta = std::numbers::pi / 4 + static_cast<double>(k) * step;
        return Point(c.x + a / 2 * std::cos(theta), c.y + b / 2 * std::sin(theta));
    };
    const auto loop = [&](std::int64_t k, bool first) {
        const double theta = std::numbers::pi / 4 + static_cast<double>(k) * step;
        const Point ck = centre(k);
        const Point entry(ck.x + r * std::cos(theta + phi), ck.y + r * std::sin(theta + phi));
        if (first)
            path.moveTo(entry);
        else
            path.lineTo(entry);
        path.addArc(ck, r, theta + phi, theta - phi, true);
        return entry;
    };
    const Point start = loop(1, true);
    if (n >= 2) {
        // The count is truncated, but the step keeps the fraction: 4.5 gives four loops 80 degrees
        // apart.
        const auto last = static_cast<std::int64_t>(n);
        for (std::int64_t k = 2; k <= last; ++k)
            loop(k, false);
    }
    // Draws the last side, back to where the first loop was entered.
    path.lineTo(start);
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNLoopedRectObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        // The inspector offers 3 to 20 in whole numbers, narrower than the 0 to 100 that a file
        // may hold.
        platform::ValueDictionary row = slider("numberOfSides", "_LoopedRectNumberOfSides", 3, 20);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("radiusOfLoop", "_LoopedRectRadiusOfLoop", 1, 100);
        row[Keys::kRoundValue] = true;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNLoopedRectObject::displayName() const
{
    return localized("_LoopedRectDisplayName");
}
