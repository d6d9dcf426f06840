/*
 * Puts a text on the canvas as one object: a text container holds the string, font and letters,
 * while this object adds placement, fill or stroke settings and handles. Drawing and measuring
 * start from a snapshot of the letters, whose path and frame become the mask path and the mask
 * rectangle; markers, handles and the presented size are all derived from that rectangle. Dragging
 * the size handle runs the same geometry backwards to a font size, which is set on the container.
 * Creation and loading run with change recording paused, and both end by marking the content
 * dirty. The align-letters mode lives here only as archived bytes, which are turned back into a
 * mode on request and written out with the object.
 */
#include "core/paths_text/MNTextObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/model/MNObjectsTimelineProperty.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "core/paths_text/MNTextObjectSharedParts.h"
#include "core/paths_text/MNTextStrokeSettings.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <utility>

namespace {
// Null and non-finite rectangles are turned away before their origin gets into a translation,
// where one infinity or NaN would spoil every point of the path.
bool isUsableRect(const platform::Rect& r)
{
    return !r.isNull() && std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
           std::isfinite(r.size.width) && std::isfinite(r.size.height);
}

// Turns change recording off for a scope.
class RecordingPause
{
public:
    // A null manager is allowed and makes the pause do nothing, so callers need not test for one.
    explicit RecordingPause(std::shared_ptr<MNObjectsChangeManager> manager) : m_manager(std::move(manager))
    {
        if (m_manager)
            m_manager->disableRecordingChanges();
    }
    // Because the destructor ends the pause, recording resumes on every way out of the scope,
    // early returns included.
    ~RecordingPause()
    {
        if (m_manager)
            m_manager->enableRecordingChanges();
    }

private:
    // Shared ownership keeps the manager alive until the destructor has made the matching enable
    // call.
    std::shared_ptr<MNObjectsChangeManager> m_manager;
};
} // namespace

const platform::ClassInfo& MNTextObject::classInfo()
{
    using O = MNTextObject;
    // A function-local static is initialised once, even when several threads arrive together, so
    // the class is built and registered a single time.
    static const platform::ClassInfo& info = []() -> const platform::ClassInfo& {
        platform::ClassBuilder<O> builder("MNTextObject", MNBaseAffineTransformRotateObject::classInfo());
        builder.supportsSecureCoding();
        MNTextStrokeSettings::registerSharedProperties(builder);
        builder.property("anchorPointToAlignWithOtherTextObjects",
                         &O::anchorPointToAlignWithOtherTextObjects);
        return builder.registerClass();
    }();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextObject)

MNTextObject::MNTextObject() = default;
MNTextObject::~MNTextObject() = default;

// Initialisation is a separate step after make_shared, because shared_from_this works only once a
// shared_ptr owns the object.
std::shared_ptr<MNTextObject> MNTextObject::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                   std::optional<std::string> uniqueIdentifier)
{
    auto object = std::make_shared<MNTextObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    return object;
}

std::shared_ptr<MNTextObject> MNTextObject::createWithTextAndFont(const std::shared_ptr<MNObjectsContainer>& container,
                                                                  const std::u16string& text,
                                                                  const std::optional<platform::Font>& font)
{
    auto object = std::make_shared<MNTextObject>();
    // The content must be stored before the init call, which reads it and clears it; set later, it
    // would be ignored and the object would start with a default container.
    object->m_initialContent = InitialContent {text, font};
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}

void MNTextObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseAffineTransformRotateObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    // The pause starts after the base class has initialised, so it covers just the container and
    // the default settings below.
    RecordingPause pause(changeManager());
    // The exchange empties m_initialContent as it is read, so the text and font serve for one
    // initialisation and are not kept afterwards.
    if (auto content = std::exchange(m_initialContent, std::nullopt)) {
        auto textContainer = std::make_shared<MNTextContainer>();
        // Font and text are set inside one begin/end pair, and the container is adopted only after
        // that pair is closed and the content is complete.
        textContainer->beginChanges();
        textContainer->init();
        // Without a font, the container keeps whatever init() gave it.
        if (content->font)
            textContainer->setFont(*content->font);
        textContainer->setText(content->text);
        textContainer->endChanges();
        adoptContainer(textContainer);
    } else {
        adoptContainer(MNTextContainer::create());
    }
    m_pathMode = kPathModeFill;
    m_strokeLineWidth = kDefaultStrokeLineWidth;
    m_lineJoin = 1;
    m_lineDashDescriptor.reset();
    m_dataOfAlignLettersMode.reset();
    markContentAsDirty();
}

std::shared_ptr<platform::Object> MNTextObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNTextObject>(MNBaseAffineTransformRotateObject::copy());
    // The cast fails when the base copy is null or of another class; the result is then null
    // rather than a half-filled object.
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    made->setLineDashDescriptor(m_lineDashDescriptor);
    made->setLineJoin(m_lineJoin);
    // The container is copied too, so that editing the text of the copy leaves the letters of this
    // object alone.
    if (m_textContainer)
        made->setTextContainer(platform::copyAs<MNTextContainer>(m_textContainer));
    made->endCopyWithZone();
    return made;
}

// The key strings are the file format and must match those in initWithCoder. Optional members are
// written only when set, and the reader treats a missing key as not set.
void MNTextObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRotateObject::encodeWithCoder(coder);
    if (m_textContainer)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_textContainer)),
                           "textContainer");
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeInt32(m_lineJoin, "lineJoin");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
    if (m_lineDashDescriptor)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                           "lineDashDescriptor");
    if (m_dataOfAlignLettersMode)
        coder.encodeBytes(*m_dataOfAlignLettersMode, "dataOfAlignLettersToObjectSingleObjectsToolsMode");
}

void MNTextObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRotateObject::initWithCoder(coder);
    // The retired keys and the dirty mark below rebuild the letters; they are no edit of the text.
    ChangeDateKeeper keepSavedChangeDate(*this);
    // Everything decoded below, including the values from retired keys, is applied without being
    // recorded as a change.
    RecordingPause pause(changeManager());
    // The container has to be in place before the retired keys are read further down, since they
    // are applied to it.
    if (auto container = coder.decodeObjectOfClass<MNTextContainer>("textContainer"))
        adoptContainer(container);
    // Absent in old files, which drew miter joins.
    m_lineJoin = MNTextObjectSharedParts::sanitizedLineJoin(coder.decodeInt32("lineJoin"));
    // Mode and line width are written together, so the presence of pathMode vouches for both.
    // Without it, both fields keep the values they already have.
    if (coder.containsValueForKey("pathMode")) {
        m_pathMode = MNTextObjectSharedParts::sanitizedPathMode(coder.decodeInt32("pathMode"));
        m_strokeLineWidth =
            MNTextObjectSharedParts::sanitizedStrokeLineWidth(coder.decodeFloat("strokeLineWidth"));
    }
    if (coder.containsValueForKey("lineDashDescriptor"))
        m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    if (coder.containsValueForKey("dataOfAlignLettersToObjectSingleObjectsToolsMode"))
        m_dataOfAlignLettersMode = coder.decodeBytes("dataOfAlignLettersToObjectSingleObjectsToolsMode");
    // This comes after the container has been adopted and before the dirty mark, so the rebuild
    // already sees the values taken from older keys.
    if (m_textContainer)
        MNTextObjectSharedParts::applyRetiredTextKeys(coder, *m_textContainer);
    markContentAsDirty();
}

void MNTextObject::teardown()
{
    m_dataOfAlignLettersMode.reset();
    MNTextOwningObject::teardown();
}

void MNTextObject::postProcessAfterLoadingFromFile()
{
    MNBaseAffineTransformRotateObject::postProcessAfterLoadingFromFile();
    auto container = objectsContainer();
    auto timeline = container ? container->timelineManager() : nullptr;
    if (!timeline || !m_textContainer)
        return;
    // Animations of files in which these belonged to the text object drive the container now.
    auto self = std::static_pointer_cast<MNTimelineAnimateableObject>(shared_from_this());
    // Only the target of a found animation property changes. A key with no animation on this
    // object is skipped, so files that already animate the container pass through untouched.
    for (const char* key : {"fontSize", "lineHeightMultiple", "kerning"})
        if (auto property = timeline->findPropertyForObjectAndPropertyName(self, key))
            property->setObject(m_textContainer);
}

void MNTextObject::objectHasBeenRemovedFromObject(
    const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    // The change manager is told that the collection under "textContainer" goes from one container
    // to none. Only the report is made here: m_textContainer stays set, and the base class handles
    // the removal afterwards.
    if (auto manager = changeManager(); manager && m_textContainer) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        const platform::ValueArray current{
            platform::Value(std::static_pointer_cast<platform::Object>(m_textContainer))};
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, current, {}, "textContainer");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, current, {}, "textContainer");
    }
    MNBaseAffineTransformRotateObject::objectHasBeenRemovedFromObject(formerOwner);
}

void MNTextObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseAffineTransformRotateObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    // Stroke settings are taken over only from another text object; for other kinds the base class
    // alone decides what is copied.
    if (auto similar = std::dynamic_pointer_cast<MNTextObject>(other))
        MNTextStrokeSettings::copyFromRecentlyInserted(*this, *similar);
}

// --- Properties -------------------------------------------------------------------------------------

platform::Point MNTextObject::anchorPointToAlignWithOtherTextObjects() const
{
    // With no container or no laid-out line there is nothing to align, and the result is the point
    // (0, 0).
    if (!m_textContainer || m_textContainer->lineOriginPositions().empty())
        return platform::Point();
    // The first line's origin stands for the whole text, however many lines follow. It is mapped
    // through the mask transform so that it can be compared with the points of other objects.
    return platform::pointApplyTransform(m_textContainer->lineOriginPositions().front(), maskTransform());
}

// --- Align-letters mode -----------------------------------------------------------------------------

std::shared_ptr<MNTextObjectAlignLettersToObjectSingleObjectsToolsMode>
MNTextObject::textObjectAlignLettersToObjectSingleObjectsToolsMode()
{
    using Mode = MNTextObjectAlignLettersToObjectSingleObjectsToolsMode;
    // Each call hands out a newly made mode, either decoded from the saved bytes or fresh; the
    // object does not hold on to it. Settings survive between calls only through the archive
    // written when the mode exits.
    auto self = std::static_pointer_cast<MNTextObject>(shared_from_this());
    if (m_dataOfAlignLettersMode) {
        // Mode is the one class named as acceptable for the decoded root. Bytes that do not yield
        // one are no error: control falls through to a fresh mode below.
        auto decoded = platform::KeyedUnarchiver::unarchivedObject(*m_dataOfAlignLettersMode,
                                                                   {Mode::classInfo().name()});
        if (decoded) {
            if (auto mode = decoded->objectAs<Mode>()) {
                // The decoded mode is tied to this object again on both links, text object and
                // delegate, before anyone uses it.
                mode->setTextObject(self);
                mode->setDelegate(self);
                return mode;
            }
        }
    }
    auto mode = Mode::create(self);
    mode->setDelegate(self);
    return mode;
}

void MNTextObject::alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(
    MNTextObjectAlignLettersToObjectSingleObjectsToolsMode& mode)
{
    // If archiving fails, the bytes of the previous session stay, so the last good settings are
    // not lost.
    auto data = platform::KeyedArchiver::archivedData(platform::Value(mode.shared_from_this()));
    if (data)
        m_dataOfAlignLettersMode = *data;
}

// --- Container delegate -------------------------------------------------------------------------------

platform::AffineTransform MNTextObject::lettersTransformForTextContainer(const MNTextContainer&)
{
    // The anchor point and the size handle go through this same matrix, which keeps them in step
    // with the letters when the object is moved or turned.
    return maskTransform();
}

// --- Mask and geometry ----------------------------------------------------------------------------------

std::shared_ptr<MNPathDescriptor>
MNTextObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size, const OptionalTransform&) const
{
    // Rendering threads ask this: they read the snapshot, never the letters.
    const auto letters = lettersSnapshot();
    // Path and frame come from the same snapshot, so they belong together even if the text is
    // edited meanwhile. Taking a second snapshot further down would lose that.
    if (letters.textIsEmpty)
        return nullptr;
    const platform::Rect f = letters.transformedFrame;
    if (!isUsableRect(f))
        return nullptr;
    // The path is shifted so that the frame's origin lands on (0, 0); where the text really sits
    // is given by the mask rectangle instead.
    platform::AffineTransform t = platform::transformMakeTranslation(-f.origin.x, -f.origin.y);
    // Half of a stroke lies outside the path, so the path moves in by that half. With the frame at
    // (10, 20) and a line width of 4, the corner goes to (2, 2) and the stroke begins at 0.
    if (m_pathMode == kPathModeStroke)
        t = platform::transformConcat(
            t, platform::transformMakeTranslation(m_strokeLineWidth / 2.0, m_strokeLineWidth / 2.0));
    const platform::Path path = HVPathsHelper::transformPathWithAffineTransform(letters.path, &t);
    auto descriptor = MNPathDescriptor::create(path);
    MNTextObjectSharedParts::dressMaskDescriptor(*descriptor, isInBrushMode(), m_pathMode, m_lineJoin,
                                                 m_strokeLineWidth, m_lineDashDescriptor);
    return descriptor;
}

platform::Rect MNTextObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    const auto letters = lettersSnapshot();
    if (letters.textIsEmpty)
        return platform::Rect();
    platform::Rect f = letters.transformedFrame;
    // A text of blanks has no ink: no extent either.
    if (!isUsableRect(f))
        return platform::Rect();
    // The rectangle grows by half the scaled line width on each side. A frame at (10, 20) of 100
    // by 30, with width 4 and effects scaling 1, becomes (8, 18) and 104 by 34.
    if (m_pathMode == kPathModeStroke) {
        const double grow = effectsScaling() * m_strokeLineWidth;
        f = platform::Rect(f.origin.x - grow / 2, f.origin.y - grow / 2, f.size.width + grow,
                           f.size.height + grow);
    }
    return f;
}

platform::Size MNTextObject::scaleFactorsForUserPresentation() const
{
    const platform::Rect bounds = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // Both sides must be positive. An empty or blank text gives an empty rectangle, and the base
    // class supplies the factors then.
    if (bounds.size.width > 0 && bounds.size.height > 0)
        return bounds.size;
    return MNTextOwningObject::scaleFactorsForUserPresentation();
}

void MNTextObject::textContainerDidChange(MNTextContainer& container)
{
    MNTextOwningObject::textContainerDidChange(container);
    // New letters are a new size on the canvas.
    willChangeValueForKey("scaleForUserPresentation");
    didChangeValueForKey("scaleForUserPresentation");
}

platform::Size
MNTextObject::sizeInCanvasForSelectionMarkerWithReturnTransform(platform::AffineTransform* transform) const
{
    const platform::Rect u = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::AffineTransform m = maskTransform();
    // The lengths of the matrix's two axis vectors are the scales along width and height, whatever
    // the rotation. For a = 0 and b = 2, a quarter turn at double size, a width of 100 becomes
    // 200.
    const platform::Size size(u.size.width * std::sqrt(static_cast<float>(m.a * m.a + m.b * m.b)),
                              u.size.height * std::sqrt(static_cast<float>(m.c * m.c + m.d * m.d)));
    // The optional transform maps a rectangle at (0, 0) of the returned size onto the text on the
    // canvas: it undoes the scale, moves to the local origin, then applies the mask transform. In
    // the example above sx is 100 / 200 = 0.5. A side of zero gives factor 0 instead of a division
    // by zero.
    if (transform) {
        const double sx = size.width != 0 ? u.size.width / size.width : 0;
        const double sy = size.height != 0 ? u.size.height / size.height : 0;
        platform::AffineTransform t = platform::transformMakeScale(sx, sy);
        t = platform::transformConcat(t, platform::transformMakeTranslation(u.origin.x, u.origin.y));
        *transform = platform::transformConcat(t, m);
    }
    return size;
}

// --- Text size handle ----------------------------------------------------------------------------------

double MNTextObject::textSizeHandleLocalX(double zoom) const
{
    const platform::Rect u = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // The container and its font must exist here; handlesForCanvas checks both before it asks for
    // this position.
    const double s = HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_textContainer->trimmedText(),
                                                                        *m_textContainer->font())
                         .width;
    // The handle sits half the measured text width right of the frame's middle, plus a gap.
    // Dividing the gap by the zoom keeps it equally wide on screen. With origin 0, frame width
    // 100, text width 80 and a scaled gap of 10, the result is 100. The drag code solves this same
    // formula for the text width, so the two must change together.
    return u.origin.x + (s + u.size.width) / 2 + kTextSizeHandleGap / zoom;
}

MNTextObject::HandleList MNTextObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles = MNBaseAffineTransformRotateObject::handlesForCanvas(canvas);
    if (!m_textContainer || !m_textContainer->font() || canvas.isInSingleObjectToolMode())
        return handles;
    // The zoom is a divisor in the gap, so a zoom of zero or less is replaced by 1.
    const double zoom = canvas.zoomFactor() > 0 ? canvas.zoomFactor() : 1.0;
    const platform::Rect u = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const platform::Point local(textSizeHandleLocalX(zoom), u.origin.y + u.size.height / 2);
    auto handle = canvas.handleForIdentifierForObject(kTextSizeHandleIdentifier, sharedBaseObject());
    handle->setType(MNDocumentCanvasViewHandle::TypeSize);
    handle->setRotation(-rotation());
    handle->setSupportsAxisAlignedDrag(false);
    handle->setSupportsSnapping(false);
    // The position was worked out in the text's own space and is mapped to the canvas here; the
    // drag code inverts the same matrix to get back.
    handle->setPosition(platform::pointApplyTransform(local, maskTransform()));
    handles.push_back(handle);
    return handles;
}

void MNTextObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseAffineTransformRotateObject::willBeginMovingHandle(handle);
    // The group opened here is closed in didFinishMovingHandle with the same label, so the many
    // font size changes of one drag undo as one step. It opens after the base call and closes
    // before it, which keeps the two nested.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kTextHandleUndoLabel);
}

void MNTextObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    // The base class handles the move first; the code below then reads the handle's position, not
    // the delta.
    MNBaseAffineTransformRotateObject::
        handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    // Other handles are done after the base call; only the text size handle changes the font.
    if (!handle || handle->identifier() != kTextSizeHandleIdentifier || !m_textContainer ||
        !m_textContainer->font())
        return;
    const platform::Rect u = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const double s = HVTextDrawingHelper::sizeOfStringWithPlattformFont(m_textContainer->trimmedText(),
                                                                        *m_textContainer->font())
                         .width;
    // A text without width gives no ratio between handle distance and font size.
    if (!(s > 0) || !std::isfinite(s))
        return;
    const double zoom =
        handle->canvas() && handle->canvas()->zoomFactor() > 0 ? handle->canvas()->zoomFactor() : 1.0;
    const platform::Point local =
        platform::pointApplyTransform(handle->position(), platform::transformInvert(maskTransform()));
    const double lx = local.x - u.origin.x;
    // k is the font size per unit of measured text width. It is taken anew on each move, because
    // the previous move has already changed both the font and the frame.
    const double k = m_textContainer->fontSize() / s;
    // The bracket leaves half the wanted text width, hence the factor 2. With frame width 100, gap
    // 10, text width 80 and font size 20, k is 0.25: a handle at 100 gives (100 - 50 - 10) * 2 *
    // 0.25 = 20, the present size, and one dragged to 120 gives 30.
    const double size = (lx - u.size.width / 2 - kTextSizeHandleGap / zoom) * 2 * k;
    // A mask transform that cannot be inverted may lead to a non-finite size, which is dropped so
    // that the font keeps its last value.
    if (std::isfinite(size))
        m_textContainer->setFontSize(static_cast<float>(size));
}

void MNTextObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kTextHandleUndoLabel);
    MNBaseAffineTransformRotateObject::didFinishMovingHandle(handle);
}

void MNTextObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& preferredBounds)
{
    MNBaseAffineTransformRotateObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
        container, preferredBounds);
    // The starting size and position belong to placing the object, so they are set without being
    // recorded as changes.
    RecordingPause pause(changeManager());
    // The font size is a quarter of the preferred width: bounds 400 wide give 100. The text's
    // length plays no part in it.
    if (m_textContainer)
        m_textContainer->setFontSize(static_cast<float>(preferredBounds.size.width * 0.25));
    // The position is the middle of the bounds, so (0, 0) with 400 by 200 puts the object at (200,
    // 100).
    setPosition(platform::Point(preferredBounds.origin.x + preferredBounds.size.width / 2,
                                preferredBounds.origin.y + preferredBounds.size.height / 2));
}

std::string MNTextObject::displayName() const
{
    // An object without a container is named as if its text were empty.
    return MNTextObjectSharedParts::displayNameWithPrefixForText(
        "_TextDisplayName", m_textContainer ? m_textContainer->text() : std::u16string());
}
