// Path fills (colour, linear and radial gradients), strokes and straight lines.

#include "core/render/MNBaseMetalDrawingContext.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNDrawableGradient.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <cmath>

using namespace MNMetalShaderRecords;
using platform::AffineTransform;
using platform::Point;
using platform::Rect;

namespace {

// Copy replaces what lies beneath, so a fully transparent colour still has an effect. The path
// fill lets a zero alpha through for this mode, and the sampled stroke keeps it away from the
// translucent layer.
constexpr std::int32_t kBlendModeCopy = 17;
// Segment counts, the stride between segments and the test for a stroke of one segment all rest on
// this number, so it must match the layout the stroke vertex builder writes.
constexpr std::size_t kStrokeVerticesPerSegment = 6;
constexpr double kPi = 3.14159265358979323846;

// The effective alpha is kept apart from the fourth premultiplied component so that callers can
// test for an invisible or translucent colour without reading the shader's value.
struct DrawColor
{
    Color premultiplied;
    float alpha;
};

// A framebuffer coordinate on the device's 1/256-pixel grid, which a float holds exactly (up to
// 32,768 pixels): the device then reads the very point it was given, however the value was
// reached (a partial frame's smaller layer passes reach it by other products).
float onPixelGrid(double v)
{
    // Rounded to the nearest 1/256 by the magic number (2^52 + 2^51): no library call.
    constexpr double kRound = 6755399441055744.0;
    // Worked example: 10.3 becomes 2636.8, rounds to 2637 and comes back as 10.30078125. The sum
    // and the difference must be evaluated in the order written; a build that lets floating-point
    // terms be regrouped could cancel the constant and lose the rounding.
    const double scaled = v * 256.0;
    // The negated comparison also catches NaN, for which a plain "greater or equal" test would be
    // false.
    if (!(std::fabs(scaled) < 4.0e15))
        return static_cast<float>(v); // not finite, or far beyond any target: as it is
    return static_cast<float>(((scaled + kRound) - kRound) / 256.0);
}

// The colour's own alpha and the caller's alpha are multiplied first, and the product scales each
// channel. A red of 0.8 with alpha 0.5, drawn at 0.5, gives an alpha of 0.25 and a premultiplied
// red of 0.2.
DrawColor drawColor(const platform::Color& color, double alpha)
{
    // Conversion comes first because the code below reads the components by position, as red,
    // green, blue and alpha.
    const platform::Color rgb = color.toGenericRGB();
    const float a = static_cast<float>(rgb.components[3] * alpha);
    return {{static_cast<float>(rgb.components[0]) * a, static_cast<float>(rgb.components[1]) * a,
             static_cast<float>(rgb.components[2]) * a, a},
            a};
}

} // namespace

// Gives the number of vertices, not primitives, that one chunk may hold. The primitives that fit
// in the largest vertex buffer are rounded down to a multiple of 256 and taken three vertices
// each, so a chunk boundary does not split a triangle. A limit of 1,000,000 bytes at 48 bytes per
// triangle fits 20,833 triangles, cut to 20,736, which is 62,208 vertices.
std::uint32_t MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(std::size_t bytesPerPrimitive)
{
    const std::int64_t maximum = MNDrawingContextProvider::maximumBytesLengthOfVertexBuffers();
    // Without a known limit the result is 0, which differs from the smallest chunk returned below.
    if (maximum <= 0)
        return 0;
    const std::int64_t primitives = (maximum / static_cast<std::int64_t>(bytesPerPrimitive)) / 256 * 256;
    const auto count = static_cast<std::uint32_t>(3 * primitives);
    // When fewer than 256 primitives fit, the rounding above leaves zero; 768 vertices, or 256
    // triangles, is the floor.
    return count == 0 ? 768 : count;
}

// Chooses between the two ways of drawing: outline edges with computed coverage when the pass has
// one sample per pixel, triangles otherwise. Having no current pass counts as the triangle way.
// The fills ask once and keep the answer, since geometry, pipeline and draw call must agree on it.
bool MNBaseMetalDrawingContext::drawsByCoverage() const
{
    const auto* pass = currentRenderPass();
    return pass && pass->effectiveSampleCount() == 1;
}

// Composes the drawing transform, the contents scale and the pass's additional transform, in that
// order, and then flips and scales into the target. With a 200 by 100 context, a 100 by 50 target
// and the other transforms at identity, the point (50, 25) lands on (25, 37.5).
AffineTransform MNBaseMetalDrawingContext::transformToFramebufferPixels() const
{
    // As transformMatrix4x4ForVertexShader to clip space, then the whole-attachment viewport.
    AffineTransform t = platform::transformConcat(transform(), platform::transformMakeScale(contentsScale(), contentsScale()));
    // The context's own size stands in when there is no pass or the pass has no target texture;
    // the final scale is then 1 in both directions.
    double targetWidth = static_cast<double>(width()), targetHeight = static_cast<double>(height());
    if (auto* pass = currentRenderPass()) {
        t = platform::transformConcat(t, pass->additionalTransformForRenderPass());
        if (const auto target = pass->renderTargetTexture()) {
            targetWidth = target->width();
            targetHeight = target->height();
        }
    }
    // A context without size must not divide by zero in the scale below.
    const double w = width() > 0 ? static_cast<double>(width()) : 1.0;
    const double h = height() > 0 ? static_cast<double>(height()) : 1.0;
    // Context pixels (y up) to the target's pixels (y down): x * W / w, (h - y) * H / h.
    return platform::transformConcat(t, AffineTransform(targetWidth / w, 0, 0, -targetHeight / h, 0, targetHeight));
}

// Draws edges whose ends are already in framebuffer pixels. Ends come in pairs, one pair to an
// edge, and the caller must have set the pipeline and the fragment inputs before the call.
void MNBaseMetalDrawingContext::drawOutlineInFramebufferPixels(platform::gpu::RenderCommandEncoder& encoder,
                                                               const void* ends, std::size_t endCount,
                                                               std::size_t endBytes)
{
    // Clearing the lowest bit drops an end without a partner, so 9 ends are drawn as 8.
    const auto count = static_cast<std::uint32_t>(endCount & ~std::size_t(1));
    // Fewer than two edges cannot enclose an area.
    if (count < 4)
        return;
    const platform::gpu::Viewport saved = encoder.viewport();
    // x' = -1 + (x + 1) and y' = 1 + (1 - y) * -1: positions kept exactly as given.
    platform::gpu::Viewport pixels = saved;
    // The usual mapping from clip space to the viewport is turned into an identity for these four
    // values: x = 30 gives -1 + 31 = 30, and y = 30 gives 1 + (1 - 30) * -1 = 30.
    pixels.originX = -1;
    pixels.originY = 1;
    pixels.width = 2;
    pixels.height = -2;
    encoder.setViewport(pixels);
    encoder.setVertexBytes(ends, count * endBytes, kVertexData);
    encoder.drawOutlineCoverage(platform::gpu::FillRule::NonZero, m_smoothsEdgesByCoverage, 0, count);
    // The viewport is encoder state that outlives this draw, so later draws in the same pass
    // depend on getting the old one back.
    encoder.setViewport(saved);
    m_statistics.lastChunkSizes.assign(1, count);
    ++m_statistics.drawCalls;
    m_statistics.verticesDrawn += count;
}

// Unlike the pixel variant, this leaves the encoder's viewport alone and hands the transform to
// the device along with the draw. Returns false when the path has no outline to draw, in which
// case nothing is bound or counted.
bool MNBaseMetalDrawingContext::drawOutlineOfPath(platform::gpu::RenderCommandEncoder& encoder, MNPathDescriptor& path)
{
    // The edges stay in the path's coordinates, kept with the descriptor from frame to frame;
    // the device maps them into pixels on its workers, in double precision.
    auto edges = path.metalBufferWithOutlineEdgesWithFlatness(m_flatness);
    // A missing buffer counts as zero ends and leaves through the same early return as an outline
    // that is too short.
    const auto count = static_cast<std::uint32_t>(edges ? edges->length() / kFillVertexBytes : 0);
    if (count < 4)
        return false;
    const AffineTransform t = transformToFramebufferPixels();
    const platform::gpu::PositionMap map{t.a, t.b, t.c, t.d, t.tx, t.ty};
    encoder.setVertexBuffer(edges, 0, kVertexData);
    encoder.drawOutlineCoverage(platform::gpu::FillRule::NonZero, m_smoothsEdgesByCoverage, 0, count & ~1u, &map);
    m_statistics.lastChunkSizes.assign(1, count);
    ++m_statistics.drawCalls;
    m_statistics.verticesDrawn += count;
    return true;
}

// Draws a rectangle given as two triangles, in whichever way the current pass calls for. The
// triangle way relies on the vertex matrix already bound by the caller; the coverage way replaces
// that binding.
void MNBaseMetalDrawingContext::drawQuad(platform::gpu::RenderCommandEncoder& encoder, const QuadVertex (&quad)[6])
{
    if (!drawsByCoverage()) {
        encoder.setVertexBytes(quad, sizeof quad, kVertexData);
        encoder.drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, 6);
        ++m_statistics.drawCalls;
        return;
    }
    const AffineTransform t = transformToFramebufferPixels();
    const auto mapped = [&](const QuadVertex& v) {
        // Copying the whole vertex first keeps its other fields; only the position changes.
        QuadVertex m = v;
        m.x = onPixelGrid(t.a * v.x + t.c * v.y + t.tx);
        m.y = onPixelGrid(t.b * v.x + t.d * v.y + t.ty);
        return m;
    };
    // The corner order is a precondition: vertices 0, 1 and 2 are three successive corners and
    // vertex 5 is the fourth. With another triangle order the four edges would not trace the
    // rectangle's border.
    const QuadVertex a = mapped(quad[0]), b = mapped(quad[1]), c = mapped(quad[2]), d = mapped(quad[5]);
    // Four edges of two ends each, with each edge starting where the previous one stopped and the
    // last returning to the first corner.
    const QuadVertex edges[8] = {a, b, b, c, c, d, d, a};
    Matrix4x4 identity{};
    for (int i = 0; i < 4; ++i)
        identity.columns[i][i] = 1.f;
    // The positions are already in pixels, so the matrix bound by the caller would transform them
    // a second time. This binding stays in place after the call.
    encoder.setVertexBytes(&identity, sizeof identity, kVertexMatrix);
    drawOutlineInFramebufferPixels(encoder, edges, 8, sizeof(QuadVertex));
}

// Geometry is checked before the draw is begun, so a sampled fill with nothing to show returns
// without opening one. From then on each route reaches finishDraw, including those where the
// colour is invisible or no pipeline is available.
void MNBaseMetalDrawingContext::fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha, std::int32_t blendMode)
{
    if (!path)
        return;
    // By coverage the outline's edges are drawn; with samples, its triangles.
    const bool byCoverage = drawsByCoverage();
    auto triangles = byCoverage ? nullptr : path->metalBufferWithTrianglesWithFlatness(m_flatness);
    // Less than one vertex of data means the path has no area to fill.
    if (!byCoverage && (!triangles || triangles->length() < kFillVertexBytes))
        return;
    const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
    const DrawColor c = drawColor(color, alpha);
    // A zero alpha is skipped for the modes other than copy; under copy it clears what the path
    // covers.
    if (preamble.mayDraw && (blendMode == kBlendModeCopy || c.alpha > 0.f)) {
        // Both ways share the fragment function and differ in the vertex function and the pipeline
        // kind. The preamble's blend mode is used here, not the caller's argument.
        auto pipeline = byCoverage ? pipelineStateForKind(kPipelineKindOutlineWithColor, preamble.blendMode,
                                                          preamble.blendMode, preamble.clipBound,
                                                          "vertex_for_outline_edges", "fragment_for_path_fill_with_color")
                                   : pipelineStateForKind(kPipelineKindPathFillWithColor, preamble.blendMode,
                                                          preamble.blendMode, preamble.clipBound,
                                                          "vertex_for_path_fill_with_color",
                                                          "fragment_for_path_fill_with_color");
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            encoder.setFragmentBytes(&c.premultiplied, sizeof c.premultiplied, kFragmentColor);
            assignScissorRectToCurrentRenderPass();
            if (byCoverage) {
                drawOutlineOfPath(encoder, *path);
            } else {
                // The matrix is needed only for triangles. Outline edges get their mapping from
                // the draw call itself.
                const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
                encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
                drawVerticesInChunks(encoder, triangles, kFillVertexBytes, vertexChunkCountForPrimitiveBytes(48));
            }
        }
    }
    finishDraw(preamble);
}

// Common body of both gradient fills. The kind selects the functions and pipeline, while
// bindInputs supplies the geometry of the gradient, the one part that differs between callers. It
// runs at most once, before this function returns, so callers may capture their locals by
// reference.
void MNBaseMetalDrawingContext::fillGradient(std::uint32_t kind, const std::shared_ptr<MNPathDescriptor>& path,
                                             const std::shared_ptr<MNDrawableGradient>& gradient, std::int32_t blendMode,
                                             const MNColorModifierList& colorModifiers, double alpha,
                                             const std::function<void(platform::gpu::RenderCommandEncoder&)>& bindInputs)
{
    if (!path || !gradient)
        return;
    const bool byCoverage = drawsByCoverage();
    auto triangles = byCoverage ? nullptr : path->metalBufferWithTrianglesWithFlatness(m_flatness);
    if (!byCoverage && (!triangles || triangles->length() < kFillVertexBytes))
        return;
    // The colour modifiers are applied while the table is built, so the fragment stage receives
    // colours that are already modified. If no table results, the draw is still begun and finished
    // but nothing is encoded.
    auto table = gradient->gradientColorsStructPremultipliedWithColorModifiers(true, colorModifiers);
    const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
    if (preamble.mayDraw && table) {
        const bool linear = kind == kPipelineKindLinearGradient;
        const char* fragment =
            linear ? "fragment_for_path_fill_with_linear_gradient" : "fragment_for_path_fill_with_radial_gradient";
        // A coverage draw swaps the kind passed in for its outline counterpart but keeps the same
        // fragment function, so the gradient is computed by the same code either way.
        auto pipeline =
            byCoverage
                ? pipelineStateForKind(linear ? kPipelineKindOutlineLinearGradient : kPipelineKindOutlineRadialGradient,
                                       preamble.blendMode, preamble.blendMode, preamble.clipBound,
                                       "vertex_for_outline_edges", fragment)
                : pipelineStateForKind(kind, preamble.blendMode, preamble.blendMode, preamble.clipBound,
                                       linear ? "vertex_for_path_fill_linear_gradient"
                                              : "vertex_for_path_fill_radial_gradient",
                                       fragment);
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            // The inputs are bound after the pipeline is known to exist and before the draw call
            // that reads them.
            bindInputs(encoder);
            encoder.setFragmentBytes(table.get(), sizeof(MNGradientColorsStruct), kFragmentGradientTable);
            // The alpha travels separately from the colour table, so the table does not depend on
            // it.
            const float a = static_cast<float>(alpha);
            encoder.setFragmentBytes(&a, sizeof a, kFragmentAlpha);
            assignScissorRectToCurrentRenderPass();
            if (byCoverage) {
                drawOutlineOfPath(encoder, *path);
            } else {
                const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
                encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
                drawVerticesInChunks(encoder, triangles, kFillVertexBytes, vertexChunkCountForPrimitiveBytes(48));
            }
        }
    }
    finishDraw(preamble);
}

void MNBaseMetalDrawingContext::
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient, const Rect&,
        Point startPoint, Point endPoint, double alpha, std::int32_t blendMode, const MNColorModifierList& colorModifiers)
{
    // The points are narrowed to float before they are compared, so two points that differ only
    // beyond float precision count as equal.
    float start[2] = {static_cast<float>(startPoint.x), static_cast<float>(startPoint.y)};
    float end[2] = {static_cast<float>(endPoint.x), static_cast<float>(endPoint.y)};
    if (start[0] == end[0] && start[1] == end[1])
        end[0] += 0.0001f;
    fillGradient(kPipelineKindLinearGradient, path, gradient, blendMode, colorModifiers, alpha,
                 [&](platform::gpu::RenderCommandEncoder& encoder) {
                     encoder.setFragmentBytes(start, sizeof start, kFragmentStartPoint);
                     encoder.setFragmentBytes(end, sizeof end, kFragmentEndPoint);
                 });
}

// Adjusts the two circles so that the start circle is the smaller and lies inside the end circle,
// then narrows the radii to float. The caller stores the adjusted values in the statistics and
// binds those, not its own arguments.
MNBaseMetalDrawingContext::RadialInputs MNBaseMetalDrawingContext::radialGradientInputs(Point startCenter,
                                                                                       Point endCenter,
                                                                                       double startRadius,
                                                                                       double endRadius)
{
    RadialInputs in;
    double r0 = startRadius;
    double r1 = endRadius;
    // Radii that are equal, reversed or NaN are replaced by a ring one unit wide. Radii of 10 and
    // 5 become 4 and 5; radii of 3 and 0.5 become 0 and 1, because an end radius below 1 leaves no
    // room for the ring.
    if (!(r0 < r1)) {
        r0 = 0;
        r1 = 1;
        if (endRadius >= 1) {
            r0 = endRadius - 1;
            r1 = endRadius;
        }
    }
    const float dx = static_cast<float>(startCenter.x - endCenter.x);
    const float dy = static_cast<float>(startCenter.y - endCenter.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    Point start = startCenter;
    // The distance test also protects the divisions below: concentric circles have no direction to
    // move in.
    if (r0 + distance >= r1 - 0.01 && distance > 0.f) {
        // The start circle must lie inside the end circle: move it towards the end centre.
        const float k = static_cast<float>((r0 + distance - (r1 - 0.01)) * static_cast<double>(1.01f));
        // With radii 5 and 10 and centres 8 apart, the overshoot is 13 - 9.99 = 3.01 and k is
        // about 3.04. The start centre then lies about 4.96 from the end centre, and 5 + 4.96
        // stays below 9.99. The offsets point from end to start, so subtracting moves towards the
        // end centre.
        start.x = startCenter.x - dx / distance * k;
        start.y = startCenter.y - dy / distance * k;
    }
    in.startCenter = start;
    in.endCenter = endCenter;
    in.startRadius = static_cast<float>(r0);
    in.endRadius = static_cast<float>(r1);
    return in;
}

void MNBaseMetalDrawingContext::
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient, const Rect&,
        Point startCenter, Point endCenter, double startRadius, double endRadius, double alpha, std::int32_t blendMode,
        const MNColorModifierList& colorModifiers)
{
    // The adjusted circles live on this stack frame, and the lambda below reads them by reference
    // while fillGradient is running.
    const RadialInputs in = radialGradientInputs(startCenter, endCenter, startRadius, endRadius);
    m_statistics.lastRadialInputs = in;
    const float c0[2] = {static_cast<float>(in.startCenter.x), static_cast<float>(in.startCenter.y)};
    const float c1[2] = {static_cast<float>(in.endCenter.x), static_cast<float>(in.endCenter.y)};
    fillGradient(kPipelineKindRadialGradient, path, gradient, blendMode, colorModifiers, alpha,
                 [&](platform::gpu::RenderCommandEncoder& encoder) {
                     encoder.setFragmentBytes(c0, sizeof c0, kFragmentStartPoint);
                     encoder.setFragmentBytes(c1, sizeof c1, kFragmentEndPoint);
                     encoder.setFragmentBytes(&in.startRadius, sizeof(float), kFragmentStartRadius);
                     encoder.setFragmentBytes(&in.endRadius, sizeof(float), kFragmentEndRadius);
                 });
}

// Returns the vertices of the path's centre-line segments, built on first use and kept with the
// descriptor. The stroke width passed to the drawing calls is not part of the cache test, because
// it is applied later: by the vertex stage for triangles, or by strokeOutlineEdgesForPath for
// coverage.
std::shared_ptr<platform::gpu::Buffer> MNBaseMetalDrawingContext::strokeVerticesForPath(MNPathDescriptor& path)
{
    // Contexts on other threads may build the same vertices at the same time; the descriptor
    // guards its cache, and the later store simply replaces the earlier one.
    if (auto cached = path.cachedMetalStrokeVerticesBuffer())
        if (path.flatnessOfCachedMetalStrokeVertices() == m_flatness)
            return cached;
    const std::optional<platform::Path> outline = path.createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return nullptr;
    FloatDataPointer vertices =
        HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(*outline, static_cast<float>(m_flatness));
    auto device = MNDrawingContextProvider::metalDevice();
    if (!vertices || vertices->empty() || !device)
        return nullptr;
    auto buffer = device->newBufferWithBytes(vertices->data(), vertices->size() * sizeof(float));
    // A failed allocation is not stored, so the next call tries again.
    if (buffer)
        path.setCachedMetalStrokeVerticesBufferWithFlatness(buffer, m_flatness);
    return buffer;
}

// Turns each segment into a closed rectangle of four edges in framebuffer pixels. The result is a
// flat list of four floats per edge end, and it is empty when the path gives no stroke vertices.
std::vector<float> MNBaseMetalDrawingContext::strokeOutlineEdgesForPath(MNPathDescriptor& path, double strokeWidth)
{
    std::vector<float> edges;
    auto vertices = strokeVerticesForPath(path);
    // Integer division ignores a trailing group of fewer than six vertices.
    const std::size_t segments = vertices ? vertices->length() / (kStrokeVerticesPerSegment * sizeof(StrokeVertex)) : 0;
    if (segments == 0)
        return edges;
    // Each segment's ends mapped into framebuffer pixels, then widened there across the mapped
    // segment by the width in the pass target's pixels: the same in every direction whatever the
    // transform.
    AffineTransform pass;
    if (auto* current = currentRenderPass())
        pass = current->additionalTransformForRenderPass();
    const AffineTransform toPixels = transformToFramebufferPixels();
    const double w = width() > 0 ? static_cast<double>(width()) : 1.0;
    const auto target = currentRenderPass() ? currentRenderPass()->renderTargetTexture() : nullptr;
    const double framebufferScale = target ? static_cast<double>(target->width()) / w : 1.0;
    // Half the width in target pixels. A width of 2 at contents scale 2, with pass.a equal to 1
    // and a target half as wide as the context, gives 2 * 2 * 1 * 0.5 / 2 = 1 pixel on either side
    // of the segment.
    const double half = strokeWidth * contentsScale() * pass.a * framebufferScale / 2.0;
    const auto* records = reinterpret_cast<const StrokeVertex*>(vertices->contents());
    // Four edges of two ends with four floats each make 32 floats per segment.
    edges.reserve(segments * 32);
    const auto end = [&](double x, double y) {
        const float fx = onPixelGrid(x), fy = onPixelGrid(y);
        edges.insert(edges.end(), {fx, fy, fx, fy});
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const StrokeVertex* r = records + i * kStrokeVerticesPerSegment;
        // Records 0 and 2 of the six supply the segment's two ends; the other four are not read
        // here.
        const platform::Point p0 = platform::pointApplyTransform(platform::Point(r[0].position[0], r[0].position[1]), toPixels);
        const platform::Point p1 = platform::pointApplyTransform(platform::Point(r[2].position[0], r[2].position[1]), toPixels);
        const double dx = p1.x - p0.x, dy = p1.y - p0.y, length = std::sqrt(dx * dx + dy * dy);
        // The negated test also rejects a NaN length, which would otherwise spread into the
        // corners.
        if (!(length > 0) || !std::isfinite(length))
            continue; // a segment of no length has no band
        // The unit direction turned by a quarter and scaled to half the width. A segment from (0,
        // 0) to (10, 0) with half = 1 gives the corners (0, 1), (10, 1), (10, -1) and (0, -1).
        const double nx = -dy / length * half, ny = dx / length * half;
        // Going around in this order gives each band of one stroke the same winding, whichever way
        // its segment points. Under the non-zero rule overlapping bands then add up; with mixed
        // directions they could cancel and leave holes at the joins.
        const double corners[4][2] = {{p0.x + nx, p0.y + ny}, {p1.x + nx, p1.y + ny}, {p1.x - nx, p1.y - ny}, {p0.x - nx, p0.y - ny}};
        for (int e = 0; e < 4; ++e) {
            end(corners[e][0], corners[e][1]);
            // The modulo joins the last corner back to the first and closes the band.
            end(corners[(e + 1) % 4][0], corners[(e + 1) % 4][1]);
        }
    }
    return edges;
}

// Splits into three routes: one combined outline under coverage, a layer for translucent strokes
// of several segments, and direct triangles for the rest. The first two decide on their own early
// exits before any draw is begun.
void MNBaseMetalDrawingContext::strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color, double alpha,
    std::int32_t blendMode)
{
    if (!path)
        return;
    if (drawsByCoverage()) {
        // One outline of every band: where bands overlap at a join the colour is laid once, so a
        // translucent stroke needs no layer.
        // Strokes with nothing to lay down draw nothing, even as copies; nor do strokes wholly
        // beside the draw calls' scissor (a partial frame passes over the many strokes that lie
        // beside its rectangles without encoding each).
        const DrawColor c = drawColor(color, alpha);
        if (!(c.alpha > 0.f))
            return;
        const Rect& scissor = m_scissorRectForDrawCalls;
        // A scissor without area is taken as no restriction, so the culling is skipped, not the
        // stroke.
        if (scissor.size.width > 0 && scissor.size.height > 0) {
            // The full width is more than the half that a band extends, and two device pixels are
            // added for edge smoothing. A width of 3 at contents scale 2 gives a margin of 3 + 1 =
            // 4.
            const double margin = std::fabs(strokeWidth) + 2.0 / (contentsScale() > 0 ? contentsScale() : 1.0);
            // The margin is added after the transform because the stroke's width does not grow
            // with it. A negative inset enlarges the rectangle.
            const Rect extent =
                platform::rectInset(platform::rectApplyTransform(path->boundsOfPath(), transform()), -margin, -margin);
            const Rect inside = platform::rectIntersection(extent, scissor);
            if (inside.isNull() || !(inside.size.width > 0) || !(inside.size.height > 0))
                return;
        }
        const std::vector<float> edges = strokeOutlineEdgesForPath(*path, strokeWidth);
        // Sixteen floats are four ends, the least that drawOutlineInFramebufferPixels will draw.
        if (edges.size() < 16)
            return;
        const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
        if (preamble.mayDraw) {
            auto pipeline = pipelineStateForKind(kPipelineKindOutlineWithColor, preamble.blendMode, preamble.blendMode,
                                                 preamble.clipBound, "vertex_for_outline_edges",
                                                 "fragment_for_path_fill_with_color");
            if (pipeline) {
                auto& encoder = *preamble.encoder;
                encoder.setRenderPipelineState(pipeline);
                encoder.setFragmentBytes(&c.premultiplied, sizeof c.premultiplied, kFragmentColor);
                assignScissorRectToCurrentRenderPass();
                // Four floats make up one end, hence the division.
                drawOutlineInFramebufferPixels(encoder, edges.data(), edges.size() / 4, kFillVertexBytes);
            }
        }
        finishDraw(preamble);
        return;
    }
    auto vertices = strokeVerticesForPath(*path);
    if (!vertices || vertices->length() < sizeof(StrokeVertex))
        return;
    const DrawColor c = drawColor(color, alpha);
    // The layer is skipped where overlap cannot darken anything: opaque colours, copy mode, which
    // replaces instead of adding, and a single segment, whose six vertices have no neighbour to
    // overlap.
    if (c.alpha > 0.f && c.alpha < 1.f && blendMode != kBlendModeCopy &&
        vertices->length() > kStrokeVerticesPerSegment * sizeof(StrokeVertex)) {
        // c.alpha already combines the colour's alpha with the caller's, so the layer applies both
        // at once.
        strokeTranslucentPathThroughLayer(path, strokeWidth, color, c.alpha, blendMode);
        return;
    }
    const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
    if (preamble.mayDraw && c.alpha > 0.f) {
        auto pipeline = pipelineStateForKind(kPipelineKindStroke, preamble.blendMode, preamble.blendMode,
                                             preamble.clipBound, "vertex_for_path_stroke_with_color",
                                             "fragment_for_path_stroke_with_color");
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            encoder.setFragmentBytes(&c.premultiplied, sizeof c.premultiplied, kFragmentColor);
            const float widthInPixels = static_cast<float>(strokeWidth * contentsScale());
            encoder.setVertexBytes(&widthInPixels, sizeof widthInPixels, kVertexStrokeWidth);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            const double w = width() > 0 ? static_cast<double>(width()) : 1.0;
            const double h = height() > 0 ? static_cast<double>(height()) : 1.0;
            // Pixels of the pass's own target: a layer over a sub-rectangle maps that rectangle
            // onto its whole (smaller) texture, and a band measured in whole-context pixels
            // would come out thinner there.
            const AffineTransform pass = currentRenderPass() ? currentRenderPass()->additionalTransformForRenderPass()
                                                             : AffineTransform();
            // Clip space is 2 units wide, so one pixel of a 200-pixel context measures 0.01. The
            // pass's scale enlarges that where the pass covers only part of the context.
            const Matrix4x4 pixelScale =
                matrixFromAffineTransform(platform::transformMakeScale(2.0 * pass.a / w, 2.0 * pass.d / h));
            encoder.setVertexBytes(&pixelScale, sizeof pixelScale, kVertexPixelScaleMatrix);
            // The helper answers in degrees, while the rotation matrix is built from radians.
            const double radians = HVGeometryHelper::rotationDegreesFromTransform(transform()) * kPi / 180.0;
            const Matrix4x4 rotation = matrixFromAffineTransform(platform::transformMakeRotation(radians));
            encoder.setVertexBytes(&rotation, sizeof rotation, kVertexRotationMatrix);
            assignScissorRectToCurrentRenderPass();
            drawVerticesInChunks(encoder, vertices, sizeof(StrokeVertex), vertexChunkCountForPrimitiveBytes(96));
        }
    }
    finishDraw(preamble);
}

// Neighbouring bands overlap at every join, so a translucent colour would come out darker there.
// The stroke is drawn opaque into a layer over its extent instead, and the layer is composited
// with the colour's alpha and the blend mode.
void MNBaseMetalDrawingContext::strokeTranslucentPathThroughLayer(const std::shared_ptr<MNPathDescriptor>& path,
                                                                  double strokeWidth, const platform::Color& color,
                                                                  float alpha, std::int32_t blendMode)
{
    // Kept because the transform is switched several times below and must be the caller's again at
    // the end. The early return comes before the first switch and so has nothing to restore.
    const AffineTransform saved = transform();
    const double margin = std::fabs(strokeWidth) + 2.0 / (contentsScale() > 0 ? contentsScale() : 1.0);
    const Rect extent = platform::rectInset(platform::rectApplyTransform(path->boundsOfPath(), saved), -margin, -margin);
    // Nothing of a stroke outside the draw calls' scissor shows: a partial frame passes over
    // the many strokes that lie beside its rectangles without a layer pass for each.
    const Rect& scissor = m_scissorRectForDrawCalls;
    if (scissor.size.width > 0 && scissor.size.height > 0) {
        const Rect inside = platform::rectIntersection(extent, scissor);
        if (inside.isNull() || !(inside.size.width > 0) || !(inside.size.height > 0))
            return;
    }
    // The extent has already been through the transform; beginning the layer with the transform
    // still set would apply it twice.
    setTransform(AffineTransform());
    beginTransparencyLayerWithTransparencyWithBlendModeInRect(alpha, blendMode, extent);
    setTransform(saved);
    // Calls back into the function that led here. Colour and alpha are both opaque now, so the
    // translucent branch is not taken again and the recursion stops after one level.
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, strokeWidth,
                                                                                        color.withAlpha(1.0), 1.0, 0);
    // The layer is ended under the same identity transform it was begun with.
    setTransform(AffineTransform());
    endTransparencyLayer();
    setTransform(saved);
}

// Gives the direction of a vector in degrees, from -180 to 180, rounded to a tenth.
double MNBaseMetalDrawingContext::lineAngleInDegrees(Point delta)
{
    double dx = delta.x;
    constexpr double kSmallest = 9.999999974752427e-07;
    // An x of exactly zero becomes slightly negative. For a line straight up, atan2 then yields a
    // hair over 90 degrees, which the rounding brings back to 90.0. A zero vector comes out as
    // 180.
    if (std::fabs(dx) < kSmallest)
        dx = dx > 0 ? kSmallest : -kSmallest;
    const double angle = std::atan2(delta.y, dx);
    // Multiplying by 1800 / pi gives tenths of a degree, which are rounded to whole numbers before
    // the division by 10.
    return std::round(angle * 1800.0 / kPi) / 10.0;
}

// Draws the line as a filled rectangle lying along the x axis of a temporary transform, so it
// shares the rectangle fill's handling of colour, blending and coverage. The length follows the
// current transform, but the width does not, since the temporary transform only moves and rotates.
void MNBaseMetalDrawingContext::
    strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Point from, Point to, double strokeWidth, const platform::Color& color, double alpha, std::int32_t blendMode)
{
    const AffineTransform saved = transform();
    // The translation is left out here and added to the origin further down, so the direction and
    // length are computed from smaller numbers.
    const AffineTransform linear(saved.a, saved.b, saved.c, saved.d, 0, 0);
    const Point p0 = platform::pointApplyTransform(from, linear);
    const Point p1 = platform::pointApplyTransform(to, linear);
    const Point d(p1.x - p0.x, p1.y - p0.y);
    double angle = lineAngleInDegrees(d);
    Point origin = p0;
    // The angle is brought into 0 up to but not including 180 by drawing from the other end. A
    // line from (0, 0) to (0, -10) measures -90 degrees; it becomes 90 with its origin at (0,
    // -10), and the rectangle runs up to (0, 0).
    if (angle < 0) {
        angle += 180;
        origin = p1;
    } else if (angle >= 180) {
        angle -= 180;
        origin = p1;
    }
    origin.x += saved.tx;
    origin.y += saved.ty;
    m_statistics.lastLineAngleDegrees = angle;
    setTransform(platform::transformRotate(platform::transformMakeTranslation(origin.x, origin.y), angle * kPi / 180.0));
    const float length = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
    // Starting at minus half the width centres the rectangle on the line.
    fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Rect(0, -strokeWidth / 2, static_cast<double>(length), strokeWidth), color, alpha, blendMode);
    setTransform(saved);
}
