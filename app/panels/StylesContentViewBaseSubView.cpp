/*
 * Builds and lays out one row: the header's buttons on top, then the warning line if there is one,
 * then the property editors. When a subclass announces a change, the matching hook is asked again,
 * the child widgets are updated, and the panel is told if the row's height is affected. The panel
 * pointer may become null at any time, so calls to the panel test it first. Animations, fading and
 * the drag shadow share the widget's single graphics effect, so their helpers take care not to
 * disturb each other. Once torn down, a row ignores further layout and button updates.
 */
#include "app/panels/StylesContentViewBaseSubView.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWarningLabelLeft = 44;
constexpr int kWarningLabelTop = 28;
constexpr int kWarningSpacing = 8;

} // namespace

StylesContentViewBaseSubView::StylesContentViewBaseSubView(QWidget* parent, StylesContentView* stylesContentView)
    : QWidget(parent), m_stylesContentView(stylesContentView)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover test on
    // the header needs them at other times too.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
}

StylesContentViewBaseSubView::~StylesContentViewBaseSubView()
{
    // A virtual call in a destructor reaches this class's version, not a subclass override, so a
    // subclass with its own cleanup has to run it before this point. After an earlier teardown the
    // call does nothing.
    teardown();
}

StylesContentView* StylesContentViewBaseSubView::stylesContentView() const
{
    return m_stylesContentView;
}

// Kept apart from the constructor because it asks the virtual hooks for the warning and the title
// buttons; during construction these would give the base class answers.
void StylesContentViewBaseSubView::initWithFrameWithStylesContentView(const QRect& frame)
{
    setFrameDirectly(frame);
    createSubViews(frame);
    // The observer holds a guarded pointer, so a notification that arrives after the row is gone
    // finds null and does nothing.
    QPointer<StylesContentViewBaseSubView> self(this);
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr, [self](const platform::Notification&) {
            if (self)
                self->appearanceChanged();
        });
    // The title buttons are set up at once.
    updateTitleButtons();
}

void StylesContentViewBaseSubView::createSubViews(const QRect& frame)
{
    const int width = frame.width();
    m_propertyEditorView = PropertyEditorView::create(this, nullptr, platform::ValueArray(), std::nullopt,
                                                      m_stylesContentView ? m_stylesContentView->measurementUnitManager()
                                                                          : nullptr);
    // A provisional place at the top of the row; layoutSubviews later moves the editors below the
    // header and the warning.
    m_propertyEditorView->setGeometry(kLeftMargin, 0, std::max(0, width - kLeftMargin), frame.height());
    m_propertyEditorView->setLeftAndRightSpacing(16);
    m_propertyEditorView->setTopSpacing(8);
    m_propertyEditorView->setBottomSpacing(12);
    m_propertyEditorView->setDelegate(this);
    m_propertyEditorView->show();

    m_invalidWarningLabel = new QLabel(this);
    m_invalidWarningLabel->setObjectName("invalidWarningLabel");
    m_invalidWarningLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_invalidWarningLabel->setWordWrap(true);
    m_invalidWarningLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_invalidWarningLabel->setFont(PropertyEditorAppearance::systemFontOfSize(11));
    QPalette palette = m_invalidWarningLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(220, 30, 30));
    m_invalidWarningLabel->setPalette(palette);
    m_invalidWarningLabel->setGeometry(0, 0, 0, 0);
    m_invalidWarningLabel->hide();
    updateWarningLabel();
}

// Cuts only the link to the panel. The editors, label and buttons stay as they are until teardown,
// and height changes are no longer reported.
void StylesContentViewBaseSubView::willBeRemoved()
{
    m_stylesContentView = nullptr;
}

void StylesContentViewBaseSubView::teardown()
{
    if (m_tornDown)
        return;
    // Set before the work starts, so a nested or repeated call returns at once and layoutSubviews
    // does not touch half-released children.
    m_tornDown = true;
    stopAnimations();
    m_tintObserver.remove();
    for (auto* button : m_currentTitleButtons)
        button->hide();
    m_currentTitleButtons.clear();
    // Only the pointer is dropped; the label is a child widget and Qt deletes it with the row.
    m_invalidWarningLabel = nullptr;
    m_stylesContentView = nullptr;
    if (m_propertyEditorView) {
        // The delegate goes first, so that the editor view cannot call back into this row while it
        // is being torn down.
        m_propertyEditorView->setDelegate(nullptr);
        m_propertyEditorView->teardown();
        m_propertyEditorView->hide();
    }
    m_propertyEditorView = nullptr;
}

// --- Geometry ----------------------------------------------------------------------------------

int StylesContentViewBaseSubView::warningHeightForWidth(int width) const
{
    // isHidden tells whether the label itself was hidden, not whether it is on screen, so the
    // height is also right while the panel is not yet shown.
    if (!m_invalidWarningLabel || m_invalidWarningLabel->isHidden())
        return 0;
    // Takes off 16 + 36 = 52, the same amount layoutSubviews uses for the label's width; the two
    // must agree or the text wraps differently from what was measured. A 300-wide row measures at
    // 248, and text 28 high gives 28 + 8 = 36.
    const int labelWidth = std::max(1, width - 16 - kLeftMargin);
    const int fitted = std::min(1000, m_invalidWarningLabel->heightForWidth(labelWidth));
    return int(std::trunc(double(std::max(0, fitted)) + kWarningSpacing));
}

std::int64_t StylesContentViewBaseSubView::requiredHeightForWidth(int width) const
{
    // The editors get the width without the left margin, just as layoutSubviews places them. With
    // editors 100 high and a warning of 36, the row needs 100 + 24 + 36 = 160.
    const std::int64_t editors = m_propertyEditorView ? m_propertyEditorView->requiredHeightForWidth(width - kLeftMargin) : 0;
    return editors + kTitleHeight + warningHeightForWidth(width);
}

void StylesContentViewBaseSubView::layoutSubviews()
{
    if (m_tornDown)
        return;
    layoutTitleButtons();
    const int width = this->width();
    const int warning = warningHeightForWidth(width);
    if (m_propertyEditorView)
        m_propertyEditorView->setGeometry(kLeftMargin, kTitleHeight + warning, std::max(0, width - kLeftMargin),
                                          std::max(0, height() - (kTitleHeight + warning)));
    // With a warning of 36 the label covers 28 to 56 and the editors start at 24 + 36 = 60, which
    // splits the spacing of 8 into 4 above and 4 below the text.
    if (m_invalidWarningLabel && !m_invalidWarningLabel->isHidden())
        m_invalidWarningLabel->setGeometry(kWarningLabelLeft, kWarningLabelTop, std::max(0, width - 52),
                                           std::max(0, warning - kWarningSpacing));
}

void StylesContentViewBaseSubView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void StylesContentViewBaseSubView::setFrameDirectly(const QRect& frame)
{
    // A running animation would go on changing the row after the new frame is set, and a fade
    // stopped halfway would leave it translucent, so both are cleared first.
    stopAnimations();
    removeOpacityEffect();
    m_modelFrame = frame;
    setGeometry(frame);
}

// --- Announcements -----------------------------------------------------------------------------

void StylesContentViewBaseSubView::titleButtonsDidChange()
{
    updateTitleButtons();
    layoutSubviews();
}

void StylesContentViewBaseSubView::iconOrTitleDidChange()
{
    update();
    layoutSubviews();
}

void StylesContentViewBaseSubView::invalidWarningStringDidChange()
{
    update();
    if (!m_invalidWarningLabel)
        return;
    const auto warning = invalidWarningString();
    const bool shown = warning && !warning->empty();
    const QString text = shown ? QString::fromStdString(*warning) : QString();
    // Nothing visible changed, so the panel is spared a new alignment of its rows. A missing
    // warning and an empty one count as the same.
    if (shown == !m_invalidWarningLabel->isHidden() && text == m_invalidWarningLabel->text())
        return;
    // The label has to be updated before the panel is told, because the required height is
    // measured from the label.
    updateWarningLabel();
    noteHeightDidChange();
    layoutSubviews();
}

void StylesContentViewBaseSubView::updateWarningLabel()
{
    if (!m_invalidWarningLabel)
        return;
    const auto warning = invalidWarningString();
    if (!warning || warning->empty()) {
        m_invalidWarningLabel->clear();
        m_invalidWarningLabel->hide();
        return;
    }
    m_invalidWarningLabel->setText(QString::fromStdString(*warning));
    m_invalidWarningLabel->show();
}

void StylesContentViewBaseSubView::noteHeightDidChange()
{
    if (!m_stylesContentView)
        return;
    m_stylesContentView->didChangeValueForKey("requiredSizeForCompleteContentForWidthAnimated");
    // The rows below make room, also where no host resizes the panel (it scrolls its rows).
    if (isAddedToRowContainer())
        m_stylesContentView->alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(true, false);
}

// Ignored until the panel has added the row to its container, and again after willBeRemoved.
void StylesContentViewBaseSubView::frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool animated)
{
    // An editor grew or shrank (a group opened): the rows below make room.
    if (m_stylesContentView && isAddedToRowContainer())
        m_stylesContentView->alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(animated, false);
}

// --- Title buttons -----------------------------------------------------------------------------

void StylesContentViewBaseSubView::updateTitleButtons()
{
    if (m_tornDown)
        return;
    const auto buttons = titleButtons();
    for (auto* button : buttons)
        if (std::find(m_currentTitleButtons.begin(), m_currentTitleButtons.end(), button) == m_currentTitleButtons.end()) {
            // setParent hides a widget, so show has to follow it.
            button->setParent(this);
            button->show();
            m_currentTitleButtons.push_back(button);
        }
    // Walks a copy, since the loop erases from the member list. A dropped button is hidden but not
    // deleted, so the hook may offer it again later.
    for (auto* button : std::vector(m_currentTitleButtons))
        if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) {
            button->hide();
            std::erase(m_currentTitleButtons, button);
        }
    layoutTitleButtons();
    updateTitleButtonsOpacitiesAnimated(false);
}

void StylesContentViewBaseSubView::layoutTitleButtons()
{
    const int width = this->width();
    // Buttons run from right to left, with the first in the list rightmost. In a 300-wide row the
    // first starts at 268 and ends at 284, the next starts at 248; the spacing of 20 counts from
    // left edge to left edge, leaving a gap of 4.
    int x = int(std::trunc(double(width - kTitleButtonSize))) - kTitleButtonSize;
    for (auto* button : m_currentTitleButtons) {
        button->setGeometry(x, 2, kTitleButtonSize, kTitleHeight - 4);
        x -= kTitleButtonSpacing;
    }
}

void StylesContentViewBaseSubView::updateTitleButtonsOpacitiesAnimated(bool animated)
{
    m_titleButtonsOpacity = m_mouseIsInsideTitle ? 1.0 : kTitleButtonsIdleOpacity;
    // A duration of 0 makes the buttons take the opacity at once, as happens when the animation
    // preference is off.
    const int duration = animated && StylesContentView::animationPreferenceIsOn() ? kTitleButtonsFadeMilliseconds : 0;
    for (auto* button : m_currentTitleButtons)
        button->setDrawingOpacity(m_titleButtonsOpacity, duration);
}

// --- Animation support -------------------------------------------------------------------------

void StylesContentViewBaseSubView::stopAnimations()
{
    for (QPointer<QPropertyAnimation>* animation : {&m_frameAnimation, &m_fadeAnimation})
        if (*animation) {
            // The member is cleared before stop, so a handler triggered by stopping already finds
            // no animation.
            QPropertyAnimation* running = animation->data();
            *animation = nullptr;
            running->stop();
        }
}

QGraphicsOpacityEffect* StylesContentViewBaseSubView::opacityEffect()
{
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        // A widget has one graphics effect and setGraphicsEffect deletes the previous one, so
        // asking for the opacity effect also ends a drag shadow.
        effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(1.0);
        setGraphicsEffect(effect);
    }
    return effect;
}

void StylesContentViewBaseSubView::removeOpacityEffect()
{
    // The type test leaves a drag shadow in place.
    if (dynamic_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
        setGraphicsEffect(nullptr);
}

void StylesContentViewBaseSubView::updateShadow()
{
    if (!m_isCurrentlyMovingByUser) {
        if (dynamic_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
            setGraphicsEffect(nullptr);
        return;
    }
    // The shadow replaces an opacity effect that a fade may still be driving, so the animations
    // must stop before that effect is deleted.
    stopAnimations();
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    const std::int32_t tint = MNAppearanceHelper::sharedAppearanceHelper()->generalTint();
    // Alpha 77 of 255 is about 30 percent and 85 is a third; tint 1 gets fully opaque black.
    shadow->setColor(tint == 2 ? QColor(0, 0, 0, 77) : tint == 1 ? QColor(0, 0, 0) : QColor(0, 0, 0, 85));
    setGraphicsEffect(shadow);
}
