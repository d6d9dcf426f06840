#include "core/objects/MNTriangleObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/objects/MNShapeParameters.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

Point unitVector(Point from, Point to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return length > 0 ? Point(dx / length, dy / length) : Point();
}

Point along(Point p, Point unit, double distance)
{
    return Point(p.x + unit.x * distance, p.y + unit.y * distance);
}
} // namespace

const MNShapeParameters<MNTriangleObject>& MNTriangleObject::parameters()
{
    using O = MNTriangleObject;
    using P = MNShapeParameters<O>;
    static const P list{
        {"topPointOffset", P::Ratio{&O::m_topPointOffset, &O::setTopPointOffset, 0}},
        {"topRounding", P::Ratio{&O::m_topRounding, &O::setTopRounding, 0}},
        {"leftRounding", P::Ratio{&O::m_leftRounding, &O::setLeftRounding, 0}},
        {"rightRounding", P::Ratio{&O::m_rightRounding, &O::setRightRounding, 0}},
    };
    return list;
}

const platform::ClassInfo& MNTriangleObject::classInfo()
{
    using O = MNTriangleObject;
    static const platform::ClassInfo& info =
        parameters()
            .addProperties(
                platform::ClassBuilder<O>("MNTriangleObject", MNBaseConfigureablePathBasedRectObject::classInfo())
                    .supportsSecureCoding())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTriangleObject)

void MNTriangleObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
    parameters().encode(*this, coder);
}

void MNTriangleObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNParametricShapeObject::initWithCoder(coder);
    readRetiredLineWidth(coder);
}

void MNTriangleObject::setTopPointOffset(double offset)
{
    changeValue(m_topPointOffset, offset, "topPointOffset", &MNTriangleObject::setTopPointOffset,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNTriangleObject::setTopRounding(double rounding)
{
    changeValue(m_topRounding, rounding, "topRounding", &MNTriangleObject::setTopRounding, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNTriangleObject::setLeftRounding(double rounding)
{
    changeValue(m_leftRounding, rounding, "leftRounding", &MNTriangleObject::setLeftRounding,
                ReportedAsFloat{}, MarksDirty::Content);
}

void MNTriangleObject::setRightRounding(double rounding)
{
    changeValue(m_rightRounding, rounding, "rightRounding", &MNTriangleObject::setRightRounding,
                ReportedAsFloat{}, MarksDirty::Content);
}

std::shared_ptr<MNPathDescriptor>
MNTriangleObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                    const OptionalTransform&) const
{
    const double w = size.width, h = size.height;
    const Point apex(w / 2 + m_topPointOffset * w / 2, h);
    const Point left(0, 0);
    const Point right(w, 0);
    const Point towardsApexFromLeft = unitVector(left, apex);
    const Point towardsApexFromRight = unitVector(right, apex);
    const double rt = std::min(m_topRounding, h / 2);
    const double rl = std::min({m_leftRounding, h / 2, w / 2});
    const double rr = std::min({m_rightRounding, h / 2, w / 2});

    platform::MutablePath path;
    if (rt != 0) {
        path.moveTo(along(apex, towardsApexFromRight, -rt));
        path.cubicTo(apex, apex, along(apex, towardsApexFromLeft, -rt));
    } else {
        path.moveTo(apex);
    }
    if (rl != 0) {
        path.lineTo(along(left, towardsApexFromLeft, rl));
        path.cubicTo(left, left, Point(rl, 0));
    } else {
        path.lineTo(left);
    }
    if (rr != 0) {
        path.lineTo(Point(w - rr, 0));
        path.cubicTo(right, right, along(right, towardsApexFromRight, rr));
    } else {
        path.lineTo(right);
    }
    path.close();

    auto descriptor = configuredDescriptorWithPath(path.path());
    std::optional<platform::Path> outline = descriptor->createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return MNPathDescriptor::create(std::nullopt);
    const platform::Rect box = outline->pathBoundingBox();
    // A frame without extent cannot be filled by stretching: keep the outline as it is.
    if (!(box.size.width > 0) || !(box.size.height > 0) || !(w > 0) || !(h > 0))
        return MNPathDescriptor::create(outline);
    platform::AffineTransform fit = platform::transformMakeTranslation(-box.origin.x, -box.origin.y);
    fit = platform::transformConcat(fit, platform::transformMakeScale(w / box.size.width, h / box.size.height));
    return MNPathDescriptor::create(outline->copyByTransforming(fit));
}

platform::ValueArray MNTriangleObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    rows.emplace_back(slider("topPointOffset", "_Offset", -1, 1));
    const std::pair<const char*, const char*> roundings[] = {
        {"topRounding", "_TopRounding"}, {"leftRounding", "_LeftRounding"}, {"rightRounding", "_RightRounding"}};
    for (const auto& [key, text] : roundings) {
        platform::ValueDictionary row = slider(key, text, 0, 100);
        row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    list.emplace_back(pathSectionGroupWithRows(std::move(rows), 0));
    return list;
}

std::string MNTriangleObject::displayName() const
{
    return localized("_TriangleDisplayName");
}
