#pragma once

// The base of the modal sheets: a subclass builds its content in code (createContentView, made
// once when the sheet is initialised); the sheet builds a window around it at the first opening,
// with a 40-point title header on top when the sheet has a title, and opens it window-modal
// over a document window (or, rarely, as an ordinary centred window). Reopening reuses the
// window; nibDidLoad runs once, after the window exists.
//
// Life: make it with HVBaseSheet::create<MySheet>(...) (or std::make_shared and init()), open
// it and drop your reference: an open sheet keeps itself alive until it has closed. Subclasses
// call close() from their own buttons after doing their work. Escape, and the window's close
// button in window mode, run cancelOperation, which closes.
//
// Sizes are window content sizes in points. A zero initialSize means the content's own size
// (plus the header); any other is clamped into minSheetSize ... maxSheetSize, and the header
// takes its 40 points from it.

#include "core/canvas/qt/HVBaseSheetDelegate.h"
#include "core/canvas/qt/HVBaseSheetHeaderView.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Object;
}

class HVBaseSheet : public std::enable_shared_from_this<HVBaseSheet>
{
public:
    static constexpr int kHeaderHeight = 40;

    HVBaseSheet();
    virtual ~HVBaseSheet();
    HVBaseSheet(const HVBaseSheet&) = delete;
    HVBaseSheet& operator=(const HVBaseSheet&) = delete;

    template <class Sheet, class... Args>
    static std::shared_ptr<Sheet> create(Args&&... args)
    {
        auto sheet = std::make_shared<Sheet>(std::forward<Args>(args)...);
        sheet->init();
        return sheet;
    }
    // Makes the content at once; subclasses' own initialisers call it first.
    void init();

    // Window-modal over the window; nothing when already open, or when there is no content.
    void openAsSheetModalForWindow(QWidget* window);
    // An ordinary window, centred and titled; nothing when already open or without content.
    void openAsWindow();
    // Runs the close sequence; nothing when not open.
    void close();
    // The window was closed by the user in window mode.
    void windowWillClose();

    HVBaseSheetWindow* sheet() const { return m_sheet; }
    // The window it was last opened on (not owned).
    QWidget* windowForSheet() const { return m_windowForSheet; }
    bool isOpen() const { return m_isOpen; }
    bool isOpenAsNormalWindow() const { return m_isOpenAsNormalWindow; }
    std::shared_ptr<HVBaseSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<HVBaseSheetDelegate>& delegate) { m_delegate = delegate; }
    QWidget* contentView() const { return m_contentView; }
    HVBaseSheetHeaderView* headerView() const { return m_headerView; }
    // Made on first request by makeTouchBar and kept. There is no touch bar on this platform;
    // the model stays for the sheets that describe one.
    std::shared_ptr<platform::Object> touchBar();

    // A subclass whose shouldShowLargeHeaderWithTitle answer changed announces it here with
    // "shouldShowLargeHeaderWithTitle"; the header comes or goes.
    void didChangeValueForKey(const std::string& key);
    // Places the header and the content in the window's current bounds.
    void layoutWindowContent();

    // --- What a subclass answers
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual bool shouldShowLargeHeaderWithTitle() const { return true; }
    virtual bool isResizable() const { return false; }
    virtual QSize minSheetSize() const { return QSize(500, 400); }
    virtual QSize maxSheetSize() const { return QSize(2000, 2000); }
    virtual QSize initialSize() const { return QSize(0, 0); }
    // Escape, and the close button in window mode; closes unless overridden.
    virtual void cancelOperation() { close(); }

protected:
    // The content (in place of an interface file); null when it cannot be made.
    virtual QWidget* createContentView() { return nullptr; }
    // The name of the content, for the log line when it cannot be made.
    virtual std::string nibName() const { return {}; }
    virtual void teardown() {}
    virtual void nibDidLoad() {}
    virtual void sheetWillAppear() {}
    virtual void sheetDidAppear() {}
    virtual void sheetWillDisappear() {}
    virtual std::shared_ptr<platform::Object> makeTouchBar() { return nullptr; }

private:
    void loadNib();
    bool createSheet(bool asNormalWindow);
    void updateHeaderTitleView();

    QPointer<HVBaseSheetWindow> m_sheet;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_windowForSheet;
    QPointer<HVBaseSheetHeaderView> m_headerView;
    std::weak_ptr<HVBaseSheetDelegate> m_delegate;
    std::shared_ptr<platform::Object> m_touchBar;
    bool m_touchBarMade = false;
    bool m_didLoadNib = false;
    bool m_isOpen = false;
    bool m_isOpenAsNormalWindow = false;
    bool m_windowIsClosing = false;
    // Held from opening to close.
    std::shared_ptr<HVBaseSheet> m_selfWhileOpen;
};
