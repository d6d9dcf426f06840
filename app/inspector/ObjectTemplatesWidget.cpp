/*
 * Lists the object templates of one type in an image browser and turns clicks and buttons into
 * adding, removing or creating templates. One of the two init calls comes first and fixes the
 * mode; building the content, nibDidLoad and opening follow. Two kinds of news drive the widget
 * afterwards: the template manager's notification rebuilds the grid and clears the selection,
 * while the canvas observer redraws the preview. The buttons act on m_selectedTemplate, which
 * setSelectedTemplate keeps in step with the grid. Closing stops the observers first and drops the
 * items last.
 */
#include "app/inspector/ObjectTemplatesWidget.h"

#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNBaseEmbeddedDocumentFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNObjectTemplate.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr int kMargin = 10;
constexpr int kColumns = 3;
// With 105 wide cells this is 3 * 105 + 4 * 8 + 14 = 361, a gap of 8 being counted on both sides
// of each column.
constexpr int kBrowserWidth = kColumns * int(ObjectTemplatesWidget::kCellWidth) + (kColumns + 1) * 8 + 14;
constexpr int kBrowserHeight = 300;
constexpr int kButtonHeight = 26;
constexpr int kPreviewSize = 64;
constexpr int kWidth = kBrowserWidth + 2 * kMargin;

// Looks a text up in the "core" bundle; without that bundle the text is empty and the views are
// still built.
QString coreText(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// Reads back the template that itemForTemplate stored in the item; callers must expect null.
std::shared_ptr<MNObjectTemplate> templateOfItem(const ImageBrowserBaseItem& item)
{
    return item.representedObject().objectAs<MNObjectTemplate>();
}

} // namespace

// What the canvas view and its document report, handed to the widget: the selection and the
// objects it shows decide what a new template would hold.
class ObjectTemplatesWidget::CanvasObserver : public MNDocumentCanvasViewDelegate, public MNDocumentDelegate {
public:
    explicit CanvasObserver(ObjectTemplatesWidget& widget) : m_widget(&widget) {}
    // Cuts the way back to the widget. The canvas and the document are handed shared pointers to
    // this observer, so it can outlive the widget, and its callbacks then do nothing.
    void detach() { m_widget = nullptr; }

    void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&) override
    {
        if (m_widget)
            m_widget->updateTemplateToAdd();
    }
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer&, MNDocument&,
                                                                       const MNBaseObjectList&) override
    {
        if (m_widget)
            m_widget->updateTemplateToAdd();
    }

private:
    // Not owned; null after detach, so each callback tests it first.
    ObjectTemplatesWidget* m_widget;
};

ObjectTemplatesWidget::ObjectTemplatesWidget()
{
    // The callback captures this, so the token must be removed before the widget goes. A change
    // reported before the views exist is harmless, as addImageBrowserItems returns without a
    // browser view.
    m_templatesObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNObjectTemplatesManager_TemplatesDidChangeNotificationName, nullptr,
        [this](const platform::Notification&) { templatesDidChange(); });
}

// Repeats what widgetWillClose does, for a widget destroyed without being closed; after a normal
// close stopObservingCanvas finds no observer and returns.
ObjectTemplatesWidget::~ObjectTemplatesWidget()
{
    m_templatesObserver.remove();
    stopObservingCanvas();
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
}

// Leaves the filter null, which is what makes isFilterMode() false. The view must be stored before
// observing starts, because startObservingCanvas reads it.
void ObjectTemplatesWidget::initWithDocumentCanvasViewAndTemplateType(const std::shared_ptr<MNDocumentCanvasView>& view,
                                                                      const std::string& type)
{
    m_documentCanvasView = view;
    m_templateType = type;
    startObservingCanvas();
}

// Setting the filter switches isFilterMode() on, so this has to run before nibDidLoad picks the
// button texts. There is no canvas view in this mode and so nothing to observe.
void ObjectTemplatesWidget::initWithEmbeddedDocumentFilterAndTemplateType(
    const std::shared_ptr<MNBaseEmbeddedDocumentFilter>& filter, const std::string& type)
{
    m_embeddedDocumentFilter = filter;
    m_templateType = type;
}

void ObjectTemplatesWidget::startObservingCanvas()
{
    // A second call while already observing returns here, so the observer is not added twice.
    if (!m_documentCanvasView || m_canvasObserver)
        return;
    m_canvasObserver = std::make_shared<CanvasObserver>(*this);
    m_documentCanvasView->addDelegate(m_canvasObserver);
    // Remembered rather than asked for again later, so that the observer is taken off the very
    // document it was added to, even if the view has changed documents since.
    m_observedDocument = m_documentCanvasView->document();
    if (m_observedDocument)
        m_observedDocument->addDelegate(m_canvasObserver);
}

void ObjectTemplatesWidget::stopObservingCanvas()
{
    if (!m_canvasObserver)
        return;
    // Detached before it is removed, so a callback that arrives during the removal no longer
    // reaches the widget.
    m_canvasObserver->detach();
    if (m_documentCanvasView)
        m_documentCanvasView->removeDelegate(m_canvasObserver);
    if (m_observedDocument)
        m_observedDocument->removeDelegate(m_canvasObserver);
    m_observedDocument.reset();
    m_canvasObserver.reset();
}

// Null in canvas mode, and also when the filter holds no document; callers check for both at once.
std::shared_ptr<MNDocument> ObjectTemplatesWidget::filterDocument() const
{
    return m_embeddedDocumentFilter ? m_embeddedDocumentFilter->embeddedDocument() : nullptr;
}

// --- Views ---------------------------------------------------------------------------------------

QWidget* ObjectTemplatesWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("ObjectTemplatesWidgetContent");
    // The running top of the next row: 10 for the grid, 318 for the two buttons, 356 for the
    // preview row, and 430 at the end, which becomes the content's height.
    int y = kMargin;

    m_browserScrollView = new QScrollArea(content);
    m_browserScrollView->setObjectName("ObjectTemplatesWidgetBrowserScrollView");
    m_browserScrollView->setFrameShape(QFrame::NoFrame);
    m_browserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browserScrollView->setGeometry(kMargin, y, kBrowserWidth, kBrowserHeight);
    m_imageBrowserView = new ImageBrowserView;
    m_imageBrowserView->setObjectName("ObjectTemplatesImageBrowserView");
    // The scroll area takes ownership of the browser view, so m_imageBrowserView is a plain
    // pointer that nobody here deletes.
    m_browserScrollView->setWidget(m_imageBrowserView);
    y += kBrowserHeight + 8;

    // Integer division: (361 - 8) / 2 gives 176, so the second button runs from 194 to 370.
    const int half = (kBrowserWidth - 8) / 2;
    m_addToCanvasButton = new QPushButton(coreText("_ObjectTemplatesWidget_AddToCanvasButton"), content);
    m_addToCanvasButton->setObjectName("addToCanvasButton");
    m_addToCanvasButton->setGeometry(kMargin, y, half, kButtonHeight);
    // With content as the context object the connection ends when the content is deleted, so the
    // lambda does not outlive the views it works with.
    QObject::connect(m_addToCanvasButton, &QPushButton::clicked, content, [this] { addToCanvas(); });
    m_removeButton = new QPushButton(coreText("_ObjectTemplatesWidget_RemoveButton"), content);
    m_removeButton->setObjectName("removeButton");
    m_removeButton->setGeometry(kMargin + half + 8, y, half, kButtonHeight);
    QObject::connect(m_removeButton, &QPushButton::clicked, content, [this] { remove(); });
    y += kButtonHeight + 12;

    // The new template's look beside the button that saves it.
    m_createTemplatePreviewImageView = new QLabel(content);
    m_createTemplatePreviewImageView->setObjectName("createTemplatePreviewImageView");
    m_createTemplatePreviewImageView->setAlignment(Qt::AlignCenter);
    m_createTemplatePreviewImageView->setFrameShape(QFrame::StyledPanel);
    m_createTemplatePreviewImageView->setGeometry(kMargin, y, kPreviewSize, kPreviewSize);
    // The text column starts at 10 + 64 + 10 = 84 and is 361 - 64 - 10 = 287 wide, which ends it
    // level with the grid.
    const int textX = kMargin + kPreviewSize + 10;
    const int textWidth = kBrowserWidth - kPreviewSize - 10;
    m_createTemplateButton = new QPushButton(coreText("_ObjectTemplatesWidget_CreateTemplateFromSelectionButton"), content);
    m_createTemplateButton->setObjectName("createTemplateButton");
    m_createTemplateButton->setGeometry(textX, y, textWidth, kButtonHeight);
    QObject::connect(m_createTemplateButton, &QPushButton::clicked, content, [this] { createTemplate(); });
    m_createTemplateHelpLabel = new QLabel(coreText("_ObjectTemplatesWidget_CreateTemplateFromSelectionHelp"), content);
    m_createTemplateHelpLabel->setObjectName("createTemplateHelpLabel");
    m_createTemplateHelpLabel->setWordWrap(true);
    m_createTemplateHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = m_createTemplateHelpLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_createTemplateHelpLabel->setFont(small);
    // The label gets the 64 - 26 - 4 = 34 left under the button, so its bottom lines up with the
    // preview's.
    m_createTemplateHelpLabel->setGeometry(textX, y + kButtonHeight + 4, textWidth, kPreviewSize - kButtonHeight - 4);
    y += kPreviewSize + kMargin;
    content->resize(kWidth, y);
    return content;
}

void ObjectTemplatesWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // Delegate, padding and cell size are set before the items go in, since image requests come to
    // the delegate and are sized from those two values.
    m_imageBrowserView->setDelegate(this);
    m_imageBrowserView->setInnerCellPadding(kInnerCellPadding);
    m_imageBrowserView->setCellSize(platform::Size(kCellWidth, kCellHeight));
    // createContentView fills in the canvas mode texts; filter mode replaces them here.
    if (isFilterMode()) {
        m_addToCanvasButton->setText(coreText("_ObjectTemplatesWidget_UseAsObjectForEmbeddedDocumentFilterButton"));
        m_createTemplateButton->setText(coreText("_ObjectTemplatesWidget_CreateTemplateFromEmbeddedDocumentFilterButton"));
        m_createTemplateHelpLabel->setText(coreText("_ObjectTemplatesWidget_CreateTemplateFromObjectHelp"));
    }
    addImageBrowserItems();
}

void ObjectTemplatesWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    // Draws the first preview; later ones follow canvas changes or a template put into the filter.
    updateTemplateToAdd();
}

void ObjectTemplatesWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    // From here on canvas and document changes no longer redraw the preview of a closing widget.
    stopObservingCanvas();
    // Thumbnails still being drawn must not call back into a widget that goes.
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
}

void ObjectTemplatesWidget::widgetDidClose()
{
    BaseFloatingWidget::widgetDidClose();
    if (m_imageBrowserView)
        m_imageBrowserView->setItems({});
    // The browser's list and this map both hold the items, so both are emptied to let them go.
    m_items.clear();
}

QWidget* ObjectTemplatesWidget::cellForTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate)
{
    const auto item = m_imageBrowserView ? m_imageBrowserView->itemWithRepresentedObject(platform::Value(
                                                std::static_pointer_cast<platform::Object>(objectTemplate)))
                                         : nullptr;
    if (!item)
        return nullptr;
    // Scrolling comes first, then the views are updated for the new visible area, and only then is
    // the item's view asked for.
    m_imageBrowserView->scrollItemToVisible(item.get());
    m_imageBrowserView->updateItemViewSuperviewsForVisibleRectChange();
    return m_imageBrowserView->itemViewForItem(item.get());
}

// --- The grid --------------------------------------------------------------------------------------

std::shared_ptr<ImageBrowserItem> ObjectTemplatesWidget::itemForTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate)
{
    // A template seen before keeps its item, and with it the identifier the browser knows it by.
    if (auto found = m_items.find(objectTemplate.get()); found != m_items.end())
        return found->second;
    // A serial of the widget's own: an address could come back for another template.
    static std::int64_t serial = 0;
    // The counter is static, so it runs on across all widgets in the process: the first item is
    // "ObjectTemplate 1", and reopening the widget does not start again at 1.
    auto item = ImageBrowserItem::create(std::nullopt, "ObjectTemplate " + std::to_string(++serial));
    item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(objectTemplate)));
    m_items[objectTemplate.get()] = item;
    return item;
}

void ObjectTemplatesWidget::addImageBrowserItems()
{
    if (!m_imageBrowserView)
        return;
    // Rebuilds the whole list. With user templates A and B and one predefined P the browser gets
    // five entries: a group title, A, B, a group title, P. Without user templates only the second
    // title and P remain.
    auto& manager = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
    const auto user = manager.userObjectTemplatesForType(m_templateType);
    const auto predefined = manager.predefinedObjectTemplatesForType(m_templateType);
    ImageBrowserView::ItemList items;
    // Collects the items still in use. Templates that have left the lists are not entered, so
    // their items drop out when this map replaces m_items.
    std::map<const MNObjectTemplate*, std::shared_ptr<ImageBrowserItem>> kept;
    // The pairs hold pointers, so the two lists are not copied; both outlive the loop.
    for (const auto& [titleKey, templates] : {std::pair{"_ObjectTemplatesWidget_UserTemplates", &user},
                                              std::pair{"_ObjectTemplatesWidget_PredefinedTemplates", &predefined}}) {
        if (templates->empty())
            continue;
        items.push_back(ImageBrowserGroupItem::create(coreText(titleKey).toStdString()));
        for (const auto& entry : *templates) {
            auto item = itemForTemplate(entry);
            kept[entry.get()] = item;
            items.push_back(item);
        }
    }
    // Replaced only after the loop, because itemForTemplate searches the old map for items to
    // reuse.
    m_items = std::move(kept);
    m_imageBrowserView->setItems(std::move(items));
    // The chosen template may be gone from the new lists, so each rebuild starts with no selection
    // and both action buttons disabled.
    setSelectedTemplate(nullptr);
}

void ObjectTemplatesWidget::templatesDidChange()
{
    addImageBrowserItems();
}

// The one place that changes the selection, so the member, the buttons and the highlighted item
// stay together. The null checks let it run before the views are built.
void ObjectTemplatesWidget::setSelectedTemplate(const std::shared_ptr<MNObjectTemplate>& objectTemplate)
{
    m_selectedTemplate = objectTemplate;
    if (m_addToCanvasButton)
        m_addToCanvasButton->setEnabled(objectTemplate != nullptr);
    // Predefined templates can be selected and added, but only a user template enables removal.
    if (m_removeButton)
        m_removeButton->setEnabled(objectTemplate && objectTemplate->isUserTemplate());
    if (!m_imageBrowserView)
        return;
    // Stays empty for a null template or one that is not listed, and setting the empty list clears
    // the highlight.
    ImageBrowserView::ItemList selected;
    if (objectTemplate)
        if (auto item = m_imageBrowserView->itemWithRepresentedObject(
                platform::Value(std::static_pointer_cast<platform::Object>(objectTemplate))))
            selected.push_back(item);
    m_imageBrowserView->setSelectedItems(selected);
}

// --- Actions ---------------------------------------------------------------------------------------

void ObjectTemplatesWidget::addToCanvas()
{
    // A shared pointer of its own: a change in the library may run addImageBrowserItems, which
    // resets m_selectedTemplate while the template is still being used here.
    const auto chosen = m_selectedTemplate;
    if (!chosen)
        return;
    if (isFilterMode()) {
        const auto document = chosen->document();
        // A template that does not read gives the filter nothing to show.
        if (!document)
            return;
        // The filter receives a copy, so later edits to its design do not reach the template's
        // document. If copying fails the filter keeps what it had.
        if (auto copy = document->copyWithZoneKeepingObjectsContainerUniqueIdentifiers())
            m_embeddedDocumentFilter->setEmbeddedDocumentRegisteringUndo(copy);
        // No observer watches the filter, so the preview has to be refreshed by hand after the
        // design is replaced.
        updateTemplateToAdd();
        return;
    }
    if (!m_documentCanvasView)
        return;
    // The new object becomes the canvas selection; when nothing was added the old selection stays,
    // and the widget closes in both cases.
    if (auto added = MNObjectTemplatesManager::sharedObjectsTemplatesManager().addTemplateToDocumentCanvasView(chosen,
                                                                                                              *m_documentCanvasView))
        m_documentCanvasView->setSelectedObjects(MNBaseObjectList{added});
    close();
}

void ObjectTemplatesWidget::remove()
{
    // Held locally for the same reason as in addToCanvas: the removal may clear m_selectedTemplate
    // through the change notification.
    const auto chosen = m_selectedTemplate;
    if (!chosen)
        return;
    MNObjectTemplatesManager::sharedObjectsTemplatesManager().removeTemplate(chosen);
    setSelectedTemplate(nullptr);
}

void ObjectTemplatesWidget::createTemplate()
{
    auto& manager = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
    std::shared_ptr<MNObjectTemplate> made;
    // In canvas mode the selected objects become the template; an empty selection makes nothing.
    if (m_documentCanvasView && !m_documentCanvasView->selectedObjects().empty()) {
        made = manager.createUserTemplateForObjectsForType(m_documentCanvasView->selectedObjects(),
                                                           MNObjectTemplatesManager::kObjectTemplates);
    } else if (isFilterMode()) {
        const auto document = filterDocument();
        const auto canvas = document ? document->primaryObjectsContainer() : nullptr;
        // An empty design is refused here too, matching the test by which updateTemplateToAdd
        // disables the button.
        if (canvas && !canvas->objects().empty())
            made = manager.createUserTemplateForDocumentForType(document, MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
    }
    // When nothing was made the earlier selection is left alone.
    if (made)
        setSelectedTemplate(made);
}

// Finds the container a new template would be made from and draws it. No container means a
// disabled button and an empty preview, so the button state and the picture cannot disagree.
void ObjectTemplatesWidget::updateTemplateToAdd()
{
    if (!m_createTemplateButton || !m_createTemplatePreviewImageView)
        return;
    std::shared_ptr<MNObjectsContainer> shown;
    // True only for a container built here, which must be torn down at the end. The filter's own
    // container is merely borrowed and has to survive.
    bool temporary = false;
    if (isFilterMode()) {
        const auto document = filterDocument();
        const auto canvas = document ? document->primaryObjectsContainer() : nullptr;
        if (canvas && !canvas->objects().empty())
            shown = canvas;
    } else if (m_documentCanvasView && !m_documentCanvasView->selectedObjects().empty()) {
        shown = MNObjectsContainer::create();
        temporary = true;
        // Copies go into the temporary container, so drawing and tearing it down leave the
        // canvas's own objects untouched.
        for (const auto& object : m_documentCanvasView->allSelectedRootObjects())
            if (auto copy = object ? platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object)) : nullptr)
                shown->addObject(copy);
        // Has to follow the adding, as the container is fitted to the objects it holds by then.
        shown->sizeToFit();
    }
    m_createTemplateButton->setEnabled(shown != nullptr);
    QPixmap pixmap;
    if (shown) {
        const double scale = m_createTemplatePreviewImageView->devicePixelRatioF();
        // The area inside the label's frame, in logical units; the screen's scale is passed
        // separately.
        const QSize bounds = m_createTemplatePreviewImageView->contentsRect().size();
        if (const auto descriptor = MNCompositor::
                imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                    shown, platform::Size(bounds.width(), bounds.height()), scale, true, false, std::nullopt)) {
            QImage image = MNQtColor::qImage(descriptor->createCGImageRef());
            // Released only once the QImage has been made from its picture.
            descriptor->teardown();
            // Tells Qt that the pixels are dense: an image 120 pixels wide at a ratio of 2 takes
            // up 60 in the label.
            image.setDevicePixelRatio(scale);
            pixmap = QPixmap::fromImage(image);
        }
    }
    // A null pixmap, left when there is nothing to show or drawing gave no image, clears the
    // previous preview.
    m_createTemplatePreviewImageView->setPixmap(pixmap);
    if (temporary)
        shown->teardown();
}

// --- Image browser delegate -----------------------------------------------------------------------

void ObjectTemplatesWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                                   ImageBrowserItemView&)
{
    if (item)
        setSelectedTemplate(templateOfItem(*item));
}

void ObjectTemplatesWidget::imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView&,
                                                                         const std::shared_ptr<ImageBrowserItem>& item,
                                                                         ImageBrowserItemView&)
{
    if (!item)
        return;
    // The selection must be set first, because addToCanvas takes its template from
    // m_selectedTemplate; if the item gives no template, addToCanvas returns at once.
    setSelectedTemplate(templateOfItem(*item));
    addToCanvas();
}

platform::Image ObjectTemplatesWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Works from its arguments alone and touches no member of the widget, which matters as
    // thumbnails are drawn on workers.
    const auto objectTemplate = item ? templateOfItem(*item) : nullptr;
    if (!objectTemplate)
        return {};
    // Padding counts on both sides: a 105 by 66 cell with a padding of 2 leaves a thumbnail of at
    // most 101 by 62.
    const double padding = 2.0 * double(view.innerCellPadding());
    const platform::Size cell = view.cellSize();
    return objectTemplate->createThumbnailWithMaximumSizeAndContentsScaleFactorAndColorSpace(
        platform::Size(cell.width - padding, cell.height - padding), backingScaleFactor, std::nullopt);
}
