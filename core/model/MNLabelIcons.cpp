/*
 * Draws label swatches and caches them per label behind one mutex. Requests go through entryFor,
 * which drops entries of dead labels and starts an entry anew when its label or generation no
 * longer matches. newLabelIcon fills the drawn image of an entry, and labelIconPlatformImage
 * builds the platform image from it. The "no label" swatch bypasses the cache.
 */
#include "core/model/MNLabelIcons.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNLabel.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace {

// Spans 1 to 31 on both axes, which leaves a margin of one unit inside the 32 by 32 canvas.
constexpr platform::Rect kSwatchRect(1, 1, 30, 30);

// The weak pointer lets a label die while its icon is cached; the generation tells which state of
// the label the images were made for.
struct CachedIcon {
    std::weak_ptr<MNLabel> label;
    std::uint64_t generation = 0;
    platform::Image icon;
    PlatformImage platformImage;
};

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// By the label's serial number; entries of labels that died are dropped on the next request.
std::map<std::int64_t, CachedIcon>& cache()
{
    static std::map<std::int64_t, CachedIcon> entries;
    return entries;
}

// The caller must hold cacheMutex() for as long as it uses the returned reference, since another
// request or an invalidation may erase the entry.
CachedIcon& entryFor(const std::shared_ptr<MNLabel>& label)
{
    auto& entries = cache();
    std::erase_if(entries, [](const auto& entry) { return entry.second.label.expired(); });
    CachedIcon& entry = entries[label->serialNumber()];
    // A freshly created entry has an empty weak pointer, so it takes this branch too and is bound
    // to the label here.
    if (entry.label.lock() != label || entry.generation != label->iconCacheGeneration()) {
        entry = CachedIcon();
        entry.label = label;
        entry.generation = label->iconCacheGeneration();
    }
    return entry;
}

platform::Image drawLabelIcon(const platform::Color& color)
{
    auto context = HVContextHelper::beginCGContextWithSize(MNLabelIcons::labelDefaultSize);
    if (!context)
        return platform::Image();
    HVContextHelper::beginPlattformContextWithCGContext(context.get());
    context->setFillColor(color);
    context->fillEllipseInRect(kSwatchRect);
    context->setStrokeColor(platform::Color::rgb(0, 0, 0, 0.25));
    context->setLineWidth(1.0);
    // The inset of half a unit puts the one-unit stroke between 1 and 2 on the left and between 30
    // and 31 on the right, so its outer edge meets that of the fill.
    context->strokePath(platform::Path::fromEllipseInRect(platform::Rect(1.5, 1.5, 29, 29)));
    HVContextHelper::endPlattformContextWithCGContext(context.get());
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

} // namespace

platform::Image MNLabelIcons::newLabelIcon(const std::shared_ptr<MNLabel>& label)
{
    if (!label)
        return platform::Image();
    std::lock_guard lock(cacheMutex());
    CachedIcon& entry = entryFor(label);
    // If drawing fails the entry keeps a null icon, so the next request tries again. A label
    // without a colour gets a clear fill and shows just its outline.
    if (entry.icon.isNull())
        entry.icon = drawLabelIcon(label->platformColor().value_or(platform::Color::clear()));
    return entry.icon;
}

PlatformImage MNLabelIcons::labelIconPlatformImage(const std::shared_ptr<MNLabel>& label)
{
    if (!label)
        return PlatformImage();
    // Must run before the lock below is taken: newLabelIcon locks the same mutex, which is not
    // recursive.
    const platform::Image icon = newLabelIcon(label);
    if (icon.isNull())
        return PlatformImage();
    std::lock_guard lock(cacheMutex());
    // Looked up again because the mutex was free in between and the entry may have been cleared.
    CachedIcon& entry = entryFor(label);
    if (entry.platformImage.isNull()) {
        entry.platformImage = HVImageHelper::platformImageFromCGImage(icon);
        entry.icon = platform::Image(); // the platform image keeps the pixels
    }
    return entry.platformImage;
}

platform::Image MNLabelIcons::newNoLabelIcon()
{
    auto context = HVContextHelper::beginCGContextWithSize(labelDefaultSize);
    if (!context)
        return platform::Image();
    HVContextHelper::beginPlattformContextWithCGContext(context.get());
    context->setStrokeColor(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    context->setLineWidth(1.0);
    context->setLineDash(0.0, {4.0, 4.0});
    context->strokePath(platform::Path::fromEllipseInRect(kSwatchRect));
    HVContextHelper::endPlattformContextWithCGContext(context.get());
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

PlatformImage MNLabelIcons::noLabelIconPlatformImage()
{
    return HVImageHelper::platformImageFromCGImage(newNoLabelIcon());
}

void MNLabelIcons::invalidateAllIconCaches()
{
    std::lock_guard lock(cacheMutex());
    cache().clear();
}
