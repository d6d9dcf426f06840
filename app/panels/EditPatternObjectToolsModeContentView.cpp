/*
 * Fills a scrolled grid with the pattern presets and keeps its selection in step with the
 * adaptor's current pattern. The constructor fetches the presets and the adaptor and hands the
 * adaptor an import block; createSubviews builds the grid, and didAddAsFrontView gives it its
 * items. Clicks go out through the adaptor and imports through its completion, and the selection
 * is then read back from the adaptor. Teardown has to stop the grid before the presets are
 * released.
 */
#include "app/panels/EditPatternObjectToolsModeContentView.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/panels/PatternImageFileImport.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QPointer>
#include <QScrollArea>

#include <cstdint>

namespace {

// Falls back to the key itself when the bundle is missing.
std::string appString(const std::string& key)
{
    auto bundle = platform::Bundle::named("app");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Every kind the decoders read; the bytes decide, the name only narrows the dialog's list.
constexpr const char* kImagePatterns =
    "*.png *.jpg *.jpeg *.tif *.tiff *.heic *.heif *.gif *.webp *.PNG *.JPG *.JPEG *.TIF *.TIFF *.HEIC *.HEIF";

} // namespace

EditPatternObjectToolsModeContentView::EditPatternObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView)
{
    m_allPatternPresets = MNPattern::allPatternPresets();
    // The cast gives null when the panel's object is of another kind, so the uses below check for
    // that.
    m_adaptor = std::dynamic_pointer_cast<MNPatternSingleObjectToolsModeAdaptor>(objectForSingleObjectToolsMode());
    setupImportPattern();
}

EditPatternObjectToolsModeContentView::~EditPatternObjectToolsModeContentView()
{
    // Qualified because virtual dispatch in a destructor reaches no further than this class. After
    // an earlier teardown the flag skips this class's part, and only the base's runs again.
    EditPatternObjectToolsModeContentView::teardown();
}

void EditPatternObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        // The grid's workers may still be drawing presets: it waits for them as it lets go.
        if (m_patternPresetsImageBrowser) {
            // The delegate is cleared only after this wait, since a worker may still be asking it
            // for an image.
            m_patternPresetsImageBrowser->teardown();
            m_patternPresetsImageBrowser->setDelegate(nullptr);
            m_patternPresetsImageBrowser = nullptr;
        }
        m_patternPresetsImageBrowserScrollView = nullptr;
        m_allPatternPresets.clear();
        // The import asks this panel's window; once the panel is gone nothing may ask it.
        if (m_adaptor)
            m_adaptor->setImportImageAsPatternBlock(nullptr);
        m_adaptor.reset();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string EditPatternObjectToolsModeContentView::displayName() const
{
    return appString("_EditPatternObjectToolsModeContentView_Title");
}

void EditPatternObjectToolsModeContentView::setupImportPattern()
{
    if (!m_adaptor)
        return;
    // The adaptor may keep the block longer than the panel lives. The guarded pointer covers a
    // deleted panel, the flag one that is torn down but not yet deleted.
    QPointer<EditPatternObjectToolsModeContentView> panel(this);
    m_adaptor->setImportImageAsPatternBlock(
        [panel](const MNPatternSingleObjectToolsModeAdaptor::PatternCompletion& completion) {
            if (panel && !panel->m_panelTornDown)
                panel->importPatternWithCompletion(completion);
        });
}

// The completion is held by value, so a pattern is still handed on when the panel goes while the
// dialog is open; only the alert's parent and the selection update depend on the panel.
void EditPatternObjectToolsModeContentView::importPatternWithCompletion(
    const std::function<void(const std::shared_ptr<MNPattern>&)>& completion)
{
    QPointer<EditPatternObjectToolsModeContentView> panel(this);
    DocumentFileDialogs::runPlacementPanel(
        window(), DocumentFileDialogs::Kind::AddImage, appString("_EditPatternObjectToolsModeContentView_ImportTitle"),
        DocumentFileDialogs::nameFilter("_DocumentFileDialogs_Images", kImagePatterns), [panel, completion](std::optional<std::string> path) {
            if (!path)
                return;
            auto made = PatternImageFileImport::patternFromImageFile(*path);
            if (!made) {
                ApplicationAlert::runErrorAlert(made.error(), panel ? panel->window() : nullptr);
                return;
            }
            if (completion)
                completion(*made);
            // The selection is read after the completion has had its chance to change the current
            // pattern.
            if (panel && !panel->m_panelTornDown)
                panel->updateSelectionAndScrollToVisible(true);
        });
}

void EditPatternObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    m_patternPresetsImageBrowserScrollView = new QScrollArea(viewForSubviews());
    m_patternPresetsImageBrowserScrollView->setObjectName("PatternPresetsScrollView");
    m_patternPresetsImageBrowserScrollView->setFrameShape(QFrame::NoFrame);
    m_patternPresetsImageBrowserScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_patternPresetsImageBrowserScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_patternPresetsImageBrowserScrollView->setAutoFillBackground(false);
    m_patternPresetsImageBrowserScrollView->viewport()->setAutoFillBackground(false);
    // Made without a parent: setWidget hands it to the scroll area, which then owns and deletes
    // it.
    m_patternPresetsImageBrowser = new ImageBrowserView;
    m_patternPresetsImageBrowser->setObjectName("PatternPresetsImageBrowserView");
    m_patternPresetsImageBrowser->setCellSize(platform::Size(kCellSide, kCellSide));
    m_patternPresetsImageBrowser->setInnerCellPadding(kInnerCellPadding);
    m_patternPresetsImageBrowser->setDelegate(this);
    m_patternPresetsImageBrowserScrollView->setWidget(m_patternPresetsImageBrowser);
    m_patternPresetsImageBrowserScrollView->show();
    // Any earlier frame change found no scroll view to place, so it is placed now.
    frameDidChange();
}

void EditPatternObjectToolsModeContentView::willAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::willAddAsFrontView();
    // The progress indicator stands in until didAddAsFrontView supplies the items.
    if (m_patternPresetsImageBrowser)
        m_patternPresetsImageBrowser->showProgressIndicatorUntilRebuild(true);
}

void EditPatternObjectToolsModeContentView::didAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::didAddAsFrontView();
    if (!m_patternPresetsImageBrowser)
        return;
    // The cells take their final size first, so that the scroll to the selected one goes by the
    // final layout.
    m_patternPresetsImageBrowser->enlargeCellSizeForCurrentWidthToFillWidth();
    reloadPatterns();
    updateSelectionAndScrollToVisible(true);
}

void EditPatternObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_panelTornDown || !m_patternPresetsImageBrowserScrollView)
        return;
    m_patternPresetsImageBrowserScrollView->setGeometry(rectForContentViews());
}

void EditPatternObjectToolsModeContentView::reloadPatterns()
{
    if (!m_patternPresetsImageBrowser)
        return;
    ImageBrowserView::ItemList items;
    items.reserve(m_allPatternPresets.size());
    for (const auto& preset : m_allPatternPresets) {
        // The object's address names it while the panel holds it, whatever its file is called.
        auto item = ImageBrowserItem::create(std::nullopt, std::to_string(reinterpret_cast<std::intptr_t>(preset.get())));
        item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
        // Selection goes by this identifier, not by the address, so a current pattern that is a
        // different object with the same identifier still finds its cell.
        item->setUserInfo(platform::Value(preset->identifier()));
        items.push_back(std::move(item));
    }
    m_patternPresetsImageBrowser->setItems(std::move(items));
    updateSelectionAndScrollToVisible(false);
}

void EditPatternObjectToolsModeContentView::updateSelectionAndScrollToVisible(bool scroll)
{
    if (!m_patternPresetsImageBrowser)
        return;
    const auto current = m_adaptor ? m_adaptor->currentPattern() : nullptr;
    const auto item = current ? m_patternPresetsImageBrowser->itemWithUserInfoEquals(platform::Value(current->identifier()))
                              : nullptr;
    // No pattern, or one that is no preset, clears the selection instead of leaving the last
    // preset marked.
    if (!item) {
        m_patternPresetsImageBrowser->setSelectedItems({});
        return;
    }
    m_patternPresetsImageBrowser->setSelectedItems({item});
    if (scroll)
        m_patternPresetsImageBrowser->scrollItemToVisible(item.get());
}

void EditPatternObjectToolsModeContentView::imageBrowserViewDidClickOnItemWithView(
    ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserItemView&)
{
    if (const auto preset = item ? item->representedObject().objectAs<MNPattern>() : nullptr)
        if (m_adaptor)
            m_adaptor->setCurrentPattern(preset);
    // Read back from the adaptor, so a click that changed nothing restores the marking of the
    // pattern in use. There is no scroll, as the clicked cell is already in view.
    updateSelectionAndScrollToVisible(false);
}

platform::Image EditPatternObjectToolsModeContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, double)
{
    // Called from the grid's workers, so it reads only the item and its preset and leaves the
    // panel's members alone. An item without a preset gets an empty image.
    const auto preset = item ? item->representedObject().objectAs<MNPattern>() : nullptr;
    return preset ? preset->thumbnail() : platform::Image();
}
