#include "core/canvas/MNDocumentCanvasViewPlaneRaster.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Off unless asked: on the measured drags it gains nothing yet (many shapes join their damage into
// whole frames, and a drag step changes each shape's pixel fraction), while it draws every plane
// twice on a first frame and keeps a raster per plane drawn with no memory budget, which a large
// document cannot afford.
std::atomic<bool> g_enabled{false};

// The whole pixel and the fraction on the placement grid; a fraction that rounds up to a whole
// pixel carries.
void placeOnGrid(double position, double& whole, double& fraction)
{
    whole = std::floor(position);
    fraction = std::round((position - whole) * MNDocumentCanvasViewPlaneRaster::kPlacementSteps) /
               MNDocumentCanvasViewPlaneRaster::kPlacementSteps;
    if (fraction >= 1) {
        whole += 1;
        fraction = 0;
    }
}

} // namespace

MNDocumentCanvasViewPlaneRaster::~MNDocumentCanvasViewPlaneRaster()
{
    drop();
}

bool MNDocumentCanvasViewPlaneRaster::enabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

void MNDocumentCanvasViewPlaneRaster::setEnabled(bool enabled)
{
    g_enabled.store(enabled, std::memory_order_relaxed);
}

void MNDocumentCanvasViewPlaneRaster::drop()
{
    if (m_image)
        m_image->teardown();
    m_image.reset();
    m_key.reset();
}

bool MNDocumentCanvasViewPlaneRaster::drawPlaneInContextWithAlpha(MNCompositorObjectRepresentationBasePlane& plane,
                                                                  MNBaseDrawingContext& context, double alpha)
{
    // Asked first: with rasters off, each of a frame's thousands of planes passed through the
    // cast and the compositor lookup only to be told no.
    if (!enabled()) {
        drop();
        return false;
    }
    auto* target = dynamic_cast<MNBaseMetalDrawingContext*>(&context);
    const auto compositor = plane.compositor();
    const auto& provider = context.contextProvider();
    if (!target || !compositor || !provider || plane.blendMode() != 0 ||
        compositor->renderingMode() == MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe) {
        drop();
        return false;
    }
    const double scale = context.contentsScale();
    const platform::Size size = plane.rect().size;
    const platform::AffineTransform t = context.transform();
    if (!(scale > 0) || !std::isfinite(scale) || !(size.width > 0) || !(size.height > 0) ||
        !std::isfinite(t.tx * scale) || !std::isfinite(t.ty * scale) || std::fabs(t.tx * scale) > 1e9 ||
        std::fabs(t.ty * scale) > 1e9) {
        drop();
        return false;
    }
    double wholeX, wholeY;
    Key key;
    placeOnGrid(t.tx * scale, wholeX, key.fractionX);
    placeOnGrid(t.ty * scale, wholeY, key.fractionY);
    key.contentGeneration = plane.contentGeneration();
    key.a = t.a;
    key.b = t.b;
    key.c = t.c;
    key.d = t.d;
    key.contentsScale = scale;
    key.drawingScale = plane.effectiveDrawingScale();
    // A moved rect's size is worked out from its moved corners and may differ in its last
    // bits: sizes within a hair of a pixel's thousandth are the same size.
    key.width = std::round(size.width * scale * 4096.0);
    key.height = std::round(size.height * scale * 4096.0);
    key.smoothsEdges = target->smoothsEdgesByCoverage();
    key.flatness = target->flatnessForPathTriangulation();
    key.sampleCount = target->sampleCount();
    key.renderingMode = compositor->renderingMode();

    if (!m_image || !m_key || !(*m_key == key)) {
        drop();
        // The plane's corners in device pixels, relative to the whole part of its origin.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const auto& corner : {platform::Point(0, 0), platform::Point(size.width, 0), platform::Point(0, size.height),
                                   platform::Point(size.width, size.height)}) {
            const double x = (t.a * corner.x + t.c * corner.y) * scale + key.fractionX;
            const double y = (t.b * corner.x + t.d * corner.y) * scale + key.fractionY;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        const double left = std::floor(x0), bottom = std::floor(y0);
        const double width = std::ceil(x1) - left, height = std::ceil(y1) - bottom;
        if (!(width > 0) || !(height > 0) || width * height > kMaximumPixels)
            return false;
        auto raster = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
            provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                std::int64_t(width), std::int64_t(height), scale));
        if (!raster)
            return false;
        // Drawn as the frame would draw it, the plane's origin at its grid position.
        raster->setSampleCount(target->sampleCount());
        raster->setSmoothsEdgesByCoverage(target->smoothsEdgesByCoverage());
        raster->setFlatnessForPathTriangulation(target->flatnessForPathTriangulation());
        platform::AffineTransform placed = t;
        placed.tx = (key.fractionX - left) / scale;
        placed.ty = (key.fractionY - bottom) / scale;
        raster->setTransform(placed);
        std::shared_ptr<MNBaseDrawingContext> made = raster;
        MNCompositor::beginDrawingToDrawingContext(made);
        plane.drawInDrawingContextIsVectorContextWithAlpha(*raster, false, 1.0);
        m_image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(made);
        if (!m_image)
            return false;
        m_key = key;
        m_cornerX = left;
        m_cornerY = bottom;
        ++m_rastersMade;
    }
    // Whole device pixels: the raster is copied, never resampled.
    const double width = m_image->size().width, height = m_image->size().height;
    context.setTransform(platform::transformMakeTranslation((wholeX + m_cornerX) / scale, (wholeY + m_cornerY) / scale));
    context.drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(m_image,
                                                                          platform::Rect(0, 0, width / scale, height / scale),
                                                                          0, float(alpha), false);
    context.setTransform(t);
    return true;
}
