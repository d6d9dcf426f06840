// The pipeline of one vectorization update, on a worker: regions, gradients, shared runs,
// smoothing, one filled path per region, grouping, contours, and the flip into canvas
// coordinates.

#include "core/vectorize/MNVectorizationController.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationGradients.h"
#include "core/vectorize/MNVectorizationHierarchyNode.h"
#include "core/vectorize/MNVectorizationRunSmoothing.h"
#include "core/vectorize/MNVectorizationTracing.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedFormat.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

// A region's label as a decimal number of the user's locale (grouping as the environment says).
std::string localizedDecimal(std::int64_t value)
{
    // Built once, on the first call. std::locale("") throws when the environment names a locale
    // the system lacks; the classic locale then serves, so a bad setting costs only the digit
    // grouping. 12345 may read "12,345" under an English locale and reads "12345" under the
    // classic one.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (...) {
            return std::locale::classic();
        }
    }();
    std::ostringstream text;
    text.imbue(locale);
    text << value;
    return text.str();
}

// Reads from a copy, so the caller's descriptor is not the one being read or changed. A failed
// copy gives an empty vector, which the pipeline's size check turns into an early end. The image
// itself must not be null.
std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    auto copy = std::dynamic_pointer_cast<MNImageDescriptor>(image->copy());
    return copy ? copy->getUnpremultipliedBGRABytesFromCGImageRef() : std::vector<std::uint8_t> {};
}

struct OutlineCorner {
    std::int64_t slot;
};

// The used corners of one contour, as path elements (closed: a start closed by a line or curve,
// then lines and curves; open: a move, then lines and curves).
void appendContour(const MNVectorizationTracing& tracing, const std::vector<std::int64_t>& corners, bool reversed, bool closed,
                   const std::shared_ptr<MNPathObject>& path, MNPathObject::ElementList& elements)
{
    // The used corners are gathered first because a closed contour needs its last used corner as
    // the predecessor of its first, before any element is made.
    std::vector<std::int64_t> used;
    used.reserve(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::int64_t s = reversed ? corners[corners.size() - 1 - i] : corners[i];
        if (tracing.corner(s).used)
            used.push_back(s);
    }
    // One corner makes no segment, so nothing is appended. The caller may therefore end up with an
    // empty list and must test for it.
    if (used.size() < 2)
        return;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto& c = tracing.corner(used[i]);
        // In a closed contour the first corner follows the last one; in an open contour it has no
        // predecessor and can only be a plain start.
        const bool hasPrevious = closed || i > 0;
        const std::int64_t previousSlot = i > 0 ? used[i - 1] : used.back();
        bool curve = false;
        Vector2 control1, control2;
        if (hasPrevious) {
            const auto& p = tracing.corner(previousSlot);
            // Control points are keyed by the neighbouring corner's slot, so the lookup works in
            // either reading direction. A curve needs both handles, the previous corner's towards
            // this one and this one's towards the previous; with either missing the segment
            // becomes a straight line.
            if (c.controlPoints && p.controlPoints) {
                const auto towardsPrevious = c.controlPoints->find(previousSlot);
                const auto towardsThis = p.controlPoints->find(used[i]);
                if (towardsPrevious != c.controlPoints->end() && towardsThis != p.controlPoints->end()) {
                    curve = true;
                    control1 = towardsThis->second;
                    control2 = towardsPrevious->second;
                }
            }
        }
        auto element = MNPathObjectPathElement::create(path);
        std::int32_t type;
        if (i == 0)
            type = !closed ? MNPathObjectPathElement::TypeStart
                   : curve ? MNPathObjectPathElement::TypeStartClosedByCubic
                           : MNPathObjectPathElement::TypeStartClosedByLine;
        else
            type = curve ? MNPathObjectPathElement::TypeCubic : MNPathObjectPathElement::TypeLine;
        element->setType(type);
        if (curve && (closed || i > 0)) {
            element->setControlPoint1(platform::Point(control1.x, control1.y));
            element->setControlPoint2(platform::Point(control2.x, control2.y));
        }
        element->setRelativePosition(platform::Point(c.x, c.y));
        elements.push_back(std::move(element));
    }
}

// The colour is set after the filter has joined the collection, since the adding call also assigns
// default values that could otherwise replace it.
void addColorFill(const std::shared_ptr<MNPathObject>& path, const polygonInfoStruct& region)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, path);
    fill->setColor(platform::Color::rgb(region.red, region.green, region.blue, region.alpha));
}

// Gradient end points are stored as fractions of the region's bounding box, with y counted from
// the bottom. With the box 10, 20, 110, 70 a start at (60, 30) becomes (0.5, 0.8): 50 / 100, and 1
// - 10 / 50.
void addGradientFill(const std::shared_ptr<MNPathObject>& path, const polygonInfoStruct& region)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, path);
    const double x0 = region.boundingBox[0], y0 = region.boundingBox[1];
    // At least 1, so that a box without width or height does not divide by zero.
    const double dx = std::max(1, region.boundingBox[2] - region.boundingBox[0]);
    const double dy = std::max(1, region.boundingBox[3] - region.boundingBox[1]);
    fill->setGradientRelativeStartPoint(platform::Point((region.gradientStart.x - x0) / dx, 1 - (region.gradientStart.y - y0) / dy));
    fill->setGradientRelativeEndPoint(platform::Point((region.gradientEnd.x - x0) / dx, 1 - (region.gradientEnd.y - y0) / dy));
    const auto gradient = fill->gradient();
    if (!gradient)
        return;
    // Iterates over a copy of the list, because each removal changes the gradient's own. The steps
    // already there must go, or they would mix with the region's.
    for (const auto& step : MNGradient::StepList(gradient->gradientSteps()))
        gradient->removeGradientStep(step);
    for (std::size_t k = 0; k < region.gradientStepPositions.size(); ++k) {
        auto step = gradient->addGradientStep();
        if (!step)
            continue;
        step->setPosition(float(region.gradientStepPositions[k]));
        // Colours are stored blue first on a scale of 0 to 255, hence the order 2, 1, 0, 3 and the
        // division. There must be a colour for each position, as the loop counts positions only.
        const auto& c = region.gradientStepColors[k];
        if (step->colorHandle() && step->colorHandle()->color())
            step->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(c[2] / 255, c[1] / 255, c[0] / 255, c[3] / 255, step->colorHandle());
    }
}

} // namespace

// Runs all stages in sequence on the calling thread and hands data on through one tracing object.
// The cancel flag is read again before each stage, so a cancelled update falls through to the
// common end, where the container is released and the completion called. The group may then hold
// part of a result, still in pixel coordinates.
void MNVectorizationController::createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(
    const std::shared_ptr<MNImageDescriptor>& segmentedImage, const std::shared_ptr<MNImageDescriptor>& originalImage,
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNGroupObject>& rootGroup,
    const MNVectorizationSettings& settings, const std::function<void()>& completion)
{
    auto finish = [&] {
        if (completion)
            completion();
    };
    // Tested before the container is touched, so this exit owes no matching end call.
    if (!container || !segmentedImage || !originalImage || !rootGroup || isCancelled())
        return finish();
    // Each exit from here on must call endAlteringObjectStructure, as the size check and the end
    // of the method do.
    container->beginAlteringObjectStructure();
    const platform::Size segmentedSize = segmentedImage->size(), sourceSize = originalImage->size();
    const auto w = std::int32_t(segmentedSize.width), h = std::int32_t(segmentedSize.height);
    std::vector<std::uint8_t> segmented = bytesOf(segmentedImage);
    // The source is read at the segmentation's pixels; a segmentation made smaller than the
    // picture (beyond the segmentation's limits) reads a copy of the picture at its size.
    std::shared_ptr<MNImageDescriptor> source = originalImage;
    if (std::int32_t(sourceSize.width) != w || std::int32_t(sourceSize.height) != h) {
        // The resize works in place, so it is done on a copy; the original has to keep its full
        // size for the caller.
        source = std::dynamic_pointer_cast<MNImageDescriptor>(originalImage->copy());
        if (source)
            source->resizeImageUsingVImageToSize(platform::Size(w, h));
    }
    std::vector<std::uint8_t> sourceBytes = source ? bytesOf(source) : std::vector<std::uint8_t> {};
    // Four bytes a pixel without row padding: 100 by 50 gives 20000. Negative sizes are raised to
    // 0 before the cast, which would otherwise wrap them to huge values.
    const std::size_t expected = std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) * 4;
    // The later passes index both buffers by the same w and h, so a buffer of any other length
    // ends the update here.
    if (w <= 0 || h <= 0 || segmented.size() != expected || sourceBytes.size() != expected) {
        container->endAlteringObjectStructure();
        return finish();
    }

    MNVectorizationTracing tracing(w, h);
    tracing.calculatePixelLabels(segmented.data());
    setVectorizationProgress(0.05);
    // Gradients are fitted, regions merged with their help, and gradients fitted again for the
    // merged regions. All this comes before tracing, so outlines are made for the final regions.
    // Merged regions stay in the list with their flag set, and later loops must skip them.
    if (settings.useGradients && !isCancelled()) {
        vectorization::calculateGradientsForPolygons(tracing, sourceBytes.data(), segmented.data(), false, settings.gradientLanes);
        setVectorizationProgress(0.15);
        if (!isCancelled())
            vectorization::mergePolygonsIfPossible(tracing);
        setVectorizationProgress(0.2);
        if (!isCancelled())
            vectorization::calculateGradientsForPolygons(tracing, sourceBytes.data(), segmented.data(), true, settings.gradientLanes);
        setVectorizationProgress(0.3);
    }
    if (!isCancelled())
        tracing.tracePolygons([this] { return isCancelled(); },
                              [this](std::size_t i, std::size_t n) { setVectorizationProgress(0.3 + 0.3 * double(i) / double(n)); });
    if (!isCancelled()) {
        // Created once and passed to each call, so marks left by one region are there for the
        // next.
        std::vector<std::uint8_t> seen(tracing.gridSlots.size(), 0);
        for (std::size_t i = 0; i < tracing.polygons.size(); ++i) {
            if (i % 1000 == 0)
                setVectorizationProgress(0.6 + 0.1 * double(i) / double(tracing.polygons.size()));
            if (!tracing.polygons[i].merged)
                tracing.buildRunsForPolygon(tracing.polygons[i], seen);
        }
    }
    if (!isCancelled()) {
        // Smoothing goes over the shared runs, not over each region's outline, so two neighbours
        // keep a common border without gaps. It has to precede path building, which reads corners
        // and control points from the tracing.
        MNVectorizationRunSmoothing smoothing(tracing, settings.curveSmoothingFactor);
        smoothing.smoothAllRuns([this] { return isCancelled(); },
                                [this](std::size_t i, std::size_t n) { setVectorizationProgress(0.7 + 0.1 * double(i) / double(n)); });
    }

    std::vector<std::shared_ptr<MNVectorizationHierarchyPathWrapper>> wrappers;
    if (!isCancelled()) {
        const std::string pathName = platform::Bundle::named("core")->localizedStringForKey("_PathDisplayName");
        for (std::size_t i = 0; i < tracing.polygons.size() && !isCancelled(); ++i) {
            if (i % 100 == 0)
                setVectorizationProgress(0.8 + 0.1 * double(i) / double(tracing.polygons.size()));
            const auto& region = tracing.polygons[i];
            // Such regions get no path, so positions in wrappers do not match those in
            // tracing.polygons; the wrapper's label identifies the region instead.
            if (region.merged || region.transparent)
                continue;
            auto path = MNPathObject::create(container);
            path->setPathMode(MNPathObject::kPathModeFill);
            path->setUserName(platform::formatLocalizedString("%@ %@", {pathName, localizedDecimal(region.label)}));
            if (settings.useGradients && region.hasGradient && !region.gradientStepPositions.empty())
                addGradientFill(path, region);
            else
                addColorFill(path, region);
            // Outline and holes share one element list and so form a single path; each contour
            // opens with its own start element. Holes are read back to front, against their stored
            // order.
            MNPathObject::ElementList elements;
            appendContour(tracing, region.outerCorners, false, true, path, elements);
            for (const auto& hole : region.holes)
                appendContour(tracing, hole, true, true, path, elements);
            if (!elements.empty())
                path->setPathElements(elements);
            auto wrapper = std::make_shared<MNVectorizationHierarchyPathWrapper>();
            wrapper->pathObject = path;
            wrapper->pixelsInPath = region.pixelCount;
            wrapper->label = region.label;
            wrappers.push_back(std::move(wrapper));
        }
    }
    if (!isCancelled()) {
        if (settings.groupMatchingPathObjects) {
            // One entry for each region, merged and transparent ones included, so that indices
            // stay the same as in tracing.polygons.
            std::vector<MNVectorizationGroupingRegion> regions(tracing.polygons.size());
            for (std::size_t i = 0; i < regions.size(); ++i) {
                const auto& p = tracing.polygons[i];
                regions[i] = {p.red, p.green, p.blue, p.outerNeighbours, p.innerNeighbours};
            }
            MNVectorizationHierarchy::groupPathWrappers(wrappers, regions, rootGroup);
        } else {
            MNBaseObject::ObjectList paths;
            for (const auto& wrapper : wrappers)
                paths.push_back(wrapper->pathObject);
            if (!paths.empty())
                rootGroup->addSubObjects(paths);
        }
    }
    if (settings.addContours && !isCancelled()) {
        // Taken from the source at the segmentation's size, so corner grid positions address its
        // pixels directly. If the edge picture fails, only the contours are left out.
        auto edges = std::dynamic_pointer_cast<MNImageDescriptor>(source->copy());
        std::vector<std::uint8_t> edgeBytes;
        if (edges) {
            edges->useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(nullptr, nullptr);
            edges->convertCGImageRefToBGRAByteOrder();
            edgeBytes = edges->getUnpremultipliedBGRABytesFromCGImageRef();
        }
        if (edgeBytes.size() == expected) {
            const double W = settings.contoursBaseLineWidth;
            // Maps edge strengths from t to 255 onto 0 to 1. A base width of 1 gives t = 100, so
            // 178 becomes about 0.5; a width of 4 gives t = 25 and about 0.67, so wider settings
            // also bring out weaker edges. The lower bound of 1 keeps t at 100 or less and the
            // divisor above zero.
            const double t = 100 / std::max(W, 1.0), k = 1 / (255 - t);
            std::shared_ptr<MNGroupObject> contours;
            MNBaseObject::ObjectList strokes;
            for (std::size_t i = 0; i < tracing.runs.size() && !isCancelled(); ++i) {
                if (i % 100 == 0)
                    setVectorizationProgress(0.9 + 0.1 * double(i) / double(tracing.runs.size()));
                const auto& run = tracing.runs[i];
                if (run.usedCornerCount <= 1 || run.firstPolygon == 0 || run.secondPolygon == 0)
                    continue;
                double sum = 0;
                // Averages over all corners of the run, not just the used ones, so the strength
                // reflects the whole border.
                for (const std::int64_t s : run.corners) {
                    const auto& c = tracing.corner(s);
                    // Corners lie between pixels, so a grid position can equal w or h. With w =
                    // 100, position 100 reads pixel 99.
                    const std::int32_t x = std::min<std::int32_t>(c.gridX, w - 1), y = std::min<std::int32_t>(c.gridY, h - 1);
                    const std::uint8_t* e = edgeBytes.data() + 4 * (std::size_t(x) + std::size_t(y) * std::size_t(w));
                    sum += std::max({(e[0] - t) * k, (e[1] - t) * k, (e[2] - t) * k, 0.0});
                }
                double m = run.corners.empty() ? 0 : sum / double(run.corners.size());
                // Faint borders get no stroke at all instead of a hairline. With a base width of
                // 2, a mean of 0.6 gives a stroke 1.2 wide, and 0.15 gives none.
                if (m < 0.2)
                    m = 0;
                if (m > 1)
                    m = 1;
                const auto width = float(m * W);
                if (!(width > 0))
                    continue;
                auto path = MNPathObject::create(container);
                path->setPathMode(MNPathObject::kPathModeStroke);
                path->setStrokeLineWidth(width);
                path->setLineCap(1);
                MNPathObject::ElementList elements;
                // Uses the same corners and control points as the fills, so the stroke follows
                // their edge; left open, because a run is only a stretch of border.
                appendContour(tracing, run.corners, false, false, path, elements);
                if (!elements.empty())
                    path->setPathElements(elements);
                strokes.push_back(path);
            }
            if (!strokes.empty()) {
                contours = MNGroupObject::create(container);
                contours->setUserName(platform::Bundle::named("core")->localizedStringForKey("_MNVectorizationController_ContoursGroupName"));
                rootGroup->addSubObject(contours);
                contours->addSubObjects(strokes);
            }
        }
    }
    if (!isCancelled()) {
        // Picture pixels (y down, the segmentation's size) to canvas points (y up, the picture's size).
        const double sx = w > 0 ? sourceSize.width / double(w) : 1, sy = h > 0 ? sourceSize.height / double(h) : 1;
        // Scaling comes first, then the shift. For a 200 by 100 segmentation of a 400 by 200
        // picture, (10, 20) becomes (20, -40) and then (20, 160). Applied once to the root, so
        // fills and contours move together.
        rootGroup->transformUsingAffineTransform(
            platform::transformConcat(platform::transformMakeScale(sx, -sy), platform::transformMakeTranslation(0, sourceSize.height)));
        container->setSizeWithoutMovingObjects(sourceSize);
    }
    // Closed before the completion runs, so the completion finds the container's alteration
    // finished.
    container->endAlteringObjectStructure();
    finish();
}
