/*
 * Paints one handle's colour and opens a picker on a left click. Two observers on the handle drive
 * it: a change of colour repaints and fires the changed action, a change of the description only
 * repaints. Begin and end of an edit come from the picker instead, through a small delegate object
 * that the well shares with it. Handle, observers and picker are tied together in setColorHandle
 * and openColorPicker, and teardown, which the destructor also runs, takes them apart again.
 */
#include "app/color/ColorPickerControlView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerWidget.h"
#include "core/paint/MNColorHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

// The well as the picker's delegate; it may outlive the well inside the open widget.
class ColorPickerControlView::PickerDelegate : public ColorPickerDelegate {
public:
    explicit PickerDelegate(ColorPickerControlView* well) : m_well(well) {}
    void colorPickerWillBeginChangingColorHandle(ColorPickerView&) override
    {
        // The pointer is tested first because the picker can still report after the well is
        // destroyed; the call then does nothing.
        if (m_well && m_well->m_beginAction)
            m_well->m_beginAction(*m_well);
    }
    void colorPickerDidEndChangingColorHandle(ColorPickerView&) override
    {
        if (m_well && m_well->m_endAction)
            m_well->m_endAction(*m_well);
    }
    std::optional<bool> colorPickerShowColorsFromCanvasIfPossible(ColorPickerView*) override
    {
        // Without a well the answer is true, the same as the well's own initial setting.
        return m_well ? m_well->m_showColorsFromCanvasIfPossible : true;
    }

private:
    // Turns null by itself when the well is destroyed, which is what lets the picker share this
    // delegate without keeping the widget alive.
    QPointer<ColorPickerControlView> m_well;
};

ColorPickerControlView::ColorPickerControlView(QWidget* parent)
    : QWidget(parent), m_pickerDelegate(std::make_shared<PickerDelegate>(this))
{
    // The hand shows over the whole well, which reacts to clicks anywhere in its rectangle.
    setCursor(Qt::PointingHandCursor);
}

ColorPickerControlView::~ColorPickerControlView()
{
    teardown();
}

void ColorPickerControlView::setColorHandle(const std::shared_ptr<MNColorHandle>& colorHandle)
{
    // Setting the same handle again keeps the present observers. Null is not caught here, so it
    // runs on to drop the old handle and repaint as empty.
    if (colorHandle && colorHandle == m_colorHandle)
        return;
    // The old handle may live on elsewhere, so both tokens are taken off it before the member is
    // overwritten; afterwards there would be no way to reach it.
    if (m_colorHandle) {
        m_colorHandle->removeObserver(m_colorObservation);
        m_colorHandle->removeObserver(m_descriptionObservation);
    }
    m_colorHandle = colorHandle;
    // Each handle gets a fresh owner object, so an observation registered under the previous owner
    // has nothing in common with the new ones.
    m_observationOwner = std::make_shared<int>(0);
    if (m_colorHandle) {
        QPointer<ColorPickerControlView> self = this;
        m_colorObservation = m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::None,
                                                        [self](const platform::ObservedChange&) {
                                                            // The callback holds a guarded pointer, not a bare
                                                            // this, so a notice that arrives after the widget's
                                                            // end is dropped.
                                                            if (self)
                                                                self->colorOfHandleDidChange();
                                                        });
        m_descriptionObservation = m_colorHandle->addObserver(m_observationOwner, "userColorDescription",
                                                              platform::ObservingOptions::None,
                                                              [self](const platform::ObservedChange&) {
                                                                  // A new description changes only what is drawn, so
                                                                  // the changed action is left out here.
                                                                  if (self)
                                                                      self->update();
                                                              });
    }
    update();
}

std::shared_ptr<MNColorsContainer> ColorPickerControlView::colorsContainerForCanvasColors() const
{
    // The palette is held weakly: once its last owner lets go, lock() gives null and the handle's
    // own container is used, as if none had been set.
    if (auto container = m_canvasColors.lock())
        return container;
    return m_colorHandle ? m_colorHandle->colorsContainer() : nullptr;
}

void ColorPickerControlView::colorOfHandleDidChange()
{
    update();
    // Runs for a change from any source. An owner that must tell the picker's edits from others
    // can ask isChangingColorFromPicker() inside the action.
    if (m_action)
        m_action(*this);
}

bool ColorPickerControlView::openColorPicker()
{
    if (!isEnabled() || !m_colorHandle || !m_colorHandle->color())
        return false;
    // Two checks against a second picker: one for any floating widget that names this well as its
    // opener, one for the picker kept from the last opening.
    if (BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(this) ||
        (m_colorPickerWidget && m_colorPickerWidget->isOpen()))
        return false;
    auto picker = std::make_shared<ColorPickerWidget>();
    picker->initWithColorHandleAndColorsContainerAndDelegate(m_colorHandle, colorsContainerForCanvasColors(),
                                                             m_pickerDelegate);
    // Set before showing, since the check above finds an open widget by this opener.
    picker->setOpenerInformation(this);
    m_colorPickerWidget = picker;
    // The picker is already stored at this point, so colorPickerWidget() returns it even if
    // showing fails and the result is false.
    return picker->showAttachedToViewWithSizeAndPreferredEdge(this, QSize(), BaseFloatingWidget::MinXEdge);
}

void ColorPickerControlView::closeColorPicker()
{
    if (m_colorPickerWidget && m_colorPickerWidget->isOpen())
        m_colorPickerWidget->close();
}

bool ColorPickerControlView::isChangingColorFromPicker() const
{
    return m_colorPickerWidget && m_colorPickerWidget->isApplyingColor();
}

void ColorPickerControlView::teardown()
{
    // The actions go first, so that whatever the picker reports while it closes below no longer
    // reaches the owner.
    m_action = nullptr;
    m_beginAction = nullptr;
    m_endAction = nullptr;
    if (m_colorHandle) {
        m_colorHandle->removeObserver(m_colorObservation);
        m_colorHandle->removeObserver(m_descriptionObservation);
    }
    m_observationOwner.reset();
    // Closed before the reference is dropped, because others may share the picker and dropping it
    // alone need not close it. A second teardown finds null and skips this.
    if (m_colorPickerWidget) {
        closeColorPicker();
        m_colorPickerWidget.reset();
    }
}

void ColorPickerControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A disabled well shows the empty swatch even though its handle has a colour.
    const auto color = isEnabled() && m_colorHandle ? m_colorHandle->color() : nullptr;
    ColorIndicatorPainter::draw(painter, QRectF(rect()), color, true, true);
}

void ColorPickerControlView::mousePressEvent(QMouseEvent* event)
{
    // The press stays here, so it reaches no view behind the well.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ColorPickerControlView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press that began here and a left release inside the well; dragging out
    // before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the picker opens, so the next release needs a press of its own.
    m_pressed = false;
    event->accept();
    if (click)
        openColorPicker();
}

void ColorPickerControlView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A picker left open would go on editing the colour of a disabled well. The repaint below
        // follows in both directions, since paintEvent draws the empty swatch while disabled.
        if (!isEnabled())
            closeColorPicker();
        update();
    }
}
