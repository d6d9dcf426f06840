/*
 * Positions the title and hint, then keeps the guide line and its dot as one prepared path, which
 * paintEvent only fills. Resizes and new prompt heights both go through layoutViews, which places
 * the title first, then the label under it, then the path from both frames. A palette change takes
 * a separate route: it recolours the label and line without a new layout.
 */
#include "artpromptkit/MLContentGenerationSheetEnterPromptPlaceholderView.h"

#include "core/ml/qt/MNMLTitleShowcaseView.h"

#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

MLContentGenerationSheetEnterPromptPlaceholderView::MLContentGenerationSheetEnterPromptPlaceholderView(QWidget* parent) : QWidget(parent)
{
    setObjectName("canvasPlaceholderHintView");
    m_logoView = new MNMLTitleShowcaseView(this);
    m_logoView->setGeometry(0, 0, 0, 0);
    // Without the bundle the label shows the bare key.
    auto bundle = platform::Bundle::named("core");
    m_hintLabelTextField = new QLabel(
        QString::fromStdString(bundle ? bundle->localizedStringForKey("_ML_StartByEnterPromptHint") : "_ML_StartByEnterPromptHint"), this);
    m_hintLabelTextField->setObjectName("hintLabelTextField");
    m_hintLabelTextField->setWordWrap(true);
    m_hintLabelTextField->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont font = m_hintLabelTextField->font();
    font.setPixelSize(20);
    m_hintLabelTextField->setFont(font);
    // Needs the label to exist already. Nothing is laid out here, so the path stays empty until
    // the first resize or change of the prompt's height.
    updateColors();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::setYPositionOfPromptTextField(std::int64_t y)
{
    // The field starts at 50, so a first call with 50 also returns here and leaves the layout to
    // the resize.
    if (y == m_yPositionOfPromptTextField)
        return;
    m_yPositionOfPromptTextField = y;
    layoutViews();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::updateColors()
{
    const QColor text = palette().color(QPalette::WindowText);
    // The faint label colours of the interface: the hint a third, the guide line a sixth.
    m_arrowColor = QColor(text.red(), text.green(), text.blue(), 40);
    // The base colour comes from this widget's palette and not the label's, so repeated calls
    // don't fade the hint further.
    QPalette hint = m_hintLabelTextField->palette();
    hint.setColor(QPalette::WindowText, QColor(text.red(), text.green(), text.blue(), 80));
    m_hintLabelTextField->setPalette(hint);
    update();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::layoutViews()
{
    ++m_layoutCount;
    const QSize logo = m_logoView->sizeThatFits(QSize(600, 200));
    const QPoint origin(int(std::lround(width() / 2.0 - logo.width() / 2.0)), int(std::lround(height() / 2.0 - logo.height() / 2.0)));
    m_logoView->setGeometry(QRect(origin, logo));
    const QRect logoFrame = m_logoView->geometry();
    // Wraps the text at the title's width; the 1000 is only room for height. The label's own font
    // must be used, or the frame would not fit the text.
    const QRect measured = QFontMetrics(m_hintLabelTextField->font())
                               .boundingRect(QRect(0, 0, logo.width(), 1000), Qt::TextWordWrap | Qt::AlignRight, m_hintLabelTextField->text());
    const QSize label(measured.width() + 1, measured.height() + 1);
    const double logoMidX = logoFrame.x() + logoFrame.width() / 2.0;
    m_hintLabelTextField->setGeometry(int(std::lround(logoMidX - label.width() / 2.0)), logoFrame.y() + logoFrame.height() + 20, label.width(),
                                      label.height());
    buildArrowPath();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::buildArrowPath()
{
    const double w = width();
    const double y = double(m_yPositionOfPromptTextField);
    const QRectF l = m_hintLabelTextField->geometry();
    const QRectF g = m_logoView->geometry();
    const double startY = std::trunc(l.y() + l.height() / 2);
    const double logoMaxX = g.x() + g.width();
    // Halfway between the title's right edge and the view's: with a width of 1000 and a title
    // ending at 800, the vertical stretch runs at 900.
    const double x = std::trunc(logoMaxX + (w - logoMaxX) * 0.5);
    QPainterPath line;
    line.moveTo(l.x() + l.width() + 20, startY);
    line.lineTo(x, startY);
    line.lineTo(x, y);
    line.lineTo(w - 20, y);
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(100);
    QPainterPath outline = stroker.createStroke(line).simplified();
    // Under the default odd-even rule, the area where the dot overlaps the line's end would become
    // a hole.
    outline.setFillRule(Qt::WindingFill);
    outline.addEllipse(QPointF(w - 20, y), 10, 10);
    m_arrowPath = outline;
    update();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is translucent, so filling line and dot separately would darken their overlap.
    painter.fillPath(m_arrowPath, m_arrowColor);
}

void MLContentGenerationSheetEnterPromptPlaceholderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void MLContentGenerationSheetEnterPromptPlaceholderView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}
