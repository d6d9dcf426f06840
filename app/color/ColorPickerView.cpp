/*
 * Joins the colour wheel, palette strips, colours list, pipette and Touch Bar item to one edited
 * colour. A change made in a chooser is written to the colour first and then announced to the
 * delegate, inside an undo group that may span many changes; changes from elsewhere arrive through
 * observers, which bring the choosers into step.
 * initWithFrameAndColorHandleAndColorsContainerAndDelegate must run before the other methods are
 * of use, as it builds the subviews they work on. start and stop bracket the time in which the
 * palette's cleaning up is suspended, and stop also ends an undo group still open.
 */
#include "app/color/ColorPickerView.h"

#include "app/color/ColorPickerAlternateColorSuggestionsView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerColorCollectionView.h"
#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/ColorPickerViewColorsTableView.h"
#include "app/color/ColorPickerViewTouchBarView.h"
#include "app/color/PanelGeometry.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNPreferenceController.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QString appString(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    // Without the bundle the key itself becomes the text, so a label is never left blank for that
    // reason.
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
}

double unit(double component)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

// The colour's hue, saturation and value, its components limited to 0 ... 1 first.
void hsvOf(const MNColor& color, double* h, double* s, double* v)
{
    convertRGBtoHSV(unit(color.r()), unit(color.g()), unit(color.b()), h, s, v);
}

// Whether the chooser's own colour already is the colour: then it keeps its hue and saturation,
// which black and greys do not determine.
bool chooserShowsColor(const ColorPickerColorChooserView& chooser, const MNColor& color)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(chooser.h(), chooser.s(), chooser.v(), &r, &g, &b);
    // The comparison is exact and uses the colour's components unlimited. A chooser at hue 0.6 and
    // value 0 gives 0, 0, 0 and so matches black, which lets its hue survive; converting black
    // back to HSV could not recover that 0.6.
    return r == color.r() && g == color.g() && b == color.b() && double(chooser.a()) == color.a();
}

void showColorInChooser(ColorPickerColorChooserView& chooser, const MNColor& color)
{
    double h = 0, s = 0, v = 0;
    hsvOf(color, &h, &s, &v);
    // Sets all four values in one call, so the chooser is not left with a mixture of old and new
    // components.
    chooser.setHAndSAndVAndA(float(h), float(s), float(v), float(unit(color.a())));
}

} // namespace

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
    // Comes first because it still needs the container and the handle, to resume the cleaning up
    // and to find the undo manager.
    stop();
    // The observers' closures hold a bare pointer to this view, so both must be removed before it
    // goes.
    if (m_colorHandle)
        m_colorHandle->removeObserver(m_colorObservation);
    if (m_colorsContainer)
        m_colorsContainer->removeObserver(m_colorsObservation);
    if (m_slide)
        m_slide->stop();
}

// Uses none of the picker's own members, so the height can be worked out from the arguments alone.
// The strips are counted only when the handle itself has a container and the caller wants them.
std::int64_t ColorPickerView::requiredFrameHeightForWidthAndColorHandleAndShouldShowColorsFromCanvasIfPossible(
    std::int64_t width, const std::shared_ptr<MNColorHandle>& colorHandle, bool shouldShowColorsFromCanvasIfPossible)
{
    std::int64_t height = ColorPickerColorChooserView::bestFrameHeightForWidth(width);
    if (shouldShowColorsFromCanvasIfPossible && colorHandle && colorHandle->colorsContainer())
        height += kStripsReserve;
    return height;
}

void ColorPickerView::initWithFrameAndColorHandleAndColorsContainerAndDelegate(
    const QRect& frame, const std::shared_ptr<MNColorHandle>& colorHandle,
    const std::shared_ptr<MNColorsContainer>& colorsContainer, const std::shared_ptr<ColorPickerDelegate>& delegate)
{
    setGeometry(frame);
    // The handle, container and delegate have to be in place before buildSubviews, which consults
    // all three to decide which sections exist.
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
    m_delegate = delegate;
    m_pipetteDelegate = std::make_shared<PipetteDelegate>(this);
    buildSubviews();
    m_observationOwner = std::make_shared<int>(0);
    // Observing begins after the subviews are built, because the callbacks use the chooser without
    // a null check and the Initial option asks for a first call on registration.
    if (m_colorsContainer)
        m_colorsObservation = m_colorsContainer->addObserver(m_observationOwner, "colors", platform::ObservingOptions::Initial,
                                                             [this](const platform::ObservedChange&) {
                                                                 colorsContainerColorsDidChange();
                                                             });
    if (m_colorHandle)
        m_colorObservation = m_colorHandle->addObserver(m_observationOwner, "color", platform::ObservingOptions::Initial,
                                                        [this](const platform::ObservedChange&) { colorHandleColorDidChange(); });
}

bool ColorPickerView::listFlag() const
{
    if (!m_colorsContainer)
        return false;
    // The delegate may give no answer at all; then, as without a delegate, the canvas colours are
    // shown. A missing container has already settled the matter as no.
    if (const auto listener = delegate())
        if (const auto answer = listener->colorPickerShowColorsFromCanvasIfPossible(const_cast<ColorPickerView*>(this)))
            return *answer;
    return true;
}

bool ColorPickerView::showsColorsList() const
{
    return m_showsColorsList;
}

void ColorPickerView::buildSubviews()
{
    m_outerContainerView = new QWidget(this);
    m_outerContainerView->setObjectName("OuterContainerView");
    m_outerContainerView->setGeometry(rect());
    // Asked once and kept: layoutSubviews later reserves room for the strips by this stored
    // answer, so it has to match what is built here.
    m_listFlag = listFlag();
    // The colours list edits palette colours themselves: it is offered only when the edited
    // colour is one of this palette's (a colour kept by value has the canvas strips only).
    m_showsColorsList = m_listFlag && m_colorHandle &&
                        (!m_colorHandle->color() || m_colorHandle->color()->colorsContainer() == m_colorsContainer ||
                         m_colorHandle->colorsContainer() == m_colorsContainer);
    m_containerView = new QWidget(m_outerContainerView);
    m_containerView->setObjectName("ContainerView");

    m_fixedColorView = new QWidget(m_containerView);
    m_fixedColorView->setObjectName("FixedColorView");
    // Hidden until segmentedControlDidChange shows the chosen section, which it does at the end of
    // this method.
    m_fixedColorView->hide();
    m_colorChooserView = new ColorPickerColorChooserView(m_fixedColorView);
    m_colorChooserView->resize(200, 200);
    m_colorChooserView->setColorPickerView(this);
    m_colorChooserView->setWillBeginChangingAction([this](ColorPickerColorChooserView*) { colorWillBeginToChange(); });
    m_colorChooserView->setAction([this](ColorPickerColorChooserView* chooser) { colorChooserChanged(chooser); });
    m_colorChooserView->setDidEndChangingAction([this](ColorPickerColorChooserView*) { colorChooserDidEndToChange(); });

    // A true flag implies a container, since listFlag answers false without one; the container is
    // therefore used here unchecked.
    if (m_listFlag) {
        m_autogeneratedColorsCollectionView = new ColorPickerColorCollectionView(
            m_fixedColorView, m_colorsContainer->autogeneratedColorsSortedByUsage(),
            appString("_ColorPickerView_ColorsFromCanvas").toStdString());
        m_autogeneratedColorsCollectionView->setObjectName("AutogeneratedColorsCollectionView");
        m_autogeneratedColorsCollectionView->setAction(
            [this](ColorPickerColorCollectionView*, const std::shared_ptr<MNColor>& color) {
                autogeneratedColorsCollectionViewDidSelectColor(color);
            });
        m_userCreatedCollectionView = new ColorPickerColorCollectionView(
            m_fixedColorView, m_colorsContainer->userCreatedColorsSortedByUsage(),
            appString("_ColorPickerView_UserDefinedColors").toStdString());
        m_userCreatedCollectionView->setObjectName("UserCreatedCollectionView");
        m_userCreatedCollectionView->setAction([this](ColorPickerColorCollectionView*, const std::shared_ptr<MNColor>& color) {
            userDefinedColorsCollectionViewDidSelectColor(color);
        });
        // Handed on as the scroll argument when the container's colours change, so the first
        // reload also brings the selection into view.
        m_isFirstCheckSelectionInColorsTableView = true;
        if (m_showsColorsList)
            buildColorsListSection();
    }

    // The segmented control: two exclusive buttons, hidden with one.
    m_segmentedControl = new QWidget(m_outerContainerView);
    m_segmentedControl->setObjectName("SegmentedControl");
    auto* row = new QHBoxLayout(m_segmentedControl);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_segments = new QButtonGroup(m_segmentedControl);
    m_segments->setExclusive(true);
    const auto addSegment = [&](const char* key, int id) {
        auto* segment = new QToolButton(m_segmentedControl);
        segment->setText(appString(key));
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont font = segment->font();
        font.setWeight(QFont::Medium);
        segment->setFont(font);
        m_segments->addButton(segment, id);
        row->addWidget(segment);
    };
    addSegment("_ColorPickerView_FixedColorTab", 0);
    if (m_showsColorsList)
        addSegment("_ColorPickerView_ColorsListTab", 1);
    // idClicked comes from a user's click and not from setChecked, so code that checks a button
    // must call segmentedControlDidChange itself.
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) { segmentedControlDidChange(id); });

    layoutSubviews();
    // A user-created colour opens on the list when there is one; every other case opens on the
    // fixed section.
    const bool userColor = m_colorHandle && m_colorHandle->color() && m_colorHandle->color()->isUserCreated();
    const int first = m_showsColorsList && userColor ? 1 : 0;
    // No section has this number, so the call below is not taken for a repeat. Were it 0 already,
    // choosing section 0 would return early and leave its view hidden.
    m_selectedSection = -1;
    m_segments->button(first)->setChecked(true);
    segmentedControlDidChange(first);
}

QAbstractButton* ColorPickerView::segmentButton(int section) const
{
    // Null before the buttons are built and for a section that has none.
    return m_segments ? m_segments->button(section) : nullptr;
}

void ColorPickerView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void ColorPickerView::layoutSubviews()
{
    // The frame is set before the subviews exist, and a resize event may arrive in between.
    if (!m_outerContainerView)
        return;
    // Positions below are worked out y-up, from the bottom edge, and turned into Qt's y-down
    // coordinates by flipRect. The height passed to it must be that of the parent the rectangle
    // belongs to: the whole view for the header and container, the container's height for what
    // lies inside.
    const double bw = width(), bh = height();
    const double best = double(ColorPickerColorChooserView::bestFrameHeightForWidth(std::int64_t(bw)));
    // The header band.
    if (m_segments && m_segments->buttons().size() >= 2) {
        const QSize fitted = m_segmentedControl->sizeHint();
        // Centres the control in the top 32 points. In a view 300 wide and 400 high, a hint of 140
        // x 22 gives a width of 180 at x 60, and a y-up bottom of 368 + 5 = 373, which is 5 below
        // the top edge.
        const double w = std::min(bw, double(fitted.width() + 40));
        const double h = fitted.height();
        m_segmentedControl->setGeometry(flipRect(rectIntegral(platform::Rect((bw - w) / 2, bh - 32 + (32 - h) / 2, w, h)), bh));
        m_segmentedControl->show();
    } else {
        m_segmentedControl->hide();
    }
    // While suggestions are shown or a slide runs, the outer container is not at its resting
    // place, and resetting it here would make it jump.
    if (!m_currentAlternateColorSuggestionsView && !isSliding())
        m_outerContainerView->setGeometry(rect());
    const double containerHeight = std::max(0.0, bh - kHeaderHeight);
    m_containerView->setGeometry(flipRect(platform::Rect(0, 0, bw, containerHeight), bh));
    m_fixedColorView->setGeometry(0, 0, int(bw), int(containerHeight));
    if (m_colorListView)
        m_colorListView->setGeometry(0, 0, int(bw), int(containerHeight));

    const double reserve = m_listFlag ? kStripsReserve : 0;
    // The wheel takes its best height unless the header and the reserved strips leave less; a very
    // low view gives 0, not a negative height.
    const double H = std::max(0.0, std::min(best, std::floor(bh - kHeaderHeight - reserve)));
    // The wheel's lower edge in y-up terms, from which the strips hang. With a container of 500
    // and a wheel of 300 it is 200, so the first strip spans 136 to 188 and the second 72 to 124,
    // with gaps of 12 between them.
    const double y0 = bh - kHeaderHeight - H;
    m_colorChooserView->setGeometry(flipRect(rectIntegral(platform::Rect(0, y0, bw, H)), containerHeight));
    if (m_autogeneratedColorsCollectionView)
        m_autogeneratedColorsCollectionView->setGeometry(
            flipRect(rectIntegral(platform::Rect(4, y0 - 64, std::max(0.0, bw - 8), 52)), containerHeight));
    if (m_userCreatedCollectionView)
        m_userCreatedCollectionView->setGeometry(
            flipRect(rectIntegral(platform::Rect(4, y0 - 128, std::max(0.0, bw - 8), 52)), containerHeight));
    if (m_colorsTableView && m_colorChooserViewInColorList) {
        // The list's wheel gets at most half of the container, and the table takes the rest above
        // it after a gap of 8. With a container of 501 and a best height of 250 or more, the wheel
        // is 250 high and the table 243.
        const double L = std::max(0.0, std::min(best, std::floor(0.5 * (bh - kHeaderHeight))));
        m_colorsTableView->setGeometry(
            flipRect(platform::Rect(0, 8 + L, bw, std::max(0.0, bh - kHeaderHeight - 8 - L)), containerHeight));
        m_colorChooserViewInColorList->setGeometry(flipRect(platform::Rect(0, 0, bw, L), containerHeight));
    }
    // During a slide the animation moves this view, so its geometry is left alone until that ends.
    if (m_currentAlternateColorSuggestionsView && !isSliding())
        m_currentAlternateColorSuggestionsView->setGeometry(rect());
}

void ColorPickerView::selectSection(int section)
{
    // A section without a button, such as the list when it is not offered, is ignored and the
    // current one stays.
    if (!m_segments || !m_segments->button(section))
        return;
    m_segments->button(section)->setChecked(true);
    segmentedControlDidChange(section);
}

void ColorPickerView::segmentedControlDidChange(int segment)
{
    if (segment == m_selectedSection)
        return;
    QWidget* show = segment == 1 ? m_colorListView : m_fixedColorView;
    // Checked before the selection is recorded, so asking for a list that was never built changes
    // nothing.
    if (!show)
        return;
    m_selectedSection = segment;
    // The old section is hidden before the new one is shown, as both fill the same container.
    for (QWidget* child : {static_cast<QWidget*>(m_fixedColorView), m_colorListView})
        if (child && child != show)
            child->hide();
    show->setGeometry(m_containerView->rect());
    show->show();
    if (segment == 0) {
        // The wheel's markers are the palette's colours as they are now.
        if (m_colorsContainer)
            m_colorChooserView->setOtherColorsToDisplay(m_colorsContainer->colors());
        m_colorChooserView->setFocus(Qt::OtherFocusReason);
    } else if (m_colorChooserViewInColorList) {
        // Brought up to date now that it shows (a hidden list is left alone while colours change).
        reloadColorsTableViewAndScrollSelectionToVisible(true);
        tableViewSelectionDidChange();
        m_colorChooserViewInColorList->setFocus(Qt::OtherFocusReason);
    }
    // Called last, when the new section is already visible and has been given the focus.
    if (m_selectedSectionDidChange)
        m_selectedSectionDidChange(segment);
}

// --- Life -----------------------------------------------------------------------------------------

void ColorPickerView::start()
{
    // The flag pairs each suspension with one resumption, however often start or stop is called.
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
    // With m_closeImmediately unset, the end of a change leaves the undo group open, so this is
    // where the whole run of edits becomes one undo step.
    closeUndoGroup();
}

// --- The change bracket -----------------------------------------------------------------------------

std::shared_ptr<platform::UndoManager> ColorPickerView::undoManager() const
{
    // The container's manager is preferred, and the handle's serves when there is no container or
    // it has none. Opening, closing and undoing all ask here, so they agree on the manager as long
    // as those two keep theirs.
    if (m_colorsContainer && m_colorsContainer->undoManager())
        return m_colorsContainer->undoManager();
    return m_colorHandle ? m_colorHandle->undoManager() : nullptr;
}

void ColorPickerView::openUndoGroup()
{
    // Many changes share one group: only the first call opens it, and later calls find the flag
    // set.
    if (m_undoGroupBegan)
        return;
    const auto manager = undoManager();
    // No group is begun while the manager replays changes. The flag stays down, so a later change
    // can still open one.
    if (!manager || manager->isUndoing() || manager->isRedoing())
        return;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(manager, kUndoLabel);
    m_undoGroupBegan = true;
}

void ColorPickerView::closeUndoGroup()
{
    if (!m_undoGroupBegan)
        return;
    // Lowered before anything else, so a further close does nothing.
    m_undoGroupBegan = false;
    const auto manager = undoManager();
    if (manager && (manager->isUndoing() || manager->isRedoing()))
        return;
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(manager, kUndoLabel);
}

void ColorPickerView::colorWillBeginToChange()
{
    // Opened ahead of the delegate's call, so that anything undoable the delegate registers falls
    // into the same group.
    openUndoGroup();
    if (const auto listener = delegate())
        listener->colorPickerWillBeginChangingColorHandle(*this);
}

void ColorPickerView::colorDidChange()
{
    // A change that came without a begin still gets its group when groups are kept open. With
    // m_closeImmediately set, colorWillBeginToChange alone opens it.
    if (!m_closeImmediately)
        openUndoGroup();
    updateAlternateColorSuggestionsButtons();
    if (const auto listener = delegate())
        listener->colorPickerDidChangeColorHandle(*this);
    updateTouchBarColor();
}

void ColorPickerView::colorDidEndToChange()
{
    // Closed before the delegate hears of the end, so the edit is already a finished step by then.
    // Otherwise the group waits for stop.
    if (m_closeImmediately)
        closeUndoGroup();
    if (const auto listener = delegate())
        listener->colorPickerDidEndChangingColorHandle(*this);
}

void ColorPickerView::updateAlternateColorSuggestionsButtons()
{
    // Asked again after every change, since the answer depends on the colour; a missing colour is
    // passed as null.
    const bool can = MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(
        m_colorHandle ? m_colorHandle->color() : nullptr);
    m_colorChooserView->setShouldDisplayAlternateColorSuggestionsButton(can);
    if (m_colorChooserViewInColorList)
        m_colorChooserViewInColorList->setShouldDisplayAlternateColorSuggestionsButton(can);
}

// --- Undo and redo ---------------------------------------------------------------------------------

bool ColorPickerView::validateUndo() const
{
    const auto manager = undoManager();
    // An open group blocks undo, because its changes are not yet a complete step.
    return manager && manager->canUndo() && manager->groupingLevel() == 0;
}

bool ColorPickerView::validateRedo() const
{
    const auto manager = undoManager();
    return manager && manager->canRedo() && manager->groupingLevel() == 0;
}

bool ColorPickerView::undo()
{
    // The check also guarantees a manager, which is why the next call uses it without testing.
    if (!validateUndo())
        return false;
    undoManager()->undo();
    return true;
}

bool ColorPickerView::redo()
{
    if (!validateRedo())
        return false;
    undoManager()->redo();
    return true;
}

bool ColorPickerView::event(QEvent* event)
{
    // Undo and redo pressed while the picker has the focus are the picker's, not a menu's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Accepting the override makes Qt deliver the keys as an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ColorPickerView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        // The event is accepted even when undo is refused, so the keys do not travel on to a
        // parent widget.
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- Keeping the choosers in step with the colour ----------------------------------------------------

void ColorPickerView::colorHandleColorDidChange()
{
    // Done before the colour is examined, so the list's selection is checked even when the handle
    // has no colour.
    checkIfSelectionNeedsUpdatingAndScrollSelectionToVisible(true);
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    if (!color)
        return;
    // A wheel's own edit comes back through this observer. When the components return unchanged
    // the wheel is left alone and keeps its hue; setting it from RGB would lose the hue on black
    // and greys.
    if (!chooserShowsColor(*m_colorChooserView, *color)) {
        showColorInChooser(*m_colorChooserView, *color);
        updateAlternateColorSuggestionsButtons();
        tableViewSelectionDidChange();
    }
    updateTouchBarColor();
}

void ColorPickerView::colorsContainerColorsDidChange()
{

    reloadColorsTableViewAndScrollSelectionToVisible(m_isFirstCheckSelectionInColorsTableView);
    if (m_userCreatedCollectionView && m_colorsContainer)
        m_userCreatedCollectionView->setColors(m_colorsContainer->userCreatedColors());
}

// --- Sources of change -------------------------------------------------------------------------------

void ColorPickerView::writeThroughHandle(double r, double g, double b, double a)
{
    if (!m_colorHandle)
        return;
    // A counter and not a flag, so that a write nested in another does not mark the outer one as
    // finished.
    ++m_changingColor;
    // An existing colour is changed in place, with the handle named as the source. Only a handle
    // without a colour is asked to set a new or equal one.
    if (const auto color = m_colorHandle->color())
        color->setRAndGAndBAndAFromColorHandle(r, g, b, a, m_colorHandle);
    else
        m_colorHandle->setNewOrEqualColorWithRAndGAndBAndA(r, g, b, a);
    --m_changingColor;
}

void ColorPickerView::writeDirectly(double r, double g, double b, double a)
{
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    // Unlike writeThroughHandle, this never gives the handle a colour: with none to change, it
    // does nothing.
    if (!color)
        return;
    ++m_changingColor;
    // The null handle is the difference from writeThroughHandle: the colour is changed with no
    // handle named as the source.
    color->setRAndGAndBAndAFromColorHandle(r, g, b, a, nullptr);
    --m_changingColor;
}

void ColorPickerView::writeFromFixedSection(double r, double g, double b, double a)
{
    // Shared by the wheels, the strips and an untagged pipette, so this one flag redirects them
    // together.
    if (m_writesDirectlyToColor)
        writeDirectly(r, g, b, a);
    else
        writeThroughHandle(r, g, b, a);
}

void ColorPickerView::colorChooserChanged(ColorPickerColorChooserView* chooser)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(chooser->h(), chooser->s(), chooser->v(), &r, &g, &b);
    // Written before colorDidChange, because the delegate, the suggestions button and the Touch
    // Bar item all read the colour from the handle.
    writeFromFixedSection(r, g, b, chooser->a());
    colorDidChange();
}

void ColorPickerView::colorChooserDidEndToChange()
{
    colorDidEndToChange();
    // Left to the end of the change and not repeated here for every step of a drag.
    tableViewSelectionDidChange();
}

void ColorPickerView::swatchWasChosen(const std::shared_ptr<MNColor>& color)
{
    if (!color)
        return;
    // The strips hand over copies: only the components are taken.
    colorWillBeginToChange();
    // A swatch has no drag, so this method goes through begin, write, change and end itself, and
    // one choice makes one complete edit for the delegate.
    writeFromFixedSection(color->r(), color->g(), color->b(), color->a());
    reloadColorsTableViewAndScrollSelectionToVisible(true);
    colorDidChange();
    colorDidEndToChange();
}

void ColorPickerView::autogeneratedColorsCollectionViewDidSelectColor(const std::shared_ptr<MNColor>& color)
{
    swatchWasChosen(color);
}

void ColorPickerView::userDefinedColorsCollectionViewDidSelectColor(const std::shared_ptr<MNColor>& color)
{
    swatchWasChosen(color);
}

void ColorPickerView::startPickingColorFromColorChooserView(ColorPickerColorChooserView* chooser)
{
    auto controller = ColorPickerScreenPixelPickerController::create(m_pipetteDelegate);
    // The tag travels with the controller because the pick arrives later, when the user may have
    // switched sections. It must be set before start.
    if (chooser && chooser == m_colorChooserViewInColorList)
        controller->setUserData(platform::Value(platform::ValueDictionary{{"assignDirectlyToColor", platform::Value(true)}}));
    // The controller keeps itself alive while it runs.
    controller->start();
}

void ColorPickerView::colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(
    ColorPickerScreenPixelPickerController& controller, float r, float g, float b)
{
    const auto color = m_colorHandle ? m_colorHandle->color() : nullptr;
    // A screen pixel has no opacity, so the present one is kept: picking pure red for a colour at
    // 0.4 gives 1, 0, 0, 0.4. Without a colour the pick is opaque.
    const double a = color ? color->a() : 1.0;
    bool directly = false;
    if (const auto* data = controller.userData().asDictionary()) {
        const auto found = data->find("assignDirectlyToColor");
        // A missing entry or one that is not a boolean counts as no, which is the case for picks
        // from the fixed section.
        directly = found != data->end() && found->second.toBool().value_or(false);
    }
    if (directly)
        writeDirectly(r, g, b, a);
    else
        writeFromFixedSection(r, g, b, a);
}

// --- Touch Bar (logic only) ------------------------------------------------------------------------

ColorPickerView::TouchBar ColorPickerView::makeTouchBar()
{
    return TouchBar{{kTouchBarItemIdentifier}};
}

ColorPickerViewTouchBarView* ColorPickerView::touchBarMakeItemForIdentifier(const std::string& identifier)
{
    if (identifier != kTouchBarItemIdentifier)
        return nullptr;
    // Made on the first request and reused afterwards; the picker is its parent and so deletes it.
    if (!m_touchBarItemView) {
        // No Touch Bar shows it: the strip is kept hidden, as a model of the item.
        m_touchBarItemView = new ColorPickerViewTouchBarView(this);
        m_touchBarItemView->hide();
        m_touchBarItemView->resize(100, 30);
        m_touchBarItemView->setAction([this](ColorPickerViewTouchBarView*) { touchBarChangedColor(); });
    }
    // Also done for an existing item, so whoever asks receives it with the current colour.
    updateTouchBarColor();
    return m_touchBarItemView;
}

void ColorPickerView::updateTouchBarColor()
{
    // Does nothing until the item has been requested, so callers need not know whether it exists.
    if (m_touchBarItemView && m_colorHandle)
        m_touchBarItemView->setColor(m_colorHandle->platformColor());
}

void ColorPickerView::touchBarChangedColor()
{
    if (!m_touchBarItemView)
        return;
    // Goes through the handle whatever m_writesDirectlyToColor says, unlike the wheels and strips.
    writeThroughHandle(m_touchBarItemView->r(), m_touchBarItemView->g(), m_touchBarItemView->b(), m_touchBarItemView->a());
}

bool ColorPickerView::animatesGUI() const
{
    // Read anew on every call, so a changed preference takes effect at the next animation.
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}
