/*
 * Turns a set of objects into combine suggestions and shows each as an image cell in a scrolling
 * browser. The init methods compute the suggestions and must run before the content loads, because
 * loading builds the browser items from them. Each item carries its suggestion as represented
 * object, which is how preview requests and clicks find their way back to it. A click cuts the
 * browser's delegate, applies the suggestion to the canvas and closes the widget.
 */
#include "app/inspector/CombinePreviewWidget.h"

#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNCombineSuggestion.h"
#include "core/presets/MNCombineSuggestions.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
// Four cells of 105 with five gaps of 16, plus 14, give a width of 514.
constexpr int kBrowserWidth = kColumns * int(CombinePreviewWidget::kCellSize) + (kColumns + 1) * int(CombinePreviewWidget::kCellSpacing) + 14;
// Three rows of 105 with four gaps of 16, plus 40, give a height of 419; further rows are reached
// by scrolling.
constexpr int kBrowserHeight = kRows * int(CombinePreviewWidget::kCellSize) + (kRows + 1) * int(CombinePreviewWidget::kCellSpacing) + 40;

std::shared_ptr<MNCombineSuggestion> suggestionOfItem(const ImageBrowserBaseItem& item)
{
    return item.representedObject().objectAs<MNCombineSuggestion>();
}

const QPixmap& checkerboard()
{
    // Built at the first call and then shared by all cells. A pixmap needs the running
    // application, so it is not made at program start.
    static const QPixmap pixmap = [] {
        auto bundle = platform::Bundle::named("app");
        QPixmap loaded(QString::fromStdString(bundle ? bundle->pathForImageResource("CombineCheckerboardBackground") : std::string()));
        if (!loaded.isNull())
            return loaded;
        // A missing resource still shows squares.
        QPixmap made(16, 16);
        made.fill(QColor(236, 236, 236));
        QPainter painter(&made);
        // Two darker squares, top right and bottom left, on the lighter ground make a tile of 16
        // by 16 that repeats without a seam.
        painter.fillRect(8, 0, 8, 8, QColor(214, 214, 214));
        painter.fillRect(0, 8, 8, 8, QColor(214, 214, 214));
        return made;
    }();
    return pixmap;
}

} // namespace

CombinePreviewWidget::~CombinePreviewWidget()
{
    // The delegate is removed before the suggestions are torn down, so the browser does not ask
    // this widget for a preview of one that is already gone.
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
    for (const auto& suggestion : m_combineSuggestions)
        suggestion->teardown();
}

void CombinePreviewWidget::initWithObjectsContainerAndDocumentCanvasViewAndObjectsToCombine(
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocumentCanvasView>& view,
    const MNBaseObjectList& objects)
{
    // The filtered list is kept, not the one passed in: the suggestions are made from it, and
    // applying one later has to work on the same objects.
    m_objectsToCombine = MNCombineSuggestions::eliminateUnsuiteableObjectsFromSuggestedObjects(objects);
    m_objectsContainer = container;
    m_documentCanvasView = view;
    m_combineSuggestions = MNCombineSuggestions::suggestCombinesForObjectsInObjectsContainer(m_objectsToCombine, container);
}

void CombinePreviewWidget::initWithObjectsContainerAndDocumentCanvasViewAndObjectToSuggestCombines(
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocumentCanvasView>& view,
    const std::shared_ptr<MNBaseObject>& object)
{
    // The single object is first widened to a list with its neighbours; from there on it takes the
    // same path, filter included, as a selection of several.
    initWithObjectsContainerAndDocumentCanvasViewAndObjectsToCombine(
        container, view, MNCombineSuggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(object, container));
}

QWidget* CombinePreviewWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("CombinePreviewWidgetContent");
    content->resize(kBrowserWidth, kBrowserHeight);
    m_browserScrollView = new QScrollArea(content);
    m_browserScrollView->setObjectName("CombinePreviewWidgetBrowserScrollView");
    m_browserScrollView->setFrameShape(QFrame::NoFrame);
    m_browserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browserScrollView->setGeometry(0, 0, kBrowserWidth, kBrowserHeight);
    m_imageBrowserView = new ImageBrowserView;
    m_imageBrowserView->setObjectName("CombinePreviewImageBrowserView");
    // The browser view is made without a parent; the scroll area takes ownership here, and the
    // content widget owns the scroll area.
    m_browserScrollView->setWidget(m_imageBrowserView);
    return content;
}

void CombinePreviewWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // The delegate and the cell measures are in place before the items arrive, so the first
    // previews are already requested from this widget and laid out with the right sizes.
    m_imageBrowserView->setDelegate(this);
    m_imageBrowserView->setCellSize(platform::Size(kCellSize, kCellSize));
    m_imageBrowserView->setInnerCellPadding(kInnerCellPadding);
    m_imageBrowserView->setCellSpacing(kCellSpacing);
    rebuildImageBrowserViewItems();
}

void CombinePreviewWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    m_imageBrowserView->suspendCheckForMissingImages();
    m_imageBrowserView->checkForMissingImages();
}

void CombinePreviewWidget::widgetDidClose()
{
    // Previews still being drawn must not call back into a widget that goes.
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
    BaseFloatingWidget::widgetDidClose();
}

void CombinePreviewWidget::rebuildImageBrowserViewItems()
{
    if (!m_imageBrowserView)
        return;
    // Serial numbers of the widget's own: an address could come back for another suggestion.
    static std::int64_t serial = 0;
    ImageBrowserView::ItemList items;
    for (const auto& suggestion : m_combineSuggestions) {
        auto item = ImageBrowserItem::create(suggestion->title(), std::to_string(++serial));
        item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(suggestion)));
        items.push_back(item);
    }
    m_imageBrowserView->setItems(std::move(items));
}

QWidget* CombinePreviewWidget::cellForSuggestion(const std::shared_ptr<MNCombineSuggestion>& suggestion)
{
    const auto item = m_imageBrowserView ? m_imageBrowserView->itemWithRepresentedObject(
                                                platform::Value(std::static_pointer_cast<platform::Object>(suggestion)))
                                         : nullptr;
    if (!item)
        return nullptr;
    // The order counts: scroll first, let the browser update its cells for the new visible area,
    // then ask for the cell, so the answer reflects the scrolled position.
    m_imageBrowserView->scrollItemToVisible(item.get());
    m_imageBrowserView->updateItemViewSuperviewsForVisibleRectChange();
    return m_imageBrowserView->itemViewForItem(item.get());
}

void CombinePreviewWidget::applySuggestion(const std::shared_ptr<MNCombineSuggestion>& suggestion)
{
    if (!suggestion)
        return;
    // The previews copy the suggestions' groups on workers: they finish before one of the groups
    // joins the document.
    m_imageBrowserView->setDelegate(nullptr);
    MNCombineSuggestions::applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(
        suggestion, m_objectsToCombine, m_documentCanvasView.get(), m_objectsContainer);
    // Closing comes last, since the call above still reads the widget's objects, canvas view and
    // container.
    close();
}

void CombinePreviewWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                                  ImageBrowserItemView&)
{
    if (item)
        applySuggestion(suggestionOfItem(*item));
}

platform::Image CombinePreviewWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, double)
{
    // An item without a suggestion gives an empty image. The scale factor is not used, so the
    // preview does not depend on the screen.
    const auto suggestion = item ? suggestionOfItem(*item) : nullptr;
    return suggestion ? suggestion->createPreviewImageWithColorSpace(std::nullopt) : platform::Image();
}

bool CombinePreviewWidget::drawBackgroundOfItemInBoundsForImageBrowserView(const ImageBrowserItem&, QPainter& painter,
                                                                            const QRectF& bounds, const ImageBrowserView&,
                                                                            bool, bool)
{
    // The border is 2 wide and centred on the path, so it reaches 1 beyond it. For bounds from 0
    // to 105 the path runs from 2 to 103 and the stroke from 1 to 104, inside the cell. Hover and
    // selection make no difference here.
    const QRectF inset = bounds.adjusted(2, 2, -2, -2);
    QPainterPath rounded;
    rounded.addRoundedRect(inset, kCellCornerRadius, kCellCornerRadius);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipPath(rounded);
    painter.fillRect(inset, QBrush(checkerboard()));
    painter.fillRect(inset, MNQtColor::qColor(appearance->lineArtworkBackgroundColor(), 0.9));
    // The clip rounds the corners of the two fills; left on, it would also cut off the outer half
    // of the border.
    painter.setClipping(false);
    painter.setPen(QPen(MNQtColor::qColor(appearance->contentBorderSeparatorColor()), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    painter.restore();
    return true;
}
