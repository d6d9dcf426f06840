#pragma once

// The ways of combining the selected shapes as a floating widget: one preview per combine
// suggestion (add, subtract, intersect, exclude in their orders), each on a rounded cell over a
// checkerboard; a click replaces the shapes by that combination and closes the widget.
//
// Made for two or more objects (the combine variant) or for one object, which is combined with
// its neighbours below and above it (the suggestion variant). The suggestions are made (and the
// empty ones dropped) when the widget is made; the previews are drawn on the browser's workers
// from copies of the suggestions' groups. Items are known by a serial number per suggestion.

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/modelbase/MNObjectCollections.h"

#include <memory>
#include <string>
#include <vector>

class ImageBrowserView;
class MNCombineSuggestion;
class MNDocumentCanvasView;
class MNObjectsContainer;
class QScrollArea;

class CombinePreviewWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate {
public:
    static constexpr double kCellSize = 105;
    static constexpr std::int64_t kInnerCellPadding = 12;
    static constexpr std::int64_t kCellSpacing = 16;
    static constexpr double kCellCornerRadius = 12;

    CombinePreviewWidget() = default;
    ~CombinePreviewWidget() override;
    void initWithObjectsContainerAndDocumentCanvasViewAndObjectsToCombine(const std::shared_ptr<MNObjectsContainer>& container,
                                                                          const std::shared_ptr<MNDocumentCanvasView>& view,
                                                                          const MNBaseObjectList& objects);
    void initWithObjectsContainerAndDocumentCanvasViewAndObjectToSuggestCombines(const std::shared_ptr<MNObjectsContainer>& container,
                                                                                 const std::shared_ptr<MNDocumentCanvasView>& view,
                                                                                 const std::shared_ptr<MNBaseObject>& object);

    const MNBaseObjectList& objectsToCombine() const { return m_objectsToCombine; }
    const std::vector<std::shared_ptr<MNCombineSuggestion>>& combineSuggestions() const { return m_combineSuggestions; }
    void rebuildImageBrowserViewItems();
    // Replaces the shapes by the suggestion's combination and closes.
    void applySuggestion(const std::shared_ptr<MNCombineSuggestion>& suggestion);

    // --- Image browser delegate
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
        const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor) override;
    bool drawBackgroundOfItemInBoundsForImageBrowserView(const ImageBrowserItem& item, QPainter& painter, const QRectF& bounds,
                                                         const ImageBrowserView& view, bool isHovered, bool isSelected) override;

    ImageBrowserView* imageBrowserView() const { return m_imageBrowserView; }
    // The preview of a suggestion, scrolled into view; null when it is not listed.
    QWidget* cellForSuggestion(const std::shared_ptr<MNCombineSuggestion>& suggestion);

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "CombinePreviewWidget"; }
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetDidClose() override;

private:
    MNBaseObjectList m_objectsToCombine;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::vector<std::shared_ptr<MNCombineSuggestion>> m_combineSuggestions;
    QScrollArea* m_browserScrollView = nullptr;
    ImageBrowserView* m_imageBrowserView = nullptr;
};
