#pragma once

// Minimal form until the labels sheet lands.
// The sheet that edits the labels of a canvas. It opens nothing yet; it remembers that it was
// asked, so the window's handling of the request can be seen.

#include <memory>

class MNDocument;
class MNObjectsContainer;
class QWidget;

class EditLabelsSheet {
public:
    static std::shared_ptr<EditLabelsSheet> initWithObjectsContainerAndDocument(std::shared_ptr<MNObjectsContainer> container,
                                                                               std::shared_ptr<MNDocument> document);
    void openAsSheetModalForWindow(QWidget* window);

    // How many sheets were asked to open in this process.
    static int openRequestCount();

private:
    std::shared_ptr<MNObjectsContainer> m_container;
    std::shared_ptr<MNDocument> m_document;
};
