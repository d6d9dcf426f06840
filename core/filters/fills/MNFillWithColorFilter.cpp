/*
 * Paints content in one colour by three routes: recolouring bitmap images, filling paths as a draw
 * modifier, and writing SVG attributes. All three read the component copy kept in m_color, while
 * edits go through the colour handle. A changed handle or colour therefore has to reach the copy
 * before the users are marked dirty, or they would redraw with the old colour. Creation, decoding
 * and copying each end with a handle whose delegate is the fill that owns it.
 */
#include "core/filters/fills/MNFillWithColorFilter.h"

#include "core/filters/fills/MNFilterPaintSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/helpers/HVNumberText.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/compositor/MNSideBySideFilterClasses.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <libxml/tree.h>

#include <algorithm>

// The static local makes the registration run once, on the first call. The base's classInfo() is
// evaluated as an argument, so the base class is registered before this one.
const platform::ClassInfo& MNFillWithColorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithColorFilter>("MNFillWithColorFilter", MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("colorHandle", &MNFillWithColorFilter::colorHandle, &MNFillWithColorFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithColorFilter)

namespace {
// A render reads the colour's snapshot and writes only the representation's own planes (the
// fill is their draw modifier, drawn from any thread already): one design's shapes shown
// hundreds of times over render side by side.
[[maybe_unused]] const bool kRendersSideBySide = (MNSideBySideFilterClasses::add(MNFillWithColorFilter::classInfo()), true);
} // namespace

// Representations that draw a coloured background make their fill through the draw-modifier
// contract, which sits below the compositor; this is the fill they get.
namespace {
// The comma expression calls setMaker during static initialisation and leaves true as the
// constant's value; the constant itself is not read.
[[maybe_unused]] const bool colorFillMakerRegistered =
    (MNColorFillDrawModifier::setMaker([] { return MNFillWithColorFilter::initForCopyOrDecoder(); }), true);
}

namespace {

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// The comparison is written so that a value that is not a number fails it and becomes 0; std::min
// alone would not promise that.
double unit(double value)
{
    return value > 0 ? std::min(value, 1.0) : 0.0;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

std::shared_ptr<MNFillWithColorFilter> MNFillWithColorFilter::initForCopyOrDecoder()
{
    auto fill = createNewFilter<MNFillWithColorFilter>();
    fill->setEnabled(true);
    return fill;
}

// Shares its name with the static factory above but is the virtual initialisation step. The base
// runs first, since installing the handle asks the filter for its objects container.
void MNFillWithColorFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (!forCopyOrDecoder)
        installDefaultColorHandle();
}

// The constants are floats widened to double, so the red stored is 0.3499999940395355 and not
// 0.35. Comparing a default colour with double literals would fail.
void MNFillWithColorFilter::installDefaultColorHandle()
{
    const auto container = filterObjectsContainer();
    m_color.installNewColor(container ? container->colorsContainer() : nullptr, selfAsHandleDelegate(),
                            {double(kDefaultRed), double(kDefaultGreen), double(kDefaultBlue), 1.0});
}

// Gives an owning pointer to this fill, seen as the handle's delegate. It is null while no
// shared_ptr owns the fill, for example in a constructor. The delegate interface is not a base of
// MNBaseFilter, so the cast from there has to be a dynamic one.
std::shared_ptr<MNColorHandleDelegate> MNFillWithColorFilter::selfAsHandleDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

// --- The colour ------------------------------------------------------------------------------------

void MNFillWithColorFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    // Setting the same handle again leaves no undo step and causes no redraw.
    if (handle == m_color.handle())
        return;
    // Registered before the swap, because the capture reads the handle that is about to be
    // replaced. The undo calls this setter again, which registers the opposite swap in its turn.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](MNFillWithColorFilter& f) { f.setColorHandle(old); });
    m_color.replaceHandle(handle, selfAsHandleDelegate());
    markUsersDirty();
}

void MNFillWithColorFilter::setColor(const platform::Color& color)
{
    m_color.setColor(color);
}

// Called when the colour inside the current handle changes while the handle stays the same, so
// setColorHandle is not involved. The copy is refreshed first so that a redraw caused by the
// marking reads the new components.
void MNFillWithColorFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    m_color.refresh();
    markUsersDirty();
}

// Works on local copies, so the fill's own colour stays as it is however many modifiers run.
platform::Color MNFillWithColorFilter::colorAfterModifiers(const MNColorModifierList& modifiers) const
{
    const auto values = m_color.components();
    if (!values)
        return platform::Color::clear();
    double r = (*values)[0], g = (*values)[1], b = (*values)[2], a = (*values)[3];
    for (const auto& modifier : modifiers) {
        if (!modifier)
            continue;
        modifier->colorModifyRedGreenBlueAlpha(&r, &g, &b, &a);
        // Clamping after each modifier, not once at the end, means the next one starts inside 0
        // ... 1. If one raises 0.8 to 1.3 and the next halves it, the result is 0.5 and not 0.65.
        r = unit(r), g = unit(g), b = unit(b), a = unit(a);
    }
    return platform::Color::rgb(r, g, b, a);
}

// --- Filter answers --------------------------------------------------------------------------------

void MNFillWithColorFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFillFilter::didMoveToObjectsContainer(container);
    // Without a container the slot is moved to no palette, the same null that
    // installDefaultColorHandle passes for a free colour.
    m_color.moveToColorsContainer(container ? container->colorsContainer() : nullptr);
}

std::vector<std::shared_ptr<MNColorHandle>> MNFillWithColorFilter::collectAllUsedColorHandles() const
{
    // Without a handle the list is empty, so callers do not get a list holding a null entry.
    if (!m_color.handle())
        return {};
    return {m_color.handle()};
}

platform::ValueArray MNFillWithColorFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "colorHandle"},
        {Keys::kTextDescription, localized("_Color")},
    });
    return rows;
}

MNBaseFilter::FilterList MNFillWithColorFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    // The first lambda picks the palette colours, the second turns a picked one into a fill. The
    // fill's handle receives a copy of the colour, not the palette's own object, and the explicit
    // refresh brings the drawn components in line before the suggestion is handed out.
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, [](const MNColor& color) { return color.a() > 0; },
        [](const std::shared_ptr<MNColor>& color) {
            auto fill = createNewFilter<MNFillWithColorFilter>();
            if (fill->colorHandle())
                fill->colorHandle()->setColor(platform::copyAs<MNColor>(color));
            fill->m_color.refresh();
            return std::static_pointer_cast<MNBaseFilter>(fill);
        });
}

// No colour is reported as nullopt here, unlike colorAfterModifiers, which answers with clear.
std::optional<platform::Color> MNFillWithColorFilter::predominantFillColorForXRay() const
{
    const auto values = m_color.components();
    if (!values)
        return std::nullopt;
    return platform::Color::rgb((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

void MNFillWithColorFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFillFilter::postProcessAfterLoadingFromFile();
    // Draws read the copied components and not the handle, so the copy is taken again once the
    // base has finished its work after loading.
    m_color.refresh();
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithColorFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double, MNCompositor& compositor,
        bool dirtyContent, bool, std::int32_t renderingMode)
{
    // Captures by reference, so it must not be kept beyond this call. It paints into the new
    // plane; the received plane only serves to decide how the colour is combined.
    const auto paint = [&](const BitmapPlanePointer& plane, const PlanePointer& received) {
        auto image = plane->createImageDescriptor();
        if (!image) {
            plane->setImageDescriptor(nullptr);
            return;
        }
        // An opaque colour settles the question without asking about the planes. With alpha 0.5
        // the answer depends on them: where source atop is wanted, the earlier content shows
        // through, otherwise it is replaced.
        const bool replace = willCompletelyReplaceContentIfDrawnAsPathDrawModifier() ||
                             !shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation({received},
                                                                                                               representation);
        recolorImageDescriptorAsFirstFillWithCompositor(image, replace, &compositor);
        plane->setImageDescriptor(image);
        image->teardown();
    };
    return replacePlanesOneByOneInObjectRepresentation(representation, dirtyContent, renderingMode, nullptr, false, paint);
}

void MNFillWithColorFilter::recolorImageDescriptorAsFirstFillWithCompositor(const std::shared_ptr<MNImageDescriptor>& image,
                                                                           bool replaceContent, MNCompositor* compositor) const
{
    const auto values = m_color.components();
    if (!image || !values)
        return;
    const float r = float((*values)[0]), g = float((*values)[1]), b = float((*values)[2]), a = float((*values)[3]);
    // A null compositor is allowed; the image then gets a null command buffer and a null context
    // provider.
    const auto buffer = compositor ? compositor->commandBufferForRebuildRender() : nullptr;
    const auto provider = compositor ? compositor->drawingContextProvider() : nullptr;
    // Equal lower and upper bounds force r, g and b to the fill's values, while the bounds 0 and 1
    // leave alpha as coverage before it is multiplied by a. Coverage 0.5 under a fill alpha of 0.4
    // ends as 0.2, so soft edges survive.
    if (replaceContent)
        image->useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
            r, g, b, 0, r, g, b, 1, a, buffer, provider);
    else
        image->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(r, g, b, a, buffer,
                                                                                                          provider);
    image->markContentAsChanged();
}

// --- Draw modifier ---------------------------------------------------------------------------------

void MNFillWithColorFilter::
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane&, const std::shared_ptr<MNPathDescriptor>& path,
        const std::shared_ptr<platform::Object>&, bool, std::int32_t blendMode, const MNColorModifierList& modifiers,
        MNCompositor*, double alpha)
{
    if (!path || path->isEmpty())
        return;
    // The extra alpha is passed beside the colour, so the modifiers work on the fill's own alpha
    // and do not see it.
    context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(path, colorAfterModifiers(modifiers), alpha,
                                                                               blendMode);
}

bool MNFillWithColorFilter::willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const
{
    const auto values = m_color.components();
    // An exact comparison on the colour before modifiers: 0.999 already counts as translucent, and
    // so does a fill without a colour.
    return values && (*values)[3] == 1.0;
}

std::optional<_xmlNode*> MNFillWithColorFilter::
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane&, const std::shared_ptr<MNCompositorBaseObjectRepresentation>&,
        const std::shared_ptr<platform::Object>&, double, const MNColorModifierList& colorModifiers, MNCompositor*,
        std::vector<_xmlNode*>&)
{
    // The result is an optional that holds a null node, which is not the same as an empty
    // optional.
    if (!node)
        return node;
    const auto values = m_color.components();
    const platform::Color modified = colorAfterModifiers(colorModifiers);
    const std::string fill = HVNumberText::hexadecimalColorString(modified.components[0], modified.components[1], modified.components[2]);
    const std::string opacity = HVNumberText::sixDecimals(values ? (*values)[3] : 0.0);
    // libxml2 copies the value, so the local strings may end with this function. An attribute of
    // the same name already on the node is overwritten.
    xmlSetProp(node, reinterpret_cast<const xmlChar*>("fill"), reinterpret_cast<const xmlChar*>(fill.c_str()));
    xmlSetProp(node, reinterpret_cast<const xmlChar*>("opacity"), reinterpret_cast<const xmlChar*>(opacity.c_str()));
    return node;
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

void MNFillWithColorFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    m_color.encode(coder, "color");
}

void MNFillWithColorFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // A colour that does not read leaves the fill with a new fill's colour.
    if (!m_color.decode(coder, "color", selfAsHandleDelegate()))
        installDefaultColorHandle();
}

std::shared_ptr<platform::Object> MNFillWithColorFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithColorFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    // The delegate passed is the copy, not this fill; otherwise changes of the copied colour would
    // be reported to the original and the copy would keep drawing its old components.
    made->m_color.copyFrom(m_color, made->selfAsHandleDelegate());
    return made;
}

// The slot is taken down first, while the base part of the filter is still in place.
void MNFillWithColorFilter::teardown()
{
    m_color.teardown();
    MNBaseFillFilter::teardown();
}
