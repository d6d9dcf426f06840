/*
 * Stores the container and document it is given and counts requests to open, without showing
 * anything; the count is shared by all sheets in the process.
 */
#include "app/mainwindow/EditLabelsSheet.h"

namespace {

// Nothing resets this, so a caller compares the count before and after.
int gOpenRequests = 0;

} // namespace

std::shared_ptr<EditLabelsSheet> EditLabelsSheet::initWithObjectsContainerAndDocument(std::shared_ptr<MNObjectsContainer> container,
                                                                                      std::shared_ptr<MNDocument> document)
{
    auto sheet = std::make_shared<EditLabelsSheet>();
    sheet->m_container = std::move(container);
    sheet->m_document = std::move(document);
    return sheet;
}

void EditLabelsSheet::openAsSheetModalForWindow(QWidget*)
{
    ++gOpenRequests;
}

int EditLabelsSheet::openRequestCount()
{
    return gOpenRequests;
}
