// The image-generation title and generate button: where the letters go at a size, how they are
// tinted, that the progress dots exist once and stop with the window, and that the button acts
// only on a release inside it while enabled and pops once per enabling. Pictures of both at
// scale 2 go to the pictures folder.

#include "core/ml/qt/MNMLGenerateButton.h"
#include "core/ml/qt/MNMLTitleShowcaseView.h"
#include "core/ml/showcase/MNMLGenerateButtonGeometry.h"
#include "core/ml/showcase/MNMLPreviewPopInAnimation.h"
#include "core/ml/showcase/MNMLTitleShowcaseGeometry.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"
#include "support/TestOutput.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The widgets need the test application before the first of them is made.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { mondreltest::ensureQtApplication(); }
};
// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering it from a
// static initializer puts it in place before the tests run, and its SetUp comes before the first
// test.
[[maybe_unused]] testing::Environment* const qtApplication = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

using Title = MNMLTitleShowcaseGeometry;
using Button = MNMLGenerateButtonGeometry;

// Animations on for the test, back to what they were afterwards.
class AnimationsOn {
public:
    // The old value is read in the initializer list, before the body overwrites it; the other way
    // round the destructor would restore true each time.
    AnimationsOn() : m_was(MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI))
    {
        MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    }
    ~AnimationsOn() { MNPreferenceController::userDefaults().setBoolForKey(m_was, MondrelCorePreference_AnimateGUI); }

private:
    bool m_was;
};

// Tint 0 removes the key, so the default applies again; the tests use 2 for the light appearance
// and 1 for the dark one. The value stays set until the next call.
void setGeneralTint(std::int64_t tint)
{
    if (tint == 0)
        platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
    else
        platform::UserDefaults::standard().setIntegerForKey(tint, MNAppearanceHelper_UserDefaults_GeneralTintKey);
    // Writing the preference is not enough: the shared helper has to read it again before the
    // views and their cached letters follow.
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
}

// The image has two pixels per point, so a point (x, y) of the widget is read at pixel (2x, 2y).
// The widget's own window background is left out by the flags, which lets the given background
// show wherever nothing is painted.
QImage renderAtScale2(QWidget& widget, QColor background)
{
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(TitleShowcaseGeometry, TheLettersAreScaledDownToFitAndCentredNeverEnlarged)
{
    // The full-size title is 1650 x 400 and the scale is the smallest of width / 1650, height /
    // 400 and 1. A picture is a square as high as the scaled title, centred on a narrower cell, so
    // it sticks out on both sides: at half size the last cell is 100 wide and its picture 200,
    // which puts the picture 50 left of the cell. In the last case the centring offset is (1650 -
    // 825) / 2 = 412.5, taken as 412.
    const struct {
        double width, height;
        double scale;
        platform::Rect first;
        double lastX;
    } cases[] = {
        // Half size: 200-point squares at y 100; the first cell starts at 0, its picture at -45.
        {825, 400, 0.5, {-45, 100, 200, 200}, std::round(float((200 * 0.5 - 200) / 2 + 1450 * 0.5))},
        // Exactly full size.
        {1650, 400, 1, {-90, 0, 400, 400}, (200 - 400) / 2.0 + 1450},
        // Wider: scale 1, centred.
        {2650, 600, 1, {410, 100, 400, 400}, (200 - 400) / 2.0 + 1450 + 500},
        // Too low for the width: the height decides.
        {1650, 200, 0.5, {367, 0, 200, 200}, std::round(float((200 * 0.5 - 200) / 2 + 1450 * 0.5 + 412))},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.width << " x " << item.height);
        const auto layout = Title::layoutForBounds({item.width, item.height});
        EXPECT_DOUBLE_EQ(layout.scale, item.scale);
        EXPECT_EQ(layout.letterFrames.front(), item.first);
        EXPECT_DOUBLE_EQ(layout.letterFrames.back().origin.x, item.lastX);
        for (const auto& frame : layout.letterFrames) {
            EXPECT_EQ(frame.origin.y, item.first.origin.y);
            EXPECT_EQ(frame.size, item.first.size);
        }
        EXPECT_EQ(layout.rectOfAllLetters.origin, item.first.origin);
        // The rectangle runs from the left edge of the first picture to the right edge of the
        // last, so it can be wider than the view: at 825 x 400 it is 675 + 200 + 45 = 920.
        EXPECT_DOUBLE_EQ(layout.rectOfAllLetters.size.width, item.lastX + item.first.size.width - item.first.origin.x);
    }
    // 600 / 1650 is smaller than 200 / 400, so the width decides and the height comes out near
    // 145.5.
    const auto fitted = Title::sizeThatFits({600, 200});
    EXPECT_NEAR(fitted.width, 600, 1e-9);
    EXPECT_NEAR(fitted.height, 400 * 600 / 1650.0, 1e-9);
    EXPECT_EQ(Title::sizeThatFits({3300, 400}), platform::Size(1650, 400)) << "the required size proportionally fitted";
}

TEST(TitleShowcaseGeometry, LettersAreGreyAndTheLastTwoTakeTheAccentForEachTint)
{
    const platform::Color accent = platform::Color::rgb(0.0, 0.4, 1.0);
    const auto rgb = [](const platform::Color& c) { return std::array<double, 3> {c.red(), c.green(), c.blue()}; };
    // Letters are numbered from 1. The grey is 0.7 for tint 2 and 0.4 for tint 1, and the accent
    // plays no part up to letter 6.
    EXPECT_NEAR(rgb(Title::letterColor(1, 2, accent))[0], 0.7, 1e-6);
    EXPECT_NEAR(rgb(Title::letterColor(6, 1, accent))[1], 0.4, 1e-6);
    // Tint 2 mixes the accent half-way with white: red goes from 0 to 0.5, while blue is already 1
    // and stays.
    const auto light = rgb(Title::letterColor(7, 2, accent));
    EXPECT_NEAR(light[0], 0.5, 1e-6) << "half-way to white";
    EXPECT_NEAR(light[2], 1.0, 1e-6);
    const auto dark = rgb(Title::letterColor(8, 1, accent));
    EXPECT_NEAR(dark[1], 0.4 * 0.7, 1e-6) << "three tenths towards black";
}

TEST(TitleShowcaseGeometry, TheDotsShrinkOutwardsAndFlyAnEllipseFromItsLeftEnd)
{
    const platform::Rect letters {100, 50, 800, 200};
    EXPECT_NEAR(Title::decorationDiameter(6, 200), 20, 1e-9) << "the middle dot is a tenth of the height";
    EXPECT_NEAR(Title::decorationDiameter(0, 200), 4, 1e-9) << "the first one a fiftieth";
    // Sizes fall off evenly with the distance from dot 6. From 20 down to 4 is 16 over six steps,
    // and dot 11 is five steps away, which gives about 6.7.
    EXPECT_NEAR(Title::decorationDiameter(11, 200), 20 - 16 * 5 / 6.0, 1e-9);
    const auto start = Title::flightPoint(letters, 0);
    EXPECT_NEAR(start.x, 100, 1e-9);
    EXPECT_NEAR(start.y, 150, 1e-9);
    // The position is a percentage of one round. The ellipse is centred on the letters at (500,
    // 150), 400 to either side and 60 up and down, so a quarter of the way round is its top at y
    // 90.
    const auto quarter = Title::flightPoint(letters, 25);
    EXPECT_NEAR(quarter.x, 500, 1e-9);
    EXPECT_NEAR(quarter.y, 50 + 200 * 0.2, 1e-9) << "above the middle of the letters";
    // Before a dot starts and after it ends it is not seen.
    const auto early = Title::dotsAtTime(letters, 0.0);
    EXPECT_EQ(early[11].opacity, 0);
    const auto late = Title::dotsAtTime(letters, 5.0);
    for (const auto& dot : late)
        EXPECT_EQ(dot.opacity, 0);
    const auto mid = Title::dotsAtTime(letters, 0.9);
    for (const auto& dot : mid)
        EXPECT_GT(dot.opacity, 0.4);
    EXPECT_EQ(Title::spinAngleAtTime(0.5), 0) << "the spin starts three quarters of a second in";
    // One second after the start at 0.75 the angle has reached three and a half half-turns.
    EXPECT_NEAR(Title::spinAngleAtTime(1.75), 3.5 * M_PI, 1e-9);
}

TEST(GenerateButtonGeometry, FillTitleAndSizeFollowStateAndTint)
{
    const platform::Color accent = platform::Color::rgb(0.2, 0.4, 0.8);
    // The accent shows only when the window is key and the button enabled. Pressing then mixes in
    // a quarter of white: 0.2 + 0.25 x 0.8 = 0.4. In the other cases the fill is a grey chosen by
    // the tint, and the last case shows that a press does not lighten a disabled button.
    const struct {
        bool key, enabled, down;
        std::int32_t tint;
        std::array<double, 3> fill;
    } cases[] = {
        {true, true, false, 2, {0.2, 0.4, 0.8}},
        {true, true, true, 2, {0.4, 0.55, 0.85}},
        {false, true, false, 2, {0.85, 0.85, 0.85}},
        {true, false, false, 2, {0.85, 0.85, 0.85}},
        {true, false, true, 1, {0.2, 0.2, 0.2}},
    };
    for (const auto& item : cases) {
        const platform::Color fill = Button::fillColor(item.key, item.enabled, item.down, item.tint, accent);
        EXPECT_NEAR(fill.red(), item.fill[0], 1e-6);
        EXPECT_NEAR(fill.green(), item.fill[1], 1e-6);
        EXPECT_NEAR(fill.blue(), item.fill[2], 1e-6);
    }
    EXPECT_EQ(Button::titleOpacity(true, 1), 1.0);
    EXPECT_EQ(Button::titleOpacity(false, 2), 0.75);
    EXPECT_EQ(Button::titleOpacity(false, 1), 0.25);
    for (double width : {0.0, 40.6, 300.0})
        EXPECT_EQ(Button::sizeThatFits(width), platform::Size(std::trunc(width + 32), 26));
    // The gloss is twice as high as the button and centred on it, so it reaches 13 points beyond
    // the top and the bottom.
    EXPECT_EQ(Button::glossFrame({120, 26}), platform::Rect(0, -13, 10, 52));
    // The title is centred across, but sits at y 4 where exact centring would give 5.
    EXPECT_EQ(Button::titleFrame({120, 26}, {60, 16}), platform::Rect(30, 4, 60, 16));
    EXPECT_EQ(Button::glossOpacity(0.1), 0);
    EXPECT_NEAR(Button::glossOpacity(0.5), 0.4, 1e-9);
    EXPECT_NEAR(Button::popScale(Button::kPopDuration), 1.0, 1e-9);
}

TEST(PreviewPopIn, GrowsFromFourFifthsPastFullSizeBackToItWhileFadingIn)
{
    using PopIn = MNMLPreviewPopInAnimation;
    // Times before the start and after the end hold the end values. The scale peaks at 0.35,
    // half-way through, while the opacity climbs from 0 to 1 over the whole 0.7 seconds.
    const struct {
        double seconds, scale, opacity;
    } cases[] = {
        {-1, 0.8, 0}, {0, 0.8, 0}, {0.35, 1.05, 0.5}, {0.7, 1, 1}, {2, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PopIn::scale(c.seconds), c.scale, 1e-6) << c.seconds;
        EXPECT_NEAR(PopIn::opacity(c.seconds), c.opacity, 1e-6) << c.seconds;
    }
    // A time that is not a number counts as the start, so no NaN reaches the scale.
    EXPECT_EQ(PopIn::scale(std::nan("")), 0.8);
    // Eased out, the growth is ahead of a steady one a quarter of the way in; the way back eases
    // both ends.
    EXPECT_GT(PopIn::scale(0.0875), 0.8 + 0.25 * 0.25 + 0.02);
    EXPECT_NEAR(PopIn::easedInAndOut(0.5), 0.5, 1e-6);
    EXPECT_LT(PopIn::easedInAndOut(0.1), 0.1);
    double previous = PopIn::scale(0);
    // Only the first half is walked, because after 0.35 the scale shrinks from 1.05 back to 1.
    for (double t = 0.01; t <= 0.35; t += 0.01) {
        EXPECT_GE(PopIn::scale(t), previous) << t;
        previous = PopIn::scale(t);
    }
}

TEST(TitleShowcaseView, ProgressDotsExistOnceAndStopWhenTheViewLeavesItsWindow)
{
    AnimationsOn animations;
    // The window owns the title as its child until the title is taken out further down; from then
    // on the test has to delete it.
    auto window = std::make_unique<QWidget>();
    window->resize(900, 420);
    auto* title = new MNMLTitleShowcaseView(window.get());
    title->setGeometry(0, 10, 825, 400);
    window->show();
    // Lets the show and resize events arrive, since the layout checked next is made in answer to
    // them.
    QApplication::processEvents();
    EXPECT_EQ(title->layout().scale, 0.5);
    EXPECT_EQ(title->rectOfAllLetterLayers().top(), 100);

    title->addProgressFlyingDecorationsAnimation();
    // The second call must find the dots already there and neither add another twelve nor start
    // over.
    title->addProgressFlyingDecorationsAnimation();
    EXPECT_EQ(title->flyingDecorationCount(), 12) << "one set of twelve dots";
    EXPECT_TRUE(title->animationRepeatTimerIsActive());
    EXPECT_FALSE(title->flightIsRunning()) << "the first flight waits one interval";
    title->animateProgressFlyingDecorations();
    EXPECT_TRUE(title->flightIsRunning());
    title->resize(1000, 400);
    EXPECT_EQ(title->flyingDecorationCount(), 12) << "a new frame places the dots again";

    // Takes the view out of its window, which has to stop the timer and the flight and remove the
    // dots. Otherwise the timer would go on firing for a view that is no longer seen.
    title->setParent(nullptr);
    EXPECT_FALSE(title->animationRepeatTimerIsActive());
    EXPECT_EQ(title->flyingDecorationCount(), 0);
    EXPECT_FALSE(title->flightIsRunning());
    delete title;
}

TEST(TitleShowcaseView, TheLettersAreTintedOnceForAllViewsAndAgainWhenTheAppearanceChanges)
{
    setGeneralTint(2);
    {
        // The inner block ends the life of both views before the counts after it are read.
        MNMLTitleShowcaseView first, second;
        EXPECT_EQ(MNMLTitleShowcaseView::aliveMNMLTitleShowcaseViews(), 2);
        ASSERT_EQ(MNMLTitleShowcaseView::cachedImageRefsForTitleShowcaseLettersGeneralTint(), 2);
        for (int n = 1; n <= 8; ++n)
            ASSERT_EQ(MNMLTitleShowcaseView::cachedLetterImage(n).size(), QSize(400, 400)) << n;
        ASSERT_FALSE(MNMLTitleShowcaseView::cachedOverlayImage().isNull());
        // Letter four is one upright stroke through the middle of its square.
        const QImage& i = MNMLTitleShowcaseView::cachedLetterImage(4);
        // The middle of the 400 pixel square lies on the stroke, with the light grey 0.7; the
        // pixel near the corner is outside the stroke and must be transparent.
        EXPECT_NEAR(i.pixelColor(200, 200).redF(), 0.7, 0.01);
        EXPECT_EQ(i.pixelColor(20, 20).alpha(), 0);

        setGeneralTint(1);
        EXPECT_EQ(MNMLTitleShowcaseView::cachedImageRefsForTitleShowcaseLettersGeneralTint(), 1) << "re-tinted for dark";
        // The letter is fetched again and not read through i, which was taken before the re-tint.
        EXPECT_NEAR(MNMLTitleShowcaseView::cachedLetterImage(4).pixelColor(200, 200).redF(), 0.4, 0.01);
        setGeneralTint(0);
    }
    EXPECT_EQ(MNMLTitleShowcaseView::aliveMNMLTitleShowcaseViews(), 0);
    EXPECT_FALSE(MNMLTitleShowcaseView::cachedImageRefsForTitleShowcaseLettersGeneralTint()) << "the last view releases the letters";
}

TEST(TitleShowcaseView, APictureOfTheTitleWhileItsDotsFly)
{
    AnimationsOn animations;
    setGeneralTint(2);
    MNMLTitleShowcaseView title;
    title.resize(825, 260);
    // Not shown, so no resize event: lay it out for the picture.
    title.layoutLayers();
    title.addProgressFlyingDecorationsAnimation();
    title.animateProgressFlyingDecorations();
    // Sets the flight to a fixed moment, so the picture does not depend on how fast the test runs.
    title.showFlightAtTime(1.1);
    const QImage flying = renderAtScale2(title, Qt::white);
    ASSERT_TRUE(flying.save(QString::fromStdString(mondrel::test::picturePath("ml-title/title-flying-dots.png"))));
    // The dots have to go before the second picture is taken, or the two could not be told apart
    // by them.
    title.stopProgressFlyingDecorationsAnimation();
    const QImage still = renderAtScale2(title, Qt::white);
    ASSERT_TRUE(still.save(QString::fromStdString(mondrel::test::picturePath("ml-title/title-still.png"))));
    EXPECT_NE(flying, still) << "the dots are drawn";
    // The letters are drawn: grey in the middle of letter four's cell.
    const auto frame = title.layout().letterFrames[3];
    // Frames are counted from 0, so index 3 is letter four. The frame is in points and the image
    // has two pixels to each, hence the factor 2.
    const QColor middle = still.pixelColor(int((frame.origin.x + frame.size.width / 2) * 2), int((frame.origin.y + frame.size.height / 2) * 2));
    // The letter's grey is about 178 and the white background 255, so 220 tells them apart.
    EXPECT_LT(middle.red(), 220);
}

namespace {

// The action captures this in order to count, so the struct must stay where it was made: a copy or
// a move would leave the action counting in the old object.
struct ClickedButton {
    MNMLGenerateButton button;
    int sent = 0;
    ClickedButton()
    {
        button.resize(200, 26);
        button.setAction([this](MNMLGenerateButton&) { ++sent; });
    }
};

} // namespace

TEST(GenerateButton, OnlyAReleaseInsideAnEnabledButtonSendsItsAction)
{
    ClickedButton subject;
    MNMLGenerateButton& button = subject.button;
    button.show();
    QApplication::processEvents();
    EXPECT_FALSE(button.isEnabled()) << "made disabled";
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_EQ(subject.sent, 0) << "a disabled button never sends";

    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_EQ(subject.sent, 1);

    // Taken before the press, to compare with the fill once the press has been given up.
    const QColor normal = button.currentFillColor();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_TRUE(button.mouseIsDown());
    // The button is 200 wide, so x 260 is outside it. The press has to end there without sending
    // and without leaving the button looking pressed.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(260, 13));
    EXPECT_EQ(subject.sent, 1) << "released outside";
    EXPECT_FALSE(button.mouseIsDown());
    EXPECT_EQ(button.currentFillColor(), normal) << "the fill is restored";

    // A release without a press on the button sends nothing either.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_EQ(subject.sent, 1);
    // The height is 26 whatever room is offered, less or more.
    EXPECT_EQ(button.sizeThatFits(QSize(10, 10)).height(), 26);
    EXPECT_EQ(button.sizeThatFits(QSize(1000, 1000)).height(), 26);
}

TEST(GenerateButton, EnablingPopsTheTitleOncePerChange)
{
    AnimationsOn animations;
    ClickedButton subject;
    MNMLGenerateButton& button = subject.button;
    // The button is made disabled, so the first enabling below is a real change and the count has
    // to start at 0.
    EXPECT_EQ(button.enablingAnimationCount(), 0);
    button.setEnabled(true);
    EXPECT_EQ(button.enablingAnimationCount(), 1);
    EXPECT_TRUE(button.popAnimationIsRunning());
    button.setEnabled(true);
    EXPECT_EQ(button.enablingAnimationCount(), 1) << "enabling twice animates once";
    button.setEnabled(false);
    EXPECT_EQ(button.enablingAnimationCount(), 1) << "disabling only recolours";
}

TEST(GenerateButton, APictureOfTheButtonEnabledAndDisabled)
{
    MNMLGenerateButton enabled, disabled;
    enabled.resize(220, 26);
    disabled.resize(220, 26);
    enabled.setEnabled(true);
    enabled.show();
    enabled.activateWindow();
    // The fill takes the accent only in the key window, so a picture taken before activation would
    // show the same grey as the disabled button and the last check would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&enabled)) << "an enabled button is coloured only in the active window";
    const QImage on = renderAtScale2(enabled, Qt::white);
    const QImage off = renderAtScale2(disabled, Qt::white);
    QImage both(on.width(), on.height() * 2 + 20, QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, on);
    painter.drawImage(0, on.height() + 20, off);
    painter.end();
    ASSERT_TRUE(both.save(QString::fromStdString(mondrel::test::picturePath("ml-title/generate-button.png"))));
    // Pixel (20, 26) is 10 points from the left edge at half the button's height.
    EXPECT_NE(on.pixelColor(20, 26), off.pixelColor(20, 26)) << "the enabled fill differs from the grey one";
}
