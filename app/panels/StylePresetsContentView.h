#pragma once

// The style presets panel: a grid of every preset that suits the selection, each drawn on a
// copy of the selected object brought to a 100-point larger side (letters "Aa" in the text's
// font for a text, a rounded rectangle for a group too large to draw often, a plain rectangle
// for a background). A click puts the preset on every selected object as one undo step. Under the
// grid a bar offers the categories and the presets lab.
//
// The panel works only while it is its container's front panel; an update it skipped runs when
// it comes to the front. Rebuilds of the grid wait 0.01 s so that a burst of changes costs one.
// Previews are drawn on the grid's workers, each from a copy of the preview object, so they share
// nothing with the document; item identifiers name the preset's file, the selected object's
// serial and its content's magic number, never an address.

#include "app/panels/BaseContainerContentView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/filters/MNStylePreset.h"

#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/ObserverToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ImageBrowserView;
class QScrollArea;
class StylePresetsContentViewPresetCategoryView;

class StylePresetsContentView : public BaseContainerContentView, public ImageBrowserViewDelegate {
public:
    static constexpr const char* kClassName = "StylePresetsContentView";
    static constexpr int kCategoryBarHeight = 32;
    static constexpr double kCellSpacing = 5;
    static constexpr double kInnerCellPadding = 4;

    static void registerClass();

    explicit StylePresetsContentView(ContainerView& containerView);
    ~StylePresetsContentView() override;

    // --- The grid's geometry for a visible width V: the column count and the cell size (none
    // keeps the browser's size: a width of 5 points or less gives one column and no new size).
    struct GridGeometry {
        std::int64_t columns = 1;
        std::optional<platform::Size> cellSize;
    };
    static GridGeometry gridGeometryForVisibleWidth(double visibleWidth, double aspectRatio,
                                                    const std::optional<std::string>& categoryKey, bool previewIsLensFlare,
                                                    bool previewIsText, bool previewHasPositiveRect);

    // --- State
    const MNStylePresetCategoryList& filterPresetCategories() const { return m_filterPresetCategories; }
    const std::shared_ptr<MNStylePresetCategory>& currentFilterPresetCategory() const { return m_currentFilterPresetCategory; }
    // Shows the category (one of the list's) and rebuilds the grid.
    void setCurrentFilterPresetCategory(const std::shared_ptr<MNStylePresetCategory>& category);
    const std::shared_ptr<MNStylePresetCategory>& previouslySelectedFilterCategory() const
    {
        return m_previouslySelectedFilterCategory;
    }
    const std::shared_ptr<MNBaseObject>& objectToPreview() const { return m_objectToPreview; }
    const std::shared_ptr<MNBaseObject>& observedOriginalObject() const { return m_observedOriginalObject; }
    bool needsToUpdateWhenBecomingVisible() const { return m_needsToUpdateWhenBecomingVisible; }
    double previewAspectRatio() const { return m_aspectRatio; }
    bool previewIsText() const { return m_previewIsText; }
    StylePresetsContentViewPresetCategoryView* presetCategoryView() const { return m_presetCategoryView; }
    QScrollArea* presetsBrowserScrollView() const { return m_presetsBrowserScrollView; }
    ImageBrowserView* presetsBrowserView() const { return m_presetsBrowserView; }
    // How often the grid was refilled, for the tests of coalescing.
    int delayedRebuildCount() const { return m_delayedRebuildCount; }

    // --- Work
    void updatePresets();
    void rebuild();
    void delayedRebuild();
    // The context menu's action.
    void deleteUserPreset(const std::shared_ptr<MNStylePreset>& preset);
    // The bar's lab button: the presets lab for the selected objects.
    void openPresetsLab();
    // The identifier of a preset's item for the current preview source.
    std::string itemIdentifierForPreset(const MNStylePreset& preset) const;

    // --- Framework hooks
    void createSubviews() override;
    void selectedObjectsDidChange() override;
    void documentInContainerDidChange() override;
    void userDidBeginChangingObjects() override;
    void userDidEndChangingObjects() override;
    void willAddAsFrontView() override;
    void willRemoveAsFrontView() override;
    void frameDidChange() override;
    std::string displayName() const override;
    std::optional<std::string> placeholderString() const override;
    void teardown() override;

    // --- Image browser
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;
    QMenu* contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>& item,
                                                    ImageBrowserView& view) override;

    // The preview of a preset on a copy of the object, as a cell of `maximumSize` draws it: on the
    // sample image for photo categories, on the object when it has a rectangle, else on a
    // plain rectangle. Any thread; the object is only copied.
    static platform::Image previewOfPresetOnObject(const MNStylePreset& preset, const std::shared_ptr<MNBaseObject>& object,
                                                   platform::Size maximumSize, double backingScaleFactor);
    // The same for a cell of a grid: its preset and the "objectToPreview" of its user info, within
    // the cell less its padding. Nothing drawn on a failure.
    static platform::Image previewForCellOfImageBrowserView(const ImageBrowserView& view,
                                                            const std::shared_ptr<ImageBrowserItem>& item,
                                                            double backingScaleFactor);

private:
    void prepareObjectToPreview();
    void observeSourceObject(const std::shared_ptr<MNBaseObject>& object);
    void layoutSubviews();
    void sizeGrid();

    MNStylePresetCategoryList m_filterPresetCategories;
    std::shared_ptr<MNStylePresetCategory> m_currentFilterPresetCategory;
    std::shared_ptr<MNStylePresetCategory> m_previouslySelectedFilterCategory;
    StylePresetsContentViewPresetCategoryView* m_presetCategoryView = nullptr;
    QScrollArea* m_presetsBrowserScrollView = nullptr;
    ImageBrowserView* m_presetsBrowserView = nullptr;
    std::shared_ptr<MNBaseObject> m_objectToPreview;
    std::shared_ptr<MNBaseObject> m_observedOriginalObject;
    platform::ObservationToken m_contentObservation;
    std::shared_ptr<int> m_observerLife = std::make_shared<int>(0);
    platform::ObserverToken m_userPresetsObserver;
    double m_aspectRatio = 1;
    bool m_previewIsText = false;
    bool m_needsToUpdateWhenBecomingVisible = false;
    int m_delayedRebuildCount = 0;
    bool m_panelTornDown = false;
};
