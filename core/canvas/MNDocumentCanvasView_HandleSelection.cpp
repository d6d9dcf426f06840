// The canvas's handle selection, as far as the tools-mode objects use it: selecting, adding and
// removing handles, the selection before the last change, and telling the providers. The
// handle work replaces this file with the full handle layer and dragging.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleProvider.h"

#include <algorithm>
#include <set>

namespace {
// Compares pointers: two handles with the same identifier are still different entries.
bool contains(const MNDocumentCanvasView::HandleList& list, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    return std::find(list.begin(), list.end(), handle) != list.end();
}

// Tells each provider once, however many of its handles are in the lists. The comparison includes
// order, so A, B against B, A counts as a change.
void tellProviders(const MNDocumentCanvasView::HandleList& before, const MNDocumentCanvasView::HandleList& after)
{
    if (before == after)
        return;
    std::set<std::shared_ptr<MNDocumentCanvasViewHandleProvider>> providers;
    // The old list is needed too, or a provider whose last handle was just deselected would not
    // hear of it.
    for (const auto* list : {&before, &after})
        for (const auto& handle : *list)
            if (auto provider = handle->object())
                providers.insert(provider);
    for (const auto& provider : providers)
        provider->selectedHandlesDidChange(after);
}
} // namespace

void MNDocumentCanvasView::addSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!handle || contains(m_selectedHandles, handle))
        return;
    // Copied before the change, since it also serves as the old side of the comparison in
    // tellProviders.
    m_previouslySelectedHandles = m_selectedHandles;
    handle->setIsSelected(true);
    m_selectedHandles.push_back(handle);
    tellProviders(m_previouslySelectedHandles, m_selectedHandles);
}

void MNDocumentCanvasView::removeSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!handle || !contains(m_selectedHandles, handle))
        return;
    m_previouslySelectedHandles = m_selectedHandles;
    handle->setIsSelected(false);
    m_selectedHandles.erase(std::remove(m_selectedHandles.begin(), m_selectedHandles.end(), handle), m_selectedHandles.end());
    tellProviders(m_previouslySelectedHandles, m_selectedHandles);
}

void MNDocumentCanvasView::setSelectedHandles(const HandleList& handles)
{
    // Only handles missing from the new list lose their flag, so one that stays selected is never
    // switched off in between.
    m_previouslySelectedHandles = m_selectedHandles;
    for (const auto& handle : m_previouslySelectedHandles)
        if (!contains(handles, handle))
            handle->setIsSelected(false);
    m_selectedHandles.clear();
    for (const auto& handle : handles) {
        // Null and repeated entries are dropped: A, null, A, B selects A and B.
        if (!handle || contains(m_selectedHandles, handle))
            continue;
        handle->setIsSelected(true);
        m_selectedHandles.push_back(handle);
    }
    tellProviders(m_previouslySelectedHandles, m_selectedHandles);
}
