/*
 * Draws a lens flare as one picture, built from layers that each bring their own streaks, glow and
 * colours. A single stored seed drives the random variation, so the same seed and settings give
 * the same streaks at each redraw. For a picture, the layer values go into one parameter block and
 * the streaks into one flat buffer; layer order and a running start index tie the two together, so
 * both loops must count layers alike. Replacing the layers goes through one setter that handles
 * undo and the link from layer to flare, while setup and loading write the fields directly.
 * Loading and presets can bring a different number of layers, so the list is brought back to its
 * fixed length after them.
 */
#include "core/objects/MNLenseFlareObject.h"

#include "core/helpers/HVRandomHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/objects/MNLenseFlareStreakLayer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"
#include "core/render/MNBaseMetalDrawingContextClearClipCommand.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"
#include "core/model/MNBaseCompositor.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/objects/MNLenseFlareShaders.h"
#include "core/render/MNMetalShaderRecords.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"

#include <cmath>
#include <cstring>

namespace {
using namespace MNPropertyDescriptionBuilder;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

constexpr double kTwoPi = 6.283185307179586;

// Layer i's sequence: the seed's low 32 bits, sign-extended, plus i, wrapping. Seed 0 would ask
// the random helper for a fresh sequence, so it stands for a fixed one instead.
std::int64_t layerSeed(std::int64_t randomSeed, std::size_t layer)
{
    // The cast chain keeps the low 32 bits and reads them as signed: a seed of 4294967295 becomes
    // -1.
    const auto low = std::int32_t(std::uint32_t(std::uint64_t(randomSeed)));
    // The sum is done unsigned because signed overflow is undefined in C++. With the low part at
    // -1, layer 1 gives 0 and takes the fixed sequence, while layer 2 gives 1.
    const auto wrapped = std::int64_t(std::uint64_t(std::int64_t(low)) + std::uint64_t(layer));
    return wrapped != 0 ? wrapped : std::int64_t(0x5eed);
}

// The standard values of a new flare's layers: type, streaks, angle, length and thickness
// randomisation, thickness, glow size, streak alpha.
struct StandardLayer {
    std::int32_t type;
    std::int64_t streaks;
    double angle, length, thicknessRandom, thickness, glowSize, streakAlpha;
};
// Row i belongs to layer i. Type 0 is the tag the type menu below pairs with its inactive title,
// so a new flare starts with the first row's layer switched on; the other rows hold values that
// are ready when the user picks a type.
constexpr StandardLayer kStandardLayers[MNLenseFlareObject::kLayerCount] = {
    {2, 30, 0.2, 0, 0.5, 0.25, 0.7, 0.35}, {0, 10, 0.3, 0, 0.5, 0.2, 0.7, 0.35}, {0, 2, 0, 0, 0, 0.5, 0.7, 0.35},
    {0, 5, 0.2, 0, 0.5, 0.25, 0.9, 0.7},   {0, 50, 0.2, 0, 0.5, 0.25, 0.3, 0.35},
};

// Writes four floats, so `out` must have room for them. Converting to generic RGB first gives the
// shader colours in one space, whatever space each was picked in.
void colorInto(const platform::Color& color, float* out)
{
    const auto rgb = color.toGenericRGB();
    for (int k = 0; k < 4; ++k)
        out[k] = float(rgb.components[k]);
}

} // namespace

const platform::ClassInfo& MNLenseFlareObject::classInfo()
{
    using O = MNLenseFlareObject;
    // The static reference makes the builder run once, at the first call. Writing the property by
    // name goes through the setter, and a value that isn't an integer is taken as 0.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNLenseFlareObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .property("randomSeed", [](const O& o) { return platform::Value(o.m_randomSeed); },
                      [](O& o, const platform::Value& v) { o.setRandomSeed(v.toInt64().value_or(0)); })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLenseFlareObject)

std::shared_ptr<MNLenseFlareObject> MNLenseFlareObject::sharedFlare()
{
    return std::static_pointer_cast<MNLenseFlareObject>(sharedBaseObject());
}

// The layers must exist before the standard values are set, as that step walks the layers already
// in the list. The seed is written straight to the field, so setting up a new flare does not pass
// through the undoable setter.
void MNLenseFlareObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseAffineTransformRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                                           std::move(uniqueIdentifier));
    m_streakLayers.clear();
    m_randomSeed = HVRandomHelper::newRandomNumberSequenceSeed();
    makeSureThatEnoughStreakLayersAreAvailable();
    setStrandardStreakLayerProperties();
}

// Layers are torn down while the base part of the flare is still intact, then released.
void MNLenseFlareObject::teardown()
{
    for (const auto& layer : m_streakLayers)
        layer->teardown();
    m_streakLayers.clear();
    MNBaseAffineTransformRectObject::teardown();
}

// --- Layers and seed ---------------------------------------------------------------------------

void MNLenseFlareObject::makeSureThatEnoughStreakLayersAreAvailable()
{
    // Tops up or trims at the end of the list, so the layers that stay keep their index and with
    // it their random sequence. A surplus layer is unlinked from the flare before it is dropped,
    // since others may still hold it. The list is changed in place, without an undo step.
    while (m_streakLayers.size() < kLayerCount)
        m_streakLayers.push_back(MNLenseFlareStreakLayer::initWithLenseFlareObjectForCopyOrDecoder(sharedFlare(), false));
    while (m_streakLayers.size() > kLayerCount) {
        m_streakLayers.back()->setLenseFlareObject(nullptr);
        m_streakLayers.pop_back();
    }
}

void MNLenseFlareObject::setStrandardStreakLayerProperties()
{
    // Bounded by both the wanted count and the actual one, because the list can be shorter than
    // the table.
    for (std::size_t i = 0; i < kLayerCount && i < m_streakLayers.size(); ++i) {
        const auto& layer = m_streakLayers[i];
        // Layers with an active type keep their settings, so a preset's visible layers survive
        // this call. An inactive layer has all its listed values overwritten, even if it held
        // others before.
        if (layer->type() != MNLenseFlareStreakLayer::Inactive)
            continue;
        const StandardLayer& s = kStandardLayers[i];
        layer->setType(s.type);
        layer->setStreakCount(s.streaks);
        layer->setStreakAngleRandomisation(s.angle);
        layer->setStreakLengthRandomisation(s.length);
        layer->setStreakThicknessRandomisation(s.thicknessRandom);
        layer->setStreakThickness(s.thickness);
        layer->setGlowSize(s.glowSize);
        layer->setStreakAlpha(s.streakAlpha);
    }
}

void MNLenseFlareObject::setStreakLayers(const std::vector<std::shared_ptr<MNLenseFlareStreakLayer>>& layers)
{
    // This compares pointers, not settings: a list of fresh copies with equal values still counts
    // as a change and gets its undo step. Undoing calls this same setter, which registers the step
    // back, so redo works too.
    if (layers == m_streakLayers)
        return;
    // Undo brings back the layers themselves: their handles return to the palette colours they
    // showed through their own undo steps. Copies would come back holding free colours the
    // palette does not list.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [previous = m_streakLayers](MNLenseFlareObject& o) { o.setStreakLayers(previous); });
    // Lives until the method returns, so the swap and the relinking both fall within the
    // announcement.
    platform::ChangeAnnouncement rows(this, "propertyEditDictionaries");
    // Old layers are unlinked before the new ones are linked. A layer present in both lists thus
    // ends up linked; the other way round it would be left without its flare.
    for (const auto& layer : m_streakLayers)
        layer->setLenseFlareObject(nullptr);
    m_streakLayers = layers;
    for (const auto& layer : m_streakLayers)
        layer->setLenseFlareObject(sharedFlare());
    markContentAsDirty();
}

// Drawing uses the low 32 bits of the seed, so 1 and 4294967297 give the same picture although
// they count as different values here.
void MNLenseFlareObject::setRandomSeed(std::int64_t seed)
{
    changeValue(m_randomSeed, seed, "randomSeed", &MNLenseFlareObject::setRandomSeed, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNLenseFlareObject::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // The base takes the new container first; the layers are told to update without being handed
    // it, so it has to be in place by then.
    MNBaseAffineTransformRectObject::setObjectsContainer(container);
    for (const auto& layer : m_streakLayers)
        layer->updateColorsContainerInColorsHandles();
}

void MNLenseFlareObject::postProcessAfterLoadingFromFile()
{
    MNBaseAffineTransformRectObject::postProcessAfterLoadingFromFile();
    // Handles of older files, built from plain colours while the canvas was still reading,
    // join the palette the canvas has now; those read with it stay as they are.
    for (const auto& layer : m_streakLayers)
        layer->updateColorsContainerInColorsHandles();
    // Decoding keeps however many layers the file held, and the count is settled here. Until then
    // the drawing loops rely on their own bounds.
    makeSureThatEnoughStreakLayersAreAvailable();
}

// --- Shader data -------------------------------------------------------------------------------

std::vector<MNLenseFlareObject::Streak> MNLenseFlareObject::streakBuffer() const
{
    // Streaks of all layers lie one after another in layer order, with no separators. The shader
    // finds a layer's part through `firstStreakIndex`, so a layer skipped or reordered here must
    // be treated the same way in `shaderParameters`. The layer type plays no part: an inactive
    // layer with a count still takes up its records.
    std::vector<Streak> streaks;
    for (std::size_t i = 0; i < m_streakLayers.size() && i < kLayerCount; ++i) {
        const auto& layer = m_streakLayers[i];
        const std::int64_t n = layer->streakCount();
        if (n <= 0)
            continue;
        const std::int64_t seed = layerSeed(m_randomSeed, i);
        // The helper keeps sequences by seed, so the numbers are made once and later redraws read
        // the same ones.
        if (!HVRandomHelper::hasSequenceForSeed(seed))
            HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
                seed, kRandomSequenceLength, HVRandomRange{0, 1}, false);
        const auto r = [seed](std::int64_t k) { return HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, k); };
        // Turns degrees into radians and shifts by half a turn: 0 becomes -pi, 180 becomes 0 and
        // 360 becomes pi. The parameter block uses the same formula, and the two must agree.
        const double rotation = layer->streakRotation() * 3.141592653589793 / 180.0 - 3.141592653589793;
        const double angleRandom = layer->streakAngleRandomisation();
        const double thicknessRandom = layer->streakThicknessRandomisation();
        const double lengthRandom = layer->streakLengthRandomisation();
        const float step = 1.0f / float(n);
        for (std::int64_t j = 0; j < n; ++j) {
            // Spreads the streaks evenly over a full turn: with 4 streaks, `step` is 0.25 and the
            // angles are 0, 90, 180 and 270 degrees before the random shift and the rotation.
            double a = double(float(kTwoPi) * (float(j) * step));
            // The random number lies between 0 and 1, so a streak is shifted forward and not back.
            // A setting of 0.2 moves it by up to 0.2 of a turn, which is 72 degrees.
            if (angleRandom > 0)
                a += angleRandom * r(j) * kTwoPi;
            a += rotation;
            // Finite by construction (inputs are checked at the setters and when read).
            a = std::fmod(a, kTwoPi);
            // `fmod` keeps the sign of its first argument, so a negative angle needs one more
            // turn. The first streak of an unrotated layer without randomisation has -pi here and
            // ends up at pi.
            if (a < 0)
                a += kTwoPi;
            // Besides the angle, a record holds a thickness factor and a length factor, read 50
            // and 100 places further on in the sequence. With a thickness setting of 0.5, a random
            // 0 gives 0.5 and a random 1 gives 5.5; with a length setting of 0.5, the factor runs
            // from 1 down to 0.5. At 100 streaks the highest index read is 199. Changing the
            // offsets would change the look of existing flares.
            streaks.push_back({float(a), float(1 - thicknessRandom + 10 * r(j + 50) * thicknessRandom),
                               float(1 - r(j + 100) * lengthRandom)});
        }
    }
    return streaks;
}

MNLenseFlareObject::ShaderParameters MNLenseFlareObject::shaderParameters(platform::Size maskSize) const
{
    ShaderParameters p;
    // The block is sent to the GPU as raw bytes. Clearing it first gives padding and the slots of
    // absent layers a defined value of zero.
    std::memset(&p, 0, sizeof p);
    p.center[0] = float(maskSize.width / 2);
    p.center[1] = float(maskSize.height / 2);
    // The flare is measured by the width alone: a 200 by 100 mask has its centre at 100, 50 and a
    // half width of 100.
    p.halfWidth = float(maskSize.width / 2);
    // The same low 32 bits that `layerSeed` starts from.
    p.seed = std::int32_t(std::uint32_t(std::uint64_t(m_randomSeed)));
    std::int32_t first = 0;
    for (std::size_t i = 0; i < m_streakLayers.size() && i < kLayerCount; ++i) {
        const auto& layer = m_streakLayers[i];
        ShaderLayer& l = p.layers[i];
        l.type = layer->type();
        l.streakCount = std::int32_t(layer->streakCount());
        // Thickness follows the object's effects scaling; the other layer values are passed on
        // unscaled.
        l.streakThickness = float(layer->streakThickness() * double(effectsScaling()));
        l.streakRotation = float(layer->streakRotation() * 3.141592653589793 / 180.0 - 3.141592653589793);
        l.streakAngleRandomisation = float(layer->streakAngleRandomisation());
        l.streakThicknessRandomisation = float(layer->streakThicknessRandomisation());
        l.streakLengthRandomisation = float(layer->streakLengthRandomisation());
        l.radius = float(layer->radius());
        l.streakAlpha = float(layer->streakAlpha());
        l.glowAlpha = float(layer->glowAlpha());
        l.glowSize = float(layer->glowSize());
        // The order of this list is fixed as inner, middle, outer, and it must hold at least three
        // colours.
        const auto colors = layer->colors();
        colorInto(colors[0], l.innerColor);
        colorInto(colors[1], l.middleColor);
        colorInto(colors[2], l.outerColor);
        l.firstStreakIndex = first;
        // Negative counts add nothing, matching `streakBuffer`, which skips them. Counts of 30, 10
        // and 2 give start indices of 0, 30 and 40.
        first += std::max<std::int32_t>(0, l.streakCount);
    }
    return p;
}

// --- Compositor --------------------------------------------------------------------------------

platform::Size MNLenseFlareObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
    const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const
{
    const platform::Size base =
        MNBaseAffineTransformRectObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
            transform, contentsScale, compositor);
    // Without the two modes, the size follows `contentsScale` alone.
    return squareMaskSizeForBaseSize(base, contentsScale, std::nullopt, std::nullopt);
}

platform::Size MNLenseFlareObject::squareMaskSizeForBaseSize(platform::Size base, double contentsScale,
                                                             std::optional<std::int32_t> optimizationMode,
                                                             std::optional<std::int32_t> renderingMode)
{
    // Previews and exports are drawn at twice the size, as is the wireframe mode.
    double factor = contentsScale;
    // Both modes must be given for the fixed factor, which then replaces `contentsScale` instead
    // of multiplying it.
    if (optimizationMode && renderingMode &&
        (*renderingMode == 1 || *optimizationMode == 0 || *optimizationMode == 2))
        factor = 2;
    // Written as a negated comparison so that NaN is caught too, since any comparison with it is
    // false. Zero, negative and infinite factors also fall back to 1.
    if (!(factor > 0) || !std::isfinite(factor))
        factor = 1;
    // The longer side sets both dimensions: a base of 300 by 200 at scale 2 asks for 600 by 600.
    // Each dimension is then held to its own maximum.
    const double side = std::max(base.width, base.height) * factor;
    const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
    return platform::Size(std::clamp(side, 0.0, maximum.width), std::clamp(side, 0.0, maximum.height));
}

platform::AffineTransform MNLenseFlareObject::
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& local, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const
{
    return contentsScaledTransformFromUntransformedMaskRectToCanvas(local, objectMaskTransform, additionalTransform,
                                                                    contentsScale, compositor);
}

std::shared_ptr<MNImageDescriptor> MNLenseFlareObject::
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform&, const std::string&, MNBaseCompositor* compositor,
        std::shared_ptr<MNPathDescriptor>*) const
{
    using namespace MNMetalShaderRecords;
    // Fractions are cut off, so a mask 0.9 wide counts as 0 and gives no picture. This is settled
    // before a context is requested.
    const auto width = std::int64_t(maskSize.width);
    const auto height = std::int64_t(maskSize.height);
    if (!compositor || width < 1 || height < 1)
        return nullptr;
    // Has to come before the pipeline is requested further down, which asks for these shaders by
    // name.
    MNLenseFlareShaders::registerInDefaultLibrary();
    auto base = compositor->newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(width, height, 1);
    auto context = std::dynamic_pointer_cast<MNBaseMetalDrawingContext>(base);
    // Leaving here is still possible without further steps because drawing has not begun. After
    // the begin call below, each path must reach the end call.
    if (!context)
        return nullptr;
    MNBaseCompositor::beginDrawingToDrawingContext(context);
    const ShaderParameters parameters = shaderParameters(maskSize);
    auto* pass = context->currentRenderPass();
    auto* encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
    // Stays false without an encoder, which is what allows the drawing branch to use `encoder`
    // unchecked.
    bool visible = encoder != nullptr;
    bool clipBound = false;
    if (encoder) {
        // `clipBound` and `visible` answer different questions: the first says whether a clip was
        // bound to the encoder and goes into the pipeline choice, the second whether drawing is
        // worthwhile. When the topmost command clears the clip, the flare counts as visible
        // although there may be no mask image.
        clipBound = context->addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
            *encoder, kTextureClip, kFragmentClipRect);
        // A clip whose mask could not be made leaves nothing visible.
        if (const auto& clips = context->clipCommandsStack(); clips && !clips->empty())
            visible = clips->back()->cachedClipImageDescriptorOfStack() != nullptr ||
                      dynamic_cast<MNBaseMetalDrawingContextClearClipCommand*>(clips->back().get()) != nullptr;
    }
    const std::vector<Streak> streaks = streakBuffer();
    auto device = MNDrawingContextProvider::metalDevice();
    if (visible && device) {
        // At least one record, so that the buffer exists when every count is 0.
        const Streak empty{0, 0, 0};
        auto buffer = device->newBufferWithBytes(streaks.empty() ? &empty : streaks.data(),
                                                 std::max<std::size_t>(1, streaks.size()) * sizeof(Streak),
                                                 platform::gpu::StorageMode::Shared);
        // The pipeline is chosen with `clipBound` so that it fits what was bound to the encoder
        // above.
        auto pipeline = context->pipelineStateForKind(MNLenseFlareShaders::kPipelineKind, 17, 17, clipBound,
                                                      MNLenseFlareShaders::kVertexFunctionName,
                                                      MNLenseFlareShaders::kFragmentFunctionBaseName);
        // If the buffer or the pipeline is missing, drawing is skipped but the context is still
        // ended below.
        if (buffer && pipeline) {
            encoder->setRenderPipelineState(pipeline);
            const Matrix4x4 matrix = context->transformMatrix4x4ForVertexShader();
            encoder->setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            encoder->setFragmentBytes(&parameters, sizeof parameters, MNLenseFlareShaders::kFragmentParameters);
            // The width is used for both sides because the flare is drawn as a square; a fraction
            // is rounded up, so 100.4 gives 101.
            const std::int32_t side[2] = {std::int32_t(std::ceil(maskSize.width)), std::int32_t(std::ceil(maskSize.width))};
            encoder->setFragmentBytes(side, sizeof side, MNLenseFlareShaders::kFragmentSize);
            encoder->setFragmentBuffer(buffer, 0, MNLenseFlareShaders::kFragmentStreaks);
            const float one = 1.f;
            encoder->setFragmentBytes(&one, sizeof one, kFragmentAlpha);
            const float w = float(maskSize.width);
            // Centres a square as wide as the mask on the mask's middle. For 200 by 100, `y0` is
            // -50 and the square reaches down to 150, so the parts outside the mask are cut off
            // and the flare stays round.
            const float y0 = float(maskSize.height / 2 - maskSize.width / 2);
            // Two triangles make up the square. The last number of each vertex runs from 1 at `y0`
            // to 0 at the opposite edge, against the direction of y.
            const QuadVertex quad[6] = {{0, y0, 0, 1, 0, 1}, {w, y0, 0, 1, 1, 1},     {w, y0 + w, 0, 1, 1, 0},
                                        {0, y0, 0, 1, 0, 1}, {w, y0 + w, 0, 1, 1, 0}, {0, y0 + w, 0, 1, 0, 0}};
            encoder->setVertexBytes(quad, sizeof quad, kVertexData);
            context->assignScissorRectToCurrentRenderPass();
            encoder->drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, 6);
        }
    }
    // Reached whether or not anything was drawn, which keeps begin and end paired. A hidden flare
    // therefore yields a picture without streaks instead of null.
    return MNBaseCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
}

// --- Behaviour ---------------------------------------------------------------------------------

std::string MNLenseFlareObject::displayName() const
{
    return localized("_LensFlareDisplayName");
}

bool MNLenseFlareObject::isCompatibleToFilterPresetCategory(std::string_view category) const
{
    // Forwards to the static version, so the answer is the same with or without an instance.
    return classIsCompatibleToFilterPresetCategory(category);
}

bool MNLenseFlareObject::classIsCompatibleToFilterPresetCategory(std::string_view category)
{
    return category == "Lens Flares" || category == "My Presets";
}

bool MNLenseFlareObject::isCompatibleToStylePreset(const platform::ValueDictionary& objectPropertiesOfPreset) const
{
    // The presence of the key decides; its value is not looked at.
    return objectPropertiesOfPreset.count("MNLenseFlareObject") != 0;
}

std::optional<platform::ValueDictionary> MNLenseFlareObject::objectPropertiesDictionaryForStylePresets() const
{
    platform::ValueArray copies;
    for (const auto& layer : m_streakLayers)
        copies.emplace_back(layer->copy());
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::move(copies)));
    // A failed archive gives an empty dictionary, not an absent one. Applying it later finds no
    // layer data and changes nothing.
    if (!bytes)
        return platform::ValueDictionary();
    return platform::ValueDictionary{{"streakLayerData", platform::Value(*bytes)}};
}

void MNLenseFlareObject::applyObjectPropertiesDictionaryFromStylePreset(const platform::ValueDictionary& properties)
{
    // All checks on the data come before the first change, so a preset that lacks readable layer
    // data leaves the flare as it was. Entries in the array that are not streak layers are passed
    // over.
    const auto found = properties.find("streakLayerData");
    if (found == properties.end() || !found->second.asData())
        return;
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        *found->second.asData(), {platform::ArchiveClass::Array, "MNLenseFlareStreakLayer"});
    if (!read || !read->asArray())
        return;
    std::vector<std::shared_ptr<MNLenseFlareStreakLayer>> layers;
    for (const auto& entry : *read->asArray())
        if (auto layer = entry.objectAs<MNLenseFlareStreakLayer>())
            layers.push_back(layer);
    // The order matters: the preset's layers are set, then missing ones are appended, and last the
    // inactive ones get standard values. A preset with two active layers keeps both unchanged and
    // has the remaining places filled from the table.
    setStreakLayers(layers);
    makeSureThatEnoughStreakLayersAreAvailable();
    setStrandardStreakLayerProperties();
}

void MNLenseFlareObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseAffineTransformRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    auto flare = std::dynamic_pointer_cast<MNLenseFlareObject>(other);
    if (!flare)
        return;
    // Layers are copied because each is linked to one flare; sharing them would take them away
    // from the other object. The seed is not carried over here, so the new flare has the same
    // settings but its own random pattern.
    std::vector<std::shared_ptr<MNLenseFlareStreakLayer>> copies;
    for (const auto& layer : flare->streakLayers())
        copies.push_back(std::dynamic_pointer_cast<MNLenseFlareStreakLayer>(layer->copy()));
    setStreakLayers(copies);
}

std::vector<std::shared_ptr<MNColorHandle>> MNLenseFlareObject::collectAllUsedColorHandles() const
{
    auto handles = MNBaseAffineTransformRectObject::collectAllUsedColorHandles();
    // Colours of inactive layers are left out, as they do not show. A handle used more than once
    // is listed more than once.
    for (const auto& layer : m_streakLayers)
        if (layer->type() != MNLenseFlareStreakLayer::Inactive)
            for (const auto& handle : layer->collectAllUsedColorHandles())
                handles.push_back(handle);
    return handles;
}

platform::ValueArray MNLenseFlareObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseAffineTransformRectObject::customPropertyEditDictionaries();
    const std::string headline = localized("_StreakLayerHeadline");
    for (std::size_t i = 0; i < m_streakLayers.size(); ++i) {
        const auto& layer = m_streakLayers[i];
        // The rows point at the layer, not at the flare, so an editor reads and writes the layer's
        // own properties.
        const platform::Value target(std::static_pointer_cast<platform::Object>(layer));
        platform::ValueArray rows;
        const auto add = [&](platform::ValueDictionary row, bool spacing = false) {
            row["ValueTarget"] = target;
            if (spacing)
                row[Keys::kHasAdditionalSpacingToPrevious] = true;
            rows.emplace_back(std::move(row));
        };
        platform::ValueDictionary type = editor(Editors::kPopUpValueEditor, "type", "_Type");
        type[Keys::kPopUpMenuTitles] = platform::ValueArray{
            platform::Value(localized("_LenseFlareLayerType_Inactive")), platform::Value(std::string(Editors::kPopUpSeparatorTitle)),
            platform::Value(localized("LenseFlareLayerType_GodRay")), platform::Value(localized("LenseFlareLayerType_SplittedGodRay")),
            platform::Value(std::string(Editors::kPopUpSeparatorTitle)), platform::Value(localized("LenseFlareLayerType_Ellipse")),
            platform::Value(localized("LenseFlareLayerType_SplittedEllipse"))};
        // Titles and tags are matched by position, with -1 standing at each separator: the third
        // title has tag 2, the last one 3. A new entry must go into both arrays at the same place.
        type[Keys::kPopUpMenuTags] = platform::ValueArray{platform::Value(std::int64_t(0)), platform::Value(std::int64_t(-1)),
                                                          platform::Value(std::int64_t(2)), platform::Value(std::int64_t(1)),
                                                          platform::Value(std::int64_t(-1)), platform::Value(std::int64_t(4)),
                                                          platform::Value(std::int64_t(3))};
        add(type);
        // An inactive layer offers its type row alone, so the set of rows depends on the type.
        if (layer->type() != MNLenseFlareStreakLayer::Inactive) {
            add(slider("radius", "_Radius", 0, 1), true);
            platform::ValueDictionary count = slider("streakCount", "_Streaks", 0, 100);
            count[Keys::kRoundValue] = true;
            add(count);
            add(slider("streakThickness", "_StreakThickness", 0, 1));
            add(slider("streakAlpha", "_StreakAlpha", 0, 1));
            add(slider("streakRotation", "_Rotation", 0, 360));
            add(slider("streakAngleRandomisation", "_StreakAngleRandomisation", 0, 1), true);
            add(slider("streakThicknessRandomisation", "_StreakThicknessRandomisation", 0, 1));
            add(slider("streakLengthRandomisation", "_StreakLengthRandomisation", 0, 1));
            add(slider("glowAlpha", "_GlowAlpha", 0, 1), true);
            add(slider("glowSize", "_GlowSize", 0, 1));
            add(editor("ColorHandleValueEditor", "innerColorHandle", "_InnerColor"), true);
            add(editor("ColorHandleValueEditor", "middleColorHandle", "_MiddleColor"));
            add(editor("ColorHandleValueEditor", "outerColorHandle", "_OuterColor"));
        }
        // The headline is a format with the layer's number.
        std::string title = headline;
        // Translations may use any of the three markers. The first kind found is replaced once,
        // with its own length, and the search stops: "Layer %d" becomes "Layer 1" for index 0. A
        // title without a marker stays as it is.
        for (const char* marker : {"%d", "%ld", "%@"})
            if (const auto at = title.find(marker); at != std::string::npos) {
                title.replace(at, std::strlen(marker), std::to_string(i + 1));
                break;
            }
        // The identifier counts from 0 while the title counts from 1. The order value falls as the
        // index rises: 10 for the first layer, 9 for the second.
        platform::ValueDictionary group{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                        {Keys::kTitle, title},
                                        {Keys::kIdentifier, "StreakLayer " + std::to_string(i)},
                                        {Keys::kOrder, std::int64_t(10) - std::int64_t(i)},
                                        {Keys::kGroupValueDescriptionProperties, platform::Value(std::move(rows))}};
        list.emplace_back(std::move(group));
    }
    return list;
}

// --- Copy and archive --------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNLenseFlareObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNLenseFlareObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    // The setters below run between the begin and end calls, which must stay paired. Copying the
    // seed along with the layers makes the duplicate show the same streaks, while its own layer
    // objects let it be edited separately.
    made->beginCopyWithZone();
    made->setRandomSeed(m_randomSeed);
    std::vector<std::shared_ptr<MNLenseFlareStreakLayer>> copies;
    for (const auto& layer : m_streakLayers)
        copies.push_back(std::dynamic_pointer_cast<MNLenseFlareStreakLayer>(layer->copy()));
    made->setStreakLayers(copies);
    made->endCopyWithZone();
    return made;
}

void MNLenseFlareObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
    // The whole 64-bit seed is stored, though drawing uses half of it. The keys here must match
    // those in `initWithCoder`.
    coder.encodeInt64(m_randomSeed, "randomSeed");
    // Written in list order, which has to survive a round trip because a layer's index feeds into
    // its random sequence.
    platform::ValueArray layers;
    for (const auto& layer : m_streakLayers)
        layers.emplace_back(std::static_pointer_cast<platform::Object>(layer));
    coder.encodeObject(platform::Value(std::move(layers)), "streakLayers");
}

void MNLenseFlareObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    // The manager is fetched once, so the one that stops recording is also the one that resumes
    // it. Nothing between the two calls may return early, or recording would stay off.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    m_randomSeed = coder.decodeInt64("randomSeed");
    const platform::Value value =
        coder.decodeObjectOfClasses({platform::ArchiveClass::Array, "MNLenseFlareStreakLayer"}, "streakLayers");
    m_streakLayers.clear();
    // A value that isn't an array leaves the list empty, and entries of another class are skipped;
    // `postProcessAfterLoadingFromFile` later fills the gaps.
    if (const platform::ValueArray* layers = value.asArray())
        for (const auto& entry : *layers)
            if (auto layer = entry.objectAs<MNLenseFlareStreakLayer>())
                m_streakLayers.push_back(layer);
    if (manager)
        manager->enableRecordingChanges();
}
