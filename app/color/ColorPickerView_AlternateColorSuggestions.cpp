// The alternate palettes page over the picker: it slides in from the right while the picker's
// content moves 100 points left and fades, and back; a colour chosen on it becomes the picker's.

#include "app/color/ColorPickerView.h"

#include "app/color/ColorPickerAlternateColorSuggestionsView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

// The platform's default duration of a view animation.
constexpr int kSlideMilliseconds = 250;

// Reuses an opacity effect already on the view. Otherwise it installs a new one, which the view
// then owns and which replaces any effect of another kind.
QGraphicsOpacityEffect* opacityOf(QWidget* view)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

// Qt deletes the installed effect here, so a pointer got from opacityOf must not be used
// afterwards.
void setOpaque(QWidget* view)
{
    // No effect at all: a fully opaque view draws straight (and grabs as itself).
    view->setGraphicsEffect(nullptr);
}

} // namespace

ColorPickerAlternateColorSuggestionsView* ColorPickerView::currentAlternateColorSuggestionsView() const
{
    return m_currentAlternateColorSuggestionsView;
}

bool ColorPickerView::isSliding() const
{
    // A slide that ended by itself stays in m_slide until the next finishSlide, so the pointer
    // alone does not tell whether one is running.
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

// Both transitions call this before they touch any geometry. Otherwise the older slide would go on
// moving the same views, and its completion could hide or tear them down in the middle of the new
// one.
void ColorPickerView::finishSlide()
{
    if (m_slide) {
        // A slide still running ends where it was going, its completion included.
        if (m_slide->state() == QAbstractAnimation::Running)
            m_slide->setCurrentTime(m_slide->totalDuration());
        m_slide->stop();
        m_slide->deleteLater();
        m_slide = nullptr;
    }
}

void ColorPickerView::showAlternateColorSuggestionsFromColorPickerColorChooserView(ColorPickerColorChooserView*)
{
    finishSlide();
    const QRect B = rect();
    // Also null after a close, which clears the member before its slide has ended, so reopening
    // then builds a fresh page instead of reusing the one on its way out.
    if (!m_currentAlternateColorSuggestionsView) {
        m_currentAlternateColorSuggestionsView = new ColorPickerAlternateColorSuggestionsView(this, this);
        m_currentAlternateColorSuggestionsView->show();
    }
    auto* page = m_currentAlternateColorSuggestionsView.data();
    setOpaque(page);
    page->raise();
    // Starts one full width to the right: for a picker 300 wide, x 300 sliding to 0.
    page->setGeometry(B.translated(B.width(), 0));
    page->setColorAndColorsContainer(m_colorHandle ? m_colorHandle->color() : nullptr, m_colorsContainer);
    const QPoint outerTo = B.topLeft() - QPoint(100, 0);
    const auto done = [this] {
        // Checked again because this may run at the end of the slide, when the page may already be
        // gone; the content then stays visible.
        if (m_outerContainerView && m_currentAlternateColorSuggestionsView) {
            // Hidden before its effect is dropped, so the faded content does not flash back at
            // full opacity.
            m_outerContainerView->hide();
            setOpaque(m_outerContainerView);
        }
    };
    if (!animatesGUI()) {
        page->move(B.topLeft());
        m_outerContainerView->move(outerTo);
        done();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto* pageMove = new QPropertyAnimation(page, "pos", group);
    pageMove->setDuration(kSlideMilliseconds);
    // With no start value the animation begins at the view's current position, which is why the
    // page was placed off to the right beforehand.
    pageMove->setEndValue(B.topLeft());
    auto* outerMove = new QPropertyAnimation(m_outerContainerView, "pos", group);
    outerMove->setDuration(kSlideMilliseconds);
    outerMove->setEndValue(outerTo);
    auto* outerFade = new QPropertyAnimation(opacityOf(m_outerContainerView), "opacity", group);
    outerFade->setDuration(kSlideMilliseconds);
    outerFade->setStartValue(1.0);
    outerFade->setEndValue(0.0);
    group->addAnimation(pageMove);
    group->addAnimation(outerMove);
    group->addAnimation(outerFade);
    connect(group, &QParallelAnimationGroup::finished, this, done);
    // Recorded before the start, so isSliding and finishSlide can reach the group from its first
    // step.
    m_slide = group;
    group->start();
}

void ColorPickerView::colorPickerAlternateColorSuggestionsViewWantsToClose(ColorPickerAlternateColorSuggestionsView& view)
{
    // Has to come before the content is shown below: the completion of an opening slide still
    // running hides that content.
    finishSlide();
    const QRect B = rect();
    QPointer<ColorPickerAlternateColorSuggestionsView> page = &view;
    setOpaque(m_outerContainerView);
    m_outerContainerView->show();
    // The content comes back from a full width to the left, not from the 100 points it moved when
    // leaving, while the page moves 100 points right and fades.
    m_outerContainerView->setGeometry(B.translated(-B.width(), 0));
    // Cleared at once, so the picker counts no page as current while this one slides out. The
    // guarded pointer above still leads to it and turns null if it is destroyed early.
    m_currentAlternateColorSuggestionsView = nullptr;
    const auto done = [page] {
        if (page) {
            page->teardown();
            page->hide();
            // Deferred because the page was passed in by reference and may still be running the
            // code that asked to close; without animation this happens within that same call.
            page->deleteLater();
        }
    };
    if (!animatesGUI()) {
        m_outerContainerView->move(B.topLeft());
        done();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto* outerMove = new QPropertyAnimation(m_outerContainerView, "pos", group);
    outerMove->setDuration(kSlideMilliseconds);
    outerMove->setEndValue(B.topLeft());
    auto* pageMove = new QPropertyAnimation(page, "pos", group);
    pageMove->setDuration(kSlideMilliseconds);
    pageMove->setEndValue(B.topLeft() + QPoint(100, 0));
    auto* pageFade = new QPropertyAnimation(opacityOf(page), "opacity", group);
    pageFade->setDuration(kSlideMilliseconds);
    pageFade->setStartValue(1.0);
    pageFade->setEndValue(0.0);
    group->addAnimation(outerMove);
    group->addAnimation(pageMove);
    group->addAnimation(pageFade);
    connect(group, &QParallelAnimationGroup::finished, this, done);
    m_slide = group;
    group->start();
}

// The selected section decides how the colour is written: 0 and 1 use different write methods, and
// with another section or a null colour the choice has no effect. This method does not itself
// close the page.
void ColorPickerView::colorPickerAlternateColorSuggestionsViewDidSelectColor(ColorPickerAlternateColorSuggestionsView&,
                                                                             const std::shared_ptr<MNColor>& color)
{
    if (!color)
        return;
    // No bracket of the picker's own runs around it.
    if (m_selectedSection == 0)
        writeFromFixedSection(color->r(), color->g(), color->b(), color->a());
    else if (m_selectedSection == 1)
        writeDirectly(color->r(), color->g(), color->b(), color->a());
}
