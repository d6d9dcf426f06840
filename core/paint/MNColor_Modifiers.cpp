/*
 * Runs a list of colour modifiers over a single colour or over the pixels of an image. In both
 * cases the modifiers act in list order, each on the result of the one before, and null entries
 * are skipped. The colour method leaves its receiver unchanged and returns another object, while
 * the image method overwrites the pixels in place.
 */
#include "core/paint/MNColor.h"

#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::shared_ptr<MNColor> MNColor::alternateColorByApplyingColorModifiers(const MNColorModifierList& modifiers)
{
    // With an empty list, or only null entries, the receiver itself is returned, so a caller must
    // not take the result for a fresh copy.
    auto current = std::static_pointer_cast<MNColor>(shared_from_this());
    for (const auto& modifier : modifiers) {
        if (!modifier)
            continue;
        double r = current->r(), g = current->g(), b = current->b(), a = current->a();
        modifier->colorModifyRedGreenBlueAlpha(&r, &g, &b, &a);
        auto next = MNColor::create(nullptr, true);
        next->setRAndGAndBAndA(r, g, b, a);
        current = std::move(next);
    }
    return current;
}

namespace {

// Modifiers may push a component outside 0 ... 1; a byte must not wrap around.
double unitInterval(double value)
{
    // Written as a negation so that NaN also ends up as 0.
    if (!(value > 0.0))
        return 0.0;
    return value > 1.0 ? 1.0 : value;
}

} // namespace

void MNColor::alternateImageDescriptorWithColorModifiers(const std::shared_ptr<MNImageDescriptor>& descriptor,
                                                         const MNColorModifierList& modifiers)
{
    // Must come before access begins; from there on a single path leads to the matching end call,
    // even when there is no context. Images that are not 32 bits per pixel are left as they are.
    if (!descriptor || modifiers.empty())
        return;
    platform::GraphicsContext* context = descriptor->beginAccessingCGContext();
    std::uint8_t* bytes = context ? context->data() : nullptr;
    if (bytes && context->bitsPerPixel() == 32) {
        const std::size_t width = static_cast<std::size_t>(context->width());
        const std::size_t height = static_cast<std::size_t>(context->height());
        const std::size_t bytesPerRow = context->bytesPerRow();
        // Each call writes only its own row, so the order of rows does not matter. All rows share
        // the same modifier objects.
        platform::Dispatch::apply(height, [&](std::size_t y) {
            // Steps by the stored row length, because rows may be padded beyond width * 4.
            std::uint8_t* row = bytes + y * bytesPerRow;
            for (std::size_t x = 0; x < width; ++x) {
                std::uint8_t* pixel = row + x * 4;
                double alpha = static_cast<float>(pixel[3]) * 0.003921569f;
                double red = static_cast<float>(pixel[2]) * 0.003921569f;
                double green = static_cast<float>(pixel[1]) * 0.003921569f;
                double blue = static_cast<float>(pixel[0]) * 0.003921569f;
                // The stored colours are multiplied by alpha, and the modifiers expect them
                // undivided by it no longer: red 64 with alpha 128 becomes 0.5. Fully transparent
                // pixels skip the division by zero.
                if (alpha > 0) {
                    red /= alpha;
                    green /= alpha;
                    blue /= alpha;
                }
                for (const auto& modifier : modifiers)
                    if (modifier)
                        modifier->colorModifyRedGreenBlueAlpha(&red, &green, &blue, &alpha);
                // Clamped first, because the colours are multiplied by it again below. Red 1.2
                // with alpha 0.5 is cut to 1 and stored as 127, the same as the alpha byte.
                alpha = unitInterval(alpha);
                pixel[3] = static_cast<std::uint8_t>(alpha * 255.0);
                pixel[2] = static_cast<std::uint8_t>(unitInterval(red) * 255.0 * alpha);
                pixel[1] = static_cast<std::uint8_t>(unitInterval(green) * 255.0 * alpha);
                pixel[0] = static_cast<std::uint8_t>(unitInterval(blue) * 255.0 * alpha);
            }
        });
    }
    descriptor->endAccessingCGContext();
}
