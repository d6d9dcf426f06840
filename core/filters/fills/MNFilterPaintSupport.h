#pragma once

// What the painting filters (fills and borders) share about their paint parameters: telling the
// style its users must render again, reporting a replaced paint object, linking a gradient to the
// filter and the palette, suggestions made from the palette, and the answers the on-canvas
// gradient editor asks of the filter that owns a gradient.

#include "core/model/MNBaseFilter.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class MNColor;
class MNGradient;
class MNGradientDelegate;

class MNFilterPaintSupport {
public:
    // A number for a new painting filter, never given twice in the process (names of what the
    // filter writes, keys of its pending conversions).
    static std::uint64_t newSerialNumber();
    // Tells the filter's style that its users must render again.
    static void markUsersDirty(const MNBaseFilter& filter);
    // The paint-object setter's reports and link moves under `key`: the old object's removal and
    // the new one's addition as a collection change, `detach` and `attach` run in between. Undo
    // registration and dirty marking stay with the caller.
    static void replacePaintObjectForKeyWithReports(MNBaseFilter& filter, std::string_view key,
                                                    const std::shared_ptr<platform::Object>& old,
                                                    const std::shared_ptr<platform::Object>& replacement,
                                                    const std::function<void()>& detach, const std::function<void()>& attach);
    // Makes the filter the gradient's delegate and change-reporting owner; with `joinPalette`,
    // the gradient's colours join the palette of the style's canvas (never while a document is
    // read: the archive holds that relation and the style may be incomplete).
    static void adoptGradient(MNBaseFilter& filter, const std::shared_ptr<MNGradient>& gradient,
                              const std::shared_ptr<MNGradientDelegate>& delegate, bool joinPalette);
    static void releaseGradient(const std::shared_ptr<MNGradient>& gradient, const std::shared_ptr<MNGradientDelegate>& delegate);

    // A filter per palette colour that `accept` takes, in order of usage, made by `make`, up to
    // the maximum.
    static MNBaseFilter::FilterList suggestionsFromPaletteColorsOfContainer(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum,
        const std::function<bool(const MNColor&)>& accept,
        const std::function<std::shared_ptr<MNBaseFilter>(const std::shared_ptr<MNColor>&)>& make);
    // Gradient suggestions skip transparent colours and colours dark in every channel (none
    // above 0.2).
    static bool acceptsColorForGradientSuggestion(const MNColor& color);
    // A suggested linear gradient: the first step the colour at 0.6 of its brightness (its own
    // alpha), the second step the colour.
    static void colorLinearGradientForSuggestion(MNGradient& gradient, const std::shared_ptr<MNColor>& color);

    // --- What gradient owners answer the editor
    // The rectangle relative points refer to: the object's local mask rect when the filter aligns
    // with its transform, else its canvas mask rect; the zero rect without an object.
    static platform::Rect relativeGeometryRectForObject(const MNBaseFilter& filter, const std::shared_ptr<MNBaseObject>& object);
    // The alignment transform when aligned, else the identity; all zeros without an object.
    static platform::AffineTransform relativeGeometryTransformForObject(const MNBaseFilter& filter,
                                                                        const std::shared_ptr<MNBaseObject>& object);
    // The object of the style to edit for the canvas's selection; none outside a style.
    static std::shared_ptr<MNBaseObject> representativeObjectOfStyleForSelectedObjects(const MNBaseFilter& filter,
                                                                                      const MNBaseObjectList& selected);
    // Whether the filter is still one of its style's filters.
    static bool isStillInItsStyle(const MNBaseFilter& filter);
};
