#include "app/color/ColorPickerView.h"

#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/PanelGeometry.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// The pipette's delegate: it may outlive the picker (the pipette runs on after the picker went),
// so it speaks to the picker only while the picker is there.
class ColorPickerView::PipetteDelegate : public ColorPickerScreenPixelPickerControllerDelegate {
public:
    explicit PipetteDelegate(ColorPickerView* view) : m_view(view) {}
    void colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(ColorPickerScreenPixelPickerController& controller,
                                                                         float r, float g, float b) override
    {
        if (m_view)
            m_view->colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(controller, r, g, b);
    }

private:
    QPointer<ColorPickerView> m_view;
};

ColorPickerView::ColorPickerView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ColorPickerView");
    setFocusPolicy(Qt::StrongFocus);
}

ColorPickerView::~ColorPickerView()
{
    stop();
    if (m_colorHandle && m_observationOwner)
        m_colorHandle->removeObserver(m_colorObservation);
}

void ColorPickerView::initWithFrameAndColorHandleAndColorsContainerAndDelegate(
    const QRect& frame, const std::shared_ptr<MNColorHandle>& colorHandle,
    const std::shared_ptr<MNColorsContainer>& colorsContainer, const void*)
{
    setGeometry(frame);
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
    m_pipetteDelegate = std::make_shared<PipetteDelegate>(this);

    m_colorChooserView = new ColorPickerColorChooserView(this);
    m_colorChooserView->resize(200, 200);
    m_colorChooserView->setColorPickerView(this);
    m_colorChooserView->setWillBeginChangingAction([this](ColorPickerColorChooserView*) { colorWillBeginToChange(); });
    m_colorChooserView->setAction([this](ColorPickerColorChooserView* chooser) { colorChooserChanged(chooser); });
    m_colorChooserView->setDidEndChangingAction([this](ColorPickerColorChooserView*) { colorDidEndToChange(); });
    if (m_colorsContainer)
        m_colorChooserView->setOtherColorsToDisplay(m_colorsContainer->colors());
    m_colorChooserView->show();
    layoutSubviews();

    m_observationOwner = std::make_shared<int>(0);
    if (m_colorHandle)
        m_colorObservation = m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::Initial,
                                                        [this](const platform::ObservedChange&) { colorHandleColorDidChange(); });
}

void ColorPickerView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void ColorPickerView::layoutSubviews()
{
    if (!m_colorChooserView)
        return;
    const double bw = width(), bh = height();
    const double best = double(ColorPickerColorChooserView::bestFrameHeightForWidth(std::int64_t(bw)));
    const double H = std::max(0.0, std::min(best, std::floor(bh - kHeaderHeight)));
    const double y0 = bh - kHeaderHeight - H;
    m_colorChooserView->setGeometry(flipRect(rectIntegral(platform::Rect(0, y0, bw, H)), bh));
}

void ColorPickerView::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_colorsContainer)
        m_colorsContainer->suspendCleaningUpColors();
}

void ColorPickerView::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_colorsContainer)
        m_colorsContainer->resumeCleaningUpColors();
    closeUndoGroup();
}

std::shared_ptr<platform::UndoManager> ColorPickerView::undoManager() const
{
    if (m_colorsContainer && m_colorsContainer->undoManager())
        return m_colorsContainer->undoManager();
    return m_colorHandle ? m_colorHandle->undoManager() : nullptr;
}

void ColorPickerView::openUndoGroup()
{
    if (m_undoGroupBegan)
        return;
    const auto manager = undoManager();
    if (!manager || manager->isUndoing() || manager->isRedoing())
        return;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(manager, kUndoLabel);
    m_undoGroupBegan = true;
}

void ColorPickerView::closeUndoGroup()
{
    if (!m_undoGroupBegan)
        return;
    m_undoGroupBegan = false;
    const auto manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        return;
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(manager, kUndoLabel);
}

void ColorPickerView::colorWillBeginToChange()
{
    openUndoGroup();
}

void ColorPickerView::colorDidChange()
{
    if (!m_closeImmediately)
        openUndoGroup();
}

void ColorPickerView::colorDidEndToChange()
{
    if (m_closeImmediately)
        closeUndoGroup();
}

void ColorPickerView::writeThroughHandle(double r, double g, double b, double a)
{
    if (!m_colorHandle)
        return;
    if (const auto color = m_colorHandle->color())
        color->setRAndGAndBAndAFromColorHandle(r, g, b, a, m_colorHandle);
    else
        m_colorHandle->setNewOrEqualColorWithRAndGAndBAndA(r, g, b, a);
}

void ColorPickerView::colorChooserChanged(ColorPickerColorChooserView* chooser)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(chooser->h(), chooser->s(), chooser->v(), &r, &g, &b);
    writeThroughHandle(r, g, b, chooser->a());
    colorDidChange();
}

void ColorPickerView::colorHandleColorDidChange()
{
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    if (!color || !m_colorChooserView)
        return;
    // A colour the chooser's own hue and saturation already give leaves them: black and greys
    // do not determine a hue, and a drag through them keeps the one the user had.
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(m_colorChooserView->h(), m_colorChooserView->s(), m_colorChooserView->v(), &r, &g, &b);
    if (r == color->r() && g == color->g() && b == color->b() && double(m_colorChooserView->a()) == color->a())
        return;
    const auto unit = [](double c) { return !(c > 0.0) ? 0.0 : std::min(c, 1.0); };
    double h = 0, s = 0, v = 0;
    convertRGBtoHSV(unit(color->r()), unit(color->g()), unit(color->b()), &h, &s, &v);
    m_colorChooserView->setHAndSAndVAndA(float(h), float(s), float(v), float(unit(color->a())));
}

void ColorPickerView::startPickingColorFromColorChooserView(ColorPickerColorChooserView*)
{
    auto controller = ColorPickerScreenPixelPickerController::create(m_pipetteDelegate);
    // The controller keeps itself alive while it runs.
    controller->start();
}

void ColorPickerView::colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(ColorPickerScreenPixelPickerController&,
                                                                                      float r, float g, float b)
{
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    writeThroughHandle(r, g, b, color ? color->a() : 1.0);
}
