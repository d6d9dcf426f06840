// The gradient panels in the document window: a rectangle's gradient fill opened for editing
// shows the steps strip, whose markers are pressed and dragged with the mouse (snapping to the
// middle, clamped at the ends, one undo step per drag), steps are added, duplicated and removed
// with the buttons, and the colour picker follows the selected step. The freeform gradient panel
// lists the geometries and their points in step with the canvas handles.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"
#include "app/color/ColorPickerView.h"
#include "app/mainwindow/MainWindow.h"
#include "app/panels/EditFreeformGradientObjectToolsModeContentView.h"
#include "app/panels/EditFreeformGradientObjectToolsModeContentViewGeometryList.h"
#include "app/panels/EditGradientObjectToolsModeContentView.h"
#include "app/panels/EditGradientObjectToolsModeContentViewStepsView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterClass.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBaseElement.h"
#include "core/paint/MNFreeformGradientBaseGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/UndoManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

using paneltest::ObjectToolsPanelTest;

namespace {

// The mode object the filter's "Edit Gradient" row enters.
std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> modeObjectOf(const MNBaseFilter& filter)
{
    for (const auto& row : filter.propertyEditDictionaries())
        if (const auto* description = row.asDictionary()) {
            const auto found = description->find(MNPropertyDescriptionKeys::kObjectForToolsMode);
            if (found != description->end())
                return std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(found->second.asObject());
        }
    return nullptr;
}

class GradientPanels : public ObjectToolsPanelTest {
protected:
    template <class Filter> std::shared_ptr<Filter> addFill(MainWindow& window)
    {
        m_object = addRectangle(window);
        auto fill = std::dynamic_pointer_cast<Filter>(MNFilterClass::of<Filter>().newFilter());
        m_object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, m_object);
        pump(0.1);
        return fill;
    }
    void enter(MainWindow& window, const MNBaseFilter& filter)
    {
        auto object = modeObjectOf(filter);
        ASSERT_TRUE(object);
        canvasView(window)->enterSingleObjectToolModeForObject(object);
        pump(0.3);
    }
    static void press(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(widget, Qt::LeftButton, modifiers, at);
        pump();
    }
    static void drag(QWidget* widget, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(widget, &move);
        pump();
    }
    static void release(QWidget* widget, QPoint at)
    {
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        pump();
    }
    // The pointer x at which a step sits at `position` on the bar.
    static int xAt(const EditGradientObjectToolsModeContentViewStepsView& steps, double position)
    {
        const QRect bar = steps.rectForGradient();
        return int(std::lround(bar.x() + position * bar.width()));
    }
    std::shared_ptr<MNBaseObject> m_object;
};

} // namespace

TEST_F(GradientPanels, GradientStepsAreDraggedAddedAndRemovedInTheirPanel)
{
    MainWindow& window = openWindow();
    const auto fill = addFill<MNFillWithGradientFilter>(window);
    ASSERT_TRUE(fill && fill->gradient());
    enter(window, *fill);
    auto* panel = dynamic_cast<EditGradientObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel) << "the gradient steps panel";
    EXPECT_FALSE(panel->toolsView());
    EXPECT_FALSE(panel->toolActionsView());
    EXPECT_FALSE(panel->propertyEditorView()) << "the adaptor offers no tools, actions or editors";
    auto* steps = panel->stepsView();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->height(), 115);
    const auto gradient = fill->gradient();
    ASSERT_EQ(gradient->gradientSteps().size(), 2u);
    const auto adaptor = panel->gradientSingleObjectToolsModeAdaptor();
    auto& undo = *document().document()->undoManager();

    // Markers sit above the bar, centred on their positions.
    const QRect bar = steps->rectForGradient();
    EXPECT_EQ(bar, QRect(16, 36, steps->width() - 32, 32));
    const auto first = gradient->gradientSteps()[0];
    const auto second = gradient->gradientSteps()[1];
    EXPECT_EQ(steps->rectForStep(*first), QRect(bar.x() - 8 + int(first->position() * bar.width()), bar.y() - 26, 16, 16));
    // Whatever the canvas selected on entry, a press beside the markers clears it.
    press(steps, QPoint(steps->width() / 2, 100));
    release(steps, QPoint(steps->width() / 2, 100));
    EXPECT_FALSE(adaptor->selectedGradientStep());
    EXPECT_FALSE(steps->removeStepButton()->isEnabled());
    EXPECT_FALSE(steps->duplicateStepButton()->isEnabled());
    EXPECT_FALSE(panel->colorPickerView());

    // A press on the second marker selects it, brings the picker, and Remove stays off for two
    // steps.
    const QPoint onSecond = steps->rectForStep(*second).center();
    press(steps, onSecond);
    EXPECT_EQ(adaptor->selectedGradientStep(), second);
    ASSERT_TRUE(panel->colorPickerView());
    EXPECT_EQ(panel->colorPickerView()->colorHandle(), second->colorHandle());
    EXPECT_FALSE(steps->removeStepButton()->isEnabled()) << "a gradient keeps two steps";
    EXPECT_TRUE(steps->duplicateStepButton()->isEnabled());

    // Dragged near the middle it snaps to 0.5; the whole drag is one undo step.
    const float secondBefore = second->position();
    drag(steps, QPoint(xAt(*steps, 0.7), onSecond.y()));
    drag(steps, QPoint(xAt(*steps, 0.515), onSecond.y()));
    release(steps, QPoint(xAt(*steps, 0.515), onSecond.y()));
    EXPECT_EQ(second->position(), 0.5f);
    EXPECT_FALSE(steps->didOpenUndoGroup());
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), "Edit Gradient Tools Mode");
    undo.undo();
    pump();
    EXPECT_EQ(second->position(), secondBefore) << "one undo step for the whole drag";
    undo.redo();
    pump();
    EXPECT_EQ(second->position(), 0.5f);

    // With Ctrl held it stays under the pointer; past the bar's ends it clamps.
    struct Case {
        double pointerPosition;
        Qt::KeyboardModifiers modifiers;
        float expected;
        double tolerance;
    };
    for (const Case& c : {Case{0.515, Qt::ControlModifier, 0.515f, 0.01}, Case{-0.3, {}, 0.0f, 0.0},
                          Case{1.4, {}, 1.0f, 0.0}, Case{0.26, {}, 0.25f, 0.0}}) {
        SCOPED_TRACE(c.pointerPosition);
        press(steps, steps->rectForStep(*second).center());
        ASSERT_EQ(adaptor->selectedGradientStep(), second);
        drag(steps, QPoint(xAt(*steps, c.pointerPosition), onSecond.y()), c.modifiers);
        release(steps, QPoint(xAt(*steps, c.pointerPosition), onSecond.y()));
        EXPECT_NEAR(second->position(), c.expected, c.tolerance);
    }

    // A press on no marker clears the selection and the picker; a drag from there changes
    // nothing and records nothing.
    const std::size_t undoDepth = undo.undoCount();
    const float secondNow = second->position();
    press(steps, QPoint(steps->width() / 2, 100));
    EXPECT_FALSE(adaptor->selectedGradientStep());
    EXPECT_FALSE(panel->colorPickerView());
    drag(steps, QPoint(steps->width() / 3, 100));
    release(steps, QPoint(steps->width() / 3, 100));
    EXPECT_EQ(second->position(), secondNow);
    EXPECT_EQ(undo.undoCount(), undoDepth) << "no undo group without a selected step";

    // Add selects the new step; Remove is then allowed and takes the selected step away.
    QTest::mouseClick(steps->addStepButton(), Qt::LeftButton);
    pump();
    ASSERT_EQ(gradient->gradientSteps().size(), 3u);
    EXPECT_EQ(adaptor->selectedGradientStep(), gradient->gradientSteps().back()) << "the new step is selected";
    EXPECT_TRUE(steps->removeStepButton()->isEnabled());
    savePicture(window.grab().toImage(), "gradient-steps-panel.png");
    // Duplicate copies the selected step's colour into a new, selected step.
    const auto added = adaptor->selectedGradientStep();
    QTest::mouseClick(steps->duplicateStepButton(), Qt::LeftButton);
    pump();
    ASSERT_EQ(gradient->gradientSteps().size(), 4u);
    const auto duplicate = adaptor->selectedGradientStep();
    EXPECT_EQ(duplicate, gradient->gradientSteps().back());
    EXPECT_EQ(duplicate->colorHandle()->color()->r(), added->colorHandle()->color()->r());
    EXPECT_EQ(duplicate->colorHandle()->color()->g(), added->colorHandle()->color()->g());
    EXPECT_EQ(duplicate->colorHandle()->color()->b(), added->colorHandle()->color()->b());
    QTest::mouseClick(steps->removeStepButton(), Qt::LeftButton);
    pump();
    EXPECT_EQ(gradient->gradientSteps().size(), 3u);
    EXPECT_FALSE(adaptor->selectedGradientStep());

    // Overlapping markers: the press picks the later step, drawn on top.
    gradient->gradientSteps()[0]->setPosition(0.4f);
    gradient->gradientSteps()[2]->setPosition(0.4f);
    pump();
    press(steps, steps->rectForStep(*gradient->gradientSteps()[0]).center());
    release(steps, steps->rectForStep(*gradient->gradientSteps()[0]).center());
    EXPECT_EQ(adaptor->selectedGradientStep(), gradient->gradientSteps()[2]);

    // Selecting another step replaces the picker; the same step keeps it.
    ColorPickerView* picker = panel->colorPickerView();
    ASSERT_TRUE(picker);
    press(steps, steps->rectForStep(*gradient->gradientSteps()[1]).center());
    release(steps, steps->rectForStep(*gradient->gradientSteps()[1]).center());
    EXPECT_NE(panel->colorPickerView(), picker);
    picker = panel->colorPickerView();
    press(steps, steps->rectForStep(*gradient->gradientSteps()[1]).center());
    release(steps, steps->rectForStep(*gradient->gradientSteps()[1]).center());
    EXPECT_EQ(panel->colorPickerView(), picker);

    canvasView(window)->exitSingleObjectToolMode();
    pump(0.3);
    EXPECT_FALSE(rolloverPanel(window));
}

TEST_F(GradientPanels, TheStepsPickerRecoloursTheSelectedStepThroughItsChooserAndPipette)
{
    MainWindow& window = openWindow();
    const auto fill = addFill<MNFillWithGradientFilter>(window);
    enter(window, *fill);
    auto* panel = dynamic_cast<EditGradientObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel && panel->stepsView());
    auto* steps = panel->stepsView();
    const auto step = fill->gradient()->gradientSteps()[1];
    press(steps, steps->rectForStep(*step).center());
    release(steps, steps->rectForStep(*step).center());
    ColorPickerView* picker = panel->colorPickerView();
    ASSERT_TRUE(picker);
    ColorPickerColorChooserView* chooser = picker->colorChooserView();
    ASSERT_TRUE(chooser && chooser->isVisible()) << "the panel's picker shows the chooser";
    auto& undo = *document().document()->undoManager();
    const auto colorOf = [&] { return step->colorHandle()->color(); };
    const auto components = [&] {
        const auto c = colorOf();
        return std::array<double, 4>{c->r(), c->g(), c->b(), c->a()};
    };
    const auto original = components();

    // A drag on the wheel to 9 o'clock: cyan, one undo step.
    auto* wheel = chooser->colorWheelView();
    const platform::Rect R = wheel->rectForColorWheel();
    const platform::Point centre(R.origin.x + R.size.width / 2, R.origin.y + R.size.height / 2);
    press(wheel, wheel->widgetPointForPoint(platform::Point(centre.x + 20, centre.y)).toPoint());
    drag(wheel, wheel->widgetPointForPoint(platform::Point(centre.x - R.size.width, centre.y)).toPoint());
    release(wheel, wheel->widgetPointForPoint(platform::Point(centre.x - R.size.width, centre.y)).toPoint());
    EXPECT_NEAR(colorOf()->h(), 0.5, 0.01);
    EXPECT_NEAR(colorOf()->s(), 1.0, 0.01);
    const auto cyan = components();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    pump();
    EXPECT_EQ(components(), original) << "the drag undoes as one step";
    undo.redo();
    pump();
    EXPECT_EQ(components(), cyan);

    // 128 typed into the red number.
    auto* red = chooser->redSlider();
    QTest::mouseClick(red, Qt::LeftButton, {}, red->widgetPointForPoint(platform::Point(red->width() - 14, 8)).toPoint());
    QLineEdit* field = red->numericValueTextField();
    ASSERT_TRUE(field);
    field->selectAll();
    for (char digit : std::string("128")) {
        // Each keystroke in a pass of its own, as typing comes.
        QTest::keyClick(field, digit);
        pump();
    }
    QTest::keyClick(field, Qt::Key_Return);
    pump();
    EXPECT_FLOAT_EQ(float(colorOf()->r()), 128.0f / 255.0f);
    const auto typed = components();
    undo.undo();
    pump();
    EXPECT_NEAR(colorOf()->r(), 12.0 / 255.0, 1e-6) << "each typed digit is a step of its own";
    undo.redo();
    pump();
    EXPECT_EQ(components(), typed);

    // The pipette: a click on its button, then on the screen.
    ColorPickerScreenPixelPickerController::setCaptureSourceForTesting([](QPoint) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(204, 51, 0));
        return image;
    });
    QTest::mouseClick(chooser->pickColorFromScreenButton(), Qt::LeftButton);
    pump(0.1);
    QWidget* shield = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<ColorPickerScreenPixelPickerControllerShieldingWindow*>(widget) && widget->isVisible())
            shield = widget;
    ASSERT_TRUE(shield);
    QTest::mouseClick(shield, Qt::LeftButton, {}, QPoint(30, 30));
    pump(0.1);
    ColorPickerScreenPixelPickerController::setCaptureSourceForTesting(nullptr);
    EXPECT_FLOAT_EQ(float(colorOf()->r()), 0.8f);
    EXPECT_FLOAT_EQ(float(colorOf()->g()), 0.2f);
    EXPECT_EQ(colorOf()->b(), 0);
    EXPECT_EQ(colorOf()->a(), typed[3]) << "the pick keeps the step's alpha";
    EXPECT_NEAR(chooser->v(), 0.8, 1e-6) << "the chooser follows";
    const auto picked = components();
    undo.undo();
    pump();
    EXPECT_EQ(components(), typed);
    undo.redo();
    pump();
    EXPECT_EQ(components(), picked);

    // The document keeps the colour through saving and reading.
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNFillWithGradientFilter> saved;
    for (const auto& filter : reopened->objectsContainers().front()->objects().front()->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNFillWithGradientFilter>(filter))
            saved = found;
    ASSERT_TRUE(saved && saved->gradient() && saved->gradient()->gradientSteps().size() == 2);
    const auto savedColor = saved->gradient()->gradientSteps()[1]->colorHandle()->color();
    EXPECT_EQ((std::array<double, 4>{savedColor->r(), savedColor->g(), savedColor->b(), savedColor->a()}), picked);
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.3);
}

TEST_F(GradientPanels, ADragCutShortByLeavingTheModeStillEndsItsUndoStep)
{
    MainWindow& window = openWindow();
    const auto fill = addFill<MNFillWithGradientFilter>(window);
    enter(window, *fill);
    auto* panel = dynamic_cast<EditGradientObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel && panel->stepsView());
    auto* steps = panel->stepsView();
    const auto step = fill->gradient()->gradientSteps()[1];
    auto& undo = *document().document()->undoManager();
    const float before = step->position();
    press(steps, steps->rectForStep(*step).center());
    drag(steps, QPoint(xAt(*steps, 0.2), steps->rectForStep(*step).center().y()));
    ASSERT_TRUE(steps->didOpenUndoGroup());
    // The mode ends while the button is still down: the panel goes, the group closes.
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.5);
    EXPECT_FALSE(rolloverPanel(window));
    EXPECT_EQ(undo.groupingLevel(), 0) << "no undo group left open";
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    pump();
    EXPECT_EQ(step->position(), before);
}

TEST_F(GradientPanels, FreeformGradientGeometriesAndPointsFollowTheCanvasHandles)
{
    MainWindow& window = openWindow();
    const auto fill = addFill<MNFillWithFreeformGradientFilter>(window);
    ASSERT_TRUE(fill && fill->gradient());
    // Two lines of two and three points before the gradient's own points.
    auto geometries = fill->gradient()->gradientGeometries();
    for (int count : {3, 2}) {
        auto line = MNFreeformGradientLinesGeometry::create(fill->gradient());
        for (int i = 0; i < count; ++i)
            line->addNewPoint();
        geometries.insert(geometries.begin(), line);
    }
    fill->gradient()->setGradientGeometries(geometries);
    pump();
    enter(window, *fill);
    auto* panel = dynamic_cast<EditFreeformGradientObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel) << "the freeform gradient panel";
    auto* list = panel->geometryList();
    ASSERT_TRUE(list);
    const auto adaptor = panel->gradientSingleObjectToolsModeAdaptor();
    ASSERT_GE(fill->gradient()->gradientGeometries().size(), 4u);
    ASSERT_TRUE(panel->toolsView()) << "move and the insert tools";

    // Nothing selected: the point list, its headline and its button are hidden.
    adaptor->setSelectedGeometriesAndSelectedSubGeometries({}, std::nullopt);
    pump();
    panel->flushPendingListUpdate();
    EXPECT_EQ(list->geometriesTableView()->rowCount(), int(geometries.size()));
    EXPECT_TRUE(list->subGeometriesTableView()->isHidden());
    EXPECT_TRUE(list->subGeometriesHeadline()->isHidden());
    EXPECT_TRUE(list->removeSubGeometryButton()->isHidden());
    EXPECT_FALSE(list->removeGeometryButton()->isEnabled());

    // Two rows selected in the table select both geometries on the canvas and list their
    // points in the adaptor's order.
    QTableWidget* table = list->geometriesTableView();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 2)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualItemRect(table->item(1, 2)).center());
    pump();
    panel->flushPendingListUpdate();
    const auto selected = adaptor->selectedGeometriesFromHandles();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], fill->gradient()->gradientGeometries()[0]);
    EXPECT_EQ(selected[1], fill->gradient()->gradientGeometries()[1]);
    const auto points = adaptor->allSubGeometriesFromSelectedGeometries();
    ASSERT_EQ(points.size(), 5u) << "the points of both lines";
    EXPECT_FALSE(list->subGeometriesTableView()->isHidden());
    EXPECT_FALSE(list->subGeometriesHeadline()->isHidden());
    ASSERT_EQ(list->subGeometriesTableView()->rowCount(), int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(list->subGeometriesTableView()->item(int(i), 1)->text().toStdString(), points[i]->title()) << i;
    // A point chosen in the point table keeps both lines selected and selects that point.
    QTableWidget* pointTable = list->subGeometriesTableView();
    QTest::mouseClick(pointTable->viewport(), Qt::LeftButton, {}, pointTable->visualItemRect(pointTable->item(3, 1)).center());
    pump();
    panel->flushPendingListUpdate();
    EXPECT_EQ(adaptor->selectedGeometriesFromHandles().size(), 2u);
    // Of the line with the chosen point only that point; the other line keeps all of its own.
    const auto chosen = adaptor->selectedSubGeometriesFromHandles();
    const auto has = [&chosen](const auto& point) { return std::find(chosen.begin(), chosen.end(), point) != chosen.end(); };
    EXPECT_TRUE(has(points[3]));
    EXPECT_FALSE(has(points[2]));
    EXPECT_FALSE(has(points[4]));
    EXPECT_TRUE(list->removeGeometryButton()->isEnabled());

    // Unticking a geometry disables it and keeps the selection.
    QTableWidgetItem* check = table->item(0, 0);
    ASSERT_TRUE(check);
    check->setCheckState(Qt::Unchecked);
    pump();
    panel->flushPendingListUpdate();
    EXPECT_FALSE(fill->gradient()->gradientGeometries()[0]->enabled());
    EXPECT_EQ(adaptor->selectedGeometriesFromHandles().size(), 2u);
    savePicture(window.grab().toImage(), "freeform-gradient-panel.png");

    // The editor under the list: no minimum for a free height of 300 (at most half of it), and
    // between 200 and 250 for 500, depending on what the editors need.
    struct Case {
        std::int64_t freeHeight;
        std::int64_t required;
        double expected;
    };
    for (const Case& c : {Case{300, 50, 50}, Case{300, 1000, 150}, Case{500, 50, 200}, Case{500, 230, 230},
                          Case{500, 1000, 250}}) {
        EditObjectToolsModeLayout::PanelInput input;
        input.bounds = platform::Rect(0, 0, 250, double(c.freeHeight));
        input.hasPropertyEditor = true;
        input.needsOwnCustomSpace = panel->needsOwnCustomSpaceForContentViews();
        input.editorAboveOwnSpace = panel->propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews();
        input.editorRequiredHeight = c.required;
        input.minimumEditorHeight = [panel](std::int64_t free) {
            return panel->minimumHeightOfPropertyViewForTotalHeightWhenUsingOwnCustomSpace(free);
        };
        const auto frames = EditObjectToolsModeLayout::panelFrames(input);
        ASSERT_TRUE(frames.propertyEditor);
        EXPECT_EQ(frames.propertyEditor->size.height, c.expected) << c.freeHeight << " " << c.required;
        EXPECT_EQ(frames.contentViews.origin.y, 0) << "the list above the editor";
    }
}
