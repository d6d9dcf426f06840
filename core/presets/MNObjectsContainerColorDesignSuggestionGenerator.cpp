// The generator's life, options, rebuild, palette changes and applying. The colour arithmetic
// (differences, merging, automatic fills, random colours) is in
// MNObjectsContainerColorDesignSuggestionGenerator_Colors.cpp, the option editors in
// MNObjectsContainerColorDesignSuggestionGenerator_PropertyDescriptions.cpp.

#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <string_view>

namespace {

using Generator = MNObjectsContainerColorDesignSuggestionGenerator;

// Without the core bundle the key itself serves as the text.
std::string coreText(const char* key)
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Puts the number in place of one placeholder: the first in the list below that occurs in the
// text, wherever it stands. With the text "No. %ld", 3 gives "No. 3". A text without a placeholder
// comes back unchanged, so the variants would then share one label.
std::string numberedLabel(std::int64_t number)
{
    std::string format = coreText("_MNObjectsContainerColorDesignSuggestionGenerator_SuggestionNumber");
    const std::string value = std::to_string(number);
    for (std::string_view placeholder : {"%ld", "%lld", "%lu", "%d", "%@"})
        if (const auto at = format.find(placeholder); at != std::string::npos)
            return format.replace(at, placeholder.size(), value);
    return format;
}

} // namespace

const platform::ClassInfo& Generator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Generator>("MNObjectsContainerColorDesignSuggestionGenerator", Object::classInfo())
            .property("suggestionsCount", &Generator::suggestionsCount, &Generator::setSuggestionsCount)
            .property("colorSimilarityThreshold", &Generator::colorSimilarityThreshold, &Generator::setColorSimilarityThreshold)
            .property("colorHueSuggestionMode", &Generator::colorHueSuggestionMode, &Generator::setColorHueSuggestionMode)
            .property("autoFillMode", &Generator::autoFillMode, &Generator::setAutoFillMode)
            .property("randomizeColorHue", &Generator::randomizeColorHue, &Generator::setRandomizeColorHue)
            .property("randomizeColorSaturation", &Generator::randomizeColorSaturation, &Generator::setRandomizeColorSaturation)
            .property("randomizeColorValue", &Generator::randomizeColorValue, &Generator::setRandomizeColorValue)
            .property("isRunning", &Generator::isRunning)
            .registerClass();
    return info;
}

std::shared_ptr<Generator> Generator::create(const std::shared_ptr<MNDocument>& document,
                                             const std::shared_ptr<MNObjectsContainer>& container,
                                             const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate>& delegate)
{
    auto generator = std::make_shared<Generator>();
    generator->initWithDocumentAndObjectsContainerAndDelegate(document, container, delegate);
    return generator;
}

void Generator::initWithDocumentAndObjectsContainerAndDelegate(
    const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNObjectsContainer>& container,
    const std::shared_ptr<MNObjectsContainerColorDesignSuggestionGeneratorDelegate>& delegate)
{
    m_document = document;
    m_objectsContainerToApplyTo = container;
    // The copy is taken here, so later edits to the live canvas do not show up in the suggestions.
    // Without a canvas it stays null and a rebuild does nothing.
    m_originalObjectsContainer = container ? platform::copyAs<MNObjectsContainer>(container) : nullptr;
    m_delegate = delegate;
}

void Generator::teardown()
{
    m_isRunning = false;
    // The original suggestion shares these entries and others may still hold them, so their
    // actions are cut before the list is dropped.
    for (const auto& color : m_adjustableColors)
        if (color)
            color->setTargetForChangesAndActionForChanges({}, nullptr);
    m_adjustableColors.clear();
    m_suggestions.clear();
    m_delegate.reset();
    m_objectsContainerToApplyTo.reset();
    m_document.reset();
    Object::teardown();
}

// Needs the generator to be owned by a shared_ptr, as create arranges; otherwise shared_from_this
// throws.
std::shared_ptr<Generator> Generator::self()
{
    return std::static_pointer_cast<Generator>(shared_from_this());
}

bool Generator::canGenerateSuggestionsForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container)
        return false;
    for (const auto& object : container->allObjectsIncludingSubObjects())
        if (object && object->visible() && !dynamic_cast<const MNGroupObject*>(object.get()) &&
            !dynamic_cast<const MNImageObject*>(object.get()))
            return true;
    return false;
}

// --- Running ------------------------------------------------------------------------------------

void Generator::start()
{
    // Set before the rebuild, so the delegate called at its end already sees a running generator.
    m_isRunning = true;
    rebuildAllSuggestionsWithCountAndKeepAdjustedColors(m_suggestionsCount, false);
}

void Generator::stop()
{
    // Only rebuilds depend on this flag. Options set from now on are stored and take effect at the
    // next start, while a changed palette colour still reaches the existing suggestions.
    m_isRunning = false;
}

void Generator::regenerateNewSuggestions()
{
    if (m_isRunning)
        rebuildAllSuggestionsWithCountAndKeepAdjustedColors(m_suggestionsCount, true);
}

// --- Options ------------------------------------------------------------------------------------

void Generator::optionChanged()
{
    // Passing false releases the fixed colours: the new palette starts with every entry set to
    // randomize.
    if (m_isRunning)
        rebuildAllSuggestionsWithCountAndKeepAdjustedColors(m_suggestionsCount, false);
}

void Generator::setSuggestionsCount(std::int64_t count)
{
    if (count == m_suggestionsCount)
        return;
    {
        // The inner block ends the announcement's lifetime before the rebuild begins. The other
        // option setters use the same pattern.
        platform::ChangeAnnouncement announce(this, "suggestionsCount");
        m_suggestionsCount = count;
    }
    if (m_isRunning)
        rebuildAllSuggestionsWithCountAndKeepAdjustedColors(m_suggestionsCount, true);
}

void Generator::setColorSimilarityThreshold(float threshold)
{
    // Written with two comparisons so that NaN, for which both are false, counts as unchanged and
    // is never stored.
    if (!(threshold < m_colorSimilarityThreshold || threshold > m_colorSimilarityThreshold))
        return;
    {
        platform::ChangeAnnouncement announce(this, "colorSimilarityThreshold");
        m_colorSimilarityThreshold = threshold;
    }
    optionChanged();
}

void Generator::setColorHueSuggestionMode(std::int32_t mode)
{
    if (mode == m_colorHueSuggestionMode)
        return;
    {
        platform::ChangeAnnouncement announce(this, "colorHueSuggestionMode");
        m_colorHueSuggestionMode = mode;
    }
    optionChanged();
}

void Generator::setAutoFillMode(std::int32_t mode)
{
    if (mode == m_autoFillMode)
        return;
    {
        platform::ChangeAnnouncement announce(this, "autoFillMode");
        m_autoFillMode = mode;
    }
    // The rebuild starts again from the stored original, so fills added to a working copy under
    // the former mode are not carried over.
    optionChanged();
}

void Generator::setRandomizeColorHue(bool randomize)
{
    if (randomize == m_randomizeColorHue)
        return;
    {
        platform::ChangeAnnouncement announce(this, "randomizeColorHue");
        m_randomizeColorHue = randomize;
    }
    optionChanged();
}

void Generator::setRandomizeColorSaturation(bool randomize)
{
    if (randomize == m_randomizeColorSaturation)
        return;
    {
        platform::ChangeAnnouncement announce(this, "randomizeColorSaturation");
        m_randomizeColorSaturation = randomize;
    }
    optionChanged();
}

void Generator::setRandomizeColorValue(bool randomize)
{
    if (randomize == m_randomizeColorValue)
        return;
    {
        platform::ChangeAnnouncement announce(this, "randomizeColorValue");
        m_randomizeColorValue = randomize;
    }
    optionChanged();
}

// --- Rebuild ------------------------------------------------------------------------------------

void Generator::rebuildAllSuggestionsWithCountAndKeepAdjustedColors(std::int64_t count, bool keep)
{
    if (!m_originalObjectsContainer)
        return;
    const bool anyRandom = m_randomizeColorHue || m_randomizeColorSaturation || m_randomizeColorValue;
    auto me = self();

    SuggestionList suggestions;
    // The fills go into this working copy, so the stored original stays as it was taken. They must
    // be added before the palette is collected, or their colours would be missing from it.
    auto base = platform::copyAs<MNObjectsContainer>(m_originalObjectsContainer);
    addMaskReplaceFiltersToObjectsContainerIfNeccessary(base);

    const AdjustableColorList palette =
        generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
            base->colorsContainer(), base, m_colorSimilarityThreshold, m_uncollapseableColorPermanentIdentifiers);
    // Kept by value, because the member is replaced below and the fixed colours are read from the
    // old entries at the end.
    const AdjustableColorList oldPalette = m_adjustableColors;
    // The old entries no longer steer anything.
    for (const auto& old : oldPalette)
        if (old)
            old->setTargetForChangesAndActionForChanges({}, nullptr);
    m_adjustableColors = palette;

    if (!anyRandom) {
        // The design as it is, with a palette of its own that looks nothing up.
        auto plain = platform::copyAs<MNObjectsContainer>(base);
        suggestions.push_back(Suggestion::create(
            plain,
            generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
                base->colorsContainer(), base, m_colorSimilarityThreshold, m_uncollapseableColorPermanentIdentifiers),
            me, std::nullopt));
    }

    auto originalCanvas = platform::copyAs<MNObjectsContainer>(base);
    suggestions.push_back(Suggestion::create(originalCanvas, palette, me,
                                             coreText("_MNObjectsContainerColorDesignSuggestionGenerator_OriginalSuggestion")));
    // Ties the shared entries to the original's canvas. This happens before they get their change
    // action, so the setup cannot set off an update of the suggestions from the last rebuild,
    // which the member still holds.
    for (const auto& entry : palette)
        entry->findAndSetAdjustedColorInObjectsContainer(originalCanvas);

    // The generator owns the entries and the entries own this action, so a strong pointer captured
    // in it would keep the generator alive for good.
    std::weak_ptr<Generator> weak = me;
    for (const auto& entry : m_adjustableColors) {
        // The colour an entry returns to when it is set to randomize again. For the original
        // suggestion that is the design's own colour.
        entry->setOriginalRandomizedColor(entry->originalColor() ? platform::copyAs<MNColor>(entry->originalColor()) : nullptr);
        entry->setShouldRandomizeAdjustedColor(true);
        entry->setTargetForChangesAndActionForChanges(me, [weak](const std::shared_ptr<AdjustableColor>& changed) {
            if (auto generator = weak.lock())
                generator->adjustableColorDidChange(changed);
        });
    }

    if (anyRandom) {
        SuggestionList randomized;
        for (std::int64_t i = 0; i < count; ++i)
            randomized.push_back(generateNewRandomizedSuggestionFromObjectsContainerWithIndex(base, i));
        // The variants are all built first and coloured together in one call. The original is not
        // in this list, so its colours are left alone.
        generateRandomColorsForSuggestions(randomized);
        suggestions.insert(suggestions.end(), randomized.begin(), randomized.end());
    }

    // Must come before the fixed colours are restored, since the change action passes them on to
    // the suggestions held in this member.
    m_suggestions = std::move(suggestions);

    // Fixed colours survive only if the new palette has as many entries as the old one. Entries
    // are then paired by the identifier of their original colour, not by position, and one without
    // a partner is skipped.
    if (keep && anyRandom && m_adjustableColors.size() == oldPalette.size()) {
        for (const auto& old : oldPalette) {
            if (!old || !old->originalColor())
                continue;
            auto now = findAdjustableColorForPermanentIdentifierInAdjustableColors(old->originalColor()->permanentIdentifier(),
                                                                                   m_adjustableColors);
            if (!now || old->shouldRandomizeAdjustedColor() || !old->adjustedColor())
                continue;
            // Both changes reach every suggestion through the entry's change action.
            now->setShouldRandomizeAdjustedColor(false);
            const auto& fixed = old->adjustedColor();
            now->setAdjustedAndSimilarColorRAndGAndBAndA(float(fixed->r()), float(fixed->g()), float(fixed->b()),
                                                        float(fixed->a()));
        }
    }

    // Told last, when the list, palette and fixed colours are all in place. Restoring fixed
    // colours may already have brought update calls to the delegate before this one.
    if (auto delegate = m_delegate.lock())
        delegate->designSuggestionGeneratorDelegateDidRegenerateAllSuggestions(*this);
}

std::shared_ptr<MNObjectsContainerColorDesignSuggestion> Generator::generateNewRandomizedSuggestionFromObjectsContainerWithIndex(
    const std::shared_ptr<MNObjectsContainer>& base, std::int64_t index)
{
    auto canvas = platform::copyAs<MNObjectsContainer>(base);
    // Each variant needs entries of its own, because an entry is tied to the colour in one canvas.
    // All palettes come from the same base, so the same identifier finds matching entries across
    // suggestions. These entries get no change action here; changes flow from the generator's
    // palette to the variants.
    const AdjustableColorList palette =
        generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
            base->colorsContainer(), base, m_colorSimilarityThreshold, m_uncollapseableColorPermanentIdentifiers);
    for (const auto& entry : palette)
        entry->findAndSetAdjustedColorInObjectsContainer(canvas);
    // Labels count from one: index 0 is labelled with 1.
    return Suggestion::create(canvas, palette, self(), numberedLabel(index + 1));
}

// --- Palette changes ----------------------------------------------------------------------------

void Generator::adjustableColorDidChange(const std::shared_ptr<AdjustableColor>& color)
{
    // The original suggestion's entry is the very object that changed, so updating it below calls
    // back into this method. The set ends that recursion, while changes to other entries still
    // pass.
    if (!color || !color->originalColor() || m_propagatingColors.count(color.get()))
        return;
    m_propagatingColors.insert(color.get());
    const std::string identifier = color->originalColor()->permanentIdentifier();
    const bool randomize = color->shouldRandomizeAdjustedColor();
    // A copy of the list, so the loop and its suggestions stay valid even if a callback replaces
    // the member.
    const auto suggestions = m_suggestions;
    for (const auto& suggestion : suggestions) {
        const auto& canvas = suggestion->objectsContainer();
        // Brackets the change on each canvas; the begin and end calls must stay paired, also when
        // the suggestion has no matching entry.
        if (canvas)
            canvas->beginAlteringObjectStructure();
        if (auto entry = suggestion->adjustableColorForOriginalColorPermanentIdentifier(identifier)) {
            entry->setShouldRandomizeAdjustedColor(randomize);
            // A fixed colour is the same in all suggestions, while a released one goes back to
            // what each suggestion stored for itself. Fix an entry to red and all of them show
            // red; release it and each variant shows its own random colour again.
            const auto& source = randomize ? entry->originalRandomizedColor() : color->adjustedColor();
            if (source)
                entry->setAdjustedAndSimilarColorRAndGAndBAndA(float(source->r()), float(source->g()), float(source->b()),
                                                              float(source->a()));
        }
        if (canvas)
            canvas->endAlteringObjectStructure();
    }
    // Removed before the delegate is told, so that a further change the delegate makes to this
    // colour is passed on too.
    m_propagatingColors.erase(color.get());
    if (auto delegate = m_delegate.lock())
        delegate->designSuggestionGeneratorDelegateDidUpdateSuggestions(*this);
}

// --- Applying -----------------------------------------------------------------------------------

void Generator::applySuggestionToOriginalObjectsContainer(const std::shared_ptr<Suggestion>& suggestion)
{
    const auto& live = m_objectsContainerToApplyTo;
    if (!suggestion || !suggestion->objectsContainer() || !live)
        return;
    const auto undo = live->undoManager();
    // Opened before the first change to the live canvas and closed after the last with the same
    // label, so the whole apply undoes as one step.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, kUndoContextLabel);
    // The suggestions' canvases have merging switched off; the live canvas gets it switched on
    // before the recoloured objects arrive.
    if (live->colorsContainer())
        live->colorsContainer()->setMergeDuplicateColorsDuringCleanUp(true);
    MNBaseObjectList copies;
    // Copies keep the suggestion independent of the live canvas, so it can be applied again. They
    // replace the whole object list, so a suggestion without objects empties the live canvas.
    for (const auto& object : suggestion->objectsContainer()->objects())
        if (object)
            copies.push_back(platform::copyAs<MNBaseObject>(object));
    live->setObjects(copies);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, kUndoContextLabel);
}

void Generator::applySuggestionToNewObjectsContainerInDocument(const std::shared_ptr<Suggestion>& suggestion)
{
    if (!suggestion || !suggestion->objectsContainer() || !m_document)
        return;
    const auto undo = m_document->undoManager();
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, kUndoContextLabel);
    // The document gets a copy, so later palette changes, which still alter the suggestion's own
    // canvas, do not reach the one added here.
    m_document->addObjectsContainerAndFindFreeSpaceForObjectContainer(
        platform::copyAs<MNObjectsContainer>(suggestion->objectsContainer()), true);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, kUndoContextLabel);
}

double Generator::randomFraction()
{
    // The remainder is 0 to 999, so a draw of 4250 gives 0.25 and 1 is never reached. Each call
    // uses up one number of the process-wide sequence, so adding or reordering calls changes the
    // colours a seeded test gets.
    return double(ProcessRandom::next() % 1000) * 0.001;
}
