#pragma once

// The document window: the canvas with its button bar between columns of panels. A tools
// column at the far left, a left and a right column of two stacked panel containers each, and
// floating panels; where each panel class goes is a user setting per class (its placement),
// observed in the user defaults, and a change rebuilds the columns. The window keeps its column
// widths, the split of each column and its frame.
//
// Closing the window asks its document first (the close decision); the window is closed for
// real only when the document closes.

#include "app/panels/ButtonBarItem.h"
#include "app/panels/ContainerViewRolloverTargetProvider.h"
#include "app/mainwindow/ApplicationResponder.h"
#include "core/helpers/SliderValueMapper.h"
#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/Value.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BackgroundView;
class ButtonBar;
class ContainerView;
class FloatingWindowContainerView;
class MNDocument;
namespace platform {
class Object;
}
class MainWindowCanvasArea;
class MainWindowDocumentCanvasViewDelegate;
class BaseFloatingWidget;
class ColorPickerWidget;
class MNColorHandle;
class MNDocumentCanvasViewHandle;
class MNBaseObject;
class MainWindowCanvasViewServices;
class MainWindowSplitView;
class MainWindowDocument;
class NSBeginEndSlider;
class MainWindowTitleToolbarView;
class QAction;
class QComboBox;
class QMenu;
class QResizeEvent;
class QToolBar;
class QSplitter;

class MainWindow : public QMainWindow, public ApplicationResponder, public ContainerViewRolloverTargetProvider {
public:
    explicit MainWindow(MainWindowDocument& owner);
    ~MainWindow() override;

    // The first frame for a screen's visible frame: 95 % x 90 % of it, at least the minimum,
    // at most 1500 x 800 (our drawing runs on the CPU device), centred.
    static QRect initialFrameForVisibleFrame(const QRect& visibleFrame, const QSize& minimumSize);
    // Divider positions land on whole points, halves away from zero, in single precision.
    static float splitViewConstrainSplitPositionOfSubviewAt(float proposedPosition);

    void setDocument(const std::shared_ptr<MNDocument>& document);
    // The document the window shows; none once the window is torn down.
    MainWindowDocument* windowDocument() const { return m_owner; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    // The canvas area stands where the canvas view will.
    MainWindowCanvasArea* documentCanvasView() const { return m_canvasArea; }

    void restorePositionsWithFileName(const std::string& fileName);
    void savePositionsWithFileName(const std::string& fileName) const;
    void documentIsDoneLoadingMainWindow();
    bool isDoneLoading() const { return m_documentHasFullyLoadedAndConfiguredMainWindow; }
    // Linux has no touch-bar hardware or interface, and the toolbar's and menus' validation
    // already compute the enabled states its items would mirror: the call stays a counted no-op
    // so the callers read as the rest of the window's updates, and tests see that they asked.
    void updateTouchBarItemStates() { ++m_touchBarUpdates; }
    int touchBarUpdateCount() const { return m_touchBarUpdates; }
    void teardown();

    // --- Columns ---
    void updateContentViewStructure();
    void updateContentViewEdgeInsets();
    void subViewPlacementKeyDidChange(const std::string& key);
    int structureRebuildCount() const { return m_structureRebuilds; }
    ContainerView* leftToolsContainerView() const { return m_leftToolsContainerView; }
    ContainerView* leftTopContainerView() const { return m_leftTopContainerView; }
    ContainerView* leftBottomContainerView() const { return m_leftBottomContainerView; }
    ContainerView* rightTopContainerView() const { return m_rightTopContainerView; }
    ContainerView* rightBottomContainerView() const { return m_rightBottomContainerView; }
    MainWindowSplitView* outerSplitView() const { return m_outerSplitView; }
    MainWindowSplitView* leftSideSplitView() const { return m_leftSideSplitView; }
    MainWindowSplitView* rightSideSplitView() const { return m_rightSideSplitView; }
    QWidget* canvasOuterContainerView() const { return m_canvasOuterContainerView; }
    const std::vector<std::unique_ptr<FloatingWindowContainerView>>& floatingContainerViews() const
    {
        return m_floatingContainerViews;
    }
    void splitViewDidResizeSubviews(QSplitter* splitView);

    // --- Canvas button bar, zoom and render mode ---
    ButtonBar* canvasButtonBar() const { return m_canvasButtonBar; }
    const ButtonBarItemList& canvasButtonBarTopLevelItems() const { return m_canvasButtonBarTopLevelItems; }
    MainWindowCanvasViewServices& canvasServices() const;
    void initializeCanvasButtonBar();
    void updateCanvasButtonBar();
    void updateForModifiersHelp();
    void validateCanvasButtonBar();
    QComboBox* zoomPopupButton();
    NSBeginEndSlider* zoomSlider();
    const SliderValueMapper& zoomSliderValueMapper() const { return m_zoomSliderValueMapper; }
    QComboBox* mainWindowRenderModePopupButton();
    void zoomPopUpButtonChanged(int index);
    void zoomSliderChanged();
    void updateZoomSlider();
    void updateZoomPopUpMenu();
    void canvasViewDidChangeZoomFactor();
    void setRenderMode(std::int64_t mode);
    // Opens the labels sheet when the request is for the canvas being edited.
    void editLabelsRequest(const std::shared_ptr<platform::Object>& objectsContainer);
    void updateRenderModeButton();
    void toggleRenderMode();
    void teardownCanvasButtonBar();
    // Shows the busy indicator while the canvas rebuilds, a tenth of a second late.
    void updateCanvasViewProgressIndicator();
    QWidget* canvasViewProgressIndicator() const { return m_canvasViewProgressIndicator; }

    // --- Canvas delegate and window services (MainWindow_WindowServices.cpp) ---
    // The tools palette revalidates on focus and tool modes.
    void validateToolsPalette();
    // A band over the right of the window (the right column, else 300 points, at least the
    // panel's minimum width); the outer split view stays still while it is shown.
    ContainerViewRolloverTargetView* rolloverTargetViewForContainerViewAndContentView(
        ContainerView& containerView, BaseContainerContentView* contentView) override;
    // Rollover bands over the window keep their distance to its right edge and its height.
    void keepRolloverTargetViewsAtTheRightEdge(const QResizeEvent& event);
    // Opens the list of objects that cannot be exported as vectors: below the control that
    // sent it, or near the window's top right corner when chosen from a menu.
    void checkForVectorExport(QObject* sender);
    void vectorExportComplaintsWidgetWantsToRevealObject(const std::shared_ptr<MNBaseObject>& object);
    // In-place colour pickers: one per canvas handle, following it while the canvas scrolls
    // and closed when the handle goes; a picker opened without a handle stays where it opened.
    void showInPlaceColorPickerWidgetForColorHandleForHandle(const std::shared_ptr<MNColorHandle>& colorHandle,
                                                             const std::shared_ptr<MNDocumentCanvasViewHandle>& handle);
    void updateAndValidateCurrentInPlaceColorPickerWidgets();
    void colorPickerWidgetWillClose(BaseFloatingWidget& widget);
    std::shared_ptr<ColorPickerWidget>
    inPlaceColorPickerWidgetForHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) const;
    // The menu of a secondary click on the canvas for the objects under the pointer (bottom
    // first): the object menu of the current selection; a new menu the caller owns, or none.
    QMenu* canvasRequestsMenuForHitObjects(const MNBaseObjectList& objectsUnderMouse);
    // The layers panel of the window, when one is shown (none yet).
    BaseContainerContentView* layersContentView() const;
    // Whether any responder from the canvas on carries out the action (commands whose work
    // does not exist yet count as missing).
    bool isActionAvailable(const std::string& selector);

    // --- Toolbar (MainWindow_Toolbar.cpp) ---
    // The identifiers the toolbar shows, in order; "" is a space, "*" a flexible space.
    static std::vector<std::string> toolbarDefaultItemIdentifiers();
    // The item for an identifier: pop-ups and the title are made once and reused, buttons are
    // new on each request; none for an identifier the window does not know.
    QAction* toolbarItemForItemIdentifier(const std::string& identifier);
    void initializeToolbar();
    QToolBar* mainToolbar() const { return m_toolbar; }
    MainWindowTitleToolbarView* titleToolbarView() const { return m_titleToolbarView; }
    // Enables every item by the document's answer and brings the title up to date.
    void validateToolbar();
    QMenu* menuForCanvasPopUpButton();
    QMenu* menuForAlignPopUpButton();
    QMenu* menuForDistributePopUpButton();
    // The export entries in order (title key, selector; a null selector is a separator): the
    // HEIF entry only when HEIF can be encoded.
    struct ExportMenuEntry {
        const char* titleKey;
        const char* selector;
    };
    static std::vector<ExportMenuEntry> exportMenuEntries(bool heifEncodingSupported);
    // The entries whose commands exist, without separators at the ends or twice in a row.
    QMenu* menuForExportPopUpButtonWithTopLevelItem(bool topLevelItem);

    // Closes the window without asking (the document has decided).
    void closeForDocument();
    // Called once after the canvas area painted its first frame.
    void setFirstFrameHandler(std::function<void()> handler);

    // --- ApplicationResponder: the canvas area is the first responder, then the window ---
    ApplicationResponder& firstResponder();
    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    bool performMenuActionWithSender(const std::string& selector, QObject* sender) override;
    ApplicationResponder* nextResponder() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createContentViews();
    void initSubViewPlacementObserving();
    void teardownsSubViewPlacementObserving();
    void layoutCanvasOuterContainerView();
    void placeSideColumn(MainWindowSplitView& splitView, ContainerView& top, ContainerView& bottom, double& width);
    void sizeSideColumn(MainWindowSplitView& splitView, ContainerView& top, ContainerView& bottom, const char* ratioKey,
                        double defaultRatio, double height);
    // Gives the columns the sizes of the last structure rebuild.
    void applyColumnPlan();
    // The button's view goes along: the settings widgets open attached to it.
    void performCanvasButtonBarAction(const std::string& selector, QObject* sender);
    std::shared_ptr<ButtonBarItem> makeCanvasButtonItem(const std::string& identifier, const char* icon,
                                                        const char* titleKey, const std::string& selector);

    MainWindowDocument* m_owner;
    bool m_documentHasFullyLoadedAndConfiguredMainWindow = false;
    std::shared_ptr<MNDocument> m_document;
    bool m_observeresHaveBeenAddedToNSUserDefaultsForPlacement = false;
    std::vector<platform::ObserverToken> m_placementObservers;
    platform::ObserverToken m_labelsEditRequestObserver;
    BackgroundView* m_backgroundView = nullptr;
    MainWindowSplitView* m_outerSplitView = nullptr;
    QWidget* m_canvasOuterContainerView = nullptr;
    MainWindowCanvasArea* m_canvasArea = nullptr;
    ButtonBar* m_canvasButtonBar = nullptr;
    ButtonBarItemList m_canvasButtonBarTopLevelItems;
    QComboBox* m_zoomPopupButton = nullptr;
    NSBeginEndSlider* m_zoomSlider = nullptr;
    SliderValueMapper m_zoomSliderValueMapper;
    QComboBox* m_renderModePopupButton = nullptr;
    QWidget* m_canvasViewProgressIndicator = nullptr;
    bool m_progressIndicatorUpdatePending = false;
    struct ModifiersHelpLine {
        std::shared_ptr<ButtonBarItem> item;
        std::unique_ptr<QWidget> view;
    };
    std::map<std::uint64_t, ModifiersHelpLine> m_modifiersHelpLines;
    ContainerView* m_leftToolsContainerView = nullptr;
    MainWindowSplitView* m_leftSideSplitView = nullptr;
    ContainerView* m_leftTopContainerView = nullptr;
    ContainerView* m_leftBottomContainerView = nullptr;
    MainWindowSplitView* m_rightSideSplitView = nullptr;
    ContainerView* m_rightTopContainerView = nullptr;
    ContainerView* m_rightBottomContainerView = nullptr;
    // Containers out of every column wait here, hidden.
    QWidget* m_unplacedViews = nullptr;
    std::vector<std::unique_ptr<FloatingWindowContainerView>> m_floatingContainerViews;
    std::map<std::string, platform::Value> m_lastUsedContainerContentClassPlacements;
    struct ColumnPlan {
        bool toolsPresent = false;
        bool leftEmpty = true;
        bool rightEmpty = true;
        double leftWidth = 300;
        double rightWidth = 330;
    };
    ColumnPlan m_columnPlan;
    bool m_columnPlanAppliedWhileVisible = false;
    bool m_closingForDocument = false;
    bool m_updatingZoomControls = false;
    bool m_rebuildingStructure = false;
    int m_touchBarUpdates = 0;
    QToolBar* m_toolbar = nullptr;
    MainWindowTitleToolbarView* m_titleToolbarView = nullptr;
    std::map<std::string, QAction*> m_cachedToolbarItems;
    int m_structureRebuilds = 0;
    std::shared_ptr<MainWindowDocumentCanvasViewDelegate> m_canvasViewDelegate;
    std::map<std::shared_ptr<MNDocumentCanvasViewHandle>, std::shared_ptr<ColorPickerWidget>>
        m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap;
};
