/*
 * These are CPU-side vertex and fragment bodies for filling and stroking paths with a solid colour
 * or a linear or radial gradient, added to a function library by name. Vertex bodies read raw
 * floats from the bound vertex data, place them through the bound matrix and, for gradients, pass
 * the untransformed point on as two varyings. Fragment bodies fill a horizontal span at a time,
 * stepping those varyings from pixel to pixel and turning each position into a parameter that
 * indexes a colour table. Missing bindings lead to fallback output, such as a cleared span or a
 * collapsed vertex. The bodies share no state beyond their bindings; only registration in the
 * default library is guarded to run once.
 */
#include "core/render/MNMetalDrawingShaders.h"

#include "core/render/MNGradientColorsStruct.h"
#include "core/render/MNMetalDrawingShaderSupport.h"

#include <mutex>

using namespace MNMetalShaderRecords;
using namespace MNMetalDrawingShaderSupport;
using platform::gpu::FragmentSpan;
using platform::gpu::Function;
using platform::gpu::ShaderBindings;
using platform::gpu::VertexOutput;

namespace {

// Returns null unless the whole record fits in the bound data. With a stride of 16 and 40 bytes
// bound, ids 0 and 1 are readable, while id 2 would need 48.
const float* vertexAt(const ShaderBindings& bindings, std::uint32_t vertexId, std::size_t stride)
{
    const std::size_t offset = static_cast<std::size_t>(vertexId) * stride;
    if (!bindings.data[kVertexData] || bindings.length[kVertexData] < offset + stride)
        return nullptr;
    return reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(bindings.data[kVertexData]) + offset);
}

// A vertex outside the bound data lands on a degenerate spot: its triangle draws nothing.
void outsideVertex(VertexOutput& out)
{
    // Varyings are left untouched here; w is 1 so that a later division by w stays defined.
    out.position[0] = out.position[1] = out.position[2] = 0.f;
    out.position[3] = 1.f;
}

// passPosition must agree with the varying count given at registration: true with 2, false with 0.
// The varyings hold the point before the matrix, the space in which the gradient bodies compare it
// with their start and end points.
void fillVertex(std::uint32_t id, const ShaderBindings& bindings, VertexOutput& out, bool passPosition)
{
    const float* v = vertexAt(bindings, id, kFillVertexBytes);
    if (!v)
        return outsideVertex(out);
    transformPosition(bindings, v[0], v[1], out.position);
    if (passPosition) {
        out.varyings[0] = v[0];
        out.varyings[1] = v[1];
    }
}

void writeSpanColor(const FragmentSpan& span, const Color& c, float* rgba)
{
    // A count of 0 still writes one colour, so rgba needs room for at least four floats.
    const int count = span.count > 0 ? span.count : 1;
    for (int i = 0; i < count; ++i) {
        rgba[4 * i + 0] = c.red;
        rgba[4 * i + 1] = c.green;
        rgba[4 * i + 2] = c.blue;
        rgba[4 * i + 3] = c.alpha;
    }
}

void solidColorFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const Color* c = bindings.bytes<Color>(kFragmentColor);
    writeSpanColor(span, c ? *c : Color{0, 0, 0, 0}, rgba);
}

// The table entry at parameter t, linear between neighbouring samples; beyond the ends the end
// colours continue, as the cairo family's gradients extend.
void gradientColorAt(const MNGradientColorsStruct& table, float t, float alpha, float* out)
{
    const int last = MNGradientColorsStruct::kNumberOfSamples - 1;
    // Written as a negated comparison so that a NaN parameter also becomes 0 and never reaches the
    // integer conversion below.
    if (!(t > 0.f))
        t = 0.f;
    if (t > 1.f)
        t = 1.f;
    const float position = t * static_cast<float>(last);
    // Capping at last - 1 keeps i + 1 inside the table. With 5 samples, t = 1 gives position 4, i
    // = 3 and f = 1, which is exactly the final sample.
    const int i = std::min(static_cast<int>(position), last - 1);
    const float f = position - static_cast<float>(i);
    for (int k = 0; k < 4; ++k)
        out[k] = (table.samples[i][k] + (table.samples[i + 1][k] - table.samples[i][k]) * f) * alpha;
}

struct GradientInputs
{
    const MNGradientColorsStruct* table = nullptr;
    float alpha = 1.f;
};

// An unbound alpha counts as opaque, but an unbound table stays null, so callers must check it
// before use.
GradientInputs gradientInputs(const ShaderBindings& bindings)
{
    GradientInputs in;
    in.table = bindings.bytes<MNGradientColorsStruct>(kFragmentGradientTable);
    const float* alpha = bindings.bytes<float>(kFragmentAlpha);
    in.alpha = alpha ? *alpha : 1.f;
    return in;
}

void clearSpan(const FragmentSpan& span, float* rgba)
{
    std::fill(rgba, rgba + 4 * span.count, 0.f);
}

// The parameter is the pixel's projection onto the start-to-end line, divided by the squared
// length. From (10, 0) to (30, 0), x = 15 gives 5 * 20 / 400 = 0.25.
void linearGradientFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const GradientInputs in = gradientInputs(bindings);
    const float* s = bindings.bytes<float>(kFragmentStartPoint, 2);
    const float* e = bindings.bytes<float>(kFragmentEndPoint, 2);
    if (!in.table || !s || !e || span.varyingCount < 2)
        return clearSpan(span, rgba);
    const float dx = e[0] - s[0];
    const float dy = e[1] - s[1];
    const float length2 = dx * dx + dy * dy;
    // Coinciding start and end points give 0 here, so t is 0 and the whole span takes the first
    // table colour instead of dividing by zero.
    const float inv = length2 > 0.f ? 1.f / length2 : 0.f;
    float x = span.varyings[0];
    float y = span.varyings[1];
    for (int i = 0; i < span.count; ++i) {
        const float t = ((x - s[0]) * dx + (y - s[1]) * dy) * inv;
        gradientColorAt(*in.table, t, in.alpha, rgba + 4 * i);
        x += span.varyingStepX[0];
        y += span.varyingStepX[1];
    }
}

// The largest t for which the circle between the start (t = 0) and end (t = 1) circles passes
// through the point with a radius not below 0; false where no such circle exists.
bool radialParameter(float px, float py, const float* c0, const float* c1, float r0, float r1, float* t)
{
    const float cdx = c1[0] - c0[0];
    const float cdy = c1[1] - c0[1];
    const float dr = r1 - r0;
    const float pdx = px - c0[0];
    const float pdy = py - c0[1];
    // Setting the distance to the moving centre equal to the moving radius gives a*t² - 2*b*t + c
    // = 0. For concentric circles at the origin with radii 0 and 10, the point (5, 0) gives a =
    // -100, b = 0, c = 25 and roots -0.5 and 0.5; the larger has radius 5 and is taken.
    const float a = cdx * cdx + cdy * cdy - dr * dr;
    const float b = pdx * cdx + pdy * cdy + r0 * dr;
    const float c = pdx * pdx + pdy * pdy - r0 * r0;
    // When the centres are as far apart as the radii differ, the square term vanishes and one
    // root, c / (2b), remains. Identical circles make b zero too, so they paint nothing.
    if (std::fabs(a) < 1e-6f) {
        if (std::fabs(b) < 1e-12f)
            return false;
        *t = c / (2.f * b);
        return r0 + *t * dr >= 0.f;
    }
    const float discriminant = b * b - a * c;
    if (discriminant < 0.f)
        return false;
    const float root = std::sqrt(discriminant);
    const float t1 = (b + root) / a;
    const float t2 = (b - root) / a;
    // A negative a swaps the order of the two roots, hence the explicit sorting.
    const float hi = std::max(t1, t2);
    const float lo = std::min(t1, t2);
    if (r0 + hi * dr >= 0.f) {
        *t = hi;
        return true;
    }
    if (r0 + lo * dr >= 0.f) {
        *t = lo;
        return true;
    }
    return false;
}

void radialGradientFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const GradientInputs in = gradientInputs(bindings);
    const float* c0 = bindings.bytes<float>(kFragmentStartPoint, 2);
    const float* c1 = bindings.bytes<float>(kFragmentEndPoint, 2);
    const float* r0 = bindings.bytes<float>(kFragmentStartRadius);
    const float* r1 = bindings.bytes<float>(kFragmentEndRadius);
    if (!in.table || !c0 || !c1 || !r0 || !r1 || span.varyingCount < 2)
        return clearSpan(span, rgba);
    float x = span.varyings[0];
    float y = span.varyings[1];
    for (int i = 0; i < span.count; ++i) {
        float t = 0.f;
        float* o = rgba + 4 * i;
        // t is not limited to 0..1 here; gradientColorAt clamps it, which extends the end colours.
        // Points no circle reaches become transparent.
        if (radialParameter(x, y, c0, c1, *r0, *r1, &t))
            gradientColorAt(*in.table, t, in.alpha, o);
        else
            o[0] = o[1] = o[2] = o[3] = 0.f;
        x += span.varyingStepX[0];
        y += span.varyingStepX[1];
    }
}

// Moves the segment's end sideways along its normal, turned like the context's transform, by
// half the width in pixels converted to clip space.
void strokeVertex(std::uint32_t id, const ShaderBindings& bindings, VertexOutput& out)
{
    const float* v = vertexAt(bindings, id, sizeof(StrokeVertex));
    if (!v)
        return outsideVertex(out);
    transformPosition(bindings, v[0], v[1], out.position);
    const float* width = bindings.bytes<float>(kVertexStrokeWidth);
    const auto* rotation = bindings.bytes<Matrix4x4>(kVertexRotationMatrix);
    const auto* pixelScale = bindings.bytes<Matrix4x4>(kVertexPixelScaleMatrix);
    // The centre position is already written, so without these bindings the vertex simply stays
    // unwidened.
    if (!width || !rotation || !pixelScale)
        return;
    float nx = v[4];
    float ny = v[5];
    // Each columns[j] is used as the row for output j, as in transformPosition; only the upper 2x2
    // part applies, because a normal must not be translated.
    const float rx = nx * rotation->columns[0][0] + ny * rotation->columns[0][1];
    const float ry = nx * rotation->columns[1][0] + ny * rotation->columns[1][1];
    const float half = *width * 0.5f;
    nx = rx * half;
    ny = ry * half;
    // Scaling by w cancels the later division by w. With width 4, normal (1, 0), no rotation and a
    // pixel scale of 0.01, the offset is 0.02; at w = 2 it adds 0.04, which divides back to 0.02.
    out.position[0] += (nx * pixelScale->columns[0][0] + ny * pixelScale->columns[0][1]) * out.position[3];
    out.position[1] += (nx * pixelScale->columns[1][0] + ny * pixelScale->columns[1][1]) * out.position[3];
}

} // namespace

void MNMetalDrawingShaders::registerInDefaultLibrary()
{
    // Concurrent first callers wait until registration has finished, so none returns to a
    // half-filled library.
    static std::once_flag once;
    std::call_once(once, [] { registerInLibrary(platform::gpu::Library::defaultLibrary()); });
}

void MNMetalDrawingShaders::registerInLibrary(platform::gpu::Library& library)
{
    registerPathFunctions(library);
    registerImageFunctions(library);
    registerBlendLayerFunctions(library);
    registerFreeformGradientFunctions(library);
}

void MNMetalDrawingShaders::registerPathFunctions(platform::gpu::Library& library)
{
    library.addFunction(Function::makeVertex(
        "vertex_for_path_fill_with_color", 0,
        [](std::uint32_t id, const ShaderBindings& b, VertexOutput& out) { fillVertex(id, b, out, false); }));
    library.addFunction(Function::makeVertex(
        "vertex_for_path_fill_linear_gradient", 2,
        [](std::uint32_t id, const ShaderBindings& b, VertexOutput& out) { fillVertex(id, b, out, true); }));
    library.addFunction(Function::makeVertex(
        "vertex_for_path_fill_radial_gradient", 2,
        [](std::uint32_t id, const ShaderBindings& b, VertexOutput& out) { fillVertex(id, b, out, true); }));
    library.addFunction(Function::makeVertex("vertex_for_path_stroke_with_color", 0, strokeVertex));
    // Outline edges for a coverage fill, each end's x and y first: the position as it is (the
    // draw maps it into pixels, or it is in pixels already) and, for gradients, the same point.
    library.addFunction(Function::makeVertex(
        "vertex_for_outline_edges", 2, [](std::uint32_t id, const ShaderBindings& b, VertexOutput& out) {
            const float* v = vertexAt(b, id, kFillVertexBytes);
            if (!v)
                return outsideVertex(out);
            out.position[0] = v[0];
            out.position[1] = v[1];
            out.position[2] = 0.f;
            out.position[3] = 1.f;
            out.varyings[0] = v[0];
            out.varyings[1] = v[1];
        }));

    // The last argument declares the colour constant across a span. It reaches only the form
    // without a clip, since mask coverage can differ per pixel; gradients pass false because their
    // colour varies.
    addFragmentPair(library, "fragment_for_path_fill_with_color", solidColorFragment, true);
    addFragmentPair(library, "fragment_for_path_stroke_with_color", solidColorFragment, true);
    addFragmentPair(library, "fragment_for_path_fill_with_linear_gradient", linearGradientFragment, false);
    addFragmentPair(library, "fragment_for_path_fill_with_radial_gradient", radialGradientFragment, false);
}
