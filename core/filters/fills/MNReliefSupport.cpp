/*
 * Prepares the pictures that relief filters work from and manages the material they are lit with.
 * A rect is snapped to the pass's grid, a context type and a fitting scale are chosen, and the
 * planes are composited into an image; painters then fill a cleared pixel buffer that is wrapped
 * as an image. Failures along this path come out as null images or null buffers. The material slot
 * keeps two pointers to one material, one for the main thread and one behind a lock for renders,
 * and attaching or detaching changes both.
 */
#include "core/filters/fills/MNReliefSupport.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HugePages.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using BasePlane = MNCompositorObjectRepresentationBasePlane;

// --- Geometry and pictures -------------------------------------------------------------------------

platform::Rect MNReliefSupport::alignedRectForCompositor(const platform::Rect& rect, const MNCompositor& compositor)
{
    // The grid is in pixels per point. A span from 10.6 to 20.2 grows to 10 ... 21 when
    // pixel-aligned, but only to 10.5 ... 20.5 at a contents scale of 2.
    const double grid = compositor.renderingMode() == BasePlane::kRenderingModePixelAligned
                            ? 1.0
                            : compositor.contentsScaleToUseForCurrentRenderingPass();
    if (!(grid > 0))
        return rect;
    return MNCompositorBaseObjectRepresentation::snapRectOutwardToPixelsAtScale(rect, grid);
}

std::int32_t MNReliefSupport::compositeContextTypeForCompositor(const MNCompositor& compositor)
{
    // The size limit depends on the type, so `scaleFittingLargestContext` and the composite that
    // follows need the same one.
    return compositor.optimizationMode() == 1 && compositor.renderingMode() != BasePlane::kRenderingModePixelAligned
               ? MNBaseDrawingContext::kTypeAccelerated
               : MNBaseDrawingContext::kTypeCoreGraphics;
}

double MNReliefSupport::scaleFittingLargestContext(const platform::Rect& rect, double scale, std::int32_t contextType)
{
    // The negated comparisons also catch values that are not numbers, and they keep the divisions
    // below away from zero.
    if (!(scale > 0) || !(rect.size.width > 0) || !(rect.size.height > 0))
        return scale;
    // One pixel below the largest side: cairo cannot clip to a mask of the full side, and the
    // heightmaps refuse anything larger.
    platform::Size largest = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(contextType);
    largest = platform::Size(largest.width - 1, largest.height - 1);
    // Narrowing to float before rounding up drops tiny double errors: 100.00000001 counts as 100
    // pixels, not 101.
    const auto pixels = [&](double side, double s) { return double(std::ceil(float(side * s))); };
    const auto tooLarge = [&](double s) {
        return pixels(rect.size.width, s) > largest.width || pixels(rect.size.height, s) > largest.height;
    };
    if (!tooLarge(scale))
        return scale;
    // The tighter side decides and the proportions stay. With a limit of 1000, a 2000 x 500 rect
    // at scale 1 gets min(0.5, 2) = 0.5 and becomes 1000 x 250.
    scale *= std::min(largest.width / (scale * rect.size.width), largest.height / (scale * rect.size.height));
    // Rounding up may still add a pixel.
    if (tooLarge(scale))
        scale *= 1 - 1.0 / std::max(largest.width, largest.height);
    return scale;
}

platform::Image MNReliefSupport::compositeOfPlanesInRectAtScale(MNCompositor& compositor, const PlaneList& planes,
                                                                const platform::Rect& rect, double scale,
                                                                std::int32_t contextType)
{
    // Comes before the checks, so outstanding work is committed even when no picture is made.
    compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    if (!(scale > 0) || planes.empty() || !(rect.size.width > 0) || !(rect.size.height > 0))
        return {};
    auto composite =
        compositor
            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                planes, rect, std::nullopt, scale, contextType);
    if (!composite)
        return {};
    // The image is taken out before the context is torn down; the other order would leave nothing
    // to read.
    platform::Image image = composite->createCGImageRef();
    composite->teardown();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    return image;
}

float MNReliefSupport::numberInRange(float value, float minimum, float maximum)
{
    // `std::clamp` needs values that can be ordered, so one that is not a number is passed through
    // before it.
    return std::isnan(value) ? value : std::clamp(value, minimum, maximum);
}

float MNReliefSupport::decodedNumberInRange(platform::KeyedUnarchiver& coder, std::string_view key, float minimum,
                                            float maximum)
{
    // The zero of an absent key is clamped as well: in a range of 1 to 10 it reads 1.
    return std::clamp(MNFilterParameterSupport::decodedFloat(coder, key), minimum, maximum);
}

std::shared_ptr<std::uint8_t> MNReliefSupport::newClearPixels(int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    // Widened before multiplying, as the byte count of a large picture overflows an int: 40,000 x
    // 40,000 x 4 is 6.4 billion.
    const std::size_t count = std::size_t(width) * std::size_t(height) * 4;
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(count));
    if (!bytes)
        return nullptr;
    // A fresh buffer takes a page fault at the first write to each page, and under a hypervisor
    // faults cost more than the painting: cleared on one thread, a 2,048-pixel square kept the
    // parallel painters waiting most of their time. Huge pages (where the system gives them)
    // take one fault per 2 MiB, and clearing in parallel spreads the rest over the workers.
    platform::adviseHugePages(bytes, count);
    static constexpr std::size_t kClearedPerTask = std::size_t(1) << 20;
    // The task count is rounded up and the last task clears only what remains. A 2,048-pixel
    // square is 16 MiB and takes 16 tasks; 100 x 100 pixels are 40,000 bytes in a single task.
    platform::Dispatch::apply((count + kClearedPerTask - 1) / kClearedPerTask, [bytes, count](std::size_t i) {
        const std::size_t start = i * kClearedPerTask;
        std::memset(bytes + start, 0, std::min(kClearedPerTask, count - start));
    });
    // The memory came from `malloc`, so the pointer needs `free` as its deleter instead of the
    // default `delete`.
    return std::shared_ptr<std::uint8_t>(bytes, [](std::uint8_t* p) { std::free(p); });
}

platform::Image MNReliefSupport::imageTakingPixels(std::shared_ptr<std::uint8_t> pixels, int width, int height,
                                                   platform::ColorSpace colorSpace)
{
    if (!pixels)
        return {};
    platform::ImageFormat format = platform::ImageFormat::bgraPremultiplied();
    // The buffer has four channels, which a grey colour space cannot describe, so grey sources
    // keep the format's own.
    if (colorSpace != platform::ColorSpace::Gray)
        format.colorSpace = colorSpace;
    // Rows are packed without padding, which matches what `newClearPixels` allocates for the same
    // width and height.
    return platform::Image::createWithBytes(width, height, std::size_t(width) * 4, format,
                                            std::shared_ptr<const std::uint8_t>(std::move(pixels)));
}

// --- The material of a filter ----------------------------------------------------------------------

std::shared_ptr<MNShadedMaterial> MNShadedMaterialSlot::renderMaterial() const
{
    // The lock covers only the copying of the pointer. The returned reference keeps the material
    // alive for a render even if it is detached meanwhile.
    std::lock_guard lock(m_renderLock);
    return m_renderMaterial;
}

void MNShadedMaterialSlot::attach(const std::shared_ptr<MNShadedMaterial>& material, MNBaseFilter& owner, bool joinPalette,
                                  std::function<void()> changed)
{
    // The previous material is no longer observed from here on, so its later changes do not reach
    // the new callback. It is not torn down.
    m_observer.remove();
    m_material = material;
    {
        std::lock_guard lock(m_renderLock);
        m_renderMaterial = material;
    }
    // Attaching null empties both pointers and leaves nothing observed.
    if (!material)
        return;
    // Needs an owner already held by a shared pointer, so this cannot be called from the owner's
    // constructor.
    material->setSuperObjectForChangeManager(std::static_pointer_cast<MNTimelineAnimateableObject>(owner.shared_from_this()));
    // An owner that is not on a canvas yet gets no palette here; `ownerDidMoveToObjectsContainer`
    // hands it over later.
    if (joinPalette)
        if (auto container = owner.filterObjectsContainer(); container && container->colorsContainer())
            material->setColorsContainer(container->colorsContainer());
    // Limited to notifications from this material. `disableUpdates` is not consulted here, so
    // `changed` is called whatever that flag says.
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        MNShadedMaterialChangedNotificationName, material.get(),
        [changed = std::move(changed)](const platform::Notification&) {
            if (changed)
                changed();
        });
}

std::shared_ptr<MNShadedMaterial> MNShadedMaterialSlot::detach()
{
    m_observer.remove();
    auto material = std::move(m_material);
    m_material.reset();
    {
        // Renders that start after this get null, while one that already holds the material can
        // finish with it.
        std::lock_guard lock(m_renderLock);
        m_renderMaterial.reset();
    }
    return material;
}

void MNShadedMaterialSlot::ownerDidMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!m_material)
        return;
    // Only the cache goes; the material stays attached and observed, ready for the owner to join a
    // canvas again.
    if (!container) {
        m_material->dropCachedSphereMap();
        return;
    }
    if (container->colorsContainer())
        m_material->setColorsContainer(container->colorsContainer());
}

void MNShadedMaterialSlot::teardown()
{
    // Detached first, so that notifications during the teardown do not reach the owner and new
    // renders cannot pick the material up. A second call finds nothing and does nothing.
    if (auto material = detach())
        material->teardown();
}
