// New document windows step off the ones already open instead of covering them, and stay on
// the screen's free area.

#include "DocumentCommandsTestSupport.h"

#include "app/shell/WindowCascade.h"
#include "tests/support/TestOutput.h"

#include <QScreen>

namespace {

class WindowCascading : public DocumentCommands {};

} // namespace

TEST(WindowCascadePlacement, StepsOffWindowsAtItsPlaceAndStaysInsideTheFreeArea)
{
    const QRect screen(0, 30, 1600, 870);
    const QSize size(800, 600);
    struct Case {
        const char* what;
        QPoint wanted;
        std::vector<QRect> open;
        QPoint expected;
        QSize windowSize = QSize(800, 600);
    };
    const Case cases[] = {
        {"alone", {100, 100}, {}, {100, 100}},
        {"another window elsewhere", {100, 100}, {QRect(QPoint(500, 200), size)}, {100, 100}},
        {"one at its place", {100, 100}, {QRect(QPoint(100, 100), size)}, {126, 126}},
        {"a frame a few pixels off counts", {100, 100}, {QRect(QPoint(103, 98), size)}, {126, 126}},
        {"two in a cascade", {100, 100}, {QRect(QPoint(100, 100), size), QRect(QPoint(126, 126), size)}, {152, 152}},
        {"above the free area", {100, 0}, {}, {100, 30}},
        {"would leave the bottom: a new cascade from the top",
         {700, 290},
         {QRect(QPoint(700, 290), size)},
         {26, 30}},
        {"too large for the screen keeps its top left on it", {-50, -50}, {}, {0, 30}, QSize(2000, 1200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowCascade::cascadedTopLeft(QRect(c.wanted, c.windowSize), c.open, screen), c.expected);
    }
    // A screen full of windows at every place ends the walk.
    std::vector<QRect> everywhere;
    for (int x = 0; x < 1600; x += 2)
        for (int y = 30; y < 900; y += 10)
            everywhere.emplace_back(QPoint(x, y), size);
    const QPoint last = WindowCascade::cascadedTopLeft(QRect(QPoint(100, 100), size), everywhere, screen);
    EXPECT_TRUE(screen.contains(last));
}

TEST_F(WindowCascading, ThreeNewDocumentsOpenInACascade)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    std::vector<QPoint> corners;
    for (int i = 0; i < 3; ++i) {
        auto document = controller.newDocument();
        pump(0.05);
        ASSERT_TRUE(document->mainWindow()->isVisible());
        corners.push_back(document->mainWindow()->pos());
    }
    // One step down and right each (the platform may add its frame's few pixels).
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const QPoint step = corners[i] - corners[i - 1];
        EXPECT_NEAR(step.x(), WindowCascade::kStep, 4) << i;
        EXPECT_NEAR(step.y(), WindowCascade::kStep, 4) << i;
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& document : controller.documents())
        EXPECT_TRUE(available.contains(document->mainWindow()->frameGeometry().topLeft()));
    if (const char* shot = mondrel::test::keptPicturesFolder()) {
        // Three windows as a person sees them (looked at by hand under xvfb-run).
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(QString::fromUtf8(shot) + "/cascaded-windows.png");
    }
}
