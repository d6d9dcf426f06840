/*
 * Paints a lens flare with two functions that keep no state of their own: one places the corners
 * of a square, the other colours a span of its pixels. Each pixel becomes a distance and an angle
 * around the centre, in units of the half width, and every layer whose type is not 0 adds its glow
 * and then its streaks to the sum. Both kinds of light take their colour from the same three-stop
 * gradient. Parameters and streaks arrive through the bindings, and each layer record names its
 * own slice of the one streak buffer.
 */
#include "core/objects/MNLenseFlareShaders.h"

#include "core/objects/MNLenseFlareObject.h"
#include "core/render/MNMetalDrawingShaderSupport.h"
#include "core/render/MNMetalShaderRecords.h"

#include "platform/gpu/Function.h"
#include "platform/gpu/Library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

using namespace MNMetalShaderRecords;
using Parameters = MNLenseFlareObject::ShaderParameters;
using Layer = MNLenseFlareObject::ShaderLayer;
using Streak = MNLenseFlareObject::Streak;
using platform::gpu::FragmentSpan;
using platform::gpu::ShaderBindings;
using platform::gpu::VertexOutput;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

void squareVertex(std::uint32_t id, const ShaderBindings& bindings, VertexOutput& out)
{
    // An id whose record would end past the bound data puts the vertex at the origin with w = 1,
    // so a short or missing buffer is never read beyond its end.
    const std::size_t offset = std::size_t(id) * sizeof(QuadVertex);
    if (!bindings.data[kVertexData] || bindings.length[kVertexData] < offset + sizeof(QuadVertex)) {
        out.position[0] = out.position[1] = out.position[2] = 0.f;
        out.position[3] = 1.f;
        return;
    }
    QuadVertex v;
    // Copied byte by byte because the bound data promises no alignment for QuadVertex.
    std::memcpy(&v, static_cast<const std::uint8_t*>(bindings.data[kVertexData]) + offset, sizeof v);
    MNMetalDrawingShaderSupport::transformPosition(bindings, v.x, v.y, out.position);
    out.varyings[0] = v.u;
    out.varyings[1] = v.v;
}

// Inner colour at 0, middle at 0.5, outer at 1.
void gradient(const Layer& layer, float t, float* out)
{
    // Both halves meet in the middle colour, so there is no seam at 0.5. For t = 0.75 the second
    // half applies with f = 0.5, halfway from middle to outer; alpha is blended like the other
    // components.
    t = std::clamp(t, 0.f, 1.f);
    const float* a = t < 0.5f ? layer.innerColor : layer.middleColor;
    const float* b = t < 0.5f ? layer.middleColor : layer.outerColor;
    const float f = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    for (int k = 0; k < 4; ++k)
        out[k] = a[k] + (b[k] - a[k]) * f;
}

float angleBetween(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), kTwoPi);
    return d > kPi ? kTwoPi - d : d;
}

// How strongly one streak covers the point (x, y) (units of the half width, centre at 0), and
// where along the streak it lies (0 at the centre, 1 at its end).
float streakCoverage(const Layer& layer, const Streak& streak, float x, float y, float distance, float angle, float& along)
{
    const float radius = std::max(layer.radius, 1e-4f);
    const float length = radius * std::max(streak.lengthFactor, 0.f);
    // Written as a negation so that a NaN length is refused too. It also keeps the divisions by
    // the length and by the major axis away from zero.
    if (!(length > 1e-5f))
        return 0.f;
    const float thickness = std::max(layer.streakThickness * streak.thicknessFactor, 0.f);
    switch (layer.type) {
    case 2: // god ray: a wedge thinning out towards its end
    case 1: { // split god ray: two thinner wedges side by side
        if (distance >= length)
            return 0.f;
        along = distance / length;
        // Half the wedge's opening in radians: thickness 0.2 gives 0.05. The lower bound keeps the
        // divisions below finite when the thickness is 0.
        const float halfWidth = std::clamp(thickness * 0.25f, 0.002f, kPi / 2);
        float cover = 0.f;
        if (layer.type == 2) {
            const float off = angleBetween(angle, streak.angle);
            cover = std::max(0.f, 1.f - off / halfWidth);
        } else {
            // The wedges sit 0.6 half widths to either side and reach 0.35 from their own middle,
            // so they cover 0.25 to 0.95 on each side and leave a gap between them.
            for (const float side : {-0.6f, 0.6f}) {
                const float off = angleBetween(angle, streak.angle + side * halfWidth);
                cover = std::max(cover, std::max(0.f, 1.f - off / (halfWidth * 0.35f)));
            }
        }
        return cover * (1.f - along);
    }
    case 4: // ellipse: a soft blob along the streak
    case 3: { // split ellipse: its rim
        const float dx = std::cos(streak.angle);
        const float dy = std::sin(streak.angle);
        // With the centre at 0.55 and a half axis of 0.45, the ellipse spans 0.1 to 1.0 of the
        // streak's length.
        const float centre = length * 0.55f;
        const float major = length * 0.45f;
        const float minor = std::max(length * thickness * 0.5f, 0.005f);
        // The point in the streak's own frame: along its direction, counted from the ellipse's
        // centre, and at right angles to it.
        const float parallel = x * dx + y * dy - centre;
        const float across = -x * dy + y * dx;
        const float e = (parallel * parallel) / (major * major) + (across * across) / (minor * minor);
        if (e >= 1.f)
            return 0.f;
        along = std::clamp((parallel + centre) / length, 0.f, 1.f);
        if (layer.type == 4)
            return 1.f - e;
        // Brightest where the root of e is 0.8, fading to nothing at 0.6 and at 1.0; at 0.9 the
        // cover is one half.
        return std::max(0.f, 1.f - std::fabs(std::sqrt(e) - 0.8f) / 0.2f);
    }
    // Unknown types draw no streaks, though their glow still shows because the caller skips type 0
    // alone.
    default:
        return 0.f;
    }
    (void)distance;
}

void flareFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const Parameters* parameters = bindings.bytes<Parameters>(MNLenseFlareShaders::kFragmentParameters);
    const float* alphaPointer = bindings.bytes<float>(kFragmentAlpha);
    const float alpha = alphaPointer ? *alphaPointer : 1.f;
    // The furthest end of any slice, not the sum of the counts: a layer starting at 10 with 5
    // streaks needs 15 entries. Negative values count as 0.
    std::size_t streakCount = 0;
    if (parameters)
        for (const Layer& layer : parameters->layers)
            streakCount = std::max(streakCount, std::size_t(std::max(0, layer.firstStreakIndex)) +
                                                    std::size_t(std::max(0, layer.streakCount)));
    const Streak* streaks =
        streakCount ? bindings.bytes<Streak>(MNLenseFlareShaders::kFragmentStreaks, streakCount) : nullptr;
    float u = span.varyingCount >= 2 ? span.varyings[0] : 0.f;
    float v = span.varyingCount >= 2 ? span.varyings[1] : 0.f;
    for (int i = 0; i < span.count; ++i) {
        float* o = rgba + 4 * i;
        o[0] = o[1] = o[2] = o[3] = 0.f;
        if (parameters) {
            const float x = (u - 0.5f) * 2.f;
            const float y = (0.5f - v) * 2.f;
            const float distance = std::sqrt(x * x + y * y);
            float angle = std::atan2(y, x);
            if (angle < 0)
                angle += kTwoPi;
            for (const Layer& layer : parameters->layers) {
                if (layer.type == 0)
                    continue;
                float color[4];
                const float glowRadius = std::max(layer.radius * layer.glowSize, 1e-4f);
                if (layer.glowAlpha > 0 && distance < glowRadius) {
                    const float g = distance / glowRadius;
                    gradient(layer, g, color);
                    // The square makes the glow fall off quickly: halfway out a quarter is left.
                    const float a = color[3] * layer.glowAlpha * (1 - g) * (1 - g);
                    for (int k = 0; k < 3; ++k)
                        o[k] += color[k] * a;
                    o[3] += a;
                }
                // A negative first index was counted as 0 above, so it must be turned away here
                // before it is used to address the buffer.
                if (!streaks || layer.streakAlpha <= 0 || layer.streakCount <= 0 || layer.firstStreakIndex < 0)
                    continue;
                for (std::int32_t s = 0; s < layer.streakCount; ++s) {
                    float along = 0.f;
                    const float cover =
                        streakCoverage(layer, streaks[layer.firstStreakIndex + s], x, y, distance, angle, along);
                    if (cover <= 0.f)
                        continue;
                    gradient(layer, along, color);
                    const float a = color[3] * layer.streakAlpha * cover;
                    for (int k = 0; k < 3; ++k)
                        o[k] += color[k] * a;
                    o[3] += a;
                }
            }
            // Light adds up; the result stays a premultiplied colour.
            o[3] = MNMetalDrawingShaderSupport::clamp01(o[3] * alpha);
            // Alpha is limited first and then caps the colour: sums of 1.4 alpha and 1.3 red both
            // end at 1.
            for (int k = 0; k < 3; ++k)
                o[k] = std::min(o[k] * alpha, o[3]);
        }
        if (span.varyingCount >= 2) {
            u += span.varyingStepX[0];
            v += span.varyingStepX[1];
        }
    }
}

} // namespace

void MNLenseFlareShaders::registerInDefaultLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& library = platform::gpu::Library::defaultLibrary();
        library.addFunction(platform::gpu::Function::makeVertex(kVertexFunctionName, 2, squareVertex));
        MNMetalDrawingShaderSupport::addFragmentPair(library, kFragmentFunctionBaseName, flareFragment, false);
    });
}
