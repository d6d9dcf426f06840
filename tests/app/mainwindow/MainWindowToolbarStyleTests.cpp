// The toolbar's own style draws what the application's style draws: a window's toolbar, active
// and inactive, wide and narrow, horizontal and vertical, gives the same pixels through either
// style, and the toolbar's measures (its size and its buttons' places) are the same.

#include "app/mainwindow/MainWindowToolbarStyle.h"

#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the same window twice, once with the application's style and once with the toolbar's own,
// and compares the two toolbars pixel by pixel and by their measures. makeWindow gives both the
// same actions and size, so the style is the only difference, and buttonPlaces collects where the
// buttons ended up. The window owns the toolbar, so the plain pointer beside it is valid as long
// as the window lives.
struct Window {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QToolBar* toolbar = nullptr;
};

// The toolbar pointer stays right when the result is handed back, as only the ownership of the
// window moves and not the window itself.
Window makeWindow(bool bandedStyle, Qt::ToolBarArea area, QSize size)
{
    Window made;
    made.toolbar = new QToolBar(made.window.get());
    if (bandedStyle)
        made.toolbar->setStyle(mainWindowToolbarStyle());
    made.toolbar->setMovable(false);
    made.toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    made.window->addToolBar(area, made.toolbar);
    for (const char* name : {"Canvas", "Focus", "Undo", "Redo"})
        made.toolbar->addAction(name);
    made.toolbar->addSeparator();
    // A disabled action brings the greyed drawing of a button into the comparison.
    made.toolbar->addAction("Delete")->setEnabled(false);
    made.window->setCentralWidget(new QWidget);
    made.window->resize(size);
    return made;
}

// Places are relative to the toolbar and in the order of its actions. Actions without a widget are
// skipped.
std::vector<QRect> buttonPlaces(const QToolBar& toolbar)
{
    std::vector<QRect> places;
    for (QAction* action : toolbar.actions())
        if (QWidget* button = toolbar.widgetForAction(action))
            places.push_back(button->geometry());
    return places;
}

} // namespace

TEST(MainWindowToolbarStyle, TheToolbarLooksAndMeasuresAsWithTheApplicationsStyle)
{
    // Qt needs its application object before the first widget is made.
    mondreltest::ensureQtApplication();
    struct Case {
        std::string name;
        Qt::ToolBarArea area;
        QSize size;
        bool active;
    };
    for (const Case& c : {Case{"wide window", Qt::TopToolBarArea, {760, 300}, true},
                          Case{"inactive window", Qt::TopToolBarArea, {760, 300}, false},
                          Case{"window narrower than a band", Qt::TopToolBarArea, {60, 200}, true},
                          Case{"band edge inside a button", Qt::TopToolBarArea, {517, 200}, true},
                          Case{"vertical toolbar", Qt::LeftToolBarArea, {300, 450}, true}}) {
        // Names the case in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        Window plain = makeWindow(false, c.area, c.size);
        Window banded = makeWindow(true, c.area, c.size);
        for (Window* w : {&plain, &banded}) {
            w->window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window.get()));
            if (c.active) {
                w->window->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(w->window.get()));
            }
        }
        if (!c.active) {
            // A third window takes the activation from both.
            QWidget other;
            other.show();
            other.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
            EXPECT_FALSE(plain.window->isActiveWindow());
            EXPECT_FALSE(banded.window->isActiveWindow());
            // The pictures are taken inside this block while the third window still exists. Once
            // it is destroyed, the activation could go back to one of the two.
            const QImage plainPicture = plain.toolbar->grab().toImage();
            EXPECT_EQ(banded.toolbar->grab().toImage(), plainPicture);
        } else {
            const QImage plainPicture = plain.toolbar->grab().toImage();
            EXPECT_EQ(banded.toolbar->grab().toImage(), plainPicture);
        }
        // Equal pictures do not show where the toolbar sits in its window, so its place and those
        // of its buttons are compared as well.
        EXPECT_EQ(banded.toolbar->geometry(), plain.toolbar->geometry());
        EXPECT_EQ(buttonPlaces(*banded.toolbar), buttonPlaces(*plain.toolbar));
        // The bevel is there to compare: the toolbar is not one flat colour.
        const QImage picture = banded.toolbar->grab().toImage();
        // Two blank pictures would be equal too. The search compares with the top left pixel and
        // stops at the first one that differs.
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; ++y)
            for (int x = 0; x < picture.width() && !varied; ++x)
                varied = picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_TRUE(varied);
    }
}
