/*
 * Ties a text object to the container that holds its letters. adoptContainer hooks the object up
 * as delegate and takes the first snapshot; from then on the container reports edits through
 * textContainerDidChange, which renews the snapshot and marks the content dirty. In the other
 * direction the container asks its owner for the objects container, the change manager and the
 * undo manager. Stroke settings stay on the object, and their setters go through shared helpers or
 * the base's changeValue.
 */
#include "core/paths_text/MNTextOwningObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "core/objects/MNBaseAffineTransformRotateObject.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextStrokeSettings.h"
#include "core/filters/MNStylePreset.h"

template <class Base> MNTextOwningObject<Base>::MNTextOwningObject() = default;
template <class Base> MNTextOwningObject<Base>::~MNTextOwningObject() = default;

template <class Base>
void MNTextOwningObject<Base>::adoptContainer(const std::shared_ptr<MNTextContainer>& container)
{
    // A container that is being replaced must stop reporting here, or its edits would go on
    // dirtying an object that no longer shows it. Adopting the same container again skips this
    // step.
    if (m_textContainer && m_textContainer != container)
        m_textContainer->setTextContainerDelegate(nullptr);
    m_textContainer = container;
    // shared_from_this() needs an object already owned by a shared_ptr, so a container cannot be
    // adopted in a constructor.
    if (m_textContainer)
        m_textContainer->setTextContainerDelegate(
            std::static_pointer_cast<MNTextOwningObject>(this->shared_from_this()));
    // Taken last, from the new container; a null one leaves the snapshot of an empty text. Marking
    // the content dirty is left to the caller, as setTextContainer does.
    m_lettersSnapshot.takeFrom(m_textContainer.get());
}

template <class Base> void MNTextOwningObject<Base>::teardown()
{
    // The delegate is cleared before the pointer is dropped, because the container may be held
    // elsewhere and live on. The base is torn down last, after the text's own parts.
    if (m_textContainer) {
        m_textContainer->setTextContainerDelegate(nullptr);
        m_textContainer.reset();
    }
    m_lettersSnapshot.takeFrom(nullptr);
    m_lineDashDescriptor.reset();
    Base::teardown();
}

template <class Base>
std::vector<std::shared_ptr<MNTimelineAnimateableObject>>
MNTextOwningObject<Base>::animateableSubObjects() const
{
    auto list = Base::animateableSubObjects();
    if (m_textContainer)
        list.push_back(m_textContainer);
    return list;
}

// --- Properties -------------------------------------------------------------------------------------

template <class Base>
void MNTextOwningObject<Base>::setTextContainer(const std::shared_ptr<MNTextContainer>& container)
{
    // Setting the same container again takes no new snapshot and marks nothing dirty.
    if (container == m_textContainer)
        return;
    adoptContainer(container);
    this->markContentAsDirty();
}

template <class Base> void MNTextOwningObject<Base>::setPathMode(std::int32_t mode)
{
    MNTextStrokeSettings::setPathMode(*this, m_pathMode, mode);
}

template <class Base> void MNTextOwningObject<Base>::setStrokeLineWidth(float width)
{
    this->changeValue(m_strokeLineWidth, width, "strokeLineWidth", &MNTextOwningObject::setStrokeLineWidth,
                      MNBaseObject::Reported{}, MNBaseObject::MarksDirty::Content);
}

template <class Base> void MNTextOwningObject<Base>::setLineJoin(std::int32_t join)
{
    this->changeValue(m_lineJoin, join, "lineJoin", &MNTextOwningObject::setLineJoin,
                      MNBaseObject::Reported{}, MNBaseObject::MarksDirty::Content);
}

template <class Base>
void MNTextOwningObject<Base>::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNTextStrokeSettings::setLineDashDescriptor(*this, m_lineDashDescriptor, descriptor);
}

template <class Base> void MNTextOwningObject<Base>::setFont(const std::optional<platform::Font>& font)
{
    // The object stores no font of its own, so without a container the call has no effect.
    if (m_textContainer)
        m_textContainer->setFont(font);
}

template <class Base>
void MNTextOwningObject<Base>::selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    // The mode is entered for the container, not for this object.
    if (m_textContainer)
        canvas.enterSingleObjectToolModeForObject(m_textContainer);
}

// --- Container delegate -------------------------------------------------------------------------------

template <class Base>
std::shared_ptr<MNObjectsContainer>
MNTextOwningObject<Base>::textContainerRequestsObjectsContainer(const MNTextContainer&)
{
    // Like the two answers below, this is looked up at each request and not stored, so the
    // container gets what its owner reports at that moment.
    return this->objectsContainer();
}

template <class Base>
std::shared_ptr<MNObjectsChangeManager>
MNTextOwningObject<Base>::textContainerRequestsChangeManager(const MNTextContainer&)
{
    return this->changeManager();
}

template <class Base>
std::shared_ptr<platform::UndoManager>
MNTextOwningObject<Base>::textContainerRequestsUndoManager(const MNTextContainer&)
{
    return this->undoManager();
}

template <class Base> void MNTextOwningObject<Base>::textContainerDidChange(MNTextContainer&)
{
    // The snapshot comes before the dirty mark, so that a rebuild set off by the mark finds the
    // new letters.
    m_lettersSnapshot.takeFrom(m_textContainer.get());
    this->markContentAsDirty();
}

template <class Base>
std::shared_ptr<MNStylePreset>
MNTextOwningObject<Base>::presetToUseWhenSelectingFontsForTextContainer(const MNTextContainer&)
{
    return MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*this, true, true);
}

template <class Base>
std::shared_ptr<MNTimelineAnimateableObject>
MNTextOwningObject<Base>::textContainerDelegateAsAnimateableObject()
{
    return std::static_pointer_cast<MNTimelineAnimateableObject>(this->shared_from_this());
}

// Point text and text boxes.
template class MNTextOwningObject<MNBaseAffineTransformRotateObject>;
// The member definitions live in this source file, so a further Base needs its own line here or
// its users will not link.
template class MNTextOwningObject<MNBaseAffineTransformRectObject>;
