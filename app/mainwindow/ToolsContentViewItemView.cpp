/*
 * Draws the palette's items and turns mouse input into commands. A plain button tracks press, drag
 * and release and calls its target on release; a pop-up button opens a freshly built menu on press
 * and never uses the target. Both share the pressed flags and the painting, and the pop-up adds a
 * small triangle on top. The glyph is chosen by the item's identifier, so the identifier has to be
 * set for the right picture to appear. Setters repaint only when a value really changes, which
 * keeps frequent validation cheap.
 */
#include "app/mainwindow/ToolsContentViewItemView.h"

#include "app/mainwindow/ToolsContentView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Held in a function-local static shared by all pop-up buttons. While it is empty, menus open
// normally.
std::function<void(QMenu&)>& menuRunner()
{
    static std::function<void(QMenu&)> runner;
    return runner;
}

bool windowIsActive(const QWidget& view)
{
    return view.window() && view.window()->isActiveWindow();
}

} // namespace

// The palette becomes the Qt parent and so deletes the item. The size is only a placeholder until
// align() sets the geometry.
BaseToolsContentViewItemView::BaseToolsContentViewItemView(ToolsContentView& toolsContentView)
    : QWidget(&toolsContentView), m_toolsContentView(&toolsContentView)
{
    resize(100, 100);
}

ToolsContentViewButtonItemView::ToolsContentViewButtonItemView(ToolsContentView& toolsContentView)
    : BaseToolsContentViewItemView(toolsContentView)
{
    setMouseTracking(true);
}

void ToolsContentViewButtonItemView::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

// Hides QWidget::setEnabled(), which is not virtual, and leaves Qt's own flag alone. The widget
// still receives mouse events, so each handler has to test m_enabled itself. A call through a
// QWidget pointer would change Qt's flag and not this one.
void ToolsContentViewButtonItemView::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

// The selector is kept apart from the callable because validation reads it through action(). It is
// handed to the callable on a click.
void ToolsContentViewButtonItemView::setAction(std::string selector,
                                               std::function<void(const std::string&)> target)
{
    m_action = std::move(selector);
    m_target = std::move(target);
}

// Drops the callable, which may capture the palette, before the base class clears its own pointer.
// A release that arrives afterwards finds no target and sends nothing.
void ToolsContentViewButtonItemView::teardown()
{
    m_target = {};
    m_action.clear();
    BaseToolsContentViewItemView::teardown();
}

// A strip 12 high that ends 2 above the bottom edge. At the normal height of 44 it starts at 30.
QRect ToolsContentViewButtonItemView::spaceForTitle() const
{
    return QRect(0, height() - 14, width(), 12);
}

// Takes what is left above the title: at a height of 44 it starts at 2 and is 28 high. A squeezed
// item, say 10 high, would give a negative height, so that is clamped to 0.
QRect ToolsContentViewButtonItemView::spaceForImage() const
{
    return QRect(0, 2, width(), std::max(0, spaceForTitle().top() - 2));
}

void ToolsContentViewButtonItemView::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || event->button() != Qt::LeftButton)
        return;
    // Two flags are needed: the first remembers that the press began here, the second whether the
    // pointer is still over the button.
    m_mouseIsDown = m_mouseIsDownInside = true;
    update();
}

// Qt keeps sending moves to the pressed widget even outside its bounds, so the pressed look can go
// away and come back during one drag.
void ToolsContentViewButtonItemView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled || !m_mouseIsDown)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_mouseIsDownInside) {
        m_mouseIsDownInside = inside;
        update();
    }
}

void ToolsContentViewButtonItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_enabled || !m_mouseIsDown)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // Cleared before the command is sent, so the button does not stay in its pressed look while a
    // long command runs.
    m_mouseIsDown = m_mouseIsDownInside = false;
    update();
    // Releasing outside the button is how a person changes their mind.
    if (inside && m_target && !m_action.empty()) {
        // The copy keeps the callable alive while it runs, even if the command leads to
        // teardown(), which empties m_target.
        auto target = m_target;
        target(m_action);
    }
}

// The flag is kept for disabled buttons too, and only the painting checks both. A button that
// becomes enabled under a resting pointer therefore shows its highlight at once.
void ToolsContentViewButtonItemView::enterEvent(QEnterEvent*)
{
    if (!m_mouseIsInside) {
        m_mouseIsInside = true;
        update();
    }
}

void ToolsContentViewButtonItemView::leaveEvent(QEvent*)
{
    if (m_mouseIsInside) {
        m_mouseIsInside = false;
        update();
    }
}

// Uses the pen and brush that paintEvent() has set, so glyphs are outlines in the current ink.
// Shapes are placed as fractions of a centred square and scale with the item. An image space of 64
// by 28 leaves a box of 38.4 by 19.6, so the square has a side of 19.6. An identifier without a
// branch gets a plain circle.
void ToolsContentViewButtonItemView::drawGlyph(QPainter& painter, const QRectF& rect) const
{
    const QString& id = QString::fromStdString(itemIdentifier());
    const QRectF box =
        rect.adjusted(rect.width() * 0.2, rect.height() * 0.15, -rect.width() * 0.2, -rect.height() * 0.15);
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (id == "AddText") {
        // Drawn in strokes like the other glyphs: a filled bold letter looked enabled at the
        // faded ink of a disabled item.
        const double inset = side * 0.15;
        painter.drawLine(QPointF(square.left() + inset, square.top() + inset),
                         QPointF(square.right() - inset, square.top() + inset));
        painter.drawLine(QPointF(square.center().x(), square.top() + inset),
                         QPointF(square.center().x(), square.bottom() - inset * 0.5));
    } else if (id == "AddShape") {
        painter.drawRoundedRect(square.adjusted(0, 0, -side * 0.3, -side * 0.3), 2, 2);
        painter.drawEllipse(square.adjusted(side * 0.3, side * 0.3, 0, 0));
    } else if (id == "AddLine") {
        painter.drawLine(square.bottomLeft(), square.topRight());
    } else if (id == "AddPath") {
        QPainterPath path(square.bottomLeft());
        // The control points sit at the opposite corners, which bends the line into an S.
        path.cubicTo(square.topLeft(), square.bottomRight(), square.topRight());
        painter.drawPath(path);
    } else if (id == "AddBackground") {
        painter.drawRect(square);
        painter.drawLine(square.topLeft(), square.bottomRight());
    } else if (id == "AddGroup") {
        painter.drawRect(square.adjusted(0, 0, -side * 0.4, -side * 0.4));
        painter.drawRect(square.adjusted(side * 0.4, side * 0.4, 0, 0));
    } else if (id == "AddImage") {
        painter.drawRect(square);
        painter.drawLine(square.bottomLeft(), square.center());
        painter.drawLine(square.center(), square.bottomRight());
    } else if (id == "StartMLContentGeneration") {
        // Two sparkles: something made for the person.
        auto sparkle = [&](QPointF centre, double radius) {
            QPainterPath path(QPointF(centre.x(), centre.y() - radius));
            // Each curve has its control point at the centre, so the four sides bow inward and
            // leave sharp tips.
            path.quadTo(centre, QPointF(centre.x() + radius, centre.y()));
            path.quadTo(centre, QPointF(centre.x(), centre.y() + radius));
            path.quadTo(centre, QPointF(centre.x() - radius, centre.y()));
            path.quadTo(centre, QPointF(centre.x(), centre.y() - radius));
            painter.drawPath(path);
        };
        // With a side of 20, the large sparkle has radius 8 around (8, 12) and touches the left
        // and bottom edges. The small one has radius 3 around (17, 3) and fills the top right
        // corner.
        sparkle(QPointF(square.left() + side * 0.4, square.top() + side * 0.6), side * 0.4);
        sparkle(QPointF(square.right() - side * 0.15, square.top() + side * 0.15), side * 0.15);
    } else if (id == "StartDoodle") {
        // A free scribble.
        QPainterPath path(QPointF(square.left(), square.bottom() - side * 0.2));
        path.cubicTo(QPointF(square.left() + side * 0.2, square.top()), QPointF(square.center().x(), square.top()),
                     QPointF(square.center().x(), square.center().y()));
        // Both control points next to the joint lie on the same vertical line through the centre,
        // so the two curves meet without a kink.
        path.cubicTo(QPointF(square.center().x(), square.bottom()), QPointF(square.right() - side * 0.1, square.bottom()),
                     QPointF(square.right(), square.top() + side * 0.2));
        painter.drawPath(path);
    } else if (id == "AddClipart") {
        // A five-pointed star: ready-made artwork.
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double radius = (i % 2 ? 0.22 : 0.5) * side;
            // Steps of 36 degrees from straight up, as y grows downward. Even points use the outer
            // radius and odd ones the inner, which gives five tips.
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(square.center().x() + radius * std::cos(angle), square.center().y() + radius * std::sin(angle));
        }
        painter.drawPolygon(star);
    } else if (id == "AddLenseFlare") {
        // A bright centre with rays and a smaller ring further along.
        const QPointF centre(square.left() + side * 0.35, square.top() + side * 0.35);
        painter.drawEllipse(centre, side * 0.12, side * 0.12);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            // Rays run from 0.2 to 0.32 of the side, while the ring ends at 0.12, so a gap stays
            // between them.
            painter.drawLine(QPointF(centre.x() + side * 0.2 * std::cos(angle), centre.y() + side * 0.2 * std::sin(angle)),
                             QPointF(centre.x() + side * 0.32 * std::cos(angle), centre.y() + side * 0.32 * std::sin(angle)));
        }
        painter.drawEllipse(QPointF(square.right() - side * 0.12, square.bottom() - side * 0.12), side * 0.1, side * 0.1);
    } else if (id == "AddObjectTemplates") {
        // A sheet of four ready layouts.
        const double half = side / 2;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                painter.drawRoundedRect(QRectF(square.left() + column * half, square.top() + row * half, half * 0.8, half * 0.8), 1,
                                        1);
    } else if (id == "AddInstance") {
        // A shape and its linked copy.
        painter.drawRect(square.adjusted(0, 0, -side * 0.45, -side * 0.45));
        QPen dashed = painter.pen();
        dashed.setStyle(Qt::DashLine);
        // Saving the painter limits the dashes to the copy; the connecting line below is solid
        // again.
        painter.save();
        painter.setPen(dashed);
        painter.drawRect(square.adjusted(side * 0.45, side * 0.45, 0, 0));
        painter.restore();
        // With a side of 20 the line runs from (11, 6) on the right edge of the shape to (14, 9)
        // on the top edge of the copy.
        painter.drawLine(QPointF(square.left() + side * 0.55, square.top() + side * 0.3),
                         QPointF(square.left() + side * 0.7, square.top() + side * 0.45));
    } else if (id == "AddEmbed") {
        // A document inside a frame.
        painter.drawRect(square);
        const QRectF page = square.adjusted(side * 0.25, side * 0.2, -side * 0.25, -side * 0.2);
        painter.drawRect(page);
        painter.drawLine(QPointF(page.left() + side * 0.1, page.center().y()), QPointF(page.right() - side * 0.1, page.center().y()));
    } else {
        painter.drawEllipse(square.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1));
    }
}

void ToolsContentViewButtonItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor label = palette().color(QPalette::WindowText);
    if (m_mouseIsInside && m_enabled) {
        QColor hover = label;
        hover.setAlphaF(0.05f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 6, 6);
    }
    // The two fades multiply: a disabled button in an inactive window ends at 0.25, which makes
    // the ink's opacity 0.9 * 0.25 = 0.225.
    double fraction = m_enabled ? 1.0 : 0.5;
    if (!windowIsActive(*this))
        fraction *= 0.5;
    QColor ink = m_mouseIsDownInside ? QColor(0, 0, 0) : label;
    ink.setAlphaF(float((m_mouseIsDownInside ? 0.6 : 0.9) * fraction));
    painter.setPen(QPen(ink, 1.5));
    // Clears the brush left by the hover highlight, which would otherwise fill the closed shapes
    // of the glyph.
    painter.setBrush(Qt::NoBrush);
    drawGlyph(painter, spaceForImage());
    QFont font = this->font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(spaceForTitle(), Qt::AlignHCenter | Qt::AlignTop, m_title);
}

ToolsContentViewPopupButtonItemView::ToolsContentViewPopupButtonItemView(ToolsContentView& toolsContentView)
    : ToolsContentViewButtonItemView(toolsContentView)
{
}

void ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting(std::function<void(QMenu&)> runner)
{
    menuRunner() = std::move(runner);
}

// Opens on press and returns once the menu has closed. Move and release handlers are empty for
// pop-ups, so the pressed flags have to be reset here.
void ToolsContentViewPopupButtonItemView::mousePressEvent(QMouseEvent* event)
{
    if (!enabled() || event->button() != Qt::LeftButton)
        return;
    m_mouseIsDown = m_mouseIsDownInside = true;
    // Paints immediately; update() would only queue the pressed look until events are processed
    // again, after the menu has been built.
    repaint();
    // makeMenu() hands over ownership, so the menu is destroyed when this handler ends. A null
    // menu opens nothing, and the flags are still reset.
    std::unique_ptr<QMenu> menu(makeMenu());
    if (menu) {
        if (menuRunner())
            menuRunner()(*menu);
        else
            menu->exec(mapToGlobal(rect().center()));
    }
    m_mouseIsDown = m_mouseIsDownInside = false;
    update();
}

void ToolsContentViewPopupButtonItemView::paintEvent(QPaintEvent* event)
{
    // The base class finishes with its own painter before a second one starts, as a widget can
    // have only one active painter at a time.
    ToolsContentViewButtonItemView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect image = spaceForImage();
    const double right = image.center().x() + 12;
    const double bottom = image.bottom() - 2;
    QColor mark = palette().color(QPalette::WindowText);
    // The menu mark fades with the item, so a disabled pop-up does not look ready to open.
    mark.setAlphaF((windowIsActive(*this) ? 0.5f : 0.2f) * (enabled() ? 1.0f : 0.5f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // Points downward beside the glyph. For an image space of 64 by 28 that starts at y 2, its top
    // edge runs from x 42 to 47 at y 23 and its tip is at (44.5, 27).
    const QPointF triangle[3] = {{right - 1, bottom - 4}, {right + 4, bottom - 4}, {right + 1.5, bottom}};
    painter.drawPolygon(triangle, 3);
}

ToolsContentViewItemViewSeparatorView::ToolsContentViewItemViewSeparatorView(
    ToolsContentView& toolsContentView)
    : BaseToolsContentViewItemView(toolsContentView)
{
}

void ToolsContentViewItemViewSeparatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15f);
    const double pixel = 1.0 / devicePixelRatioF();
    const double length = double(innerContentAlignWidth());
    // Half a device pixel is added so that the line covers one whole pixel row instead of blurring
    // over two. At height 6 and ratio 1, y is 3.5 and the line fills row 3.
    const double y = height() / 2.0 + pixel / 2.0;
    painter.setPen(QPen(line, pixel));
    // Centred on the item: an inner width of 56 in a column of 64 runs from x 4 to 60. Until
    // align() has set the inner width the length is 0.
    painter.drawLine(QPointF(width() / 2.0 - length / 2.0, y), QPointF(width() / 2.0 + length / 2.0, y));
}
