/*
 * Shows the presets that suit a list of objects in a grid and previews the chosen one on a copy of
 * the first object, in a document made for that preview alone. A selection change passes through
 * setCurrentlySelectedPresetForce, which marks the grid item, rebuilds the preview and updates the
 * buttons. Geometry is computed by hand: resize callbacks lead to frameDidChange for the whole
 * content and to layoutCanvasView for the preview half. The grid must be torn down before the
 * sheet goes, and m_gridTornDown records that this has happened, whether closeSheet or teardown
 * did it.
 */
#include "app/sheets/PresetsLabSheet.h"

#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/panels/PlaceholderView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/panels/StylePresetsContentView.h"
#include "app/sheets/SheetControls.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {

// A view that reports its resizes: the sheet lays itself out by the frames the lab is specified
// with, not by layouts.
class ResizeReportingView : public QWidget {
public:
    using QWidget::QWidget;
    // Empty until sheetWillAppear fills it, and emptied again in teardown, because the function
    // stored here holds a bare pointer to the sheet.
    std::function<void()> resized;

protected:
    // The widget already has its new size when this runs, so the callback can read width() and
    // height() directly.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
};

QString appText(const char* key, const char* fallback)
{
    return SheetControls::appText(key, fallback);
}

} // namespace

PresetsLabSheet::PresetsLabSheet(MNBaseObjectList objects) : m_objectsToApplyTo(std::move(objects)) {}

// Repeats the observer and preview part of teardown for a sheet destroyed without it. After
// teardown the widget pointers are null, so the deletes do nothing.
PresetsLabSheet::~PresetsLabSheet()
{
    m_userPresetsObserver.remove();
    teardownCanvasViewForPreview();
}

std::shared_ptr<PresetsLabSheet> PresetsLabSheet::initWithObjects(MNBaseObjectList objects)
{
    auto sheet = HVBaseSheet::create<PresetsLabSheet>(std::move(objects));
    // The handler holds the sheet weakly, so the registration does not keep it alive; a
    // notification that comes after the sheet has gone finds no sheet and does nothing.
    std::weak_ptr<PresetsLabSheet> weak = sheet;
    sheet->m_userPresetsObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNStylePreset_UserFilterPresetsChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock())
                self->userFilterPresetsChanged();
        });
    return sheet;
}

void PresetsLabSheet::registerClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kPresetsLabSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 // The list of the request wins; its single object is
                                                 // used only when the list is empty. With neither, no
                                                 // sheet is made, so a sheet opened through the
                                                 // registry has at least one entry.
                                                 MNBaseObjectList objects = request.objects;
                                                 if (objects.empty() && request.object)
                                                     objects.push_back(request.object);
                                                 if (objects.empty())
                                                     return nullptr;
                                                 return initWithObjects(objects);
                                             });
}

// The accessors hand out what the QPointers hold: null before the part is created, and null again
// once Qt has destroyed the widget.
ImageBrowserView* PresetsLabSheet::presetsBrowserView() const { return m_presetsBrowserView; }
QScrollArea* PresetsLabSheet::presetsBrowserViewScrollView() const { return m_presetsBrowserViewScrollView; }
QFrame* PresetsLabSheet::presetsBrowserSeparatorView() const { return m_presetsBrowserSeparatorView; }
QWidget* PresetsLabSheet::presetPreviewCanvasViewContainerView() const { return m_presetPreviewCanvasViewContainerView; }
QPushButton* PresetsLabSheet::applyButton() const { return m_applyButton; }
QPushButton* PresetsLabSheet::deleteUserPresetButton() const { return m_deleteUserPresetButton; }
QPushButton* PresetsLabSheet::cancelButton() const { return m_cancelButton; }
MNDocumentCanvasViewWidget* PresetsLabSheet::presetPreviewCanvasViewWidget() const { return m_presetPreviewCanvasViewWidget; }
ObjectsContainerColorsAdjustView* PresetsLabSheet::objectsContainerForPreviewColorAdjustView() const
{
    return m_objectsContainerForPreviewColorAdjustView;
}
PlaceholderView* PresetsLabSheet::presetPreviewCanvasViewPlaceholder() const { return m_presetPreviewCanvasViewPlaceholder; }

std::optional<std::string> PresetsLabSheet::title() const
{
    return appText("_PresetsLabSheet_Title", "Presets Lab").toStdString();
}

// --- The content (in place of the interface file) --------------------------------------------------

QWidget* PresetsLabSheet::createContentView()
{
    // The resized callback is still unset here, so sizing the content does not start a layout
    // while parts are missing. That matters because frameDidChange checks only the content and the
    // scroll view before it uses the separator, the container and the buttons.
    auto* content = new ResizeReportingView;
    content->setObjectName("PresetsLabSheetContent");
    content->resize(900, 560);

    m_presetsBrowserViewScrollView = new QScrollArea(content);
    m_presetsBrowserViewScrollView->setObjectName("presetsBrowserViewScrollView");
    m_presetsBrowserViewScrollView->setFrameShape(QFrame::NoFrame);
    m_presetsBrowserViewScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_presetsBrowserView = new ImageBrowserView;
    m_presetsBrowserView->setObjectName("presetsBrowserView");
    // The scroll area takes ownership of the grid, which is why the grid is created without a
    // parent.
    m_presetsBrowserViewScrollView->setWidget(m_presetsBrowserView);

    m_presetsBrowserSeparatorView = new QFrame(content);
    m_presetsBrowserSeparatorView->setObjectName("presetsBrowserSeparatorView");
    m_presetsBrowserSeparatorView->setFrameShape(QFrame::VLine);
    m_presetsBrowserSeparatorView->setFrameShadow(QFrame::Plain);

    auto* preview = new ResizeReportingView(content);
    preview->setObjectName("presetPreviewCanvasViewContainerView");
    m_presetPreviewCanvasViewContainerView = preview;

    m_deleteUserPresetButton = new QPushButton(appText("_PresetsLabSheet_DeletePreset", "Delete Preset"), content);
    m_deleteUserPresetButton->setObjectName("deleteUserPresetButton");
    // Without this, a push button in a dialog can become the default when it gets the focus, and
    // Return would then press it instead of Apply.
    m_deleteUserPresetButton->setAutoDefault(false);
    m_deleteUserPresetButton->resize(140, 28);
    m_cancelButton = new QPushButton(SheetControls::coreText("_Common_Cancel", "Cancel"), content);
    m_cancelButton->setObjectName("cancel");
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->resize(100, 28);
    m_applyButton = new QPushButton(SheetControls::coreText("_Common_Apply", "Apply"), content);
    m_applyButton->setObjectName("applyButton");
    m_applyButton->resize(100, 28);
    m_applyButton->setDefault(true);
    SheetControls::letReturnConfirmWith(content, m_applyButton);

    // The content is the context object of these connections, so they end when it is destroyed.
    QObject::connect(m_applyButton, &QPushButton::clicked, content, [this] { applyPreset(); });
    QObject::connect(m_deleteUserPresetButton, &QPushButton::clicked, content, [this] { deleteSelectedPreset(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { closeSheet(); });
    return content;
}

// Needs the widgets of createContentView: the grid gets its delegate and cell measures before
// rebuildPresets gives it items, and the canvas view is placed inside the preview container.
void PresetsLabSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    m_presetsBrowserView->setDelegate(this);
    m_presetsBrowserView->setCellSize(platform::Size(kCellWidth, kCellHeight));
    m_presetsBrowserView->setInnerCellPadding(std::int64_t(kInnerCellPadding));
    initCanvasViewForPreview();
}

void PresetsLabSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    if (auto* content = dynamic_cast<ResizeReportingView*>(contentView()))
        content->resized = [this] { frameDidChange(); };
    if (auto* preview = dynamic_cast<ResizeReportingView*>(m_presetPreviewCanvasViewContainerView.data()))
        preview->resized = [this] { layoutCanvasView(); };
    // The layout has to come before the cells are enlarged, since they are fitted to the width the
    // grid has at that moment.
    frameDidChange();
    m_presetsBrowserView->enlargeCellSizeForCurrentWidthToFillWidth();
    rebuildPresets();
    // Forced, because the selection is already null on a new sheet and an unforced call would
    // return early. The placeholder would then be missing, Apply enabled and Delete visible with
    // nothing chosen.
    setCurrentlySelectedPresetForce(nullptr, true);
}

void PresetsLabSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
}

void PresetsLabSheet::closeSheet()
{
    // The grid's workers read the objects: they finish before anything goes.
    if (m_presetsBrowserView && !m_gridTornDown) {
        // Raised before the grid is torn down, so a preset change reported from here on leaves the
        // grid alone, and teardown does not repeat the work.
        m_gridTornDown = true;
        m_presetsBrowserView->teardown();
        m_presetsBrowserView->setDelegate(nullptr);
    }
    close();
}

// The resize callbacks go first, so that no layout runs while the parts are being taken away. The
// grid is skipped if closeSheet has already torn it down, and the base class comes last, after
// everything of this sheet has been released.
void PresetsLabSheet::teardown()
{
    if (auto* content = dynamic_cast<ResizeReportingView*>(contentView()))
        content->resized = nullptr;
    if (auto* preview = dynamic_cast<ResizeReportingView*>(m_presetPreviewCanvasViewContainerView.data()))
        preview->resized = nullptr;
    if (m_presetsBrowserView && !m_gridTornDown) {
        m_gridTornDown = true;
        m_presetsBrowserView->teardown();
        m_presetsBrowserView->setDelegate(nullptr);
    }
    m_userPresetsObserver.remove();
    teardownCanvasViewForPreview();
    BaseSheet::teardown();
}

// Rebuilds the grid and clears the selection, even if the chosen preset still exists, so colours
// changed in the preview are dropped as well. Once the grid is torn down the notice is ignored.
void PresetsLabSheet::userFilterPresetsChanged()
{
    if (m_gridTornDown)
        return;
    rebuildPresets();
    setCurrentlySelectedPresetForce(nullptr, true);
}

// --- Layout --------------------------------------------------------------------------------------

void PresetsLabSheet::frameDidChange()
{
    QWidget* content = contentView();
    if (!content || !m_presetsBrowserViewScrollView)
        return;
    // With a content of 900 x 560, half is 450: the grid is 449 wide, the separator takes the
    // column at x = 449, and the preview starts at 450, is 450 wide and 560 - 64 = 496 high.
    const int w = content->width(), h = content->height();
    const int half = int(std::floor(w * 0.5));
    // The grid takes the left half, the preview the right half above the band of buttons.
    m_presetsBrowserViewScrollView->setGeometry(0, 0, std::max(0, half - 1), h);
    m_presetPreviewCanvasViewContainerView->setGeometry(w - half, 0, w - half, std::max(0, h - kButtonBandHeight));
    m_presetsBrowserSeparatorView->setGeometry(half - 1, 0, 1, h);
    // The 28 is the height the buttons get in createContentView, so they sit in the middle of the
    // band: 560 - 64 + (64 - 28) / 2 = 514. In a width of 900 Apply then starts at 780, Cancel at
    // 668 and Delete at 466.
    const int buttonTop = h - kButtonBandHeight + (kButtonBandHeight - 28) / 2;
    m_deleteUserPresetButton->move(half + 16, buttonTop);
    m_applyButton->move(w - 20 - m_applyButton->width(), buttonTop);
    m_cancelButton->move(m_applyButton->x() - 12 - m_cancelButton->width(), buttonTop);
    // Called directly as well, because the container's own callback comes only when its size has
    // changed.
    layoutCanvasView();
}

// Lays out whatever exists at the moment: the placeholder, the colour strip and the canvas widget
// may each be absent, and a missing strip counts as height 0. If the container is 496 high and the
// strip asks for 120, the canvas starts at y = 120 and is 376 high.
void PresetsLabSheet::layoutCanvasView()
{
    QWidget* container = m_presetPreviewCanvasViewContainerView;
    if (!container)
        return;
    const QRect bounds = container->rect();
    if (m_presetPreviewCanvasViewPlaceholder)
        m_presetPreviewCanvasViewPlaceholder->centerInBounds(bounds);
    const int strip = m_objectsContainerForPreviewColorAdjustView
                          ? int(m_objectsContainerForPreviewColorAdjustView->requiredHeightForWidthWithMaximumHeight(
                                bounds.width(), kMaximumColorStripHeight))
                          : 0;
    // The colour strip runs along the top, the canvas below it.
    if (m_objectsContainerForPreviewColorAdjustView)
        m_objectsContainerForPreviewColorAdjustView->setGeometry(bounds.x(), bounds.y(), bounds.width(), strip);
    // Clamped at 0 for a container lower than the strip, which would otherwise give a negative
    // height.
    if (m_presetPreviewCanvasViewWidget)
        m_presetPreviewCanvasViewWidget->setGeometry(bounds.x(), bounds.y() + strip, bounds.width(),
                                                     std::max(0, bounds.height() - strip));
    // The zoom is fitted again after the widget has its new size. Between two previews the view
    // has no document, and there is nothing to fit.
    if (m_presetPreviewCanvasView && m_presetPreviewCanvasView->document())
        m_presetPreviewCanvasView->canvasZoomSizeToFit();
}

// --- Choosing ------------------------------------------------------------------------------------

void PresetsLabSheet::setCurrentlySelectedPresetForce(const std::shared_ptr<MNStylePreset>& preset, bool force)
{
    // Compares by identity. Clicking the chosen preset again therefore keeps the preview and the
    // colours changed in it, while a forced call builds the preview anew.
    if (preset == m_currentlySelectedPreset && !force)
        return;
    // Stored before the two updates, since both read the member and not the argument.
    m_currentlySelectedPreset = preset;
    updatePresetSelection();
    updateCanvasViewForPreview();
    if (m_applyButton)
        m_applyButton->setEnabled(preset != nullptr);
    // With no preset this is false too, so the button is hidden when nothing is chosen.
    if (m_deleteUserPresetButton)
        m_deleteUserPresetButton->setVisible(preset && preset->isUserPreset());
}

// --- The grid ------------------------------------------------------------------------------------

void PresetsLabSheet::rebuildPresets()
{
    if (!m_presetsBrowserView)
        return;
    m_filterPresetCategories = MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory(m_objectsToApplyTo, false);
    // A category without an order counts as 0, and the stable sort keeps equal ones as they were
    // returned: orders 2, none, 0 become none, 0, 2.
    std::stable_sort(m_filterPresetCategories.begin(), m_filterPresetCategories.end(), [](const auto& a, const auto& b) {
        return a->sortingOrder.value_or(0) < b->sortingOrder.value_or(0);
    });
    // One dictionary serves all items created below, so each of them carries the first object as
    // the one to draw its preview from.
    const auto first = m_objectsToApplyTo.empty() ? nullptr : m_objectsToApplyTo.front();
    const platform::Value userInfo(
        platform::ValueDictionary{{"objectToPreview", platform::Value(std::static_pointer_cast<platform::Object>(first))}});
    ImageBrowserView::ItemList items;
    for (const auto& category : m_filterPresetCategories) {
        // A category without presets gets no heading either.
        if (category->filterPresets.empty())
            continue;
        auto heading = ImageBrowserGroupItem::create(category->localizedCategoryName.value_or(category->name));
        heading->setIdentifier("Heading " + category->categoryKey.value_or(category->name));
        items.push_back(heading);
        for (const auto& preset : category->filterPresets) {
            const std::string identifier = preset->fileIdentifier().value_or(std::string());
            // An item the view already has under this identifier is used again as it stands, with
            // its represented object and user info; only a new item is given them here.
            auto item = std::dynamic_pointer_cast<ImageBrowserItem>(m_presetsBrowserView->itemWithIdentifier(identifier));
            if (!item) {
                item = ImageBrowserItem::create(std::nullopt, identifier);
                item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
                item->setUserInfo(userInfo);
            }
            items.push_back(item);
        }
    }
    // The whole list is replaced at once. The selection is not restored here: both callers go on
    // to setCurrentlySelectedPresetForce, which sets it.
    m_presetsBrowserView->setItems(std::move(items));
}

// Finds the item by the preset it represents, not by its position, so it works after any rebuild.
// With no preset, or none found in the grid, the selection is emptied.
void PresetsLabSheet::updatePresetSelection()
{
    if (!m_presetsBrowserView)
        return;
    const auto item = m_currentlySelectedPreset
                          ? m_presetsBrowserView->itemWithRepresentedObject(
                                platform::Value(std::static_pointer_cast<platform::Object>(m_currentlySelectedPreset)))
                          : nullptr;
    m_presetsBrowserView->setSelectedItems(item ? ImageBrowserView::ItemList{item} : ImageBrowserView::ItemList{});
}

void PresetsLabSheet::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                             ImageBrowserItemView&)
{
    // An item that yields no preset leaves the selection unchanged, so a click never clears it.
    if (const auto preset = item ? item->representedObject().objectAs<MNStylePreset>() : nullptr)
        setCurrentlySelectedPreset(preset);
}

// The grid's workers call this, so it uses only its arguments and touches no member of the sheet;
// keep it that way, as nothing here locks.
platform::Image PresetsLabSheet::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // The rule of the presets panel, on the first object at its own size.
    return StylePresetsContentView::previewForCellOfImageBrowserView(view, item, backingScaleFactor);
}

// --- The preview -----------------------------------------------------------------------------------

void PresetsLabSheet::initCanvasViewForPreview()
{
    QWidget* container = m_presetPreviewCanvasViewContainerView;
    // The view is created once and stays through all changes of preset; only its document is
    // exchanged.
    if (!container || m_presetPreviewCanvasView)
        return;
    // At least 1 x 1, so the view is never created with an empty size, whatever the container
    // measures at this point.
    m_presetPreviewCanvasView =
        MNDocumentCanvasView::create(platform::Size(std::max(1, container->width()), std::max(1, container->height())));
    m_presetPreviewCanvasView->setIsUserEditable(false);
    m_presetPreviewCanvasView->setIsUserZoomable(false);
    m_presetPreviewCanvasViewWidget = new MNDocumentCanvasViewWidget(m_presetPreviewCanvasView, container);
    m_presetPreviewCanvasViewWidget->setObjectName("presetPreviewCanvasView");
    m_presetPreviewCanvasViewWidget->setGeometry(container->rect());
    m_presetPreviewCanvasViewWidget->show();
}

// Takes the preview apart from the outside in. The strip was given both the canvas and the canvas
// view, so it goes first, its delegate cleared so that its removal cannot call back into the
// layout. The view then lets go of the document before the document is torn down, and the
// references are dropped last. Each step is skipped if its part is absent, so the method can be
// called at any time.
void PresetsLabSheet::removePreviewDocument()
{
    if (m_objectsContainerForPreviewColorAdjustView) {
        m_objectsContainerForPreviewColorAdjustView->setDelegate(nullptr);
        m_objectsContainerForPreviewColorAdjustView->willBeRemoved();
        delete m_objectsContainerForPreviewColorAdjustView.data();
    }
    if (m_presetPreviewCanvasView)
        m_presetPreviewCanvasView->setDocument(nullptr);
    if (m_documentForPreview)
        m_documentForPreview->teardown();
    m_documentForPreview.reset();
    m_objectsContainerForPreviewCanvasView.reset();
}

// The widget was built on the canvas view, so it is deleted before the reference to the view is
// dropped.
void PresetsLabSheet::teardownCanvasViewForPreview()
{
    removePreviewDocument();
    delete m_presetPreviewCanvasViewWidget.data();
    m_presetPreviewCanvasView.reset();
    delete m_presetPreviewCanvasViewPlaceholder.data();
}

void PresetsLabSheet::showPlaceholder()
{
    // A placeholder already on show stays as it is. Deleting it elsewhere turns the QPointer null,
    // so the next call makes a new one.
    if (m_presetPreviewCanvasViewPlaceholder || !m_presetPreviewCanvasViewContainerView)
        return;
    m_presetPreviewCanvasViewPlaceholder = PlaceholderView::displayPlaceholderInViewSuperviewWithMessage(
        m_presetPreviewCanvasViewContainerView,
        appText("_PresetsLabSheet_NoPresetSelectedPlaceholder", "Choose a preset").toStdString());
    m_presetPreviewCanvasViewPlaceholder->setObjectName("presetPreviewCanvasViewPlaceholder");
    m_presetPreviewCanvasViewPlaceholder->show();
    m_presetPreviewCanvasViewPlaceholder->centerInBounds(m_presetPreviewCanvasViewContainerView->rect());
}

void PresetsLabSheet::updateCanvasViewForPreview()
{
    if (!m_presetPreviewCanvasViewContainerView)
        return;
    // The old preview goes whole: a new choice starts from a fresh copy.
    removePreviewDocument();

    const auto first = m_objectsToApplyTo.empty() ? nullptr : m_objectsToApplyTo.front();
    // A copy needs both a chosen preset and an object; if either is missing, or the copying fails,
    // the placeholder takes the place of the preview.
    auto copy = m_currentlySelectedPreset && first ? platform::copyAs<MNBaseObject>(first) : nullptr;
    if (!copy) {
        showPlaceholder();
        layoutCanvasView();
        return;
    }
    delete m_presetPreviewCanvasViewPlaceholder.data();

    auto container = MNObjectsContainer::create();
    container->setShowRulers(false);
    container->setShowRulerGuides(false);
    container->addObject(copy);
    m_currentlySelectedPreset->applyToObject(copy);
    // Fitted only after the preset is applied, so the canvas is measured around the styled copy
    // and not around the object as it was before.
    container->sizeToFitWithBorderSpacingUseIntegralRectOfObjects(kPreviewBorderSpacing, true);
    m_objectsContainerForPreviewCanvasView = container;
    m_documentForPreview = MNDocument::configuredDocumentWithObjectsContainer(container);

    auto* strip = new ObjectsContainerColorsAdjustView(m_presetPreviewCanvasViewContainerView);
    strip->setObjectName("objectsContainerForPreviewColorAdjustView");
    // Height 0 is only a start; layoutCanvasView asks the strip for the height it needs at the
    // container's width.
    strip->initWithFrameAndObjectsContainerAndDocumentCanvasView(QRect(0, 0, m_presetPreviewCanvasViewContainerView->width(), 0),
                                                                container, m_presetPreviewCanvasView);
    strip->setTitle(appText("_PresetsLabSheet_ColorAdjustViewTitle", "Colours").toStdString());
    strip->setDrawsBottomSeparator(true);
    // Limits the strip to colours the copy uses, leaving out others the canvas may have, which
    // applyPreset would not carry over since it reads only the object.
    strip->setOnlyShowColorsReferencingObjects(MNBaseObjectList{copy});
    strip->setDelegate(this);
    strip->willBecomeVisible();
    strip->show();
    // Stored only now: if the strip reports a rebuild from willBecomeVisible, layoutCanvasView
    // still reads a null pointer and counts its height as 0. The call below then lays it out
    // properly.
    m_objectsContainerForPreviewColorAdjustView = strip;

    // Comes before the document is set, so the view has its final size when the zoom is fitted.
    // The fit inside layoutCanvasView is skipped here because the view has no document yet.
    layoutCanvasView();
    if (m_presetPreviewCanvasView) {
        m_presetPreviewCanvasView->setDocument(m_documentForPreview);
        m_presetPreviewCanvasView->canvasZoomSizeToFit();
    }
}

// A rebuilt strip may need another height, which moves the canvas below it.
void PresetsLabSheet::objectsContainerColorsAdjustViewDidRebuild(ObjectsContainerColorsAdjustView&)
{
    layoutCanvasView();
}

// --- Actions -------------------------------------------------------------------------------------

void PresetsLabSheet::applyPreset()
{
    // A reference to the member, which removePreviewDocument resets, so it must not be read after
    // closeSheet. Without a preview there is nothing to apply, and the sheet stays open.
    const auto& container = m_objectsContainerForPreviewCanvasView;
    if (!container || container->objects().empty())
        return;
    // What the preview shows, colour changes included, goes on every object.
    const auto preset =
        MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*container->objects().front(), true, true);
    // The undo manager comes from the canvas of the first object, and the one group opened in it
    // spans the whole loop: a preset given to three objects is undone in one step.
    const auto canvas = m_objectsToApplyTo.empty() ? nullptr : m_objectsToApplyTo.front()->objectsContainer();
    const auto undo = canvas ? canvas->undoManager() : nullptr;
    const std::string label = "PresetsLabSheet apply preset";
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, label);
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(
        undo, appText("_StylePresetsContentView_ApplyUndoName", "Apply Style Preset").toStdString());
    for (const auto& object : m_objectsToApplyTo)
        preset->applyToObject(object);
    // The group is closed with the label it was opened with, and before the sheet closes, so
    // nothing the closing does falls into the undo step.
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, label);
    closeSheet();
}

// Does nothing for a preset that is not the user's own, even though the button is hidden then. It
// updates neither the grid nor the selection itself; userFilterPresetsChanged does both when the
// change is announced.
void PresetsLabSheet::deleteSelectedPreset()
{
    if (m_currentlySelectedPreset && m_currentlySelectedPreset->isUserPreset())
        MNStylePreset::deleteUserPreset(*m_currentlySelectedPreset);
}
