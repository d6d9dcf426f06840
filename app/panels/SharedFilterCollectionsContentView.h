#pragma once

// The shared styles panel. Its upper part lists the shared styles of the active canvas (a preview,
// the name and the number of users per row; single selection; a double click on the selected row
// renames it in place, Return stores); a row of buttons below the list adds, deletes, applies to
// the selection and, from "Other options", duplicates a style or makes a shared style from the
// one selected object's style. Its lower part is a styles panel editing the selected shared
// style's filters.
//
// Every change goes through the canvas's shared-styles container and the objects, which register
// their own undo. Main thread only. Top-down coordinates, like Qt's.

#include "app/panels/BaseContainerContentView.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ContainerView;
class MNFilterCollection;
class MNFilterCollectionsContainer;
class QAction;
class QFrame;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;
class SharedFilterCollectionsContentViewSharedFilterCollectionCellView;
class SharedFilterCollectionsListModel;
class SharedFilterCollectionsStylesContentView;
class StylesContentViewModelObserver;

class SharedFilterCollectionsContentView : public BaseContainerContentView {
public:
    static constexpr const char* kClassName = "SharedFilterCollectionsContentView";
    static constexpr int kRowHeight = 48;
    // Neighbouring button bezels overlap by this much.
    static constexpr int kButtonOverlap = 4;
    using CellView = SharedFilterCollectionsContentViewSharedFilterCollectionCellView;

    // Makes the panel and its styles sub-panel known to the containers.
    static void registerClasses();

    explicit SharedFilterCollectionsContentView(ContainerView& containerView);
    ~SharedFilterCollectionsContentView() override;
    void teardown() override;

    // --- Panel hooks
    void createSubviews() override;
    void frameDidChange() override;
    std::string displayName() const override;
    void selectedObjectsDidChange() override;
    void didAddToContainerView() override;
    void documentInContainerDidChange() override;
    void windowStateDidChange() override;
    std::optional<std::string> placeholderString() const override;
    QRect rectForPlaceholderString() const override;

    // --- What it shows
    const std::shared_ptr<MNFilterCollectionsContainer>& filterCollectionsContainer() const { return m_container; }
    void setFilterCollectionsContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container);
    const std::shared_ptr<MNFilterCollection>& selectedFilterCollection() const { return m_selectedFilterCollection; }
    void setSelectedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);

    // --- The list
    void reloadTableView();
    void updateButtonsInTableView();
    void updateSelectionAndButtonsInTableView();
    // The row's cell, made when first asked (only rows the list paints ask).
    CellView* cellForRow(int row);
    CellView* existingCellForFilterCollection(const MNFilterCollection* collection) const;
    std::size_t cellCount() const { return m_cells.size(); }
    void tableViewDoubleClicked(int row);
    bool isRenaming() const;

    // --- Actions
    void addFilterCollection();
    void deleteFilterCollection();
    void duplicateFilterCollection();
    void applyFilterCollection();
    void createFilterCollectionFromObject();
    // Enables the items of "Other options" for the current selection.
    void validateOtherOptionsMenu();

    // --- Layout helpers: buttons flow left to right in rows with overlapping bezels; rows are
    // right-aligned when frames are set. The total height of the rows.
    static int alignButtonsAndReturnHeightInRect(const std::vector<QWidget*>& buttons, const QRect& rect,
                                                 bool reallySetFrames);

    // --- Its views, for the window and tests
    QListView* tableView() const { return m_tableView; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QToolButton* otherOptionsButton() const { return m_otherOptionsButton; }
    QAction* duplicateItem() const { return m_duplicateItem; }
    QAction* makeSharedItem() const { return m_makeSharedItem; }
    ContainerView* stylesContainerView() const { return m_stylesContainerView; }
    SharedFilterCollectionsStylesContentView* stylesContentView() const;
    QFrame* aboveButtonsSeparator() const { return m_aboveButtonsSeparator; }
    QFrame* belowButtonsSeparator() const { return m_belowButtonsSeparator; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<MNObjectsContainer> activeCanvas() const;
    // The shared styles of the canvas the window shows now.
    void followActiveCanvas();
    static void rightAlignButtonsInRect(const std::vector<QWidget*>& row, const QRect& rect);
    void updateSeparatorColors();

    std::shared_ptr<MNFilterCollectionsContainer> m_container;
    std::shared_ptr<MNFilterCollection> m_selectedFilterCollection;
    std::shared_ptr<StylesContentViewModelObserver> m_observer;
    QListView* m_tableView = nullptr;
    SharedFilterCollectionsListModel* m_model = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QToolButton* m_otherOptionsButton = nullptr;
    QMenu* m_otherOptionsMenu = nullptr;
    QAction* m_duplicateItem = nullptr;
    QAction* m_makeSharedItem = nullptr;
    QFrame* m_aboveButtonsSeparator = nullptr;
    QFrame* m_belowButtonsSeparator = nullptr;
    ContainerView* m_stylesContainerView = nullptr;
    // One cell per style (identity): a cell only ever shows its own style.
    std::map<const MNFilterCollection*, std::unique_ptr<CellView>> m_cells;
    bool m_updatingSelection = false;
    bool m_tornDown = false;
};
