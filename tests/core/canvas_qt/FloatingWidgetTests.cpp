/*
 * Exercises floating widgets in real Qt windows: where they open, how they lay out content and
 * bottom buttons, whom they tell about opening and closing, and what closes them. A small widget
 * subclass supplies the content and writes its open and close hooks into a log that a delegate can
 * share, so the order of calls across both can be compared. The fixture shows a window with an
 * anchor view, and the tests open widgets on views of that window. An open widget stays alive
 * without a local owner, so teardown closes what is left before the window goes.
 */
#include "CanvasWidgetTestSupport.h"
#include "WidgetPictures.h"

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/MNQtViewAlpha.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace canvasqttest;

namespace {

// A widget whose content is a label of a given size; it logs what happens to it.
class TestWidget : public BaseFloatingWidget
{
public:
    // Read when the views are made, which happens once per widget, so a test sets it before the
    // first show or before loadNibAndCreateViewsNow.
    QSize contentSize{200, 100};
    bool makesContent = true;
    // Read by addBottomButtons, so it has to be filled before the views are made.
    std::vector<QWidget*> buttonsToAdd;
    int nibDidLoadCalls = 0;
    // Null records nothing. The vector is a local of the test and is gone before TearDown closes
    // leftover widgets, so a test that sets this closes its widget itself.
    std::vector<std::string>* log = nullptr;
    static inline int destroyed = 0;
    ~TestWidget() override { ++destroyed; }

protected:
    QWidget* createContentView(QWidget* parent) override
    {
        // Null content is a valid answer: the widget still opens, as a frame of margins only.
        if (!makesContent)
            return nullptr;
        auto* label = new QLabel("Content", parent);
        label->setAlignment(Qt::AlignCenter);
        // No layout sizes the label here, so it gets its size explicitly. The frame is built
        // around it: 60 x 30 of content gives a popover of 76 x 46.
        label->resize(contentSize);
        return label;
    }
    void addBottomButtons() override
    {
        for (QWidget* button : buttonsToAdd)
            addBottomButton(button);
    }
    void nibDidLoad() override { ++nibDidLoadCalls; }
    void widgetDidOpen() override { note("did open"); }
    void widgetWillClose() override { note("will close"); }
    void widgetDidClose() override { note("did close"); }

private:
    void note(const char* what)
    {
        if (log)
            log->push_back(what);
    }
};

class LoggingDelegate : public BaseFloatingWidgetDelegate
{
public:
    // Keeps a reference, so the vector must outlive the delegate. Sharing it with a TestWidget
    // puts the hooks and the delegate calls into one sequence.
    explicit LoggingDelegate(std::vector<std::string>& log) : m_log(log) {}
    void widgetWillOpen(BaseFloatingWidget&) override { m_log.push_back("delegate will open"); }
    void widgetWillClose(BaseFloatingWidget&) override { m_log.push_back("delegate will close"); }
    void widgetDidClose(BaseFloatingWidget&) override { m_log.push_back("delegate did close"); }

private:
    std::vector<std::string>& m_log;
};

// A control that fades by itself and asks widgets to leave it alone.
class SelfFadingButton : public QPushButton, public BaseFloatingWidgetAttachedView
{
public:
    using QPushButton::QPushButton;
    // Answers true whichever widget asks, so an alpha set on this button applies at once even
    // while a widget is attached to it.
    bool ignoreButtonFadingFromFloatingWidgets(const BaseFloatingWidget&) const override { return true; }
};

QWidget* fixedSizeButton(int width, int height)
{
    auto* button = new QWidget();
    // A fixed size keeps the row layout from stretching the button, so tests can state exact
    // geometry.
    button->setFixedSize(width, height);
    return button;
}

struct FloatingWidget : QtCanvasTest {
    // Owns the anchor and the other child views the tests add, so resetting it deletes them all.
    std::unique_ptr<QWidget> window;
    QWidget* anchor = nullptr;

    void SetUp() override
    {
        QtCanvasTest::SetUp();
        // The counter is static and would otherwise carry over from earlier tests in the same
        // process.
        TestWidget::destroyed = 0;
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        anchor = new QWidget(window.get());
        // Tests give points in the anchor's own coordinates: (100, 50) is the centre of this 200 x
        // 100 view, not a place in the window.
        anchor->setGeometry(40, 60, 200, 100);
        window->show();
        // Positions are compared in screen coordinates and clicks go to the native window, so the
        // window has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Passing true also closes widgets that asked to stay open. This comes before the window
        // is reset because the widgets are attached to its views.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        settle();
        window.reset();
        QtCanvasTest::TearDown();
    }
    static void settle() { processPendingEvents(); }
    // The positioning rectangle is in the coordinates of the attached view, so its corner is
    // mapped to the screen while its size is kept. The widget must have been shown, or there is no
    // attached view to map from.
    QRect anchorOnScreen(const BaseFloatingWidget& widget) const
    {
        return QRect(widget.attachedToView()->mapToGlobal(widget.positioningRect().topLeft()), widget.positioningRect().size());
    }
};

} // namespace

TEST_F(FloatingWidget, ShowsAtAPointBelowItAndAboveForTheUpperEdge)
{
    auto widget = std::make_shared<TestWidget>();
    widget->contentSize = QSize(60, 30);
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(100, 50), anchor));
    // A point becomes a 32 x 32 rectangle centred on it: 100 - 16 = 84 and 50 - 16 = 34.
    EXPECT_EQ(widget->positioningRect(), QRect(84, 34, 32, 32));
    EXPECT_EQ(widget->preferredEdge(), BaseFloatingWidget::MinYEdge);
    EXPECT_EQ(widget->attachedToView(), anchor);
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it
    // and the frame touches the anchor without overlapping.
    EXPECT_EQ(widget->popover()->geometry().top(), anchorOnScreen(*widget).bottom() + 1) << "the lower edge of a bottom-up view";
    // The frame adds 8 on each side of the content: 60 + 16 = 76 and 30 + 16 = 46.
    EXPECT_EQ(widget->popover()->size(), QSize(76, 46));
    EXPECT_TRUE(widget->popover()->windowFlags().testFlag(Qt::Popup)) << "transient by default";
    // Needed before the next show, because showing a widget that is still open returns false.
    widget->close();

    ASSERT_TRUE(widget->showWithRectOfViewAndPreferredEdge(QRect(80, 40, 40, 20), anchor, BaseFloatingWidget::MaxYEdge));
    EXPECT_EQ(widget->popover()->geometry().bottom(), anchorOnScreen(*widget).top() - 1) << "MaxY opens above the anchor";
    widget->moveToPoint(QPoint(20, 20));
    // Moving centres the same 32 x 32 rectangle on the new point: 20 - 16 = 4 on both axes.
    EXPECT_EQ(widget->positioningRect(), QRect(4, 4, 32, 32));
    widget->close();

    // With no room above on the screen the widget takes the opposite edge.
    const QRect available = anchor->screen()->availableGeometry();
    // The screen's top edge expressed in anchor coordinates. It may lie outside the anchor, even
    // at negative values, since the rectangle to show at need not be inside the view.
    const QPoint top = anchor->mapFromGlobal(QPoint(available.left() + 100, available.top()));
    ASSERT_TRUE(widget->showWithRectOfViewAndPreferredEdge(QRect(top.x(), top.y(), 20, 10), anchor, BaseFloatingWidget::MaxYEdge));
    EXPECT_EQ(widget->popover()->geometry().top(), anchorOnScreen(*widget).bottom() + 1);
    EXPECT_TRUE(available.contains(widget->popover()->geometry()));
    widget->close();

    // In the top right corner the widget does not fit beside its anchor on either edge; only the
    // room above decides, so it still opens below instead of over the anchor.
    const QPoint corner = anchor->mapFromGlobal(QPoint(available.right() - 10, available.top()));
    // The rectangle itself runs past the right edge, to right - 10 + 19 = right + 9, so a 76 wide
    // frame centred on it would too. The frame has to shift left to stay on the screen.
    ASSERT_TRUE(widget->showWithRectOfViewAndPreferredEdge(QRect(corner.x(), corner.y(), 20, 10), anchor, BaseFloatingWidget::MaxYEdge));
    EXPECT_EQ(widget->popover()->geometry().top(), anchorOnScreen(*widget).bottom() + 1);
    EXPECT_TRUE(available.contains(widget->popover()->geometry()));
}

TEST_F(FloatingWidget, ThePointerLeftOfTheViewShowsAtItsLeftEdge)
{
    QCursor::setPos(anchor->mapToGlobal(QPoint(-30, 40)));
    auto widget = std::make_shared<TestWidget>();
    ASSERT_TRUE(widget->showAtCursorPositionInView(anchor));
    // The pointer is at (-30, 40) in the anchor. Only x is out of range and becomes 0, so the
    // rectangle starts at 0 - 16 = -16 and 40 - 16 = 24.
    EXPECT_EQ(widget->positioningRect(), QRect(-16, 24, 32, 32)) << "x clamped to 0";
    EXPECT_FALSE(widget->showAtCursorPositionInView(anchor)) << "showing an open widget does nothing";
}

TEST_F(FloatingWidget, AttachedToAViewItKeepsTheContentSizeUnlessGivenAWholeOne)
{
    struct Case {
        QSize given;
        QSize expected;
    };
    // The given size counts only when both sides are positive. One good side is not enough: 300 x
    // 0 falls back to 120 x 80 whole, not to 300 x 80.
    for (const Case& c : {Case{QSize(0, 0), QSize(120, 80)}, Case{QSize(300, 0), QSize(120, 80)},
                          Case{QSize(-5, 50), QSize(120, 80)}, Case{QSize(150, 90), QSize(150, 90)}}) {
        // A new widget per case, since a widget makes its content once and would carry the size of
        // the case before.
        auto widget = std::make_shared<TestWidget>();
        widget->contentSize = QSize(120, 80);
        ASSERT_TRUE(widget->showAttachedToViewWithSizeAndPreferredEdge(anchor, c.given, BaseFloatingWidget::MaxYEdge));
        EXPECT_EQ(widget->currentSize(), c.expected) << c.given.width() << " x " << c.given.height();
        EXPECT_EQ(widget->contentView()->geometry(), QRect(QPoint(8, 8), c.expected));
        // The anchor's rectangle drawn in by 8 on each side: 200 x 100 becomes (8, 8, 184, 84).
        EXPECT_EQ(widget->positioningRect(), anchor->rect().adjusted(8, 8, -8, -8));
        widget->close();
    }
}

TEST_F(FloatingWidget, BottomButtonsMakeACentredRowAndCommitSendsItsActionBeforeClosing)
{
    std::vector<std::string> log;
    auto widget = std::make_shared<TestWidget>();
    widget->log = &log;
    auto* confirm = new QPushButton("Apply");
    widget->buttonsToAdd = {fixedSizeButton(80, 20), confirm};
    confirm->setFixedSize(60, 24);
    // Captures a raw pointer on purpose: a shared_ptr held by the connection would keep the widget
    // alive, and the expiry check at the end would fail.
    QObject::connect(confirm, &QPushButton::clicked, [w = widget.get()] { w->commit(); });
    widget->setCommitAction([&log](BaseFloatingWidget&) { log.push_back("commit action"); });
    widget->loadNibAndCreateViewsNow();
    // Each button has 8 on both sides: 80 + 16 + 60 + 16 = 172. The height is the taller button
    // plus 8: 24 + 8 = 32.
    EXPECT_EQ(widget->sizeRequiredForBottomButtons(), QSize(172, 32));
    // The size given is that of the content, not of the frame. Margins and button row come on top:
    // 200 + 16 = 216 wide and 100 + 16 + 32 = 148 high.
    widget->resizeToSize(QSize(200, 100));
    EXPECT_EQ(widget->popover()->size(), QSize(216, 148));
    EXPECT_EQ(widget->currentSize(), QSize(200, 100));
    EXPECT_EQ(widget->contentView()->geometry(), QRect(8, 8, 200, 100));
    // The row along the bottom: 8 + (200 - 172) / 2 = 22, each button 8 further in.
    EXPECT_EQ(widget->bottomButtons()[0]->geometry(), QRect(30, 122, 80, 20));
    // The first button ends at 30 + 80 = 110, then come 8 for it and 8 for this one, so x is 126.
    // The row starts at 148 - 32 = 116; this button sits 4 lower, and the 20 high one another 2
    // lower to share its centre line.
    EXPECT_EQ(confirm->geometry(), QRect(126, 120, 60, 24));
    widget->addBottomButton(confirm);
    EXPECT_EQ(widget->bottomButtons().size(), 2u) << "a button is added once";

    ASSERT_TRUE(widget->showAtPointOfView(QPoint(100, 50), anchor));
    std::weak_ptr<BaseFloatingWidget> weak = widget;
    bool aliveAfterCommit = false;
    // Qt calls slots in the order they were connected, so this one runs after the slot that
    // commits and sees whether the widget outlived its own closing.
    QObject::connect(confirm, &QPushButton::clicked, [&] { aliveAfterCommit = !weak.expired(); });
    // Drops the test's only strong reference. From here being open is what keeps the widget alive,
    // which the lock() calls below rely on.
    widget.reset();
    QWindow* frame = weak.lock()->popover()->windowHandle();
    ASSERT_TRUE(frame);
    // The click goes to the popover's native window at the button's mapped position, so Qt finds
    // the button itself as it would for a real click.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, confirm->mapTo(weak.lock()->popover(), confirm->rect().center()));
    EXPECT_EQ(log, (std::vector<std::string>{"did open", "commit action", "will close", "did close"}));
    settle();
    EXPECT_TRUE(aliveAfterCommit) << "kept until the click has been handled";
    EXPECT_TRUE(weak.expired());
}

TEST_F(FloatingWidget, CommitWithoutItsTargetOnlyClosesAndCancelCloses)
{
    int commits = 0;
    // Only the lifetime of the target matters. The widget sees it as a weak pointer to const void
    // and cannot read the value.
    auto target = std::make_shared<int>(0);
    auto widget = std::make_shared<TestWidget>();
    widget->setCommitTarget(std::weak_ptr<const void>(target));
    widget->setCommitAction([&](BaseFloatingWidget&) { ++commits; });
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->commit();
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(widget->isOpen());
    // Destroys the target, since the widget holds it weakly. The commit below must then skip the
    // action but still close.
    target.reset();
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->commit();
    EXPECT_EQ(commits, 1) << "the target is gone";
    EXPECT_FALSE(widget->isOpen());
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->cancel();
    EXPECT_FALSE(widget->isOpen());
}

TEST_F(FloatingWidget, TheDelegateHearsOpeningAndClosingAndIsKeptOnlyWhenAsked)
{
    std::vector<std::string> log;
    auto widget = std::make_shared<TestWidget>();
    widget->log = &log;
    {
        auto delegate = std::make_shared<LoggingDelegate>(log);
        // The inner scope ends the delegate's only strong reference, so a widget that kept it
        // would still return it below.
        widget->setDelegate(delegate);
    }
    EXPECT_FALSE(widget->delegate()) << "held weakly";
    auto delegate = std::make_shared<LoggingDelegate>(log);
    std::weak_ptr<LoggingDelegate> weakDelegate = delegate;
    widget->setDelegate(delegate);
    widget->setRetainsDelegate(true);
    // The test gives up its own reference first; otherwise the check that follows would pass even
    // if nothing was retained.
    delegate.reset();
    ASSERT_FALSE(weakDelegate.expired()) << "retained on request";
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->close();
    // On closing, the widget's own hook runs before the delegate's call, both for "will" and for
    // "did".
    EXPECT_EQ(log, (std::vector<std::string>{"delegate will open", "did open", "will close", "delegate will close",
                                             "did close", "delegate did close"}));
    // A custom action replaces the delegate's notice.
    log.clear();
    // Only the will-close notice is replaced: the delegate still hears of the opening and of the
    // finished closing.
    widget->setWidgetWillCloseAction([&log](BaseFloatingWidget&) { log.push_back("own will close"); });
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->close();
    EXPECT_EQ(log, (std::vector<std::string>{"delegate will open", "did open", "will close", "own will close", "did close",
                                             "delegate did close"}));
    // Turning retention off drops the last strong reference at once, without waiting for a new
    // delegate or for the widget to go.
    widget->setRetainsDelegate(false);
    EXPECT_TRUE(weakDelegate.expired());
}

TEST_F(FloatingWidget, ViewsAreMadeOnceAndAMissingContentLeavesAnEmptyContainer)
{
    auto widget = std::make_shared<TestWidget>();
    widget->loadNibAndCreateViewsNow();
    ASSERT_TRUE(widget->containerView());
    EXPECT_FALSE(widget->popover()->isVisible()) << "made, not shown";
    EXPECT_EQ(widget->nibDidLoadCalls, 1);
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    widget->close();
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(50, 50), anchor));
    // Still one after an early load and two shows, so reopening reuses the views.
    EXPECT_EQ(widget->nibDidLoadCalls, 1);
    widget->close();

    auto empty = std::make_shared<TestWidget>();
    empty->makesContent = false;
    ASSERT_TRUE(empty->showAtPointOfView(QPoint(50, 50), anchor));
    EXPECT_FALSE(empty->contentView());
    // Nothing but the margins: 8 + 0 + 8 on each axis. The load hook is not called in this case,
    // as the next check shows.
    EXPECT_EQ(empty->popover()->size(), QSize(16, 16));
    EXPECT_EQ(empty->nibDidLoadCalls, 0);
}

TEST_F(FloatingWidget, OnlyWidgetsThatAskToStaySurviveTheUsualClosing)
{
    auto staying = std::make_shared<TestWidget>();
    staying->setDoNotForceCloseWidgetIfOtherWidgetWillOpen(true);
    // Both widgets are application-defined, so neither closes by itself and the explicit calls
    // below decide.
    staying->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefined);
    auto leaving = std::make_shared<TestWidget>();
    leaving->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefined);
    // Opened first, so it is the one that has to survive the opening of another widget.
    ASSERT_TRUE(staying->showAtPointOfView(QPoint(50, 50), anchor));
    ASSERT_TRUE(leaving->showAtPointOfView(QPoint(150, 50), anchor));
    EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 2u);
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    EXPECT_TRUE(staying->isOpen());
    EXPECT_FALSE(leaving->isOpen());
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    EXPECT_FALSE(staying->isOpen());
    EXPECT_FALSE(BaseFloatingWidget::isAnyWidgetVisible());
}

TEST_F(FloatingWidget, ASecondClickOnTheOpenerClosesItsWidgetAndOpensNone)
{
    auto* opener = new QPushButton("Options", window.get());
    opener->setGeometry(10, 10, 80, 24);
    opener->show();
    int opened = 0;
    QObject::connect(opener, &QPushButton::clicked, [&] {
        // A press outside closes a transient widget, while clicked comes only with the release.
        // The answer must therefore be true even if the press has already closed it, or the same
        // click would open a new one.
        if (BaseFloatingWidget::closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(opener))
            return;
        auto widget = std::make_shared<TestWidget>();
        widget->contentSize = QSize(80, 40);
        // Ties the widget to its button; the closing check and the visibility query look it up by
        // this pointer. The local shared_ptr ends with the lambda, and the open widget lives on.
        widget->setOpenerInformation(opener);
        // A default QSize is -1 x -1, so the content keeps its own 80 x 40.
        if (widget->showAttachedToViewWithSizeAndPreferredEdge(opener, QSize(), BaseFloatingWidget::MinYEdge))
            ++opened;
    });
    const QPoint onOpener = opener->geometry().center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onOpener);
    settle();
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(opener));
    // Waits past the double click interval, so that the next press counts as a new click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onOpener);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(BaseFloatingWidget::isAnyWidgetVisible());
    EXPECT_FALSE(BaseFloatingWidget::isAnyWidgetVisibleWithOpenerInformation(opener));
    // A third click opens it again.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onOpener);
    settle();
    // The check must not go on answering true for a widget closed by an earlier click, or the
    // button would stop opening anything.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(BaseFloatingWidget::isAnyWidgetVisible());
}

TEST_F(FloatingWidget, TheAnchorStaysOpaqueWhileOpenAndFadesAfter)
{
    auto* button = new QPushButton("Fade", window.get());
    button->setGeometry(10, 10, 80, 24);
    button->show();
    auto widget = std::make_shared<TestWidget>();
    ASSERT_TRUE(widget->showAttachedToViewWithSizeAndPreferredEdge(button, QSize(), BaseFloatingWidget::MinYEdge));
    MNQtViewAlpha::setAlphaValue(button, 0.2);
    // While the widget is open the request for 0.2 leaves the button at full alpha and is only
    // noted, which the flag below reports.
    EXPECT_EQ(MNQtViewAlpha::alphaValue(button), 1.0);
    EXPECT_TRUE(widget->alphaDidFadeInAttachedToView());
    widget->close();
    QElapsedTimer fading;
    fading.start();
    // The fade takes time, so the loop polls and stops as soon as alpha reaches 0, giving up after
    // two seconds. The end value is 0, not the 0.2 that was asked for.
    while (MNQtViewAlpha::alphaValue(button) > 0.0 && fading.elapsed() < 2000)
        QTest::qWait(10);
    EXPECT_EQ(MNQtViewAlpha::alphaValue(button), 0.0) << "faded out once the widget closed";

    // A control that fades by itself is left alone.
    auto* selfFading = new SelfFadingButton("Own", window.get());
    selfFading->setGeometry(100, 10, 80, 24);
    auto other = std::make_shared<TestWidget>();
    ASSERT_TRUE(other->showAttachedToViewWithSizeAndPreferredEdge(selfFading, QSize(), BaseFloatingWidget::MinYEdge));
    MNQtViewAlpha::setAlphaValue(selfFading, 0.2);
    // The value is taken as given, with no hold at 1.0, and no fade is noted for later.
    EXPECT_EQ(MNQtViewAlpha::alphaValue(selfFading), 0.2);
    EXPECT_FALSE(other->alphaDidFadeInAttachedToView());
}

TEST_F(FloatingWidget, ClosingBehavioursDecideWhichPressesClose)
{
    auto* elsewhere = new QWidget(window.get());
    elsewhere->setGeometry(250, 160, 40, 30);
    elsewhere->show();
    auto press = [](QWidget* target) {
        const QPointF p(5, 5);
        QMouseEvent event(QEvent::MouseButtonPress, p, target->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Sends the press straight to the target, so it does not depend on which window lies on
        // top. There is no release: the press alone decides.
        QApplication::sendEvent(target, &event);
        settle();
    };
    // A second top-level window, to tell presses in the anchor's window from presses elsewhere in
    // the application.
    QWidget otherWindow;
    otherWindow.resize(50, 50);
    otherWindow.show();

    // Semi-transient: a tool frame that closes on presses in its anchor's window only.
    auto semi = std::make_shared<TestWidget>();
    semi->setPopOverClosingBehaviour(BaseFloatingWidget::SemiTransient);
    ASSERT_TRUE(semi->showAtPointOfView(QPoint(50, 50), anchor));
    EXPECT_TRUE(semi->popover()->windowFlags().testFlag(Qt::Tool));
    press(&otherWindow);
    EXPECT_TRUE(semi->isOpen());
    press(elsewhere);
    EXPECT_FALSE(semi->isOpen());

    // Application-defined: only closing closes it.
    auto defined = std::make_shared<TestWidget>();
    defined->setPopOverClosingBehaviour(BaseFloatingWidget::ApplicationDefined);
    ASSERT_TRUE(defined->showAtPointOfView(QPoint(50, 50), anchor));
    press(elsewhere);
    EXPECT_TRUE(defined->isOpen());
    defined->close();

    // Transient: a popup that Escape and any press outside close.
    auto transient = std::make_shared<TestWidget>();
    ASSERT_TRUE(transient->showAtPointOfView(QPoint(50, 50), anchor));
    QTest::keyClick(transient->popover(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(transient->isOpen());
    ASSERT_TRUE(transient->showAtPointOfView(QPoint(50, 50), anchor));
    // The same press left the semi-transient widget open; a transient one does not care which
    // window is hit.
    press(&otherWindow);
    EXPECT_FALSE(transient->isOpen());
}

TEST_F(FloatingWidget, APictureWithTwoBottomButtons)
{
    window->resize(360, 260);
    auto widget = std::make_shared<TestWidget>();
    widget->contentSize = QSize(220, 90);
    auto* cancel = new QPushButton("Cancel");
    auto* apply = new QPushButton("Apply");
    widget->buttonsToAdd = {cancel, apply};
    ASSERT_TRUE(widget->showAtPointOfView(QPoint(150, 40), window.get()));
    settle();
    // The window with the widget where it floats over it.
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    // The popover is a window of its own, so its geometry is in screen coordinates and has to be
    // mapped before drawing into the grabbed window.
    const QPoint at = window->mapFromGlobal(widget->popover()->geometry().topLeft());
    painter.drawImage(at, widget->popover()->grab().toImage());
    painter.end();
    EXPECT_GT(cancel->width(), 0);
    // Holds for unequal heights too: the shorter button is moved down by half the difference.
    EXPECT_EQ(cancel->y(), apply->y() + (apply->height() - cancel->height()) / 2);
    writePictureIfAsked(picture, "floating-widget");
}
