#include "app/shell/startup/StartupWindowControllerLeftBarView.h"

#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "core/MondrelCoreInfo.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

QColor qColor(const platform::Color& color, double alpha = 1.0)
{
    const double g = color.components[0];
    if (color.space == platform::ColorSpace::Gray)
        return QColor::fromRgbF(float(g), float(g), float(g), float(color.alpha() * alpha));
    return QColor::fromRgbF(float(color.components[0]), float(color.components[1]), float(color.components[2]),
                            float(color.alpha() * alpha));
}

bool lightTint()
{
    return MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintLight;
}

QPixmap applicationIcon(int side)
{
    // Blocks of colour between dark bars: the application's own mark.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(0, 0, side, side), QColor(245, 242, 234));
    const double u = side / 10.0;
    painter.fillRect(QRectF(0, 0, 6 * u, 6 * u), QColor(214, 40, 40));
    painter.fillRect(QRectF(7 * u, 7 * u, 3 * u, 3 * u), QColor(30, 80, 170));
    painter.fillRect(QRectF(0, 7 * u, 2.5 * u, 3 * u), QColor(240, 200, 40));
    const QColor bar(25, 25, 25);
    painter.fillRect(QRectF(6 * u, 0, 1 * u, side), bar);
    painter.fillRect(QRectF(0, 6 * u, side, 1 * u), bar);
    painter.fillRect(QRectF(2.5 * u, 6 * u, 0.6 * u, 4 * u), bar);
    painter.fillRect(QRectF(7 * u, 3 * u, 3 * u, 0.6 * u), bar);
    return pixmap;
}

} // namespace

// --- Button

StartupWindowControllerLeftBarButtonView::StartupWindowControllerLeftBarButtonView(const QString& title, const QIcon& icon,
                                                                                 std::function<void()> action,
                                                                                 QWidget* parent)
    : QWidget(parent), m_action(std::move(action))
{
    m_titleLabel = new QLabel(title, this);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    m_titleLabel->setFont(font);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!icon.isNull()) {
        m_iconView = new QLabel(this);
        m_iconView->setPixmap(icon.pixmap(32, 32));
        m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QString StartupWindowControllerLeftBarButtonView::title() const
{
    return m_titleLabel->text();
}

double StartupWindowControllerLeftBarButtonView::backgroundOpacity(bool selected, bool mouseInside, bool light)
{
    if (selected)
        return light ? 0.07 : 0.2;
    if (mouseInside)
        return light ? 0.04 : 0.05;
    return 0.0;
}

void StartupWindowControllerLeftBarButtonView::setIsSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    update();
}

void StartupWindowControllerLeftBarButtonView::paintEvent(QPaintEvent*)
{
    const double opacity = backgroundOpacity(m_isSelected, m_mouseIsInside, lightTint());
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, qColor(MNAppearanceHelper::sharedAppearanceHelper()->invertedOpaqueBackgroundColor(), opacity));
}

void StartupWindowControllerLeftBarButtonView::resizeEvent(QResizeEvent*)
{
    if (width() <= 60 || height() <= 0)
        return;
    const QRect inset = rect().adjusted(30, 0, -30, 0);
    if (m_iconView)
        m_iconView->setGeometry(inset.x(), inset.y() + (inset.height() - 32) / 2, 32, 32);
    const int labelWidth = inset.width() - 42;
    const int fitted = m_titleLabel->heightForWidth(labelWidth) > 0 ? m_titleLabel->heightForWidth(labelWidth)
                                                                     : m_titleLabel->sizeHint().height();
    m_titleLabel->setGeometry(inset.x() + 42, inset.y() + (inset.height() - fitted) / 2, labelWidth, fitted);
}

void StartupWindowControllerLeftBarButtonView::enterEvent(QEnterEvent*)
{
    m_mouseIsInside = true;
    update();
}

void StartupWindowControllerLeftBarButtonView::leaveEvent(QEvent*)
{
    m_mouseIsInside = false;
    update();
}

void StartupWindowControllerLeftBarButtonView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_mouseIsDown = true;
}

void StartupWindowControllerLeftBarButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDown = m_mouseIsDown;
    m_mouseIsDown = false;
    if (wasDown && m_action && rect().contains(event->position().toPoint()))
        m_action();
}

StartupWindowControllerLeftBarSectionButtonView::StartupWindowControllerLeftBarSectionButtonView(
    std::shared_ptr<StartupWindowControllerBaseSection> section, std::function<void()> action, QWidget* parent)
    : StartupWindowControllerLeftBarButtonView(section->title(), section->icon(), std::move(action), parent),
      m_section(std::move(section))
{
}

// --- Bar

StartupWindowControllerLeftBarView::StartupWindowControllerLeftBarView(
    StartupWindowControllerSectionsContainerView* sectionsContainer, std::function<void()> mlContentGeneration,
    std::function<void()> vectorize, QWidget* parent)
    : QWidget(parent), m_sectionsContainer(sectionsContainer)
{
    setObjectName("leftBarView");
    m_appIcon = new QLabel(this);
    m_appIcon->setPixmap(applicationIcon(120));
    m_appIcon->setAlignment(Qt::AlignCenter);
    // The title shows the version this build really is, not a number carried in a resource.
    const std::string version = mondrelCoreVersionString();
    m_appTitle = new QLabel(QString("<span style='font-size:26px;font-weight:600'>Mondrel</span>"
                                    "<span style='font-size:14px'>&nbsp;&nbsp;%1</span>")
                                .arg(QString::fromStdString(version).toHtmlEscaped()),
                            this);
    m_appTitle->setAlignment(Qt::AlignCenter);
    for (const auto& section : sectionsContainer->sections()) {
        auto* button = new StartupWindowControllerLeftBarSectionButtonView(
            section, [sectionsContainer, section] { sectionsContainer->setFrontSection(section); }, this);
        button->setObjectName("sectionButton");
        m_sectionButtons.push_back(button);
    }
    auto core = platform::Bundle::named("core");
    auto iconNamed = [](const char* name) {
        const std::string path = platform::Bundle::named("core")->pathForImageResource(name, true);
        return path.empty() ? QIcon() : QIcon(QString::fromStdString(path));
    };
    m_otherButtons.push_back(new StartupWindowControllerLeftBarButtonView(
        QString::fromStdString(core->localizedStringForKey("_StartupWindow_MLContentGenerationButton")),
        iconNamed("StartupWindow_MLContentGenerationIcon"), std::move(mlContentGeneration), this));
    m_otherButtons.push_back(new StartupWindowControllerLeftBarButtonView(
        QString::fromStdString(core->localizedStringForKey("_StartupWindow_VectorizationButton")),
        iconNamed("StartupWindow_VectorizationIcon"), std::move(vectorize), this));
    sectionsContainer->setFrontSectionObserver([this] { updateSelectionInSectionButtons(); });
    updateSelectionInSectionButtons();
}

void StartupWindowControllerLeftBarView::updateSelectionInSectionButtons()
{
    for (auto* button : m_sectionButtons)
        button->setIsSelected(button->section() == m_sectionsContainer->frontSection());
}

void StartupWindowControllerLeftBarView::animate()
{
    // The icon and the title fade in, the icon a little later.
    for (QWidget* view : {static_cast<QWidget*>(m_appIcon), static_cast<QWidget*>(m_appTitle)}) {
        auto* effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(0.0);
        view->setGraphicsEffect(effect);
        auto* animation = new QVariantAnimation(view);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(view == m_appIcon ? 600 : 500);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                         [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
        QObject::connect(animation, &QVariantAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void StartupWindowControllerLeftBarView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void StartupWindowControllerLeftBarView::layoutSubviews()
{
    if (width() <= 24 || height() <= 24)
        return;
    const QRect R = rect().adjusted(12, 12, -12, -12);
    int y = R.y() + 20;
    m_appIcon->setGeometry(R.x(), y, R.width(), 180);
    m_appTitle->setGeometry(R.x(), R.y() + 200, R.width(), 50);
    y = R.y() + 280;
    const int h = StartupWindowControllerLeftBarButtonView::requiredHeight();
    for (auto* button : m_sectionButtons) {
        button->setGeometry(R.x() + 10, y, R.width() - 20, h);
        y += h + 8;
    }
    if (!m_otherButtons.empty())
        y += 10;
    for (auto* button : m_otherButtons) {
        button->setGeometry(R.x() + 10, y, R.width() - 20, h);
        y += h + 8;
    }
}

void StartupWindowControllerLeftBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    painter.fillRect(rect(), qColor(helper->accentColor(), 0.075));
    QPainterPath inset;
    inset.addRoundedRect(QRectF(rect().adjusted(12, 12, -12, -12)), 10, 10);
    painter.fillPath(inset, palette().window());
}
