#include "app/mainwindow/MainWindowTitleToolbarView.h"

#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QHash>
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

// The label's height for a title, by its text and font. Every window lays out the same few titles
// ("Untitled", active and not, with and without the edited mark) on construction, on its
// toolbar's first validation, on activation and at every resize; a rich-text label lays out a
// whole text document to answer.
int labelHeightFor(const QLabel& label)
{
    static QHash<QString, int> heights;
    const QString key = label.text() + QChar(0) + label.font().key();
    if (const auto found = heights.constFind(key); found != heights.constEnd())
        return *found;
    const int height = label.sizeHint().height();
    // A bound for a process that renames many documents.
    if (heights.size() >= 256)
        heights.clear();
    heights.insert(key, height);
    return height;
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
    const int labelHeight = labelHeightFor(*m_titleLabel);
    m_titleLabel->setGeometry(0, (height() - labelHeight) / 2, width(), labelHeight);
}
