/*
 * Keeps one view per item identifier and lays the views out in a left, a right and a centre group.
 * Changes to the item list go through rebuild, which runs delayedRebuild at once or restarts a
 * short timer that does. That pass creates views that are not there yet, numbers them in list
 * order, removes stale ones and ends in alignViews; a resize runs alignViews alone. All of them
 * share the identifier map, so identifiers have to be distinct within a bar.
 */
#include "app/panels/ButtonBar.h"

#include "app/panels/ButtonBarItemView.h"
#include "app/color/PanelAppearance.h"
#include "app/color/PanelBandedPainting.h"
#include "app/color/PanelGeometry.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Cuts toward zero, which keeps the running layout positions on whole points.
double trunc0(double value)
{
    return std::trunc(value);
}

// The smallest whole-point rectangle around a rectangle.
platform::Rect integral(double x, double y, double w, double h)
{
    // Both edges are rounded outward, not the width: x = 10.4 with width 20 spans 10 to 31, giving
    // width 21.
    const double left = std::floor(x), bottom = std::floor(y);
    const double right = std::ceil(x + w), top = std::ceil(y + h);
    return platform::Rect(left, bottom, right - left, top - bottom);
}

} // namespace

ButtonBar::ButtonBar(QWidget* parent) : QWidget(parent)
{
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(10);
    QObject::connect(&m_rebuildTimer, &QTimer::timeout, this, [this] { delayedRebuild(); });
}

ButtonBar::~ButtonBar()
{
    teardown();
}

void ButtonBar::setItemsAndDelayRebuild(const ButtonBarItemList& items, bool delay)
{
    // Items compare by pointer, so a list of the same objects counts as equal even if their fields
    // have changed; showing such changes takes a call to rebuild.
    if (items == m_items)
        return;
    m_items = items;
    rebuild(delay);
}

void ButtonBar::addItem(const std::shared_ptr<ButtonBarItem>& item)
{
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    m_items.push_back(item);
    rebuild(true);
}

void ButtonBar::removeItem(const std::shared_ptr<ButtonBarItem>& item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    rebuild(true);
}

void ButtonBar::rebuild(bool delay)
{
    // Drops a pass that is still waiting, so an immediate rebuild is not followed by a second one
    // for the same changes.
    m_rebuildTimer.stop();
    if (delay)
        m_rebuildTimer.start();
    else
        delayedRebuild();
}

void ButtonBar::delayedRebuild()
{
    ++m_rebuildCount;
    // The index is stored in the view because the map is sorted by identifier and does not keep
    // the list's order.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        findOrCreateViewForItem(m_items[i])->setOrder(std::int64_t(i));
    removeViewsForItemsNotContainedInItems(m_items);
    alignViews();
}

// The item must not be null, since its identifier is read without a check; the same holds for each
// entry of the item list.
ButtonBarItemView* ButtonBar::findViewForItem(const std::shared_ptr<ButtonBarItem>& item) const
{
    const auto found = m_itemIdentifierToItemViewMap.find(item->identifier());
    return found == m_itemIdentifierToItemViewMap.end() ? nullptr : found->second;
}

ButtonBarItemView* ButtonBar::findOrCreateViewForItem(const std::shared_ptr<ButtonBarItem>& item)
{
    if (auto* view = findViewForItem(item))
        return view;
    auto* view = new ButtonBarItemView(item, this);
    m_itemIdentifierToItemViewMap[item->identifier()] = view;
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
    return view;
}

void ButtonBar::removeView(ButtonBarItemView* view)
{
    if (!view)
        return;
    // Taken out of the map first, so no later layout pass can reach a view that has given up its
    // item.
    std::erase_if(m_itemIdentifierToItemViewMap, [view](const auto& entry) { return entry.second == view; });
    view->teardown();
    view->hide();
    // Deletion is deferred because an item's action, called from the view's own mouse handler, may
    // lead here.
    view->deleteLater();
}

void ButtonBar::removeViewsForItemsNotContainedInItems(const ButtonBarItemList& items)
{
    std::set<std::string> identifiers;
    for (const auto& item : items)
        identifiers.insert(item->identifier());
    // Collected first, since removeView erases from the map that is being walked.
    std::vector<ButtonBarItemView*> gone;
    for (const auto& [identifier, view] : m_itemIdentifierToItemViewMap)
        if (!identifiers.count(identifier))
            gone.push_back(view);
    for (auto* view : gone)
        removeView(view);
}

// Measures every group uncondensed, decides once for the whole bar whether to condense, then
// measures again and places left, right and centre. A view's width depends on its condensed flag,
// so the flag must be set before each measurement.
void ButtonBar::alignViews()
{
    const platform::Rect bounds(0, 0, width(), height());
    const double l = m_leftSideSpacing, r = m_rightSideSpacing, t = m_topSideSpacing, b = m_bottomSideSpacing;
    const double g = m_interButtonSpacing;
    const double H = trunc0(bounds.size.height - (t + b));

    std::vector<ButtonBarItemView*> views;
    for (const auto& [identifier, view] : m_itemIdentifierToItemViewMap)
        views.push_back(view);
    std::stable_sort(views.begin(), views.end(), [](auto* a, auto* c) { return a->order() < c->order(); });
    std::vector<ButtonBarItemView*> left, centre, right;
    for (auto* view : views) {
        switch (view->item()->alignment()) {
        case 0: left.push_back(view); break;
        case 1: centre.push_back(view); break;
        case 2: right.push_back(view); break;
        // A view with another alignment joins no group, so it takes no space in the totals below.
        default: view->hide(); break;
        }
    }

    // L and R include the side spacing and a gap after each item; C has gaps only between items.
    // With spacing 8, gap 12 and items of 30 and 40, L is 8 + 30 + 12 + 40 + 12 = 102, while the
    // same items in the centre give C = 82.
    double L = trunc0(l), R = trunc0(r), C = 0;
    // Without this reset, views condensed by the previous pass would measure too narrow and the
    // bar could wrongly decide that everything fits.
    for (auto* view : views)
        view->setShouldShowCondensed(false);
    for (auto* view : left)
        L = trunc0(L + trunc0(view->requiredWidthForHeight(H)) + g);
    for (auto* view : right)
        R = trunc0(R + trunc0(view->requiredWidthForHeight(H)) + g);
    for (auto* view : centre) {
        if (C > 0)
            C = trunc0(C + g);
        C = trunc0(view->requiredWidthForHeight(H)) + C;
    }
    const bool condensed = bounds.size.width < L + R + C;
    const double itemHeight = bounds.size.height - (b + t);
    // alignContent is called directly because setGeometry sends no resize event when the size
    // stays the same, although the condensed state may have changed.
    auto place = [&](ButtonBarItemView* view, const platform::Rect& frame) {
        view->setGeometry(flipRect(frame, bounds.size.height));
        view->show();
        view->alignContent();
    };

    double x = l;
    for (auto* view : left) {
        view->setShouldShowCondensed(condensed);
        const double w = trunc0(view->requiredWidthForHeight(H));
        x = trunc0(x);
        place(view, integral(bounds.origin.x + x, t, w, itemHeight));
        x = x + w + g;
    }
    x = r;
    for (auto* view : right) {
        view->setShouldShowCondensed(condensed);
        const double w = trunc0(view->requiredWidthForHeight(H));
        x = trunc0(x);
        // This group grows leftward, so its first item is the outermost: in a bar 300 wide with
        // spacing 8, an item of 40 starts at 252.
        place(view, integral(bounds.origin.x - (x + w) + bounds.size.width, t, w, itemHeight));
        x = x + w + g;
    }
    const auto half = std::int64_t(C) / 2;
    double c0 = trunc0(bounds.size.width * 0.5 - double(half));
    // The group is centred on the bar if it clears both sides, otherwise in the gap between them.
    // With width 400, L = 202, R = 20 and C = 82, the first try of 159 lies under the left group,
    // so it becomes (202 - 41) + 178 * 0.5 = 250.
    if (bounds.size.width - R < C + c0 || c0 < L)
        c0 = trunc0((L - double(half)) + (bounds.size.width - (L + R)) * 0.5);
    // In a gap narrower than the group the start could still fall left of L.
    x = std::max(L, c0);
    for (auto* view : centre) {
        view->setShouldShowCondensed(condensed);
        const double w = trunc0(view->requiredWidthForHeight(H));
        // x does not advance for a hidden view, so a narrower one later in the list can still take
        // the space. Ending exactly at the right group's limit counts as not fitting.
        if (bounds.size.width - R <= w + x) {
            view->hide();
            continue;
        }
        place(view, integral(x, t, w, itemHeight));
        x = trunc0(x + w + g);
    }
}

void ButtonBar::teardown()
{
    m_rebuildTimer.stop();
    // Walks a copy, as removeView erases from the map. From the destructor this runs while the
    // child views still exist, so custom widgets are handed back before Qt deletes the children.
    const auto views = m_itemIdentifierToItemViewMap;
    for (const auto& [identifier, view] : views)
        removeView(view);
    m_itemIdentifierToItemViewMap.clear();
    m_items.clear();
}

void ButtonBar::resizeEvent(QResizeEvent*)
{
    alignViews();
}

void ButtonBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // The views fade their content in an inactive window, so they need a repaint when
        // activation changes.
        for (const auto& [identifier, view] : m_itemIdentifierToItemViewMap)
            view->update();
        if (m_backgroundMode != 0)
            update();
    }
    QWidget::changeEvent(event);
}

void ButtonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    const QRectF bounds = rect();
    switch (m_backgroundMode) {
    case 1:
        painter.fillRect(bounds, PanelAppearance::opaqueBackgroundColor());
        break;
    case 2:
        painter.fillRect(bounds, PanelAppearance::opaqueBackgroundColorForControls(active));
        break;
    case 3: {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, PanelAppearance::emphasizedOpaqueBackgroundColor(active));
        gradient.setColorAt(1, PanelAppearance::opaqueBackgroundColorForControls(active));
        painter.fillRect(bounds, gradient);
        break;
    }
    default:
        break;
    }
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    // y-up 0.5 from the bottom edge is 0.5 above the widget's bottom row. The lines go in bands
    // of columns (see PanelBandedPainting).
    if (m_drawsBottomSeparator || m_drawsTopSeparator)
        PanelBandedPainting::drawClippedToBands(painter, rect(), Qt::Horizontal, [&] {
            // A line of width 1 centred on a half coordinate fills one row: at height 30 it lies
            // at 29.5 and covers row 29.
            if (m_drawsBottomSeparator)
                painter.drawLine(QPointF(0, bounds.height() - 0.5), QPointF(bounds.width(), bounds.height() - 0.5));
            if (m_drawsTopSeparator)
                painter.drawLine(QPointF(0, 0.5), QPointF(bounds.width(), 0.5));
        });
}
