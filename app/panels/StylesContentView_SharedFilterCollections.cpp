// The shared-style pop-up of the styles panel: which shared style the selection uses, attaching
// the selection to one, detaching it (with a question when that would change how objects look),
// and making a shared style from one object's private style.

#include "app/panels/StylesContentView.h"

#include "app/panels/PanelImages.h"
#include "app/panels/StylesContentViewModelObserver.h"
#include "app/panels/StylesContentViewSharedFilterCollectionPopUpButton.h"
#include "app/inspector/ApplicationAlert.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

using PopUp = StylesContentViewSharedFilterCollectionPopUpButton;
using Kind = PopUp::Item::Kind;

// Long enough to gather a burst of style changes into one redraw; see
// filterCollectionHasBeenChanged.
constexpr double kImageUpdateDelay = 0.05;
constexpr int kItemImageSize = 16;

std::string localizedCore(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// A null object or one without a style counts as not shared. With withFilters set, a shared style
// that has no filters does not count either, since giving it up changes no look.
bool usesSharedStyle(const std::shared_ptr<MNBaseObject>& object, bool withFilters)
{
    const auto& style = object ? object->filterCollection() : nullptr;
    return style && style->isSharedFilterCollection() && (!withFilters || !style->filters().empty());
}

} // namespace

// Rebuilds the pop-up from the selection in a fixed order: collect the styles, replace the items,
// choose one, give it an image, then observe its style. The choice must follow setItems because
// indexes refer to the new list, separators included.
void StylesContentView::updateSharedFilterCollectionPopupButton()
{
    if (!hasSharedFilterCollectionSelection() || !m_sharedFilterCollectionPopupButton || m_tornDown)
        return;
    // With no objects to work on, the whole bar is hidden and its old items are left as they are.
    if (objectsToUseForFilters().empty()) {
        m_sharedFilterCollectionBackgroundView->hide();
        return;
    }
    const MNBaseObjectList selected = selectedObjects();
    std::shared_ptr<MNFilterCollection> current;
    bool several = false;
    bool anyShared = false;
    if (selected.size() == 1) {
        current = selected.front() ? selected.front()->filterCollection() : nullptr;
    } else {
        std::vector<std::shared_ptr<MNFilterCollection>> styles;
        // Collects distinct styles by identity and passes over objects that have none. Two objects
        // sharing S plus one without a style therefore give the single style S, which is shown as
        // current.
        for (const auto& object : selected)
            if (object && object->filterCollection() &&
                std::find(styles.begin(), styles.end(), object->filterCollection()) == styles.end())
                styles.push_back(object->filterCollection());
        several = styles.size() > 1;
        if (styles.size() == 1)
            current = styles.front();
        anyShared = std::any_of(styles.begin(), styles.end(), [](const auto& s) { return s->isSharedFilterCollection(); });
    }

    std::vector<std::pair<QString, PopUp::Item>> items;
    items.emplace_back(QString::fromStdString(localizedCore("_MNFilterCollection_NoSharedFilterCollection")),
                       PopUp::Item{Kind::NoSharedFilterCollection, nullptr});
    // Needs different styles with at least one shared among them. Objects with S and a private P
    // get this item; two private styles do not, and fall back to the item for no shared style.
    if (anyShared && several)
        items.emplace_back(QString::fromStdString(localizedCore("_MNFilterCollection_MultipleSharedFilterCollectionSelected")),
                           PopUp::Item{Kind::Multiple, nullptr});
    const auto shared = m_filterCollectionsContainer ? m_filterCollectionsContainer->sharedFilterCollections()
                                                     : MNFilterCollectionsContainer::CollectionList();
    if (!shared.empty()) {
        items.emplace_back(QString(), PopUp::Item{Kind::Separator, nullptr});
        for (const auto& style : shared)
            if (style)
                items.emplace_back(QString::fromStdString(style->displayName()), PopUp::Item{Kind::SharedFilterCollection, style});
    }
    // Offered for a private style that has filters; an empty one would leave nothing worth
    // sharing.
    if (current && !current->filters().empty() && !current->isSharedFilterCollection() && !several) {
        items.emplace_back(QString(), PopUp::Item{Kind::Separator, nullptr});
        items.emplace_back(QString::fromStdString(localizedCore("_MNFilterCollection_CopyAsSharedFilterCollection")),
                           PopUp::Item{Kind::CopyAsShared, nullptr});
    }
    m_sharedFilterCollectionPopupButton->setItems(items);
    m_sharedFilterCollectionBackgroundView->show();

    // Tries the style itself, then the item for several styles, then the one for none. A private
    // style is not in the list, so it gives -1 here and ends at the last choice, which is present
    // in every list built above.
    int selectedIndex = current ? m_sharedFilterCollectionPopupButton->indexOfFilterCollection(current.get()) : -1;
    if (selectedIndex < 0)
        selectedIndex = m_sharedFilterCollectionPopupButton->indexOfItemKind(Kind::Multiple);
    if (selectedIndex < 0)
        selectedIndex = m_sharedFilterCollectionPopupButton->indexOfItemKind(Kind::NoSharedFilterCollection);
    {
        // This choice mirrors the selection and is not a pick by the user, so the index change is
        // not announced.
        const QSignalBlocker blocker(m_sharedFilterCollectionPopupButton);
        m_sharedFilterCollectionPopupButton->setCurrentIndex(selectedIndex);
    }
    const PopUp::Item* chosen = m_sharedFilterCollectionPopupButton->itemAt(selectedIndex);
    if (chosen && !chosen->hasImage)
        updateImageForSharedFilterCollectionMenuItem(selectedIndex);

    // Leaves the old style before joining the new one, even if they are the same, so the observer
    // follows at most one style for the pop-up.
    if (m_observedFilterCollectionForPopUp)
        m_observedFilterCollectionForPopUp->removeDelegate(m_modelObserver);
    m_observedFilterCollectionForPopUp.reset();
    if (chosen && chosen->kind == Kind::SharedFilterCollection && chosen->filterCollection) {
        m_observedFilterCollectionForPopUp = chosen->filterCollection;
        m_observedFilterCollectionForPopUp->addDelegate(m_modelObserver);
    }
}

bool StylesContentView::currentSelectionUsesSharedStyle(bool withFilters) const
{
    const MNBaseObjectList selected = selectedObjects();
    return std::any_of(selected.begin(), selected.end(), [withFilters](const auto& o) { return usesSharedStyle(o, withFilters); });
}

// Applies the picked item to the selected objects. All cases but the question end with a refresh,
// which also sets the pop-up back after a pick that does nothing, such as a separator.
void StylesContentView::sharedFilterCollectionPopupButtonChanged(int index)
{
    const MNBaseObjectList selected = selectedObjects();
    if (selected.empty() || !m_sharedFilterCollectionPopupButton)
        return;
    const PopUp::Item* item = m_sharedFilterCollectionPopupButton->itemAt(index);
    if (!item)
        return;
    switch (item->kind) {
    case Kind::SharedFilterCollection: {
        // item points into the button's own list, which a refresh replaces. This local pointer
        // keeps the style alive through the loop even if setting it leads to one.
        const auto style = item->filterCollection;
        for (const auto& object : selected)
            if (object)
                object->setFilterCollection(style);
        break;
    }
    case Kind::Multiple:
    case Kind::Separator:
        break;
    case Kind::CopyAsShared:
        copyAsSharedFilterCollection();
        break;
    case Kind::NoSharedFilterCollection: {
        if (!currentSelectionUsesSharedStyle(true)) {
            // Only empty shared styles: detaching changes no look, so nothing is asked.
            for (const auto& object : selected)
                if (usesSharedStyle(object, false))
                    object->setFilterCollection(MNFilterCollection::createForSingleObject(object->objectsContainer()));
            break;
        }
        AlertRequest request;
        request.messageText = localizedCore("_StylesContentView_CopyStylesFromSharedFilterCollectionTitle");
        request.informativeText = localizedCore("_StylesContentView_CopyStylesFromSharedFilterCollectionMessage");
        request.iconName = "StylesContentView_DetachSharedStyle";
        request.buttons = {localizedCore("_StylesContentView_CopyStylesFromSharedFilterCollectionAction"),
                           localizedCore("_StylesContentView_DoNotCopyStylesFromSharedFilterCollectionAction"),
                           localizedCore("_Common_Cancel")};
        request.window = window();
        QPointer<StylesContentView> self(this);
        // The objects are captured by value, so the answer applies to those selected when the
        // question was asked, even if the selection has changed since. The panel is held weakly
        // and may be gone by then; the objects are still updated.
        ApplicationAlert::runAlert(std::move(request), [self, selected](int answer) {
            if (answer == ApplicationAlert::kFirstButtonReturn) {
                // Private copies keep every object's look.
                for (const auto& object : selected)
                    if (object && object->filterCollection())
                        object->setFilterCollection(
                            std::static_pointer_cast<MNFilterCollection>(object->filterCollection()->copy()));
            } else if (answer == ApplicationAlert::kSecondButtonReturn) {
                // Here the objects get a new style instead of a copy, and those with a private
                // style are left alone. Any further answer matches neither branch and changes no
                // object.
                for (const auto& object : selected)
                    if (usesSharedStyle(object, false))
                        object->setFilterCollection(MNFilterCollection::createForSingleObject(object->objectsContainer()));
            }
            // Whatever was answered, the pop-up shows the objects' state again.
            if (self)
                self->updateSharedFilterCollectionPopupButton();
        });
        // Skips the refresh below, since the answer's handler does it once the outcome is known.
        return;
    }
    }
    updateSharedFilterCollectionPopupButton();
}

// Makes the shared style from one representative object and does not refresh the pop-up itself;
// sharedFilterCollectionPopupButtonChanged does that afterwards.
void StylesContentView::copyAsSharedFilterCollection()
{
    const auto object = representativeSelectedObject();
    if (!object || !m_filterCollectionsContainer)
        return;
    m_filterCollectionsContainer->makeNewSharedFilterCollectionFromObjectsFilterCollection(object);
}

// Draws the thumbnail of one shared style into its item, replacing any earlier one. An index out
// of range, such as -1 for no current item, and items of other kinds return early. So does a
// hidden button, leaving hasImage false so that a later call tries again.
void StylesContentView::updateImageForSharedFilterCollectionMenuItem(int index)
{
    if (!m_sharedFilterCollectionPopupButton)
        return;
    PopUp::Item* item = m_sharedFilterCollectionPopupButton->itemAt(index);
    if (!item || item->kind != Kind::SharedFilterCollection || !item->filterCollection)
        return;
    // Only in a shown window is there a scale to draw for.
    const double scale = m_sharedFilterCollectionPopupButton->devicePixelRatioF();
    if (!m_sharedFilterCollectionPopupButton->isVisible() || !(scale > 0))
        return;
    const platform::Image thumbnail = item->filterCollection->rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        float(scale), platform::Size(kItemImageSize, kItemImageSize), std::nullopt);
    QImage image = PanelImages::qImage(thumbnail);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(scale);
    // Shown at 16 x 16 points whatever the thumbnail's aspect.
    QPixmap pixmap(int(std::round(kItemImageSize * scale)), int(std::round(kItemImageSize * scale)));
    // Set before the painter opens, so that drawing is in points. At scale 2 the pixmap has 32 x
    // 32 pixels but is painted as 16 x 16.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image's width and height are in pixels, hence the division. At scale 2 a thumbnail
        // of 32 x 16 pixels measures 16 x 8 points and is drawn at (0, 4), centred with its aspect
        // kept.
        const QSizeF size(image.width() / scale, image.height() / scale);
        painter.drawImage(QRectF((kItemImageSize - size.width()) / 2, (kItemImageSize - size.height()) / 2, size.width(),
                                 size.height()),
                          image);
    }
    m_sharedFilterCollectionPopupButton->setItemIcon(index, QIcon(pixmap));
    // Stays set until setItems replaces the records, which makes the new items ask for images
    // again.
    item->hasImage = true;
}

void StylesContentView::updateImageForSelectedSharedFilterCollectionMenuItem()
{
    if (m_sharedFilterCollectionPopupButton)
        updateImageForSharedFilterCollectionMenuItem(m_sharedFilterCollectionPopupButton->currentIndex());
}

// Fills in a missing image only. To redraw one that is out of date, call
// updateImageForSelectedSharedFilterCollectionMenuItem, which does not look at hasImage.
void StylesContentView::updateSharedFilterCollectionPopupButtonSelectedItemImageIfNecessary()
{
    if (!m_sharedFilterCollectionPopupButton)
        return;
    const PopUp::Item* item = m_sharedFilterCollectionPopupButton->itemAt(m_sharedFilterCollectionPopupButton->currentIndex());
    if (item && !item->hasImage)
        updateImageForSelectedSharedFilterCollectionMenuItem();
}

void StylesContentView::sharedFilterCollectionPopupButtonMenuDidOpen()
{
    if (!m_sharedFilterCollectionPopupButton)
        return;
    // Redraws images that exist too, so the opened list shows the styles as they are now. Only the
    // chosen style is observed, and changes to the others would otherwise go unseen.
    for (int i = 0; i < m_sharedFilterCollectionPopupButton->count(); ++i)
        updateImageForSharedFilterCollectionMenuItem(i);
}

void StylesContentView::filterCollectionHasBeenChanged()
{
    if (m_tornDown)
        return;
    if (m_popUpImageTimer)
        m_popUpImageTimer->invalidate();
    QPointer<StylesContentView> self(this);
    // Does not repeat. The panel is held weakly because it may be destroyed before the timer
    // fires.
    m_popUpImageTimer = platform::RunLoop::main().scheduleTimer(kImageUpdateDelay, false, [self](platform::Timer&) {
        if (!self)
            return;
        // Forgets the spent timer, so the next change finds nothing to invalidate.
        self->m_popUpImageTimer.reset();
        self->updateImageForSelectedSharedFilterCollectionMenuItem();
    });
}
