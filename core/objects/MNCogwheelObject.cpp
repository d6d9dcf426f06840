/*
 * Builds a gear outline from five parameters: a ring of teeth alternating between an outer and a
 * root circle, plus an optional centre hole. The parameters() list ties each key to its field,
 * setter and default, and classInfo registers the properties from it. Copying and adoption from
 * another wheel both go through takeParametersFrom, which names the parameters by hand, so a new
 * one has to be added there as well as to the list. The outline is computed afresh from the
 * current values at each request.
 */
#include "core/objects/MNCogwheelObject.h"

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

const MNShapeParameters<MNCogwheelObject>& MNCogwheelObject::parameters()
{
    using O = MNCogwheelObject;
    using P = MNShapeParameters<O>;
    // A function-local static is built on first use, so the list is ready when the load-time
    // registration calls classInfo, whatever the initialisation order between source files.
    static const P list{
        {"tooths", P::Count{&O::m_tooths, &O::setTooths, 8, kMaximumTooths}},
        {"toothLengthRatio", P::Ratio{&O::m_toothLengthRatio, &O::setToothLengthRatio, 0.5}},
        {"toothInset", P::Ratio{&O::m_toothInset, &O::setToothInset, 0.4}},
        {"chordalThickness", P::Ratio{&O::m_chordalThickness, &O::setChordalThickness, 0.8}},
        {"innerRatio", P::Ratio{&O::m_innerRatio, &O::setInnerRatio, 0.6}},
    };
    return list;
}

const platform::ClassInfo& MNCogwheelObject::classInfo()
{
    using O = MNCogwheelObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNCogwheelObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCogwheelObject)

std::shared_ptr<platform::Object> MNCogwheelObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNCogwheelObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    // Runs on the new object inside the copy bracket, so the setters called are those of the copy.
    made->takeParametersFrom(*this);
    made->endCopyWithZone();
    return made;
}

void MNCogwheelObject::setTooths(std::int64_t value)
{
    // Stores the count as given; the outline code applies kMaximumTooths itself.
    changeValue(m_tooths, value, "tooths", &MNCogwheelObject::setTooths, ReportedAsInteger{},
                MarksDirty::Content);
}

void MNCogwheelObject::setToothLengthRatio(double value)
{
    changeValue(m_toothLengthRatio, value, "toothLengthRatio", &MNCogwheelObject::setToothLengthRatio,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNCogwheelObject::setToothInset(double value)
{
    changeValue(m_toothInset, value, "toothInset", &MNCogwheelObject::setToothInset, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNCogwheelObject::setChordalThickness(double value)
{
    changeValue(m_chordalThickness, value, "chordalThickness", &MNCogwheelObject::setChordalThickness,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNCogwheelObject::setInnerRatio(double value)
{
    changeValue(m_innerRatio, value, "innerRatio", &MNCogwheelObject::setInnerRatio, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNCogwheelObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        other);
    // Another kind of shape passes on only the path settings taken by the parent method above.
    auto same = std::dynamic_pointer_cast<MNCogwheelObject>(other);
    if (!same)
        return;
    takeParametersFrom(*same);
}

void MNCogwheelObject::takeParametersFrom(const MNCogwheelObject& other)
{
    setTooths(other.tooths());
    setChordalThickness(other.chordalThickness());
    setToothLengthRatio(other.toothLengthRatio());
    setToothInset(other.toothInset());
    setInnerRatio(other.innerRatio());
}

// Draws in a 100 by 100 space around (50, 50) and scales each axis separately, so the wheel fills
// the frame and turns elliptical in one that is not square.
std::shared_ptr<MNPathDescriptor>
MNCogwheelObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    const Point c(50, 50);
    platform::MutablePath path;
    constexpr double degree = 0.017453292519943295;
    const std::int64_t n = std::min(m_tooths, kMaximumTooths);
    // With no teeth the rim is left out and the division by n is avoided; the hole below is still
    // drawn.
    if (n > 0) {
        const double period = 360.0 / static_cast<double>(n);
        const double tooth = period * m_toothLengthRatio;
        const double gap = period * (1 - m_toothLengthRatio);
        // Half the inset is taken from each side of the tip. Eight teeth at length ratio 0.5 and
        // inset 0.4 give a period of 45 degrees, a tooth of 22.5 and an inset of 4.5, so the first
        // tip runs from 4.5 to 18 degrees. At an inset of 1 the tip shrinks to a point.
        const double inset = m_toothInset * tooth / 2;
        const double root = 50 * m_chordalThickness;
        // Starts at angle 0 on the root circle, which is also where the last gap ends once s has
        // reached 360.
        path.moveTo(Point(50 + root, 50), &toMask);
        double s = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            path.addArc(c, 50, (s + inset) * degree, (s + tooth - inset) * degree, false, &toMask);
            s += tooth;
            path.addArc(c, root, s * degree, (s + gap) * degree, false, &toMask);
            s += gap;
        }
        // A stroke needs the explicit close to get a join at the starting point; a fill closes its
        // outline by itself.
        if (pathMode() == kPathModeStroke)
            path.close();
    }
    if (m_innerRatio > 0) {
        // Measured against the root circle, not the tips, so a ratio up to 1 keeps the hole within
        // the teeth's base. A ratio of 0.6 and a thickness of 0.8 give a radius of 24 inside a
        // root of 40.
        const double hole = m_innerRatio * 50 * m_chordalThickness;
        path.moveTo(Point(50 + hole, 50), &toMask);
        // Runs from a full turn back to 0, against the direction of the rim, so that under nonzero
        // winding the two cancel and the centre stays open.
        path.addArc(c, hole, 2 * std::numbers::pi, 0, true, &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNCogwheelObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    rows.emplace_back(slider("tooths", "_Tooths", 1, 100));
    rows.emplace_back(slider("toothLengthRatio", "_ToothLengthRatio", 0, 1));
    // The slider begins at 0.25, so the inspector cannot shrink the root circle below a radius of
    // 12.5 units.
    rows.emplace_back(slider("chordalThickness", "_ToothChordalThickness", 0.25, 1));
    rows.emplace_back(slider("toothInset", "_ToothInset", 0, 1));
    rows.emplace_back(slider("innerRatio", "_InnerRatio", 0, 1));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNCogwheelObject::displayName() const
{
    return localized("_CogwheelDisplayName");
}
