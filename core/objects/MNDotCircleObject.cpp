/*
 * Places equal dots at even angles around the frame and describes the two values that control
 * them. The setters mark the content dirty, and the path method reads both values afresh whenever
 * it runs. The parameter list supplies keys, setters, defaults and the upper limit of the count to
 * the class description, while the sliders are described separately.
 */
#include "core/objects/MNDotCircleObject.h"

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

const MNShapeParameters<MNDotCircleObject>& MNDotCircleObject::parameters()
{
    using O = MNDotCircleObject;
    using P = MNShapeParameters<O>;
    // The defaults repeat the member initialisers in the class; change both together.
    static const P list{
        {"numberOfCircles", P::Number{&O::m_numberOfCircles, &O::setNumberOfCircles, 8.0f, kMaximumNumberOfCircles}},
        {"radiusOfCircles", P::Number{&O::m_radiusOfCircles, &O::setRadiusOfCircles, 21.0f}},
    };
    return list;
}

const platform::ClassInfo& MNDotCircleObject::classInfo()
{
    using O = MNDotCircleObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNDotCircleObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDotCircleObject)

void MNDotCircleObject::setNumberOfCircles(float value)
{
    changeValue(m_numberOfCircles, value, "numberOfCircles", &MNDotCircleObject::setNumberOfCircles,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNDotCircleObject::setRadiusOfCircles(float value)
{
    changeValue(m_radiusOfCircles, value, "radiusOfCircles", &MNDotCircleObject::setRadiusOfCircles,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNDotCircleObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    platform::MutablePath path;
    const float n = std::min(m_numberOfCircles, kMaximumNumberOfCircles);
    // Zero would divide by zero below. A negative or NaN count fails the test as well, and the
    // path stays empty.
    if (n > 0) {
        // The radius value acts as the dot's diameter in percent of the smaller side. In a 200 x
        // 100 frame the default 21 gives d = 21, a = 89.5 and b = 39.5, so the first dot spans x
        // from 179 to 200 and touches the right edge. At 100 in a square frame a and b become 0
        // and all dots coincide.
        const double d = std::min(size.width, size.height) * 0.01 * static_cast<double>(m_radiusOfCircles);
        const double a = (size.width - d) / 2;
        const double b = (size.height - d) / 2;
        const double delta = static_cast<double>(360.0f / n) * 0.017453292519943295;
        // A fractional count is rounded up in dots but not in spacing: 2.5 draws three dots, 144
        // degrees apart. Each angle is computed from k, so rounding errors do not add up around
        // the ring.
        for (std::int64_t k = 0; static_cast<float>(k) < n; ++k) {
            const double angle = static_cast<double>(k) * delta;
            path.addEllipseInRect(platform::Rect(a + a * std::cos(angle), b + b * std::sin(angle), d, d));
        }
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNDotCircleObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        // The slider ends at the same 50 that kMaximumNumberOfCircles sets for the outline.
        platform::ValueDictionary row = slider("numberOfCircles", "_DotCircleNumberOfCircles", 2, 50);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("radiusOfCircles", "_DotCircleRadiusOfCircles", 1, 100);
        row[Keys::kRoundValue] = true;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNDotCircleObject::displayName() const
{
    return localized("_DotCircleDisplayName");
}
