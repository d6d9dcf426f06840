/*
 * Describes the arc's three parameters and turns them into a mask path. The parameter table feeds
 * the class registration, the setters pass each change on under the same key, and the path is
 * computed afresh from the current fields on each request. The geometry is laid out in a 100 x 100
 * box around the centre (50, 50) and scaled to the mask size while it is added. Equal angles, a
 * solid sector and a ring sector take separate branches.
 */
#include "core/objects/MNArcObject.h"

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

const MNShapeParameters<MNArcObject>& MNArcObject::parameters()
{
    using O = MNArcObject;
    using P = MNShapeParameters<O>;
    // Each entry ties a key to its field, setter and default. The defaults repeat the initializers
    // in the header, so both have to change together, and the keys must match those used in the
    // setters and the editor rows.
    static const P list{
        {"startAngle", P::Number{&O::m_startAngle, &O::setStartAngle, 0.0f}},
        {"endAngle", P::Number{&O::m_endAngle, &O::setEndAngle, 60.0f}},
        {"innerSpacing", P::Number{&O::m_innerSpacing, &O::setInnerSpacing, 0.0f}},
    };
    return list;
}

const platform::ClassInfo& MNArcObject::classInfo()
{
    using O = MNArcObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNArcObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNArcObject)

void MNArcObject::setStartAngle(float value)
{
    changeValue(m_startAngle, value, "startAngle", &MNArcObject::setStartAngle, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNArcObject::setEndAngle(float value)
{
    changeValue(m_endAngle, value, "endAngle", &MNArcObject::setEndAngle, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNArcObject::setInnerSpacing(float value)
{
    changeValue(m_innerSpacing, value, "innerSpacing", &MNArcObject::setInnerSpacing, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNArcObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                               const OptionalTransform&) const
{
    // The two axes scale independently: a 200 x 50 mask gives factors 2 and 0.5, so the disc
    // becomes an ellipse that fills the mask.
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    const Point c(50, 50);
    platform::MutablePath path;
    const double twoPi = 2 * std::numbers::pi;
    // The factor is 1/360, so degrees become a share of a turn and then radians. 360 degrees come
    // out as exactly one turn, which the exact comparison with zero below relies on for 0 and 360.
    const double s = static_cast<double>(m_startAngle * 0.0027777778f) * twoPi;
    const double e = static_cast<double>(m_endAngle * 0.0027777778f) * twoPi;
    // The inner radius is a share of the outer radius 50: a spacing of 0.5 gives 25, and 1 makes
    // both radii equal, so the ring has no width left.
    const double ri = static_cast<double>(m_innerSpacing * 50.0f);
    // Equal angles (modulo a turn) cut out nothing: the whole disc or ring.
    if (std::fmod(std::fabs(e - s), twoPi) == 0) {
        path.addArc(c, 50, 0, twoPi, false, &toMask);
        path.close();
        if (m_innerSpacing != 0) {
            // Runs against the direction of the outer circle. Under the non-zero winding rule the
            // two cancel inside and leave the hole; run the same way, the inside would be filled.
            path.addArc(c, ri, twoPi, 0, true, &toMask);
            path.close();
        }
        return configuredDescriptorWithPath(path.path());
    }
    if (m_innerSpacing == 0) {
        // Starting at the centre gives the sector its two straight sides: one leads to the start
        // of the arc, the other is drawn by the close.
        path.moveTo(c, &toMask);
        path.addArc(c, 50, s, e, true, &toMask);
    } else {
        // The inner arc goes from end to start and the outer one back from start to end, so the
        // outline stays a single loop. The arcs are joined at the start angle and the close joins
        // them at the end angle. With the default angles 0 and 60 each arc covers the remaining
        // 300 degrees.
        path.addArc(c, ri, e, s, false, &toMask);
        path.addArc(c, 50, s, e, true, &toMask);
    }
    path.close();
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNArcObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // The ranges apply to the sliders only. The setters hand on what they are given, so the path
    // code also has to cope with angles beyond one turn.
    rows.emplace_back(slider("startAngle", "_StartAngle", 0, 360));
    rows.emplace_back(slider("endAngle", "_EndAngle", 0, 360));
    rows.emplace_back(slider("innerSpacing", "_InnerWidth", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNArcObject::displayName() const
{
    return localized("_ArcDisplayName");
}
