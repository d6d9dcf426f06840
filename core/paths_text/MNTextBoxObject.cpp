/*
 * Places a block of text in a transformable box and delivers the letters as a mask path. A text
 * container holds the text and its layout; the box gives it a wrapping width derived from the mask
 * transform, and must do so again after a change of that transform, a copy or a decode. The
 * geometry methods read a snapshot of the letters.
 * innerTransformForAllLettersWithAdditonalTransform fits and aligns the text, and both the mask
 * path and the handles build on it, so drawn letters and handles agree.
 */
#include "core/paths_text/MNTextBoxObject.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObjectSharedParts.h"
#include "core/paths_text/MNTextStrokeSettings.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

namespace {
// Tells whether a letter frame can enter the placement arithmetic. Callers replace a frame that
// fails with an empty one at the origin, which keeps null, infinite or NaN values out of the
// transforms.
bool isUsableRect(const platform::Rect& r)
{
    return !r.isNull() && std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
           std::isfinite(r.size.width) && std::isfinite(r.size.height);
}
} // namespace

const platform::ClassInfo& MNTextBoxObject::classInfo()
{
    using O = MNTextBoxObject;
    // A lambda gives the builder a name, which registerSharedProperties needs because it takes the
    // builder as an argument and cannot stand in the chain. The static still runs it once.
    static const platform::ClassInfo& info = []() -> const platform::ClassInfo& {
        platform::ClassBuilder<O> builder("MNTextBoxObject", MNBaseAffineTransformRectObject::classInfo());
        builder.supportsSecureCoding();
        MNTextStrokeSettings::registerSharedProperties(builder);
        builder
            .property("alwaysFitInContainerHeight", &O::alwaysFitInContainerHeight,
                      &O::setAlwaysFitInContainerHeight)
            .property("verticalTextAlignment", &O::verticalTextAlignment, &O::setVerticalTextAlignment);
        return builder.registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextBoxObject)

MNTextBoxObject::MNTextBoxObject() = default;
MNTextBoxObject::~MNTextBoxObject() = default;

std::shared_ptr<MNTextBoxObject> MNTextBoxObject::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                         std::optional<std::string> uniqueIdentifier)
{
    auto object = std::make_shared<MNTextBoxObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    return object;
}

void MNTextBoxObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNTextOwningObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    // The defaults below are no user edit, so recording is paused while they are set. The pause
    // must be matched by the enable call further down; a return in between would leave recording
    // off.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // Comes first among the defaults so that the text layout exists before the content is marked
    // dirty at the end.
    adoptContainer(MNTextContainer::create());
    m_pathMode = kPathModeFill;
    m_strokeLineWidth = 2.0f;
    m_lineJoin = 1;
    m_lineDashDescriptor.reset();
    m_alwaysFitInContainerHeight = false;
    m_verticalTextAlignment = kVerticalAlignmentMiddle;
    if (manager)
        manager->enableRecordingChanges();
    markContentAsDirty();
}

std::shared_ptr<platform::Object> MNTextBoxObject::copy() const
{
    // The base class makes the object and copies the geometry. The cast gives null if what it made
    // is no text box, and the copy then fails as a whole.
    auto made = std::dynamic_pointer_cast<MNTextBoxObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    // The setters that follow run between beginCopyWithZone and endCopyWithZone, so a property
    // added to the box belongs inside this pair.
    made->beginCopyWithZone();
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    made->setLineJoin(m_lineJoin);
    made->setLineDashDescriptor(m_lineDashDescriptor);
    made->setVerticalTextAlignment(m_verticalTextAlignment);
    made->setAlwaysFitInContainerHeight(m_alwaysFitInContainerHeight);
    if (m_textContainer)
        made->setTextContainer(platform::copyAs<MNTextContainer>(m_textContainer));
    // Must follow setTextContainer: it writes the width into the container that is current at the
    // time, derived from the transform the base copy set.
    made->updateContainerWidth();
    made->endCopyWithZone();
    return made;
}

void MNTextBoxObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
    // Optional objects are written only when present. On reading, a missing container leaves the
    // one already there, and a missing dash key leaves the dash field untouched.
    if (m_textContainer)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_textContainer)),
                           "textContainer");
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
    coder.encodeInt32(m_lineJoin, "lineJoin");
    if (m_lineDashDescriptor)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                           "lineDashDescriptor");
    coder.encodeInt32(m_verticalTextAlignment, "verticalTextAlignment");
    coder.encodeBool(m_alwaysFitInContainerHeight, "alwaysFitInContainerHeight");
}

void MNTextBoxObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    // The relayout and the dirty mark below rebuild the letters; they are no edit of the text.
    ChangeDateKeeper keepSavedChangeDate(*this);
    if (auto container = coder.decodeObjectOfClass<MNTextContainer>("textContainer"))
        adoptContainer(container);
    // The container does not archive its wrapping width: the box gives it back.
    updateContainerWidth();
    m_lineJoin = MNTextObjectSharedParts::sanitizedLineJoin(coder.decodeInt32("lineJoin"));
    // Path mode and stroke width go together: without the "pathMode" key neither is read, and both
    // keep the values they had before decoding.
    if (coder.containsValueForKey("pathMode")) {
        m_pathMode = MNTextObjectSharedParts::sanitizedPathMode(coder.decodeInt32("pathMode"));
        m_strokeLineWidth =
            MNTextObjectSharedParts::sanitizedStrokeLineWidth(coder.decodeFloat("strokeLineWidth"));
    }
    if (coder.containsValueForKey("verticalTextAlignment")) {
        // Read as 64 bits and checked before it is narrowed. A value of 4294967296 would turn into
        // 0 as a 32-bit number and pass for an alignment; here it falls outside 0 to 2 and becomes
        // the middle alignment.
        const std::int64_t alignment = coder.decodeInt64("verticalTextAlignment");
        m_verticalTextAlignment = alignment >= 0 && alignment <= 2 ? static_cast<std::int32_t>(alignment)
                                                                   : kVerticalAlignmentMiddle;
    }
    if (coder.containsValueForKey("lineDashDescriptor"))
        m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    m_alwaysFitInContainerHeight = coder.decodeBool("alwaysFitInContainerHeight");
    // Follows the decoding of the container because the helper is handed the container itself and
    // may override what it holds.
    if (m_textContainer)
        MNTextObjectSharedParts::applyRetiredTextKeys(coder, *m_textContainer);
    // Placed last, when text, width and style are all in place, so the letters are rebuilt from
    // the final state.
    markContentAsDirty();
}

void MNTextBoxObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseAffineTransformRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    // The base part applies to whatever object was inserted before. The text and stroke style is
    // taken over just from another text box; the cast gives null for other kinds and for a null
    // pointer.
    if (auto similar = std::dynamic_pointer_cast<MNTextBoxObject>(other))
        MNTextStrokeSettings::copyFromRecentlyInserted(*this, *similar);
}

// --- Properties -------------------------------------------------------------------------------------

void MNTextBoxObject::setAlwaysFitInContainerHeight(bool fit)
{
    // Marks the content dirty because the flag decides whether
    // innerTransformForAllLettersWithAdditonalTransform shrinks the letters, which changes the
    // outline.
    changeValue(m_alwaysFitInContainerHeight, fit, "alwaysFitInContainerHeight",
                &MNTextBoxObject::setAlwaysFitInContainerHeight, Unreported{}, MarksDirty::Content);
}

void MNTextBoxObject::setVerticalTextAlignment(std::int32_t alignment)
{
    // The number is passed on without a range check. Placement treats a value that is neither top
    // nor middle as bottom.
    changeValue(m_verticalTextAlignment, alignment, "verticalTextAlignment",
                &MNTextBoxObject::setVerticalTextAlignment, Unreported{}, MarksDirty::Content);
}

void MNTextBoxObject::setMaskTransform(const platform::AffineTransform& transform)
{
    // The base must store the transform first, since updateContainerWidth reads it back through
    // maskTransform().
    MNBaseAffineTransformRectObject::setMaskTransform(transform);
    updateContainerWidth();
}

void MNTextBoxObject::updateContainerWidth()
{
    if (!m_textContainer)
        return;
    // The wrapping width is the length of the box's horizontal side after the transform. The root
    // of a*a + b*b is the scale along that side whatever the rotation: with a 3, b 4 and a local
    // width of 20 the factor is 5 and the text wraps at 100. Scaling the box vertically leaves the
    // wrapping alone.
    const platform::AffineTransform m = maskTransform();
    const platform::Rect local = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const float width =
        std::sqrt(static_cast<float>(m.a * m.a + m.b * m.b)) * static_cast<float>(local.size.width);
    // A collapsed box or a broken transform gives a width of zero or one that is not finite. The
    // container then keeps its last usable width.
    if (std::isfinite(width) && width > 0)
        m_textContainer->setMaximumWidth(width);
}

// --- Container delegate -------------------------------------------------------------------------------

platform::AffineTransform MNTextBoxObject::lettersTransformForTextContainer(const MNTextContainer&)
{
    // The container gets the same mapping as the handles, so what it places over the letters lines
    // up with them.
    return transformForHandles();
}

// --- Placement of the text in the box -------------------------------------------------------------------

platform::AffineTransform
MNTextBoxObject::innerTransformForAllLettersWithAdditonalTransform(const OptionalTransform& transform) const
{
    const platform::Size box =
        transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(transform, 1.0,
                                                                                              nullptr);
    // Frame and alignment are taken from one snapshot, so they describe the same layout even if
    // the text changes meanwhile.
    const auto letters = lettersSnapshot();
    platform::Rect l = letters.untransformedFrame;
    if (!isUsableRect(l))
        l = platform::Rect();
    platform::AffineTransform t = platform::AffineTransform::identity();
    double w = box.width, h = box.height;
    // Text that is too tall is shrunk, and text that fits is never enlarged. The test for a
    // positive letter height keeps the division below defined.
    if (m_alwaysFitInContainerHeight && box.height < l.size.height && l.size.height > 0) {
        const float s = static_cast<float>(box.height / l.size.height);
        t = platform::transformConcat(t, platform::transformMakeScale(s, s));
        // The alignment offsets are applied before the scale, so the box is converted to letter
        // units. For a box 300 by 50 and letters 200 by 100, s is 0.5 and the box counts as 600 by
        // 100. A box of zero height gives s 0, and the division is skipped.
        if (s > 0) {
            w /= s;
            h /= s;
        }
    }
    const std::int32_t alignment = letters.alignment;
    // Alignments other than centre and right start at the left edge. In the example above,
    // centring gives (600 - 200) / 2 = 200, which the scale turns into 100: letters 100 wide then
    // stand in the middle of a box 300 wide.
    double tx = 0;
    if (alignment == MNTextContainer::kAlignmentCenter)
        tx = (w - l.size.width) / 2;
    else if (alignment == MNTextContainer::kAlignmentRight)
        tx = w - l.size.width;
    // The translation is the first argument and so acts before the fit scale in t. Swapping the
    // two would apply an unscaled offset to letters that are already shrunk.
    t = platform::transformConcat(platform::transformMakeTranslation(tx, 0), t);
    // The y axis points up here: offset 0 is the bottom, and the whole spare height moves the text
    // to the top. Letters 40 high in a box 100 high get 60 for top and 30 for middle. Without the
    // fit, taller text gives a negative offset and sticks out of the box.
    double ty = 0;
    if (m_verticalTextAlignment == kVerticalAlignmentTop)
        ty = h - l.size.height;
    else if (m_verticalTextAlignment == kVerticalAlignmentMiddle)
        ty = (h - l.size.height) / 2;
    return platform::transformConcat(platform::transformMakeTranslation(0, ty), t);
}

// Maps letter coordinates to the space the mask transform leads to, in four steps: move the letter
// frame to the origin, place it in the box, scale the box back to the untransformed rect, apply
// the mask transform.
platform::AffineTransform MNTextBoxObject::transformForHandles() const
{
    platform::Rect l = lettersSnapshot().untransformedFrame;
    if (!isUsableRect(l))
        l = platform::Rect();
    const platform::Rect u = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::Size box =
        transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt,
                                                                                              1.0, nullptr);
    platform::AffineTransform t = platform::transformMakeTranslation(-l.origin.x, -l.origin.y);
    t = platform::transformConcat(t, innerTransformForAllLettersWithAdditonalTransform(std::nullopt));
    // The box size already contains the scale of the mask transform, which is applied again in the
    // last step, so it is divided out first. An untransformed width of 100 and a box width of 200
    // give 0.5. A side of zero length gives scale 0 instead of a division by zero.
    t = platform::transformConcat(
        t, platform::transformMakeScale(box.width != 0 ? u.size.width / box.width : 0,
                                        box.height != 0 ? u.size.height / box.height : 0));
    return platform::transformConcat(t, maskTransform());
}

std::shared_ptr<MNPathDescriptor>
MNTextBoxObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size, const OptionalTransform& transform) const
{
    // Rendering threads ask this: they read the snapshot, never the letters.
    const auto letters = lettersSnapshot();
    // Empty text has no outline, so callers must be ready for a null descriptor.
    if (letters.textIsEmpty)
        return nullptr;
    platform::Rect l = letters.untransformedFrame;
    if (!isUsableRect(l))
        l = platform::Rect();
    // The same shift to the origin and the same placement as in transformForHandles; a change to
    // one must be made in the other, or the handles leave the letters. The result stays in box
    // units, so the mask transform is not applied here.
    platform::AffineTransform t = platform::transformMakeTranslation(-l.origin.x, -l.origin.y);
    t = platform::transformConcat(t, innerTransformForAllLettersWithAdditonalTransform(transform));
    const platform::Path path = HVPathsHelper::transformPathWithAffineTransform(letters.path, &t);
    auto descriptor = MNPathDescriptor::create(path);
    // Adds the drawing style to the bare outline: path mode, line join, stroke width and dash,
    // depending on brush mode.
    MNTextObjectSharedParts::dressMaskDescriptor(*descriptor, isInBrushMode(), m_pathMode, m_lineJoin,
                                                 m_strokeLineWidth, m_lineDashDescriptor);
    return descriptor;
}

// --- Canvas and inspector ---------------------------------------------------------------------------------

void MNTextBoxObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& preferredBounds)
{
    // The base sizes the box first, because the font size below is a third of the resulting
    // height: a box 90 high gets size 30.
    MNBaseAffineTransformRectObject::setStandardSizeOfObjectForContainerWithPreferredBounds(container,
                                                                                            preferredBounds);
    // Choosing the starting font size belongs to inserting the object, so it is not recorded as a
    // change of its own.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // The box's own height: the canvas rect of a path-drawn object is its outline's, which
    // would tie the size to the placeholder's glyphs.
    if (m_textContainer)
        m_textContainer->setFontSize(static_cast<float>(
            transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
                std::nullopt, 1.0, nullptr)
                .height /
            3));
    if (manager)
        manager->enableRecordingChanges();
}

std::string MNTextBoxObject::displayName() const
{
    // Without a container an empty text is passed, so the name does not depend on the letters
    // being there.
    return MNTextObjectSharedParts::displayNameWithPrefixForText(
        "_TextBoxDisplayName", m_textContainer ? m_textContainer->text() : std::u16string());
}

platform::ValueArray MNTextBoxObject::customPropertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using namespace MNPropertyDescriptionBuilder;
    // The rows keep a fixed order: those of the base, those of the text if there is a container,
    // then vertical alignment with the fit switch, and the path group last.
    platform::ValueArray descriptions = MNBaseAffineTransformRectObject::customPropertyEditDictionaries();
    if (m_textContainer) {
        platform::ValueArray text = m_textContainer->customPropertyEditDictionaries();
        descriptions.insert(descriptions.end(), text.begin(), text.end());
    }
    platform::ValueDictionary vertical =
        editor(Editors::kPopUpValueEditor, "verticalTextAlignment", "_VerticalAlignment");
    // Three titles for the three values 0 to 2 that initWithCoder accepts. A further alignment
    // would need a title here, a wider check there and its own case in the placement.
    vertical[Keys::kPopUpMenuTitles] =
        platform::Value(localizedTitles({"_Alignment_Top", "_Alignment_Bottom", "_Alignment_Middle"}));
    vertical[Keys::kIsAnimateable] = false;
    platform::ValueDictionary fit =
        editor(Editors::kBoolValueEditor, "alwaysFitInContainerHeight", "_AlwaysFitHeight");
    fit[Keys::kIsAnimateable] = false;
    // Both rows are moved into the group, so vertical and fit must not be used after this
    // statement.
    descriptions.emplace_back(group("_VerticalAlignmentHeadline", "VerticalAlignment", 0,
                                    {platform::Value(std::move(vertical)), platform::Value(std::move(fit))}));
    descriptions.emplace_back(MNTextObjectSharedParts::pathGroup());
    return descriptions;
}
