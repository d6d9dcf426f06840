/*
 * Shows the fonts as a searchable grid grouped by family and sets the clicked font on the edited
 * text. Rows come from the font catalogue, filtered by the search field; each becomes a cached
 * item, and worker threads draw the thumbnails through the preview renderer. The selection runs
 * the other way: the panel observes the text container's font and marks the matching item.
 * Catalogue and renderer have to be in place before the browser gets items, and teardown has to
 * stop the browser before those items are released.
 */
#include "app/panels/EditTextContainerFontObjectToolsModeContentView.h"

#include "app/panels/FontBrowserCatalogue.h"
#include "app/panels/FontPreviewRenderer.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/MNStylePreset.h"
#include "core/model/MNBaseObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"

#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace {

std::string coreString(const char* key)
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Point texts and text boxes are the objects with a text container.
std::shared_ptr<MNTextContainer> textContainerOfObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (const auto text = std::dynamic_pointer_cast<MNTextObject>(object))
        return text->textContainer();
    if (const auto box = std::dynamic_pointer_cast<MNTextBoxObject>(object))
        return box->textContainer();
    return nullptr;
}

QFrame* makeSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

EditTextContainerFontObjectToolsModeContentView::EditTextContainerFontObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView), m_fontObservationOwner(std::make_shared<int>(0))
{
    setClassName(kClassName);
    const auto adaptor =
        std::dynamic_pointer_cast<MNTextContainerFontSingleObjectsToolsModeAdaptor>(objectForSingleObjectToolsMode());
    // Without an adaptor there is no text container: the grid still lists fonts, but a click does
    // nothing and no item is marked.
    m_textContainer = adaptor ? adaptor->textContainer() : nullptr;
    std::shared_ptr<MNStylePreset> preset;
    if (m_textContainer)
        if (const auto delegate = m_textContainer->textContainerDelegate())
            preset = delegate->presetToUseWhenSelectingFontsForTextContainer(*m_textContainer);
    // The preset may be null here. The renderer is const and shared, so a worker can hold it by
    // its own reference while it draws.
    m_previewRenderer = std::make_shared<const FontPreviewRenderer>(preset);
    // The callback holds a bare this, so teardown must remove the observation before the panel
    // goes.
    if (m_textContainer)
        m_fontObservation = m_textContainer->addObserver(m_fontObservationOwner, "font", platform::ObservingOptions::None,
                                                         [this](const platform::ObservedChange&) {
                                                             updateSelectionInFontImageBrowserAndScrollToVisible(true);
                                                         });
}

EditTextContainerFontObjectToolsModeContentView::~EditTextContainerFontObjectToolsModeContentView()
{
    EditTextContainerFontObjectToolsModeContentView::teardown();
}

void EditTextContainerFontObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        // Taken off first, so that no font change reaches a grid that is being dismantled.
        if (m_textContainer)
            m_textContainer->removeObserver(m_fontObservation);
        m_fontObservationOwner.reset();
        if (m_browser) {
            // Waits for thumbnails being drawn: they read the renderer and the items.
            m_browser->teardown();
            m_browser->setDelegate(nullptr);
        }
        if (m_scrollView) {
            // The browser is the scroll view's widget and is deleted along with it, so it needs no
            // deletion of its own. deleteLater waits for the event loop, and hiding makes the view
            // vanish at once.
            m_scrollView->hide();
            m_scrollView->deleteLater();
        }
        for (QWidget* view : {static_cast<QWidget*>(m_searchField), static_cast<QWidget*>(m_topSeparator),
                              static_cast<QWidget*>(m_searchSeparator)})
            if (view) {
                view->hide();
                view->deleteLater();
            }
        // Cleared because the other methods take a null pointer as the sign that there are no
        // subviews.
        m_browser = nullptr;
        m_scrollView = nullptr;
        m_searchField = nullptr;
        m_topSeparator = nullptr;
        m_searchSeparator = nullptr;
        m_itemsByIdentifier.clear();
        m_textContainer.reset();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string EditTextContainerFontObjectToolsModeContentView::displayName() const
{
    return coreString("_EditTextContainerFontObjectToolsModeContentView_Title");
}

void EditTextContainerFontObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    QWidget* parent = viewForSubviews();
    m_topSeparator = makeSeparator(parent);
    m_searchSeparator = makeSeparator(parent);

    m_scrollView = new QScrollArea(parent);
    m_scrollView->setObjectName("FontSelectionImageBrowserViewScrollView");
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_browser = new ImageBrowserView;
    m_browser->setObjectName("FontSelectionImageBrowserView");
    m_browser->setCellSize(platform::Size(kCellWidth, kCellHeight));
    m_browser->setInnerCellPadding(kInnerCellPadding);
    m_browser->setDelegate(this);
    m_scrollView->setWidget(m_browser);

    m_searchField = new QLineEdit(parent);
    m_searchField->setObjectName("FontSelectionImageBrowserViewSearchField");
    m_searchField->setPlaceholderText(
        QString::fromStdString(coreString("_EditTextContainerFontObjectToolsModeContentView_SearchPlaceholder")));
    m_searchField->setClearButtonEnabled(true);
    QObject::connect(m_searchField, &QLineEdit::textChanged, this, [this] { searchFieldChanged(); });

    // Widgets added to a parent that is already visible stay hidden until they are shown.
    for (QWidget* view : {static_cast<QWidget*>(m_topSeparator), static_cast<QWidget*>(m_searchSeparator),
                          static_cast<QWidget*>(m_scrollView), static_cast<QWidget*>(m_searchField)})
        view->show();
    principalBackgroundColorDidChange();
    m_browser->showProgressIndicatorUntilRebuild(true);
    frameDidChange();
    // The first fill is put off until control is back in the event loop, so building the panel
    // does not wait for the catalogue. Should didAddAsFrontView come first, the flag makes this
    // call do nothing.
    QTimer::singleShot(0, this, [this] { showFirstTime(); });
}

void EditTextContainerFontObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_panelTornDown || !m_scrollView)
        return;
    // The bottom 32 belong to the search strip. In an area 400 high the grid ends at 368, the line
    // lies there, and the field runs from 373 to 395. With a property editor a further line on top
    // takes 1, and the grid is 367 high.
    const QRect r = rectForContentViews();
    const bool withEditor = propertyEditorView() != nullptr;
    if (withEditor) {
        m_topSeparator->setGeometry(r.x(), r.y(), r.width(), 1);
        m_topSeparator->show();
        m_scrollView->setGeometry(r.x(), r.y() + 1, r.width(), std::max(0, r.height() - 33));
    } else {
        m_topSeparator->hide();
        m_topSeparator->setGeometry(0, 0, 0, 0);
        m_scrollView->setGeometry(r.x(), r.y(), r.width(), std::max(0, r.height() - 32));
    }
    m_searchSeparator->setGeometry(r.x(), r.y() + r.height() - 32, r.width(), 1);
    // The field fills the right half less 8: at a width of 300 it goes from 150 to 292.
    const double half = r.width() / 2.0;
    m_searchField->setGeometry(int(std::lround(r.x() + half)), r.y() + r.height() - 27,
                               std::max(0, int(std::lround(half - 8))), 22);
}

void EditTextContainerFontObjectToolsModeContentView::principalBackgroundColorDidChange()
{
    BaseEditObjectToolsModeContainerContentView::principalBackgroundColorDidChange();
    // Before createSubviews there is no grid to adjust, which is why createSubviews calls this
    // method once the grid exists.
    if (!m_scrollView)
        return;
    // The grid shows the panel's own background through it.
    m_scrollView->setAutoFillBackground(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    if (m_browser)
        m_browser->setAutoFillBackground(false);
}

void EditTextContainerFontObjectToolsModeContentView::willAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::willAddAsFrontView();
    if (m_browser)
        m_browser->showProgressIndicatorUntilRebuild(true);
}

void EditTextContainerFontObjectToolsModeContentView::didAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::didAddAsFrontView();
    // Reset so that each arrival at the front fills the grid again, even if the timer from
    // createSubviews has already done so.
    m_hasBeenShown = false;
    showFirstTime();
}

void EditTextContainerFontObjectToolsModeContentView::showFirstTime()
{
    if (m_panelTornDown || m_hasBeenShown || !m_browser)
        return;
    m_hasBeenShown = true;
    rebuildFontImageBrowserItems();
    // Resizing the cells moves the rows, so the selected font is scrolled to once more afterwards,
    // though the rebuild has already done it.
    m_browser->enlargeCellSizeForCurrentWidthToFillWidth();
    updateSelectionInFontImageBrowserAndScrollToVisible(true);
}

void EditTextContainerFontObjectToolsModeContentView::searchFieldChanged()
{
    // Runs for every change of the text, the clear button included.
    rebuildFontImageBrowserItems();
}

std::shared_ptr<ImageBrowserBaseItem> EditTextContainerFontObjectToolsModeContentView::familyItem(const std::string& family,
                                                                                                const std::string& title)
{
    // Families and fonts share one cache; the prefix keeps a family from meeting a font of the
    // same name.
    const std::string identifier = kFamilyIdentifierPrefix + family;
    // A reference into the map: a missing key adds an empty entry, which is filled below, so later
    // searches get the same item again.
    auto& item = m_itemsByIdentifier[identifier];
    if (!item) {
        auto group = ImageBrowserGroupItem::create(title);
        group->setIdentifier(identifier);
        item = group;
    }
    return item;
}

std::shared_ptr<ImageBrowserBaseItem> EditTextContainerFontObjectToolsModeContentView::fontItem(const std::string& postScriptName,
                                                                                              const std::string& name)
{
    // The PostScript name serves as the key, as the item's identifier and as the name the
    // selection looks for.
    auto& item = m_itemsByIdentifier[postScriptName];
    if (!item) {
        auto font = ImageBrowserItem::create(name, postScriptName);
        // The font itself is found through the catalogue by this name.
        font->setRepresentedObject(platform::Value(postScriptName));
        item = font;
    }
    return item;
}

void EditTextContainerFontObjectToolsModeContentView::rebuildFontImageBrowserItems()
{
    if (m_panelTornDown || !m_browser)
        return;
    // Fetched on the first rebuild and then kept. It has to be set before setItems, because
    // thumbnail requests read it from the workers.
    if (!m_catalogue)
        m_catalogue = &FontBrowserCatalogue::shared(coreString("_EditTextContainerObjectToolsModeContentView_NormalFont"));
    const std::string search = m_searchField ? m_searchField->text().toStdString() : std::string();
    const auto rows = m_catalogue->rowsForSearch(search);
    ImageBrowserView::ItemList items;
    items.reserve(rows.size());
    // A row holds an index into the entries. A family header points at an entry as well and takes
    // only the family's names from it.
    for (const auto& row : rows) {
        const auto& entry = m_catalogue->entries()[row.entry];
        items.push_back(row.isFamilyHeader ? familyItem(entry.familyName, entry.cleanedFamilyName)
                                           : fontItem(entry.postScriptName, entry.itemName));
    }
    m_browser->setItems(std::move(items));
    // The new list may lack the current font, so the selection is worked out again; a search that
    // filters it out leaves nothing marked.
    updateSelectionInFontImageBrowserAndScrollToVisible(true);
}

void EditTextContainerFontObjectToolsModeContentView::updateSelectionInFontImageBrowserAndScrollToVisible(bool scrollToVisible)
{
    if (m_panelTornDown || !m_browser)
        return;
    const auto& font = m_textContainer ? m_textContainer->font() : std::nullopt;
    // The face the text is drawn with: a document's font name may be an alias of it.
    const auto item = font ? m_browser->itemWithIdentifier(font->facePostScriptName()) : nullptr;
    if (!item) {
        m_browser->setSelectedItems({});
        return;
    }
    m_browser->setSelectedItems({item});
    if (scrollToVisible)
        m_browser->scrollItemToVisible(item.get());
}

void EditTextContainerFontObjectToolsModeContentView::imageBrowserViewDidClickOnItemWithView(
    ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserItemView&)
{
    if (m_panelTornDown || !item || !item->identifier() || !m_textContainer || !m_catalogue)
        return;
    const auto* entry = m_catalogue->entryWithPostScriptName(*item->identifier());
    if (!entry)
        return;
    // A text without a font yet takes the size new text starts with.
    const double size = m_textContainer->font() ? m_textContainer->fontSize() : MNTextContainer::kDefaultFontSize;
    // withSize gives a font of its own, so the catalogue's entry keeps its size.
    const platform::Font font = entry->font.withSize(size);
    // The grid's marking is left to the font observation; nothing in this method updates it.
    m_textContainer->setFont(font);
    const auto selection = selectedObjects();
    if (selection.size() < 2)
        return;
    // The others take the same font, size included: with 24 in the edited text, a selected text of
    // 12 also becomes 24. The edited text is skipped, as it already has the font, and objects
    // without text are passed over.
    for (const auto& object : selection) {
        const auto other = textContainerOfObject(object);
        if (other && other != m_textContainer)
            other->setFont(font);
    }
}

platform::Image EditTextContainerFontObjectToolsModeContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Worker thread: only the catalogue and the renderer, neither of which changes, are read.
    const FontBrowserCatalogue* catalogue = m_catalogue;
    const auto renderer = m_previewRenderer;
    // Any missing piece gives an empty image, as does a name the catalogue does not know.
    if (!item || !item->identifier() || !catalogue || !renderer)
        return {};
    const auto* entry = catalogue->entryWithPostScriptName(*item->identifier());
    return entry ? renderer->renderPreview(entry->font, backingScaleFactor) : platform::Image();
}
