/*
 * Shows a list of models or styles as child tile widgets and keeps one of them as the selection.
 * New objects go through rebuild(), which reuses tiles by object identity and then lays them out;
 * the same layout function also answers the size questions of a parent layout. A click travels
 * from the tile to the view, which moves the selection before the action runs. Tiles paint
 * themselves from the object they hold, with pictures from a cache shared by the whole process.
 */
#include "artpromptkit/MLContentGenerationSheetStyleSelectionView.h"

#include "core/ml/catalogue/MNMLModelManagerModel.h"

#include "platform/foundation/Bundle.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <map>
#include <mutex>
#include <string>

namespace {

using Object = MLContentGenerationSheetStyleObject;

// A picture of one of the bundles, decoded once; null when missing or undecodable.
QImage bundleImage(const std::string& name)
{
    // The map is not locked, so calls have to stay on the main thread.
    static std::map<std::string, QImage> cache;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    QImage image;
    // The first bundle whose file decodes wins; a file that is there but does not decode still
    // lets the next bundle try.
    for (const char* bundleName : {"artpromptkit", "core"}) {
        auto bundle = platform::Bundle::named(bundleName);
        const std::string path = bundle ? bundle->pathForImageResource(name, true) : std::string();
        if (!path.empty() && image.load(QString::fromStdString(path)))
            break;
        image = QImage();
    }
    // A failed lookup is stored as a null image too, so a missing picture is not searched for
    // again at each repaint.
    cache[name] = image;
    return image;
}

} // namespace

// --- Tile ------------------------------------------------------------------------------------

MLContentGenerationSheetStyleSelectionViewItemView::MLContentGenerationSheetStyleSelectionViewItemView(
    Object object, MLContentGenerationSheetStyleSelectionView* selectionView)
    : QWidget(selectionView), m_selectionView(selectionView), m_representedObject(std::move(object))
{
    setObjectName("MLContentGenerationSheetStyleSelectionViewItemView");
    // Only the model alternative can be waiting for a download; get_if gives null for a style. The
    // observer just schedules a repaint, and paintEvent() reads the download state afresh.
    if (const auto* model = std::get_if<std::shared_ptr<MNMLModelManagerModel>>(&m_representedObject); model && *model)
        m_downloadObserver = (*model)->addIsDownloadedObserver([this] { update(); });
    setToolTip(localizedDisplayName());
}

// The observer captures this tile and the model is shared, so the model may live on; without the
// removal it would call into a deleted widget.
MLContentGenerationSheetStyleSelectionViewItemView::~MLContentGenerationSheetStyleSelectionViewItemView()
{
    if (const auto* model = std::get_if<std::shared_ptr<MNMLModelManagerModel>>(&m_representedObject); model && *model)
        (*model)->removeIsDownloadedObserver(m_downloadObserver);
}

void MLContentGenerationSheetStyleSelectionViewItemView::setIsSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    update();
}

// One generic lambda serves both alternatives; a null pointer in either gives an empty name.
QString MLContentGenerationSheetStyleSelectionViewItemView::localizedDisplayName() const
{
    return std::visit([](const auto& object) { return object ? QString::fromStdString(object->localizedDisplayName()) : QString(); },
                      m_representedObject);
}

// An empty name and an undecodable picture both lead to the placeholder. The result is still null
// if the placeholder cannot be loaded, so the caller checks it.
QImage MLContentGenerationSheetStyleSelectionViewItemView::platformThumbnailImage(const Object& object)
{
    const std::string name =
        std::visit([](const auto& entry) { return entry ? entry->thumbnailImageName() : std::string(); }, object);
    QImage image = name.empty() ? QImage() : bundleImage(name);
    return image.isNull() ? bundleImage("MLThumbnails_Placeholder") : image;
}

void MLContentGenerationSheetStyleSelectionViewItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = width(), h = height();
    // The lowest 28 pixels are kept for the name. A tile of 82 by 110 leaves 82 by 82, and the
    // inset of 3 makes the picture 76 by 76.
    const QRectF r = QRectF(0, 0, w, h - 28).adjusted(3, 3, -3, -3);
    QPainterPath rounded;
    rounded.addRoundedRect(r, 8, 8);
    painter.save();
    // The clip rounds the picture's corners; restoring the painter afterwards keeps it from
    // cutting off the ring, badge and name.
    painter.setClipPath(rounded);
    const QImage thumbnail = platformThumbnailImage(m_representedObject);
    if (!thumbnail.isNull())
        painter.drawImage(r, thumbnail);
    painter.restore();
    if (m_isSelected) {
        QPainterPath ring;
        ring.addRoundedRect(r.adjusted(-1, -1, 1, 1), 8, 8);
        painter.save();
        // The pen is 8 wide and centred on the path, so clipping to the path leaves its inner 4
        // pixels: 1 outside the picture and 3 over its edge.
        painter.setClipPath(ring);
        painter.strokePath(ring, QPen(palette().color(QPalette::Highlight), 8));
        painter.restore();
    }
    // Cleared at each paint, so the flag never carries over from an earlier one.
    m_drewDownloadBadge = false;
    if (const auto* model = std::get_if<std::shared_ptr<MNMLModelManagerModel>>(&m_representedObject);
        model && *model && !(*model)->isDownloaded()) {
        const QImage badge = bundleImage("MLContentGenerationDownloadIcon");
        if (!badge.isNull()) {
            // A 16-pixel square, 2 pixels in from the picture's lower right corner: with the right
            // edge at 79 it spans 61 to 77.
            painter.drawImage(QRectF(r.right() - 2 - 16, r.bottom() - 2 - 16, 16, 16), badge);
            m_drewDownloadBadge = true;
        }
    }
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(QRectF(4, h - 28, w - 8, 28), localizedDisplayName(), option);
}

void MLContentGenerationSheetStyleSelectionViewItemView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    auto* view = m_selectionView;
    // A click on the selected tile ends here, so the action is not repeated for an unchanged
    // selection.
    if (!view || view->selectedItemView() == this)
        return;
    // The selection moves first, so the action can read the new object from the view it is given.
    view->setSelectedModelOrModelConfiguration(m_representedObject);
    if (view->action())
        view->action()(*view);
}

void MLContentGenerationSheetStyleSelectionViewItemView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from going on to the parent; without a menu action the default
    // handling applies.
    if (m_selectionView && m_selectionView->contextualMenuAction()) {
        m_selectionView->contextualMenuAction()(m_representedObject, *this);
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

// --- Selection view ------------------------------------------------------------------------

MLContentGenerationSheetStyleSelectionView::MLContentGenerationSheetStyleSelectionView(QWidget* parent) : QWidget(parent)
{
    setObjectName("MLContentGenerationSheetStyleSelectionView");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a parent layout that the height depends on the width, in line with
    // hasHeightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Identity: the same alternative holding the same pointer. The index is compared first because
// std::get would throw for the other alternative.
bool MLContentGenerationSheetStyleSelectionView::sameObject(const Object& a, const Object& b)
{
    return a.index() == b.index() && std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        return x == std::get<T>(b);
    }, a);
}

// Equality: the same pointer, or two objects that isEqual() accepts. A null matches only a null of
// the same alternative.
bool MLContentGenerationSheetStyleSelectionView::equalObjects(const Object& a, const Object& b)
{
    return a.index() == b.index() && std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const auto& y = std::get<T>(b);
        return x == y || (x && y && x->isEqual(y.get()));
    }, a);
}

void MLContentGenerationSheetStyleSelectionView::setModelsOrModelConfigurations(std::vector<Object> objects)
{
    // The sizes must match before std::equal, which reads as many elements from the second list as
    // the first has. If all are equal, the tiles go on holding the old instances, even when the
    // new ones are different objects.
    if (objects.size() == m_modelsOrModelConfigurations.size() &&
        std::equal(objects.begin(), objects.end(), m_modelsOrModelConfigurations.begin(), equalObjects))
        return;
    m_modelsOrModelConfigurations = std::move(objects);
    rebuild();
}

std::optional<MLContentGenerationSheetStyleSelectionView::Object> MLContentGenerationSheetStyleSelectionView::selectedModelOrModelConfiguration() const
{
    if (!m_selectedItemView)
        return std::nullopt;
    return m_selectedItemView->representedObject();
}

// Does not run the action, so a selection set from code stays silent. An object that has no tile
// clears the selection, just as an empty optional does.
void MLContentGenerationSheetStyleSelectionView::setSelectedModelOrModelConfiguration(const std::optional<Object>& object)
{
    ItemView* tile = object ? itemViewForRepresentedObject(*object, true) : nullptr;
    if (tile == m_selectedItemView)
        return;
    if (m_selectedItemView)
        m_selectedItemView->setIsSelected(false);
    m_selectedItemView = tile;
    if (tile)
        tile->setIsSelected(true);
}

MLContentGenerationSheetStyleSelectionView::ItemView* MLContentGenerationSheetStyleSelectionView::itemViewForRepresentedObject(
    const Object& object, bool allowMatchingByIdentifier) const
{
    // The first tile in display order that passes either test is returned.
    for (ItemView* tile : m_itemViews)
        if (sameObject(tile->representedObject(), object) ||
            (allowMatchingByIdentifier && equalObjects(tile->representedObject(), object)))
            return tile;
    return nullptr;
}

// Tiles are matched by identity, not equality, so an equal but different instance gets a new tile
// and does not inherit the selection.
void MLContentGenerationSheetStyleSelectionView::rebuild()
{
    std::vector<ItemView*> kept;
    for (const auto& object : m_modelsOrModelConfigurations) {
        ItemView* tile = nullptr;
        // A tile already kept is passed over, so an object listed twice gets two tiles.
        for (ItemView* candidate : m_itemViews)
            if (sameObject(candidate->representedObject(), object) && std::find(kept.begin(), kept.end(), candidate) == kept.end()) {
                tile = candidate;
                break;
            }
        if (!tile) {
            tile = new ItemView(object, this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            tile->show();
        }
        kept.push_back(tile);
    }
    for (ItemView* tile : m_itemViews)
        if (std::find(kept.begin(), kept.end(), tile) == kept.end()) {
            // Forgotten before the tile goes, so the selection cannot point at a deleted widget.
            if (tile == m_selectedItemView)
                m_selectedItemView = nullptr;
            tile->hide();
            // An action started by a tile's own mouse press may lead here, so the tile must
            // survive until control is back in the event loop; hiding it takes it off the screen
            // at once.
            tile->deleteLater();
        }
    // The tiles are now in the order of the objects, which the layout follows.
    m_itemViews = std::move(kept);
    layoutItemViews();
    updateGeometry();
}

void MLContentGenerationSheetStyleSelectionView::setItemSize(platform::Size size)
{
    m_itemSize = size;
    layoutItemViews();
    updateGeometry();
}

// Centring moves tiles sideways only, so the required height is unchanged and the parent layout
// need not be told.
void MLContentGenerationSheetStyleSelectionView::setCentered(bool centered)
{
    m_centered = centered;
    layoutItemViews();
}

// Runs the same layout as layoutItemViews() but without frames, so the answer matches the real
// rows and no widget moves.
std::int64_t MLContentGenerationSheetStyleSelectionView::requiredHeightForWidth(std::int64_t width) const
{
    const std::vector<platform::Size> sizes(m_itemViews.size(), m_itemSize);
    return MLContentGenerationSheetStyleSelectionLayout::layoutTiles(sizes, width, m_centered, width, nullptr);
}

void MLContentGenerationSheetStyleSelectionView::layoutItemViews()
{
    const std::vector<platform::Size> sizes(m_itemViews.size(), m_itemSize);
    std::vector<platform::Rect> frames;
    MLContentGenerationSheetStyleSelectionLayout::layoutTiles(sizes, width(), m_centered, width(), &frames);
    for (std::size_t i = 0; i < m_itemViews.size(); ++i) {
        const auto& f = frames[i];
        const QRect frame(int(f.origin.x), int(f.origin.y), int(f.size.width), int(f.size.height));
        // Tiles already in place are left alone, which avoids needless move and resize events.
        if (m_itemViews[i]->geometry() != frame)
            m_itemViews[i]->setGeometry(frame);
    }
}

QSize MLContentGenerationSheetStyleSelectionView::sizeHint() const
{
    // Suggests three tiles per row: 246 wide for the default size, and 330 high with seven tiles.
    const int w = int(m_itemSize.width * 3);
    return QSize(w, int(requiredHeightForWidth(w)));
}

void MLContentGenerationSheetStyleSelectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change how many tiles fit in a row.
    layoutItemViews();
}
