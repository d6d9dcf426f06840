/*
 * Recolours grey Perlin noise through a gradient that this object holds, and keeps what is edited
 * apart from what is drawn. Setters and the archive reader change the plain fields;
 * refreshRenderValues condenses those into one immutable Values object, and isOpaque and the
 * drawing method read only that. initDefaults, setGradient and initWithCoder all swap the gradient
 * through replaceGradientWithReports, which keeps delegate link, change reports and colours
 * container in step, while undo and the change notification belong to setGradient. Edits made
 * inside the gradient come back through gradientDidChange.
 */
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using O = MNGradientPerlinNoiseGeneratedPattern;

const platform::ClassInfo& MNGradientPerlinNoiseGeneratedPattern::classInfo()
{
    // The property names must stay equal to the strings used in changeNumber, sliderDescription,
    // the change reports and the archive key "gradient".
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNGradientPerlinNoiseGeneratedPattern", MNBaseGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .property("octaves", &O::octaves, &O::setOctaves)
            .property("frequency", &O::frequency, &O::setFrequency)
            .property("bands", &O::bands, &O::setBands)
            .property("gradient", &O::gradient, &O::setGradient)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientPerlinNoiseGeneratedPattern)

void MNGradientPerlinNoiseGeneratedPattern::initDefaults()
{
    MNBaseGeneratedPattern::initDefaults();
    auto gradient = MNGradient::create();
    while (gradient->gradientSteps().size() < 3)
        gradient->addGradientStep();
    // Skipped when a fresh gradient already has more than three steps; it then keeps its own
    // positions and colours. Otherwise the result is black at 0, red at 0.5 and white at 1.
    if (gradient->gradientSteps().size() == 3) {
        const float positions[3] = {0, 0.5f, 1};
        const double colors[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& step = gradient->gradientSteps()[i];
            step->setPosition(positions[i]);
            // A step without a colour handle or colour still gets its position and only misses the
            // colour.
            if (auto color = step->colorHandle() ? step->colorHandle()->color() : nullptr)
                color->setRAndGAndBAndA(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
        }
    }
    // Nobody is told yet: a new or decoding pattern has no host.
    replaceGradientWithReports(gradient);
    // The swap above does not touch m_values, so the first render values have to be built here.
    refreshRenderValues();
}

// No range is applied in these three setters; refreshRenderValues passes the fields through
// noiseNumbersWithinRanges before anything is drawn.
void MNGradientPerlinNoiseGeneratedPattern::setOctaves(float octaves) { changeNumber(m_octaves, octaves, "octaves", &O::setOctaves); }
void MNGradientPerlinNoiseGeneratedPattern::setFrequency(float frequency)
{
    changeNumber(m_frequency, frequency, "frequency", &O::setFrequency);
}
void MNGradientPerlinNoiseGeneratedPattern::setBands(float bands) { changeNumber(m_bands, bands, "bands", &O::setBands); }

void MNGradientPerlinNoiseGeneratedPattern::setGradient(const std::shared_ptr<MNGradient>& gradient)
{
    // Compares identity, not content: the same object leaves no undo step and no notification,
    // while an equal copy counts as a change.
    if (gradient == m_gradient)
        return;
    // Registered before the swap, while m_gradient is still the old one. The closure keeps that
    // gradient alive, and undoing runs this setter again, which registers the way back.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [old = m_gradient](O& o) { o.setGradient(old); });
    replaceGradientWithReports(gradient);
    postGeneratedPatternChangedNotification();
}

// Removal is reported in full before the addition starts, and a null gradient does the removal
// half only. It needs the pattern to be held by a shared pointer already, so it cannot run from a
// constructor.
void MNGradientPerlinNoiseGeneratedPattern::replaceGradientWithReports(const std::shared_ptr<MNGradient>& gradient)
{
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    auto delegate = std::dynamic_pointer_cast<MNGradientDelegate>(shared_from_this());
    // The local pointer keeps the old gradient alive after m_gradient is reset, so the closing
    // report can still name it.
    if (auto old = m_gradient) {
        if (manager)
            manager->objectWillRemoveObjectFromCollectionWithKey(self, platform::Value(old), "gradient");
        // An undo step may keep the old gradient alive; still linked, its edits would go on
        // changing this pattern.
        old->removeDelegate(delegate);
        m_gradient.reset();
        if (manager)
            manager->objectDidRemoveObjectFromCollectionWithKey(self, platform::Value(old), "gradient");
    }
    if (gradient) {
        if (manager)
            manager->objectWillAddObjectToCollectionWithKey(self, platform::Value(gradient), "gradient");
        m_gradient = gradient;
        gradient->setSuperObjectForChangeManager(std::static_pointer_cast<MNTimelineAnimateableObject>(shared_from_this()));
        gradient->addDelegate(delegate);
        // Without a container the gradient keeps the one it has; setColorsContainer hands one on
        // when it arrives later.
        if (colorsContainer())
            gradient->setColorsContainer(colorsContainer());
        if (manager)
            manager->objectDidAddObjectToCollectionWithKey(self, platform::Value(gradient), "gradient");
    }
}

void MNGradientPerlinNoiseGeneratedPattern::gradientDidChange(const std::shared_ptr<MNGradient>&)
{
    postGeneratedPatternChangedNotification();
}

bool MNGradientPerlinNoiseGeneratedPattern::isOpaque() const
{
    // One local pointer serves both the null check and the read, so a refresh in between cannot
    // mix two states.
    const auto values = m_values.get();
    return values && values->opaque;
}

void MNGradientPerlinNoiseGeneratedPattern::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    MNBaseGeneratedPattern::setColorsContainer(container);
    if (m_gradient)
        m_gradient->setColorsContainer(container);
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNGradientPerlinNoiseGeneratedPattern::animateableSubObjects() const
{
    auto objects = MNBaseGeneratedPattern::animateableSubObjects();
    if (m_gradient)
        objects.push_back(m_gradient);
    return objects;
}

std::vector<MNBaseGeneratedPattern::StoredValue> MNGradientPerlinNoiseGeneratedPattern::storedValues() const
{
    // The gradient travels separately, through encodeWithCoder and initWithCoder.
    return MNPerlinNoiseGeneratedPattern::noiseStoredValues();
}

platform::ValueArray MNGradientPerlinNoiseGeneratedPattern::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseGeneratedPattern::propertyEditDictionaries();
    rows.push_back(sliderDescription("frequency", "_Frequency"));
    rows.push_back(sliderDescription("octaves", "_Octaves"));
    rows.push_back(sliderDescription("bands", "_Bands"));
    // The const is cast away because the adaptor takes a mutable owner. Each call builds a new
    // adaptor with its own serial number.
    auto self = std::dynamic_pointer_cast<MNGradientSingleObjectToolsModeAdaptorDelegate>(
        std::const_pointer_cast<platform::Object>(shared_from_this()));
    auto adaptor = MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self);
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(adaptor))},
        {Keys::kTitle, localized("_EditGradientButton")},
    });
    return rows;
}

// --- Rendering -------------------------------------------------------------------------------------

void MNGradientPerlinNoiseGeneratedPattern::refreshRenderValues()
{
    auto copy = m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr;
    // Has to be asked before the copy is moved into Values, which leaves the local pointer empty.
    // No gradient means not opaque.
    const bool opaque = copy && copy->isOpaque();
    // The whole object is exchanged, never altered, so a render that already fetched the previous
    // one finishes with consistent numbers and gradient.
    m_values.set(std::make_shared<const Values>(
        Values{MNPerlinNoiseGeneratedPattern::noiseNumbersWithinRanges(m_octaves, m_frequency, m_bands), std::move(copy), opaque}));
}

void MNGradientPerlinNoiseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
    platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& m,
    const platform::Rect& p, MNGeneratedPatternRenderContext& render) const
{
    MNBaseGeneratedPattern::alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(context, mask, zoomFactor,
                                                                                                  m, p, render);
    const auto values = m_values.get();
    if (!values || !values->gradient)
        return;
    // Opaque black and white ends make the luminance run over the whole gradient; a middle grey
    // lands near position 0.5, red in the default gradient.
    const platform::Image noise = MNPerlinNoiseGeneratedPattern::noiseImage(
        values->numbers, platform::Color::rgb(0, 0, 0, 1), platform::Color::rgb(1, 1, 1, 1), zoomFactor, m.size);
    if (noise.isNull())
        return;
    drawImageInRectClippedToMaskOverRect(context, values->gradient->applyToImage(noise), m, mask, p);
}

// --- Archive and copy ------------------------------------------------------------------------------

void MNGradientPerlinNoiseGeneratedPattern::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseGeneratedPattern::encodeWithCoder(coder);
    // Without a gradient no key is written, which reads back as none.
    if (m_gradient)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
}

void MNGradientPerlinNoiseGeneratedPattern::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseGeneratedPattern::initWithCoder(coder);
    // Anything may stand there in a damaged file (still only what documents may hold: classes
    // that read securely); what is no gradient reads none.
    static const platform::KeyedUnarchiver::ClassList allowed{platform::ArchiveClass::Root};
    const platform::Value read = coder.decodeObjectOfClasses(allowed, "gradient");
    auto gradient = read.objectAs<MNGradient>();
    // An object of another class was still built by the decoder; it is torn down because the
    // pattern does not keep it.
    if (!gradient)
        if (auto other = read.objectAs<platform::Object>())
            other->teardown();
    // Also runs with null, so a gradient set earlier, such as the default one, does not outlive
    // reading an archive that has none.
    replaceGradientWithReports(gradient);
    refreshRenderValues();
}

std::shared_ptr<platform::Object> MNGradientPerlinNoiseGeneratedPattern::copy() const
{
    auto made = std::static_pointer_cast<MNGradientPerlinNoiseGeneratedPattern>(MNBaseGeneratedPattern::copy());
    // The copy gets a gradient of its own; a shared one would carry edits from one pattern to the
    // other. setGradient also makes the copy its delegate.
    if (made)
        made->setGradient(m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr);
    return made;
}

void MNGradientPerlinNoiseGeneratedPattern::teardown()
{
    if (auto gradient = std::move(m_gradient)) {
        m_gradient.reset();
        // Locking the weak pointer yields null when no shared owner is left, where
        // shared_from_this would throw.
        gradient->removeDelegate(std::dynamic_pointer_cast<MNGradientDelegate>(weak_from_this().lock()));
    }
    // From here on isOpaque answers false and drawing stops early; a render already holding the
    // old values keeps them until it ends.
    m_values.set(nullptr);
    MNBaseGeneratedPattern::teardown();
}
