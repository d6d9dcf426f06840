/*
 * Draws a gradient bar with one marker per step and lets the user select, drag, add, remove and
 * duplicate steps. The selected step lives in the adaptor, not here: presses and buttons set it
 * there, and the observer brings the change back to refresh the markers and buttons. Changes to
 * the gradient itself come in through a delegate relay that asks for a repaint. A drag is wrapped
 * in one undo group, opened at the first move and closed on release or teardown. Painting and hit
 * testing use the same layout functions, so the markers are hit where they are drawn.
 */
#include "app/panels/EditGradientObjectToolsModeContentViewStepsView.h"

#include "app/color/PanelAppearance.h"
#include "app/panels/EditGradientObjectToolsModeContentView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNDocument.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

// The gradient takes its delegates as shared pointers, but a widget belongs to its Qt parent and
// cannot be given away like that. This small object is registered instead and passes each change
// on as a repaint request.
class EditGradientObjectToolsModeContentViewStepsView::GradientRelay : public MNGradientDelegate {
public:
    explicit GradientRelay(EditGradientObjectToolsModeContentViewStepsView* view) : view(view) {}
    void gradientDidChange(const std::shared_ptr<MNGradient>&) override
    {
        if (view)
            view->update();
    }
    // Becomes null by itself when the view is destroyed, so a relay that outlives the view does
    // nothing.
    QPointer<EditGradientObjectToolsModeContentViewStepsView> view;
};

namespace {

QString coreString(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("core")->localizedStringForKey(key, ""));
}

// Floors the origin and rounds the size: x 10.7 with width 20.5 becomes x 10 with width 21.
// Flooring also moves negative origins left, -0.5 to -1, where a plain cast would give 0.
QRect qRect(const platform::Rect& r)
{
    return QRect(int(std::floor(r.origin.x)), int(std::floor(r.origin.y)), int(std::round(r.size.width)),
                 int(std::round(r.size.height)));
}

platform::Rect pRect(const QRect& r)
{
    return platform::Rect(r.x(), r.y(), r.width(), r.height());
}

// A step without a handle or a colour counts as fully transparent, so only the checkerboard shows
// in its place.
QColor qColorOf(const MNGradientStep& step)
{
    const auto handle = step.colorHandle();
    const auto color = handle ? handle->color() : nullptr;
    if (!color)
        return QColor(0, 0, 0, 0);
    return QColor::fromRgbF(float(color->r()), float(color->g()), float(color->b()), float(color->a()));
}

// One 16 pixel tile with two grey 8 pixel squares on its diagonal; as a texture brush it repeats
// and makes transparency visible.
QBrush checkerboard()
{
    QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(255, 255, 255));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
    painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
    return QBrush(tile);
}

QPushButton* makeButton(QWidget* parent, const char* key, const char* name)
{
    auto* button = new QPushButton(coreString(key), parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPixelSize(11);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->show();
    return button;
}

} // namespace

// The buttons must exist before the last two calls, which use them without a null test. Those
// calls are needed here because a hidden widget gets its resize event only when shown, and the
// button states would otherwise wait for the first change of selection.
EditGradientObjectToolsModeContentViewStepsView::EditGradientObjectToolsModeContentViewStepsView(
    const QRect& frame, EditGradientObjectToolsModeContentView& contentView,
    const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor>& adaptor, QWidget* parent)
    : QWidget(parent), m_contentView(&contentView), m_adaptor(adaptor), m_observationOwner(std::make_shared<int>(0))
{
    setObjectName("GradientStepsView");
    setGeometry(frame);
    if (m_adaptor) {
        m_selectionObservation = m_adaptor->addObserver(m_observationOwner, "selectedGradientStep",
                                                        platform::ObservingOptions::None,
                                                        [this](const platform::ObservedChange&) { mouseDownStepChanged(); });
        m_gradient = m_adaptor->gradient();
    }
    if (m_gradient) {
        m_gradientRelay = std::make_shared<GradientRelay>(this);
        m_gradient->addDelegate(m_gradientRelay);
    }
    m_addStepButton = makeButton(this, "_EditGradientObjectToolsModeContentViewStepsView_AddButton", "AddStepButton");
    m_removeStepButton = makeButton(this, "_EditGradientObjectToolsModeContentViewStepsView_RemoveButton", "RemoveStepButton");
    m_duplicateStepButton =
        makeButton(this, "_EditGradientObjectToolsModeContentViewStepsView_DuplicateButton", "DuplicateStepButton");
    QObject::connect(m_addStepButton, &QPushButton::clicked, this, [this] { addStep(); });
    QObject::connect(m_removeStepButton, &QPushButton::clicked, this, [this] { removeStep(); });
    QObject::connect(m_duplicateStepButton, &QPushButton::clicked, this, [this] { duplicateStep(); });
    layoutButtons();
    mouseDownStepChanged();
}

EditGradientObjectToolsModeContentViewStepsView::~EditGradientObjectToolsModeContentViewStepsView()
{
    teardown();
}

// Detaches from gradient and adaptor while the pointers to them are still held, then lets go of
// them. The panel calls this and the destructor calls it again; the second run finds null pointers
// and has nothing left to detach.
void EditGradientObjectToolsModeContentViewStepsView::teardown()
{
    // A drag cut short by the panel going still ends its undo step.
    closeUndoGroup();
    m_mouseIsDown = false;
    if (m_gradient && m_gradientRelay)
        m_gradient->removeDelegate(m_gradientRelay);
    m_gradientRelay.reset();
    m_gradient.reset();
    if (m_adaptor)
        m_adaptor->removeObserver(m_selectionObservation);
    m_observationOwner.reset();
    m_adaptor.reset();
    m_contentView = nullptr;
}

std::shared_ptr<MNGradient> EditGradientObjectToolsModeContentViewStepsView::gradient() const
{
    return m_gradient;
}

// Ends the group in the manager that opened it, even if the panel has meanwhile lost its canvas
// view or document. The flag is cleared and the manager moved out before the end call, so a nested
// call during it returns at once. Without an open group, as after a plain click, nothing happens.
void EditGradientObjectToolsModeContentViewStepsView::closeUndoGroup()
{
    if (!m_didOpenUndoGroup)
        return;
    m_didOpenUndoGroup = false;
    auto undoManager = std::move(m_undoManagerOfOpenGroup);
    m_undoManagerOfOpenGroup.reset();
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kUndoLabel);
}

// --- Buttons ----------------------------------------------------------------------------------------

void EditGradientObjectToolsModeContentViewStepsView::addStep()
{
    const auto g = gradient();
    if (!g || !m_adaptor)
        return;
    const auto step = g->addGradientStep();
    if (!step)
        return;
    const auto handle = step->colorHandle();
    if (handle) {
        // Starts from pure red, which has full saturation and value, so that turning only the hue
        // gives a strong colour each time. A random 237 gives 237 % 100 = 37 and a hue shift of
        // 0.37; the shift ranges from 0 to 0.99.
        handle->setNewOrEqualColorWithRAndGAndBAndA(1, 0, 0, 1);
        if (const auto color = handle->color())
            color->shiftHueAndSaturationAndValueFromColorHandle(float(ProcessRandom::next() % 100) * 0.01f, 0, 0, handle);
    }
    // Selecting the new step also makes the panel show a picker for it, through the adaptor's
    // observers.
    m_adaptor->setSelectedGradientStep(step);
}

void EditGradientObjectToolsModeContentViewStepsView::removeStep()
{
    const auto g = gradient();
    if (!g || !m_adaptor)
        return;
    const auto step = m_adaptor->selectedGradientStep();
    // A gradient keeps two steps through this panel.
    if (!step || g->gradientSteps().size() < 3)
        return;
    // The selection is cleared before the step is removed, so the observers drop the picker and
    // disable the button while the step still belongs to the gradient. With three steps this
    // leaves two; with two the method has already returned.
    m_adaptor->setSelectedGradientStep(nullptr);
    g->removeGradientStep(step);
}

void EditGradientObjectToolsModeContentViewStepsView::duplicateStep()
{
    const auto g = gradient();
    if (!g || !m_adaptor)
        return;
    const auto source = m_adaptor->selectedGradientStep();
    if (!source)
        return;
    const auto step = g->addGradientStep();
    if (!step)
        return;
    // Only the colour is copied, as four numbers, so the two steps do not share a colour object.
    // The position is whatever addGradientStep chose.
    if (step->colorHandle() && source->colorHandle() && source->colorHandle()->color()) {
        const auto& c = *source->colorHandle()->color();
        step->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(c.r(), c.g(), c.b(), c.a());
    }
    m_adaptor->setSelectedGradientStep(step);
}

// Runs on each change of the selected step and once from the constructor. The limit of 3 matches
// the test in removeStep, so Remove is enabled only when a click would have an effect. Add stays
// enabled even without a gradient; its click then returns early.
void EditGradientObjectToolsModeContentViewStepsView::mouseDownStepChanged()
{
    update();
    const auto g = gradient();
    const bool selected = m_adaptor && m_adaptor->selectedGradientStep();
    m_removeStepButton->setEnabled(selected && g && g->gradientSteps().size() >= 3);
    m_duplicateStepButton->setEnabled(selected);
    m_addStepButton->setEnabled(true);
}

// Places the buttons along the bottom edge. Remove goes first because Add is put directly to its
// left. With a width of 300 and height of 115, a Remove button 80 wide sits at x 210 and an Add
// button 60 wide at x 150, both ending at y 111; Duplicate stays at x 10.
void EditGradientObjectToolsModeContentViewStepsView::layoutButtons()
{
    for (QPushButton* button : {m_addStepButton, m_removeStepButton, m_duplicateStepButton})
        button->resize(button->sizeHint());
    const int bottom = height() - 4;
    m_removeStepButton->move(width() - 10 - m_removeStepButton->width(), bottom - m_removeStepButton->height());
    m_addStepButton->move(m_removeStepButton->x() - m_addStepButton->width(), bottom - m_addStepButton->height());
    m_duplicateStepButton->move(10, bottom - m_duplicateStepButton->height());
}

void EditGradientObjectToolsModeContentViewStepsView::resizeEvent(QResizeEvent*)
{
    layoutButtons();
}

// --- Geometry and hits ------------------------------------------------------------------------------

QRect EditGradientObjectToolsModeContentViewStepsView::rectForGradient() const
{
    return qRect(EditObjectToolsModeLayout::rectForGradient(pRect(rect())));
}

QRect EditGradientObjectToolsModeContentViewStepsView::rectForStep(const MNGradientStep& step) const
{
    return qRect(EditObjectToolsModeLayout::rectForStep(EditObjectToolsModeLayout::rectForGradient(pRect(rect())), step.position()));
}

std::shared_ptr<MNGradientStep> EditGradientObjectToolsModeContentViewStepsView::stepAtPoint(QPoint point) const
{
    const auto g = gradient();
    if (!g)
        return nullptr;
    const auto& steps = g->gradientSteps();
    // Walks the steps backwards because paintEvent draws them forwards: where markers overlap, the
    // one drawn last lies on top and should take the click. The test uses the unrounded marker
    // rectangle and counts its edges as inside.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const platform::Rect marker = EditObjectToolsModeLayout::rectForStep(
            EditObjectToolsModeLayout::rectForGradient(pRect(rect())), (*it)->position());
        const QPointF p(point);
        if (p.x() >= marker.origin.x && p.x() <= marker.origin.x + marker.size.width && p.y() >= marker.origin.y &&
            p.y() <= marker.origin.y + marker.size.height)
            return *it;
    }
    return nullptr;
}

// --- Mouse ------------------------------------------------------------------------------------------

void EditGradientObjectToolsModeContentViewStepsView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects or starts a drag. A press beside the markers sets the selection
    // to null, which also takes away the panel's picker. No undo group is opened yet, so a click
    // without movement leaves none.
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseIsDown = true;
    if (m_adaptor)
        m_adaptor->setSelectedGradientStep(stepAtPoint(event->position().toPoint()));
}

void EditGradientObjectToolsModeContentViewStepsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mouseIsDown || !m_adaptor)
        return;
    const auto step = m_adaptor->selectedGradientStep();
    // Pressed beside the markers: nothing to move and no undo step.
    if (!step)
        return;
    // Opens the group at the first move only, so all further moves of the same drag fall into one
    // undo step. The manager is stored for closeUndoGroup, which must end the group in the same
    // place.
    if (!m_didOpenUndoGroup) {
        const auto view = m_contentView ? m_contentView->documentCanvasView() : nullptr;
        const auto document = view ? view->document() : nullptr;
        m_undoManagerOfOpenGroup = document ? document->undoManager() : nullptr;
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(m_undoManagerOfOpenGroup, kUndoLabel);
        // Undo and Redo name the drag after the panel.
        HVUndoManagerHelper::nameOpenUndoStepInUndoManager(m_undoManagerOfOpenGroup, kUndoLabel);
        m_didOpenUndoGroup = true;
    }
    // Holding Control while dragging turns snapping off; Qt reports the Command key as this
    // modifier on macOS. It is read on every move, so it can be pressed or released mid-drag.
    const bool snappingDisabled = event->modifiers().testFlag(Qt::ControlModifier);
    const float p = EditObjectToolsModeLayout::positionForPointerX(
        event->position().x(), EditObjectToolsModeLayout::rectForGradient(pRect(rect())), snappingDisabled);
    step->setPosition(p);
    update();
}

void EditGradientObjectToolsModeContentViewStepsView::mouseReleaseEvent(QMouseEvent*)
{
    closeUndoGroup();
    m_mouseIsDown = false;
}

// --- Drawing ----------------------------------------------------------------------------------------

void EditGradientObjectToolsModeContentViewStepsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));

    const QColor border = PanelAppearance::backgroundSeparatorColor(active);
    const QColor selectedBorder = PanelAppearance::selectionGradientStartColor(active);
    const QRect bar = rectForGradient();
    painter.fillRect(bar.adjusted(-1, -1, 1, 1), border);
    painter.fillRect(bar, checkerboard());
    // Without a gradient, for instance after teardown, only the background and the empty
    // checkerboard bar are drawn.
    const auto g = gradient();
    if (!g)
        return;
    // Position 0 at the bar's left end, 1 at its right end.
    QLinearGradient fill(bar.left(), 0, bar.left() + bar.width(), 0);
    for (const auto& step : g->orderedGradientSteps()) {
        // Qt accepts colour stops only from 0 to 1 and ignores others, so 1.2 is drawn at 1. NaN
        // needs its own test, because clamp would return it unchanged. For two steps at the same
        // position the later colour replaces the earlier one.
        const float p = std::isnan(step->position()) ? 0.0f : std::clamp(step->position(), 0.0f, 1.0f);
        fill.setColorAt(p, qColorOf(*step));
    }
    painter.fillRect(bar, fill);

    const auto selected = m_adaptor ? m_adaptor->selectedGradientStep() : nullptr;
    // Drawing follows the order of gradientSteps, not the sorted order used for the bar;
    // stepAtPoint relies on this when it searches from the end.
    for (const auto& step : g->gradientSteps()) {
        const QRectF marker = rectForStep(*step);
        if (step == selected) {
            // The selected marker's shadow.
            for (int i = 3; i >= 1; --i) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, 40));
                painter.drawEllipse(marker.translated(1, 1).adjusted(-i, -i, i, i));
            }
        }
        QPainterPath oval;
        oval.addEllipse(marker);
        // The checkerboard goes under the step's colour so that a translucent step can be told
        // from an opaque pale one.
        painter.fillPath(oval, checkerboard());
        painter.fillPath(oval, qColorOf(*step));
        painter.setPen(QPen(border, 2));
        // A 2 pixel pen centred on a whole x covers one full pixel on each side, so rounding keeps
        // the stem sharp.
        const double x = std::round(marker.center().x());
        painter.drawLine(QPointF(x, marker.bottom()), QPointF(x, bar.top()));
        // The outline comes last, without a fill, so that it covers the end of the stem and leaves
        // the colour visible.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(step == selected ? QPen(selectedBorder, 3) : QPen(border, 1));
        painter.drawPath(oval);
    }
}
