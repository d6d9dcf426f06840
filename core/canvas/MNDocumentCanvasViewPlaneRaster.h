#pragma once

// The pixels of one path plane on the canvas, kept between frames. A plane whose content did
// not change (the same content generation, size, opacity and drawing scale) and that is drawn
// with the same linear transform shows the same pixels at another place: a move then copies
// the raster to the new place instead of filling and stroking the paths again.
//
// Placement: the plane's origin is laid on a grid of 1/256 device pixel, for the raster and
// for any frame drawn through it, so a frame drawn after a drag equals one drawn from scratch.
// A move by whole pixels reuses the raster; a move that changes the fraction of a pixel draws
// the plane again at its new fraction (exact edges rather than resampled ones), only for the
// moved plane.
//
// Only for the accelerated drawing contexts, normal blending, and rasters of at most
// kMaximumPixels; anything else is drawn directly.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNBaseDrawingContext;
class MNCompositorObjectRepresentationBasePlane;
class MNImageDescriptor;

class MNDocumentCanvasViewPlaneRaster
{
public:
    static constexpr double kMaximumPixels = 1024.0 * 1024.0;
    // The placement grid, in steps per device pixel.
    static constexpr double kPlacementSteps = 256.0;

    MNDocumentCanvasViewPlaneRaster() = default;
    ~MNDocumentCanvasViewPlaneRaster();
    MNDocumentCanvasViewPlaneRaster(const MNDocumentCanvasViewPlaneRaster&) = delete;
    MNDocumentCanvasViewPlaneRaster& operator=(const MNDocumentCanvasViewPlaneRaster&) = delete;

    // Draws the plane (at the context's transform, in the plane's own coordinates) through the
    // raster, making it first when it is missing or out of date. False when the plane has to be
    // drawn directly; the context is then as it was.
    bool drawPlaneInContextWithAlpha(MNCompositorObjectRepresentationBasePlane& plane, MNBaseDrawingContext& context,
                                     double alpha);
    void drop();
    bool holdsRaster() const { return m_image != nullptr; }
    // How often this raster was drawn from the plane's paths.
    std::uint64_t rastersMade() const { return m_rastersMade; }

    // Whether canvases keep plane rasters (off by default, see the source); on for the tests and
    // the drag benchmark that compare them with direct drawing.
    static bool enabled();
    static void setEnabled(bool enabled);

private:
    struct Key
    {
        std::uint64_t contentGeneration = 0;
        double a = 0, b = 0, c = 0, d = 0;
        double contentsScale = 0;
        double drawingScale = 0;
        double width = 0, height = 0; // in 1/4096 device pixel
        double fractionX = 0, fractionY = 0;
        bool smoothsEdges = true;
        double flatness = 0;
        std::int64_t sampleCount = 1;
        std::int32_t renderingMode = 0;
        bool operator==(const Key&) const = default;
    };

    std::optional<Key> m_key;
    std::shared_ptr<MNImageDescriptor> m_image;
    // Pixel offset of the raster's corner from the whole part of the plane origin's position.
    double m_cornerX = 0, m_cornerY = 0;
    std::uint64_t m_rastersMade = 0;
};
