/*
 * Ties an element of a freeform gradient to that gradient, swaps the colour handles it owns and
 * draws its round icon. Undo manager, change manager and timeline group are looked up through
 * owningGradient() on every call, so an element without a gradient gets null for all three and its
 * changes go unrecorded. A handle swap ends by dropping the cached icon and telling the gradient;
 * the next icon request then draws afresh from colorsForIcon().
 */
#include "core/paint/MNFreeformGradientBaseElement.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGradientsHelper.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "core/paint/MNFreeformGradient.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

const platform::ClassInfo& MNFreeformGradientBaseElement::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientBaseElement>("MNFreeformGradientBaseElement",
                                                              MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientBaseElement)

std::string MNFreeformGradientBaseElement::localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

void MNFreeformGradientBaseElement::teardown()
{
    invalidateCachedIcon();
    MNTimelineAnimateableObject::teardown();
}

std::shared_ptr<MNObjectsChangeManager> MNFreeformGradientBaseElement::changeManager() const
{
    auto gradient = owningGradient();
    return gradient ? gradient->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNFreeformGradientBaseElement::undoManager() const
{
    auto gradient = owningGradient();
    return gradient ? gradient->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNFreeformGradientBaseElement::objectToGroupByInTimeline()
{
    auto gradient = owningGradient();
    return gradient ? gradient->objectToGroupByInTimeline() : nullptr;
}

void MNFreeformGradientBaseElement::elementDidChange()
{
    if (auto gradient = owningGradient())
        gradient->gradientDidChange();
}

void MNFreeformGradientBaseElement::replaceColorHandle(std::shared_ptr<MNColorHandle>& slot,
                                                        const std::shared_ptr<MNColorHandle>& handle)
{
    // Going on with the same handle would record an undo step that changes nothing.
    if (handle == slot)
        return;
    // The closure holds the slot by reference, so callers must pass a field of this element, not a
    // local variable. The old handle is captured by value before the slot changes, and undo runs
    // through this same method, so palette and delegate links follow.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [&slot, old = slot](MNFreeformGradientBaseElement& e) { e.replaceColorHandle(slot, old); });
    // Moving the old handle out keeps it alive for the detaching below, even when no undo step
    // holds it.
    auto previous = std::move(slot);
    slot = handle;
    if (previous) {
        if (auto color = previous->color())
            color->removeColorHandle(previous);
        previous->setDelegate(nullptr);
    }
    if (handle) {
        if (auto color = handle->color())
            color->addColorHandle(handle);
        // The cast gives null for an element whose class is no MNColorHandleDelegate; the handle
        // is then left without a delegate.
        handle->setDelegate(std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this()));
    }
    // Must come before the notice, or a listener asking for the icon would get the old colours.
    invalidateCachedIcon();
    elementDidChange();
}

platform::Image MNFreeformGradientBaseElement::newIconWithSizeWithPadding(platform::Size size, int padding)
{
    if (!m_cachedIcon.isNull())
        return m_cachedIcon;
    const std::vector<platform::Color> colors = colorsForIcon();
    if (colors.empty())
        return platform::Image();
    std::vector<float> locations;
    // A single colour sits in the middle, which also avoids dividing by zero; three colours get 0,
    // 0.5 and 1.
    if (colors.size() == 1)
        locations.push_back(0.5f);
    else
        for (std::size_t i = 0; i < colors.size(); ++i)
            locations.push_back(static_cast<float>(i) / static_cast<float>(colors.size() - 1));
    auto context = HVContextHelper::beginCGContextWithSize(size);
    if (!context)
        return platform::Image();
    HVContextHelper::beginPlattformContextWithCGContext(context.get());
    const double p = padding;
    // For size 20 x 20 and padding 2 the circle is 14 wide at (3, 3), and the gradient below runs
    // from x = 4 to x = 16.
    const platform::Rect circle(p + 1, p + 1, size.width - 2 - 2 * p, size.height - 2 - 2 * p);
    context->saveGState();
    context->clipToPath(platform::Path::fromEllipseInRect(circle));
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(
        platform::Point(circle.origin.x + 1, 1), platform::Point(circle.origin.x + circle.size.width - 1, 1), colors,
        locations, *context);
    context->restoreGState();
    context->setStrokeColor(platform::Color::rgb(0, 0, 0, 0.25));
    context->setLineWidth(1);
    // The half-point inset keeps the outer edge of the 1-wide line on the circle's edge.
    context->strokePath(platform::Path::fromEllipseInRect(
        platform::Rect(circle.origin.x + 0.5, circle.origin.y + 0.5, circle.size.width - 1, circle.size.height - 1)));
    // Has to precede the release, which moves the context away.
    HVContextHelper::endPlattformContextWithCGContext(context.get());
    m_cachedIcon = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
    return m_cachedIcon;
}
