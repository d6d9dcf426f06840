/*
 * Owns the help entries and ties each to this object by a plain back pointer, which teardown
 * clears through the entries before dropping them.
 */
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewModifiersHelp::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewModifiersHelp>("MNDocumentCanvasViewModifiersHelp",
                                                                 platform::Object::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewModifiersHelp::teardown()
{
    // Entries are shared and may outlive this object, so each must lose its back pointer first. A
    // repeated call finds the list empty.
    for (const auto& entry : m_helpEntries)
        entry->teardown();
    m_helpEntries.clear();
    m_earliestDateToShow.reset();
}

std::shared_ptr<MNDocumentCanvasViewModifiersHelpEntry> MNDocumentCanvasViewModifiersHelp::addNewHelpEntry()
{
    auto entry = std::make_shared<MNDocumentCanvasViewModifiersHelpEntry>();
    entry->initWithModifiersHelp(this);
    m_helpEntries.push_back(entry);
    return entry;
}
