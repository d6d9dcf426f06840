/*
 * Describes a sign of curved blades around a centre and turns its six settings into an outline.
 * The list in parameters() ties each setting's key to its field, setter and creation value; the
 * base template walks it to create, copy and archive, and classInfo() registers the properties
 * from it. Changes pass through the setters, which mark the content dirty so that the outline is
 * built again from the fields. The outline works in a 100 x 100 box and scales each point to the
 * mask size.
 */
#include "core/objects/MNRadioactiveObject.h"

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

const MNShapeParameters<MNRadioactiveObject>& MNRadioactiveObject::parameters()
{
    using O = MNRadioactiveObject;
    using P = MNShapeParameters<O>;
    // A setting left out of this list would not be reset, copied, archived or registered as a
    // property. The keys are the names used in archives, so renaming one loses the value in
    // existing files. The creation values repeat the field initialisers in the class and should
    // change together with them.
    static const P list{
        {"branches", P::Count{&O::m_branches, &O::setBranches, 5, kMaximumBranches}},
        {"branchWidth", P::Ratio{&O::m_branchWidth, &O::setBranchWidth, 0.5}},
        {"branchXRounding", P::Ratio{&O::m_branchXRounding, &O::setBranchXRounding, 0.35}},
        {"branchYRounding", P::Ratio{&O::m_branchYRounding, &O::setBranchYRounding, 0.6}},
        {"branchesDistance", P::Ratio{&O::m_branchesDistance, &O::setBranchesDistance, 0.73}},
        {"showTwoBranches", P::Flag{&O::m_showTwoBranches, &O::setShowTwoBranches, true}},
    };
    return list;
}

const platform::ClassInfo& MNRadioactiveObject::classInfo()
{
    using O = MNRadioactiveObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNRadioactiveObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRadioactiveObject)

void MNRadioactiveObject::setBranches(std::int64_t value)
{
    // No limit is applied here: the outline does that when it draws, so a value of 100 passed in
    // shows 30 branches.
    changeValue(m_branches, value, "branches", &MNRadioactiveObject::setBranches, ReportedAsInteger{},
                MarksDirty::Content);
}

void MNRadioactiveObject::setBranchWidth(double value)
{
    changeValue(m_branchWidth, value, "branchWidth", &MNRadioactiveObject::setBranchWidth, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNRadioactiveObject::setBranchXRounding(double value)
{
    changeValue(m_branchXRounding, value, "branchXRounding", &MNRadioactiveObject::setBranchXRounding,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNRadioactiveObject::setBranchYRounding(double value)
{
    changeValue(m_branchYRounding, value, "branchYRounding", &MNRadioactiveObject::setBranchYRounding,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNRadioactiveObject::setBranchesDistance(double value)
{
    changeValue(m_branchesDistance, value, "branchesDistance", &MNRadioactiveObject::setBranchesDistance,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNRadioactiveObject::setShowTwoBranches(bool value)
{
    changeValue(m_showTwoBranches, value, "showTwoBranches", &MNRadioactiveObject::setShowTwoBranches,
                Reported{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNRadioactiveObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    // Each axis is scaled on its own, so a 200 x 50 mask uses factors 2 and 0.5 and the sign is
    // stretched.
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    platform::MutablePath path;
    constexpr double degree = 0.017453292519943295;
    const std::int64_t n = std::min(m_branches, kMaximumBranches);
    // With zero or negative branches the division is skipped and the descriptor gets an empty
    // path.
    if (n > 0) {
        const double period = 360.0 / static_cast<double>(n);
        // tip and x are angles in degrees, stem and y are distances from the centre, and k serves
        // as both. With the creation values tip is 51.1, stem 2.5, x 12.775, y 30 and k 5.
        const double tip = 70 * m_branchesDistance;
        const double stem = 5 * m_branchWidth;
        const double x = 50 * m_branchXRounding * m_branchesDistance;
        const double y = 50 * m_branchYRounding;
        const double k = 10 * m_branchWidth;
        // Turns an angle in degrees and a distance from the centre (50, 50) into a point of the
        // box.
        const auto polar = [&](double alpha, double rho) {
            return Point(50 + rho * std::cos(alpha * degree), 50 + rho * std::sin(alpha * degree));
        };
        double a = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            // One blade runs from one side of the stem to a tip on the circle of radius 50 and
            // back to the other side. For the first branch at the creation values, q1 lies at
            // 7.775 degrees and distance 30, q2 at 12.775 degrees and distance 25, and the tip at
            // 51.1 degrees.
            const Point minus = polar(a - 90, stem);
            const Point plus = polar(a + 90, stem);
            const Point q1 = polar(a + x - k, y);
            const Point q2 = polar(a + x, y - k);
            path.moveTo(minus, &toMask);
            path.cubicTo(q1, q1, polar(a + tip, 50), &toMask);
            path.cubicTo(q2, q2, plus, &toMask);
            if (m_showTwoBranches) {
                // The first blade mirrored about the branch direction. Mirroring swaps the stem's
                // sides, so m1 mirrors q2 and m2 mirrors q1; exchanging them would break the
                // symmetry.
                const Point m1 = polar(a - x, y - k);
                const Point m2 = polar(a - x + k, y);
                path.moveTo(minus, &toMask);
                path.cubicTo(m1, m1, polar(a - tip, 50), &toMask);
                path.cubicTo(m2, m2, plus, &toMask);
            }
            a += period;
        }
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNRadioactiveObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // The upper end equals kMaximumBranches, beyond which the outline would not change.
    rows.emplace_back(slider("branches", "_Branches", 3, 30));
    rows.emplace_back(slider("branchWidth", "_BranchWidth", 0, 1));
    rows.emplace_back(slider("branchXRounding", "_BranchXRounding", static_cast<double>(0.2f), 1));
    // At the lower end y is 50 * 0.2 = 10, the largest k that a branch width of 1 gives, so slider
    // values keep the distance y - k from falling below 0.
    rows.emplace_back(slider("branchYRounding", "_BranchYRounding", static_cast<double>(0.2f), 1));
    rows.emplace_back(slider("branchesDistance", "_BranchesDistance", 0, 1));
    rows.emplace_back(editor(Editors::kBoolValueEditor, "showTwoBranches", "_ShowTwoBranches"));
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNRadioactiveObject::displayName() const
{
    return localized("_RadioactiveDisplayName");
}
