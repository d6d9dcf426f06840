/*
 * Keeps an ordered list of path elements and puts every edit of it through the same steps: the old
 * list is saved for undo, the change manager hears of the edit before and after it, run numbers
 * are brought up to date, and content and preview state are refreshed. Copying goes through the
 * public setters, while fresh initialisation and decoding write the fields directly. During point
 * editing the canvas handles come from the elements, otherwise from the base class. The object
 * must be owned by a shared_ptr, because the list code calls shared_from_this.
 */
#include "core/paths_text/MNPathObject.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/objects/MNStrokeSettingSetters.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

// Builds the class description on the first call and returns the same reference afterwards. The
// style property names are spelled like the archive keys in encodeWithCoder, so a rename here has
// to be weighed against stored documents. isInStrokePathMode and hasAnyContentToPreview get no
// setter because both are computed from other state.
const platform::ClassInfo& MNPathObject::classInfo()
{
    using O = MNPathObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNPathObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .property("pathMode", &O::pathMode, &O::setPathMode)
            .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
            .property("lineCap", &O::lineCap, &O::setLineCap)
            .property("lineJoin", &O::lineJoin, &O::setLineJoin)
            .valueProperty("lineDashDescriptor", platform::Value::Kind::Object,
                           MNStrokeSettingSetters::lineDashDescriptorValue<O>,
                           MNStrokeSettingSetters::setLineDashDescriptorValue<O>)
            .property("isInStrokePathMode", &O::isInStrokePathMode)
            .property("hasAnyContentToPreview", &O::hasAnyContentToPreview)
            .action("makeSymetrical", &O::makeSymetrical)
            .action("simplifyPath", &O::simplifyPath)
            .action("flipPathHorizontal", &O::flipPathHorizontal)
            .action("flipPathVertical", &O::flipPathVertical)
            .action("rotate90CW", &O::rotate90CW)
            .action("rotate90CCW", &O::rotate90CCW)
            .action("rotate45CW", &O::rotate45CW)
            .action("rotate45CCW", &O::rotate45CCW)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathObject)

MNPathObject::MNPathObject() = default;
MNPathObject::~MNPathObject() = default;

// Construction and initialisation are separate steps because shared_from_this works only once a
// shared_ptr owns the object, which is not yet the case inside the constructor.
std::shared_ptr<MNPathObject> MNPathObject::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                   std::optional<std::string> uniqueIdentifier)
{
    auto path = std::make_shared<MNPathObject>();
    path->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    return path;
}

// Writes the fields directly instead of calling the setters, so this class adds no undo steps or
// change reports for a new path.
void MNPathObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                          std::optional<std::string> uniqueIdentifier)
{
    MNBaseAffineTransformRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                                            std::move(uniqueIdentifier));
    m_pathElements.clear();
    m_pathMode = kPathModeStroke;
    m_strokeLineWidth = kDefaultStrokeLineWidth;
    m_lineCap = 0;
    // A new path starts with join 1, while an archive without the key decodes to 0. The two
    // defaults differ on purpose of compatibility and must not be merged.
    m_lineJoin = 1;
    m_lineDashDescriptor.reset();
    appendPointForNewElement = platform::Point(kNoPendingPoint, kNoPendingPoint);
}

std::shared_ptr<platform::Object> MNPathObject::copy() const
{
    // The base class makes the new object. The cast gives null when that object is not a path, and
    // the copy then fails as a whole instead of returning a half-filled object.
    auto made = std::dynamic_pointer_cast<MNPathObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    // The setters below run between the begin and end calls, so anything added to the copy belongs
    // inside this pair.
    made->beginCopyWithZone();
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    made->setLineCap(m_lineCap);
    made->setLineJoin(m_lineJoin);
    made->setLineDashDescriptor(m_lineDashDescriptor);
    // The elements are copied one by one because setPathElements points each element at its new
    // path. Handing over the originals would tie this path's own elements to the copy.
    ElementList copies;
    copies.reserve(m_pathElements.size());
    for (const auto& element : m_pathElements)
        copies.push_back(platform::copyAs<MNPathObjectPathElement>(element));
    made->setPathElements(copies);
    made->endCopyWithZone();
    return made;
}

void MNPathObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
    coder.encodeObjects(m_pathElements, "pathElements");
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
    coder.encodeInt32(m_lineCap, "lineCap");
    coder.encodeInt32(m_lineJoin, "lineJoin");
    // The key is left out when there is no dash descriptor, and initWithCoder tests for the key
    // before it reads it.
    if (m_lineDashDescriptor)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                           "lineDashDescriptor");
}

// Restores the fields without setters, so loading registers no undo here. Values from the archive
// are forced into their valid ranges, and run numbers and the preview flag are derived again from
// the decoded elements.
void MNPathObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    if (coder.containsValueForKey("automaticallyClosePath"))
        m_legacyAutomaticallyClosePath = coder.decodeBool("automaticallyClosePath");
    const platform::Value list = coder.decodeObjectOfClasses(
        {platform::ArchiveClass::Array, MNPathObjectPathElement::classInfo().name()}, "pathElements");
    m_pathElements.clear();
    if (const platform::ValueArray* array = list.asArray()) {
        // The count is checked before any element is taken over. On failure the element list stays
        // empty and the remaining keys are not read.
        if (array->size() > kMaximumDecodedElementCount) {
            coder.failWithError(platform::Error{"MondrelDocument", 100, platform::localizedString("core", "_MNPathObject_TooManyPoints"), ""});
            return;
        }
        auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
        for (const platform::Value& value : *array) {
            // Array entries of another class give null here and are skipped, so the list never
            // receives a null element from an archive.
            if (auto element = value.objectAs<MNPathObjectPathElement>()) {
                element->setPathObject(self);
                m_pathElements.push_back(std::move(element));
            }
        }
    }
    // Out-of-range numbers move to the nearest limit: a stored 7 becomes 2 and a stored -1 becomes
    // 0.
    m_lineCap = std::clamp(coder.decodeInt32("lineCap"), 0, 2);
    // Read whether present or not: old files without the key used miter joins.
    m_lineJoin = std::clamp(coder.decodeInt32("lineJoin"), 0, 2);
    // The stroke width is read only together with the mode. Without the pathMode key both fields
    // keep the values they already have.
    if (coder.containsValueForKey("pathMode")) {
        const std::int32_t mode = coder.decodeInt32("pathMode");
        m_pathMode = (mode == kPathModeFill || mode == kPathModeStroke) ? mode : kPathModeStroke;
        const float width = coder.decodeFloat("strokeLineWidth");
        // The finite test has to come before the clamp, since clamping NaN gives NaN back. A
        // stored width of -3 becomes 0, while NaN or infinity becomes the default of 5.
        m_strokeLineWidth = std::isfinite(width) ? std::clamp(width, 0.0f, MNPathDescriptor::kMaximumDecodedStrokeLineWidth)
                                                 : kDefaultStrokeLineWidth;
    }
    if (coder.containsValueForKey("lineDashDescriptor"))
        m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    // Run numbers follow from the order and types of the elements, so this has to wait until the
    // list is filled.
    updatePathRunCounters();
    // Set directly, without an announcement, so that the next updateHasAnyContentToPreview
    // compares against the loaded state.
    m_hasAnyContentToPreview = hasAnyContentToPreview();
}

void MNPathObject::teardown()
{
    // Elements can outlive the path, for example in an undo closure that holds an older list, so
    // their link to it is cut before the list is dropped.
    for (const auto& element : m_pathElements)
        element->setPathObject(nullptr);
    m_pathElements.clear();
    m_lineDashDescriptor.reset();
    m_cachedConstructedPathDescriptor.reset();
    cachedAvailableTools.reset();
    canvasViewForSingleToolsMode.reset();
    MNBaseAffineTransformRectObject::teardown();
}

// --- Element list ---------------------------------------------------------------------------------

platform::ValueArray MNPathObject::boxedElements() const
{
    platform::ValueArray boxed;
    boxed.reserve(m_pathElements.size());
    for (const auto& element : m_pathElements)
        boxed.emplace_back(std::static_pointer_cast<platform::Object>(element));
    return boxed;
}

// Must be called before the list changes, because it captures the current one. The snapshot shares
// the element objects and so restores membership and order, not values inside an element. Undo
// runs setPathElements, which calls this method again and thereby records the opposite step.
void MNPathObject::registerUndoOfElementList()
{
    if (auto undo = undoManager(); undo && undo->isUndoRegistrationEnabled()) {
        ElementList old = m_pathElements;
        undo->registerUndo(*this, [old](MNPathObject& o) { o.setPathElements(old); });
    }
}

// Called in pairs around an insertion, with did false before it and true after it. Without a
// change manager it does nothing.
void MNPathObject::reportElementAdded(const ElementPointer& element, bool did)
{
    auto manager = changeManager();
    if (!manager)
        return;
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    const platform::Value boxed(std::static_pointer_cast<platform::Object>(element));
    if (did)
        manager->objectDidAddObjectToCollectionWithKey(self, boxed, "pathElements");
    else
        manager->objectWillAddObjectToCollectionWithKey(self, boxed, "pathElements");
}

void MNPathObject::reportElementRemoved(const ElementPointer& element, bool did)
{
    auto manager = changeManager();
    if (!manager)
        return;
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    const platform::Value boxed(std::static_pointer_cast<platform::Object>(element));
    if (did)
        manager->objectDidRemoveObjectFromCollectionWithKey(self, boxed, "pathElements");
    else
        manager->objectWillRemoveObjectFromCollectionWithKey(self, boxed, "pathElements");
}

// Replaces the whole list and is also the way back for every list undo. Each pointer must be
// non-null, since each element is told its new path. Elements that drop out keep their old path
// link; callers that need it cleared do so themselves, as extractAndRemoveElementsInPathRun does.
void MNPathObject::setPathElements(const ElementList& elements)
{
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    // Both boxed lists are built up front because the report after the change still needs the old
    // contents.
    const platform::ValueArray oldBoxed = boxedElements();
    platform::ValueArray newBoxed;
    for (const auto& element : elements)
        newBoxed.emplace_back(std::static_pointer_cast<platform::Object>(element));
    if (manager)
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, oldBoxed, newBoxed, "pathElements");
    registerUndoOfElementList();
    {
        // The block keeps the announcement open until the path links and run numbers match the new
        // list.
        platform::ChangeAnnouncement announce(this, "pathElements");
        m_pathElements = elements;
        auto path = std::static_pointer_cast<MNPathObject>(shared_from_this());
        for (const auto& element : m_pathElements)
            element->setPathObject(path);
        updatePathRunCounters();
    }
    if (manager)
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, oldBoxed, newBoxed, "pathElements");
    markContentAsDirty();
    updateHasAnyContentToPreview();
}

// Inserts before the given index, and an index past the end means append: with 3 elements, index 7
// inserts at 3. A null element is ignored before anything is recorded or reported.
void MNPathObject::addPathElementAtIndex(const ElementPointer& element, std::size_t index)
{
    if (!element)
        return;
    registerUndoOfElementList();
    reportElementAdded(element, false);
    {
        platform::ChangeAnnouncement announce(this, "pathElements");
        m_pathElements.insert(m_pathElements.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_pathElements.size())),
                              element);
    }
    reportElementAdded(element, true);
    // The size already counts the new element. Appending at index 3 to 3 elements gives size 4,
    // and 3 >= 3 holds. The first element of an empty list has no predecessor and takes the full
    // recount instead.
    if (index >= m_pathElements.size() - 1 && m_pathElements.size() > 1) {
        // Appending numbers only the new element: building a long path stays linear.
        const auto& previous = m_pathElements[m_pathElements.size() - 2];
        // After a predecessor in run 2, a run start gets 3 and any other type stays in 2.
        element->setPathRun(previous->pathRun() + (MNPathObjectPathElement::isRunStartType(element->type()) ? 1 : 0));
    } else {
        // An insertion further forward can shift the run numbers of everything behind it, so all
        // are counted again.
        updatePathRunCounters();
    }
    markContentAsDirty();
    updateHasAnyContentToPreview();
}

void MNPathObject::addPathElement(const ElementPointer& element)
{
    addPathElementAtIndex(element, m_pathElements.size());
}

// Removes by identity and does nothing for an element that is not in the list. The undo snapshot
// is taken before the follower is swapped, so one undo restores both the removed element and the
// original follower.
void MNPathObject::removePathElement(const ElementPointer& element)
{
    auto index = indexOfPathElement(element.get());
    if (!index)
        return;
    registerUndoOfElementList();
    if (MNPathObjectPathElement::isRunStartType(element->type()) && *index + 1 < m_pathElements.size()) {
        // The following element becomes an open start so that its run keeps a beginning.
        const ElementPointer following = m_pathElements[*index + 1];
        // The replacement keeps the follower's identifier and position and nothing else. Removing
        // A from A (start), B, C leaves B' (open start at B's position), C.
        auto replacement = MNPathObjectPathElement::create(nullptr, following->identifier());
        replacement->setRelativePosition(following->relativePosition());
        replacement->setPathObject(std::static_pointer_cast<MNPathObject>(shared_from_this()));
        // The swap is reported as a removal and an addition, each with its own before and after
        // call, because the two are different objects despite the shared identifier.
        reportElementRemoved(following, false);
        m_pathElements.erase(m_pathElements.begin() + static_cast<std::ptrdiff_t>(*index + 1));
        reportElementRemoved(following, true);
        reportElementAdded(replacement, false);
        m_pathElements.insert(m_pathElements.begin() + static_cast<std::ptrdiff_t>(*index + 1), replacement);
        reportElementAdded(replacement, true);
    }
    reportElementRemoved(element, false);
    {
        platform::ChangeAnnouncement announce(this, "pathElements");
        m_pathElements.erase(m_pathElements.begin() + static_cast<std::ptrdiff_t>(*index));
        updatePathRunCounters();
    }
    reportElementRemoved(element, true);
    markContentAsDirty();
    updateHasAnyContentToPreview();
}

MNPathObject::ElementList MNPathObject::extractAndRemoveElementsInPathRun(std::int64_t run)
{
    // The run is collected before the list changes, since setPathElements renumbers the runs that
    // remain.
    ElementList extracted = pathElementsInPathRun(run);
    if (extracted.empty())
        return extracted;
    ElementList rest;
    for (const auto& element : m_pathElements)
        if (std::find(extracted.begin(), extracted.end(), element) == extracted.end())
            rest.push_back(element);
    setPathElements(rest);
    // The links are cut only after the list has been replaced. If the edit is undone,
    // setPathElements links these elements to the path again.
    for (const auto& element : extracted)
        element->setPathObject(nullptr);
    return extracted;
}

// Numbers runs from 0 in list order. The types start, line, start, line give 0, 0, 1, 1.
void MNPathObject::updatePathRunCounters()
{
    std::int64_t run = 0;
    for (std::size_t i = 0; i < m_pathElements.size(); ++i) {
        // The first element belongs to run 0 whatever its type, so a leading run start does not
        // push the count to 1.
        if (i > 0 && MNPathObjectPathElement::isRunStartType(m_pathElements[i]->type()))
            ++run;
        m_pathElements[i]->setPathRun(run);
    }
}

void MNPathObject::pathElementHasBeenChanged()
{
    markContentAsDirty();
    platform::ChangeAnnouncement announce(this, "scale");
}

// --- Properties -----------------------------------------------------------------------------------

void MNPathObject::setPathMode(std::int32_t mode)
{
    // The preview flag depends on the mode: two elements are enough for a stroke but not for a
    // fill. It is refreshed only when the helper returns true.
    if (MNStrokeSettingSetters::setPathMode(*this, undoManager(), m_pathMode, mode))
        updateHasAnyContentToPreview();
}

void MNPathObject::setStrokeLineWidth(float width)
{
    changeValue(m_strokeLineWidth, width, "strokeLineWidth", &MNPathObject::setStrokeLineWidth, Reported{},
                MarksDirty::Content);
}

void MNPathObject::setLineCap(std::int32_t cap)
{
    // The cap is passed as Unreported, unlike width and join, but it still marks the content
    // dirty.
    changeValue(m_lineCap, cap, "lineCap", &MNPathObject::setLineCap, Unreported{}, MarksDirty::Content);
}

void MNPathObject::setLineJoin(std::int32_t join)
{
    changeValue(m_lineJoin, join, "lineJoin", &MNPathObject::setLineJoin, Reported{}, MarksDirty::Content);
}

void MNPathObject::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNStrokeSettingSetters::setLineDashDescriptor(*this, undoManager(), m_lineDashDescriptor, descriptor);
}

// --- Lifecycle and canvas -------------------------------------------------------------------------

void MNPathObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseAffineTransformRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    // Style is taken over only from another path; for other kinds of object the base class's part
    // is all that happens. The elements are never copied here.
    auto path = std::dynamic_pointer_cast<MNPathObject>(other);
    if (!path)
        return;
    setPathMode(path->pathMode());
    setStrokeLineWidth(path->strokeLineWidth());
    setLineCap(path->lineCap());
    setLineJoin(path->lineJoin());
    setLineDashDescriptor(path->lineDashDescriptor());
}

void MNPathObject::setStandardSizeOfObjectForContainerWithPreferredBounds(const std::shared_ptr<MNObjectsContainer>&,
                                                                         const platform::Rect& preferredBounds)
{
    // Moves the path to the centre of the preferred bounds without resizing it. A centre at (40,
    // 50) and bounds centred on (100, 80) give a move by (60, 30). With fewer than two elements
    // nothing is moved.
    if (m_pathElements.size() < 2)
        return;
    const platform::Rect rect = transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    if (rect.isNull())
        return;
    moveByDelta(platform::rectMidX(preferredBounds) - platform::rectMidX(rect),
                platform::rectMidY(preferredBounds) - platform::rectMidY(rect));
}

// A stroke needs two elements to show a line and a fill needs three. Run boundaries are not
// considered, only the total count.
bool MNPathObject::hasAnyContentToPreview() const
{
    if (m_pathMode == kPathModeStroke)
        return m_pathElements.size() > 1;
    if (m_pathMode == kPathModeFill)
        return m_pathElements.size() >= 3;
    return false;
}

void MNPathObject::updateHasAnyContentToPreview()
{
    const bool now = hasAnyContentToPreview();
    // Observers hear about the flag only when it flips, not on every list edit.
    if (now == m_hasAnyContentToPreview)
        return;
    platform::ChangeAnnouncement announce(this, "hasAnyContentToPreview");
    m_hasAnyContentToPreview = now;
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNPathObject::animateableSubObjects() const
{
    auto list = MNBaseAffineTransformRectObject::animateableSubObjects();
    for (const auto& element : m_pathElements)
        list.push_back(element);
    return list;
}

// Tells the change manager that the collection became empty, while the list itself stays intact
// and the object can be used again after an undo.
void MNPathObject::objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        const platform::ValueArray old = boxedElements();
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, old, {}, "pathElements");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, old, {}, "pathElements");
    }
    MNBaseAffineTransformRectObject::objectHasBeenRemovedFromObject(formerOwner);
}

void MNPathObject::willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    cachedAvailableTools.reset();
    MNBaseAffineTransformRectObject::willBeRemovedFromObjectsContainer(container);
}

MNPathObject::HandleList MNPathObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // Outside point editing the path is moved and resized by its frame like any object.
    if (!canvas.isInSingleObjectToolMode())
        return MNBaseAffineTransformRectObject::handlesForCanvas(canvas);
    HandleList handles;
    for (const auto& element : m_pathElements)
        for (auto& handle : element->handlesForCanvas(canvas))
            handles.push_back(std::move(handle));
    return handles;
}

void MNPathObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    // Point handles are recognised by an identifier that starts with a digit. The empty test
    // protects the access to the first character, and the cast is needed because isdigit is
    // undefined for negative char values.
    const bool isPointHandle = handle && !handle->identifier().empty() && std::isdigit(static_cast<unsigned char>(handle->identifier()[0]));
    if (!isPointHandle) {
        MNBaseAffineTransformRectObject::
            handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
        return;
    }
    // The loop runs over a copy of the list, so an element that changes the list while handling
    // the move cannot invalidate the iteration. Every element receives the handle, not just one.
    const ElementList elements = m_pathElements;
    for (const auto& element : elements)
        element->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
}
