/*
 * Builds a flower outline from five parameters and exposes them for editing, archiving and undo.
 * The parameter list ties each key to its field and setter, and the class registration takes its
 * properties from that list. Setters store a value and mark the content as dirty; the outline is
 * computed from the current fields whenever a mask path is asked for. Angles and radii are laid
 * out around the centre of a fixed box, and scaling to the requested size happens while the path
 * is being built.
 */
#include "core/objects/MNFlowerObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/objects/MNShapeParameters.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

// The centre is (50, 50), so radius 50 touches the box edge: 0 degrees gives (100, 50) and 90
// degrees gives (50, 100).
Point onCircle(double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return Point(50 + radius * std::cos(radians), 50 + radius * std::sin(radians));
}
} // namespace

const MNShapeParameters<MNFlowerObject>& MNFlowerObject::parameters()
{
    using O = MNFlowerObject;
    using P = MNShapeParameters<O>;
    // The numbers here equal the member initialisers in the class; change both together. The
    // circle width is 0.8 widened from float, which is not the same double as a plain 0.8.
    static const P list{
        {"leafs", P::Count{&O::m_leafs, &O::setLeafs, 10, kMaximumLeafs}},
        {"innerSpacing", P::Ratio{&O::m_innerSpacing, &O::setInnerSpacing, 0.1}},
        {"leafsInset", P::Ratio{&O::m_leafsInset, &O::setLeafsInset, 0.75}},
        {"leafsSpacing", P::Ratio{&O::m_leafsSpacing, &O::setLeafsSpacing, 0.1}},
        {"innerCircleWidth", P::Ratio{&O::m_innerCircleWidth, &O::setInnerCircleWidth, static_cast<double>(0.8f)}},
    };
    return list;
}

const platform::ClassInfo& MNFlowerObject::classInfo()
{
    using O = MNFlowerObject;
    // A function-local static, so the class is registered once however often this is called.
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNFlowerObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFlowerObject)

void MNFlowerObject::setLeafs(std::int64_t leafs)
{
    changeValue(m_leafs, leafs, "leafs", &MNFlowerObject::setLeafs, ReportedAsInteger{}, MarksDirty::Content);
}

void MNFlowerObject::setInnerSpacing(double spacing)
{
    changeValue(m_innerSpacing, spacing, "innerSpacing", &MNFlowerObject::setInnerSpacing, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNFlowerObject::setLeafsInset(double inset)
{
    changeValue(m_leafsInset, inset, "leafsInset", &MNFlowerObject::setLeafsInset, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNFlowerObject::setLeafsSpacing(double spacing)
{
    changeValue(m_leafsSpacing, spacing, "leafsSpacing", &MNFlowerObject::setLeafsSpacing, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNFlowerObject::setInnerCircleWidth(double width)
{
    changeValue(m_innerCircleWidth, width, "innerCircleWidth", &MNFlowerObject::setInnerCircleWidth,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNFlowerObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                  const OptionalTransform&) const
{
    // A 200 x 100 request scales by 2 and 1, which stretches the flower with it.
    const platform::AffineTransform toMask = platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    // A count of zero or less skips the leaves and leaves only the inner circle.
    const std::int64_t n = std::min(m_leafs, kMaximumLeafs);
    if (n > 0) {
        const double step = 360.0 / static_cast<double>(n);
        // Half the angle a leaf spreads over. Ten leaves give a step of 36 degrees, and with
        // spacing 0.1 this is 0.9 * 36 / 2 = 16.2; at spacing 1 it is 0 and both sides of a leaf
        // coincide.
        const double halfOpening = (1 - m_leafsSpacing) * step / 2;
        // Blends from the base radius at inset 0 to the full radius at inset 1. Inset 0.75 with
        // inner spacing 0.1 gives (0.9 * 0.75 + 0.1) * 50 = 38.75.
        const double control = ((1 - m_innerSpacing) * m_leafsInset + m_innerSpacing) * 50;
        for (std::int64_t i = 0; i < n; ++i) {
            const double a = static_cast<double>(i) * step;
            const Point base = onCircle(50 * m_innerSpacing, a);
            const Point tip = onCircle(50, a);
            const Point c1 = onCircle(control, a - halfOpening);
            const Point c2 = onCircle(control, a + halfOpening);
            path.moveTo(base, &toMask);
            // Each curve uses one point for both of its controls: out to the tip along one side,
            // back to the base along the other.
            path.cubicTo(c1, c1, tip, &toMask);
            path.cubicTo(c2, c2, base, &toMask);
            path.close();
        }
    }
    if (m_innerCircleWidth > 0) {
        // The circle is sized relative to the ring of leaf bases: 0.8 * 0.1 gives a radius of 4
        // inside bases at radius 5. At width 1 it passes through the bases.
        const double k = m_innerCircleWidth * m_innerSpacing;
        path.addEllipseInRect(platform::Rect(50 - 50 * k, 50 - 50 * k, 100 * k, 100 * k), &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNFlowerObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // The slider's upper end repeats kMaximumLeafs as a literal; its lower end is stricter than
    // the outline, which also draws one or two leaves.
    rows.emplace_back(slider("leafs", "_Leafs", 3, 30));
    rows.emplace_back(slider("innerSpacing", "_InnerSpacing", 0, 1));
    rows.emplace_back(slider("leafsInset", "_LeafsInset", 0, 1));
    rows.emplace_back(slider("leafsSpacing", "_LeafsSpacing", 0, 1));
    rows.emplace_back(slider("innerCircleWidth", "_InnerCircleWidth", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNFlowerObject::displayName() const
{
    return localized("_FlowerDisplayName");
}
