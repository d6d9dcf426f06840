/*
 * Fills a pop-up with the clipart categories and a grid with their clipart, and applies a clicked
 * outline to the object being edited. The category list is read once at construction and the rest
 * refers to it: pop-up tags are indexes into it, and grid items carry its clipart objects, which
 * the thumbnail drawing copies. Coming to the front or choosing a category rebuilds the grid,
 * which then marks the clipart whose file name the edited object holds. Teardown therefore stops
 * the grid before it drops the list.
 */
#include "app/panels/SelectClipartObjectToolsModeContentView.h"

#include "app/panels/ContainerView.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/compositor/MNCompositor.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLogging.h"
#include "core/model/MNPreferenceController.h"
#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

std::string coreString(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// A category picture is a template image: drawn in the text colour of the menu it sits in.
QIcon popUpIcon(const platform::Image& image, const QColor& tint)
{
    const platform::Size size = SelectClipartObjectToolsModeContentView::popUpIconSizeForImageSize(image.size());
    // Written as negated comparisons so that a NaN fails too. A very flat picture also ends here:
    // 1000 x 10 comes out as 18 x 0 and gets no icon.
    if (!(size.width >= 1) || !(size.height >= 1))
        return {};
    QImage picture = MNQtColor::qImage(image).scaled(int(size.width), int(size.height), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
    QPainter painter(&picture);
    // SourceIn keeps the picture's alpha and takes only the colour from the fill, so the shape
    // stays and its own colours go.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), tint);
    painter.end();
    return QIcon(QPixmap::fromImage(picture));
}

// The file name follows the outline through undo and redo, so that the browser marks the
// clipart the object shows; the object itself keeps the name out of its undo history.
void setTempFilePathWithUndo(MNPathClipartObject& clipart, const std::optional<std::string>& path)
{
    const std::optional<std::string> old = clipart.tempFilePath();
    if (old == path)
        return;
    // Undo runs this same function with the old name, which registers the newer one in turn, and
    // that gives redo. Leaving early on equal names keeps an empty step out of the history.
    if (const auto undo = clipart.undoManager())
        undo->registerUndo(clipart, [old](MNPathClipartObject& object) { setTempFilePathWithUndo(object, old); });
    clipart.setTempFilePath(path);
}

} // namespace

SelectClipartObjectToolsModeContentView::SelectClipartObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView),
      m_allClipartCategoryDictionaries(MNClipartManager::allAvailableClipartsAsMNObjects())
{
}

SelectClipartObjectToolsModeContentView::~SelectClipartObjectToolsModeContentView()
{
    // Covers a panel deleted without a teardown call; after an earlier one the flag skips this
    // class's part and only the base's runs again.
    SelectClipartObjectToolsModeContentView::teardown();
}

void SelectClipartObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        // Waits for the workers still drawing thumbnails, which read the category list.
        if (m_clipartSelectionImageBrowserView) {
            m_clipartSelectionImageBrowserView->teardown();
            m_clipartSelectionImageBrowserView->setDelegate(nullptr);
            m_clipartSelectionImageBrowserView = nullptr;
        }
        // Only the pointers are cleared here; the widgets belong to the Qt parents they were given
        // in createSubviews. The null pointers make later calls to the rebuild and selection
        // methods return early.
        m_clipartSelectionImageBrowserViewScrollView = nullptr;
        m_clipartCategoryPopupButton = nullptr;
        m_imageBrowserTopSeparator = nullptr;
        m_allClipartCategoryDictionaries.clear();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string SelectClipartObjectToolsModeContentView::displayName() const
{
    return coreString("_SelectClipartObjectToolsModeContentView_Title");
}

platform::Size SelectClipartObjectToolsModeContentView::popUpIconSizeForImageSize(platform::Size size)
{
    // Zero, negative or NaN sides give 0 x 0, which also keeps a zero divisor out of the lines
    // below.
    if (!(size.width > 0) || !(size.height > 0))
        return platform::Size(0, 0);
    if (size.width > size.height)
        return platform::Size(kPopUpIconSide, std::floor(size.height * kPopUpIconSide / size.width));
    // The shorter side is rounded down: 36 x 24 gives 18 x 12, 30 x 40 gives 13 x 18, and a square
    // takes this branch to 18 x 18.
    return platform::Size(std::floor(size.width * kPopUpIconSide / size.height), kPopUpIconSide);
}

void SelectClipartObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    QWidget* area = viewForSubviews();

    m_clipartSelectionImageBrowserViewScrollView = new QScrollArea(area);
    m_clipartSelectionImageBrowserViewScrollView->setObjectName("ClipartScrollView");
    m_clipartSelectionImageBrowserViewScrollView->setFrameShape(QFrame::NoFrame);
    m_clipartSelectionImageBrowserViewScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_clipartSelectionImageBrowserViewScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_clipartSelectionImageBrowserViewScrollView->setAutoFillBackground(false);
    m_clipartSelectionImageBrowserViewScrollView->viewport()->setAutoFillBackground(false);
    m_clipartSelectionImageBrowserView = new ImageBrowserView;
    m_clipartSelectionImageBrowserView->setObjectName("ClipartImageBrowserView");
    m_clipartSelectionImageBrowserView->setDelegate(this);
    m_clipartSelectionImageBrowserView->setInnerCellPadding(14);
    m_clipartSelectionImageBrowserView->setCellSize(platform::Size(96, 80));
    // The browser is made without a parent; from here the scroll area owns it and deletes it.
    m_clipartSelectionImageBrowserViewScrollView->setWidget(m_clipartSelectionImageBrowserView);
    m_clipartSelectionImageBrowserViewScrollView->show();

    m_imageBrowserTopSeparator = new QFrame(area);
    m_imageBrowserTopSeparator->setObjectName("ClipartSeparator");
    m_imageBrowserTopSeparator->setFrameShape(QFrame::HLine);
    m_imageBrowserTopSeparator->setFrameShadow(QFrame::Plain);
    m_imageBrowserTopSeparator->show();

    m_clipartCategoryPopupButton = new QComboBox(area);
    m_clipartCategoryPopupButton->setObjectName("ClipartCategoryPopUp");
    buildCategoryPopUp();
    // QComboBox sends activated only for a choice by the user, so restoring the remembered
    // category in buildCategoryPopUp neither writes the preference nor rebuilds the grid.
    QObject::connect(m_clipartCategoryPopupButton, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { categoryPopupChanged(); });
    m_clipartCategoryPopupButton->show();
    // A layout call that came before the pop-up existed returned without placing anything, so the
    // widgets get their first frames here.
    frameDidChange();
}

void SelectClipartObjectToolsModeContentView::buildCategoryPopUp()
{
    QComboBox* popUp = m_clipartCategoryPopupButton;
    // addItem stores its last argument under Qt::UserRole, which is kTagRole. This entry gets no
    // name key, and categoryPopupChanged takes the missing key as the sign to forget the
    // remembered category.
    popUp->addItem(QString::fromStdString(coreString("_SelectClipartObjectToolsModeContentView_AllCategory")),
                   kAllCategoriesTag);
    popUp->insertSeparator(1);
    struct Entry {
        std::string title;
        int tag;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < m_allClipartCategoryDictionaries.size(); ++i)
        entries.push_back({m_allClipartCategoryDictionaries[i].name, int(i)});
    // An entry keeps its index in the library list while the titles are sorted, so the tag still
    // finds its category. With Trees at 0 and Animals at 1 the menu shows Animals with tag 1, then
    // Trees with tag 0.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.title < b.title; });
    const QColor tint = popUp->palette().color(QPalette::Text);
    for (const Entry& entry : entries) {
        const MNClipartCategory& category = m_allClipartCategoryDictionaries[std::size_t(entry.tag)];
        const QIcon icon = category.thumbnail ? popUpIcon(*category.thumbnail, tint) : QIcon();
        popUp->addItem(icon, QString::fromStdString(entry.title), entry.tag);
        popUp->setItemData(popUp->count() - 1, QString::fromStdString(category.nameKey), kRepresentedObjectRole);
    }
    popUp->setIconSize(QSize(kPopUpIconSide, kPopUpIconSide));
    // Only a name key the library still has is taken; anything else starts on all categories.
    const auto remembered =
        MNPreferenceController::userDefaults().stringForKey(MondrelPreference_LastSelectedClipartCategory);
    if (!remembered)
        return;
    for (int i = 0; i < popUp->count(); ++i) {
        const QVariant key = popUp->itemData(i, kRepresentedObjectRole);
        // The first entry and the separator carry no key, so the isValid test passes over them.
        if (key.isValid() && key.toString().toStdString() == *remembered) {
            popUp->setCurrentIndex(i);
            return;
        }
    }
}

int SelectClipartObjectToolsModeContentView::selectedTag() const
{
    if (!m_clipartCategoryPopupButton)
        return kAllCategoriesTag;
    const QVariant tag = m_clipartCategoryPopupButton->currentData(kTagRole);
    return tag.isValid() ? tag.toInt() : kAllCategoriesTag;
}

void SelectClipartObjectToolsModeContentView::willAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::willAddAsFrontView();
    // The progress indicator covers the time until didAddAsFrontView has handed the browser its
    // items.
    if (m_clipartSelectionImageBrowserView)
        m_clipartSelectionImageBrowserView->showProgressIndicatorUntilRebuild(true);
}

void SelectClipartObjectToolsModeContentView::didAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::didAddAsFrontView();
    if (!m_clipartSelectionImageBrowserView)
        return;
    m_clipartSelectionImageBrowserView->enlargeCellSizeForCurrentWidthToFillWidth();
    rebuildClipartImageBrowserItems();
}

void SelectClipartObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_panelTornDown || !m_clipartCategoryPopupButton)
        return;
    const QRect r = rectForContentViews();
    // For a content rectangle of 300 x 350 at the origin the pop-up lies at 14, 5 with a size of
    // 272 x 23, the line at y 31, and the grid from y 32 with a height of 318. The max calls keep
    // a very small panel from asking for negative sizes.
    m_clipartCategoryPopupButton->setGeometry(r.x() + 14, r.y() + 5, std::max(0, r.width() - 28), 23);
    m_imageBrowserTopSeparator->setGeometry(r.x(), r.y() + 31, r.width(), 1);
    m_clipartSelectionImageBrowserViewScrollView->setGeometry(r.x(), r.y() + 32, r.width(), std::max(0, r.height() - 32));
}

void SelectClipartObjectToolsModeContentView::categoryPopupChanged()
{
    rebuildClipartImageBrowserItems();
    auto& defaults = MNPreferenceController::userDefaults();
    const QVariant key = m_clipartCategoryPopupButton
                             ? m_clipartCategoryPopupButton->currentData(kRepresentedObjectRole)
                             : QVariant();
    // What is stored is the name key and not the tag, because an index would point to another
    // category once the library's list changes.
    if (key.isValid())
        defaults.setStringForKey(key.toString().toStdString(), MondrelPreference_LastSelectedClipartCategory);
    else
        defaults.removeObjectForKey(MondrelPreference_LastSelectedClipartCategory);
}

void SelectClipartObjectToolsModeContentView::rebuildClipartImageBrowserItems()
{
    if (!m_clipartSelectionImageBrowserView || m_allClipartCategoryDictionaries.empty())
        return;
    const int tag = selectedTag();
    // These pointers lead into the member list, which must not change while the method runs. A tag
    // outside the list leaves this vector empty and the grid without items.
    std::vector<const MNClipartCategory*> shown;
    if (tag == kAllCategoriesTag) {
        for (const auto& category : m_allClipartCategoryDictionaries)
            shown.push_back(&category);
    } else if (tag >= 0 && std::size_t(tag) < m_allClipartCategoryDictionaries.size()) {
        shown.push_back(&m_allClipartCategoryDictionaries[std::size_t(tag)]);
    }
    ImageBrowserView& browser = *m_clipartSelectionImageBrowserView;
    ImageBrowserView::ItemList items;
    for (const MNClipartCategory* category : shown) {
        // Headings appear only when several categories are shown; a single one is already named by
        // the pop-up.
        if (shown.size() > 1) {
            auto group = std::dynamic_pointer_cast<ImageBrowserGroupItem>(browser.itemWithIdentifier(category->name));
            if (!group) {
                group = ImageBrowserGroupItem::create(category->name);
                group->setIdentifier(category->name);
            }
            items.push_back(group);
        }
        for (const auto& clipart : category->clipartPresets) {
            const std::string identifier = clipart->tempFilePath().value_or(std::string());
            // An item the browser already has under this file name is used again, so it stays the
            // same object across a rebuild; a new one is made only for clipart the browser does
            // not hold.
            auto item = std::dynamic_pointer_cast<ImageBrowserItem>(browser.itemWithIdentifier(identifier));
            if (!item) {
                item = ImageBrowserItem::create(std::nullopt, identifier);
                // The item carries the library's clipart itself, which the click handler and the
                // thumbnail drawing later take back out with objectAs.
                item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(clipart)));
            }
            items.push_back(item);
        }
    }
    browser.setItems(std::move(items));
    updateSelectionInClipartImageBrowserAndScrollToVisible(true);
}

void SelectClipartObjectToolsModeContentView::updateSelectionInClipartImageBrowserAndScrollToVisible(bool scroll)
{
    if (!m_clipartSelectionImageBrowserView)
        return;
    // When the edited object is something else, such as a generated pattern, the method leaves
    // before touching the selection. For a clipart object an unset or unknown file name clears it.
    const auto edited = std::dynamic_pointer_cast<MNPathClipartObject>(objectForSingleObjectToolsMode());
    if (!edited)
        return;
    // Compared as names only: the edited object's file path is never opened here.
    const auto path = edited->tempFilePath();
    const auto item = path ? m_clipartSelectionImageBrowserView->itemWithIdentifier(*path) : nullptr;
    if (!item) {
        m_clipartSelectionImageBrowserView->setSelectedItems({});
        return;
    }
    m_clipartSelectionImageBrowserView->setSelectedItems({item});
    if (scroll)
        m_clipartSelectionImageBrowserView->scrollItemToVisible(item.get());
}

void SelectClipartObjectToolsModeContentView::imageBrowserViewDidClickOnItemWithView(
    ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserItemView&)
{
    const auto chosen = item ? item->representedObject().objectAs<MNPathClipartObject>() : nullptr;
    if (!chosen)
        return;
    const std::optional<platform::Path> outline = chosen->pathRef();
    const auto modeObject = objectForSingleObjectToolsMode();
    if (const auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(modeObject)) {
        clipart->setPathRef(outline);
        setTempFilePathWithUndo(*clipart, chosen->tempFilePath());
    } else if (const auto pattern = std::dynamic_pointer_cast<MNClipartGeneratedPattern>(modeObject)) {
        pattern->setPathRef(outline);
    }
    // A host without a canvas (the preset window) takes the outline through its action.
    if (const auto* userData = containerView() ? containerView()->userDataForContentViews().asDictionary() : nullptr) {
        // Both keys must be present, the first holding a string and the second an object;
        // otherwise nothing is sent. This step comes in addition to the two cases above, not
        // instead of them.
        const auto selector = userData->find(kSelectorToSetClipartPathKey);
        const auto receiver = userData->find(kObjectToSetClipartPathKey);
        if (selector != userData->end() && receiver != userData->end())
            if (const auto* name = selector->second.asString())
                if (const auto target = receiver->second.asObject())
                    target->performAction(*name, platform::Value(std::static_pointer_cast<platform::Object>(
                                                     MNPathDescriptor::create(outline))));
    }
    // No scrolling here: the clicked item is already in view, and the grid should not move under
    // the pointer.
    updateSelectionInClipartImageBrowserAndScrollToVisible(false);
}

platform::Image SelectClipartObjectToolsModeContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    const auto clipart = item ? item->representedObject().objectAs<MNPathClipartObject>() : nullptr;
    if (!clipart)
        return {};
    // A clipart that fails to draw is logged and gives an empty image, so that a standard
    // exception does not leave the worker's call.
    try {
        // A copy of its own: several workers may draw the same library clipart, and its scale
        // is set for the drawing.
        const auto copy = platform::copyAs<MNPathClipartObject>(*clipart);
        // A file without an outline would draw as an empty square: the item stays without one.
        if (!copy || !copy->hasAnyContentToPreview())
            return {};
        copy->setScale(copy->startSize());
        const auto descriptor = MNCompositor::
            imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                copy, platform::Size(kMaximumThumbnailSide, kMaximumThumbnailSide), backingScaleFactor, false, true,
                std::nullopt);
        if (!descriptor)
            return {};
        platform::Image image = descriptor->createCGImageRef();
        descriptor->teardown();
        return image;
    } catch (const std::exception& failure) {
        MNLogging::logFromObjectTypeMessage("SelectClipartObjectToolsModeContentView", 0, failure.what());
        return {};
    }
}
