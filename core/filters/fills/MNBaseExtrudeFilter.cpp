#include "core/filters/fills/MNBaseExtrudeFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNFillBitmapScale.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using Support = MNGradientEffectSupport;

// --- Parameters ------------------------------------------------------------------------------------

void MNBaseExtrudeFilter::setNumber(const char* key, float Numbers::*field, float value)
{
    const float old = numbers().get()->*field;
    if (!(value < old || value > old))
        return;
    changeParameter<MNBaseExtrudeFilter>(
        key, platform::Value(old), platform::Value(value),
        [key, field, old](MNBaseExtrudeFilter& f) { f.setNumber(key, field, old); },
        [&] { m_numbers.edit([&](Numbers& n) { n.*field = value; }); });
}

void MNBaseExtrudeFilter::setInset(float inset)
{
    setNumber("inset", &Numbers::inset, inset);
}

void MNBaseExtrudeFilter::setXOffset(float offset)
{
    setNumber("xOffset", &Numbers::xOffset, offset);
}

void MNBaseExtrudeFilter::setYOffset(float offset)
{
    setNumber("yOffset", &Numbers::yOffset, offset);
}

MNBaseExtrudeFilter::Numbers MNBaseExtrudeFilter::numbersInRange() const
{
    Numbers n = *numbers();
    n.inset = Support::clamped(n.inset, 0, 1);
    n.xOffset = Support::clamped(n.xOffset, -kLargestOffset, kLargestOffset);
    n.yOffset = Support::clamped(n.yOffset, -kLargestOffset, kLargestOffset);
    return n;
}

void MNBaseExtrudeFilter::markUsersDirty() const
{
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

bool MNBaseExtrudeFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    if (object.isKindOfClass("MNBackgroundObject") || object.isKindOfClass("MNImageObject") || !object.supportsDistorter()) {
        if (reason)
            *reason = MNFilterParameterSupport::localized("_FilterInvalid_DoesNotSupportExtrude");
        return false;
    }
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

bool MNBaseExtrudeFilter::isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(
    const FilterList& previous, const FilterList& next, const std::shared_ptr<MNBaseObject>& object) const
{
    if (!MNBaseFilter::isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(previous, next, object))
        return false;
    // The faces follow the outline the earlier filters leave.
    return std::all_of(previous.begin(), previous.end(), [](const std::shared_ptr<MNBaseFilter>& filter) {
        return !filter || filter->resultsInPlanesStillSuitableForObjectOutline();
    });
}

void MNBaseExtrudeFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject&) const
{
    const Numbers n = numbersInRange();
    platform::Rect moved = currentFilterRect;
    moved.origin.x += n.xOffset;
    moved.origin.y += n.yOffset;
    newFilterRect = platform::rectUnion(currentFilterRect, moved);
}

void MNBaseExtrudeFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const float offset = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            30, 0, kLargestOffset, 0, 200, object.get()));
    m_numbers.edit([&](Numbers& n) {
        n.inset = 0;
        n.xOffset = offset;
        n.yOffset = offset;
    });
}

platform::ValueArray MNBaseExtrudeFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(Support::sliderRow("inset", 0, 1, "_Inset"));
    rows.push_back(Support::sliderRow("xOffset", -kLargestOffset, kLargestOffset, "_XOffset", true, true));
    rows.push_back(Support::sliderRow("yOffset", -kLargestOffset, kLargestOffset, "_YOffset", true));
    return rows;
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<MNBaseExtrudeFilter::PlanePointer> MNBaseExtrudeFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto planes =
        Support::sourcePlanesForFilter(*representation, 0, this);
    // Nothing to extrude: an earlier plane is not asked for again and goes.
    if (planes.empty())
        return {};
    const Numbers n = numbersInRange();
    const platform::Rect unionRect = Representation::unionRectOfAllPlanes(planes);
    platform::Rect moved = unionRect;
    moved.origin.x += n.xOffset;
    moved.origin.y += n.yOffset;
    const platform::Rect drawRect =
        MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(platform::rectUnion(unionRect, moved), &compositor);
    if (!Support::isFinite(drawRect))
        return {};

    bool made = false;
    auto plane = Support::foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo()),
        std::const_pointer_cast<platform::Object>(shared_from_this()), BasePlane::kTypeFlagOuter, made);
    if (!dirtyContent && !made) {
        if (dirtyGeometry)
            plane->setRect(drawRect);
        return {plane};
    }
    // X-ray rendering makes no picture; the plane keeps the one it had.
    if (renderingMode == BasePlane::kRenderingModeWireframe) {
        plane->setRect(drawRect);
        return {plane};
    }

    std::vector<Face> faces;
    if (auto outline = MNCompositor::
            combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
                planes, nullptr, true, false, false, 0.05))
        faces = generatePolyDictsWithPathDescriptorAndPlanesRect(*outline, unionRect);

    // A huge extrusion lowers the scale, never the allocation.
    const double scale =
        MNFillBitmapScale::contentsScaleFittingLargestContext(drawRect, contentsScale, MNBaseDrawingContext::kTypeCoreGraphics);
    std::shared_ptr<MNImageDescriptor> image;
    const double width = std::floor(drawRect.size.width * scale);
    const double height = std::floor(drawRect.size.height * scale);
    if (scale > 0 && std::isfinite(scale) && width >= 1 && height >= 1)
        image = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            std::int64_t(width), std::int64_t(height), nullptr, std::nullopt, false);
    if (image) {
        if (platform::GraphicsContext* context = image->beginAccessingCGContext()) {
            const FaceColoring coloring = faceColoringForPass();
            const auto pixel = [&](platform::Point p) {
                return platform::Point((p.x - drawRect.origin.x) * scale, (p.y - drawRect.origin.y) * scale);
            };
            // Each edge one pixel longer at both ends, so neighbouring faces overlap instead of
            // leaving a hairline between them.
            const auto lengthen = [](platform::Point& a, platform::Point& b) {
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const float length = float(std::sqrt(dx * dx + dy * dy));
                if (!(length > 0))
                    return;
                const double ux = dx / length;
                const double uy = dy / length;
                a = platform::Point(a.x - ux, a.y - uy);
                b = platform::Point(b.x + ux, b.y + uy);
            };
            // Faces in a row that share their colour and their turn are filled as one path: the
            // same picture (they overlap only where their edges were lengthened, winding the
            // same way) in far fewer fills, without seams between them.
            platform::MutablePath batch;
            std::optional<platform::Color> batchColor;
            int batchTurn = 0;
            const auto flush = [&] {
                if (batch.isEmpty())
                    return;
                if (batchColor)
                    context->setFillColor(*batchColor);
                context->fillPath(batch.path(), platform::FillRule::NonZero);
                batch = platform::MutablePath();
            };
            for (const Face& face : faces) {
                platform::Point q1 = pixel(face.p1);
                platform::Point q2 = pixel(face.p2);
                platform::Point c1 = pixel(face.cp1);
                platform::Point c2 = pixel(face.cp2);
                // Twice the signed area of q1 q2 c2 c1: a face without area paints nothing.
                const double area = (q1.x * q2.y - q2.x * q1.y) + (q2.x * c2.y - c2.x * q2.y) + (c2.x * c1.y - c1.x * c2.y) +
                                    (c1.x * q1.y - q1.x * c1.y);
                if (!(std::fabs(area) > 1e-9))
                    continue;
                const int turn = area > 0 ? 1 : -1;
                const float angle = faceAngleFromPointToPoint(q1, q2);
                std::optional<platform::Color> color = coloring ? coloring(q1, angle) : std::nullopt;
                if (color != batchColor || turn != batchTurn)
                    flush();
                batchColor = color;
                batchTurn = turn;
                lengthen(q1, q2);
                lengthen(c1, c2);
                batch.moveTo(q1);
                batch.lineTo(q2);
                batch.lineTo(c2);
                batch.lineTo(c1);
                batch.close();
            }
            flush();
            image->endAccessingCGContext();
        }
    }
    // The plane keeps a copy: handing it the finished pixels as an image spares copying them.
    if (image && image->contextRef())
        image->convertToInternalCGImage();
    plane->setImageDescriptor(image);
    if (image)
        image->teardown();
    plane->setRect(drawRect);
    plane->setContentsScale(scale);
    return {plane};
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNBaseExtrudeFilter::copy() const
{
    auto made = std::static_pointer_cast<MNBaseExtrudeFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    const auto n = numbers();
    made->m_numbers.edit([&](Numbers& m) { m = *n; });
    return made;
}

void MNBaseExtrudeFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto n = numbers();
    coder.encodeFloat(n->inset, "inset");
    coder.encodeFloat(n->xOffset, "xOffset");
    coder.encodeFloat(n->yOffset, "yOffset");
}

void MNBaseExtrudeFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Numbers read;
    read.inset = Support::decodedFloat(coder, "inset", 0, 1);
    read.xOffset = Support::decodedFloat(coder, "xOffset", -kLargestOffset, kLargestOffset);
    read.yOffset = Support::decodedFloat(coder, "yOffset", -kLargestOffset, kLargestOffset);
    m_numbers.edit([&](Numbers& n) { n = read; });
}
