/*
 * Implements a canvas handle: an identified item with position, rotation, type, selection and two
 * free data slots, tied to the object that provides it and to its canvas. Handles are made through
 * create, which fills in the identity and both ties, and teardown lets go of the ties and the data
 * before the base class is torn down. A change of selection is passed on through handleDidChange.
 */
#include "core/canvas/MNDocumentCanvasViewHandle.h"

#include "core/canvas/MNDocumentCanvasViewHandleProvider.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewHandle::classInfo()
{
    // Registered once, on the first call. The identifier has a getter only, so it cannot be set by
    // property name.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewHandle>("MNDocumentCanvasViewHandle", platform::Object::classInfo())
            .property("identifier", [](const MNDocumentCanvasViewHandle& h) { return h.identifier(); })
            .property("position", &MNDocumentCanvasViewHandle::position, &MNDocumentCanvasViewHandle::setPosition)
            .property("rotation", &MNDocumentCanvasViewHandle::rotation, &MNDocumentCanvasViewHandle::setRotation)
            .property("type", &MNDocumentCanvasViewHandle::type, &MNDocumentCanvasViewHandle::setType)
            .property("isSelected", &MNDocumentCanvasViewHandle::isSelected, &MNDocumentCanvasViewHandle::setIsSelected)
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasViewHandle::create(std::string identifier, const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object,
                                   MNDocumentCanvasView* canvas)
{
    auto handle = std::make_shared<MNDocumentCanvasViewHandle>();
    handle->m_identifier = std::move(identifier);
    handle->m_object = object;
    // The canvas is not owned; teardown clears the pointer.
    handle->m_canvas = canvas;
    return handle;
}

void MNDocumentCanvasViewHandle::setUserData(const platform::Value& value)
{
    // Equal data is ignored, and new data is stored without a call to handleDidChange.
    if (value == m_userData)
        return;
    m_userData = value;
}

void MNDocumentCanvasViewHandle::setUserData2(const platform::Value& value)
{
    if (value == m_userData2)
        return;
    m_userData2 = value;
}

void MNDocumentCanvasViewHandle::setIsSelected(bool yes)
{
    // Keeps handleDidChange to real changes of the selection.
    if (yes == m_isSelected)
        return;
    m_isSelected = yes;
    handleDidChange();
}

void MNDocumentCanvasViewHandle::handleDidChange()
{
    // The view's handle layers redraw from here once they exist.
}

void MNDocumentCanvasViewHandle::teardown()
{
    // The values may hold objects, so emptying them here releases those references early.
    m_userData = platform::Value();
    m_userData2 = platform::Value();
    m_object.reset();
    m_canvas = nullptr;
    platform::Object::teardown();
}
