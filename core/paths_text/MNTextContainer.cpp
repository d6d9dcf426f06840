/*
 * Keeps a text with its font and layout settings, and the list of letter objects laid out from
 * them. Most setters follow one path: leave early if nothing changes, register the inverse call
 * for undo, store the value inside change announcements, then call update(), which lays the
 * letters out again and tells the delegate. An open batch holds update() back until the outermost
 * endChanges(), and init(), copy() and initWithCoder() rely on this to set many values for one
 * layout. The change manager, undo manager, objects container and letters transform are asked of
 * the delegate at each use, so without a delegate changes still apply but are neither reported nor
 * undoable.
 */
#include "core/paths_text/MNTextContainer.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObjectSharedParts.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
// Floats compare as unchanged when equal or unordered.
bool sameFloat(float a, float b)
{
    // The float setters leave early on true, so a NaN never reaches the stored value through them:
    // setKerning(NaN) on a kerning of 2 leaves it at 2.
    return a == b || std::isnan(a) || std::isnan(b);
}

} // namespace

using MNTextObjectSharedParts::utf16FromUTF8;
using MNTextObjectSharedParts::utf8FromUTF16;

const platform::ClassInfo& MNTextContainer::classInfo()
{
    using C = MNTextContainer;
    // Properties given with a getter alone, such as humanReadableFontName, have no setter to call
    // by key. The text goes through the UTF-8 pair because the container stores UTF-16.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<C>("MNTextContainer", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("text", &C::textUTF8, &C::setTextUTF8)
            .property("fontSize", &C::fontSize, &C::setFontSize)
            .property("lineHeightMultiple", &C::lineHeightMultiple, &C::setLineHeightMultiple)
            .property("kerning", &C::kerning, &C::setKerning)
            .property("omitBreakCharacters", &C::omitBreakCharacters, &C::setOmitBreakCharacters)
            .property("textAlignment", &C::textAlignment, &C::setTextAlignment)
            .property("maximumWidth", &C::maximumWidth, &C::setMaximumWidth)
            .property("humanReadableFontName", &C::humanReadableFontName)
            .property("isInSingleObjectToolMode", &C::isInSingleObjectToolMode,
                      &C::setIsInSingleObjectToolMode)
            .property("supportsTextInputOnCanvas", &C::supportsTextInputOnCanvas)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextContainer)

MNTextContainer::MNTextContainer() = default;
MNTextContainer::~MNTextContainer() = default;

const platform::Font& MNTextContainer::defaultTextFont()
{
    // A function-local static is made once under the runtime's own lock and never freed.
    static const platform::Font font = [] {
        // The lookup by name can come back empty, in which case the default bold font stands in,
        // so callers always get a font.
        if (auto named = HVFontsHelper::plattformFontWithNameSize("Helvetica Bold", kDefaultFontSize))
            return *named;
        return HVFontsHelper::defaultBoldPlattformFontOfSize(kDefaultFontSize);
    }();
    return font;
}

// Returns a font inside the limits untouched, and otherwise the same font converted to the nearest
// limit. setFont() stores sizes as they come, so a font from an archive passes through here first.
platform::Font MNTextContainer::fontWithinSizeLimits(const platform::Font& font)
{
    const double size = font.pointSize();
    if (size >= kMinimumFontSize && size <= kMaximumFontSize)
        return font;
    // A NaN size fails both comparisons above and lands here. Clamping could not bring it into
    // range, so it is given the minimum explicitly.
    const double limited =
        std::isnan(size) ? kMinimumFontSize : std::clamp<double>(size, kMinimumFontSize, kMaximumFontSize);
    return HVFontsHelper::convertPlattformFontToSize(font, limited);
}

std::shared_ptr<MNTextContainer> MNTextContainer::create()
{
    auto container = std::make_shared<MNTextContainer>();
    // init() runs after make_shared and not in the constructor, because sharedContainer() and the
    // reporting methods call shared_from_this(), which works only once a shared_ptr owns the
    // container.
    container->init();
    return container;
}

std::shared_ptr<MNTextContainer> MNTextContainer::sharedContainer()
{
    return std::static_pointer_cast<MNTextContainer>(shared_from_this());
}

void MNTextContainer::init()
{
    m_letters.clear();
    // The manager is fetched once and held, so that the disable and the enable below reach the
    // same object.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // One layout for the font, the placeholder and the line height together (none at all when
    // the caller batches its own settings around this, as a copy does).
    beginChanges();
    // setFont() and the other setters only store here, since the open batch stops their update().
    // Alignment and width are written straight to their fields, with no undo step or announcement.
    setFont(defaultTextFont());
    m_textAlignment = kAlignmentCenter;
    m_maximumWidth = kDefaultMaximumWidth;
    setText(utf16FromUTF8(MNPropertyDescriptionBuilder::localized("_MNTextContainer_NewTextPlaceholder")));
    setLineHeightMultiple(1.0f);
    // Ending the batch before recording is enabled again keeps the closing layout out of the
    // recorded changes as well.
    endChanges();
    if (manager)
        manager->enableRecordingChanges();
}

// Works in two passes: the settings first, which lay out new letters, then the properties of each
// single letter, which need those letters to exist. The delegate and the picked letter are not
// carried over.
std::shared_ptr<platform::Object> MNTextContainer::copy() const
{
    auto made = std::make_shared<MNTextContainer>();
    // The placeholder of a new container is never laid out for a copy: its own text is.
    made->beginChanges();
    // The batch count is 1 at this point, so init()'s own pair takes it to 2 and back to 1, and
    // its endChanges() lays nothing out.
    made->init();
    made->setLineHeightMultiple(m_lineHeightMultiple);
    made->setKerning(m_kerning);
    made->setTextAlignment(m_textAlignment);
    made->setText(m_text);
    made->setFont(m_font);
    made->setMaximumWidth(m_maximumWidth);
    made->setOmitBreakCharacters(m_omitBreakCharacters);
    // The count falls to 0 and the copied text is laid out with its final settings. This must
    // happen before the letters are counted and matched below.
    made->endChanges();
    made->beginChanges();
    // Letters are matched by index. The smaller count bounds the loop in case the two layouts
    // differ: with 5 letters here and 4 in the copy, the first 4 are carried over.
    const std::size_t count = std::min(m_letters.size(), made->m_letters.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& from = m_letters[i];
        const auto& to = made->m_letters[i];
        to->setOffset(from->offset());
        to->setRotation(from->rotation());
        to->setScalingX(from->scalingX());
        to->setScalingY(from->scalingY());
        to->setShearX(from->shearX());
        to->setShearY(from->shearY());
        to->setEnabled(from->enabled());
        to->setPathOffset(from->pathOffset());
        to->setPathOffsetJoinMode(from->pathOffsetJoinMode());
    }
    // This runs update() once more, after the letters have received their values, so
    // updateLetters() has to preserve them for the copy to match.
    made->endChanges();
    return made;
}

// The maximum width is not written, so a decoded container starts at kDefaultMaximumWidth until
// setMaximumWidth() is called.
void MNTextContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeString(utf8FromUTF16(m_text), "text");
    if (m_font)
        platform::encodeFont(coder, *m_font, "font");
    coder.encodeFloat(m_lineHeightMultiple, "lineHeightMultiple");
    coder.encodeFloat(m_kerning, "kerning");
    coder.encodeBool(m_omitBreakCharacters, "omitBreakCharacters");
    coder.encodeInt64(m_textAlignment, "textAlignment");
    coder.encodeObjects(m_letters, "letters");
}

void MNTextContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Gives text, font, line height and alignment their defaults first; the checks below leave
    // those in place when the archive has no value for them.
    init();
    m_isCurrentlyDecoding = true;
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // Holds the layout back until the archived letters are in place, so the final update() starts
    // from them and not from the placeholder's letters.
    beginChanges();
    if (auto text = coder.decodeString("text"))
        setText(utf16FromUTF8(*text));
    if (auto font = platform::decodeFont(coder, "font"))
        setFont(fontWithinSizeLimits(*font));
    if (coder.containsValueForKey("lineHeightMultiple"))
        setLineHeightMultiple(coder.decodeFloat("lineHeightMultiple"));
    setKerning(coder.decodeFloat("kerning"));
    setOmitBreakCharacters(coder.decodeBool("omitBreakCharacters"));
    if (coder.containsValueForKey("textAlignment")) {
        // An alignment the layout does not know reads as centred.
        const std::int64_t alignment = coder.decodeInt64("textAlignment");
        // The range is checked on the 64-bit value before it is narrowed. An archived 4294967296
        // narrowed first would become 0 and could pass for a known alignment. The field is written
        // directly because endChanges() lays out anyway.
        m_textAlignment = alignment >= kAlignmentLeft && alignment <= kAlignmentJustified
                              ? static_cast<std::int32_t>(alignment)
                              : kAlignmentCenter;
    }
    if (manager)
        manager->enableRecordingChanges();
    // An archive without letters keeps the fresh letters of the layout.
    if (coder.containsValueForKey("letters")) {
        LetterList decoded = coder.decodeObjectsOfClass<MNTextContainerLetter>("letters");
        auto self = sharedContainer();
        // Each decoded letter needs its link back to this container. The list is then stored
        // directly and not through setLetters(), which would register an undo step and call the
        // delegate in the middle of decoding.
        for (const auto& letter : decoded)
            letter->setTextContainer(self);
        m_letters = std::move(decoded);
    }
    // The flag is lowered only after this call, so the layout that ends the batch still counts as
    // part of decoding.
    endChanges();
    m_isCurrentlyDecoding = false;
}

void MNTextContainer::teardown()
{
    // The links from the letters back to the container are cut while the list still names the
    // letters. The base class is torn down last, after this class has let go of its own state.
    for (const auto& letter : m_letters)
        letter->setTextContainer(nullptr);
    m_letters.clear();
    m_lineOriginPositions.clear();
    m_selectedLetter.reset();
    m_letterUnderMouse.reset();
    stopBlinkTimer();
    m_documentCanvasView.reset();
    m_delegate.reset();
    MNTimelineAnimateableObject::teardown();
}

// --- Reporting ------------------------------------------------------------------------------------

void MNTextContainer::registerUndo(std::function<void(MNTextContainer&)> inverse)
{
    // The inverses call ordinary setters, which register their own inverse in turn. Changing
    // kerning from 0 to 2 registers setKerning(0), and running that registers setKerning(2).
    // Without an undo manager the inverse is dropped.
    if (auto undo = undoManager())
        undo->registerUndo(*this, std::move(inverse));
}

// Must be called before the field is written, with the old value, and be followed by
// reportDidChange() with the new one. Font size, line height, kerning and omitted break characters
// report this way; setText(), setFont() and setTextAlignment() only announce.
void MNTextContainer::reportWillChange(const char* key, const platform::Value& old)
{
    if (auto manager = changeManager())
        manager->objectWillChangeValueForKeyFromValue(
            std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this()), key, old);
}

void MNTextContainer::reportDidChange(const char* key, const platform::Value& value)
{
    if (auto manager = changeManager())
        manager->objectDidChangeValueForKeyToValue(
            std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this()), key, value);
}

platform::ValueArray MNTextContainer::boxedLetters(const LetterList& letters) const
{
    platform::ValueArray boxed;
    boxed.reserve(letters.size());
    for (const auto& letter : letters)
        boxed.emplace_back(std::static_pointer_cast<platform::Object>(letter));
    return boxed;
}

// --- Setters --------------------------------------------------------------------------------------

std::string MNTextContainer::textUTF8() const
{
    return utf8FromUTF16(m_text);
}

void MNTextContainer::setTextUTF8(const std::string& text)
{
    setText(utf16FromUTF8(text));
}

void MNTextContainer::setText(const std::u16string& text)
{
    if (text == m_text)
        return;
    const std::u16string old = m_text;
    registerUndo([old](MNTextContainer& c) { c.setText(old); });
    // Text alone would not bring back work done on single letters, so the list is kept for undo
    // too. It holds pointers, so undo returns the same letter objects and not copies of their
    // state.
    const LetterList letters = m_letters;
    registerUndo([letters](MNTextContainer& c) { c.setLetters(letters); });
    {
        platform::ChangeAnnouncement announce(this, "displayName");
        platform::ChangeAnnouncement text_(this, "text");
        m_text = text;
    }
    // The layout that follows may replace the letters, so the one under the mouse is forgotten
    // first.
    m_letterUnderMouse.reset();
    update();
}

// Accepts an empty optional, after which fontSize() reads 0 and setFontSize() does nothing. The
// size is not limited here.
void MNTextContainer::setFont(const std::optional<platform::Font>& font)
{
    if (font == m_font)
        return;
    const std::optional<platform::Font> old = m_font;
    registerUndo([old](MNTextContainer& c) { c.setFont(old); });
    {
        // The font browser follows "font"; the inspector's rows follow the other two.
        platform::ChangeAnnouncement whole(this, "font");
        platform::ChangeAnnouncement size(this, "fontSize");
        platform::ChangeAnnouncement name(this, "humanReadableFontName");
        m_font = font;
    }
    update();
}

float MNTextContainer::fontSize() const
{
    return m_font ? static_cast<float>(m_font->pointSize()) : 0.0f;
}

void MNTextContainer::setFontSize(float size)
{
    const float current = fontSize();
    // sameFloat() treats NaN as unchanged, so the extra test lets a NaN size through to the clamp
    // below, where it becomes the minimum.
    if (sameFloat(size, current) && !std::isnan(size))
        return;
    if (!m_font)
        return;
    const float clamped =
        std::isnan(size) ? kMinimumFontSize : std::clamp(size, kMinimumFontSize, kMaximumFontSize);
    // Clamping can lead back to the current size: asking for more than the maximum when already
    // there must not leave an undo step or trigger a layout.
    if (clamped == current)
        return;
    const std::optional<platform::Font> old = m_font;
    // Undo restores the whole previous font through setFont(), not just its size.
    registerUndo([old](MNTextContainer& c) { c.setFont(old); });
    reportWillChange("fontSize", platform::Value(current));
    {
        platform::ChangeAnnouncement whole(this, "font");
        platform::ChangeAnnouncement announce(this, "fontSize");
        m_font = HVFontsHelper::convertPlattformFontToSize(*m_font, clamped);
    }
    // Reports the clamped size that was stored, which can differ from the size asked for.
    reportDidChange("fontSize", platform::Value(clamped));
    update();
}

std::string MNTextContainer::humanReadableFontName() const
{
    return m_font ? HVFontsHelper::humanReadableStringForFont(*m_font) : std::string();
}

void MNTextContainer::setTextAlignment(std::int32_t alignment)
{
    if (alignment == m_textAlignment)
        return;
    const std::int32_t old = m_textAlignment;
    registerUndo([old](MNTextContainer& c) { c.setTextAlignment(old); });
    {
        platform::ChangeAnnouncement announce(this, "textAlignment");
        m_textAlignment = alignment;
    }
    update();
}

void MNTextContainer::setLineHeightMultiple(float multiple)
{
    if (sameFloat(multiple, m_lineHeightMultiple))
        return;
    const float old = m_lineHeightMultiple;
    registerUndo([old](MNTextContainer& c) { c.setLineHeightMultiple(old); });
    reportWillChange("lineHeightMultiple", platform::Value(old));
    {
        platform::ChangeAnnouncement announce(this, "lineHeightMultiple");
        m_lineHeightMultiple = multiple;
    }
    reportDidChange("lineHeightMultiple", platform::Value(multiple));
    update();
}

void MNTextContainer::setKerning(float kerning)
{
    if (sameFloat(kerning, m_kerning))
        return;
    const float old = m_kerning;
    registerUndo([old](MNTextContainer& c) { c.setKerning(old); });
    reportWillChange("kerning", platform::Value(old));
    {
        platform::ChangeAnnouncement announce(this, "kerning");
        m_kerning = kerning;
    }
    reportDidChange("kerning", platform::Value(kerning));
    update();
}

void MNTextContainer::setOmitBreakCharacters(bool omit)
{
    if (omit == m_omitBreakCharacters)
        return;
    const bool old = m_omitBreakCharacters;
    registerUndo([old](MNTextContainer& c) { c.setOmitBreakCharacters(old); });
    reportWillChange("omitBreakCharacters", platform::Value(old));
    {
        platform::ChangeAnnouncement announce(this, "omitBreakCharacters");
        m_omitBreakCharacters = omit;
    }
    reportDidChange("omitBreakCharacters", platform::Value(omit));
    update();
}

// Registers no undo step and announces nothing, unlike the other setters. For a text box the width
// follows from the box's transform and is not a setting of its own.
void MNTextContainer::setMaximumWidth(float width)
{
    if (sameFloat(width, m_maximumWidth))
        return;
    m_maximumWidth = width;
    update();
}

// Skips update(), since a new layout could alter the letters just handed in. The delegate is
// therefore told directly, even while a batch is open, and an undo step is registered even for an
// identical list.
void MNTextContainer::setLetters(const LetterList& letters)
{
    const LetterList old = m_letters;
    registerUndo([old](MNTextContainer& c) { c.setLetters(old); });
    storeLetters(letters);
    if (auto delegate = textContainerDelegate())
        delegate->textContainerDidChange(*this);
}

// Stores the list and points each letter at this container, without undo or a call to the
// delegate; callers that need those go through setLetters().
void MNTextContainer::storeLetters(LetterList letters)
{
    platform::ChangeAnnouncement announce(this, "letters");
    m_letters = std::move(letters);
    auto self = sharedContainer();
    for (const auto& letter : m_letters)
        letter->setTextContainer(self);
}

void MNTextContainer::setSelectedLetterInSingleObjectsToolMode(const LetterPointer& letter)
{
    // Compares identity, not content. A null letter clears the selection.
    if (letter == m_selectedLetter)
        return;
    {
        // The letters panel and the inspector follow the picked letter.
        platform::ChangeAnnouncement announce(this, "selectedLetterInSingleObjectsToolMode");
        platform::ChangeAnnouncement inspector(this, "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
        m_selectedLetter = letter;
    }
    // Runs after the new letter is stored and the announcements have closed, so the canvas handle
    // is chosen from the new selection.
    selectLetterHandleInCanvas();
}

// --- Batching ---------------------------------------------------------------------------------------

void MNTextContainer::update()
{
    if (m_batchChangesCount != 0)
        return;
    // The layout comes first so that the delegate finds the new letters when it is called.
    updateLetters();
    if (auto delegate = textContainerDelegate())
        delegate->textContainerDidChange(*this);
}

// Batches nest, and each call needs its own endChanges(). With two open the count runs 1, 2, 1, 0,
// and only the step to 0 lays out, even if nothing was changed in between.
void MNTextContainer::beginChanges()
{
    ++m_batchChangesCount;
}

void MNTextContainer::endChanges()
{
    // An unpaired end would otherwise switch layout off for good.
    if (m_batchChangesCount <= 0)
        return;
    if (--m_batchChangesCount == 0)
        update();
}

void MNTextContainer::resetAllLetterTransformProperties()
{
    // Iterates over a copy because resetting a letter may lead to a layout that replaces
    // m_letters, which would invalidate a loop over the member itself.
    const LetterList letters = m_letters;
    for (const auto& letter : letters)
        letter->resetTransformProperties();
}

// --- Managers and timeline ------------------------------------------------------------------------

std::shared_ptr<MNObjectsChangeManager> MNTextContainer::changeManager() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerRequestsChangeManager(*this) : nullptr;
}

std::shared_ptr<platform::UndoManager> MNTextContainer::undoManager() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerRequestsUndoManager(*this) : nullptr;
}

// Without a delegate the letters get kNoLettersTransform, so callers need no null check here,
// unlike with the managers.
platform::AffineTransform MNTextContainer::lettersTransform() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->lettersTransformForTextContainer(*this) : kNoLettersTransform;
}

std::shared_ptr<MNObjectsContainer> MNTextContainer::objectsContainerToAssociateHandlesWith() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerRequestsObjectsContainer(*this) : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNTextContainer::objectToGroupByInTimeline()
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerDelegateAsAnimateableObject() : nullptr;
}

// The delegate's object is both the parent for animation and the group in the timeline, while the
// letters are the children below the container.
std::shared_ptr<MNTimelineAnimateableObject> MNTextContainer::superObjectForAnimation() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerDelegateAsAnimateableObject() : nullptr;
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNTextContainer::animateableSubObjects() const
{
    return {m_letters.begin(), m_letters.end()};
}

std::string MNTextContainer::displayNameInTimeline() const
{
    return MNPropertyDescriptionBuilder::localized("_TextContainer");
}

std::string MNTextContainer::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    // Only top-level descriptions count: the properties inside the groups fall back.
    for (const platform::Value& entry : customPropertyEditDictionaries()) {
        const platform::ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        auto target = description->find(MNPropertyDescriptionKeys::kValueTargetKey);
        // Entries whose target is absent, not a string or another key are passed over. A matching
        // entry without a text description does not end the search either; if none supplies a
        // name, the base class does.
        if (target == description->end() || !target->second.asString() || *target->second.asString() != key)
            continue;
        auto text = description->find(MNPropertyDescriptionKeys::kTextDescription);
        if (text != description->end() && text->second.asString())
            return *text->second.asString();
    }
    return MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey(key);
}

void MNTextContainer::objectHasBeenRemovedFromObject(
    const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    // Tells the change manager that the letters went from the current list to an empty one, while
    // m_letters itself stays as it is. The manager comes from the delegate, so the report is made
    // only if the delegate is still set when this is called.
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        const platform::ValueArray current = boxedLetters(m_letters);
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, current, {}, "letters");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, current, {}, "letters");
    }
    MNTimelineAnimateableObject::objectHasBeenRemovedFromObject(formerOwner);
}
