#pragma once

// The presets lab: every style preset that suits the objects in a grid on the left, grouped by
// category; on the right the chosen preset on a private copy of the first object, shown by a
// canvas view of its own that the person can neither edit nor zoom, with a strip of that copy's
// colours above it. Colours changed in the strip change the copy only. Apply makes a preset of
// the copy (its filters and class properties, changed colours included) and gives it to every
// object as one undo step; choosing another preset starts again from a fresh copy. Delete
// removes a preset of the person's own.
//
// Grid previews are drawn on the grid's workers, each from a copy of the first object.

#include "app/color/ObjectsContainerColorsAdjustViewDelegate.h"
#include "core/canvas/qt/BaseSheet.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/filters/MNStylePreset.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/ObserverToken.h"

#include <QPointer>

#include <memory>

class ImageBrowserView;
class MNDocument;
class MNDocumentCanvasView;
class MNDocumentCanvasViewWidget;
class MNObjectsContainer;
class ObjectsContainerColorsAdjustView;
class PlaceholderView;
class QFrame;
class QPushButton;
class QScrollArea;

class PresetsLabSheet : public BaseSheet,
                        public ImageBrowserViewDelegate,
                        public ObjectsContainerColorsAdjustViewDelegate {
public:
    static constexpr double kCellWidth = 150;
    static constexpr double kCellHeight = 100;
    static constexpr double kInnerCellPadding = 4;
    static constexpr int kButtonBandHeight = 64;
    static constexpr std::int64_t kMaximumColorStripHeight = 200;
    static constexpr float kPreviewBorderSpacing = 24;

    explicit PresetsLabSheet(MNBaseObjectList objects);
    ~PresetsLabSheet() override;
    static std::shared_ptr<PresetsLabSheet> initWithObjects(MNBaseObjectList objects);
    // Lets the styles panel, the canvas menu and the Object menu open the lab by name.
    static void registerClass();

    // --- The sheet
    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 500); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }
    QSize initialSize() const override { return initialSizeToFillWindowForSheet(); }
    // Tears the grid down, then closes.
    void closeSheet();

    // --- State
    const MNBaseObjectList& objectsToApplyTo() const { return m_objectsToApplyTo; }
    const MNStylePresetCategoryList& filterPresetCategories() const { return m_filterPresetCategories; }
    const std::shared_ptr<MNStylePreset>& currentlySelectedPreset() const { return m_currentlySelectedPreset; }
    void setCurrentlySelectedPreset(const std::shared_ptr<MNStylePreset>& preset) { setCurrentlySelectedPresetForce(preset, false); }
    void setCurrentlySelectedPresetForce(const std::shared_ptr<MNStylePreset>& preset, bool force);

    // --- Actions
    void applyPreset();
    void deleteSelectedPreset();

    // --- Grid
    void rebuildPresets();
    void updatePresetSelection();
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;

    // --- Preview
    void initCanvasViewForPreview();
    void teardownCanvasViewForPreview();
    void layoutCanvasView();
    void updateCanvasViewForPreview();
    void objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView& view) override;

    // --- Layout of the whole content
    void frameDidChange();

    // --- Parts, for the window's tests
    ImageBrowserView* presetsBrowserView() const;
    QScrollArea* presetsBrowserViewScrollView() const;
    QFrame* presetsBrowserSeparatorView() const;
    QWidget* presetPreviewCanvasViewContainerView() const;
    QPushButton* applyButton() const;
    QPushButton* deleteUserPresetButton() const;
    QPushButton* cancelButton() const;
    const std::shared_ptr<MNDocumentCanvasView>& presetPreviewCanvasView() const { return m_presetPreviewCanvasView; }
    MNDocumentCanvasViewWidget* presetPreviewCanvasViewWidget() const;
    const std::shared_ptr<MNObjectsContainer>& objectsContainerForPreviewCanvasView() const
    {
        return m_objectsContainerForPreviewCanvasView;
    }
    ObjectsContainerColorsAdjustView* objectsContainerForPreviewColorAdjustView() const;
    PlaceholderView* presetPreviewCanvasViewPlaceholder() const;

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "PresetsLabSheet.nib"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void sheetDidAppear() override;
    void teardown() override;

private:
    void userFilterPresetsChanged();
    void showPlaceholder();
    // The preview's document, canvas and colour strip go; the canvas view stays.
    void removePreviewDocument();

    MNBaseObjectList m_objectsToApplyTo;
    MNStylePresetCategoryList m_filterPresetCategories;
    std::shared_ptr<MNStylePreset> m_currentlySelectedPreset;
    std::shared_ptr<MNDocumentCanvasView> m_presetPreviewCanvasView;
    QPointer<MNDocumentCanvasViewWidget> m_presetPreviewCanvasViewWidget;
    std::shared_ptr<MNObjectsContainer> m_objectsContainerForPreviewCanvasView;
    std::shared_ptr<MNDocument> m_documentForPreview;
    QPointer<ObjectsContainerColorsAdjustView> m_objectsContainerForPreviewColorAdjustView;
    QPointer<PlaceholderView> m_presetPreviewCanvasViewPlaceholder;
    QPointer<ImageBrowserView> m_presetsBrowserView;
    QPointer<QScrollArea> m_presetsBrowserViewScrollView;
    QPointer<QFrame> m_presetsBrowserSeparatorView;
    QPointer<QWidget> m_presetPreviewCanvasViewContainerView;
    QPointer<QPushButton> m_applyButton;
    QPointer<QPushButton> m_deleteUserPresetButton;
    QPointer<QPushButton> m_cancelButton;
    platform::ObserverToken m_userPresetsObserver;
    bool m_gridTornDown = false;
};
