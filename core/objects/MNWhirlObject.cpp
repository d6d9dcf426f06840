/*
 * Builds a ring of separate curved blades, one closed subpath per element, from points on ellipses
 * around the frame's centre. Two parameters shape it: the element count sets the angle each blade
 * gets, and spikePosition turns the blade tips. parameters() lists both for classInfo() to
 * register, the setters report changes as content changes, and the outline method reads the fields
 * afresh on each call.
 */
#include "core/objects/MNWhirlObject.h"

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

const MNShapeParameters<MNWhirlObject>& MNWhirlObject::parameters()
{
    using O = MNWhirlObject;
    using P = MNShapeParameters<O>;
    static const P list{
        {"numberOfElements", P::Count{&O::m_numberOfElements, &O::setNumberOfElements, 5, kMaximumNumberOfElements}},
        {"spikePosition", P::Number{&O::m_spikePosition, &O::setSpikePosition, 0.5f}},
    };
    return list;
}

const platform::ClassInfo& MNWhirlObject::classInfo()
{
    using O = MNWhirlObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNWhirlObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNWhirlObject)

void MNWhirlObject::setNumberOfElements(std::int64_t value)
{
    changeValue(m_numberOfElements, value, "numberOfElements", &MNWhirlObject::setNumberOfElements,
                ReportedAsInteger{}, MarksDirty::Content);
}

void MNWhirlObject::setSpikePosition(float value)
{
    changeValue(m_spikePosition, value, "spikePosition", &MNWhirlObject::setSpikePosition, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNWhirlObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    platform::MutablePath path;
    double x0 = 0, y0 = 0, w = size.width, h = size.height;
    if (pathMode() == kPathModeStroke) {
        const double stroke = strokeLineWidth();
        // A stroke reaches half its width beyond the path, so this inset leaves the other half
        // clear. For width 100 and stroke 4 the path spans 4 to 96 and the ink 2 to 98.
        x0 += stroke;
        y0 += stroke;
        w -= 2 * stroke;
        h -= 2 * stroke;
    }
    const Point c(x0 + w / 2, y0 + h / 2);
    // Point at angle phi, in radians, on an ellipse about the centre; radii w / 2 and h / 2 touch
    // the frame's sides.
    const auto e = [&](double rx, double ry, double phi) {
        return Point(c.x + rx * std::cos(phi), c.y + ry * std::sin(phi));
    };
    const std::int64_t n = std::min(m_numberOfElements, kMaximumNumberOfElements);
    if (n <= 0)
        return configuredDescriptorWithPath(path.path());
    // Half the angle of one element: the blade's root fills one step and the gap to the next root
    // the other. With n = 5 that is 36 degrees each, and blades begin 72 degrees apart.
    const double step = std::numbers::pi / static_cast<double>(n);
    const double sp = m_spikePosition;
    for (std::int64_t k = 0; k < n; ++k) {
        const double t1 = 2 * static_cast<double>(k) * step + std::numbers::pi / 2;
        const double t2 = t1 + step;
        const Point a = e(0.1875 * w, 0.1875 * h, t1);
        const Point b = e(0.1875 * w, 0.1875 * h, t2);
        const Point middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        const double radius = std::hypot(b.x - a.x, b.y - a.y) / 2;
        // In a square frame this is the direction from middle to a, and half a turn further lies
        // b. For n = 5 and k = 0, a is at 90 degrees, b at 126 and start is 18.
        const double start = t1 - std::numbers::pi / 2 + step / 2;
        path.moveTo(a);
        path.addArc(middle, radius, start, start + std::numbers::pi, true);
        // Outer edge, from b to the tip. The tip sits on the frame's ellipse, sp radians back from
        // t1, so 0 puts it straight out from a and 0.5 about 29 degrees behind.
        path.cubicTo(e(w / 4, h / 4, t2), e(w / 2, h / 2, t1 + step / 2), e(w / 2, h / 2, t1 - sp));
        // Inner edge, from the tip back to a, which closes the blade without a closing line. The
        // control points of both edges lie on or inside the frame's ellipse, so the edges cannot
        // leave it.
        path.cubicTo(e(7 * w / 16, 7 * h / 16, t1 + step / 4), e(w / 4, h / 4, t1), a);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNWhirlObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        platform::ValueDictionary row = slider("numberOfElements", "_WhirlNumberOfWhirls", 3, 100);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("spikePosition", "_WhirlSpikePosition", 0, 0.7853981852531433);
        row[Keys::kRoundValue] = false;
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNWhirlObject::displayName() const
{
    return localized("_WhirlDisplayName");
}
