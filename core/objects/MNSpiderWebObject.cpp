#include "core/objects/MNSpiderWebObject.h"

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

const MNShapeParameters<MNSpiderWebObject>& MNSpiderWebObject::parameters()
{
    using O = MNSpiderWebObject;
    using P = MNShapeParameters<O>;
    static const P list{
        {"numberOfFrames", P::Count{&O::m_numberOfFrames, &O::setNumberOfFrames, 6, kMaximumNumberOfFrames}},
        {"numberOfSpokes", P::Count{&O::m_numberOfSpokes, &O::setNumberOfSpokes, 4, kMaximumNumberOfSpokes}},
    };
    return list;
}

const platform::ClassInfo& MNSpiderWebObject::classInfo()
{
    using O = MNSpiderWebObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNSpiderWebObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSpiderWebObject)

void MNSpiderWebObject::setNumberOfFrames(std::int64_t value)
{
    changeValue(m_numberOfFrames, value, "numberOfFrames", &MNSpiderWebObject::setNumberOfFrames,
                ReportedAsInteger{}, MarksDirty::Content);
}

void MNSpiderWebObject::setNumberOfSpokes(std::int64_t value)
{
    changeValue(m_numberOfSpokes, value, "numberOfSpokes", &MNSpiderWebObject::setNumberOfSpokes,
                ReportedAsInteger{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNSpiderWebObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size size, const OptionalTransform&) const
{
    const platform::AffineTransform toMask =
        platform::transformMakeScale(size.width / 100, size.height / 100);
    const Point c(50, 50);
    platform::MutablePath path;
    const std::int64_t frames = std::min(m_numberOfFrames, kMaximumNumberOfFrames);
    const std::int64_t spokes = std::min(m_numberOfSpokes, kMaximumNumberOfSpokes);
    const double step = frames > 0 ? 2 * std::numbers::pi / static_cast<double>(frames) : 0;
    const auto at = [](double radius, double phi) {
        return Point(50 + radius * std::cos(phi), 50 + radius * std::sin(phi));
    };
    for (std::int64_t i = 0; i < frames; ++i) {
        path.moveTo(c, &toMask);
        path.lineTo(at(50, static_cast<double>(i + 1) * step), &toMask);
    }
    for (std::int64_t o = 1; o <= spokes; ++o) {
        const double r = static_cast<double>(o) * 50 * (1.0 / static_cast<double>(spokes));
        path.moveTo(Point(50 + r, 50), &toMask);
        for (std::int64_t i = 0; i < frames; ++i)
            path.cubicTo(at(r - 5, static_cast<double>(i) * step),
                         at(r - 5, static_cast<double>(i + 1) * step),
                         at(r, static_cast<double>(i + 1) * step), &toMask);
    }
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNSpiderWebObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    {
        platform::ValueDictionary row = slider("numberOfFrames", "_SpiderWebNumberOfFrames", 4, 20);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    {
        platform::ValueDictionary row = slider("numberOfSpokes", "_SpiderWebNumberOfSpokes", 2, 10);
        row[Keys::kRoundValue] = true;
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), -100));
    return list;
}

std::string MNSpiderWebObject::displayName() const
{
    return localized("_SpiderWebDisplayName");
}
