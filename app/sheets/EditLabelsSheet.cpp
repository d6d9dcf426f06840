/*
 * Shows the labels in a table and writes title and colour edits straight to them while the sheet's
 * undo group is open. Titles travel through the table model; colours travel from a well widget in
 * each row through its colour handle and delegate back to the label. The wells belong to
 * particular rows, so adding or removing a label rebuilds them all together with the model. An
 * open title editor has to be committed before such a rebuild and before the undo group closes.
 */
#include "app/sheets/EditLabelsSheet.h"

#include "app/color/ColorPickerControlView.h"
#include "app/sheets/EditLabelsTableModel.h"
#include "app/sheets/SheetControls.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace {

constexpr int kContentWidth = 520;
constexpr int kContentHeight = 340;
constexpr int kMargin = 20;
constexpr int kRowHeight = 26;

QString appText(const char* key)
{
    // A missing bundle gives an empty text, not the key.
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// A table that can hand in the title being typed before the sheet closes its undo group.
class LabelsTableView : public QTableView {
public:
    using QTableView::QTableView;
    // Needs a subclass because the view's state, commitData and closeEditor are protected.
    // commitData sends the text through the model's setData; closeEditor alone would drop it.
    // indexWidget also returns widgets placed with setIndexWidget, so the column test keeps a
    // colour well from being treated as an editor.
    void commitOpenEditor()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex()); editor && currentIndex().column() == EditLabelsTableModel::TitleColumn) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

class WellDelegate : public MNColorHandleDelegate {
public:
    explicit WellDelegate(std::function<void()> changed) : m_changed(std::move(changed)) {}
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&) override
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
};

} // namespace

EditLabelsSheet::EditLabelsSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document)
    : m_objectsContainer(std::move(container)), m_document(std::move(document))
{
}

EditLabelsSheet::~EditLabelsSheet()
{
    // The delegates' callbacks hold a plain pointer to this sheet, so they are detached here
    // before it is gone.
    closeUndoGroup();
    releaseWells();
}

std::shared_ptr<EditLabelsSheet> EditLabelsSheet::initWithObjectsContainerAndDocument(std::shared_ptr<MNObjectsContainer> container,
                                                                                      std::shared_ptr<MNDocument> document)
{
    return HVBaseSheet::create<EditLabelsSheet>(std::move(container), std::move(document));
}

std::optional<std::string> EditLabelsSheet::title() const
{
    return appText("_EditLabelsSheet_Title").toStdString();
}

QWidget* EditLabelsSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("EditLabelsSheetContent");
    content->resize(kContentWidth, kContentHeight);

    // The model and the table are children of content and die with it; m_model and m_table do not
    // own them.
    m_model = new EditLabelsTableModel(m_objectsContainer, content);
    auto* table = new LabelsTableView(content);
    m_table = table;
    m_table->setObjectName("labelsTableView");
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = m_table->horizontalHeader();
    // Only the title column stretches, taking the width the other three leave.
    header->setSectionResizeMode(EditLabelsTableModel::ColorColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(EditLabelsTableModel::IconColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(EditLabelsTableModel::TitleColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(EditLabelsTableModel::ObjectsCountColumn, QHeaderView::ResizeToContents);
    header->resizeSection(EditLabelsTableModel::ColorColumn, 56);
    header->resizeSection(EditLabelsTableModel::IconColumn, 26);
    const int buttonsY = kContentHeight - kMargin - 28;
    // With the buttons at y 340 - 20 - 28 = 292, the table is 272 high and ends at 282, leaving a
    // gap of 10 above them.
    m_table->setGeometry(kMargin, 10, kContentWidth - 2 * kMargin, buttonsY - 10 - 10);

    m_addButton = new QPushButton(QStringLiteral("+"), content);
    m_addButton->setObjectName("addLabel");
    m_addButton->setToolTip(appText("_EditLabelsSheet_Add"));
    m_addButton->setGeometry(kMargin, buttonsY, 32, 28);
    m_removeButton = new QPushButton(QStringLiteral("\u2212"), content);
    m_removeButton->setObjectName("removeLabel");
    m_removeButton->setToolTip(appText("_EditLabelsSheet_Remove"));
    m_removeButton->setGeometry(kMargin + 36, buttonsY, 32, 28);

    auto core = platform::Bundle::named("core");
    // Unlike appText, this falls back to the English word when the bundle or its text is missing,
    // so the two closing buttons never end up blank.
    const auto coreText = [&core](const char* key, const char* fallback) {
        const std::string text = core ? core->localizedStringForKey(key, "") : std::string();
        return QString::fromStdString(text.empty() ? fallback : text);
    };
    const auto okCancel = SheetControls::placeOkCancelButtons(content, coreText("_Common_OK", "OK"), "close",
                                                              coreText("_Common_Cancel", "Cancel"), kContentWidth - kMargin, buttonsY);
    m_okButton = okCancel.ok;
    m_cancelButton = okCancel.cancel;

    // Passing content as the context ends these connections when it is destroyed.
    QObject::connect(m_addButton, &QPushButton::clicked, content, [this] { addLabel(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, content, [this] { removeLabel(); });
    QObject::connect(m_okButton, &QPushButton::clicked, content, [this] { confirm(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { cancel(); });
    return content;
}

void EditLabelsSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    rebuildRows();
}

void EditLabelsSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    m_undoGroup.open(m_objectsContainer ? m_objectsContainer->undoManager() : nullptr);
}

QWidget* EditLabelsSheet::colorWellForRow(int row) const
{
    return m_table && m_model ? m_table->indexWidget(m_model->index(row, EditLabelsTableModel::ColorColumn)) : nullptr;
}

void EditLabelsSheet::releaseWells()
{
    for (auto& well : m_wells) {
        // The delegate goes first, so nothing the handle reports during its teardown can reach the
        // sheet while m_wells is being walked.
        well.handle->setDelegate(nullptr);
        well.handle->teardown();
    }
    m_wells.clear();
}

void EditLabelsSheet::rebuildRows()
{
    if (!m_model)
        return;
    // The views are torn down before the reload, because a model reset makes the table discard its
    // row widgets and colorWellForRow would no longer find them. Handles are released next, and
    // only then are new ones made for the current labels.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (auto* well = dynamic_cast<ColorPickerControlView*>(colorWellForRow(row)))
            well->teardown();
    releaseWells();
    m_model->reload();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        RowWell well;
        well.label = m_model->labelForRow(row);
        well.handle = MNColorHandle::create(nullptr, nullptr);
        well.handle->setColor(MNColor::create(nullptr));
        // A label without colour shows the default one; showing it is no edit.
        well.handle->color()->setFromPlatformColor(well.label->platformColor().value_or(platform::Color::black()));
        std::weak_ptr<MNLabel> label = well.label;
        // The callback looks its well up by label, because the local one is moved into m_wells and
        // the vector may relocate its elements as it grows. The weak pointer keeps the callback
        // from extending the label's life.
        well.delegate = std::make_shared<WellDelegate>([this, label] {
            for (const auto& each : m_wells)
                if (each.label == label.lock())
                    colorOfWellDidChange(each);
        });
        // Set only after the initial colour is in place; earlier, showing that colour could be
        // reported as a change and written to the label.
        well.handle->setDelegate(well.delegate);
        auto* view = new ColorPickerControlView;
        view->setObjectName("labelColorWell");
        view->initWithColorHandle(well.handle);
        view->setDisableColorsFromCanvas(true);
        // The table takes ownership of the view.
        m_table->setIndexWidget(m_model->index(row, EditLabelsTableModel::ColorColumn), view);
        m_wells.push_back(std::move(well));
    }
}

void EditLabelsSheet::colorOfWellDidChange(const RowWell& well)
{
    if (!well.label || !well.handle->color())
        return;
    well.label->setPlatformColor(well.handle->color()->platformColor());
    // Announcing the row makes the table redraw its icon too, not just the colour cell. A label no
    // longer in the list gives row -1, which rowDidChange ignores.
    m_model->rowDidChange(m_model->rowForLabel(well.label));
}

void EditLabelsSheet::addLabel()
{
    if (!m_objectsContainer)
        return;
    // Committed first, since the reset in rebuildRows would close the editor and lose the typed
    // title.
    endEditing();
    auto label = MNLabel::create();
    m_objectsContainer->addLabel(label);
    rebuildRows();
    // The row is looked up after the rebuild, so this does not depend on where the container
    // inserts the label; -1 skips the selection.
    const int row = m_model->rowForLabel(label);
    if (row >= 0) {
        m_table->selectRow(row);
        m_table->scrollTo(m_model->index(row, EditLabelsTableModel::TitleColumn));
    }
}

void EditLabelsSheet::removeLabel()
{
    if (!m_objectsContainer || !m_table->selectionModel())
        return;
    endEditing();
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    int last = -1;
    // selectedRows promises no order, so the lowest row on screen is found by maximum. With rows 1
    // and 3 selected, last becomes 3 and that one label is removed.
    for (const QModelIndex& index : rows)
        last = std::max(last, index.row());
    if (auto label = m_model->labelForRow(last)) {
        m_objectsContainer->removeLabel(label);
        rebuildRows();
    }
}

void EditLabelsSheet::endEditing()
{
    // The cast holds because createContentView makes m_table a LabelsTableView; before that it is
    // null and nothing happens.
    if (auto* table = static_cast<LabelsTableView*>(m_table))
        table->commitOpenEditor();
}

void EditLabelsSheet::closeUndoGroup()
{
    m_undoGroup.close(m_objectsContainer ? m_objectsContainer->undoManager() : nullptr, appText("_EditLabelsSheet_Title").toStdString());
}

void EditLabelsSheet::confirm()
{
    endEditing();
    closeUndoGroup();
    close();
}

void EditLabelsSheet::cancel()
{
    endEditing();
    const auto undoManager = m_objectsContainer ? m_objectsContainer->undoManager() : nullptr;
    // Read before closing, because closeUndoGroup ends the open state. A group that was not open,
    // as when the sheet never appeared, leaves recorded false and nothing is undone.
    const bool wasOpen = m_undoGroup.isOpen();
    closeUndoGroup();
    const bool recorded = wasOpen && m_undoGroup.recordedSinceOpening(undoManager);
    close();
    // Undone last, once the group and the sheet are closed, so the undo acts on the finished step.
    if (recorded)
        SheetUndoGroup::takeBack(undoManager);
}

void EditLabelsSheet::teardown()
{
    // Also covers a sheet that goes away without OK or Cancel: the group is closed and its changes
    // stay.
    closeUndoGroup();
    BaseSheet::teardown();
}
