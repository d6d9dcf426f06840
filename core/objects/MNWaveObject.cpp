/*
 * Turns a wave count and a damping factor into a line of cubic curves, and describes both values
 * for archiving and editing. parameters() ties a key to each field and its setter, and classInfo()
 * adds that list to the registered class. The outline is built anew from the fields and the given
 * size on each call. The key strings recur in parameters(), the setters and the slider rows, so a
 * renamed key must change in all three.
 */
#include "core/objects/MNWaveObject.h"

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

const MNShapeParameters<MNWaveObject>& MNWaveObject::parameters()
{
    using O = MNWaveObject;
    using P = MNShapeParameters<O>;
    // The 10 and 2.5 repeat the header's member initialisers; keep the two in step.
    static const P list{
        {"numberOfWaves", P::Count{&O::m_numberOfWaves, &O::setNumberOfWaves, 10, kMaximumNumberOfWaves}},
        {"heightChange", P::Number{&O::m_heightChange, &O::setHeightChange, 2.5f}},
    };
    return list;
}

const platform::ClassInfo& MNWaveObject::classInfo()
{
    using O = MNWaveObject;
    // The static makes registration run once, on the first call. The parent's classInfo() is
    // evaluated before registerClass(), so load order between the two does not matter.
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNWaveObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNWaveObject)

void MNWaveObject::setNumberOfWaves(std::int64_t value)
{
    changeValue(m_numberOfWaves, value, "numberOfWaves", &MNWaveObject::setNumberOfWaves, ReportedAsInteger{},
                MarksDirty::Content);
}

void MNWaveObject::setHeightChange(float value)
{
    changeValue(m_heightChange, value, "heightChange", &MNWaveObject::setHeightChange, ReportedAsFloat{},
                MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNWaveObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    platform::MutablePath path;
    // The node spacing divides by the wave count: without waves there is no line.
    const std::int64_t n = std::min(m_numberOfWaves, kMaximumNumberOfWaves);
    if (n <= 0)
        return configuredDescriptorWithPath(path.path());
    const double width = size.width;
    const double m = size.height / 2;
    // A wave takes two steps: with n = 2 and width 400, s is 100 and the five nodes stand at 0,
    // 100, 200, 300 and 400.
    const double s = width / static_cast<double>(2 * n);
    std::vector<Point> nodes;
    nodes.reserve(static_cast<std::size_t>(2 * n + 1));
    for (std::int64_t k = 0; k <= 2 * n; ++k) {
        const double x = k <= n ? static_cast<double>(k) * s : width / 2 + static_cast<double>(k - n) * s;
        double y = m;
        if (k == n) {
            y = size.height;
        } else if (k != 0 && k != 2 * n) {
            const double sign = (n - k) % 2 == 0 ? 1 : -1;
            const double f = 1 - 2 * x / width;
            // f is 1 at the left end, 0 in the middle and -1 at the right, so the damping is
            // symmetric. With n = 2, height 100 and heightChange 2.5, node 1 has f = 0.5 and sign
            // -1, giving 50 - 50 * exp(-0.625), about 23.
            y = m + sign * m * std::exp(-static_cast<double>(m_heightChange) * f * f);
        }
        nodes.emplace_back(x, y);
    }
    path.moveTo(nodes[0]);
    // Both control points share the height of their own node, so the curve is level at every node
    // and neighbouring pieces join without a corner.
    for (std::size_t k = 1; k < nodes.size(); ++k)
        path.cubicTo(Point(nodes[k].x, nodes[k - 1].y), Point(nodes[k - 1].x, nodes[k].y), nodes[k]);
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNWaveObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        // The slider offers a narrower range than the 0 to 100 the parameter accepts.
        platform::ValueDictionary row = slider("numberOfWaves", "_WaveNumberOfWaves", 2, 20);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("heightChange", "_WaveHeightChange", 0, 100);
        row[Keys::kRoundValue] = false;
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNWaveObject::displayName() const
{
    return localized("_WaveDisplayName");
}
