#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleProvider.h"

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::handleForIdentifierForObject(const std::string& identifier,
                                                   const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object)
{
    if (auto existing = findHandleForIdentifierForObject(identifier, object))
        return existing;
    auto handle = MNDocumentCanvasViewHandle::create(identifier, object, this);
    m_currentHandles.push_back(handle);
    m_objectToIdentifierToCurrentHandleMap[object][identifier] = handle;
    return handle;
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::findHandleForIdentifierForObject(const std::string& identifier,
                                                       const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const
{
    auto provider = m_objectToIdentifierToCurrentHandleMap.find(object);
    if (provider == m_objectToIdentifierToCurrentHandleMap.end())
        return nullptr;
    auto found = provider->second.find(identifier);
    return found == provider->second.end() ? nullptr : found->second;
}
