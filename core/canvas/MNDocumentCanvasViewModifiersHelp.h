#pragma once

// What the modifier keys do during one kind of drag, shown by the window while the drag lasts
// and not before `earliestDateToShow`, so a short click shows nothing.

#include "core/canvas/MNDocumentCanvasViewModifiersHelpEntry.h"

#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <vector>

class MNDocumentCanvasViewModifiersHelp : public platform::Object
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    ~MNDocumentCanvasViewModifiersHelp() override { teardown(); }
    void teardown() override;

    std::shared_ptr<MNDocumentCanvasViewModifiersHelpEntry> addNewHelpEntry();
    const std::vector<std::shared_ptr<MNDocumentCanvasViewModifiersHelpEntry>>& helpEntries() const { return m_helpEntries; }
    const std::optional<platform::Date>& earliestDateToShow() const { return m_earliestDateToShow; }
    void setEarliestDateToShow(std::optional<platform::Date> date) { m_earliestDateToShow = date; }

private:
    std::vector<std::shared_ptr<MNDocumentCanvasViewModifiersHelpEntry>> m_helpEntries;
    std::optional<platform::Date> m_earliestDateToShow;
};
