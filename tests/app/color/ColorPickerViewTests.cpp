// The picker around one colour handle, driven through its chooser with real events: its layout,
// writes through the handle (a shared palette colour is split, not changed for everyone), the
// chooser keeping its hue through black, the undo grouping of the change bracket, and the pipette
// writing what it picked with the colour's alpha. The pipette's own rules (one result at most, a
// key cancels, a failed capture reports nothing, the portal's answers and refusals) are checked on
// the controller with pixels and portal answers of the test's own.

#include "tests/app/color/ColorTestSupport.h"
#include "tests/app/color/ScreenPipetteTestSupport.h"

#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerColorCollectionView.h"
#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerScreenColorPortal.h"
#include "app/color/ColorPickerScreenPixelPickerController.h"
#include "app/color/ColorPickerScreenPixelPickerControllerCursorWindow.h"
#include "app/color/ColorPickerScreenPixelPickerControllerShieldingWindow.h"
#include "app/color/ColorPickerView.h"
#include "app/color/PanelGeometry.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UndoManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <memory>
#include <vector>

using colortest::ColorWidgetTest;

namespace {

class Picker : public ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        container = MNColorsContainer::create();
        undo = platform::UndoManager::create();
        container->setUndoManager(undo);
        handle = MNColorHandle::createWithColor(container, nullptr, platform::Color::rgb(0.2, 0.4, 0.8, 0.5));
        // The pass that made the colour closes its own undo step.
        colortest::pump();
        undo->removeAllActions();
    }
    void TearDown() override
    {
        ColorPickerScreenPixelPickerController::setCaptureSourceForTesting(nullptr);
        ColorPickerScreenPixelPickerController::setColorPortalForTesting(nullptr);
        ColorPickerScreenPixelPickerController::setUsesColorPortalForTesting(std::nullopt);
        colortest::pump();
        colortest::closePalette(container);
        ColorWidgetTest::TearDown();
    }
    std::unique_ptr<ColorPickerView> makePicker(int width, int height, bool closeEachGesture = false)
    {
        auto picker = std::make_unique<ColorPickerView>();
        picker->initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, width, height), handle, container);
        picker->setShouldCloseUndoGroupImmediatlyAfterColorDidEndToChange(closeEachGesture);
        picker->show();
        picker->start();
        return picker;
    }
    // A drag on the wheel from its centre to a y-up point of the wheel.
    static void dragOnWheel(ColorPickerView& picker, platform::Point to)
    {
        auto* wheel = picker.colorChooserView()->colorWheelView();
        const platform::Rect R = wheel->rectForColorWheel();
        const platform::Point from(R.origin.x + R.size.width / 2 + 20, R.origin.y + R.size.height / 2);
        colortest::press(wheel, wheel->widgetPointForPoint(from));
        colortest::drag(wheel, wheel->widgetPointForPoint(to));
        colortest::release(wheel, wheel->widgetPointForPoint(to));
        colortest::pump();
    }

    std::shared_ptr<MNColorsContainer> container;
    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<MNColorHandle> handle;
};

QImage filled(QColor color)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

using RecordingDelegate = colortest::RecordingPipetteDelegate;

class AnsweringPortal : public ColorPickerScreenColorPortal {
public:
    AnsweringPortal(std::uint32_t response, QVariantMap results) : m_response(response), m_results(std::move(results)) {}
    void pickColor(Answer answer) override
    {
        ++asked;
        QTimer::singleShot(0, [answer, response = m_response, results = m_results] { answer(response, results); });
    }
    int asked = 0;

private:
    std::uint32_t m_response;
    QVariantMap m_results;
};

ColorPickerScreenPixelPickerControllerShieldingWindow* openShield()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shield = dynamic_cast<ColorPickerScreenPixelPickerControllerShieldingWindow*>(widget))
            if (shield->isVisible())
                return shield;
    return nullptr;
}

// Closes the next modal alert after recording its texts.
struct AlertWatcher {
    QString text, informative;
    int seen = 0;
    void arm()
    {
        QTimer::singleShot(50, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                informative = box->informativeText();
                ++seen;
                box->accept();
            }
        });
    }
};

} // namespace

TEST_F(Picker, LaysOutTheChooserAndTheStripsBelowItsHeader)
{
    struct NoPalette : ColorPickerDelegate {
        std::optional<bool> colorPickerShowColorsFromCanvasIfPossible(ColorPickerView*) override { return false; }
    };
    const auto refusing = std::make_shared<NoPalette>();
    const auto loose = MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(0.2, 0.4, 0.8, 0.5));
    struct Case {
        const char* what;
        std::shared_ptr<MNColorHandle> handle;
        std::shared_ptr<MNColorsContainer> palette;
        std::shared_ptr<ColorPickerDelegate> delegate;
        platform::Rect chooser;
        bool strips;
    };
    const Case cases[] = {
        {"with the palette", handle, container, nullptr, platform::Rect(0, 130, 300, 322), true},
        {"without palette", loose, nullptr, nullptr, platform::Rect(0, 77, 300, 375), false},
        {"the delegate says no", handle, container, refusing, platform::Rect(0, 77, 300, 375), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorPickerView picker;
        picker.initWithFrameAndColorHandleAndColorsContainerAndDelegate(QRect(0, 0, 300, 500), c.handle, c.palette, c.delegate);
        picker.show();
        EXPECT_EQ(unflipRect(picker.colorChooserView()->geometry(), 500 - 48), c.chooser);
        EXPECT_EQ(picker.segmentedControl()->isVisible(), c.strips) << "one segment is hidden";
        EXPECT_EQ(bool(picker.autogeneratedColorsCollectionView()), c.strips);
        if (c.strips) {
            EXPECT_EQ(unflipRect(picker.autogeneratedColorsCollectionView()->geometry(), 452), platform::Rect(4, 66, 292, 52));
            EXPECT_EQ(unflipRect(picker.userCreatedCollectionView()->geometry(), 452), platform::Rect(4, 2, 292, 52));
        }
        EXPECT_EQ(ColorPickerView::requiredFrameHeightForWidthAndColorHandleAndShouldShowColorsFromCanvasIfPossible(
                      300, c.handle, c.palette && !c.delegate),
                  c.strips ? 505 : 375);
    }
    // Smaller than its best height, the chooser takes what is left below the header and the
    // strips.
    auto picker = makePicker(200, 200);
    EXPECT_EQ(unflipRect(picker->colorChooserView()->geometry(), 152), platform::Rect(0, 130, 200, 22));
    // The chooser opened on the handle's colour.
    EXPECT_NEAR(picker->colorChooserView()->a(), 0.5, 1e-6);
    EXPECT_NEAR(picker->colorChooserView()->v(), 0.8, 1e-6);
    picker->stop();
}

TEST_F(Picker, AWheelDragWritesThroughTheHandleSoASharedColourIsSplit)
{
    // A second property shows the same palette colour.
    auto other = MNColorHandle::createWithColor(container, nullptr, platform::Color::rgb(0.2, 0.4, 0.8, 0.5));
    ASSERT_EQ(other->color(), handle->color());
    const auto shared = handle->color();
    auto picker = makePicker(300, 500);
    const platform::Rect R = picker->colorChooserView()->colorWheelView()->rectForColorWheel();
    dragOnWheel(*picker, platform::Point(R.origin.x + R.size.width / 2, R.origin.y + R.size.height - 10));
    picker->stop();
    EXPECT_NE(handle->color(), shared) << "the edited property got a colour of its own";
    EXPECT_EQ(other->color(), shared);
    EXPECT_NEAR(shared->b(), 0.8, 1e-9) << "the other property's colour is untouched";
    EXPECT_NEAR(handle->color()->h(), 0.25, 0.02) << "12 o'clock";
    EXPECT_NEAR(handle->color()->a(), 0.5, 1e-6) << "alpha kept";
}

TEST_F(Picker, TheChooserKeepsItsHueThroughBlack)
{
    auto picker = makePicker(300, 500);
    auto* chooser = picker->colorChooserView();
    const float hue = chooser->h(), saturation = chooser->s();
    auto* lightness = chooser->lightnessSlider();
    colortest::press(lightness, lightness->widgetPointForPoint(platform::Point(8, 6)));
    colortest::pump();
    EXPECT_EQ(handle->color()->r() + handle->color()->g() + handle->color()->b(), 0) << "black";
    colortest::drag(lightness, lightness->widgetPointForPoint(platform::Point(8, lightness->height() - 6)));
    colortest::release(lightness, lightness->widgetPointForPoint(platform::Point(8, lightness->height() - 6)));
    colortest::pump();
    EXPECT_FLOAT_EQ(chooser->h(), hue);
    EXPECT_FLOAT_EQ(chooser->s(), saturation);
    EXPECT_NEAR(handle->color()->h(), 0.6111, 1e-3) << "the colour came back with the old hue";
    picker->stop();
}

TEST_F(Picker, ChangesMadeWhileOpenAreOneUndoStepOrOneAGesture)
{
    const double before = handle->color()->b();
    {
        auto picker = makePicker(300, 500);
        const platform::Rect R = picker->colorChooserView()->colorWheelView()->rectForColorWheel();
        for (int i = 0; i < 3; ++i)
            dragOnWheel(*picker, platform::Point(R.origin.x + R.size.width - 10 - 30 * i, R.origin.y + R.size.height / 2));
        EXPECT_TRUE(picker->hasOpenUndoGroup());
        EXPECT_GT(undo->groupingLevel(), 0) << "the menu refuses Undo while the group is open";
        picker->stop();
        EXPECT_FALSE(picker->hasOpenUndoGroup());
    }
    colortest::pump();
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(undo->undoCount(), 1u);
    undo->undo();
    EXPECT_NEAR(handle->color()->b(), before, 1e-9);
    undo->redo();
    EXPECT_LT(handle->color()->b(), 0.5);

    colortest::pump();
    undo->removeAllActions();
    auto picker = makePicker(300, 500, true);
    const platform::Rect R = picker->colorChooserView()->colorWheelView()->rectForColorWheel();
    for (int i = 0; i < 3; ++i) {
        dragOnWheel(*picker, platform::Point(R.origin.x + R.size.width - 10 - 30 * i, R.origin.y + R.size.height / 2 + 40));
        EXPECT_EQ(undo->groupingLevel(), 0) << "each gesture closes its group";
    }
    EXPECT_EQ(undo->undoCount(), 3u);
    picker->stop();
}

TEST_F(Picker, ThePipetteWritesThePickedPixelWithTheColoursAlpha)
{
    ColorPickerScreenPixelPickerController::setCaptureSourceForTesting([](QPoint) { return filled(QColor(51, 102, 153)); });
    auto picker = makePicker(300, 500);
    QToolButton* pipette = picker->colorChooserView()->pickColorFromScreenButton();
    ASSERT_TRUE(pipette->isVisible());
    QTest::mouseClick(pipette, Qt::LeftButton);
    colortest::pump(0.1);
    auto* shield = openShield();
    ASSERT_TRUE(shield) << "the pipette covers the screen";
    EXPECT_EQ(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::CrossCursor);
    colortest::click(shield, QPointF(40, 40));
    colortest::pump(0.05);
    EXPECT_FALSE(openShield());
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the arrow is back";
    EXPECT_FLOAT_EQ(float(handle->color()->r()), 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(float(handle->color()->g()), 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(float(handle->color()->b()), 153.0f / 255.0f);
    EXPECT_NEAR(handle->color()->a(), 0.5, 1e-9);
    EXPECT_NEAR(picker->colorChooserView()->v(), 0.6, 1e-6) << "the chooser follows the colour";
    picker->stop();
}

TEST_F(Picker, ThePipetteReportsAtMostOnceAndNothingWhenCancelledOrWhenTheScreenCannotBeRead)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    bool readable = true;
    ColorPickerScreenPixelPickerController::setCaptureSourceForTesting(
        [&](QPoint) { return readable ? filled(QColor(255, 0, 0)) : QImage(); });
    std::weak_ptr<ColorPickerScreenPixelPickerController> weak;
    {
        auto controller = ColorPickerScreenPixelPickerController::create(delegate);
        weak = controller;
        controller->start();
        auto* first = controller->shieldingWindow();
        controller->start(); // restarts: new windows, the old ones go
        EXPECT_NE(controller->shieldingWindow(), first);
        colortest::click(controller->shieldingWindow(), QPointF(5, 5));
        colortest::click(controller->shieldingWindow(), QPointF(5, 5));
    }
    EXPECT_FALSE(weak.expired()) << "a running pipette keeps itself alive";
    colortest::pump(0.05);
    ASSERT_EQ(delegate->picks.size(), 1u);
    EXPECT_EQ(delegate->picks[0], (std::array<float, 3>{1, 0, 0}));
    colortest::pump();
    EXPECT_TRUE(weak.expired()) << "and lets go once it stopped";

    // Any key cancels.
    auto controller = ColorPickerScreenPixelPickerController::create(delegate);
    controller->start();
    QTest::keyClick(controller->shieldingWindow(), Qt::Key_Escape);
    colortest::pump(0.05);
    EXPECT_FALSE(controller->isRunning());
    controller->start();
    QTest::keyClick(controller->shieldingWindow(), Qt::Key_A);
    colortest::pump(0.05);
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(delegate->picks.size(), 1u);
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // A screen that cannot be read: the ring shows mid grey and the click ends the pick quietly.
    readable = false;
    controller->start();
    controller->update();
    EXPECT_EQ(controller->cursorWindow()->ringColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    colortest::click(controller->shieldingWindow(), QPointF(5, 5));
    colortest::pump(0.05);
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(delegate->picks.size(), 1u);
}

TEST_F(Picker, TheRingFollowsThePointerAndPixelsAreQuantised)
{
    EXPECT_EQ(ColorPickerScreenPixelPickerController::cursorWindowFrameForPointerLocation(platform::Point(100.3, 200.6)),
              platform::Rect(68, 168, 65, 65));
    EXPECT_EQ(ColorPickerScreenPixelPickerController::quantizedComponent(0.5), 128.0f / 255.0f);
    EXPECT_EQ(ColorPickerScreenPixelPickerController::quantizedComponent(2), 1.0f);
    EXPECT_FALSE(ColorPickerScreenPixelPickerController::colorOfFirstPixel(QImage()));
    QImage two(2, 1, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(10, 20, 30));
    two.setPixel(1, 0, qRgb(200, 200, 200));
    EXPECT_EQ(*ColorPickerScreenPixelPickerController::colorOfFirstPixel(two),
              (std::array<float, 3>{10 / 255.0f, 20 / 255.0f, 30 / 255.0f}));
}

TEST_F(Picker, ThePortalsColourIsThePickAndItsRefusalShowsTheAlert)
{
    ColorPickerScreenPixelPickerController::setUsesColorPortalForTesting(true);
    auto delegate = std::make_shared<RecordingDelegate>();
    struct Case {
        const char* what;
        std::uint32_t response;
        QVariantMap results;
        bool picks;
        bool alerts;
    };
    const Case cases[] = {
        {"a colour", 0, {{"color", QVariantList{1.0, 0.5, 0.0}}}, true, false},
        {"the user cancelled", 1, {}, false, false},
        {"refused", 2, {}, false, true},
        {"two numbers", 0, {{"color", QVariantList{1.0, 0.5}}}, false, false},
        {"out of range", 0, {{"color", QVariantList{1.0, 1.5, 0.0}}}, false, false},
        {"not numbers", 0, {{"color", QVariantList{"red", 0.5, 0.0}}}, false, false},
        {"no colour", 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto portal = std::make_shared<AnsweringPortal>(c.response, c.results);
        ColorPickerScreenPixelPickerController::setColorPortalForTesting(portal);
        delegate->picks.clear();
        AlertWatcher alert;
        auto controller = ColorPickerScreenPixelPickerController::create(delegate);
        controller->start();
        EXPECT_FALSE(controller->shieldingWindow()) << "no windows under the portal";
        EXPECT_TRUE(controller->isRunning());
        alert.arm();
        colortest::pump(0.12);
        EXPECT_EQ(portal->asked, 1);
        EXPECT_FALSE(controller->isRunning());
        EXPECT_EQ(delegate->picks.size(), c.picks ? 1u : 0u);
        if (c.picks) {
            EXPECT_EQ(delegate->picks[0], (std::array<float, 3>{1.0f, 128.0f / 255.0f, 0.0f}));
        }
        EXPECT_EQ(alert.seen, c.alerts ? 1 : 0);
        if (c.alerts) {
            EXPECT_EQ(alert.text.toStdString(), "The screen cannot be read");
            EXPECT_FALSE(alert.informative.isEmpty());
        }
    }
}
