/*
 * Takes a sheet from content to window to close. init makes the content once; an opening call has
 * createSheet build the window around it, or reuse the earlier one, and the sheet holds a shared
 * reference to itself while open. close runs the disappear hook, the delegate, the hiding and
 * teardown in that order, then gives the reference back through the event loop. Window, header and
 * content are watched through QPointers, so one destroyed elsewhere reads as null.
 */
#include "core/canvas/qt/HVBaseSheet.h"

#include "core/canvas/qt/HVBaseSheetHeaderView.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/model/MNLogging.h"

#include "platform/foundation/Object.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

HVBaseSheet::HVBaseSheet() = default;

HVBaseSheet::~HVBaseSheet()
{
    // Subclass state is gone by now; only the base's part of the teardown runs here.
    m_touchBar.reset();
    if (m_headerView) {
        m_headerView->setSheet(nullptr);
        delete m_headerView.data();
    }
    if (m_sheet) {
        // The link is cut first: hiding the window or a late event would otherwise call back into
        // a half-destroyed sheet. The content is the window's child by now and goes with it;
        // content that has no parent is deleted below.
        m_sheet->setBaseSheet(nullptr);
        m_sheet->hide();
        m_sheet->deleteLater();
    } else if (m_contentView && !m_contentView->parentWidget()) {
        delete m_contentView.data();
    }
}

void HVBaseSheet::init()
{
    loadNib();
}

void HVBaseSheet::loadNib()
{
    if (m_contentView || m_didLoadNib)
        return;
    // Set before the attempt, so a createContentView that gives null is not tried again.
    m_didLoadNib = true;
    m_contentView = createContentView();
    if (!m_contentView)
        MNLogging::logFromObjectTypeMessage("HVBaseSheet", 1, "Failed to load Sheet Window Nib '" + nibName() + "'");
}

std::shared_ptr<platform::Object> HVBaseSheet::touchBar()
{
    if (!m_touchBarMade) {
        // The flag, not the pointer, marks the request as done, since makeTouchBar may answer
        // null.
        m_touchBarMade = true;
        m_touchBar = makeTouchBar();
    }
    return m_touchBar;
}

bool HVBaseSheet::createSheet(bool asNormalWindow)
{
    if (!m_contentView)
        return false;
    const Qt::WindowFlags flags = asNormalWindow ? Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                 : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_sheet) {
        // Reused: only its place (over which window, or none) changes.
        QWidget* parent = asNormalWindow ? nullptr : m_windowForSheet.data();
        // Changing the parent hides a window and sets its flags anew, so it is done only on a
        // difference.
        if (m_sheet->parentWidget() != parent || m_sheet->windowFlags() != flags)
            m_sheet->setParent(parent, flags);
        return true;
    }
    const std::optional<std::string> sheetTitle = title();
    const QSize minimum = minSheetSize().expandedTo(QSize(1, 1));
    // Raised to the minimum because std::clamp needs a lower bound that does not exceed the upper.
    const QSize maximum = maxSheetSize().expandedTo(minimum);
    const QSize initial = initialSize();
    QSize contentSize;
    // Content of 480 by 300 with a title opens at 480 by 340. An initialSize of 300 by 900 under
    // the default limits becomes 500 by 900, with no header added.
    if (initial.width() == 0 && initial.height() == 0) {
        contentSize = m_contentView->size().expandedTo(QSize(0, 0));
        if (sheetTitle)
            contentSize.rheight() += kHeaderHeight;
    } else {
        contentSize = QSize(std::clamp(initial.width(), minimum.width(), maximum.width()),
                            std::clamp(initial.height(), minimum.height(), maximum.height()));
    }
    contentSize = contentSize.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    auto* window = new HVBaseSheetWindow(this);
    m_sheet = window;
    window->setParent(asNormalWindow ? nullptr : m_windowForSheet.data(), flags);
    if (isResizable()) {
        // The limits bound the user's resizing; the size the sheet opens at stands.
        window->setMinimumSize(minimum.boundedTo(contentSize));
        window->setMaximumSize(maximum.expandedTo(contentSize));
        window->resize(contentSize);
    } else {
        window->setFixedSize(contentSize);
    }
    m_contentView->setParent(window);
    // The content first takes the whole window; updateHeaderTitleView moves it down by 40 when
    // there is a header.
    m_contentView->setGeometry(QRect(QPoint(0, 0), contentSize));
    updateHeaderTitleView();
    m_contentView->show();
    nibDidLoad();
    return true;
}

void HVBaseSheet::updateHeaderTitleView()
{
    if (!m_sheet || !m_contentView)
        return;
    const bool wanted = title().has_value() && shouldShowLargeHeaderWithTitle();
    if (wanted && !m_headerView) {
        m_headerView = new HVBaseSheetHeaderView(this, m_sheet);
        m_headerView->show();
        layoutWindowContent();
    } else if (!wanted && m_headerView) {
        m_headerView->setSheet(nullptr);
        // Deleting clears the QPointer, so the layout that follows gives the content the whole
        // window.
        delete m_headerView.data();
        layoutWindowContent();
    }
}

void HVBaseSheet::layoutWindowContent()
{
    if (!m_sheet || !m_contentView)
        return;
    const QRect bounds = m_sheet->rect();
    if (m_headerView) {
        m_headerView->setGeometry(bounds.x(), bounds.y(), bounds.width(), kHeaderHeight);
        m_contentView->setGeometry(bounds.adjusted(0, kHeaderHeight, 0, 0));
    } else {
        m_contentView->setGeometry(bounds);
    }
}

void HVBaseSheet::didChangeValueForKey(const std::string& key)
{
    if (key == "shouldShowLargeHeaderWithTitle")
        updateHeaderTitleView();
}

void HVBaseSheet::openAsSheetModalForWindow(QWidget* window)
{
    if (m_isOpen)
        return;
    // Without content there is nothing to show: stay closed rather than hold an empty window.
    if (!m_contentView) {
        MNLogging::logFromObjectTypeMessage("HVBaseSheet", 1, "Not opening a sheet without content");
        return;
    }
    // Any widget will do as the argument; its top-level window becomes the parent.
    m_windowForSheet = window ? window->window() : nullptr;
    if (!createSheet(false))
        return;
    m_isOpen = true;
    // Works only for a sheet owned by a shared_ptr, as create makes it.
    m_selfWhileOpen = shared_from_this();
    if (const auto text = title())
        m_sheet->setWindowTitle(QString::fromStdString(*text));
    sheetWillAppear();
    m_sheet->open();
    sheetDidAppear();
}

void HVBaseSheet::openAsWindow()
{
    if (m_isOpen)
        return;
    if (!m_contentView) {
        MNLogging::logFromObjectTypeMessage("HVBaseSheet", 1, "Not opening a sheet without content");
        return;
    }
    if (!createSheet(true))
        return;
    m_isOpen = true;
    m_isOpenAsNormalWindow = true;
    const auto text = title();
    m_sheet->setWindowTitle(text ? QString::fromStdString(*text) : QString());
    m_sheet->setWindowModality(Qt::NonModal);
    sheetWillAppear();
    m_selfWhileOpen = shared_from_this();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        m_sheet->move(available.center() - QPoint(m_sheet->width() / 2, m_sheet->height() / 2));
    }
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
    sheetDidAppear();
}

void HVBaseSheet::close()
{
    if (!m_isOpen)
        return;
    sheetWillDisappear();
    if (auto d = delegate())
        d->sheetWillClose(*this);
    if (m_sheet) {
        // While this is set windowWillClose returns at once, so hiding cannot start a second close
        // through it.
        m_windowIsClosing = true;
        m_sheet->hide();
        m_windowIsClosing = false;
    }
    teardown();
    // The reference taken at opening goes at the end of the current event: the button that
    // closed the sheet is still delivering its click.
    QTimer::singleShot(0, qApp, [keep = std::move(m_selfWhileOpen)] {});
    // These members still exist after the move above: the timer's lambda owns the sheet until the
    // event loop runs it.
    m_isOpen = false;
    m_isOpenAsNormalWindow = false;
}

void HVBaseSheet::windowWillClose()
{
    if (m_windowIsClosing || !m_isOpenAsNormalWindow)
        return;
    m_windowIsClosing = true;
    cancelOperation();
    m_windowIsClosing = false;
}
