/*
 * Keeps the name, user count and preview image of one row in step with the filter collection it is
 * given. An observer, registered as a delegate of the current collection, refreshes the texts at
 * once and puts the costlier preview off with a single-shot timer. A new text or image is
 * announced through the changed callback. Without a window scale nothing is drawn; a flag notes
 * the missed preview, and viewDidMoveToWindow turns it into a new delayed update.
 */
#include "app/panels/SharedFilterCollectionsContentViewSharedFilterCollectionCellView.h"

#include "app/panels/StylesContentViewModelObserver.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/model/MNFilterCollection.h"

#include <QTimer>

#include <cmath>

SharedFilterCollectionsContentViewSharedFilterCollectionCellView::SharedFilterCollectionsContentViewSharedFilterCollectionCellView(
    std::function<void()> changed, std::function<double()> scale, QObject* parent)
    : QObject(parent), m_changed(std::move(changed)), m_scale(std::move(scale)),
      m_observer(StylesContentViewModelObserver::create())
{
    m_observer->filterCollectionChanged = [this](MNFilterCollection&) {
        // A rename, like any other change, reaches delegates: the name follows at once.
        updateName();
        delayedUpdatePreview();
    };
    m_observer->usedObjectAdded = [this](MNFilterCollection&, MNBaseObject&) { updateCountTextField(); };
    m_observer->usedObjectRemoved = [this](MNFilterCollection&, MNBaseObject&) { updateCountTextField(); };
}

SharedFilterCollectionsContentViewSharedFilterCollectionCellView::~SharedFilterCollectionsContentViewSharedFilterCollectionCellView()
{
    // The handlers capture this cell by plain pointer and the observer is shared, so they are
    // cleared first: an observer that outlives the cell then has nothing left to call.
    m_observer->clearHandlers();
    if (m_filterCollection)
        m_filterCollection->removeDelegate(m_observer);
    // The pending timer is a child and goes with the cell.
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::setFilterCollection(
    const std::shared_ptr<MNFilterCollection>& collection)
{
    // The old picture goes at once, or the row would show the former collection's preview until
    // the timer fires.
    m_previewImage = QImage();
    // Leave the old collection before its pointer is overwritten; otherwise its changes would go
    // on updating this row.
    if (m_filterCollection)
        m_filterCollection->removeDelegate(m_observer);
    m_filterCollection = collection;
    if (m_filterCollection)
        m_filterCollection->addDelegate(m_observer);
    updateName();
    updateCountTextField();
    delayedUpdatePreview();
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::updateName()
{
    const QString name = m_filterCollection ? QString::fromStdString(m_filterCollection->displayName()) : QString();
    // The observer calls this for changes other than a rename too, so an equal name returns
    // without a repaint.
    if (name == m_nameText)
        return;
    m_nameText = name;
    if (m_changed)
        m_changed();
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::updateCountTextField()
{
    m_countText = m_filterCollection ? QString::fromStdString(m_filterCollection->usedInObjectsLocalizedCountString()) : QString();
    if (m_changed)
        m_changed();
}

bool SharedFilterCollectionsContentViewSharedFilterCollectionCellView::previewIsPending() const
{
    return m_delayedUpdatePreviewTimer && m_delayedUpdatePreviewTimer->isActive();
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::delayedUpdatePreview()
{
    if (!m_delayedUpdatePreviewTimer) {
        m_delayedUpdatePreviewTimer = new QTimer(this);
        m_delayedUpdatePreviewTimer->setSingleShot(true);
        connect(m_delayedUpdatePreviewTimer, &QTimer::timeout, this, [this] { updatePreview(); });
    }
    // A burst of changes restarts the one timer: one preview at its end.
    m_delayedUpdatePreviewTimer->start(int(std::lround(kPreviewDelaySeconds * 1000)));
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::updatePreview()
{
    // A direct call replaces a waiting one; stopping the timer avoids drawing the same state
    // twice.
    if (m_delayedUpdatePreviewTimer)
        m_delayedUpdatePreviewTimer->stop();
    const double scale = m_scale ? m_scale() : 0;
    if (scale <= 0) {
        m_needsUpdateWhenMovingToWindow = true;
        return;
    }
    if (!m_filterCollection)
        return;
    const double side = previewImageWidth();
    const platform::Image image = m_filterCollection->rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
        float(scale), platform::Size(side, side), std::nullopt);
    if (image.isNull())
        return; // the previous image stays
    QImage preview = MNQtColor::qImage(image);
    if (preview.isNull())
        return;
    // The ratio makes Qt measure the image in points: at scale 2, 140 pixels across take up 70.
    preview.setDevicePixelRatio(scale);
    m_previewImage = preview;
    ++m_previewsDrawn;
    if (m_changed)
        m_changed();
}

void SharedFilterCollectionsContentViewSharedFilterCollectionCellView::viewDidMoveToWindow()
{
    if (!m_needsUpdateWhenMovingToWindow)
        return;
    m_needsUpdateWhenMovingToWindow = false;
    delayedUpdatePreview();
}

SharedFilterCollectionsContentViewSharedFilterCollectionCellView::Layout
SharedFilterCollectionsContentViewSharedFilterCollectionCellView::layoutInBounds(const QRect& bounds, int nameHeight,
                                                                                int countHeight)
{
    const int side = int(previewImageWidth());
    Layout layout;
    layout.preview = QRect(bounds.x(), bounds.y() + 4, side, std::max(0, bounds.height() - 8));
    const int x = bounds.x() + side + 8;
    // QRect::right() is x + width - 1, hence the + 1. For bounds (0, 0, 200, 40) and label heights
    // 16 and 14, the texts start at x = 78 and are 122 wide; the name's top is (40 - 14 - 16) / 2
    // = 5 and the count's is 21.
    const int width = std::max(0, bounds.right() + 1 - x);
    // The name sits on the count; the pair is centred in the row.
    const int nameTop = bounds.y() + int(std::lround((bounds.height() - countHeight - nameHeight) / 2.0));
    layout.name = QRect(x, nameTop, width, nameHeight);
    layout.count = QRect(x, nameTop + nameHeight, width, countHeight);
    return layout;
}
