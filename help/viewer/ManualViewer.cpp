#include "help/viewer/ManualViewer.h"

#include "help/ManualSections.h"
#include "platform/foundation/Bundle.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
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
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

namespace help {

namespace {

constexpr int kPageRole = Qt::UserRole + 1;
constexpr int kLocationRole = Qt::UserRole + 2;
// How long one turn of the event loop may spend searching pages: typing and painting stay
// smooth, and a long manual is searched through in well under a second of such turns.
constexpr int kSearchSliceMilliseconds = 12;

// The table of contents shows chapter labels without their leading "Chapter ": the numbers lead.
class OutlineLabels : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole) {
            const QString label = value.toString();
            if (label.startsWith("Chapter") && label.size() > 8)
                return label.mid(8);
        }
        return value;
    }
};

// A toolbar image of the help bundle, with its double-resolution partner when there is one.
QIcon toolbarIcon(const char* name)
{
    QIcon icon;
    const auto bundle = platform::Bundle::named("help");
    for (const bool high : {false, true}) {
        const std::string path = bundle->pathForImageResource(name, high);
        if (path.empty())
            continue;
        QPixmap pixmap(QString::fromStdString(path));
        pixmap.setDevicePixelRatio(path.find("@2x") != std::string::npos ? 2.0 : 1.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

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
std::string contextText(QString text)
{
    for (QChar& c : text)
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar(0x23CE))
            c = ' ';
    return text.toStdString();
}

// Qt PDF cuts a match's context out of the page's text around where it thinks the match is; for
// a match near the top of a page it can miss the word and hands back the whole cut as the text
// before it (and the same from its sixth character on as the text after). The cut then starts
// at the top of the page, so the match is the `indexOnPage`-th occurrence of the word in it, and
// its own letters can be shown.
void repairContext(QString& before, QString& match, QString& after, int indexOnPage)
{
    const qsizetype length = match.size();
    if (length == 0 || before.size() < length - 1 || before.mid(length - 1) != after)
        return;
    const QString cut = before;
    qsizetype at = -1;
    for (int occurrence = 0; occurrence <= indexOnPage; ++occurrence) {
        const qsizetype next = cut.indexOf(match, at + 1, Qt::CaseInsensitive);
        if (next < 0)
            break;
        at = next;
    }
    if (at < 0)
        return;
    before = cut.left(at);
    match = cut.mid(at, length);
    after = cut.mid(at + length);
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
    auto* labels = new OutlineLabels(this);
    labels->setSourceModel(m_bookmarks);
    m_outline->setModel(labels);
    m_outline->setHeaderHidden(true);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results = new QListView(this);
    m_results->setObjectName("ManualSearchResults");
    m_results->setModel(m_resultsModel);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line: the list lays out thousands of matches without measuring each.
    m_results->setUniformItemSizes(true);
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
    toolbar->setIconSize(QSize(24, 24));
    m_printAction = toolbar->addAction(toolbarIcon("PrintToolbar"), "Print", this, &ManualViewer::print);
    m_printAction->setObjectName("PrintToolbar");
    m_openAction = toolbar->addAction(toolbarIcon("OpenInPreviewToolbar"), "Open in PDF Viewer", this,
                                      &ManualViewer::openInPDFViewer);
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

    m_searchPacer = new QTimer(this);
    m_searchPacer->setInterval(0);
    connect(m_searchPacer, &QTimer::timeout, this, &ManualViewer::searchSomePages);
    connect(m_search, &QLineEdit::textChanged, this, &ManualViewer::search);
    connect(m_searchModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addResults(first, last); });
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
        // A new document restarts the model's search of nothing; there is nothing to search yet.
        stopModelTimers();
        m_outline->collapseAll();
        for (int row = 0; row < m_outline->model()->rowCount(); ++row)
            m_outline->expand(m_outline->model()->index(row, 0));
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
    m_resultsModel->clear();
    m_searchModel->setSearchString(text);
    m_nextPageToSearch = 0;
    if (text.isEmpty()) {
        m_searchPacer->stop();
        stopModelTimers();
        m_sidebar->setCurrentWidget(m_outline);
        for (int row = 0; row < m_outline->model()->rowCount(); ++row)
            m_outline->expand(m_outline->model()->index(row, 0));
    } else {
        m_sidebar->setCurrentWidget(m_results);
        // The model alone searches one page every tenth of a second (half a minute for a long
        // manual); the pages are searched here in slices of the event loop instead.
        m_searchPacer->start();
    }
}

bool ManualViewer::isSearching() const
{
    return m_searchPacer->isActive();
}

void ManualViewer::searchSomePages()
{
    QElapsedTimer slice;
    slice.start();
    const int pages = m_document->pageCount();
    while (m_nextPageToSearch < pages && slice.elapsed() < kSearchSliceMilliseconds)
        m_searchModel->resultsOnPage(m_nextPageToSearch++);
    if (m_nextPageToSearch >= pages) {
        m_searchPacer->stop();
        stopModelTimers();
    }
}

// The model starts a timer of its own for every new search string and forgets the one before,
// which then fires ten times a second for as long as the window lives. Once every page is
// searched (or there is nothing to search) none of them has anything left to do.
void ManualViewer::stopModelTimers()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance(m_searchModel->thread()))
        for (const auto& timer : dispatcher->registeredTimers(m_searchModel))
            m_searchModel->killTimer(timer.timerId);
}

// The model announces the matches of one page at a time; they are listed where it puts them.
void ManualViewer::addResults(int first, int last)
{
    if (m_search->text().isEmpty() || first > last)
        return;
    const int page = m_searchModel->data(m_searchModel->index(first, 0), int(QPdfSearchModel::Role::Page)).toInt();
    const QList<QPdfLink> links = m_searchModel->resultsOnPage(page);
    const QString match = m_searchModel->searchString();
    const int firstOnPage = m_searchModel->data(m_searchModel->index(first, 0), int(QPdfSearchModel::Role::IndexOnPage)).toInt();
    for (int row = first; row <= last; ++row) {
        const int onPage = firstOnPage + (row - first);
        if (onPage >= links.size())
            break;
        const QPdfLink& link = links[onPage];
        QString before = link.contextBefore(), shown = match, after = link.contextAfter();
        repairContext(before, shown, after, onPage);
        const auto context = trimSearchContext(contextText(before), contextText(after));
        auto* item = new QStandardItem(QString::fromStdString(context.before) + shown + QString::fromStdString(context.after));
        item->setToolTip(QString("Page %1").arg(page + 1));
        item->setData(page, kPageRole);
        item->setData(link.location(), kLocationRole);
        m_resultsModel->insertRow(std::min(row, m_resultsModel->rowCount()), item);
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
    m_view->pageNavigator()->jump(index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                                  index.data(int(QPdfBookmarkModel::Role::Location)).toPointF(), 0);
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
