/*
 * Offers the grid kinds as a list of thumbnails and edits the settings of the grid the objects
 * container currently has. The container's grid is the one source of truth: a click changes it
 * through chooseGridClass, and the property editor is then rebuilt by reading it back. Items carry
 * their class name as represented object, with the empty string standing for no grid, and that
 * name drives both choosing and drawing. The document and container should be set before the
 * content loads, because loading fills the list and the editor from them.
 */
#include "app/inspector/GridConfigurationWidget.h"

#include "app/inspector/PreviouslyUsedSmartGrids.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassInfo.h"

#include <QLabel>
#include <QScrollArea>

#include <map>
#include <mutex>

namespace {

// Three cells with a gap on both sides of each, plus 14: 3 * 105 + 4 * 16 + 14 = 393. With the 300
// of the editor column the content is 693 wide.
constexpr int kBrowserWidth = 3 * int(GridConfigurationWidget::kCellSize) + 4 * int(GridConfigurationWidget::kCellSpacing) + 14;
constexpr int kEditorWidth = 300;
constexpr int kHeight = 400;

// A missing bundle gives an empty text instead of an error.
QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// An item whose represented object is not a string gives the same empty name as the no-grid item,
// so callers treat it as no grid.
std::string classNameOfItem(const ImageBrowserBaseItem& item)
{
    const std::string* name = item.representedObject().asString();
    return name ? *name : std::string();
}

} // namespace

// The null checks cover a widget destroyed before its content was created or its document set. The
// browser loses its delegate first, so it cannot call into an object that is being destroyed.
GridConfigurationWidget::~GridConfigurationWidget()
{
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
    if (m_propertyEditorView)
        m_propertyEditorView->teardown();
    if (m_measurementUnitManager)
        m_measurementUnitManager->teardown();
}

void GridConfigurationWidget::initWithDocumentAndObjectsContainer(const std::shared_ptr<MNDocument>& document,
                                                                  const std::shared_ptr<MNObjectsContainer>& container)
{
    m_document = document;
    m_objectsContainer = container;
    m_measurementUnitManager = MNMeasurementUnitManager::create(document);
}

// Serials come from the size of the table: the first class asked for gets "1", the next new one
// "2", and asking for the first again gives "1". Entries must not be removed, or a later class
// could receive a number already in use. The table is shared by all widgets of the process, hence
// the lock.
std::string GridConfigurationWidget::identifierForGridClass(const std::string& className)
{
    static std::mutex mutex;
    static std::map<std::string, long> serials;
    std::lock_guard lock(mutex);
    const auto found = serials.find(className);
    if (found != serials.end())
        return std::to_string(found->second);
    const long serial = long(serials.size()) + 1;
    serials.emplace(className, serial);
    return std::to_string(serial);
}

QWidget* GridConfigurationWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("GridConfigurationWidgetContent");
    content->resize(kBrowserWidth + kEditorWidth, kHeight);

    m_browserScrollView = new QScrollArea(content);
    m_browserScrollView->setObjectName("GridConfigurationWidgetBrowserScrollView");
    m_browserScrollView->setFrameShape(QFrame::NoFrame);
    m_browserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browserScrollView->setGeometry(0, 0, kBrowserWidth, kHeight);
    m_imageBrowserView = new ImageBrowserView;
    m_imageBrowserView->setObjectName("GridConfigurationImageBrowserView");
    // The scroll area takes ownership of the view, which is why it was created without a parent.
    m_browserScrollView->setWidget(m_imageBrowserView);

    m_propertyEditorScrollView = new QScrollArea(content);
    m_propertyEditorScrollView->setObjectName("GridConfigurationWidgetPropertyEditorScrollView");
    m_propertyEditorScrollView->setFrameShape(QFrame::NoFrame);
    m_propertyEditorScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_propertyEditorScrollView->setGeometry(kBrowserWidth, 0, kEditorWidth, kHeight);
    m_propertyEditorView = new PropertyEditorView;
    m_propertyEditorView->setObjectName("GridConfigurationPropertyEditorView");
    m_propertyEditorView->setAnimationsEnabled(false);
    m_propertyEditorScrollView->setWidget(m_propertyEditorView);
    // The scroll area must not size the property editor itself; rebuildPropertyEditorView sets its
    // width and height by hand.
    m_propertyEditorScrollView->setWidgetResizable(false);

    m_noPropertiesPlaceholderTextField = new QLabel(appText("_GridConfigurationWidget_NoGridPlaceholder"), content);
    m_noPropertiesPlaceholderTextField->setObjectName("noPropertiesPlaceholderTextField");
    m_noPropertiesPlaceholderTextField->setWordWrap(true);
    m_noPropertiesPlaceholderTextField->setAlignment(Qt::AlignCenter);
    // The placeholder lies over the same column as the property editor, inset by 20 on both sides
    // (x 413, width 260). rebuildPropertyEditorView shows one of the two and hides the other.
    m_noPropertiesPlaceholderTextField->setGeometry(kBrowserWidth + 20, 0, kEditorWidth - 40, kHeight);
    return content;
}

// Delegate and cell measures are set before the items, so the first thumbnails are requested from
// this object and at the right size.
void GridConfigurationWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    m_imageBrowserView->setDelegate(this);
    m_imageBrowserView->setCellSize(platform::Size(kCellSize, kCellSize));
    m_imageBrowserView->setInnerCellPadding(kInnerCellPadding);
    m_imageBrowserView->setCellSpacing(kCellSpacing);
    m_imageBrowserView->setItemBackgroundMode(0);
    rebuildImageBrowserViewItems();
}

void GridConfigurationWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    m_imageBrowserView->suspendCheckForMissingImages();
    m_imageBrowserView->checkForMissingImages();
}

void GridConfigurationWidget::widgetDidClose()
{
    // Thumbnails still being drawn must not call back into a widget that goes.
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
    BaseFloatingWidget::widgetDidClose();
}

void GridConfigurationWidget::rebuildImageBrowserViewItems()
{
    ImageBrowserView::ItemList items;
    auto noGrid = ImageBrowserItem::create(appText("_GridConfigurationWidget_NoGrid").toStdString(), std::string(kNoGridIdentifier));
    noGrid->setRepresentedObject(platform::Value(std::string()));
    items.push_back(noGrid);
    // No grid is the selection unless the loop finds the class of the container's grid.
    std::shared_ptr<ImageBrowserBaseItem> selected = noGrid;
    const auto current = m_objectsContainer ? m_objectsContainer->grid() : nullptr;
    for (const platform::ClassInfo* gridClass : MNBaseSmartGrid::availableSmartGridClasses()) {
        const std::string& name = gridClass->name();
        // The sample exists just to supply the title; it is not put on the canvas. When none can
        // be created, the class name serves as title and the kind is still listed.
        const auto sample = MNBaseSmartGrid::createGridOfClassNamed(name);
        auto item = ImageBrowserItem::create(sample ? sample->classTitle() : name, identifierForGridClass(name));
        item->setRepresentedObject(platform::Value(name));
        items.push_back(item);
        if (current && current->objectClass().name() == name)
            selected = item;
    }
    m_imageBrowserView->setItems(items);
    m_imageBrowserView->setSelectedItems({selected});
    rebuildPropertyEditorView();
}

// Must run after every change of the container's grid, since it reads the grid from there and does
// not observe it.
void GridConfigurationWidget::rebuildPropertyEditorView()
{
    const auto grid = m_objectsContainer ? m_objectsContainer->grid() : nullptr;
    if (grid) {
        // The unit manager goes in before the rows are built, so that they can use it from the
        // start.
        m_propertyEditorView->setMeasurementUnitManager(m_measurementUnitManager);
        m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(grid->propertyEditorDictionaries(), grid,
                                                                                         false);
    } else {
        // An empty list without target removes the rows of the previous grid, so no editor keeps
        // pointing at it.
        m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, nullptr, false);
    }
    // The viewport's width leaves out any space taken by a scroll bar. The height depends on that
    // width and on the rows just built, so it is asked for last.
    const int width = m_propertyEditorScrollView->viewport()->width();
    m_propertyEditorView->setGeometry(0, 0, width, int(m_propertyEditorView->requiredHeightForWidth(width)));
    m_propertyEditorScrollView->setVisible(grid != nullptr);
    m_noPropertiesPlaceholderTextField->setVisible(grid == nullptr);
}

// Without a container there is nothing to change, and a kind for which no grid can be had leaves
// the current grid in place.
void GridConfigurationWidget::chooseGridClass(const std::string& className)
{
    if (!m_objectsContainer)
        return;
    if (className.empty()) {
        m_objectsContainer->setGrid(nullptr);
        return;
    }
    auto grid = PreviouslyUsedSmartGrids::gridOfClassForObjectsContainer(className, m_objectsContainer);
    if (!grid)
        return;
    const auto current = m_objectsContainer->grid();
    // Choosing the grid already in use is no change, so the container is not set again.
    if (grid == current)
        return;
    // The position comes from the grid being replaced, not from the remembered one. If the current
    // grid lies below the objects, the new one does too, even if it floated above when last used;
    // after "no grid" there is no current one, so it floats above. It is set before the container
    // receives the grid.
    grid->setFloatsAboveObjects(current ? current->floatsAboveObjects() : true);
    m_objectsContainer->setGrid(grid);
}

void GridConfigurationWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view,
                                                                     const std::shared_ptr<ImageBrowserItem>& item,
                                                                     ImageBrowserItemView&)
{
    if (!item)
        return;
    // The container changes first, because the rebuild below shows whatever grid it holds by then.
    chooseGridClass(classNameOfItem(*item));
    view.setSelectedItems({item});
    rebuildPropertyEditorView();
}

// Uses no state of the widget, which lets requests run beside each other. The no-grid picture is a
// ready image, so size and scale have no effect on it.
platform::Image GridConfigurationWidget::thumbnailForGridClass(const std::string& className, platform::Size size, double scale)
{
    if (className.empty())
        return MNBaseSmartGrid::noGridImage().primaryImage();
    const auto grid = MNBaseSmartGrid::createGridOfClassNamed(className);
    return grid ? grid->generatePreviewImageWithSizeWithContentsScale(size, scale) : platform::Image();
}

platform::Image GridConfigurationWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Reads the item and the view's cell size, and none of this widget's members, since the call
    // may come from a worker.
    return item ? thumbnailForGridClass(classNameOfItem(*item), view.cellSize(), backingScaleFactor) : platform::Image();
}

QWidget* GridConfigurationWidget::cellWithIdentifier(const std::string& identifier)
{
    const auto item = m_imageBrowserView->itemWithIdentifier(identifier);
    if (!item)
        return nullptr;
    // Scrolling and refreshing come before the lookup, so that the view returned belongs to the
    // new visible area.
    m_imageBrowserView->scrollItemToVisible(item.get());
    m_imageBrowserView->updateItemViewSuperviewsForVisibleRectChange();
    return m_imageBrowserView->itemViewForItem(item.get());
}
