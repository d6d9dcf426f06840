#pragma once

// The geometry list of the freeform gradient panel: a table of every geometry of the gradient
// (enabled checkbox, icon, name) and, while geometries are selected, a table of their points.
// Selection in the tables and the selected handles on the canvas stay in step both ways; a
// stale table selection (rows past the current lists) changes no handles.

#include "platform/graphics/Geometry.h"

#include <QPointer>
#include <QWidget>

class EditFreeformGradientObjectToolsModeContentView;
class MNFreeformGradientSingleObjectToolsModeAdaptor;
class QLabel;
class QPushButton;
class QTableWidget;

class EditFreeformGradientObjectToolsModeContentViewGeometryList : public QWidget {
public:
    EditFreeformGradientObjectToolsModeContentViewGeometryList(const QRect& frame,
                                                              EditFreeformGradientObjectToolsModeContentView& contentView,
                                                              QWidget* parent);
    ~EditFreeformGradientObjectToolsModeContentViewGeometryList() override;
    void teardown();

    void removeSelectedGeometries();
    void removeSelectedSubGeometries();
    void layoutSubviews();
    void updateAndReload(bool reload);
    void selectedHandlesDidChange() { updateAndReload(true); }
    void objectsDidChange() { updateAndReload(true); }

    void updateSelectionInGeometryListFromSelectedHandles();
    void updateSelectedHandlesFromGeometryList();
    void updateSelectionInSubGeometryListFromSelectedHandles();
    void updateSelectedHandlesFromSubGeometryList();

    QTableWidget* geometriesTableView() const { return m_geometriesTableView; }
    QTableWidget* subGeometriesTableView() const { return m_subGeometriesTableView; }
    QPushButton* removeGeometryButton() const { return m_removeGeometryButton; }
    QPushButton* removeSubGeometryButton() const { return m_removeSubGeometryButton; }
    QLabel* subGeometriesHeadline() const { return m_subGeometriesHeadline; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor> adaptor() const;
    void reloadTables();
    void checkboxChanged(int row, bool enabled);

    QPointer<EditFreeformGradientObjectToolsModeContentView> m_contentView;
    bool m_isUpdatingSelectionInTableView = false;
    QLabel* m_geometriesHeadline = nullptr;
    QTableWidget* m_geometriesTableView = nullptr;
    QPushButton* m_removeGeometryButton = nullptr;
    QLabel* m_subGeometriesHeadline = nullptr;
    QTableWidget* m_subGeometriesTableView = nullptr;
    QPushButton* m_removeSubGeometryButton = nullptr;
};
