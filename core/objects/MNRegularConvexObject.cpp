/*
 * Builds the outline in a 100 x 100 box and scales it to the mask, so a mask that is not square
 * stretches the polygon. One parameter list feeds the class registration here and the list-driven
 * creation, copy and archive code. The setters go through changeValue and mark the content dirty,
 * and the outline is computed from the two fields at each call.
 */
#include "core/objects/MNRegularConvexObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/objects/MNShapeParameters.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using namespace MNPropertyDescriptionBuilder;
} // namespace

const MNShapeParameters<MNRegularConvexObject>& MNRegularConvexObject::parameters()
{
    using O = MNRegularConvexObject;
    using P = MNShapeParameters<O>;
    // The maximum acts when an archive is read: 200 sides come back as 64. The start angle has
    // none, so only a value that is not finite is replaced, by 0.
    static const P list{
        {"numberOfSides", P::Number{&O::m_numberOfSides, &O::setNumberOfSides, 6.0f, kMaximumNumberOfSides}},
        {"startRotation", P::Number{&O::m_startRotation, &O::setStartRotation, 0.0f}},
    };
    return list;
}

const platform::ClassInfo& MNRegularConvexObject::classInfo()
{
    using O = MNRegularConvexObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNRegularConvexObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRegularConvexObject)

void MNRegularConvexObject::setNumberOfSides(float sides)
{
    changeValue(m_numberOfSides, sides, "numberOfSides", &MNRegularConvexObject::setNumberOfSides,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNRegularConvexObject::setStartRotation(float degrees)
{
    changeValue(m_startRotation, degrees, "startRotation", &MNRegularConvexObject::setStartRotation,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNRegularConvexObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                         const OptionalTransform&) const
{
    // Capped again here, because the setter passes its value on without a limit of its own.
    const float sides = std::min(m_numberOfSides, kMaximumNumberOfSides);
    const float step = 360.0f / sides;
    // With 6 sides and start angle 0, corner 1 lies at 60 degrees: (75, 93.3) in the box, (150,
    // 93.3) in a 200 x 100 mask.
    auto corner = [this, step](int k) {
        // Corner 0 lies at the start angle even when the step is not a number (no sides).
        const float degrees = k == 0 ? m_startRotation : m_startRotation + static_cast<float>(k) * step;
        const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        return platform::Point(50 + 50 * std::cos(radians), 50 + 50 * std::sin(radians));
    };
    const platform::AffineTransform toMask = platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    path.moveTo(corner(0), &toMask);
    // 6 sides give k = 1 ... 5 after the first corner. A fraction adds no corner: 5.5 sides stop
    // at k = 4, which leaves five corners 65.5 degrees apart and a wider closing edge. Below 2
    // sides only the first corner remains.
    for (int k = 1; static_cast<float>(k) <= sides - 1.0f; ++k)
        path.lineTo(corner(k), &toMask);
    path.close();
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNRegularConvexObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // The upper end repeats kMaximumNumberOfSides; a larger one here would offer values that still
    // draw 64 corners.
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
