#pragma once

// The floating chooser of canvases: a grid of the document's canvases with thumbnails (and,
// when asked, a "None" item first). A click selects (with multiple selection it toggles); with
// single selection a double click also commits. In live mode (a selection-change action is
// set) every click is reported at once and there is no Cancel button; otherwise the caller
// reads the selection when the user commits.
//
// Thumbnails are rendered after the chooser opened, one canvas at a time in list order on a
// worker, and given to their items on the main thread; the chain keeps the chooser alive until
// the last canvas is rendered.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
class MNObjectsContainer;
class QListView;
class QPushButton;
class QStandardItemModel;

class SelectObjectsContainerWidget : public BaseFloatingWidget {
public:
    using ObjectsContainerList = std::vector<std::shared_ptr<MNObjectsContainer>>;
    using SelectionAction = std::function<void(SelectObjectsContainerWidget&)>;

    // The size of a grid cell; thumbnails are at most this less 20 points of height.
    static constexpr int kItemWidth = 120;
    static constexpr int kItemHeight = 100;

    SelectObjectsContainerWidget();
    ~SelectObjectsContainerWidget() override;

    void initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        const ObjectsContainerList& objectsContainers, const ObjectsContainerList& selectedObjectsContainers,
        const std::shared_ptr<MNDocument>& document, bool allowsMultipleSelection, bool showsNoneOption);

    // The selected canvases (never the none item), in list order.
    ObjectsContainerList selectedObjectsContainers() const;
    std::vector<std::string> selectedObjectsContainerIdentifiers() const;
    // Live mode: called with the widget after every click. Hides the Cancel button.
    void setDidChangeSelectionAction(SelectionAction action);
    const SelectionAction& didChangeSelectionAction() const { return m_didChangeSelectionAction; }

    void updateButtons();
    void updateCancelButtonHidden();
    // Renders the next canvas without a thumbnail and continues until none is left.
    void generateNextObjectContainerImage();

    // --- What tests and pictures look at
    QListView* collectionView() const { return m_collectionView; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* commitButton() const { return m_commitButton; }
    // The entries offered; none stands for the none item.
    const ObjectsContainerList& objectsContainers() const { return m_objectsContainers; }
    // One entry per rendered thumbnail, in the order of the items; a null image for the none
    // item and for a canvas that gave no image.
    const std::vector<QImage>& objectContainerImages() const { return m_objectContainerImages; }
    bool isGeneratingImages() const { return m_isGeneratingImages; }
    // A press at the item's index as the item view's press handles it (count 2: a double click).
    void clickItemAtIndex(int index, int clickCount);
    std::vector<int> selectedIndexes() const;

protected:
    QWidget* createContentView(QWidget* parent) override;
    void nibDidLoad() override;
    void addBottomButtons() override;
    void widgetDidOpen() override;
    std::string nibName() const override { return "SelectObjectsContainerWidget"; }

private:
    void imageDidRender(QImage image);
    void selectIndex(int index, bool selected);

    std::shared_ptr<MNDocument> m_document;
    ObjectsContainerList m_objectsContainers;
    ObjectsContainerList m_initiallySelectedObjectContainers;
    bool m_allowsMultiSelection = false;
    bool m_showsNoneOption = false;
    ObjectsContainerList m_objectsContainersWithoutImage;
    std::vector<QImage> m_objectContainerImages;
    bool m_isGeneratingImages = false;
    SelectionAction m_didChangeSelectionAction;
    QListView* m_collectionView = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_commitButton = nullptr;
};
