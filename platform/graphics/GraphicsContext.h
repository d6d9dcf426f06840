#pragma once

// A 2-D drawing context on cairo: bitmaps in the system layout, PDF and EPS.
//
// Coordinates are y-up with the origin at the bottom left of the bitmap or page. A flipped
// context starts with translate(0, height), scale(1, -1) in its transform, so that (0, 0, 1, 1)
// lands in the first row in memory. Drawing honours the graphics state: alpha, blend mode,
// clips (paths, rects, image masks), shadow and anti-aliasing. Blend modes affect only the
// drawn shape, as for every other mode; nothing outside the shape changes.
//
// A context is used by one thread at a time.

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/TiledPattern.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _cairo;

namespace platform {

enum class ContextKind { Bitmap = 0, PDF = 1, EPS = 2, External = 3 };

// Numbers as stored: default 0, none 1, low 2, high 3, medium 4.
enum class InterpolationQuality : int { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

struct VectorOutputOptions {
    // ISO 8601 date written as the document's creation date ("2024-01-31T12:00:00Z"); empty
    // writes the current time. Set it for byte-identical output. EPS output always carries the
    // current time.
    std::string creationDate;
    std::string title;
    std::string creator;
};

class GraphicsContext {
public:
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // --- Bitmap contexts
    // The largest side of a bitmap context (cairo's image surfaces stop there).
    static constexpr int kMaximumBitmapSide = 32767;
    // A zero-filled bitmap of the size truncated to whole pixels; null (and a "CONTEXT FAILED"
    // log line) when a side is below 1 or not a number. RGB spaces need alpha; grey needs no
    // alpha (one byte per pixel): other combinations give null.
    static std::unique_ptr<GraphicsContext> createBitmap(Size size, bool flipped = false,
                                                         ColorSpace space = ColorSpace::GenericRGB,
                                                         bool withAlpha = true);
    // Over the caller's bytes (4 x width bytes per row for RGB, width for grey). `release`
    // frees them when the last owner (context or the image taken from it) goes away; without
    // it the caller keeps them and must keep them alive as long as the context and its image.
    static std::unique_ptr<GraphicsContext> createBitmapWithBytes(void* bytes, Size size, bool flipped = false,
                                                                  ColorSpace space = ColorSpace::GenericRGB,
                                                                  bool withAlpha = true,
                                                                  std::function<void(void*)> release = {});

    // --- Vector contexts. The first page is begun at once with the media box's size; the
    // origin of the media box is the origin of the page's coordinates.
    static std::unique_ptr<GraphicsContext> createPDF(const Rect& mediaBox, const VectorOutputOptions& options = {});
    static std::unique_ptr<GraphicsContext> createPDFFile(const std::string& path, const Rect& mediaBox,
                                                          const VectorOutputOptions& options = {});
    static std::unique_ptr<GraphicsContext> createEPS(const Rect& boundingBox, const VectorOutputOptions& options = {});
    static std::unique_ptr<GraphicsContext> createEPSFile(const std::string& path, const Rect& boundingBox,
                                                          const VectorOutputOptions& options = {});
    // Draws into a cairo context owned elsewhere (page rendering, printing); `height` is the
    // height of the y-up space in the cairo context's units.
    static std::unique_ptr<GraphicsContext> createForCairo(_cairo* cr, double height, ContextKind kind);

    // --- Kind and bitmap data
    ContextKind kind() const;
    bool isVectorContext() const { return kind() == ContextKind::PDF || kind() == ContextKind::EPS; }
    int width() const;
    int height() const;
    std::size_t bytesPerRow() const;
    int bitsPerComponent() const { return 8; }
    int bitsPerPixel() const;
    ColorSpace colorSpace() const;
    AlphaInfo alphaInfo() const;
    std::uint32_t bitmapInfo() const;
    // The bitmap's bytes with everything drawn so far; null for vector contexts.
    std::uint8_t* data();

    // Ends the bitmap context and returns an image that takes over its bytes without copying.
    // Afterwards the context draws nothing.
    Image takeImage();
    // A copy of the current pixels; the context stays usable.
    Image makeImageCopy();

    // --- Pages of vector contexts
    // Ends the current page (if any) and begins a new one, optionally with another media box.
    void beginPage(const Rect* mediaBox = nullptr);
    void endPage();
    // Finishes the document; the output is complete afterwards. Further drawing does nothing.
    void close();
    // The output of a context created to bytes (complete after close()).
    const std::vector<std::uint8_t>& outputData() const;

    // --- Graphics state
    void saveGState();
    void restoreGState();
    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double radians);
    void concatCTM(const AffineTransform& transform);
    // User space to the base space (y-up, origin bottom left of the bitmap or page).
    AffineTransform ctm() const;

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    // A tiled pattern as the fill; `phase` shifts the pattern in base space.
    void setFillPattern(const TiledPattern& pattern, Point phase = {});
    void setAlpha(double alpha);
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const;
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths in user space starting `phase` into the pattern; empty lengths: solid.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setShouldAntialias(bool antialias);
    void setInterpolationQuality(InterpolationQuality quality);
    // Shadow of every following drawing: offset in base space (y-up), blur, colour. A clear
    // colour or a null colour alpha turns shadows off.
    void setShadow(Size offset, double blur, const Color& color);
    void setShadow(Size offset, double blur) { setShadow(offset, blur, Color::black().withAlpha(1.0 / 3.0)); }
    void clearShadow();

    // --- Drawing
    void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
    void strokePath(const Path& path);
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void fillEllipseInRect(const Rect& rect);
    // Makes the rect transparent (regardless of blend mode and alpha).
    void clearRect(const Rect& rect);
    // The image's top row at the top of the rect (maxY), scaled to fill it.
    void drawImage(const Rect& rect, const Image& image);
    // Gradients fill the whole clip area.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options = 0);
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, unsigned options = 0);

    // --- Fills in turn, spread over threads
    // Calls body(i) once for every i in [0, count), in any order, possibly on several threads at
    // once, and returns when every call has returned.
    using ParallelLoop = std::function<void(std::size_t count, const std::function<void(std::size_t)>& body)>;
    // Until endSpreadingWork, a colour bitmap context spreads work over threads with `loop`, with
    // the bytes of doing it on one:
    // - fills with a solid colour, the normal blend mode, no shadow and no clip are gathered,
    //   then drawn together: fills whose pixels cannot meet at once, the others after those
    //   drawn before them (any other drawing, and any read of the pixels, draws what was
    //   gathered first);
    // - an image drawn unscaled on whole pixels through one image mask, and the mask's making,
    //   go in rows of pixels.
    // Without a loop, or in other contexts, everything draws as always. Begin and end pair up;
    // an inner pair leaves the outer one's loop in place when it ends.
    void beginSpreadingWork(ParallelLoop loop);
    void endSpreadingWork();

    // --- Clips (undone by restoreGState)
    void clipToPath(const Path& path, FillRule rule = FillRule::NonZero);
    void clipToRect(const Rect& rect);
    // The image's coverage over the rect (top row at the top): alpha for images with alpha, the
    // grey value for grey images (white shows, black hides), full coverage for opaque colour
    // images.
    void clipToMask(const Rect& rect, const Image& mask);
    // Bounding box of the clip area in user space.
    Rect clipBoundingBox() const;
    // Whether a drawing reaches every pixel it covers in full: alpha 1, no shadow, no image
    // mask, and a clip of whole device pixels (or none). A source without transparency drawn
    // then leaves nothing of what was under it where the blend mode ignores the destination's
    // colour.
    bool drawsAtFullCoverage() const;

    // --- Transparency layers: drawing between begin and end is composited as one with the
    // alpha, blend mode and shadow current at begin (reset to 1, normal, none inside).
    void beginTransparencyLayer(const Rect* bounds = nullptr);
    void endTransparencyLayer();

    _cairo* cairoContext() const;

    struct Impl;

private:
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
