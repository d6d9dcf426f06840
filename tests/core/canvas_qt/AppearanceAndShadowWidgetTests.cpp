/*
 * Drives the appearance helper and the shadow view through real Qt widgets. One test stores tints
 * in the user defaults and follows each into the application palette and a counted notification.
 * The other moves the activation from one window to another and reads the shadow's image and
 * opacity. The defaults, the notification centre and the palette are shared by the whole process,
 * so the fixture takes the stored tint out again after each test.
 */
#include "CanvasWidgetTestSupport.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"
#include "core/canvas/qt/ShadowView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QTest>

using namespace canvasqttest;

namespace {

struct QtAppearance : QtCanvasTest {
    void TearDown() override
    {
        // This also runs after a failed assertion, so a forced tint can't leak into the next test.
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
        QtCanvasTest::TearDown();
    }
};

// The notice is delivered on a later pass of the event loop; on a loaded machine one pass may
// not reach it, so wait for the expected count and then make sure no second copy follows.
void waitForPosts(const int& posts, int expected)
{
    // The counter comes in by reference, so this loop sees the observer's increments while it
    // processes events.
    QTRY_VERIFY_WITH_TIMEOUT(posts >= expected, 2000);
    QTest::qWait(20);
}

} // namespace

TEST_F(QtAppearance, ForcedLooksBecomeApplicationPalettesAndPostOnce)
{
    auto qtPlatform = std::make_shared<MNQtAppearancePlatform>();
    // Read before the helper exists: this is the unforced palette that the last check compares
    // with.
    const QPalette system = QApplication::palette();
    int posts = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [&](const auto&) { ++posts; });
    {
        // The block ends the helper's life while the platform object, the counter and the observer
        // token still exist.
        MNAppearanceHelper helper(qtPlatform);
        platform::UserDefaults::standard().setIntegerForKey(1, MNAppearanceHelper_UserDefaults_GeneralTintKey);
        EXPECT_EQ(helper.generalTint(), MNAppearanceHelper::kGeneralTintDark);
        EXPECT_TRUE(MNQtAppearancePlatform::paletteIsDark(QApplication::palette()));
        waitForPosts(posts, 1);
        EXPECT_EQ(posts, 1);
        platform::UserDefaults::standard().setIntegerForKey(2, MNAppearanceHelper_UserDefaults_GeneralTintKey);
        waitForPosts(posts, 2);
        EXPECT_FALSE(MNQtAppearancePlatform::paletteIsDark(QApplication::palette()));
        EXPECT_EQ(posts, 2);
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), system.color(QPalette::Window))
            << "following the system restores its palette";
    }
}

TEST_F(QtAppearance, ShadowViewDimsTheRightImageWhileItsWindowIsInactive)
{
    QWidget window;
    window.resize(200, 100);
    auto* shadow = new ShadowView(&window);
    shadow->setGeometry(180, 0, 20, 100);
    // Without an animation the opacity can be read right after the events are processed.
    shadow->setAnimationDuration(0);
    shadow->setType(2);
    shadow->setDirection(3);
    shadow->setShadowOpacity(0.125);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    ASSERT_TRUE(shadow->model().imageLayer());
    EXPECT_EQ(shadow->model().imageLayer()->imageName, "PartialRightShadow50");
    EXPECT_FALSE(shadow->shownImage().isNull()) << "the image resource is found";
    EXPECT_NEAR(shadow->displayedOpacity(), 0.125, 1e-9);

    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::processEvents();
    EXPECT_FALSE(shadow->model().windowIsMain());
    // 0.0375 is 0.125 x 0.3: the inactive window shows three tenths of the set opacity.
    EXPECT_NEAR(shadow->displayedOpacity(), 0.0375, 1e-9);
    EXPECT_EQ(shadow->model().lastUpdateAnimationDuration(), 0.0) << "window changes are not animated";
}
