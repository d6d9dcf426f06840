/*
 * Builds the start-up window's left column: clickable rows, the icon and title showcases above
 * them and the tinted background. A click on a section's row only asks the sections container to
 * bring that section to the front; the highlight is then read back from the container through an
 * observer, so it also follows changes made elsewhere. Children are placed by hand on every
 * resize. The bar and its callbacks hold the container by plain pointer, so it must outlive their
 * use.
 */
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"

#include "app/shell/startup/AppIconShowcaseView.h"
#include "app/shell/startup/AppTitleShowcaseView.h"
#include "app/shell/startup/StartupShowcaseImages.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "core/MondrelCoreInfo.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor qColor(const platform::Color& color, double alpha = 1.0)
{
    const double g = color.components[0];
    // The extra alpha multiplies the colour's own: 0.5 with a factor of 0.2 gives 0.1.
    if (color.space == platform::ColorSpace::Gray)
        return QColor::fromRgbF(float(g), float(g), float(g), float(color.alpha() * alpha));
    return QColor::fromRgbF(float(color.components[0]), float(color.components[1]), float(color.components[2]),
                            float(color.alpha() * alpha));
}

bool lightTint()
{
    return MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintLight;
}

// Icons are drawn as black shapes; the bar shows them in the accent colour, at the screen's
// pixel ratio.
QPixmap tintedIcon(const QIcon& icon, int side, qreal pixelRatio)
{
    QPixmap pixmap = icon.pixmap(QSize(side, side), pixelRatio);
    // Painting on a null pixmap is not possible, so an icon without an image is passed on as it
    // is.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // Only the colour is replaced; the icon's alpha, and with it its shape, stays.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(), pixmap.deviceIndependentSize()),
                     qColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor()));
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
    // A long title may take several lines; resizeEvent measures the height it needs.
    m_titleLabel->setWordWrap(true);
    // The row handles the mouse itself, so presses on the text or the icon must reach it.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without an icon m_iconView stays null, which the other methods test for.
    if (!icon.isNull()) {
        m_icon = icon;
        m_iconView = new QLabel(this);
        m_iconView->setObjectName("buttonIcon");
        m_iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
        updateIcon();
    }
}

void StartupWindowControllerLeftBarButtonView::updateIcon()
{
    // The accent colour is baked into the pixmap, so a change of state or palette needs a new one
    // made from the untinted icon.
    if (!m_iconView)
        return;
    QPixmap pixmap = tintedIcon(m_icon, 32, devicePixelRatioF());
    m_iconView->setPixmap(pixmap);
    // Qt keeps a child disabled that was disabled explicitly, even after its parent is enabled
    // again. This call therefore has to run on both changes.
    m_iconView->setEnabled(isEnabled());
}

void StartupWindowControllerLeftBarButtonView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change is the cue to tint the icon again with the current accent colour.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        updateIcon();
}

QPixmap StartupWindowControllerLeftBarButtonView::shownIcon() const
{
    return m_iconView ? m_iconView->pixmap() : QPixmap();
}

QString StartupWindowControllerLeftBarButtonView::title() const
{
    return m_titleLabel->text();
}

double StartupWindowControllerLeftBarButtonView::backgroundOpacity(bool selected, bool mouseInside, bool light)
{
    // Selection outranks hovering, so a selected row looks the same with the mouse over it.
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
    // A row at rest paints nothing and lets the bar's background show through.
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
    // The insets of 30 on each side need more than 60 points of width; below that the earlier
    // geometry stays.
    if (width() <= 60 || height() <= 0)
        return;
    const QRect inset = rect().adjusted(30, 0, -30, 0);
    if (m_iconView)
        m_iconView->setGeometry(inset.x(), inset.y() + (inset.height() - 32) / 2, 32, 32);
    // 42 is the icon's 32 points plus a gap of 10, reserved even without an icon so that titles
    // line up. A bar 325 wide gives a row of 281, an inset of 221 and a label of 179.
    const int labelWidth = inset.width() - 42;
    // heightForWidth is not positive when the label has no height that depends on its width; the
    // size hint then serves instead.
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
    // Only a left press arms the row; the action waits for the release.
    if (event->button() == Qt::LeftButton)
        m_mouseIsDown = true;
}

void StartupWindowControllerLeftBarButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDown = m_mouseIsDown;
    // Cleared for every release, also one outside the row, so that a cancelled press cannot
    // trigger the action later.
    m_mouseIsDown = false;
    // Dragging off the row before letting go cancels the click. The action comes last and no
    // member is used after it.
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
    m_appIconShowcaseView = new AppIconShowcaseView(0.1, this);
    // The title shows the version this build really is, not a number carried in a resource.
    m_appTitleShowcaseView = new AppTitleShowcaseView(false, QString::fromStdString(mondrelCoreVersionString()), this);
    // The buttons lie above the showcase views' margins.
    for (const auto& section : sectionsContainer->sections()) {
        // The callback holds its own shared pointer to the section.
        auto* button = new StartupWindowControllerLeftBarSectionButtonView(
            section, [sectionsContainer, section] { sectionsContainer->setFrontSection(section); }, this);
        button->setObjectName("sectionButton");
        // Availability is read once, when the bar is built; a later change does not reach the
        // button by itself.
        button->setEnabled(section->isAvailable());
        m_sectionButtons.push_back(button);
    }
    auto core = platform::Bundle::named("core");
    auto iconNamed = [](const char* name) { return startupWindowIconNamed(name); };
    // These two rows run the callbacks handed to the constructor and do not take part in the
    // selection.
    m_otherButtons.push_back(new StartupWindowControllerLeftBarButtonView(
        QString::fromStdString(core->localizedStringForKey("_StartupWindow_MLContentGenerationButton")),
        iconNamed("StartupWindow_MLContentGenerationIcon"), std::move(mlContentGeneration), this));
    m_otherButtons.push_back(new StartupWindowControllerLeftBarButtonView(
        QString::fromStdString(core->localizedStringForKey("_StartupWindow_VectorizationButton")),
        iconNamed("StartupWindow_VectorizationIcon"), std::move(vectorize), this));
    // Registered once the section buttons exist, since the callback walks through them. It
    // captures this bar by plain pointer, so it must not be called after the bar is gone.
    sectionsContainer->setFrontSectionObserver([this] { updateSelectionInSectionButtons(); });
    // Highlights the section that is already in front, without waiting for a change.
    updateSelectionInSectionButtons();
}

void StartupWindowControllerLeftBarView::updateSelectionInSectionButtons()
{
    // Compares the pointers, not the titles, so two sections with equal titles stay distinct. If
    // the front section has no button here, no row is highlighted.
    for (auto* button : m_sectionButtons)
        button->setIsSelected(button->section() == m_sectionsContainer->frontSection());
}

void StartupWindowControllerLeftBarView::animate()
{
    // Both animations start together but keep their own clocks and durations.
    m_appIconShowcaseView->addOrderInAnimations();
    m_appTitleShowcaseView->addOrderInAnimations();
}

void StartupWindowControllerLeftBarView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void StartupWindowControllerLeftBarView::layoutSubviews()
{
    // An inset of 12 on each side leaves nothing at 24 points or less, so the children keep their
    // places.
    if (width() <= 24 || height() <= 24)
        return;
    const QRect R = rect().adjusted(12, 12, -12, -12);
    // Each showcase view reaches beyond its place by margins, so its parts in flight are not cut.
    auto place = [](QWidget* view, QRect frame, QMargins room) {
        // The margins come first because resizing makes the view lay itself out from its contents
        // rectangle. As the geometry grows by the same margins, that rectangle ends up exactly on
        // the intended frame.
        view->setContentsMargins(room);
        view->setGeometry(frame.marginsAdded(room));
    };
    // The place starts at y = 32 and the margins reach back to the bar's left, top and right
    // edges. With 90 points below, the view ends at 302, overlapping the first row at 292.
    place(m_appIconShowcaseView, QRect(R.x(), R.y() + 20, R.width(), 180), QMargins(R.x(), R.y() + 20, R.x(), 90));
    // The place runs from y = 212 to 262, and the view with its margins from 152 to 282.
    place(m_appTitleShowcaseView, QRect(R.x(), R.y() + 200, R.width(), 50), QMargins(R.x(), 60, R.x(), 20));
    int y = R.y() + 280;
    const int h = StartupWindowControllerLeftBarButtonView::requiredHeight();
    for (auto* button : m_sectionButtons) {
        button->setGeometry(R.x() + 10, y, R.width() - 20, h);
        // Rows repeat every 38 + 8 = 46 points: the first at y = 292, the second at 338.
        y += h + 8;
    }
    // Widens the gap between the two groups from 8 to 18 points.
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
    // A faint accent tint covers the whole bar; the rounded panel painted over it leaves the tint
    // visible as a border 12 points wide.
    painter.fillRect(rect(), qColor(helper->accentColor(), 0.075));
    QPainterPath inset;
    inset.addRoundedRect(QRectF(rect().adjusted(12, 12, -12, -12)), 10, 10);
    painter.fillPath(inset, palette().window());
}
