/*
 * Fills a one-column table with a cell per letter and keeps its selection in step with the text
 * object. The panel observes the text: a change of text or letters leads to
 * reloadLettersTableView, a change of the selected letter to updateLettersTableViewSelection, and
 * a user's choice goes the other way through tableViewSelectionDidChange. Two flags stop these
 * paths from feeding each other, one raised while code changes the table's selection, the other
 * while the table hands its choice to the text. Each cell in turn observes its own letter and
 * redraws the preview when that changes. Observers capture raw pointers, so teardown and the
 * cell's destructor must remove them first.
 */
#include "app/panels/EditTextContainerObjectToolsModeContentView.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

// --- Letter cell ------------------------------------------------------------------------------------

EditTextContainerObjectToolsModeContentViewLetterCell::EditTextContainerObjectToolsModeContentViewLetterCell(QWidget* parent)
    : QWidget(parent), m_observationOwner(std::make_shared<int>(0))
{
    setObjectName(kIdentifier);
    m_previewImageView = new QLabel(this);
    m_previewImageView->setAlignment(Qt::AlignCenter);
    m_nameTextField = new QLabel(this);
    // Plain text keeps a description holding characters such as "<" from being read as rich text.
    m_nameTextField->setTextFormat(Qt::PlainText);
    // Clicks go to the table row under the cell.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

EditTextContainerObjectToolsModeContentViewLetterCell::~EditTextContainerObjectToolsModeContentViewLetterCell()
{
    // The observer's lambda holds a bare this, so it has to be removed before the cell is gone.
    stopObserving();
}

void EditTextContainerObjectToolsModeContentViewLetterCell::stopObserving()
{
    if (m_observedLetter)
        m_observedLetter->removeObserver(m_observation);
    // With the letter dropped, a second call finds nothing to remove, so setObjectValue(nullptr)
    // followed by the destructor is fine.
    m_observedLetter.reset();
}

void EditTextContainerObjectToolsModeContentViewLetterCell::setObjectValue(const std::shared_ptr<MNTextContainerLetter>& letter)
{
    // The old letter's observer goes first, because m_observation holds one token and is about to
    // be overwritten.
    stopObserving();
    m_observedLetter = letter;
    if (letter)
        m_observation = letter->addObserver(m_observationOwner, "previewImage", platform::ObservingOptions::None,
                                            [this](const platform::ObservedChange&) { updatePreviewImage(); });
    // The label is read from the letter here and nowhere else. The observer covers the preview
    // image, not the description, so a new description shows up when a letter is next set.
    m_nameTextField->setText(letter ? QString::fromStdString(letter->letterDescription()) : QString());
    updatePreviewImage();
    layoutSubviews();
}

void EditTextContainerObjectToolsModeContentViewLetterCell::updatePreviewImage()
{
    // Drawn at the window's scale, so not before the cell has a window.
    QWindow* handle = window() ? window()->windowHandle() : nullptr;
    // Without a window handle and while hidden, the drawing is put off; showEvent calls this
    // method again when there is still no mask.
    if (!handle && !isVisible()) {
        m_previewImageView->clear();
        m_hasPreviewImage = false;
        return;
    }
    // The letter is asked for device pixels: at a scale of 2 the limit is 140 by 68, which the
    // tinted copy later shows as 70 by 34.
    const double scale = devicePixelRatioF();
    m_previewMask = QImage();
    if (m_observedLetter)
        if (const auto descriptor = m_observedLetter->previewImageWithMaximumSize(
                platform::Size(kPreviewWidth * scale, kPreviewHeight * scale))) {
            // The pixels are taken out before the descriptor is torn down in the next step; keep
            // this order.
            m_previewMask = MNQtColor::qImage(descriptor->createCGImageRef());
            descriptor->teardown();
        }
    // No letter, no descriptor and an empty image all end here as a null mask, for which
    // updateTintColor clears the label.
    m_hasPreviewImage = !m_previewMask.isNull();
    updateTintColor();
}

// Works from the stored mask alone, so a change of colour does not ask the letter to draw its
// outline again.
void EditTextContainerObjectToolsModeContentViewLetterCell::updateTintColor()
{
    if (m_previewMask.isNull()) {
        m_previewImageView->clear();
        return;
    }
    // The outline is only a shape: it takes the colour that stands out from the background.
    QColor tint = palette().color(QPalette::WindowText);
    // The palette's text colour stays in use when there is no appearance helper.
    if (const auto appearance = MNAppearanceHelper::sharedAppearanceHelper())
        tint = MNQtColor::qColor(appearance->invertedOpaqueBackgroundColor());
    QImage tinted(m_previewMask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(tint);
    {
        QPainter painter(&tinted);
        // DestinationIn keeps the fill in proportion to the mask's alpha: opaque mask pixels stay
        // fully tinted, transparent ones vanish, and soft edges stay soft. The mask's own colours
        // play no part.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, m_previewMask);
    }
    // Set after painting, so that the painter above still worked in the image's raw pixels.
    tinted.setDevicePixelRatio(devicePixelRatioF());
    m_previewImageView->setPixmap(QPixmap::fromImage(tinted));
}

void EditTextContainerObjectToolsModeContentViewLetterCell::layoutSubviews()
{
    const QRect b = rect();
    // In a cell 50 high, the panel's row height, this leaves 50 - 16 = 34 for the preview, equal
    // to kPreviewHeight. Changing one of these numbers means checking the others.
    m_previewImageView->setGeometry(b.x(), b.y() + 8, kPreviewWidth, std::max(0, b.height() - 16));
    const QSize fitting = m_nameTextField->sizeHint().boundedTo(QSize(std::max(0, b.width() - kLabelInset), b.height()));
    // Centres the label vertically: a text 20 high in a cell 50 high starts at 15.
    const int y = int(std::lround(b.y() + (b.height() - fitting.height()) / 2.0));
    m_nameTextField->setGeometry(b.x() + kLabelInset, y, fitting.width(), fitting.height());
}

void EditTextContainerObjectToolsModeContentViewLetterCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void EditTextContainerObjectToolsModeContentViewLetterCell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateTintColor();
}

void EditTextContainerObjectToolsModeContentViewLetterCell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_previewMask.isNull() || !qFuzzyCompare(m_previewMask.devicePixelRatio(), devicePixelRatioF()))
        updatePreviewImage();
}

// --- Panel ------------------------------------------------------------------------------------------

EditTextContainerObjectToolsModeContentView::EditTextContainerObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView), m_containerObservationOwner(std::make_shared<int>(0))
{
    setClassName(kClassName);
    m_textContainer = std::dynamic_pointer_cast<MNTextContainer>(objectForSingleObjectToolsMode());
    // When the edited object is not a text container the panel observes nothing, and the table is
    // later filled from an empty list.
    if (!m_textContainer)
        return;
    m_containerObservations.push_back(m_textContainer->addObserver(
        m_containerObservationOwner, "selectedLetterInSingleObjectsToolMode", platform::ObservingOptions::None,
        [this](const platform::ObservedChange&) {
            if (!m_isPassingSelectionToCanvas)
                updateLettersTableViewSelection();
        }));
    // "text" is announced before the new layout, "letters" once the letters are made: the
    // table reloads on both, and so lists the letters of the new text.
    for (const char* key : {"text", "letters"})
        m_containerObservations.push_back(m_textContainer->addObserver(
            m_containerObservationOwner, key, platform::ObservingOptions::None,
            [this](const platform::ObservedChange&) { reloadLettersTableView(); }));
}

EditTextContainerObjectToolsModeContentView::~EditTextContainerObjectToolsModeContentView()
{
    // Covers a panel destroyed without a teardown call. After an earlier one, this class's part is
    // skipped and the base class's teardown runs again.
    EditTextContainerObjectToolsModeContentView::teardown();
}

void EditTextContainerObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        if (m_textContainer)
            for (const auto& token : m_containerObservations)
                m_textContainer->removeObserver(token);
        m_containerObservations.clear();
        m_containerObservationOwner.reset();
        if (m_lettersTableView) {
            // Keeps the selection handler from running while the table is being taken apart.
            m_lettersTableView->blockSignals(true);
            // The table is deleted later, from the event loop, so the cells give up their letters
            // and observers now.
            for (int row = 0; row < m_lettersTableView->rowCount(); ++row)
                if (auto* cell = cellAtRow(row))
                    cell->setObjectValue(nullptr);
            m_lettersTableView->hide();
            m_lettersTableView->deleteLater();
            // The other methods take a null table as the sign to do nothing.
            m_lettersTableView = nullptr;
        }
        // Released last, since removing the observers above still needs it.
        m_textContainer.reset();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string EditTextContainerObjectToolsModeContentView::displayName() const
{
    // Without the bundle the raw key serves as the title.
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey("_EditTextContainerObjectToolsModeContentView_Title", "")
                  : std::string("_EditTextContainerObjectToolsModeContentView_Title");
}

void EditTextContainerObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    m_lettersTableView = new QTableWidget(viewForSubviews());
    m_lettersTableView->setObjectName("LettersTableView");
    m_lettersTableView->setColumnCount(1);
    m_lettersTableView->setHorizontalHeaderLabels({QStringLiteral("main")});
    m_lettersTableView->horizontalHeader()->hide();
    m_lettersTableView->verticalHeader()->hide();
    m_lettersTableView->horizontalHeader()->setStretchLastSection(true);
    m_lettersTableView->horizontalHeader()->setMaximumSectionSize(10000);
    m_lettersTableView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_lettersTableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lettersTableView->setAlternatingRowColors(true);
    m_lettersTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lettersTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lettersTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lettersTableView->setShowGrid(false);
    m_lettersTableView->setFrameShape(QFrame::NoFrame);
    m_lettersTableView->setFocusPolicy(Qt::ClickFocus);
    m_lettersTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lettersTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lettersTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Selection changes made by code raise m_isUpdatingTableSelection, so what passes here comes
    // from the user.
    QObject::connect(m_lettersTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_isUpdatingTableSelection)
            tableViewSelectionDidChange();
    });
    m_lettersTableView->show();
    // The table has neither a place nor rows yet; earlier calls of these two methods would have
    // returned early for lack of a table.
    frameDidChange();
    reloadLettersTableView();
}

void EditTextContainerObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_panelTornDown || !m_lettersTableView)
        return;
    m_lettersTableView->setGeometry(rectForContentViews());
}

EditTextContainerObjectToolsModeContentViewLetterCell* EditTextContainerObjectToolsModeContentView::cellAtRow(int row) const
{
    if (!m_lettersTableView || row < 0 || row >= m_lettersTableView->rowCount())
        return nullptr;
    // Gives null for a row without a cell widget, which reloadLettersTableView takes as the cue to
    // make one.
    return dynamic_cast<EditTextContainerObjectToolsModeContentViewLetterCell*>(m_lettersTableView->cellWidget(row, 0));
}

void EditTextContainerObjectToolsModeContentView::reloadLettersTableView()
{
    if (m_panelTornDown || !m_lettersTableView)
        return;
    // A copy, so the list cannot change under the loops below.
    const auto letters = m_textContainer ? m_textContainer->letters() : MNTextContainer::LetterList{};
    // Clearing the selection and removing rows can signal a selection change; unguarded, that
    // would pass a null letter to the text in the middle of a reload.
    m_isUpdatingTableSelection = true;
    const int oldCount = m_lettersTableView->rowCount();
    m_lettersTableView->clearSelection();
    // Cells are kept for the rows that stay and given their new letter.
    for (int row = int(letters.size()); row < oldCount; ++row)
        if (auto* cell = cellAtRow(row))
            cell->setObjectValue(nullptr);
    // Going from 7 letters to 5, rows 5 and 6 have just been emptied and are removed here, while
    // rows 0 to 4 keep their cells. Going from 5 to 7, the loop below makes cells for rows 5 and
    // 6.
    m_lettersTableView->setRowCount(int(letters.size()));
    for (int row = 0; row < int(letters.size()); ++row) {
        auto* cell = cellAtRow(row);
        if (!cell) {
            cell = new EditTextContainerObjectToolsModeContentViewLetterCell;
            m_lettersTableView->setCellWidget(row, 0, cell);
        }
        // A cell that already shows this very letter object is left alone, which spares redrawing
        // its preview when a reload brings no new letters.
        if (cell->observedLetter() != letters[std::size_t(row)])
            cell->setObjectValue(letters[std::size_t(row)]);
    }
    m_isUpdatingTableSelection = false;
    // Called after the flag is lowered because it raises and lowers the same flag itself; it is a
    // plain bool and does not nest.
    updateLettersTableViewSelection();
}

void EditTextContainerObjectToolsModeContentView::updateLettersTableViewSelection()
{
    if (m_panelTornDown || !m_lettersTableView || !m_textContainer)
        return;
    const auto& selected = m_textContainer->selectedLetterInSingleObjectsToolMode();
    const auto& letters = m_textContainer->letters();
    const auto found = selected ? std::find(letters.begin(), letters.end(), selected) : letters.end();
    m_isUpdatingTableSelection = true;
    // The letters may already outnumber the rows when this runs before a reload. A letter at index
    // 6 with 5 rows clears the selection, as does having no selected letter.
    if (found == letters.end() || int(found - letters.begin()) >= m_lettersTableView->rowCount()) {
        m_lettersTableView->clearSelection();
    } else {
        const int row = int(found - letters.begin());
        // Replaces the whole selection with this row and also makes it current, the row
        // selectedRow looks at first.
        m_lettersTableView->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_lettersTableView->scrollTo(m_lettersTableView->model()->index(row, 0));
    }
    m_isUpdatingTableSelection = false;
}

int EditTextContainerObjectToolsModeContentView::selectedRow() const
{
    if (!m_lettersTableView)
        return -1;
    const QItemSelectionModel* selection = m_lettersTableView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // Ctrl-clicking a selected row takes it out of the selection but can leave it current, so
    // being current is not enough.
    if (current.isValid() && selection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const auto rows = selection->selectedRows();
    if (rows.isEmpty())
        return -1;
    // Falls back to the lowest row on screen: with rows 2 and 7 still selected after row 5 was
    // deselected, the answer is 7.
    return std::max_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
               return a.row() < b.row();
           })->row();
}

void EditTextContainerObjectToolsModeContentView::tableViewSelectionDidChange()
{
    if (m_panelTornDown || !m_textContainer)
        return;
    const int row = selectedRow();
    const auto& letters = m_textContainer->letters();
    // No selected row, or a row beyond the present letters, becomes a null letter.
    const MNTextContainer::LetterPointer letter =
        row >= 0 && std::size_t(row) < letters.size() ? letters[std::size_t(row)] : nullptr;
    // The flag is up just for the length of the setter call, so it mutes notices sent from inside
    // that call. Without it updateLettersTableViewSelection would cut a choice of several rows
    // down to one.
    m_isPassingSelectionToCanvas = true;
    m_textContainer->setSelectedLetterInSingleObjectsToolMode(letter);
    m_isPassingSelectionToCanvas = false;
}
