/*
 * Ties a steps strip and a colour picker to one adaptor and lets the adaptor's selected step
 * decide whether a picker exists. A change of selection arrives through an observer, which
 * replaces the picker if needed, focuses it and lays the panel out again. Both child views are
 * made with placeholder frames, so frameDidChange has to follow their creation. teardown ends the
 * observation and drops both views, and m_panelTornDown then keeps later updates from making a new
 * picker.
 */
#include "app/panels/EditGradientObjectToolsModeContentView.h"

#include "app/color/ColorPickerView.h"
#include "app/panels/EditGradientObjectToolsModeContentViewStepsView.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <cmath>

// The cast gives null when the mode object is of another kind; the panel then observes nothing and
// shows no picker. The callback captures this, so the observer must be removed before the object
// goes away.
EditGradientObjectToolsModeContentView::EditGradientObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView), m_selectionOwner(std::make_shared<int>(0))
{
    m_adaptor = std::dynamic_pointer_cast<MNGradientSingleObjectToolsModeAdaptor>(objectForSingleObjectToolsMode());
    if (m_adaptor)
        m_selectionObservation = m_adaptor->addObserver(m_selectionOwner, "selectedGradientStep", platform::ObservingOptions::None,
                                                        [this](const platform::ObservedChange&) {
                                                            updateColorPickerView();
                                                            if (m_colorPickerView)
                                                                m_colorPickerView->setFocus();
                                                            // A new picker still has its provisional frame at
                                                            // this point, so the layout has to run after it is
                                                            // created.
                                                            frameDidChange();
                                                        });
}

EditGradientObjectToolsModeContentView::~EditGradientObjectToolsModeContentView()
{
    EditGradientObjectToolsModeContentView::teardown();
}

// The panel's own part runs once, while the base teardown is called every time, so the destructor
// may follow an explicit teardown.
void EditGradientObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        // Set first, so that an update arriving during the steps below returns early.
        m_panelTornDown = true;
        if (m_adaptor)
            m_adaptor->removeObserver(m_selectionObservation);
        m_selectionOwner.reset();
        m_adaptor.reset();
        if (m_stepsView) {
            m_stepsView->teardown();
            m_stepsView->hide();
            // Deletion waits for the event loop, so a view that is still handling an event is not
            // destroyed under it.
            m_stepsView->deleteLater();
            m_stepsView = nullptr;
        }
        removeColorPickerView();
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::string EditGradientObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_EditGradientObjectToolsModeContentView_Title", "");
}

void EditGradientObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    m_stepsView = new EditGradientObjectToolsModeContentViewStepsView(QRect(), *this, m_adaptor, viewForSubviews());
    m_stepsView->show();
    updateColorPickerView();
    frameDidChange();
}

void EditGradientObjectToolsModeContentView::removeColorPickerView()
{
    if (!m_colorPickerView)
        return;
    m_colorPickerView->stop();
    m_colorPickerView->hide();
    m_colorPickerView->deleteLater();
    m_colorPickerView = nullptr;
}

// Matches the picker to the selected step: none without a step, the same one while the colour
// handle is unchanged, a new one otherwise. Keeping it for an equal handle avoids rebuilding it in
// the middle of use.
void EditGradientObjectToolsModeContentView::updateColorPickerView()
{
    if (m_panelTornDown)
        return;
    const auto step = m_adaptor ? m_adaptor->selectedGradientStep() : nullptr;
    if (!step) {
        removeColorPickerView();
        return;
    }
    const auto handle = step->colorHandle();
    if (m_colorPickerView && m_colorPickerView->colorHandle() == handle)
        return;
    removeColorPickerView();
    m_colorPickerView = new ColorPickerView(viewForSubviews());
    m_colorPickerView->initWithFrameAndColorHandleAndColorsContainerAndDelegate(
        QRect(0, 0, 300, 300), handle, handle ? handle->colorsContainer() : nullptr, nullptr);
    m_colorPickerView->setShouldCloseUndoGroupImmediatlyAfterColorDidEndToChange(true);
    m_colorPickerView->show();
    m_colorPickerView->start();
}

// With a 300 by 500 content rectangle at the origin, the strip takes the top 115 pixels and the
// picker gets x 12, y 125, width 276 and height 365, leaving 10 pixels free below. The max calls
// keep its size from going negative in a smaller panel.
void EditGradientObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_panelTornDown)
        return;
    const QRect r = rectForContentViews();
    if (m_stepsView)
        m_stepsView->setGeometry(r.x(), r.y(), r.width(), kStepsViewHeight);
    if (m_colorPickerView)
        m_colorPickerView->setGeometry(r.x() + 12, r.y() + 125, std::max(0, r.width() - 24), std::max(0, r.height() - 135));
}

void EditGradientObjectToolsModeContentView::principalBackgroundColorDidChange()
{
    BaseEditObjectToolsModeContainerContentView::principalBackgroundColorDidChange();
    if (m_stepsView)
        m_stepsView->update();
}

void EditGradientObjectToolsModeContentView::didAddAsFrontView()
{
    BaseEditObjectToolsModeContainerContentView::didAddAsFrontView();
    if (m_colorPickerView)
        m_colorPickerView->setFocus();
}
