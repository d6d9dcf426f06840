/*
 * Paints a border ring in one colour and keeps that colour in step with the handle it came from.
 * The slot m_color holds both the handle and the components that drawing uses, so a change to the
 * handle shows only after the slot is refreshed, which colorInColorHandleDidChange does before it
 * marks the users dirty. Both painting methods get the colour through renderedColor. Creation,
 * decoding and copying each hand the slot a delegate made from the owning shared pointer, so they
 * have to run on a filter that is already owned by one.
 */
#include "core/filters/fills/MNColorBorderFilter.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

const platform::ClassInfo& MNColorBorderFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorBorderFilter>("MNColorBorderFilter", MNBaseBorderFilter::classInfo())
            .supportsSecureCoding()
            .property("colorHandle", &MNColorBorderFilter::colorHandle, &MNColorBorderFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorBorderFilter)

// --- Creation --------------------------------------------------------------------------------------

void MNColorBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseBorderFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or decoded border gets its colour later, from copy or initWithCoder, so a default
    // made here would only be replaced.
    if (!forCopyOrDecoder)
        installDefaultColorHandle();
}

// Serves new borders and also initWithCoder, when the archived colour cannot be read. Without an
// objects container the slot is given no palette.
void MNColorBorderFilter::installDefaultColorHandle()
{
    const auto container = filterObjectsContainer();
    m_color.installNewColor(container ? container->colorsContainer() : nullptr, selfAsHandleDelegate(),
                            {double(kDefaultRed), 0.0, 0.0, 1.0});
}

std::shared_ptr<MNColorHandleDelegate> MNColorBorderFilter::selfAsHandleDelegate()
{
    // The lock gives null while no shared pointer owns the filter, as in a constructor, and the
    // delegate is then null too. The delegate interface is a second base unrelated to
    // MNBaseFilter, so the pointer goes down to the filter first and then across by a dynamic
    // cast; the result shares ownership with the filter.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

// --- The colour ------------------------------------------------------------------------------------

void MNColorBorderFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    // Setting the handle already in place must not leave an empty step on the undo stack.
    if (handle == m_color.handle())
        return;
    // The old handle has to be captured before replaceHandle runs. The closure shares ownership of
    // it, and undoing goes through this setter again, which registers the opposite swap.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](MNColorBorderFilter& f) { f.setColorHandle(old); });
    m_color.replaceHandle(handle, selfAsHandleDelegate());
    markUsersDirty();
}

// Unlike setColorHandle, this registers no undo and marks nothing dirty itself; it only passes the
// colour on to the slot.
void MNColorBorderFilter::setColor(const platform::Color& color)
{
    m_color.setColor(color);
}

platform::Color MNColorBorderFilter::renderedColor() const
{
    // The components are fetched once, so all four numbers belong to the same colour even if the
    // handle changes during a render.
    const auto values = m_color.components();
    return values ? platform::Color::rgb((*values)[0], (*values)[1], (*values)[2], (*values)[3]) : platform::Color::clear();
}

void MNColorBorderFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    // Refresh comes first, so that users redrawing after the dirty mark find the new components.
    // The handle argument is not needed, as there is a single slot.
    m_color.refresh();
    markUsersDirty();
}

// --- Filter answers --------------------------------------------------------------------------------

void MNColorBorderFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseBorderFilter::didMoveToObjectsContainer(container);
    m_color.moveToColorsContainer(container ? container->colorsContainer() : nullptr);
}

std::vector<std::shared_ptr<MNColorHandle>> MNColorBorderFilter::collectAllUsedColorHandles() const
{
    // Callers get an empty list, not a list holding a null handle.
    if (!m_color.handle())
        return {};
    return {m_color.handle()};
}

platform::ValueArray MNColorBorderFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseBorderFilter::propertyEditDictionaries();
    auto bundle = platform::Bundle::named("core");
    // The target key must match the property name registered in classInfo. If the bundle is not
    // found, the raw key "_Color" becomes the label.
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "colorHandle"},
        {Keys::kTextDescription, bundle ? bundle->localizedStringForKey("_Color", "") : std::string("_Color")},
    });
    return rows;
}

MNBaseFilter::FilterList MNColorBorderFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    // The filter accepts every palette colour. Each suggestion receives a copy of the colour, so
    // editing a suggested border leaves the palette entry alone. The colour is set on the handle
    // directly, past the slot, hence the explicit refresh.
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, [](const MNColor&) { return true; },
        [](const std::shared_ptr<MNColor>& color) {
            auto border = createNewFilter<MNColorBorderFilter>();
            if (border->colorHandle())
                border->colorHandle()->setColor(platform::copyAs<MNColor>(color));
            border->m_color.refresh();
            return std::static_pointer_cast<MNBaseFilter>(border);
        });
}

void MNColorBorderFilter::postProcessAfterLoadingFromFile()
{
    MNBaseBorderFilter::postProcessAfterLoadingFromFile();
    m_color.refresh();
}

// --- Painting the ring -----------------------------------------------------------------------------

void MNColorBorderFilter::alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
    const PathPlanePointer& plane, const RepresentationPointer&, MNCompositor&, const std::shared_ptr<MNBaseObject>&)
{
    if (!plane)
        return;
    // Only the first modifier is looked at. If it is a colour fill from an earlier pass it is used
    // again, otherwise a new one is made.
    std::shared_ptr<MNFillWithColorFilter> fill;
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane->pathDrawModifiers().front());
    if (!fill)
        fill = MNFillWithColorFilter::initForCopyOrDecoder();
    const platform::Color color = renderedColor();
    // An unchanged colour leaves the fill untouched, so repeated passes do not count as edits of
    // it.
    if (fill->colorAfterModifiers({}) != color)
        fill->setColor(color);
    // An attached modifier moves to the end: the plane keeps this one fill.
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
}

void MNColorBorderFilter::
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer&, MNImageDescriptor& image, const platform::Image& ringMask, double, MNCompositor&,
        const std::shared_ptr<MNBaseObject>&)
{
    platform::GraphicsContext* context = image.contextRefDuringBeginEndCalls();
    if (!context || ringMask.isNull())
        return;
    // The rectangle is measured in the mask's own width and height, and the contents scale plays
    // no part: a 200 by 100 mask fills (0, 0, 200, 100).
    const platform::Rect whole(0, 0, ringMask.width(), ringMask.height());
    context->saveGState();
    // A clip can only be widened again by restoring the state, so it must come after saveGState.
    // Blend mode and alpha are reset below because the context may arrive with other values; the
    // colour's own alpha still applies.
    context->clipToMask(whole, ringMask);
    context->setFillColor(renderedColor());
    context->setBlendMode(platform::BlendMode::Normal);
    context->setAlpha(1);
    context->fillRect(whole);
    context->restoreGState();
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

void MNColorBorderFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseBorderFilter::encodeWithCoder(coder);
    // initWithCoder reads the same key; if the two differ, saved borders come back in the default
    // colour.
    m_color.encode(coder, "color");
}

void MNColorBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBorderFilter::initWithCoder(coder);
    // A colour that does not read leaves the border with a new border's colour.
    if (!m_color.decode(coder, "color", selfAsHandleDelegate()))
        installDefaultColorHandle();
}

std::shared_ptr<platform::Object> MNColorBorderFilter::copy() const
{
    auto made = std::static_pointer_cast<MNColorBorderFilter>(MNBaseBorderFilter::copy());
    if (!made)
        return nullptr;
    // The copy passes itself as delegate, so colour changes are reported to the copy and not to
    // this border.
    made->m_color.copyFrom(m_color, made->selfAsHandleDelegate());
    return made;
}

void MNColorBorderFilter::teardown()
{
    m_color.teardown();
    MNBaseBorderFilter::teardown();
}
