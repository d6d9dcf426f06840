/*
 * Shows the style presets valid for the selection as a grid of previews above a category bar, and
 * applies a clicked preset to the selected objects. Changes of selection, document, user presets
 * or content lead to updatePresets, which chooses the category, prepares a small object to preview
 * and sizes the grid. rebuild then empties the grid and schedules delayedRebuild, which fills it
 * with items. Each item carries its preset and the preview object, from which its image is drawn
 * when the grid asks. While the panel is hidden, an update is only noted in a flag that
 * willAddAsFrontView acts on.
 */
#include "app/panels/StylePresetsContentView.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/panels/ContainerView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/panels/StylePresetsContentViewPresetCategoryView.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/HVBaseSheet.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Names the pending request in the run loop; rebuild cancels and schedules under this same key, so
// the two must match.
constexpr const char* kDelayedRebuildSelector = "delayedRebuild";
constexpr double kRebuildDelay = 0.01;
constexpr double kPreviewSide = 100;

std::string coreText(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key);
}

std::string appText(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key);
}

bool startsWith(const std::optional<std::string>& text, std::string_view prefix)
{
    // False for a missing text. A text shorter than the prefix is also fine: substr from position
    // 0 cuts at the end and the comparison fails.
    return text && std::string_view(*text).substr(0, prefix.size()) == prefix;
}

// The text container of a point text or a text box; none for other objects.
std::shared_ptr<MNTextContainer> textContainerOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (const auto text = std::dynamic_pointer_cast<MNTextObject>(object))
        return text->textContainer();
    if (const auto box = std::dynamic_pointer_cast<MNTextBoxObject>(object))
        return box->textContainer();
    return nullptr;
}

// A rectangle with no container and so outside any canvas, 100 by 100, to preview presets on when
// the selected object itself is not used.
std::shared_ptr<MNRectObject> standAloneRectangle(std::int32_t edgeMode)
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    rect->setScale(platform::Size(kPreviewSide, kPreviewSide));
    rect->setEdgeMode(edgeMode);
    return rect;
}

} // namespace

void StylePresetsContentView::registerClass()
{
    registerContentViewClass(kClassName, [](ContainerView& container) -> BaseContainerContentView* {
        return new StylePresetsContentView(container);
    });
}

StylePresetsContentView::StylePresetsContentView(ContainerView& containerView) : BaseContainerContentView(containerView)
{
    // The notification centre may hold the callback longer than the panel lives; the QPointer
    // turns null when the panel is destroyed, so a late call does nothing.
    QPointer<StylePresetsContentView> self(this);
    m_userPresetsObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNStylePreset_UserFilterPresetsChangedNotification, nullptr, [self](const platform::Notification&) {
            if (self)
                self->selectedObjectsDidChange();
        });
}

StylePresetsContentView::~StylePresetsContentView()
{
    // The qualified name states what a destructor does anyway: no override of a derived class
    // runs. If teardown already ran, the flag skips the panel's own part and just the base class
    // is called again.
    StylePresetsContentView::teardown();
}

void StylePresetsContentView::teardown()
{
    if (!m_panelTornDown) {
        // Set before anything is released, so that updatePresets, delayedRebuild and
        // frameDidChange, should they be called from now on, leave the half-dismantled panel
        // alone.
        m_panelTornDown = true;
        platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
        m_userPresetsObserver.remove();
        observeSourceObject(nullptr);
        // Waits for the workers still drawing previews.
        if (m_presetsBrowserView) {
            // The order matters: drawing workers call back into this panel as the delegate, so the
            // grid finishes with them first and the delegate is cleared afterwards.
            m_presetsBrowserView->teardown();
            m_presetsBrowserView->setDelegate(nullptr);
            m_presetsBrowserView = nullptr;
        }
        if (m_presetCategoryView) {
            m_presetCategoryView->teardown();
            m_presetCategoryView = nullptr;
        }
        m_presetsBrowserScrollView = nullptr;
        m_filterPresetCategories.clear();
        m_currentFilterPresetCategory.reset();
        m_previouslySelectedFilterCategory.reset();
        m_objectToPreview.reset();
    }
    BaseContainerContentView::teardown();
}

std::string StylePresetsContentView::displayName() const
{
    return appText("_StylePresetsContentView_Title");
}

// --- Geometry --------------------------------------------------------------------------------------

StylePresetsContentView::GridGeometry StylePresetsContentView::gridGeometryForVisibleWidth(
    double visibleWidth, double aspectRatio, const std::optional<std::string>& categoryKey, bool previewIsLensFlare,
    bool previewIsText, bool previewHasPositiveRect)
{
    // Text is treated as square, and so is a ratio that is zero, negative or NaN; the negated
    // comparison catches NaN, which a plain <= 0 would let through to the divisions below.
    const double aspect = previewIsText || !(aspectRatio > 0) ? 1.0 : aspectRatio;
    const double v = visibleWidth;
    GridGeometry geometry;
    const bool forImages = startsWith(categoryKey, "Image");
    if (forImages || previewIsLensFlare)
        geometry.columns = 3;
    else
        geometry.columns = std::int64_t(std::ceil((v - 5) / (65 * aspect)));
    // At ratio 1 and width 265 the count is ceil(260 / 65) = 4. A narrow object such as ratio 0.25
    // would give 16 and is held to 7; a width of 5 or less would give 0 or a negative count and is
    // raised to 1, which keeps the division below valid.
    geometry.columns = std::clamp<std::int64_t>(geometry.columns, 1, 7);
    // A grid too narrow for one cell keeps its cells as they are.
    if (!(v > 5))
        return geometry;
    // The width is shared among the columns and each gives up 5: for 265 and 4 columns, 260 / 4 -
    // 5 = 60. If nothing is left, cellSize stays empty, which sizeGrid takes as leave the cells
    // alone.
    const double c = std::trunc(std::floor(v - 5) / double(geometry.columns) - 5);
    if (!(c > 0))
        return geometry;
    // Square cells for the cases where the preview does not take the object's shape;
    // previewOfPresetOnObject makes a matching choice between sample image, rectangle and object.
    if (forImages || categoryKey == "Backgrounds" || !previewHasPositiveRect) {
        geometry.cellSize = platform::Size(c, c);
        return geometry;
    }
    // Shrinks both sides when a cell is wider than half the width less 10. Width 265 at ratio 2
    // gives 2 columns and c = 125; half less 10 is 122.5, so g is 0.98 and the cell becomes 122 by
    // 61 after rounding down.
    const double g = v * 0.5 - 10 >= c ? 1.0 : (v * 0.5 - 10) / c;
    // The limits are applied after the scaling, so a very flat or tall object can end up with a
    // cell that no longer has its ratio: c = 32 at ratio 0.25 gives a height of 128, and any
    // smaller ratio stays at 128.
    geometry.cellSize = platform::Size(std::floor(std::max(c * g, 30.0)), std::floor(std::min(std::max(c / aspect * g, 24.0), 128.0)));
    return geometry;
}

// --- Subviews --------------------------------------------------------------------------------------

void StylePresetsContentView::createSubviews()
{
    QWidget* area = viewForSubviews();
    m_presetCategoryView =
        new StylePresetsContentViewPresetCategoryView(QRect(0, 0, area->width(), kCategoryBarHeight), *this, area);
    // Bar and grid start hidden; updatePresets shows them once there are categories and content to
    // preview.
    m_presetCategoryView->hide();

    m_presetsBrowserScrollView = new QScrollArea(area);
    m_presetsBrowserScrollView->setObjectName("StylePresetsScrollView");
    m_presetsBrowserScrollView->setFrameShape(QFrame::NoFrame);
    m_presetsBrowserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_presetsBrowserScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_presetsBrowserScrollView->setAutoFillBackground(false);
    m_presetsBrowserScrollView->viewport()->setAutoFillBackground(false);
    m_presetsBrowserView = new ImageBrowserView;
    m_presetsBrowserView->setObjectName("StylePresetsBrowserView");
    m_presetsBrowserView->setItemBackgroundMode(1);
    m_presetsBrowserView->setDelegate(this);
    // The scroll area takes ownership of the grid, which was created without a parent.
    m_presetsBrowserScrollView->setWidget(m_presetsBrowserView);
    m_presetsBrowserScrollView->hide();
    layoutSubviews();
}

void StylePresetsContentView::layoutSubviews()
{
    if (!m_presetCategoryView || !m_presetsBrowserScrollView)
        return;
    // The bar keeps its height at the bottom; the grid takes the rest above it.
    const QRect bounds = viewForSubviews()->rect();
    // QRect::bottom() is y + height - 1, so the + 1 puts the bar flush with the lower edge.
    m_presetCategoryView->setGeometry(bounds.x(), bounds.bottom() + 1 - kCategoryBarHeight, bounds.width(), kCategoryBarHeight);
    m_presetsBrowserScrollView->setGeometry(bounds.x(), bounds.y(), bounds.width(),
                                            std::max(0, bounds.height() - kCategoryBarHeight));
}

void StylePresetsContentView::frameDidChange()
{
    BaseContainerContentView::frameDidChange();
    layoutSubviews();
    // A hidden grid is not sized here, since updatePresets sizes it when it is shown.
    if (!m_panelTornDown && m_presetsBrowserScrollView && m_presetsBrowserScrollView->isVisible())
        sizeGrid();
}

// --- Hooks -----------------------------------------------------------------------------------------

void StylePresetsContentView::selectedObjectsDidChange()
{
    updatePresets();
}

void StylePresetsContentView::documentInContainerDidChange()
{
    updatePresets();
}

void StylePresetsContentView::userDidBeginChangingObjects()
{
    // Holds back the grid's search for missing images while the user is changing objects;
    // userDidEndChangingObjects asks for the check afterwards.
    if (m_presetsBrowserView)
        m_presetsBrowserView->suspendCheckForMissingImages();
}

void StylePresetsContentView::userDidEndChangingObjects()
{
    if (m_presetsBrowserView)
        m_presetsBrowserView->checkForMissingImages();
}

void StylePresetsContentView::willAddAsFrontView()
{
    BaseContainerContentView::willAddAsFrontView();
    if (m_needsToUpdateWhenBecomingVisible)
        updatePresets();
}

void StylePresetsContentView::willRemoveAsFrontView()
{
    BaseContainerContentView::willRemoveAsFrontView();
}

std::optional<std::string> StylePresetsContentView::placeholderString() const
{
    const auto view = documentCanvasView();
    const auto canvas = view ? view->activeObjectsContainer() : nullptr;
    // Having no preview object comes first: if the canvas has objects, the user is asked to select
    // one. The second text is for a selected object that has nothing to draw. An empty canvas
    // without a selection gets the base class's text.
    if (!m_objectToPreview && canvas && !canvas->objects().empty())
        return coreText("_StylePresetsContentView_SelectObjectPlaceholder");
    if (m_observedOriginalObject && !m_observedOriginalObject->hasAnyContentToPreview())
        return coreText("_StylePresetsContentView_ObjectHasNoContentToPreview");
    return BaseContainerContentView::placeholderString();
}

// --- Updating --------------------------------------------------------------------------------------

void StylePresetsContentView::observeSourceObject(const std::shared_ptr<MNBaseObject>& object)
{
    // The observation belongs to the former object, so it is removed there before the member is
    // pointed at the new one. Passing null just ends the observation.
    if (m_observedOriginalObject && m_contentObservation)
        m_observedOriginalObject->removeObserver(m_contentObservation);
    m_contentObservation = {};
    m_observedOriginalObject = object;
    // An object whose class lacks the property is still remembered above, as placeholderString,
    // updatePresets and the item identifiers read it; it is just not observed.
    if (!object || !object->objectClass().property("hasAnyContentToPreview"))
        return;
    QPointer<StylePresetsContentView> self(this);
    m_contentObservation = object->addObserver(m_observerLife, "hasAnyContentToPreview", platform::ObservingOptions::None,
                                               [self](const platform::ObservedChange&) {
                                                   if (self)
                                                       self->updatePresets();
                                               });
}

void StylePresetsContentView::prepareObjectToPreview()
{
    const auto source = representativeSelectedObject();
    observeSourceObject(source);
    // Reset to the state without a selection first, so the early return leaves no object, text
    // flag or ratio from the previous selection.
    m_objectToPreview.reset();
    m_previewIsText = false;
    m_aspectRatio = 1;
    if (!source)
        return;
    // Tested before the object's type, so that even a background or text counted as too complex is
    // replaced by the plain rectangle and is never copied.
    if (source->contentIsTooComplexToPreview()) {
        m_objectToPreview = standAloneRectangle(MNRectObject::EdgeModeRound);
    } else if (std::dynamic_pointer_cast<MNBackgroundObject>(source)) {
        m_objectToPreview = standAloneRectangle(MNRectObject::EdgeModeNone);
    } else if (const auto container = textContainerOf(source)) {
        auto letters = MNTextObject::create(nullptr, std::nullopt);
        letters->textContainer()->setFont(container->font());
        // Two letters in the object's own font stand for the whole text, whatever its length.
        letters->textContainer()->setTextUTF8("Aa");
        m_objectToPreview = letters;
        m_previewIsText = true;
    } else {
        // A copy, because the scaling below must not reach the object on the canvas.
        m_objectToPreview = platform::copyAs<MNBaseObject>(source);
    }
    if (!m_objectToPreview)
        return;
    const platform::Rect rect = m_objectToPreview->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const double w = rect.size.width, h = rect.size.height;
    // An object without extent keeps ratio 1 and is not scaled, which also avoids dividing by zero
    // below.
    m_aspectRatio = w > 0 && h > 0 ? w / h : 1;
    if (w > 0 && h > 0) {
        // The longer side becomes 100 and the ratio is kept: 400 by 200 has factor 0.25 and
        // becomes 100 by 50. The brush width is multiplied too, from 8 to 2, so that the stroke
        // keeps its weight relative to the shape.
        const double factor = kPreviewSide / std::max(w, h);
        m_objectToPreview->scaleByDelta(factor, factor);
        if (m_objectToPreview->supportsBrush())
            m_objectToPreview->setBrushWidth(float(m_objectToPreview->brushWidth() * factor));
    }
}

void StylePresetsContentView::updatePresets()
{
    if (m_panelTornDown)
        return;
    // Nothing is computed for a panel out of sight; the flag makes willAddAsFrontView catch up,
    // however many changes came in between.
    if (!isOrWillBeVisible()) {
        m_needsToUpdateWhenBecomingVisible = true;
        return;
    }
    // A spell without selection keeps the category remembered before it.
    if (m_currentFilterPresetCategory)
        m_previouslySelectedFilterCategory = m_currentFilterPresetCategory;

    const MNBaseObjectList selection = selectedObjects();
    if (selection.empty())
        m_filterPresetCategories.clear();
    else
        m_filterPresetCategories = MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory(selection, true);
    if (m_presetCategoryView) {
        m_presetCategoryView->setVisible(!m_filterPresetCategories.empty());
        m_presetCategoryView->filterPresetCategoriesDidChange();
    }

    std::shared_ptr<MNStylePresetCategory> chosen;
    // Matched by name and not by pointer, so the choice survives when the new list holds other
    // category objects. If the name is gone, the first category takes over.
    if (m_previouslySelectedFilterCategory)
        for (const auto& category : m_filterPresetCategories)
            if (category->name == m_previouslySelectedFilterCategory->name) {
                chosen = category;
                break;
            }
    if (!chosen && !m_filterPresetCategories.empty())
        chosen = m_filterPresetCategories.front();

    // Has to come before the placeholder and showGrid, as both depend on the observed object and
    // the first also on the preview object set here.
    prepareObjectToPreview();
    didChangeValueForKey("placeholderString");

    const bool showGrid = m_observedOriginalObject && m_observedOriginalObject->hasAnyContentToPreview() && chosen;
    if (m_presetsBrowserScrollView)
        m_presetsBrowserScrollView->setVisible(showGrid);
    // Sized for the category about to be shown.
    m_currentFilterPresetCategory = chosen;
    // Called directly because setCurrentFilterPresetCategory sizes the grid only if isVisible() is
    // true, and Qt reports false as long as a parent widget is hidden.
    if (showGrid)
        sizeGrid();
    // Also called with null: rebuild then empties the grid, so no presets of an earlier selection
    // stay in it.
    setCurrentFilterPresetCategory(chosen);
    m_needsToUpdateWhenBecomingVisible = false;
}

void StylePresetsContentView::sizeGrid()
{
    if (!m_presetsBrowserView || !m_presetsBrowserScrollView || !m_currentFilterPresetCategory)
        return;
    // The viewport's width leaves out a scroll bar that takes up space, so the columns fit in what
    // can be seen.
    const double visibleWidth = m_presetsBrowserScrollView->viewport()->width();
    const bool isFlare = std::dynamic_pointer_cast<MNLenseFlareObject>(m_objectToPreview) != nullptr;
    const bool positiveRect = m_objectToPreview && [this] {
        const platform::Rect rect = m_objectToPreview->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        return rect.size.width > 0 && rect.size.height > 0;
    }();
    const GridGeometry geometry = gridGeometryForVisibleWidth(visibleWidth, m_aspectRatio,
                                                              m_currentFilterPresetCategory->categoryKey, isFlare,
                                                              m_previewIsText, positiveRect);
    // The setters are called only for values that differ, so a resize that leads to the same cells
    // leaves the grid untouched.
    if (m_presetsBrowserView->cellSpacing() != std::int64_t(kCellSpacing))
        m_presetsBrowserView->setCellSpacing(std::int64_t(kCellSpacing));
    if (m_presetsBrowserView->innerCellPadding() != std::int64_t(kInnerCellPadding))
        m_presetsBrowserView->setInnerCellPadding(std::int64_t(kInnerCellPadding));
    if (geometry.cellSize) {
        const platform::Size current = m_presetsBrowserView->cellSize();
        if (current.width != geometry.cellSize->width || current.height != geometry.cellSize->height)
            m_presetsBrowserView->setCellSize(*geometry.cellSize);
    }
}

void StylePresetsContentView::setCurrentFilterPresetCategory(const std::shared_ptr<MNStylePresetCategory>& category)
{
    m_currentFilterPresetCategory = category;
    if (m_presetCategoryView)
        m_presetCategoryView->currentFilterPresetCategoryDidChange();
    if (m_presetsBrowserScrollView && m_presetsBrowserScrollView->isVisible())
        sizeGrid();
    rebuild();
}

// --- Rebuilding ------------------------------------------------------------------------------------

void StylePresetsContentView::rebuild()
{
    auto& loop = platform::RunLoop::main();
    // Cancelling before scheduling folds a run of calls into one fill, 0.01 s after the last of
    // them. Until then the grid is empty and shows no presets of the previous category.
    loop.cancelPerformRequest(this, kDelayedRebuildSelector);
    if (m_presetsBrowserView)
        m_presetsBrowserView->setItems({});
    QPointer<StylePresetsContentView> self(this);
    loop.performAfterDelay(this, kDelayedRebuildSelector, kRebuildDelay, [self] {
        if (self)
            self->delayedRebuild();
    });
}

std::string StylePresetsContentView::itemIdentifierForPreset(const MNStylePreset& preset) const
{
    const auto& source = m_observedOriginalObject;
    // Joins preset, source object and state of its content. For file identifier "a", serial number
    // 12 and magic number 3 the result is "a 12 3"; once the content number is 4, the identifier
    // is new and so is the item with its image. Without a source both numbers are 0.
    return preset.fileIdentifier().value_or(std::string()) + " " + std::to_string(source ? source->serialNumber() : 0) + " " +
           std::to_string(source ? source->contentIsDirtyMagicNumber() : 0);
}

void StylePresetsContentView::delayedRebuild()
{
    // The panel can be torn down between scheduling and this call.
    if (m_panelTornDown || !m_presetsBrowserView)
        return;
    ++m_delayedRebuildCount;
    ImageBrowserView::ItemList items;
    if (!m_currentFilterPresetCategory) {
        m_presetsBrowserView->setItems({});
        return;
    }
    const auto& presets = m_currentFilterPresetCategory->filterPresets;
    const auto group = std::dynamic_pointer_cast<MNGroupObject>(m_objectToPreview);
    // A group without members gives the presets nothing to be drawn on, so the grid stays empty.
    if (group && group->subObjects().empty()) {
        m_presetsBrowserView->setItems({});
        return;
    }
    // With a single category the headings are left out. For an empty list all_of is true without
    // calling the lambda, so front() is not reached.
    const bool oneCategory = std::all_of(presets.begin(), presets.end(), [&presets](const auto& preset) {
        return preset->categoryName() == presets.front()->categoryName();
    });
    const double backingScale = window() ? window()->devicePixelRatioF() : 1.0;
    // Shared by the items made in this pass. It holds its own reference to the preview object, so
    // an image requested later can still be drawn after the panel has moved on to another object.
    const platform::Value userInfo(platform::ValueDictionary{
        {"objectToPreview", platform::Value(std::static_pointer_cast<platform::Object>(m_objectToPreview))},
        {"backingScale", platform::Value(backingScale)}});
    std::optional<std::string> previousCategory;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const auto& preset = presets[i];
        // A heading goes in where the category differs from the preset before: categories A, A, B
        // give heading A, two items, heading B, one item. Presets of one category must therefore
        // be adjacent to share a heading.
        if (!oneCategory && (i == 0 || preset->categoryName() != previousCategory)) {
            auto heading = ImageBrowserGroupItem::create(preset->localizedCategoryName());
            heading->setIdentifier("Heading " + preset->categoryName().value_or(std::string()));
            items.push_back(heading);
        }
        previousCategory = preset->categoryName();
        const std::string identifier = itemIdentifierForPreset(*preset);
        // An item the grid still knows by this identifier is used again as it is, including the
        // user info it was made with.
        auto item = std::dynamic_pointer_cast<ImageBrowserItem>(m_presetsBrowserView->itemWithIdentifier(identifier));
        if (!item) {
            item = ImageBrowserItem::create(std::nullopt, identifier);
            item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
            item->setUserInfo(userInfo);
        }
        items.push_back(item);
    }
    m_presetsBrowserView->setItems(std::move(items));
}

// --- The grid's delegate ---------------------------------------------------------------------------

platform::Image StylePresetsContentView::previewOfPresetOnObject(const MNStylePreset& preset,
                                                                 const std::shared_ptr<MNBaseObject>& object,
                                                                 platform::Size maximumSize, double backingScaleFactor)
{
    if (!object)
        return {};
    // Each drawing works on its own copy, since the items share one preview object and the two
    // settings below would otherwise change it for all of them.
    auto copy = platform::copyAs<MNBaseObject>(object);
    if (!copy)
        return {};
    // A faint or disabled layer would give previews that are hard to see or blank, so the copy is
    // made opaque and enabled.
    copy->setOpacity(1);
    copy->setEnabled(true);
    const auto& category = preset.categoryName();
    if (startsWith(category, "Image"))
        return preset.sampleImageThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(backingScaleFactor, maximumSize,
                                                                                      std::nullopt);
    // A preset without a category passes this test as well, so it is drawn on the object if that
    // has a valid mask and on a rectangle if not.
    if (category != "Backgrounds" && copy->hasValidMaskRect())
        return preset.thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(copy, backingScaleFactor, maximumSize,
                                                                                      std::nullopt);
    return preset.rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(backingScaleFactor, maximumSize, std::nullopt);
}

platform::Image StylePresetsContentView::previewForCellOfImageBrowserView(const ImageBrowserView& view,
                                                                         const std::shared_ptr<ImageBrowserItem>& item,
                                                                         double backingScaleFactor)
{
    const auto preset = item ? item->representedObject().objectAs<MNStylePreset>() : nullptr;
    const auto* info = item ? item->userInfo().asDictionary() : nullptr;
    if (!preset || !info)
        return {};
    const auto found = info->find("objectToPreview");
    const auto object = found == info->end() ? nullptr : found->second.objectAs<MNBaseObject>();
    // The padding counts on both sides: a cell 60 wide with padding 3 leaves 54 for the image.
    const double padding = double(view.innerCellPadding());
    const platform::Size cell = view.cellSize();
    // Previews can be drawn on worker threads, where an escaping exception would end the program.
    // A preset that fails is logged and gets a null image; the others are not affected.
    try {
        return previewOfPresetOnObject(*preset, object,
                                       platform::Size(cell.width - 2 * padding, cell.height - 2 * padding), backingScaleFactor);
    } catch (const std::exception& failure) {
        MNLogging::logFromObjectTypeMessage("StylePresetsContentView", 0, failure.what());
        return {};
    }
}

platform::Image StylePresetsContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    return previewForCellOfImageBrowserView(view, item, backingScaleFactor);
}

void StylePresetsContentView::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&,
                                                                     const std::shared_ptr<ImageBrowserItem>& item,
                                                                     ImageBrowserItemView&)
{
    // Read at the time of the click, so the preset goes to what is selected now and not to the
    // object the previews were made from.
    const MNBaseObjectList selection = selectedObjects();
    if (selection.empty()) {
        ApplicationAlert::runAlert(AlertRequest{appText("_PresetView_SelectALayerMessage"),
                                                appText("_PresetView_SelectALayerInformative"),
                                                {coreText("_Common_OK")},
                                                window(),
                                                {}});
        return;
    }
    const auto preset = item ? item->representedObject().objectAs<MNStylePreset>() : nullptr;
    if (!preset)
        return;
    // The undo manager comes from the first selected object's container and serves the whole
    // selection.
    const auto canvas = selection.front()->objectsContainer();
    const auto undo = canvas ? canvas->undoManager() : nullptr;
    const std::string label = "StylePresetsContentView apply preset";
    // The group spans the loop, so undoing once takes the preset back from all selected objects.
    // Beginning and end are given the same label.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undo, label);
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undo, appText("_StylePresetsContentView_ApplyUndoName"));
    for (const auto& object : selection)
        preset->applyToObject(object);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undo, label);
}

QMenu* StylePresetsContentView::contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>& item,
                                                                          ImageBrowserView&)
{
    const auto preset = item ? item->representedObject().objectAs<MNStylePreset>() : nullptr;
    // Presets that are not the user's own get no menu, as deleting is its one entry.
    if (!preset || !preset->isUserPreset())
        return nullptr;
    // Created without a parent, so it belongs to whoever receives the pointer.
    auto* menu = new QMenu;
    QAction* remove = menu->addAction(QString::fromStdString(appText("_StylePresetsContentView_DeleteUserStylePreset")));
    remove->setObjectName("deleteUserPreset:");
    QPointer<StylePresetsContentView> self(this);
    // The action keeps the preset alive but holds the panel weakly. With the menu as context, the
    // connection ends when the menu is destroyed.
    QObject::connect(remove, &QAction::triggered, menu, [self, preset] {
        if (self)
            self->deleteUserPreset(preset);
    });
    return menu;
}

void StylePresetsContentView::deleteUserPreset(const std::shared_ptr<MNStylePreset>& preset)
{
    // The grid is not touched here; it is refreshed when the notification observed in the
    // constructor arrives.
    if (preset)
        MNStylePreset::deleteUserPreset(*preset);
}

void StylePresetsContentView::openPresetsLab()
{
    SheetRequest request;
    request.objects = selectedObjects();
    if (request.objects.empty())
        return;
    request.object = request.objects.front();
    request.documentCanvasView = documentCanvasView();
    // Null if no factory is registered for the sheet or the factory declines the request; then
    // nothing opens.
    if (auto sheet = SheetFactoryRegistry::makeSheetOfClass(SheetFactoryRegistry::kPresetsLabSheet, request))
        sheet->openAsSheetModalForWindow(window());
}
