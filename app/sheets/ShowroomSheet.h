#pragma once

// The showroom of a document: the 3-D view (drag to orbit, wheel to zoom) with the document's logo on the products on the left,
// the showroom's editors (scene, point of view, lighting, products, colours, logo placement) in a
// scroll area on the right, a busy indicator while scenes load or stills render, and a bottom
// bar that saves or shares a still and moves the sheet into a full-screen window and back.
// Each edit in the editors is one step of the showroom's own history, which the window's Undo
// and Redo (Ctrl+Z, Ctrl+Shift+Z) walk while the sheet is open; closing writes the showroom's
// state into the document (one undoable step of the document when it changed).

#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/showroom/MNShowroomUIController.h"

#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
class QAction;
namespace platform {
class UndoManager;
}
namespace platform::scene3d {
class SceneRenderer;
}

class ShowroomSheet : public BaseSheet, public MNShowroomUIControllerDelegate, public PropertyEditorViewDelegateProtocol {
public:
    // What draws the showroom: the renderer and the widget that shows it (made with the
    // container as parent). The application uses the Qt Quick 3D view.
    struct SceneViewParts {
        std::shared_ptr<platform::scene3d::SceneRenderer> renderer;
        QWidget* widget = nullptr;
        // What else the view needs kept while the sheet is open (its event handling).
        std::shared_ptr<QObject> host;
    };
    using SceneViewFactory = std::function<SceneViewParts(QWidget* container)>;
    static void setSceneViewFactoryForTesting(SceneViewFactory factory);
    // Where "Show in Folder" goes (the desktop's file manager unless a test answers).
    using FolderOpener = std::function<void(const std::string& folder)>;
    static void setFolderOpenerForTesting(FolderOpener opener);

    ShowroomSheet(std::shared_ptr<MNDocument> document, std::optional<std::string> possibleFileNameForSharing);
    ~ShowroomSheet() override;
    static std::shared_ptr<ShowroomSheet> initWithDocumentAndPossibleFileNameForSharing(
        std::shared_ptr<MNDocument> document, std::optional<std::string> possibleFileNameForSharing);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize initialSize() const override { return initialSizeToFillWindowForSheet(); }
    QSize minSheetSize() const override { return QSize(950, 600); }
    QSize maxSheetSize() const override { return QSize(10000, 10000); }
    bool shouldShowLargeHeaderWithTitle() const override { return !m_isInFullScreenMode; }
    void cancelOperation() override;

    void updatePropertyEditorView();
    void adjustPropertyEditorViewSize();

    // --- Actions of the bottom bar
    void saveAsImage();
    void shareImage(QWidget* sender);
    void toggleFullscreen();
    // Done: the showroom's state goes into the document, then the sheet closes.
    void closeSheet();
    // The window left full screen by other means than the toggle.
    void windowDidExitFullScreen();

    // --- Delegates
    void showroomUIControllerWantsToShowProgressIndicator(MNShowroomUIController&) override;
    void showroomUIControllerWantsToHideProgressIndicator(MNShowroomUIController&) override;
    void propertyEditorDictionariesDidChangeForShowroomUIController(MNShowroomUIController&) override;
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string& key) override;
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool) override { adjustPropertyEditorViewSize(); }
    void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) override;
    void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) override;
    void valueInGroupOfPropertyEditorViewDidChangeForKey(const std::string& key) override;

    // --- Undo while the sheet is open: the window's Undo and Redo walk the showroom's history.
    std::shared_ptr<platform::UndoManager> showroomUndoManager() const;
    // False while an edit is not finished (a drag in an editor, a scene still coming in).
    bool acceptsUndoOrRedo() const;

    // --- State and parts, for the window's tests
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    const std::shared_ptr<MNShowroomUIController>& showroomUIController() const { return m_showroomUIController; }
    const std::optional<std::string>& possibleFileNameForSharing() const { return m_possibleFileNameForSharing; }
    const std::optional<std::string>& savedURLForImageForSharing() const { return m_savedURLForImageForSharing; }
    bool isInFullScreenMode() const { return m_isInFullScreenMode; }
    QSplitter* splitter() const { return m_splitter; }
    QWidget* showroomViewContainerView() const { return m_showroomViewContainerView; }
    QWidget* propertiesEditorViewContainerView() const { return m_propertiesEditorViewContainerView; }
    QWidget* showroomViewWidget() const { return m_showroomViewWidget; }
    // Whether the view is covered (while a scene prepares or a still renders, or without scene).
    bool isShowroomViewHidden() const { return m_showroomViewCover && m_showroomViewCover->isVisible(); }
    QScrollArea* propertyEditorScrollView() const { return m_propertyEditorScrollView; }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    QPushButton* saveAsImageButton() const { return m_saveAsImageButton; }
    QPushButton* shareImageButton() const { return m_shareImageButton; }
    QPushButton* showFullscreenButton() const { return m_showFullscreenButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    // The menu of the last share, while it is open.
    QMenu* shareMenu() const { return m_shareMenu; }
    // How many times the editors were rebuilt.
    int numberOfEditorRebuilds() const { return m_editorRebuilds; }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ShowroomSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    void renderStill(std::function<void(std::vector<std::uint8_t>)> withPNG);
    void attachAgainAsSheet();
    void removeSharingFile();
    void showShareMenu(QWidget* sender);
    void updateShowroomViewHidden();
    // The label of the editor that edits `key`, naming the undo step.
    std::string undoNameForKey(const std::string& key);
    void takeWindowsUndoItems();
    void giveBackWindowsUndoItems();

    std::shared_ptr<MNDocument> m_document;
    std::optional<std::string> m_possibleFileNameForSharing;
    std::optional<std::string> m_savedURLForImageForSharing;
    std::shared_ptr<MNShowroomUIController> m_showroomUIController;
    std::shared_ptr<platform::scene3d::SceneRenderer> m_renderer;
    std::shared_ptr<QObject> m_showroomViewHost;
    bool m_isCurrentlyExitingFullScreenFromToggle = false;
    bool m_isInFullScreenMode = false;
    bool m_progressShown = false;
    int m_editorRebuilds = 0;
    QSize m_attachedSize;

    QPointer<QWidget> m_content;
    QPointer<QSplitter> m_splitter;
    QPointer<QWidget> m_showroomViewContainerView;
    QPointer<QWidget> m_propertiesEditorViewContainerView;
    QPointer<QWidget> m_showroomViewWidget;
    QPointer<QWidget> m_showroomViewCover;
    QPointer<QScrollArea> m_propertyEditorScrollView;
    QPointer<PropertyEditorView> m_propertyEditorView;
    QPointer<QPushButton> m_saveAsImageButton;
    QPointer<QPushButton> m_shareImageButton;
    QPointer<QPushButton> m_showFullscreenButton;
    QPointer<QPushButton> m_closeButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QMenu> m_shareMenu;
    QPointer<QObject> m_watcher;
    // The document window's Undo and Redo items, lent to the sheet's window for their keys.
    std::vector<QPointer<QAction>> m_windowsUndoItems;
};
