#pragma once

// The runs list of the make-symmetrical panel: one row per run (subpath) of the path, "run
// number: element count"; the selected row is the run the adaptor mirrors. The table always
// keeps one row selected, and the first choice reaches the adaptor as soon as the list is made.

#include "core/paths_text/MNPathObject.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class PathObjectMakeSymmetricalObjectToolsModeContentView;
class QLabel;
class QTableWidget;

class PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList : public QWidget {
public:
    PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList(const QRect& frame,
                                                               PathObjectMakeSymmetricalObjectToolsModeContentView& contentView,
                                                               QWidget* parent);
    ~PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList() override;
    void teardown();

    // Reads the runs again and reloads the table, keeping a selected row.
    void update();
    void tableViewSelectionDidChange();
    void layoutSubviews();

    QTableWidget* runsTableView() const { return m_runsTableView; }
    QLabel* runsHeadline() const { return m_runsHeadline; }
    const std::vector<MNPathObject::ElementList>& pathRunsToPathElements() const { return m_pathRunsToPathElements; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<PathObjectMakeSymmetricalObjectToolsModeContentView> m_contentView;
    std::vector<MNPathObject::ElementList> m_pathRunsToPathElements;
    QLabel* m_runsHeadline = nullptr;
    QTableWidget* m_runsTableView = nullptr;
    bool m_isReloading = false;
};
