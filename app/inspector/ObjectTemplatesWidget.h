#pragma once

// The object templates of one set as a floating widget: a grid of thumbnails, the user's own
// templates first under "My Templates", then the predefined ones, with buttons to add the
// selected template, remove a user template, and save a new template, whose look the preview
// beside the create button shows.
//
// Two modes, fixed at creation:
//   - canvas mode (the document's Object Templates command, set "ObjectTemplates"): a template
//     is added to the canvas (a double click adds it and closes the widget), and a new template
//     is made from the selected objects; the widget follows the selection and the canvas's
//     changes for its preview;
//   - filter mode (the styles panel's template button of an embedded-document fill or border,
//     set "FillAndBorderObjectTemplates"): a template replaces the filter's design (the widget
//     stays open to try others), and a new template is made from that design.
//
// The grid rebuilds whenever the library's lists change; thumbnails are drawn on the browser's
// workers from copies of the templates' designs. A template file that does not read shows an
// empty cell and adds nothing. Items are known by a serial number given to each template as it
// is first shown.

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/model/MNDocumentDelegate.h"

#include "platform/foundation/ObserverToken.h"

#include <map>
#include <memory>
#include <string>

class ImageBrowserItem;
class ImageBrowserView;
class MNBaseEmbeddedDocumentFilter;
class MNDocument;
class MNDocumentCanvasView;
class MNObjectTemplate;
class QLabel;
class QPushButton;
class QScrollArea;

class ObjectTemplatesWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate {
public:
    static constexpr double kCellWidth = 105;
    static constexpr double kCellHeight = 66;
    static constexpr std::int64_t kInnerCellPadding = 2;

    ObjectTemplatesWidget();
    ~ObjectTemplatesWidget() override;
    void initWithDocumentCanvasViewAndTemplateType(const std::shared_ptr<MNDocumentCanvasView>& view, const std::string& type);
    void initWithEmbeddedDocumentFilterAndTemplateType(const std::shared_ptr<MNBaseEmbeddedDocumentFilter>& filter,
                                                       const std::string& type);
    bool isFilterMode() const { return m_embeddedDocumentFilter != nullptr; }
    const std::string& templateType() const { return m_templateType; }
    const std::shared_ptr<MNObjectTemplate>& selectedTemplate() const { return m_selectedTemplate; }
    void setSelectedTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate);

    // --- Actions
    void addToCanvas();
    void remove();
    void createTemplate();
    void addImageBrowserItems();
    void updateTemplateToAdd();

    // --- Image browser delegate
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    void imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                      ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
        const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor) override;

    // --- The views, for the window's tests
    ImageBrowserView* imageBrowserView() const { return m_imageBrowserView; }
    QPushButton* addToCanvasButton() const { return m_addToCanvasButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* createTemplateButton() const { return m_createTemplateButton; }
    QLabel* createTemplatePreviewImageView() const { return m_createTemplatePreviewImageView; }
    QLabel* createTemplateHelpLabel() const { return m_createTemplateHelpLabel; }
    // The thumbnail of a template, scrolled into view; null when it is not listed.
    QWidget* cellForTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate);

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ObjectTemplatesWidget"; }
    void nibDidLoad() override;
    void widgetDidOpen() override;
    void widgetWillClose() override;
    void widgetDidClose() override;
    std::int64_t defaultContentViewSpacing() const override { return 0; }

private:
    class CanvasObserver;

    void templatesDidChange();
    void startObservingCanvas();
    void stopObservingCanvas();
    std::shared_ptr<MNDocument> filterDocument() const;
    std::shared_ptr<ImageBrowserItem> itemForTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate);

    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::shared_ptr<MNBaseEmbeddedDocumentFilter> m_embeddedDocumentFilter;
    std::string m_templateType;
    std::shared_ptr<MNObjectTemplate> m_selectedTemplate;
    platform::ObserverToken m_templatesObserver;
    std::shared_ptr<CanvasObserver> m_canvasObserver;
    std::shared_ptr<MNDocument> m_observedDocument;
    // Items kept per template, so a rebuild keeps the thumbnails of the templates that stay.
    std::map<const MNObjectTemplate*, std::shared_ptr<ImageBrowserItem>> m_items;

    QScrollArea* m_browserScrollView = nullptr;
    ImageBrowserView* m_imageBrowserView = nullptr;
    QPushButton* m_addToCanvasButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_createTemplateButton = nullptr;
    QLabel* m_createTemplatePreviewImageView = nullptr;
    QLabel* m_createTemplateHelpLabel = nullptr;
};
