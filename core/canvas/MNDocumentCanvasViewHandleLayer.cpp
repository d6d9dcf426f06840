/*
 * Draws canvas handles as small vector shapes and answers hits on them. The handle's type selects
 * an outline, a bar or a colour swatch; the paths for the current type and pixel size are built on
 * demand and kept, and plain outlines are also shared between layers through the drawing context
 * provider. Shapes are laid out in pixels, which here means the frame size times the canvas zoom,
 * and drawing divides by the zoom again. A handle whose position is not valid is neither drawn nor
 * hit.
 */
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNColor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>

namespace {

using Handle = MNDocumentCanvasViewHandle;

// The numbers become part of the shared cache key, so two shapes with the same number would be
// taken for each other.
enum class SharedShape : std::uint64_t
{
    Circle = 1,
    Square = 2,
    CurvedArrow = 3,
    StraightArrow = 4
};

// One outline kind: its shape, the inset of the shape's rectangle, its line width and colour.
struct OutlineStyle
{
    SharedShape shape;
    double inset;
    double lineWidth;
    // A pointer to the getter, not a colour: the colour is looked up at each draw, so kept paths
    // need no rebuild when it changes.
    platform::Color (MNAppearanceHelper::*color)() const;
};

// Bars, swatches and unknown types have no outline style. Both pathsForKind and the draw method
// branch on this answer, which is why the draw can rely on a first path being there.
std::optional<OutlineStyle> outlineStyleForType(std::int32_t type)
{
    switch (type) {
    case Handle::TypePoint:
    case Handle::TypeCorner:
        // The inset leaves room for the stroke. In a 12 pixel square the circle spans 2 to 10, and
        // its 2 pixel line covers 1 to 11, which leaves a pixel free at each edge.
        return OutlineStyle{SharedShape::Circle, 2, 2, &MNAppearanceHelper::normalHandleColor};
    case Handle::TypeSide:
        return OutlineStyle{SharedShape::Circle, 1.5, 1.5, &MNAppearanceHelper::secondaryHandleColor};
    case Handle::TypeSubpathStart:
        return OutlineStyle{SharedShape::Circle, 1.5, 2, &MNAppearanceHelper::emphasizedHandleColor};
    case Handle::TypePathPoint:
        return OutlineStyle{SharedShape::Circle, 1.5, 2, &MNAppearanceHelper::normalHandleColor};
    case Handle::TypeControlPoint:
        return OutlineStyle{SharedShape::Square, 1, 1, &MNAppearanceHelper::secondaryHandleColor};
    case Handle::TypeRotate:
        return OutlineStyle{SharedShape::CurvedArrow, 2, 1.5, &MNAppearanceHelper::normalHandleColor};
    case Handle::TypeSize:
        return OutlineStyle{SharedShape::StraightArrow, 2, 1.5, &MNAppearanceHelper::normalHandleColor};
    default:
        return std::nullopt;
    }
}

// The fill marker is drawn like a swatch, but hit testing gives it the ordinary test of the base
// class.
bool isSwatch(std::int32_t type)
{
    return type == Handle::TypeColorSwatch || type == Handle::TypeColorSwatchWithTick ||
           type == Handle::TypeFillMarker;
}

// A shape given in pixels, kept at the detail factor.
std::shared_ptr<MNPathDescriptor> descriptor(const platform::Path& path, bool stroked, double lineWidth)
{
    constexpr double k = MNDocumentCanvasViewHandleLayer::kShapeDetailFactor;
    const platform::AffineTransform detail = platform::transformMakeScale(k, k);
    auto made = MNPathDescriptor::create(path.copyByTransforming(detail));
    if (stroked) {
        made->setPathMode(MNPathDescriptor::kPathModeStroke);
        // The line width grows with the path, because drawing scales both down by the same factor;
        // a width of 2 then comes out as 2 pixels. Stroke mode lets the draw method use the same
        // fill call for outlines and solid shapes.
        made->setStrokeLineWidth(static_cast<float>(lineWidth * k));
    }
    return made;
}

platform::Path outlinePath(SharedShape shape, const platform::Rect& r, double h)
{
    const double x = r.origin.x, y = r.origin.y, w = r.size.width;
    platform::MutablePath path;
    switch (shape) {
    case SharedShape::Circle:
        return platform::Path::fromEllipseInRect(r);
    case SharedShape::Square:
        return platform::Path::fromRect(r);
    case SharedShape::StraightArrow: {
        // h is the full pixel height, not that of the inset rectangle; the inset is equal on both
        // sides, so this is the middle of both.
        const double m = h / 2;
        // A double arrow with heads 5 long and 10 high on a shaft 3 thick. With x = 2 and w = 16
        // the left head ends at 7 and the right one starts at 13.
        const platform::Point points[] = {
            {x, m},     {x + 5, m - 5},     {x + 5, m - 1.5},     {x + w - 5, m - 1.5}, {x + w - 5, m - 5},
            {x + w, m}, {x + w - 5, m + 5}, {x + w - 5, m + 1.5}, {x + 5, m + 1.5},     {x + 5, m + 5}};
        path.addLines(points, std::size(points));
        path.close();
        break;
    }
    case SharedShape::CurvedArrow: {
        const double rh = r.size.height;
        // The outline runs round the left head, along the outer curve, round the right head and
        // back along the inner curve. Each head is 8 wide and 5 deep, and the band between them is
        // 3 wide where it meets them.
        path.moveTo({x + 5.5, y + 5});
        path.lineTo({x + 8, y + 5});
        path.lineTo({x + 4, y});
        path.lineTo({x, y + 5});
        path.lineTo({x + 2.5, y + 5});
        path.cubicTo({x + 2.5, y + rh}, {x + w - 2.5, y + rh}, {x + w - 2.5, y + 5});
        path.lineTo({x + w, y + 5});
        path.lineTo({x + w - 4, y});
        path.lineTo({x + w - 8, y + 5});
        path.lineTo({x + w - 5.5, y + 5});
        // A cubic with both control points at one depth reaches three quarters of that depth.
        // Lifting the inner controls by 3.75 therefore makes the band about 2.8 thick in the
        // middle, close to the 3 at its ends.
        path.cubicTo({x + w - 5.5, y + rh - 3.75}, {x + 5.5, y + rh - 3.75}, {x + 5.5, y + 5});
        path.close();
        break;
    }
    }
    return path.path();
}

// Key of a shared outline in the provider's cache: a tag, the shape and the size, inset and line
// width in quarter pixels. None when a value does not fit, and the shape stays with the layer.
std::optional<std::uint64_t> sharedShapeKey(SharedShape shape, platform::Size pixels, double inset,
                                            double lineWidth)
{
    auto quarters = [](double v, std::uint64_t limit) -> std::optional<std::uint64_t> {
        // Sizes from pixelSize are whole and the styles use steps of a half, so rounding to
        // quarters does not merge different shapes; 1.5 becomes 6.
        const double q = std::round(v * 4);
        // Written as a negated comparison so that NaN fails too, along with negative values. The
        // limit itself is excluded, so the largest size that fits is 4095 quarters, or 1023.75
        // pixels.
        if (!(q >= 0) || q >= static_cast<double>(limit))
            return std::nullopt;
        return static_cast<std::uint64_t>(q);
    };
    const auto w = quarters(pixels.width, 1u << 12), h = quarters(pixels.height, 1u << 12);
    const auto i = quarters(inset, 1u << 6), l = quarters(lineWidth, 1u << 6);
    if (!w || !h || !i || !l)
        return std::nullopt;
    constexpr std::uint64_t kTag = 0x4D48; // handle outlines
    // Width and height take 12 bits each, inset and line width 6 each, which matches the limits
    // above, so no field runs into its neighbour. The shape starts at bit 40, and the lowest four
    // bits stay zero.
    return (kTag << 48) | (static_cast<std::uint64_t>(shape) << 40) | (*w << 28) | (*h << 16) | (*i << 10) |
           (*l << 4);
}

// Accepts a plain colour value, an MNColor, or an object that answers the key "platformColor"; for
// other values there is no colour.
std::optional<platform::Color> colorOf(const platform::Value& value)
{
    if (const auto* color = value.asColor())
        return *color;
    if (const auto object = value.asObject()) {
        if (const auto color = std::dynamic_pointer_cast<MNColor>(object))
            return color->platformColor();
        if (object->respondsToKey("platformColor")) {
            // The answer is a value of its own: the colour is read while it lives.
            const platform::Value answer = object->valueForKey("platformColor");
            if (const auto* color = answer.asColor())
                return *color;
        }
    }
    return std::nullopt;
}

// The swatch colour: "platformColor" of a dictionary in either user-data slot first, then a
// colour the first or the second slot stands for.
std::optional<platform::Color> swatchColorOf(const Handle& handle)
{
    for (const auto* value : {&handle.userData(), &handle.userData2()}) {
        // The first dictionary found decides. If its entry gives no colour, the result is nullopt
        // and the other slot is not tried.
        if (value->asDictionary())
            return colorOf(value->at("platformColor"));
    }
    if (auto color = colorOf(handle.userData()))
        return color;
    return colorOf(handle.userData2());
}

} // namespace

const platform::ClassInfo& MNDocumentCanvasViewHandleLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewHandleLayer>(
            "MNDocumentCanvasViewHandleLayer", MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewHandleLayer::initWithView(std::shared_ptr<MNAcceleratedContextView> view)
{
    MNAcceleratedContextViewBaseLayer::initWithView(std::move(view));
    m_cachedPathDescriptors.clear();
    // The value also used for having no handle; with the list emptied, the next request for paths
    // builds them anew.
    m_cachedHandleType = -1;
    m_cachedBoundsSize = platform::Size();
}

void MNDocumentCanvasViewHandleLayer::teardown()
{
    m_handle = nullptr;
    m_cachedPathDescriptors.clear();
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewHandleLayer::setPositionIsValid(bool valid)
{
    if (valid == m_positionIsValid)
        return;
    m_positionIsValid = valid;
    // The draw paints nothing while the position is invalid, so a redraw is needed both to remove
    // the shape and to bring it back.
    requestRedisplay();
}

std::shared_ptr<MNImageDescriptor> MNDocumentCanvasViewHandleLayer::checkerboardImageDescriptor()
{
    static std::once_flag once;
    static std::shared_ptr<MNImageDescriptor> image;
    // Loaded once for the whole process, even if several threads ask at the same time. A failed
    // load is not tried again: later calls return null, and swatches are drawn without the
    // pattern.
    std::call_once(once, [] {
        const platform::Image png = HVImageHelper::createImageRefFromPNGNamed("GradientHandleCheckerboard");
        if (!png.isNull())
            image = MNImageDescriptor::initWithCGImageRef(png);
    });
    return image;
}

double MNDocumentCanvasViewHandleLayer::zoomFactor() const
{
    const auto* canvas = m_handle ? m_handle->canvas() : nullptr;
    const double zoom = canvas ? canvas->zoomFactor() : 1.0;
    // Callers divide by this value, so a zoom that is zero, negative or not finite counts as 1, as
    // does a missing handle or canvas.
    return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
}

platform::Size MNDocumentCanvasViewHandleLayer::pixelSize() const
{
    const double z = zoomFactor();
    // Whole pixels keep the path cache steady under tiny zoom changes. The step through float
    // absorbs small rounding errors: 12.4999999999 becomes 12.5 and rounds to 13, as an exact half
    // would.
    return platform::Size(std::round(static_cast<float>(frame().size.width * z)),
                          std::round(static_cast<float>(frame().size.height * z)));
}

platform::Rect MNDocumentCanvasViewHandleLayer::swatchRectForPixelHeight(double height)
{
    // The swatch is a fifth of the height, rounded up, and sits at the left, about the vertical
    // middle. For a height of 42 the side is 9 and the offset 4, which gives a square from (1, 17)
    // to (10, 26).
    const double d = std::ceil(0.2 * height);
    const double n = std::trunc(d / 2);
    return platform::Rect(1, height / 2 - n, d, d);
}

const std::vector<std::shared_ptr<MNPathDescriptor>>&
MNDocumentCanvasViewHandleLayer::pathsForKind(std::int32_t type, platform::Size P)
{
    // Only one type and size is kept at a time. The returned reference is to this list, so a later
    // call with another type or size changes what it refers to.
    if (type != m_cachedHandleType || !(P == m_cachedBoundsSize)) {
        m_cachedPathDescriptors.clear();
        m_cachedHandleType = type;
        m_cachedBoundsSize = P;
    }
    if (!m_cachedPathDescriptors.empty())
        return m_cachedPathDescriptors;

    if (const auto style = outlineStyleForType(type)) {
        const platform::Rect r =
            platform::rectInset(platform::Rect(0, 0, P.width, P.height), style->inset, style->inset);
        const auto key = sharedShapeKey(style->shape, P, style->inset, style->lineWidth);
        const auto& provider = view() ? view()->drawingContextProvider() : nullptr;
        std::shared_ptr<MNPathDescriptor> shape;
        // Without a provider, or with values too large for a key, the shape is built for this
        // layer alone.
        if (provider && key)
            shape = provider->cachedObjectForKey<MNPathDescriptor>(*key);
        if (!shape) {
            // A shared shape is never changed after it is made: its settings are part of its key.
            shape = descriptor(outlinePath(style->shape, r, P.height), true, style->lineWidth);
            if (provider && key)
                provider->setCachedObjectForKey(shape, *key);
        }
        m_cachedPathDescriptors.push_back(shape);
    } else if (type == Handle::TypeBarStart || type == Handle::TypeBar) {
        platform::MutablePath bar;
        // For a size of 40 by 20 the bar starts at (2, 8) and is 36 by 4. Its radius of 2 is half
        // the height, so the ends are round.
        bar.addRoundedRect(platform::Rect(2, P.height / 2 - 2, P.width - 4, 4), 2, 2);
        // The pointer: a small wedge off the bar's middle.
        bar.moveTo({P.width / 2, P.height / 2 + 6});
        // The base of the wedge lies on the bar's edge, so the two touch: for a height of 20 both
        // are at 12, and the tip is at 16.
        bar.lineTo({P.width / 2 - 3, P.height / 2 + 2});
        bar.lineTo({P.width / 2 + 3, P.height / 2 + 2});
        bar.close();
        m_cachedPathDescriptors.push_back(descriptor(bar.path(), false, 0));
    } else if (isSwatch(type)) {
        platform::MutablePath stem;
        stem.moveTo({2, P.height / 2});
        stem.lineTo({P.width / 2, P.height / 2});
        // The tick is a 2 pixel line across the end of the stem.
        if (type == Handle::TypeColorSwatchWithTick) {
            stem.moveTo({P.width / 2, P.height / 2 - 1});
            stem.lineTo({P.width / 2, P.height / 2 + 1});
        }
        const platform::Rect c = swatchRectForPixelHeight(P.height);
        const platform::Rect inner = platform::rectInset(c, 1, 1);
        // The draw method picks these by position, so order and count must stay in step with it:
        // the stem, the filled disc, the wide and narrow ring of an unselected swatch, then the
        // same pair for a selected one.
        m_cachedPathDescriptors = {
            descriptor(stem.path(), true, 1),
            descriptor(platform::Path::fromEllipseInRect(c), false, 0),
            descriptor(platform::Path::fromEllipseInRect(inner), true, 3),
            descriptor(platform::Path::fromEllipseInRect(inner), true, 1),
            descriptor(platform::Path::fromEllipseInRect(c), true, 4),
            descriptor(platform::Path::fromEllipseInRect(c), true, 2),
        };
    }
    return m_cachedPathDescriptors;
}

void MNDocumentCanvasViewHandleLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                           const platform::Rect&)
{
    if (!context || !m_handle || !m_positionIsValid)
        return;
    const double z = zoomFactor();
    const platform::Size P = pixelSize();
    const std::int32_t type = m_handle->type();
    const auto& paths = pathsForKind(type, P);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();

    const platform::AffineTransform saved = context->transform();
    // Two nested units on top of the layer's own: pixels, where a zoom of 2 makes one pixel half a
    // layer unit, and the enlarged units in which the paths are stored.
    const platform::AffineTransform inPixels = platform::transformScale(saved, 1 / z, 1 / z);
    const platform::AffineTransform inShapeUnits =
        platform::transformScale(inPixels, 1 / kShapeDetailFactor, 1 / kShapeDetailFactor);
    context->setTransform(inPixels);

    if (m_handle->showRelatedPositionConnection()) {
        const platform::Point position = m_handle->position();
        const platform::Point related = m_handle->relatedPosition();
        // The distance to the related position, brought to pixels: 10 units apart at zoom 2 gives
        // 20.
        platform::Point d(z * (related.x - position.x), z * (related.y - position.y));
        const float rotation = m_handle->rotation();
        if (rotation != 0 && std::isfinite(rotation)) {
            const double a = rotation * std::numbers::pi / 180.0;
            // The offset is turned by the handle's rotation, given in degrees: (10, 0) at 90
            // degrees becomes (0, 10).
            d = platform::Point(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
        }
        // A position that is not finite drops only the connecting line; the handle itself is still
        // drawn.
        if (std::isfinite(d.x) && std::isfinite(d.y)) {
            const platform::Point centre(P.width / 2, P.height / 2);
            context
                ->strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                    centre, platform::Point(centre.x + d.x, centre.y + d.y), 1,
                    appearance->normalHandleColor(), 1, 0);
        }
    }

    // The connecting line starts at the centre of the handle, so it is drawn first and the shape
    // comes out on top of it.
    context->setTransform(inShapeUnits);
    if (const auto style = outlineStyleForType(type)) {
        // Selection replaces the colour of the style, so selected outlines of different types look
        // alike in colour. Bars keep the normal colour either way.
        const platform::Color color =
            m_handle->isSelected() ? appearance->selectedHandleColor() : ((*appearance).*(style->color))();
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(paths.front(), color, 1,
                                                                                     0);
    } else if (type == Handle::TypeBarStart || type == Handle::TypeBar) {
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            paths.front(), appearance->normalHandleColor(), 1, 0);
    } else if (isSwatch(type) && paths.size() == 6) {
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            paths[0], appearance->normalHandleColor(), 1, 0);
        if (const auto checkerboard = checkerboardImageDescriptor()) {
            // The clip path is stored in enlarged units but the image rectangle is in pixels, so
            // the clip is set first, the transform switched for the image and switched back
            // afterwards. The clip must be removed again, or the rings, which reach beyond the
            // disc, would be cut off.
            context->addClipToPath(paths[1]);
            context->setTransform(inPixels);
            context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
                checkerboard, swatchRectForPixelHeight(P.height), 0, 1, true);
            context->setTransform(inShapeUnits);
            context->removeLastClip();
        }
        // Painted over the checkerboard, which shows through a translucent colour and stays bare
        // when the handle supplies none.
        if (const auto color = swatchColorOf(*m_handle))
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(paths[1], *color, 1,
                                                                                         0);
        const bool selected = m_handle->isSelected();
        // The wide ring comes first and the narrow one over its middle, which leaves the border
        // colour visible on both sides: 1 pixel each for widths 3 and 1. The selected pair is 1
        // pixel wider and runs along the disc's edge instead of 1 pixel inside it.
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            paths[selected ? 4 : 2], appearance->coloredHandleBorderColor(), 1, 0);
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            paths[selected ? 5 : 3], appearance->coloredHandleBorderContrastColor(), 1, 0);
    }
    // The caller's transform is put back, since the context is used further after this layer.
    context->setTransform(saved);
}

bool MNDocumentCanvasViewHandleLayer::hitTestForLocalPointInBounds(platform::Point point) const
{
    if (!m_positionIsValid)
        return false;
    // Without a handle the type matches no swatch, and the test of the base class decides.
    const std::int32_t type = m_handle ? m_handle->type() : -1;
    if (type == Handle::TypeColorSwatch || type == Handle::TypeColorSwatchWithTick) {
        // Only the swatch answers, with a little slack; the stem lets presses through.
        const double z = zoomFactor();
        const platform::Rect c = swatchRectForPixelHeight(pixelSize().height);
        const platform::Rect inLayer(c.origin.x / z, c.origin.y / z, c.size.width / z, c.size.height / z);
        // The slack is 4 pixels at whatever zoom, so 2 layer units at zoom 2. A swatch from pixel
        // 1 to 9 answers from -3 to 13, edges included.
        const platform::Rect grown = platform::rectInset(inLayer, -4 / z, -4 / z);
        return point.x >= grown.origin.x && point.y >= grown.origin.y &&
               point.x <= grown.origin.x + grown.size.width && point.y <= grown.origin.y + grown.size.height;
    }
    return MNAcceleratedContextViewBaseLayer::hitTestForLocalPointInBounds(point);
}

void MNDocumentCanvasViewHandleLayer::layOutForHandle(const platform::AffineTransform& transform, bool positionIsValid,
                                                      const platform::Rect& frame, bool drawsBeyondFrame)
{
    // An unchanged transform is not set again.
    if (!(additionalTransform() == transform))
        setAdditionalTransform(transform);
    setPositionIsValid(positionIsValid);
    // While the position is invalid the last good frame stays; the layer ignores draws and hits
    // until a valid one arrives.
    if (positionIsValid)
        setFrame(frame);
    setDrawsContentBeyondBoundsOfLayer(drawsBeyondFrame);
}

void MNDocumentCanvasViewHandleLayer::detachFromHandle()
{
    // The handle goes first, so a draw during the removal finds none. The layer leaves its parent
    // before teardown, while the state of the base class is still in place.
    m_handle = nullptr;
    removeFromSuperLayer();
    teardown();
}
