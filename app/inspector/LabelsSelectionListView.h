#pragma once

// A checklist of a canvas's labels with a last row for the objects without label. Its
// selection holds the checked labels, the null label standing for the row without label; in
// the canvas's form of the same choice (visibleLabelsOfObjects) "none" means every object is
// shown, which the ...ForUseForObjectsContainer pair converts.
//
// A selection read from a document may name labels the canvas no longer has: only existing
// rows are checked, and such members are dropped when the canvas's form is taken in, so that
// they can never make a partial choice look complete.
//
// setSelectedLabels announces every call exactly once through the observer (a click on a check
// box is one call).

#include "core/model/MNLabel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LabelsSelectionTableModel;
class MNObjectsContainer;
class QTableView;

class LabelsSelectionListView : public QWidget {
public:
    using LabelSet = MNLabel::LabelSet;
    using Observer = std::function<void(LabelsSelectionListView&)>;

    explicit LabelsSelectionListView(QWidget* parent = nullptr);
    LabelsSelectionListView(QWidget* parent, const std::shared_ptr<MNObjectsContainer>& container);
    ~LabelsSelectionListView() override;

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const;
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    const std::optional<LabelSet>& selectedLabels() const { return m_selectedLabels; }
    void setSelectedLabels(const std::optional<LabelSet>& labels);
    // None checks every row; a set is kept as given, less labels the canvas does not list.
    void setSelectedLabelsForUseForObjectsContainer(const std::optional<LabelSet>& labels);
    // None when every row is checked, else the selection.
    std::optional<LabelSet> selectedLabelsForUseForObjectsContainer() const;
    void activateAll();
    void deactivateAll();
    // Whether the row's label (null: the row without label) is in the selection.
    bool isLabelChecked(const std::shared_ptr<MNLabel>& labelOrNull) const;

    // Called once after every setSelectedLabels.
    void setSelectedLabelsObserver(Observer observer) { m_observer = std::move(observer); }

    QTableView* labelsTableView() const { return m_table; }
    LabelsSelectionTableModel* model() const { return m_model; }
    // Rereads titles, icons and counts.
    void reloadData();
    void teardown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void toggleLabel(const std::shared_ptr<MNLabel>& labelOrNull);

    QTableView* m_table = nullptr;
    LabelsSelectionTableModel* m_model = nullptr;
    std::optional<LabelSet> m_selectedLabels;
    Observer m_observer;
};
