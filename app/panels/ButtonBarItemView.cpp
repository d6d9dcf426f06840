/*
 * Shows one item as an icon, a title, a custom widget or a mix of them, and turns presses and
 * releases into the item's actions. The item's fields are read again at each measurement and
 * paint, so the view keeps no copy of them apart from the custom widget it has adopted. Measuring,
 * placing the widget and painting each decide whether the title shows, and these decisions must
 * agree or the content will not fit the measured width. teardown ends the link to the item; the
 * paint and mouse handlers then do nothing.
 */
#include "app/panels/ButtonBarItemView.h"

#include "app/color/PanelAppearance.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

ButtonBarItemView::ButtonBarItemView(std::shared_ptr<ButtonBarItem> item, QWidget* parent)
    : QWidget(parent), m_item(std::move(item))
{
    // The item must not be null. The watcher captures this view, so it has to be removed before
    // the view goes away; teardown does that.
    m_enabledWatcher = m_item->addEnabledWatcher([this] { update(); });
}

ButtonBarItemView::~ButtonBarItemView()
{
    teardown();
}

void ButtonBarItemView::teardown()
{
    // The bar tears a view down before deleting it and the destructor does so again; the second
    // call ends here.
    if (!m_item)
        return;
    m_item->removeEnabledWatcher(m_enabledWatcher);
    // The custom widget belongs to the item's owner: hand it back rather than deleting it.
    if (m_currentCustomView && m_currentCustomView->parent() == this) {
        m_currentCustomView->hide();
        m_currentCustomView->setParent(nullptr);
    }
    m_currentCustomView = nullptr;
    m_item.reset();
}

QFont ButtonBarItemView::titleFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

void ButtonBarItemView::setShouldShowCondensed(bool condensed)
{
    if (condensed == m_shouldShowCondensed)
        return;
    m_shouldShowCondensed = condensed;
    // Condensing can drop the title from the view, so the tooltip carries it meanwhile.
    if (condensed && !m_item->title().empty())
        setToolTip(QString::fromStdString(m_item->title()));
    else
        setToolTip(QString());
}

double ButtonBarItemView::titleWidth() const
{
    return std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(QString::fromStdString(m_item->title())));
}

// The height has no influence on the result. An icon of 16, a title of 40 and a padding of 8 need
// 16 + 4 + 40 + 16 = 76, or 32 when condensed. An item with only a title keeps it when condensed,
// as it would otherwise be blank.
double ButtonBarItemView::requiredWidthForHeight(double) const
{
    const bool hasIcon = !m_item->icon().isNull();
    const bool hasCustom = m_item->customView() != nullptr;
    double width = hasIcon ? m_item->icon().deviceIndependentSize().width() : 0;
    if (hasCustom)
        width += m_item->customView()->width();
    const bool hasTitle = !m_item->title().empty();
    if (hasTitle && (!m_shouldShowCondensed || (!hasIcon && !hasCustom))) {
        if (hasIcon || hasCustom)
            width += 4;
        width += titleWidth();
    }
    // The padding is added before the limits apply, so it counts toward them. With the default
    // limits an empty item still gets a width of 16.
    width += 2 * m_item->innerLeftRightPadding();
    if (width > m_item->maxWidth())
        return m_item->maxWidth();
    if (width < m_item->minWidth())
        return m_item->minWidth();
    return width;
}

double ButtonBarItemView::currentOpacity() const
{
    // The factors multiply: a disabled item has 0.3, and 0.18 in an inactive window. The pressed
    // look applies only in an active window and only if the item has an action to run.
    double opacity = m_item->enabled() ? 1.0 : 0.3;
    if (!PanelAppearance::windowIsInActiveState(this))
        opacity *= 0.6;
    else if (m_mouseIsDown && (m_item->mouseUpAction() || m_item->mouseDownAction()))
        opacity *= 0.8;
    return opacity;
}

void ButtonBarItemView::alignContent()
{
    // Adopts the item's current custom widget and positions it; calling this again with nothing
    // changed only repeats the positioning.
    QWidget* wanted = m_item ? m_item->customView() : nullptr;
    if (m_currentCustomView && m_currentCustomView != wanted) {
        // Another view may have adopted the widget in the meantime; it is then no longer a child
        // of this one and must be left where it is.
        if (m_currentCustomView->parent() == this) {
            m_currentCustomView->hide();
            m_currentCustomView->setParent(nullptr);
        }
        m_currentCustomView = nullptr;
    }
    if (wanted && m_currentCustomView != wanted) {
        m_currentCustomView = wanted;
        wanted->setParent(this);
        // setParent hides a widget, so it has to be shown again.
        wanted->show();
    }
    if (!m_currentCustomView)
        return;
    const QSize size = m_currentCustomView->size();
    double x = (width() - size.width()) * 0.5;
    const double y = (height() - size.height()) * 0.5;
    // Beside a visible title the widget is not centred but follows the text: a title 40 wide puts
    // it at 44.
    if (!m_item->title().empty() && !m_shouldShowCondensed)
        x = titleWidth() + 4;
    m_currentCustomView->setGeometry(int(std::floor(x)), int(std::floor(y)), size.width(), size.height());
}

void ButtonBarItemView::resizeEvent(QResizeEvent*)
{
    alignContent();
}

void ButtonBarItemView::paintEvent(QPaintEvent*)
{
    // After teardown the view lives on until its deferred deletion, so it has to cope with having
    // no item.
    if (!m_item)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = currentOpacity();
    const bool active = PanelAppearance::windowIsInActiveState(this);
    const QRectF bounds = rect();
    const int border = m_item->border();
    if (border >= 1 && border <= 3) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, 6, 6);
        // The rounded clip is meant for the fill alone; restoring the painter lifts it before the
        // icon and title are drawn.
        painter.save();
        painter.setClipPath(clip);
        if (border == 1) {
            QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
            QColor start = PanelAppearance::selectionGradientStartColor(active);
            QColor end = PanelAppearance::selectionGradientEndColor(active);
            // The opacity is multiplied into the colour's own alpha, so a colour that is already
            // translucent keeps its proportion.
            start.setAlphaF(float(start.alphaF() * opacity));
            end.setAlphaF(float(end.alphaF() * opacity));
            gradient.setColorAt(0, start);
            gradient.setColorAt(1, end);
            painter.fillRect(bounds, gradient);
        } else if (border == 2) {
            QColor fill = PanelAppearance::opaqueBackgroundColor();
            fill.setAlphaF(float(opacity));
            painter.fillRect(bounds, fill);
        } else {
            painter.fillRect(bounds, active ? QColor::fromRgbF(0.8f, 0.1f, 0.1f, float(opacity))
                                            : QColor::fromRgbF(0.6f, 0.3f, 0.3f, float(opacity)));
        }
        painter.restore();
    }
    double x = std::trunc(m_item->innerLeftRightPadding());
    const QPixmap& icon = m_item->icon();
    if (!icon.isNull()) {
        const QSizeF size = icon.deviceIndependentSize();
        double w = size.width(), h = size.height();
        // Icons are only ever scaled down, and stay centred in the width that was measured for
        // them. A 24 by 32 icon in a view 24 high becomes 18 by 24 and moves 3 to the right.
        if (h > bounds.height()) {
            w = w * bounds.height() / h;
            h = bounds.height();
        }
        const QRectF fitted(x + (size.width() - w) * 0.5, (bounds.height() - h) * 0.5, w, h);
        // Painting on this copy detaches it from the item's pixmap, so the untinted icon is still
        // there when the appearance turns light again.
        QPixmap drawn = icon;
        if (m_item->tintImageAccordingToAppearance() && PanelAppearance::isDark()) {
            QPainter tint(&drawn);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(drawn.rect(), PanelAppearance::grey(0.9));
        }
        painter.setOpacity(opacity);
        painter.drawPixmap(fitted.toAlignedRect(), drawn);
        // The title carries the opacity in its own colour; leaving it on the painter would apply
        // it twice.
        painter.setOpacity(1);
        x = fitted.x() + fitted.width();
    }
    const bool hasTitle = !m_item->title().empty();
    if (hasTitle && (!m_shouldShowCondensed || (icon.isNull() && !m_item->customView()))) {
        const double left = icon.isNull() ? x : x + 4;
        // Borders 1 and 3 put a coloured fill behind the title, so it takes the label colour meant
        // for selections.
        QColor color = (border == 1 || border == 3) ? PanelAppearance::labelColorOnSelection() : PanelAppearance::vibrantLabelColor();
        color.setAlphaF(float(color.alphaF() * opacity));
        painter.setPen(color);
        painter.setFont(titleFont());
        const double textHeight = QFontMetricsF(titleFont()).height();
        painter.drawText(QRectF(left, (bounds.height() - textHeight) * 0.5, bounds.width() - left, textHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_item->title()));
    }
}

void ButtonBarItemView::mousePressEvent(QMouseEvent* event)
{
    if (!m_item || !m_item->enabled() || !rect().contains(event->position().toPoint()))
        return;
    // Set before the action runs; it also marks that a later release belongs to a press accepted
    // here.
    m_mouseIsDown = true;
    if (m_item->mouseDownAction())
        m_item->mouseDownAction()(*this);
    update();
}

void ButtonBarItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_item || !m_item->enabled())
        return;
    // The flag is cleared before the action is called, so the pressed look ends whether or not the
    // release lands inside.
    const bool wasDown = m_mouseIsDown;
    m_mouseIsDown = false;
    update();
    if (wasDown && rect().contains(event->position().toPoint()) && m_item->mouseUpAction()) {
        // The action may replace the bar's items; keep the item alive through the call.
        auto item = m_item;
        item->mouseUpAction()(*this);
    }
}
