#pragma once

// The window the user guide opens: the manual's pages on the right (all pages, fit to width), its
// table of contents on the left, and a toolbar with Print, Open in PDF Viewer and a search field
// whose matches replace the table of contents while it holds text.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;
class QListView;
class QAction;
class QPrinter;
class QTimer;

namespace help {

class ManualViewer : public QMainWindow {
public:
    static ManualViewer& shared();
    explicit ManualViewer(QWidget* parent = nullptr);
    ~ManualViewer() override;

    // Opens the manual in `folder` ("manual.pdf", "info.json") at the section, or at page 1 from
    // its top. The same folder is not loaded again; another one replaces document and outline.
    // False when the PDF cannot be loaded.
    bool openWithHelpURL(const std::string& folder, const std::optional<std::string>& sectionIdentifier = {});

    // Where printing goes; by default a print dialog, then the printer it chose.
    void setPrintRoute(std::function<QPrinter*()> route) { m_printRoute = std::move(route); }
    void print();
    void openInPDFViewer();

    QPdfDocument* document() const { return m_document; }
    QPdfView* pageView() const { return m_view; }
    QTreeView* outlineView() const { return m_outline; }
    QListView* resultsView() const { return m_results; }
    QLineEdit* searchField() const { return m_search; }
    QStandardItemModel* resultsModel() const { return m_resultsModel; }
    QPdfSearchModel* searchModel() const { return m_searchModel; }
    // Pages are still being searched for the field's text.
    bool isSearching() const;
    QAction* printAction() const { return m_printAction; }
    QAction* openInViewerAction() const { return m_openAction; }
    const std::string& folder() const { return m_folder; }
    int loads() const { return m_loads; }
    int currentPage() const;

private:
    void search(const QString& text);
    void searchSomePages();
    void stopModelTimers();
    void addResults(int first, int last);
    void jumpToResult(int row);
    void jumpToOutline(const class QModelIndex& index);
    void goToSection(const std::optional<std::string>& sectionIdentifier);

    QPdfDocument* m_document;
    QPdfView* m_view;
    QPdfBookmarkModel* m_bookmarks;
    QPdfSearchModel* m_searchModel;
    QStandardItemModel* m_resultsModel;
    QTreeView* m_outline;
    QListView* m_results;
    QStackedWidget* m_sidebar;
    QLineEdit* m_search;
    QTimer* m_searchPacer;
    int m_nextPageToSearch = 0;
    QAction* m_printAction;
    QAction* m_openAction;
    std::function<QPrinter*()> m_printRoute;
    std::string m_folder;
    int m_loads = 0;
};

} // namespace help
