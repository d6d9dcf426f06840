#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentView.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include <fmt/format.h>
#include <fmt/printf.h>

namespace {

std::string coreString(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// The row text: a printf-style format of the strings table with the run number and the element
// count. Only the two unsigned conversions it is meant to hold are honoured; any other format
// falls back to the plain form.
std::string rowText(std::size_t run, std::size_t count)
{
    const std::string format = coreString("_PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList_SegmentName");
    std::size_t conversions = 0;
    bool safe = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        if (format.compare(i, 3, "%lu") == 0 || format.compare(i, 3, "%ld") == 0) {
            ++conversions;
            i += 2;
        } else if (i + 1 < format.size() && (format[i + 1] == 'u' || format[i + 1] == 'd')) {
            ++conversions;
            i += 1;
        } else {
            safe = false;
        }
    }
    if (!safe || conversions != 2)
        return fmt::format("{}: {}", run, count);
    std::string normalised;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && (format.compare(i, 3, "%lu") == 0 || format.compare(i, 3, "%ld") == 0)) {
            normalised += "%u";
            i += 2;
        } else {
            normalised += format[i];
        }
    }
    return fmt::sprintf(normalised, unsigned(run), unsigned(count));
}

} // namespace

PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList(
    const QRect& frame, PathObjectMakeSymmetricalObjectToolsModeContentView& contentView, QWidget* parent)
    : QWidget(parent), m_contentView(&contentView)
{
    setObjectName("RunsList");
    setGeometry(frame);
    m_runsHeadline = new QLabel(QString::fromStdString(coreString("_PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList_RunsListHeadline")), this);
    QFont font = m_runsHeadline->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    m_runsHeadline->setFont(font);
    m_runsHeadline->adjustSize();
    m_runsTableView = new QTableWidget(this);
    m_runsTableView->setObjectName("RunsTable");
    m_runsTableView->setColumnCount(1);
    m_runsTableView->horizontalHeader()->hide();
    m_runsTableView->verticalHeader()->hide();
    m_runsTableView->horizontalHeader()->setStretchLastSection(true);
    m_runsTableView->setAlternatingRowColors(true);
    m_runsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_runsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_runsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_runsTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(m_runsTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_isReloading)
            tableViewSelectionDidChange();
    });
    update();
    tableViewSelectionDidChange();
    layoutSubviews();
}

PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::~PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList()
{
    teardown();
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::teardown()
{
    m_contentView = nullptr;
    m_pathRunsToPathElements.clear();
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::update()
{
    const auto adaptor = m_contentView ? m_contentView->adaptor() : nullptr;
    m_pathRunsToPathElements = adaptor && adaptor->pathObject() ? adaptor->pathObject()->pathRunsToPathElementsArray()
                                                                : std::vector<MNPathObject::ElementList>();
    const int previous = m_runsTableView->currentRow();
    m_isReloading = true;
    m_runsTableView->setRowCount(int(m_pathRunsToPathElements.size()));
    for (std::size_t i = 0; i < m_pathRunsToPathElements.size(); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(rowText(i + 1, m_pathRunsToPathElements[i].size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_runsTableView->setItem(int(i), 0, item);
    }
    // The table never stays without a selected row while it has rows.
    const int rows = m_runsTableView->rowCount();
    if (rows > 0)
        m_runsTableView->selectRow(previous >= 0 && previous < rows ? previous : 0);
    m_isReloading = false;
    QWidget::update();
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::tableViewSelectionDidChange()
{
    const auto adaptor = m_contentView ? m_contentView->adaptor() : nullptr;
    const auto selected = m_runsTableView->selectionModel()->selectedRows();
    if (!adaptor || selected.isEmpty())
        return;
    const int row = selected.front().row();
    if (row < 0 || std::size_t(row) >= m_pathRunsToPathElements.size())
        return;
    adaptor->setSelectedRunIndexToMirror(row);
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::layoutSubviews()
{
    if (width() <= 0 || height() <= 0)
        return;
    const QRect i = rect().adjusted(12, 12, -12, -12);
    const int h = m_runsHeadline->sizeHint().height();
    m_runsHeadline->setGeometry(i.x(), i.y(), i.width(), h);
    m_runsTableView->setGeometry(i.x(), i.y() + h + 4, i.width(), std::max(0, i.height() - 4 - h));
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
