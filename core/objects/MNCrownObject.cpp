/*
 * Turns a spike count, a circle radius and a circle offset into a crown outline. The parameter
 * list ties each value to its setter and default, the class description adds that list when the
 * class is registered, and the property rows offer a slider for each value. All three setters end
 * in changeValue with MarksDirty::Content, because all three values shape the outline. The path is
 * worked out from the current values whenever it is asked for, so no stored geometry has to be
 * kept in step with them.
 */
#include "core/objects/MNCrownObject.h"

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
#include <vector>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;
} // namespace

const MNShapeParameters<MNCrownObject>& MNCrownObject::parameters()
{
    using O = MNCrownObject;
    using P = MNShapeParameters<O>;
    // A local static is built on first use, so the list is ready whenever classInfo() asks for it,
    // even while other statics are still being set up. The defaults repeat the member initialisers
    // in the class; change both together.
    static const P list{
        {"numberOfSpikes", P::Number{&O::m_numberOfSpikes, &O::setNumberOfSpikes, 5.0f, kMaximumNumberOfSpikes}},
        {"radiusOfCircles", P::Number{&O::m_radiusOfCircles, &O::setRadiusOfCircles, 15.0f}},
        {"positionOfCircles", P::Number{&O::m_positionOfCircles, &O::setPositionOfCircles, -16.0f}},
    };
    return list;
}

const platform::ClassInfo& MNCrownObject::classInfo()
{
    using O = MNCrownObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNCrownObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCrownObject)

void MNCrownObject::setNumberOfSpikes(float value)
{
    changeValue(m_numberOfSpikes, value, "numberOfSpikes", &MNCrownObject::setNumberOfSpikes,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNCrownObject::setRadiusOfCircles(float value)
{
    changeValue(m_radiusOfCircles, value, "radiusOfCircles", &MNCrownObject::setRadiusOfCircles,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNCrownObject::setPositionOfCircles(float value)
{
    changeValue(m_positionOfCircles, value, "positionOfCircles", &MNCrownObject::setPositionOfCircles,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNCrownObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    platform::MutablePath path;
    // The construction divides by the spike count: below one spike there is no crown.
    const float n = std::min(m_numberOfSpikes, kMaximumNumberOfSpikes);
    // Written as a negation so that a NaN count, which std::min passes through from its first
    // argument, also ends here with an empty path.
    if (!(n >= 1))
        return configuredDescriptorWithPath(path.path());
    const float radius = m_radiusOfCircles;
    const float position = m_positionOfCircles;
    double x0 = radius;
    double y0 = 0;
    double w = size.width - 2 * static_cast<double>(radius);
    // Keeps room for the circles beyond the tips: by default -16 + 2 * 15 = 14 points, so a circle
    // on a full-height tip just touches the edge of the frame. Circles lying wholly below their
    // tips need no room, hence the lower bound of 0.
    double h = size.height - static_cast<double>(std::max(0.0f, position + 2 * radius));
    if (pathMode() == kPathModeStroke) {
        const double stroke = strokeLineWidth();
        x0 += stroke;
        y0 += stroke;
        w -= 2 * stroke;
        h -= 2 * stroke;
    }
    // Tips are only collected while the outline is drawn. Adding an ellipse midway would break the
    // contour, so the circles follow once it is back at its starting point.
    std::vector<Point> tips;
    const double valley = y0 + 0.25 * h;
    path.moveTo(Point(x0 + 0.5 * w, y0));
    path.lineTo(Point(x0 + 0.9 * w, y0));
    path.cubicTo(Point(x0 + 0.9 * w, y0), Point(x0 + 0.95 * w, y0 + 0.95 * h), Point(x0 + w, y0 + h));
    tips.emplace_back(x0 + w, y0 + h);
    const Point firstValley(x0 + w - w / n, valley);
    path.cubicTo(Point(x0 + 0.95 * w, y0 + 0.95 * h), firstValley, firstValley);
    const double d = w / n;
    const double m = x0 + w - d;
    const auto whole = static_cast<std::int64_t>(n);
    const bool odd = whole > 0 && whole % 2 == 1;
    // The two outer tips are drawn outside this loop, so n = 5 gives j = 1 to 3 here. With x0 = 0
    // and w = 100, d is 20 and m is 80: tips at 70, 50 and 30, valleys at 60, 40 and 20.
    for (std::int64_t j = 1; static_cast<float>(j) < n - 1; ++j) {
        // An odd count lowers every second spike, so five spikes stand at 1, 0.75, 1, 0.75 and 1
        // times h. An even count could not alternate symmetrically and keeps them all at full
        // height.
        const double k = (odd && j % 2 == 1) ? 0.75 * h : h;
        const Point tip(m - (static_cast<double>(j) - 0.5) * d, y0 + k);
        path.lineTo(tip);
        tips.push_back(tip);
        path.lineTo(Point(m - static_cast<double>(j) * d, valley));
    }
    path.cubicTo(Point(x0 + w / n, valley), Point(x0 + 0.05 * w, y0 + 0.95 * h), Point(x0, y0 + h));
    tips.emplace_back(x0, y0 + h);
    path.cubicTo(Point(x0 + 0.05 * w, y0 + 0.95 * h), Point(x0 + 0.1 * w, y0), Point(x0 + 0.1 * w, y0));
    path.lineTo(Point(x0 + 0.5 * w, y0));
    for (const Point& tip : tips)
        path.addEllipseInRect(platform::Rect(tip.x - radius, tip.y + position, 2.0 * radius, 2.0 * radius));
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNCrownObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        // The slider covers a narrower range than kMaximumNumberOfSpikes, so a file may hold
        // counts the slider does not offer.
        platform::ValueDictionary row = slider("numberOfSpikes", "_CrownNumberOfSpikes", 3, 8);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("radiusOfCircles", "_CrownRadiusOfCircles", 0, 100);
        row[Keys::kRoundValue] = false;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("positionOfCircles", "_CrownPositionOfCircles", -20, 20);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNCrownObject::displayName() const
{
    return localized("_CrownDisplayName");
}
