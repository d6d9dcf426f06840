#include "app/mainwindow/MainWindowTitleToolbarView.h"

#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QLabel>

namespace {

QString colored(const QString& text, const QColor& base, double alpha)
{
    QColor color = base;
    color.setAlphaF(float(alpha));
    return QStringLiteral("<span style=\"color: rgba(%1, %2, %3, %4)\">%5</span>")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha)
        .arg(text.toHtmlEscaped());
}

} // namespace

MainWindowTitleToolbarView::MainWindowTitleToolbarView(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this))
{
    setObjectName("Title");
    resize(300, 32);
    setMinimumSize(300, 32);
    m_titleLabel->setTextFormat(Qt::RichText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(font);
    viewFrameDidChange();
}

void MainWindowTitleToolbarView::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateTitleLabel();
}

void MainWindowTitleToolbarView::setDocumentIsDirty(bool dirty)
{
    if (dirty == m_documentIsDirty)
        return;
    m_documentIsDirty = dirty;
    updateTitleLabel();
}

void MainWindowTitleToolbarView::setWindowIsActive(bool active)
{
    if (active == m_windowIsActive)
        return;
    m_windowIsActive = active;
    updateTitleLabel();
}

void MainWindowTitleToolbarView::updateTitleLabel()
{
    const QColor label = palette().color(QPalette::WindowText);
    QString html;
    if (!m_title.isEmpty())
        html += colored(m_title, label, titleAlpha(m_windowIsActive));
    if (m_documentIsDirty) {
        const std::string edited =
            platform::Bundle::named("app")->localizedStringForKey("_MainWindow_IsEdited", "Edited");
        html += colored(QStringLiteral(" (%1)").arg(QString::fromStdString(edited)), label,
                        editedMarkAlpha(m_windowIsActive));
    }
    m_titleLabel->setText(html);
    viewFrameDidChange();
}

void MainWindowTitleToolbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    viewFrameDidChange();
}

void MainWindowTitleToolbarView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateTitleLabel();
}

void MainWindowTitleToolbarView::viewFrameDidChange()
{
    const int labelHeight = m_titleLabel->sizeHint().height();
    m_titleLabel->setGeometry(0, (height() - labelHeight) / 2, width(), labelHeight);
}
