#pragma once

// The canvas's smart grid as a floating widget of the canvas button bar: thumbnails of "no
// grid" and of every grid kind on the left, the chosen grid's settings in a property editor on
// the right (or a placeholder text without grid). A click on a kind gives the canvas the grid
// of that kind it had before (PreviouslyUsedSmartGrids), or a new one; the new grid floats above
// or below the objects as the current one did, above when there was none.
//
// Thumbnails are drawn by the image browser on its workers: each request draws a fresh grid of
// the class, so requests share nothing. A kind whose picture fails shows no thumbnail and can
// still be chosen. Item identifiers are serial numbers given to the classes as they are first
// listed, stable for the process.

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include <memory>
#include <string>

class ImageBrowserView;
class MNDocument;
class MNMeasurementUnitManager;
class MNObjectsContainer;
class PropertyEditorView;
class QLabel;
class QScrollArea;

class GridConfigurationWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate {
public:
    static constexpr double kCellSize = 105;
    static constexpr std::int64_t kInnerCellPadding = 12;
    static constexpr std::int64_t kCellSpacing = 16;
    static constexpr const char* kNoGridIdentifier = "NO GRID";

    GridConfigurationWidget() = default;
    ~GridConfigurationWidget() override;
    void initWithDocumentAndObjectsContainer(const std::shared_ptr<MNDocument>& document,
                                             const std::shared_ptr<MNObjectsContainer>& container);

    void rebuildImageBrowserViewItems();
    void rebuildPropertyEditorView();
    // The identifier of the item of a grid class.
    static std::string identifierForGridClass(const std::string& className);

    // --- Image browser delegate
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
        const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor) override;
    // The thumbnail of an item as a request draws it (any thread): the no-grid picture for the
    // class name "", else a fresh grid of the class; the null image when it cannot be drawn.
    static platform::Image thumbnailForGridClass(const std::string& className, platform::Size size, double scale);

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager() const { return m_measurementUnitManager; }
    ImageBrowserView* imageBrowserView() const { return m_imageBrowserView; }
    QScrollArea* propertyEditorScrollView() const { return m_propertyEditorScrollView; }
    PropertyEditorView* propertyEditorView() const { return m_propertyEditorView; }
    QLabel* noPropertiesPlaceholderTextField() const { return m_noPropertiesPlaceholderTextField; }
    // The thumbnail of an item by identifier, scrolled into view; null when there is none.
    QWidget* cellWithIdentifier(const std::string& identifier);

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "GridConfigurationWidget"; }
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetDidClose() override;

private:
    void chooseGridClass(const std::string& className);

    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    QScrollArea* m_browserScrollView = nullptr;
    ImageBrowserView* m_imageBrowserView = nullptr;
    QScrollArea* m_propertyEditorScrollView = nullptr;
    PropertyEditorView* m_propertyEditorView = nullptr;
    QLabel* m_noPropertiesPlaceholderTextField = nullptr;
};
