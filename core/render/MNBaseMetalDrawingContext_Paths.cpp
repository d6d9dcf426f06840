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

#include <cmath>

using namespace MNMetalShaderRecords;
using platform::AffineTransform;
using platform::Point;
using platform::Rect;

namespace {

constexpr std::int32_t kBlendModeCopy = 17;
constexpr std::size_t kStrokeVerticesPerSegment = 6;
constexpr double kPi = 3.14159265358979323846;

struct DrawColor
{
    Color premultiplied;
    float alpha;
};

DrawColor drawColor(const platform::Color& color, double alpha)
{
    const platform::Color rgb = color.toGenericRGB();
    const float a = static_cast<float>(rgb.components[3] * alpha);
    return {{static_cast<float>(rgb.components[0]) * a, static_cast<float>(rgb.components[1]) * a,
             static_cast<float>(rgb.components[2]) * a, a},
            a};
}

} // namespace

std::uint32_t MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(std::size_t bytesPerPrimitive)
{
    const std::int64_t maximum = MNDrawingContextProvider::maximumBytesLengthOfVertexBuffers();
    if (maximum <= 0)
        return 0;
    const std::int64_t primitives = (maximum / static_cast<std::int64_t>(bytesPerPrimitive)) / 256 * 256;
    const auto count = static_cast<std::uint32_t>(3 * primitives);
    return count == 0 ? 768 : count;
}

void MNBaseMetalDrawingContext::fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha, std::int32_t blendMode)
{
    if (!path)
        return;
    auto triangles = path->metalBufferWithTrianglesWithFlatness(m_flatness);
    if (!triangles || triangles->length() < kFillVertexBytes)
        return;
    const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
    const DrawColor c = drawColor(color, alpha);
    if (preamble.mayDraw && (blendMode == kBlendModeCopy || c.alpha > 0.f)) {
        auto pipeline = pipelineStateForKind(kPipelineKindPathFillWithColor, preamble.blendMode, preamble.blendMode,
                                             preamble.clipBound, "vertex_for_path_fill_with_color",
                                             "fragment_for_path_fill_with_color");
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            encoder.setFragmentBytes(&c.premultiplied, sizeof c.premultiplied, kFragmentColor);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            assignScissorRectToCurrentRenderPass();
            drawVerticesInChunks(encoder, triangles, kFillVertexBytes, vertexChunkCountForPrimitiveBytes(48));
        }
    }
    finishDraw(preamble);
}

void MNBaseMetalDrawingContext::fillGradient(std::uint32_t kind, const std::shared_ptr<MNPathDescriptor>& path,
                                             const std::shared_ptr<MNDrawableGradient>& gradient, std::int32_t blendMode,
                                             const MNColorModifierList& colorModifiers, double alpha,
                                             const std::function<void(platform::gpu::RenderCommandEncoder&)>& bindInputs)
{
    if (!path || !gradient)
        return;
    auto triangles = path->metalBufferWithTrianglesWithFlatness(m_flatness);
    if (!triangles || triangles->length() < kFillVertexBytes)
        return;
    auto table = gradient->gradientColorsStructPremultipliedWithColorModifiers(true, colorModifiers);
    const Preamble preamble = beginDraw(blendMode, path->boundsOfPath());
    if (preamble.mayDraw && table) {
        const bool linear = kind == kPipelineKindLinearGradient;
        auto pipeline = pipelineStateForKind(
            kind, preamble.blendMode, preamble.blendMode, preamble.clipBound,
            linear ? "vertex_for_path_fill_linear_gradient" : "vertex_for_path_fill_radial_gradient",
            linear ? "fragment_for_path_fill_with_linear_gradient" : "fragment_for_path_fill_with_radial_gradient");
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            bindInputs(encoder);
            encoder.setFragmentBytes(table.get(), sizeof(MNGradientColorsStruct), kFragmentGradientTable);
            const float a = static_cast<float>(alpha);
            encoder.setFragmentBytes(&a, sizeof a, kFragmentAlpha);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            assignScissorRectToCurrentRenderPass();
            drawVerticesInChunks(encoder, triangles, kFillVertexBytes, vertexChunkCountForPrimitiveBytes(48));
        }
    }
    finishDraw(preamble);
}

void MNBaseMetalDrawingContext::
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient, const Rect&,
        Point startPoint, Point endPoint, double alpha, std::int32_t blendMode, const MNColorModifierList& colorModifiers)
{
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

MNBaseMetalDrawingContext::RadialInputs MNBaseMetalDrawingContext::radialGradientInputs(Point startCenter,
                                                                                       Point endCenter,
                                                                                       double startRadius,
                                                                                       double endRadius)
{
    RadialInputs in;
    double r0 = startRadius;
    double r1 = endRadius;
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
    if (r0 + distance >= r1 - 0.01 && distance > 0.f) {
        // The start circle must lie inside the end circle: move it towards the end centre.
        const float k = static_cast<float>((r0 + distance - (r1 - 0.01)) * static_cast<double>(1.01f));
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
    if (buffer)
        path.setCachedMetalStrokeVerticesBufferWithFlatness(buffer, m_flatness);
    return buffer;
}

void MNBaseMetalDrawingContext::strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color, double alpha,
    std::int32_t blendMode)
{
    if (!path)
        return;
    auto vertices = strokeVerticesForPath(*path);
    if (!vertices || vertices->length() < sizeof(StrokeVertex))
        return;
    const DrawColor c = drawColor(color, alpha);
    if (c.alpha > 0.f && c.alpha < 1.f && blendMode != kBlendModeCopy &&
        vertices->length() > kStrokeVerticesPerSegment * sizeof(StrokeVertex)) {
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
            const Matrix4x4 pixelScale =
                matrixFromAffineTransform(platform::transformMakeScale(2.0 * pass.a / w, 2.0 * pass.d / h));
            encoder.setVertexBytes(&pixelScale, sizeof pixelScale, kVertexPixelScaleMatrix);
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
    setTransform(AffineTransform());
    beginTransparencyLayerWithTransparencyWithBlendModeInRect(alpha, blendMode, extent);
    setTransform(saved);
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, strokeWidth,
                                                                                        color.withAlpha(1.0), 1.0, 0);
    setTransform(AffineTransform());
    endTransparencyLayer();
    setTransform(saved);
}

double MNBaseMetalDrawingContext::lineAngleInDegrees(Point delta)
{
    double dx = delta.x;
    constexpr double kSmallest = 9.999999974752427e-07;
    if (std::fabs(dx) < kSmallest)
        dx = dx > 0 ? kSmallest : -kSmallest;
    const double angle = std::atan2(delta.y, dx);
    return std::round(angle * 1800.0 / kPi) / 10.0;
}

void MNBaseMetalDrawingContext::
    strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Point from, Point to, double strokeWidth, const platform::Color& color, double alpha, std::int32_t blendMode)
{
    const AffineTransform saved = transform();
    const AffineTransform linear(saved.a, saved.b, saved.c, saved.d, 0, 0);
    const Point p0 = platform::pointApplyTransform(from, linear);
    const Point p1 = platform::pointApplyTransform(to, linear);
    const Point d(p1.x - p0.x, p1.y - p0.y);
    double angle = lineAngleInDegrees(d);
    Point origin = p0;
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
    fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Rect(0, -strokeWidth / 2, static_cast<double>(length), strokeWidth), color, alpha, blendMode);
    setTransform(saved);
}
