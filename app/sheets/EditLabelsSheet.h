#pragma once

// The sheet that adds, removes, renames and recolours the labels of one canvas. Everything done
// while it is open is one undo step, named after the sheet: the group opens when the sheet
// appears and closes at OK or Cancel. Cancel then undoes that step, and only when the sheet
// recorded something, so the person's previous, unrelated edit is never taken back.
//
// Edits go straight to the labels' and the canvas's setters, each recording its own undo; a
// title being typed is committed before the group closes.

#include "core/canvas/qt/BaseSheet.h"
#include "app/sheets/SheetUndoGroup.h"

#include <memory>
#include <vector>

class EditLabelsTableModel;
class MNColorHandle;
class MNColorHandleDelegate;
class MNDocument;
class MNLabel;
class MNObjectsContainer;
class QPushButton;
class QTableView;

class EditLabelsSheet : public BaseSheet {
public:
    static constexpr const char* kUndoGroupLabel = "Edit Labels Sheet";

    EditLabelsSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document);
    ~EditLabelsSheet() override;
    // A new sheet with its content made.
    static std::shared_ptr<EditLabelsSheet> initWithObjectsContainerAndDocument(std::shared_ptr<MNObjectsContainer> container,
                                                                               std::shared_ptr<MNDocument> document);

    std::optional<std::string> title() const override;
    bool shouldShowLargeHeaderWithTitle() const override { return true; }
    QSize minSheetSize() const override { return QSize(460, 300); }
    void cancelOperation() override { cancel(); }

    // --- Actions of the sheet's buttons
    void addLabel();
    void removeLabel();
    // OK: commits an open title edit, closes the undo group and the sheet.
    void confirm();
    // Cancel: as OK, then undoes what the sheet recorded (nothing when it recorded nothing).
    void cancel();

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    QTableView* labelsTableView() const { return m_table; }
    EditLabelsTableModel* labelsModel() const { return m_model; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The colour well of a row (null out of range).
    QWidget* colorWellForRow(int row) const;

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "EditLabelsSheet"; }
    void nibDidLoad() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    struct RowWell {
        std::shared_ptr<MNLabel> label;
        std::shared_ptr<MNColorHandle> handle;
        std::shared_ptr<MNColorHandleDelegate> delegate;
    };
    void rebuildRows();
    void releaseWells();
    void colorOfWellDidChange(const RowWell& well);
    void endEditing();
    void closeUndoGroup();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNDocument> m_document;
    QTableView* m_table = nullptr;
    EditLabelsTableModel* m_model = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::vector<RowWell> m_wells;
    SheetUndoGroup m_undoGroup{kUndoGroupLabel};
};
