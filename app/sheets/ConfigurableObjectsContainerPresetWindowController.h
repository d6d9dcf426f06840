#pragma once

// The window of one configurable preset (a business card, say) before any document exists: the
// preset's document on a read-only canvas, a marker on each point of interest, a small widget
// with a point's editors when its marker is clicked, the clipart chooser when a clipart slot asks
// for one, and a bottom bar with Create, Discard and Reset.
//
// Create hands the preset's document to a new document window (rulers and guides on, unsaved)
// and closes this window; Discard closes it; Reset makes a new preset of the same class, so every
// edit is gone. The window closes the start-up window when it opens and brings it back when it
// closes with no document open.
//
// Life: the controller keeps itself alive while its window is open; callers drop theirs at once.
// A preset whose document cannot be read opens no window: a window-modal alert says so.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPresetDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/ObserverToken.h"

#include <QPointer>

#include <memory>
#include <vector>

class BackgroundView;
class ConfigurableObjectsContainerPresetWindowControllerBottomBar;
class ConfigurableObjectsContainerPresetWindowPointOfInterestWidget;
class ContainerViewWidget;
class MNBaseConfigurableObjectsContainerPreset;
class MNDocumentCanvasView;
class MNDocumentCanvasViewWidget;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class ConfigurableObjectsContainerPresetWindowController : public platform::Object,
                                                           public MNBaseConfigurableObjectsContainerPresetDelegate {
public:
    static constexpr int kInitialWidth = 880;
    static constexpr int kInitialHeight = 600;
    static constexpr int kMinimumWidth = 560;
    static constexpr int kBottomBarHeight = 52;
    // The window stays this far inside the screen's width.
    static constexpr int kScreenWidthMargin = 24;
    // A resize that pauses this long counts as the end of a live resize.
    static constexpr int kLiveResizeEndMilliseconds = 150;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A controller for presets of the class; nothing is made until open.
    static std::shared_ptr<ConfigurableObjectsContainerPresetWindowController> initWithPresetClass(const platform::ClassInfo& presetClass);
    ~ConfigurableObjectsContainerPresetWindowController() override;

    // Shows the window with a new preset, centred and in front, and closes the start-up window.
    // Ignored while open. When the preset has no document no window opens: a window-modal alert
    // on `alertWindow` (the active window when none) says so, and the answer is false.
    bool open(QWidget* alertWindow = nullptr);
    bool isOpen() const { return m_isOpen; }
    // The controllers whose windows are open, oldest first.
    static std::vector<std::shared_ptr<ConfigurableObjectsContainerPresetWindowController>> openControllers();

    // --- What the window shows
    const platform::ClassInfo& presetClass() const { return *m_presetClass; }
    const std::shared_ptr<MNBaseConfigurableObjectsContainerPreset>& preset() const { return m_preset; }
    QWidget* window() const { return m_window; }
    const std::shared_ptr<MNDocumentCanvasView>& canvasView() const { return m_canvasView; }
    MNDocumentCanvasViewWidget* canvasViewWidget() const { return m_canvasViewWidget; }
    QWidget* canvasViewContainerView() const { return m_canvasViewContainerView; }
    ConfigurableObjectsContainerPresetWindowControllerBottomBar* bottomBar() const { return m_bottomBar; }
    QPushButton* createButton() const { return m_createButton; }
    QPushButton* discardButton() const { return m_discardButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    // The point widget open now, or none.
    std::shared_ptr<ConfigurableObjectsContainerPresetWindowPointOfInterestWidget> pointOfInterestWidget() const;
    std::shared_ptr<ContainerViewWidget> clipartWidget() const;
    // Where a point of interest lies in the canvas widget (Qt coordinates): its marker's centre.
    QPoint widgetPointForPointOfInterest(const MNBaseConfigurableObjectsContainerPresetPointOfInterest& point) const;

    // --- The preset's delegate
    void configurableObjectsContainerPresetPointOfInterestHasBeenClicked(
        MNBaseConfigurableObjectsContainerPreset& preset,
        const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>& pointOfInterest) override;
    bool respondsToConfigurableObjectsContainerPresetRequestsClipart() const override { return true; }
    void configurableObjectsContainerPresetRequestsClipart(MNBaseConfigurableObjectsContainerPreset& preset) override;
    // The clipart chooser's answer (its action "didSelectClipartPath:"): an MNPathDescriptor
    // sender; anything else is ignored.
    void didSelectClipartPath(const platform::Value& sender);

    // --- The bottom bar's actions
    void createDocument();
    void discard();
    void reset();

    // The window is closing (its close button, Discard, Create).
    void windowWillClose();

private:
    void windowDidLoad();
    void createViews();
    void createPreset();
    void sizeWindowToPreset();
    void zoomToFit();
    void layoutWindow();
    void appearanceChanged();
    static void installImageOpenPanel();

    const platform::ClassInfo* m_presetClass = nullptr;
    std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> m_preset;
    std::shared_ptr<ConfigurableObjectsContainerPresetWindowController> m_self;
    QPointer<QWidget> m_window;
    BackgroundView* m_backgroundView = nullptr;
    QWidget* m_mainContentView = nullptr;
    QWidget* m_canvasViewContainerView = nullptr;
    std::shared_ptr<MNDocumentCanvasView> m_canvasView;
    MNDocumentCanvasViewWidget* m_canvasViewWidget = nullptr;
    ConfigurableObjectsContainerPresetWindowControllerBottomBar* m_bottomBar = nullptr;
    QPushButton* m_createButton = nullptr;
    QPushButton* m_discardButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QLabel* m_hintLabel = nullptr;
    QTimer* m_liveResizeTimer = nullptr;
    std::weak_ptr<ConfigurableObjectsContainerPresetWindowPointOfInterestWidget> m_pointOfInterestWidget;
    std::weak_ptr<ContainerViewWidget> m_clipartWidget;
    platform::ObserverToken m_appearanceObserver;
    bool m_isOpen = false;
    bool m_createdDocument = false;
};
