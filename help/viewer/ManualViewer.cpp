#include "help/viewer/ManualViewer.h"

#include "help/ManualSections.h"

#include <QAction>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

namespace help {

namespace {

constexpr int kPageRole = Qt::UserRole + 1;
constexpr int kLocationRole = Qt::UserRole + 2;

OutlineItem outlineOf(const QAbstractItemModel& model, const QModelIndex& parent)
{
    OutlineItem item;
    if (parent.isValid()) {
        item.label = model.data(parent, int(QPdfBookmarkModel::Role::Title)).toString().toStdString();
        item.page = model.data(parent, int(QPdfBookmarkModel::Role::Page)).toInt();
        const QPointF location = model.data(parent, int(QPdfBookmarkModel::Role::Location)).toPointF();
        item.x = location.x();
        item.y = location.y();
    }
    for (int row = 0; row < model.rowCount(parent); ++row)
        item.children.push_back(outlineOf(model, model.index(row, 0, parent)));
    return item;
}

// The text of a search context with every kind of line break as a blank, before trimming. Qt PDF
// marks the line ends it found with the return symbol (U+23CE).
std::string contextText(const QVariant& value)
{
    QString text = value.toString();
    for (QChar& c : text)
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar(0x23CE))
            c = ' ';
    return text.toStdString();
}

} // namespace

ManualViewer& ManualViewer::shared()
{
    static ManualViewer* viewer = new ManualViewer;
    return *viewer;
}

ManualViewer::ManualViewer(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("ManualViewer");
    setWindowTitle("Mondrel Help");
    resize(1000, 720);
    m_document = new QPdfDocument(this);
    m_bookmarks = new QPdfBookmarkModel(this);
    m_bookmarks->setDocument(m_document);
    m_searchModel = new QPdfSearchModel(this);
    m_searchModel->setDocument(m_document);
    m_resultsModel = new QStandardItemModel(this);

    m_view = new QPdfView(this);
    m_view->setObjectName("ManualPages");
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    m_outline = new QTreeView(this);
    m_outline->setObjectName("ManualOutline");
    m_outline->setModel(m_bookmarks);
    m_outline->setHeaderHidden(true);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results = new QListView(this);
    m_results->setObjectName("ManualSearchResults");
    m_results->setModel(m_resultsModel);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sidebar = new QStackedWidget(this);
    m_sidebar->addWidget(m_outline);
    m_sidebar->addWidget(m_results);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_sidebar);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 740});
    setCentralWidget(splitter);

    auto* toolbar = addToolBar("Manual");
    toolbar->setObjectName("ManualToolbar");
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_printAction = toolbar->addAction("Print", this, &ManualViewer::print);
    m_printAction->setObjectName("PrintToolbar");
    m_openAction = toolbar->addAction("Open in PDF Viewer", this, &ManualViewer::openInPDFViewer);
    m_openAction->setObjectName("OpenInPreviewToolbar");
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_search = new QLineEdit(toolbar);
    m_search->setObjectName("ManualSearchField");
    m_search->setPlaceholderText("Search");
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(220);
    toolbar->addWidget(m_search);

    connect(m_search, &QLineEdit::textChanged, this, &ManualViewer::search);
    connect(m_searchModel, &QAbstractItemModel::rowsInserted, this, &ManualViewer::rebuildResults);
    connect(m_searchModel, &QAbstractItemModel::modelReset, this, &ManualViewer::rebuildResults);
    connect(m_results, &QListView::clicked, this, [this](const QModelIndex& index) { jumpToResult(index.row()); });
    connect(m_results, &QListView::activated, this, [this](const QModelIndex& index) { jumpToResult(index.row()); });
    connect(m_outline, &QTreeView::clicked, this, &ManualViewer::jumpToOutline);
    connect(m_outline, &QTreeView::activated, this, &ManualViewer::jumpToOutline);
}

ManualViewer::~ManualViewer() = default;

bool ManualViewer::openWithHelpURL(const std::string& folder, const std::optional<std::string>& sectionIdentifier)
{
    if (folder != m_folder || m_document->status() != QPdfDocument::Status::Ready) {
        const auto pdf = std::filesystem::path(folder) / "manual.pdf";
        m_search->clear();
        if (m_document->load(QString::fromStdString(pdf.string())) != QPdfDocument::Error::None) {
            m_document->close();
            m_folder.clear();
            return false;
        }
        m_folder = folder;
        ++m_loads;
        m_outline->collapseAll();
        for (int row = 0; row < m_bookmarks->rowCount(); ++row)
            m_outline->expand(m_bookmarks->index(row, 0));
    }
    show();
    raise();
    activateWindow();
    goToSection(sectionIdentifier);
    return true;
}

void ManualViewer::goToSection(const std::optional<std::string>& sectionIdentifier)
{
    if (sectionIdentifier) {
        const auto info = ManualInfo::readFromFolder(m_folder);
        const std::string* prefix = info ? info->prefixFor(*sectionIdentifier) : nullptr;
        const OutlineItem outline = outlineOf(*m_bookmarks, QModelIndex());
        if (const OutlineItem* found = prefix ? findSectionForPrefix(*prefix, outline) : nullptr) {
            m_view->pageNavigator()->jump(found->page, QPointF(found->x, found->y), 0);
            return;
        }
    }
    m_view->pageNavigator()->jump(0, QPointF(0, 0), 0);
}

int ManualViewer::currentPage() const
{
    return m_view->pageNavigator()->currentPage();
}

void ManualViewer::search(const QString& text)
{
    m_searchModel->setSearchString(text);
    if (text.isEmpty()) {
        m_resultsModel->clear();
        m_sidebar->setCurrentWidget(m_outline);
        for (int row = 0; row < m_bookmarks->rowCount(); ++row)
            m_outline->expand(m_bookmarks->index(row, 0));
    } else {
        m_sidebar->setCurrentWidget(m_results);
        rebuildResults();
    }
}

void ManualViewer::rebuildResults()
{
    m_resultsModel->clear();
    if (m_search->text().isEmpty())
        return;
    for (int row = 0; row < m_searchModel->rowCount(QModelIndex()); ++row) {
        const QModelIndex index = m_searchModel->index(row, 0);
        const auto context = trimSearchContext(contextText(m_searchModel->data(index, int(QPdfSearchModel::Role::ContextBefore))),
                                               contextText(m_searchModel->data(index, int(QPdfSearchModel::Role::ContextAfter))));
        const int page = m_searchModel->data(index, int(QPdfSearchModel::Role::Page)).toInt();
        auto* item = new QStandardItem(QString::fromStdString(context.before) + m_search->text() +
                                       QString::fromStdString(context.after));
        item->setToolTip(QString("Page %1").arg(page + 1));
        item->setData(page, kPageRole);
        item->setData(m_searchModel->data(index, int(QPdfSearchModel::Role::Location)), kLocationRole);
        m_resultsModel->appendRow(item);
    }
}

void ManualViewer::jumpToResult(int row)
{
    const QStandardItem* item = m_resultsModel->item(row);
    if (!item)
        return;
    m_view->pageNavigator()->jump(item->data(kPageRole).toInt(), item->data(kLocationRole).toPointF(), 0);
}

void ManualViewer::jumpToOutline(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_view->pageNavigator()->jump(m_bookmarks->data(index, int(QPdfBookmarkModel::Role::Page)).toInt(),
                                  m_bookmarks->data(index, int(QPdfBookmarkModel::Role::Location)).toPointF(), 0);
}

void ManualViewer::print()
{
    std::unique_ptr<QPrinter> owned;
    QPrinter* printer = nullptr;
    if (m_printRoute) {
        printer = m_printRoute();
    } else {
        owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(owned.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        printer = owned.get();
    }
    if (!printer || m_document->pageCount() == 0)
        return;
    QPainter painter;
    if (!painter.begin(printer))
        return;
    for (int page = 0; page < m_document->pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        const QRect target = painter.viewport();
        const QSizeF points = m_document->pagePointSize(page);
        const double scale = std::min(target.width() / points.width(), target.height() / points.height());
        const QSize size((points * scale).toSize());
        painter.drawImage(QRect(target.topLeft(), size), m_document->render(page, size));
    }
    painter.end();
}

void ManualViewer::openInPDFViewer()
{
    if (!m_folder.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            QString::fromStdString((std::filesystem::path(m_folder) / "manual.pdf").string())));
}

} // namespace help
