/*
 * Asks a compositor which objects of a container raise complaints about vector export and lists
 * the messages, or shows a label when there are none. The container and the reveal action must be
 * set before nibDidLoad(), which uses them to fill the table and choose its selection mode. Row n
 * of the table stands for entry n of m_complaints, and selectionDidChange() relies on that to find
 * the object it passes to the action.
 */
#include "app/sheets/VectorExportComplaintsWidget.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/Bundle.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {

QString localizedApp(const char* key)
{
    // Without the app bundle the key itself is returned, so a label shows its key instead of
    // staying blank.
    if (auto bundle = platform::Bundle::named("app"))
        return QString::fromStdString(bundle->localizedStringForKey(key, ""));
    return QString::fromUtf8(key);
}

constexpr int kWidth = 380;
constexpr int kHeight = 220;

} // namespace

void VectorExportComplaintsWidget::initWithObjectsContainerAndActionToRevealObject(
    const std::shared_ptr<MNObjectsContainer>& container, RevealAction reveal)
{
    m_objectsContainer = container;
    m_reveal = std::move(reveal);
}

void VectorExportComplaintsWidget::revealObject(const std::shared_ptr<MNBaseObject>& object) const
{
    // Revealing moves the focus to the canvas, which may close this list and release it during
    // the call: the action runs from a copy while the list is kept.
    auto keep = weak_from_this().lock();
    const RevealAction reveal = m_reveal;
    // The object is null when nothing usable is selected, so the action has to accept null.
    if (reveal)
        reveal(object);
}

QWidget* VectorExportComplaintsWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("VectorExportComplaints");
    content->setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    // Title and table share this plain wrapper so that nibDidLoad() can show or hide both with one
    // call.
    m_complaintsTableViewScrollView = new QWidget(content);
    auto* listLayout = new QVBoxLayout(m_complaintsTableViewScrollView);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(localizedApp("_VectorExportComplaintsWidget_Title"), m_complaintsTableViewScrollView);
    title->setWordWrap(true);
    listLayout->addWidget(title);
    m_complaintsTableView = new QTableWidget(0, 1, m_complaintsTableViewScrollView);
    m_complaintsTableView->setObjectName("VectorExportComplaintsList");
    m_complaintsTableView->horizontalHeader()->hide();
    m_complaintsTableView->verticalHeader()->hide();
    // Makes the single column as wide as the table, which gives the messages the full width to
    // wrap in.
    m_complaintsTableView->horizontalHeader()->setStretchLastSection(true);
    m_complaintsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_complaintsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_complaintsTableView->setWordWrap(true);
    listLayout->addWidget(m_complaintsTableView, 1);
    layout->addWidget(m_complaintsTableViewScrollView, 1);

    m_everythingIsVectorMessageTextField = new QLabel(localizedApp("_VectorExportComplaintsWidget_EverythingIsVector"), content);
    m_everythingIsVectorMessageTextField->setObjectName("VectorExportEverythingIsVector");
    m_everythingIsVectorMessageTextField->setWordWrap(true);
    m_everythingIsVectorMessageTextField->setAlignment(Qt::AlignCenter);
    // Has the same stretch as the list above. Only one of the two is visible once nibDidLoad() has
    // run, and that one fills the panel.
    layout->addWidget(m_everythingIsVectorMessageTextField, 1);
    return content;
}

void VectorExportComplaintsWidget::nibDidLoad()
{
    if (m_objectsContainer) {
        // A compositor of export kind only to ask the question: it renders nothing.
        auto compositor = MNCompositor::create(m_objectsContainer, nullptr, 2);
        m_complaints = compositor->generateComplaintsForVectorExportAndReturnObjectsAndReasonDescriptions();
        compositor->teardown();
    }
    QTableWidget* table = m_complaintsTableView;
    if (!table)
        return;
    // The rows must exist first: QTableWidget ignores setItem() for a row outside its range.
    table->setRowCount(int(m_complaints.size()));
    for (std::size_t row = 0; row < m_complaints.size(); ++row) {
        // A complaint that is no dictionary or has no message still gets a row, with empty text.
        // Skipping it would shift the rows below and make them point to the wrong complaints.
        QString text;
        if (const auto* complaint = m_complaints[row].asDictionary())
            if (auto message = complaint->find("message"); message != complaint->end())
                text = QString::fromStdString(message->second.stringValue());
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(text);
        // The table takes ownership of the item.
        table->setItem(int(row), 0, item);
    }
    // Runs after the texts are set, because the row heights are measured from them.
    table->resizeRowsToContents();
    const bool empty = m_complaints.empty();
    m_complaintsTableViewScrollView->setVisible(!empty);
    m_everythingIsVectorMessageTextField->setVisible(empty);
    // Without anybody to reveal the object, rows are listed but cannot be chosen.
    table->setSelectionMode(m_reveal ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    // The table is released later than this list (with its window), so a late report must not
    // reach a list that is gone.
    std::weak_ptr<BaseFloatingWidget> weak = weak_from_this();
    // The table is the context object, so the connection ends with it. The lock also keeps the
    // list alive for the length of the call. This needs a list owned by a shared_ptr: otherwise
    // the weak pointer is empty and selection changes are dropped.
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table, [weak, this] {
        if (auto keep = weak.lock())
            selectionDidChange();
    });
    // The first report comes before anything is chosen: it reveals nothing.
    selectionDidChange();
}

// Several rows can be selected, but one object is revealed: that of the lowest row on screen,
// whatever the order of the clicks. With rows 1, 3 and 4 selected, entry 4 is used.
void VectorExportComplaintsWidget::selectionDidChange()
{
    std::shared_ptr<MNBaseObject> object;
    if (QTableWidget* table = m_complaintsTableView) {
        // The set sorts the row numbers, so its last element is the highest one; selectedRows()
        // promises no order.
        std::set<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.insert(index.row());
        // The row is checked against the complaints before it is used as an index.
        if (!rows.empty() && std::size_t(*rows.rbegin()) < m_complaints.size())
            if (const auto* complaint = m_complaints[std::size_t(*rows.rbegin())].asDictionary())
                if (auto found = complaint->find("objectToSelect"); found != complaint->end())
                    object = found->second.objectAs<MNBaseObject>();
    }
    // Runs with null as well, so the action also hears that a selection was cleared or that the
    // complaint names no object.
    revealObject(object);
}
