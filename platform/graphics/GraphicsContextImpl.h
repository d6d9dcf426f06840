#pragma once

// Private parts of GraphicsContext shared by its source files.

#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>

#include <memory>
#include <vector>

namespace platform {

using PatternRef = std::shared_ptr<cairo_pattern_t>;
PatternRef adoptPattern(cairo_pattern_t* pattern);

// An image coverage clip: an A8 pattern whose matrix maps device space to mask pixels.
struct MaskClip {
    PatternRef pattern;
};

struct ShadowState {
    bool on = false;
    Size offset;
    double blur = 0;
    Color color = Color::clear();
};

struct GState {
    Color fillColor = Color::black();
    Color strokeColor = Color::black();
    PatternRef fillPattern;              // tiled pattern, pattern space = base space via fillPatternMatrix
    cairo_matrix_t fillPatternMatrix{};  // base space to tile surface
    double alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    StrokeStyle stroke;
    double dashPhase = 0;
    std::vector<double> dashes;
    bool antialias = true;
    InterpolationQuality interpolation = InterpolationQuality::Default;
    ShadowState shadow;
    std::vector<MaskClip> masks;
    bool clipped = false;                // a path, rect or image clip was set in this state
};

// What a drawing covers.
struct DrawShape {
    enum Kind { Fill, Stroke, RectArea, Paint } kind = Paint;
    const Path* path = nullptr;
    FillRule rule = FillRule::NonZero;
    Rect rect;
};

// A plain fill gathered between beginSpreadingWork and its drawing (GraphicsContext_FillsInTurn.cpp):
// what cairo_fill needs, taken as it was when the fill was asked for, and the device pixels it
// may touch.
struct GatheredFill {
    Path path;
    cairo_matrix_t ctm{};
    double rgba[4] = {0, 0, 0, 0};
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the end; nothing when x0 >= x1 or y0 >= y1
};

// What a drawing paints: a pattern in the current user space and an alpha still to apply.
struct DrawSource {
    cairo_pattern_t* pattern = nullptr;
    double alpha = 1;
};

struct GraphicsContext::Impl {
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = nullptr;
    ContextKind kind = ContextKind::Bitmap;
    int width = 0;
    int height = 0;
    ColorSpace space = ColorSpace::GenericRGB;
    bool gray = false;
    std::shared_ptr<std::uint8_t> bytes;    // the bitmap as callers see it
    std::shared_ptr<std::uint8_t> argb;     // drawing buffer of grey bitmaps
    std::vector<std::uint8_t> output;       // vector output to bytes
    bool pageOpen = false;
    cairo_matrix_t base{};                  // base space (y-up) to device
    std::vector<GState> states{GState{}};
    std::vector<std::size_t> layerDepths;   // state depth at each open layer
    GraphicsContext::ParallelLoop fillLoop; // set between beginSpreadingWork and endSpreadingWork
    std::vector<GraphicsContext::ParallelLoop> outerLoops; // of the beginSpreadingWork calls still open
    bool gatheringFills = false;
    std::vector<GatheredFill> gatheredFills;

    ~Impl();
    GState& state() { return states.back(); }
    bool usable() const { return cr != nullptr; }
    void resetBase(const cairo_matrix_t& newBase);
    void syncGray();

    // Compositing (GraphicsContext_Compositing.cpp)
    void draw(const DrawShape& shape, const DrawSource& source);
    void drawPrimitive(cairo_t* c, const DrawShape& shape, const DrawSource& source, cairo_operator_t op,
                       bool unbounded);
    void drawShadow(const DrawShape& shape, const DrawSource& source);
    // Paints `source` (already the drawing's result) through the image clips with `op`.
    void compositeThroughMasks(cairo_pattern_t* source, cairo_operator_t op);
    // An image area drawn through one mask without the group, where that gives the same bytes
    // (whole device pixels, unscaled, opaque, over): true when it drew.
    bool drawImageAreaStraightThroughMask(const DrawShape& shape, const DrawSource& source, cairo_operator_t op);
    // The same, in rows of pixels drawn at once with fillLoop (GraphicsContext_MaskedImageRows.cpp):
    // `area` is the drawing's area in device pixels, `deviceToImage` a whole-pixel shift.
    // False when it cannot (the clip not whole-pixel rects, a layer open): nothing drawn.
    bool drawImageAreaThroughMaskInRows(const cairo_matrix_t& deviceToImage, cairo_pattern_t* image, int x0, int y0,
                                        int x1, int y1);
    PatternRef combinedMask();
    // Fills in turn (GraphicsContext_FillsInTurn.cpp): gathers a fill when it can be drawn
    // apart from the context (true), and draws the gathered ones; every other drawing and
    // every read of the pixels draws them first.
    bool gatherFill(const Path& path, FillRule rule);
    void drawGatheredFills();
    void addPath(cairo_t* c, const Path& path);
    void applyStrokeSettings(cairo_t* c);
    PatternRef fillSource();  // colour or pattern with global alpha folded where it can be
    PatternRef strokeSource();
};

cairo_operator_t cairoOperatorForBlendMode(BlendMode mode);
// The path's elements as the current cairo path (quadratic pieces become cubic ones).
void appendPathToCairo(cairo_t* c, const Path& path);

} // namespace platform
