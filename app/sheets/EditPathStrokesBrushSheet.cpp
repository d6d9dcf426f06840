/*
 * Edits a brush's strokes through a list of them, a scrolled edit view for the current one and a
 * property editor for points. A change of stroke, from the list or from code, goes through
 * setCurrentSegment, which keeps the row and the edit view in step. Changes to the brush come back
 * as notices to rebuildSegmentsList, which matches the rows to the brush and drops a current
 * stroke that has left it. m_updatingList marks row changes made by code, so they are not taken
 * for the user's. The sheet works on the brush it was given, not on a copy.
 */
#include "app/sheets/EditPathStrokesBrushSheet.h"

#include "app/inspector/PropertyEditorView.h"
#include "app/sheets/EditPathStrokesBrushSheetEditView.h"
#include "app/sheets/SheetControls.h"
#include "core/model/MNPathBrush.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using SheetControls::appText;

EditPathStrokesBrushSheet::EditPathStrokesBrushSheet(std::shared_ptr<MNPathStrokesBrush> brush) : m_brush(std::move(brush))
{
    // Listens to this brush alone. The handler holds a bare this, so the observer has to be
    // removed before the sheet is gone; teardown and the destructor both do it.
    if (m_brush)
        m_brushObserver = platform::NotificationCenter::defaultCenter().addObserver(
            MNPathBrushChangedNotificationName, m_brush.get(), [this](const platform::Notification&) { brushDidChange(); });
}

EditPathStrokesBrushSheet::~EditPathStrokesBrushSheet()
{
    m_brushObserver.remove();
    if (m_editView)
        m_editView->teardown();
    if (m_pointPropertyEditorView)
        m_pointPropertyEditorView->teardown();
}

std::shared_ptr<EditPathStrokesBrushSheet> EditPathStrokesBrushSheet::initWithBrush(std::shared_ptr<MNPathStrokesBrush> brush)
{
    return HVBaseSheet::create<EditPathStrokesBrushSheet>(std::move(brush));
}

std::optional<std::string> EditPathStrokesBrushSheet::title() const
{
    return appText("_EditPathStrokesBrushSheet_Title", "Edit Brush").toStdString();
}

QWidget* EditPathStrokesBrushSheet::createContentView()
{
    const auto [content, rows, columns] = SheetControls::makeColumnsContent("EditPathStrokesBrushSheetContent", 860, 500, 16);

    auto* leftColumn = new QWidget(content);
    leftColumn->setFixedWidth(200);
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    m_segmentsList = new QListWidget(leftColumn);
    m_segmentsList->setObjectName("segmentsList");
    m_segmentsList->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(m_segmentsList, 1);
    auto* segmentButtons = new QHBoxLayout;
    m_addSegmentButton = new QPushButton(QStringLiteral("+"), leftColumn);
    m_addSegmentButton->setObjectName("addSegment");
    m_addSegmentButton->setFixedWidth(32);
    m_removeSegmentButton = new QPushButton(QStringLiteral("\u2212"), leftColumn);
    m_removeSegmentButton->setObjectName("removeSegment");
    m_removeSegmentButton->setFixedWidth(32);
    m_duplicateSegmentButton = new QPushButton(appText("_EditPathStrokesBrushSheet_Duplicate", "Duplicate"), leftColumn);
    m_duplicateSegmentButton->setObjectName("duplicateSegment");
    segmentButtons->addWidget(m_addSegmentButton);
    segmentButtons->addWidget(m_removeSegmentButton);
    segmentButtons->addWidget(m_duplicateSegmentButton, 1);
    left->addLayout(segmentButtons);
    columns->addWidget(leftColumn);

    auto* middle = new QVBoxLayout;
    m_editScrollView = new QScrollArea(content);
    m_editScrollView->setObjectName("editScrollView");
    // The edit view keeps its own size and the scroll area scrolls over it, instead of stretching
    // it to fit.
    m_editScrollView->setWidgetResizable(false);
    // Made without a parent; setWidget below makes the scroll area its owner.
    m_editView = new EditPathStrokesBrushSheetEditView;
    m_editScrollView->setWidget(m_editView);
    middle->addWidget(m_editScrollView, 1);
    auto* pointButtons = new QHBoxLayout;
    m_addPointButton = new QPushButton(appText("_EditPathStrokesBrushSheet_AddPoint", "Add Point"), content);
    m_addPointButton->setObjectName("addPoint");
    m_removePointButton = new QPushButton(appText("_EditPathStrokesBrushSheet_RemovePoint", "Remove Point"), content);
    m_removePointButton->setObjectName("removePoint");
    pointButtons->addWidget(m_addPointButton);
    pointButtons->addWidget(m_removePointButton);
    pointButtons->addStretch(1);
    middle->addLayout(pointButtons);
    columns->addLayout(middle, 1);

    m_pointPropertyEditorView = PropertyEditorView::create(content, nullptr, {}, std::nullopt, nullptr);
    m_pointPropertyEditorView->setObjectName("pointPropertyEditorView");
    m_pointPropertyEditorView->setFixedWidth(240);
    columns->addWidget(m_pointPropertyEditorView);

    const auto bottom = SheetControls::addCancelApplyRow(content, rows);
    m_cancelButton = bottom.cancel;
    m_saveButton = bottom.apply;

    m_editView->setEditPathStrokesBrushSheet(this);
    m_editView->setPointPropertyEditorView(m_pointPropertyEditorView);

    SheetControls::letReturnConfirmWith(content, m_saveButton);

    QObject::connect(m_segmentsList, &QListWidget::itemSelectionChanged, content, [this] { segmentsListSelectionDidChange(); });
    QObject::connect(m_addSegmentButton, &QPushButton::clicked, content, [this] { addSegment(); });
    QObject::connect(m_removeSegmentButton, &QPushButton::clicked, content, [this] { removeSegment(); });
    QObject::connect(m_duplicateSegmentButton, &QPushButton::clicked, content, [this] { duplicateSegment(); });
    QObject::connect(m_addPointButton, &QPushButton::clicked, content, [this] { m_editView->addPoint(); });
    QObject::connect(m_removePointButton, &QPushButton::clicked, content, [this] { m_editView->removePoint(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { cancel(); });
    QObject::connect(m_saveButton, &QPushButton::clicked, content, [this] { save(); });
    return content;
}

void EditPathStrokesBrushSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    m_editView->awakeFromNib();
    // The brush goes in before any stroke, and the rows are built before a stroke is picked, since
    // setCurrentSegment looks its row up in m_listedSegments.
    m_editView->setCurrentBrush(m_brush);
    rebuildSegmentsList();
    // The first notice at once: the first stroke is current from the start.
    if (m_currentSegment)
        m_editView->setCurrentSegment(m_currentSegment);
    else if (m_brush && !m_brush->segments().empty())
        setCurrentSegment(m_brush->segments().front());
}

void EditPathStrokesBrushSheet::setCurrentSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment)
{
    // Both sides must agree before the call is skipped: a stroke that is current here but not yet
    // in the edit view still has to be passed on.
    if (segment == m_currentSegment && m_editView && m_editView->currentSegment() == segment)
        return;
    m_currentSegment = segment;
    if (m_segmentsList) {
        // Moving the selection fires itemSelectionChanged, which would otherwise lead back into
        // this method through segmentsListSelectionDidChange.
        m_updatingList = true;
        const auto at = std::find(m_listedSegments.begin(), m_listedSegments.end(), segment);
        if (at == m_listedSegments.end())
            m_segmentsList->clearSelection();
        else
            m_segmentsList->setCurrentRow(int(at - m_listedSegments.begin()));
        m_updatingList = false;
    }
    if (m_editView)
        m_editView->setCurrentSegment(segment);
}

void EditPathStrokesBrushSheet::brushDidChange()
{
    rebuildSegmentsList();
}

void EditPathStrokesBrushSheet::rebuildSegmentsList()
{
    if (!m_segmentsList || !m_brush)
        return;
    m_updatingList = true;
    // Compares the pointers in order. Equal lists keep their rows, so a notice about a change
    // inside a stroke does not clear and refill the list.
    if (m_listedSegments != m_brush->segments()) {
        m_listedSegments = m_brush->segments();
        m_segmentsList->clear();
        for (const auto& segment : m_listedSegments)
            m_segmentsList->addItem(QString::fromStdString(segment ? segment->title() : std::string()));
    }
    const auto at = std::find(m_listedSegments.begin(), m_listedSegments.end(), m_currentSegment);
    if (at != m_listedSegments.end())
        m_segmentsList->setCurrentRow(int(at - m_listedSegments.begin()));
    // The flag is a plain bool that setCurrentSegment resets on its way out, so it is dropped
    // before the call below rather than held across it.
    m_updatingList = false;
    // A stroke that left the brush is no longer current.
    if (m_currentSegment && at == m_listedSegments.end())
        setCurrentSegment(nullptr);
    if (m_removeSegmentButton)
        m_removeSegmentButton->setEnabled(m_currentSegment != nullptr);
    if (m_duplicateSegmentButton)
        m_duplicateSegmentButton->setEnabled(m_currentSegment != nullptr);
}

void EditPathStrokesBrushSheet::segmentsListSelectionDidChange()
{
    if (m_updatingList || !m_segmentsList)
        return;
    const int row = m_segmentsList->currentRow();
    // The current row can outlive its selection: when a click deselects row 2, currentRow may
    // still be 2, so isSelected decides. The range test comes first because currentRow is -1 when
    // there is none.
    const bool selected = row >= 0 && row < int(m_listedSegments.size()) && m_segmentsList->item(row)->isSelected();
    setCurrentSegment(selected ? m_listedSegments[std::size_t(row)] : nullptr);
    // Called for the state of the Remove and Duplicate buttons, which follows the current stroke.
    rebuildSegmentsList();
}

void EditPathStrokesBrushSheet::addSegment()
{
    if (!m_brush)
        return;
    auto segment = m_brush->addNewSegment();
    // Rows first: setCurrentSegment can only select a stroke that m_listedSegments already holds.
    rebuildSegmentsList();
    if (segment)
        setCurrentSegment(segment);
}

void EditPathStrokesBrushSheet::removeSegment()
{
    if (!m_brush || !m_currentSegment)
        return;
    // A local pointer keeps the stroke, as the next call sets m_currentSegment to null. Clearing
    // first takes the stroke out of the edit view before it leaves the brush.
    const auto segment = m_currentSegment;
    setCurrentSegment(nullptr);
    m_brush->removeSegment(segment);
    rebuildSegmentsList();
}

void EditPathStrokesBrushSheet::duplicateSegment()
{
    if (!m_brush || !m_currentSegment)
        return;
    auto copy = platform::copyAs<MNPathStrokesBrushSegment>(m_currentSegment);
    if (!copy)
        return;
    // The copy, not its source, becomes current, and like a new stroke it needs its row first.
    m_brush->addSegment(copy);
    rebuildSegmentsList();
    setCurrentSegment(copy);
}

void EditPathStrokesBrushSheet::save()
{
    // Set before close, so that whatever close sets off reads the right answer. Nothing is written
    // to the brush here, as the edit view was given the brush itself.
    m_hasBeenCanceled = false;
    close();
}

void EditPathStrokesBrushSheet::cancel()
{
    // The flag is all that sets this apart from save; the brush is not touched here.
    m_hasBeenCanceled = true;
    close();
}

void EditPathStrokesBrushSheet::teardown()
{
    // Removed before the base is torn down, so no notice reaches brushDidChange in between. The
    // destructor's own remove covers a sheet that was never torn down.
    m_brushObserver.remove();
    BaseSheet::teardown();
}
