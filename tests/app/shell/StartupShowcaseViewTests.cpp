// The start-up window's icon of ten flying layers and its title of one image per character:
// where the layers and characters go, how the order-in animations unfold, and the resources
// they are drawn from.

#include "AppShellTestSupport.h"

#include "app/shell/startup/AppIconShowcaseView.h"
#include "app/shell/startup/AppTitleShowcaseView.h"
#include "app/shell/startup/StartupShowcaseImages.h"
#include "core/MondrelCoreInfo.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

using namespace apptest;

namespace {

// Shows the icon and title views at chosen sizes and checks their layout, then steps through their
// order-in animations. The animation is paused and set to a given time, so opacity and scale do
// not depend on how fast the test runs. The last time must leave everything opaque, at full size
// and in its place. Further tests check the images themselves and the title's colour under a
// changed appearance.
class StartupShowcase : public AppShellTest {};

// A view shown in a window of its own, at the size asked for.
template <typename View>
struct Shown {
    // Declared before the view because members are initialised in that order and the view's
    // constructor is handed the window's address.
    QWidget window;
    // Not deleted here: the window is the parent and destroys the view along with itself.
    View* view;
    // The caller gives the size and the view's own arguments; the window is added as the last one.
    // Both are sized before showing, so the view is laid out at the size under test.
    template <typename... Args>
    Shown(QSize size, Args&&... args) : view(new View(std::forward<Args>(args)..., &window))
    {
        window.resize(size);
        view->setGeometry(QRect(QPoint(), size));
        window.show();
    }
};

} // namespace

// The expected side is the smallest of width, height and 1024, and the square is centred in the
// view.
TEST_F(StartupShowcase, IconLayersTakeTheFittedSquareNeverEnlarged)
{
    struct Case {
        QSize view;
        QRect frame;
    };
    // For 300 by 200 the side is 200 and the left edge (300 - 200) / 2 = 50. For 2000 by 1500 the
    // side stops at 1024, leaving 488 and 238. For 301 by 180 the left edge of 60.5 rounds up to
    // 61.
    const Case cases[] = {
        {{300, 200}, {50, 0, 200, 200}},
        {{2000, 1500}, {488, 238, 1024, 1024}},
        {{301, 180}, {61, 0, 180, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view.width());
        Shown<AppIconShowcaseView> shown(c.view, 0.1);
        EXPECT_EQ(shown.view->layerFrame(), c.frame);
    }
}

// Part k starts at 0.1 + 0.75 * k seconds and flies for 1.5, so neighbouring flights overlap by
// half.
TEST_F(StartupShowcase, IconPartsFlyInOneAfterAnother)
{
    Shown<AppIconShowcaseView> shown({300, 200}, 0.1);
    AppIconShowcaseView& view = *shown.view;
    // The loops run over ten fixed indices, so a different count must end the test before they do.
    ASSERT_EQ(view.layerCount(), 10u);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(view.layerOpacity(k), 0.0) << "a part shows before its flight";
    view.addOrderInAnimations();
    QVariantAnimation* animation = view.orderInAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    // The delay, nine intervals and the last flight add up to 8.35 seconds.
    EXPECT_NEAR(view.orderInDuration(), 0.1 + 0.75 * 9 + 1.5, 1e-9);
    // A running animation would move on with the clock between setting a time and reading the
    // values.
    animation->pause();

    // Halfway through the fourth part's flight: parts before it are further along, later ones
    // not yet there; the background grows from 80 %, the others shrink from 200 %.
    animation->setCurrentTime(int(std::lround((0.1 + 0.75 * 3 + 0.75) * 1000)));
    // The time set is 3.1 seconds. Part 3 started at 2.35 and is halfway, so its opacity is 0.5.
    EXPECT_NEAR(view.layerOpacity(3), 0.5, 0.01);
    EXPECT_GT(view.layerScale(3), 1.0);
    EXPECT_LT(view.layerScale(3), 1.5); // eases out: more than half the way after half the time
    EXPECT_DOUBLE_EQ(view.layerOpacity(0), 1.0);
    EXPECT_DOUBLE_EQ(view.layerOpacity(1), 1.0);
    // Part 2 started at 1.6 and ends at exactly 3.1, so rounding may leave it a hair short of 1;
    // parts 0 and 1 ended earlier and can be compared more strictly.
    EXPECT_NEAR(view.layerOpacity(2), 1.0, 1e-9);
    // Part 5 starts only at 3.85 seconds. Part 4 starts at this very moment and is left out.
    EXPECT_EQ(view.layerOpacity(5), 0.0);
    // At 0.3 seconds the background is 0.2 into its flight, so its scale lies between its start of
    // 0.8 and 1. Rounding to whole milliseconds keeps a product just under 300 from being cut to
    // 299.
    animation->setCurrentTime(int(std::lround((0.1 + 0.2) * 1000)));
    EXPECT_LT(view.layerScale(0), 1.0);
    EXPECT_GT(view.layerScale(0), 0.8);

    animation->setCurrentTime(animation->duration());
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(view.layerOpacity(k), 1.0);
        EXPECT_DOUBLE_EQ(view.layerScale(k), 1.0);
    }
}

// A view nobody sees gets no animation, but its parts must still end up in their final state, or
// they would be missing when it is shown later.
TEST_F(StartupShowcase, AHiddenIconShowsAtOnceWhenAskedToFlyIn)
{
    Shown<AppIconShowcaseView> shown({300, 200}, 0.1);
    shown.view->hide();
    shown.view->addOrderInAnimations();
    EXPECT_EQ(shown.view->orderInAnimation(), nullptr);
    for (std::size_t k = 0; k < shown.view->layerCount(); ++k) {
        EXPECT_EQ(shown.view->layerOpacity(k), 1.0);
        EXPECT_EQ(shown.view->layerScale(k), 1.0);
    }
}

// Stacked, the parts make the application icon: the colour fields and cream fields between
// dark bars on a rounded square, and the shade the parts cast in flight hidden under them.
TEST_F(StartupShowcase, TheStackedLayersMakeTheApplicationIcon)
{
    // Paints the layers in the order of their names' list, so later ones cover earlier ones.
    // Leaving out the shadow layer gives the picture to compare with.
    auto stack = [](bool withShade) {
        QImage icon(1024, 1024, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would spoil both the comparison and the check
        // for transparent corners.
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        for (const QString& name : AppIconShowcaseView::iconLayerImageNames()) {
            const QImage layer = startupShowcaseImageNamed(name, false);
            EXPECT_EQ(layer.size(), QSize(1024, 1024)) << name.toStdString();
            if (withShade || name != "AppIcon_BirdShadow")
                painter.drawImage(0, 0, layer);
        }
        return icon;
    };
    // Both stacks are compared pixel by pixel, so even a faint trace of the shade outside the
    // parts makes them differ.
    const QImage icon = stack(true);
    EXPECT_EQ(icon, stack(false)) << "the shade shows through the finished icon";
    // Points on a ten-unit grid inside the 824-pixel square at 100 pixels from the edge.
    auto at = [&](double u, double v) { return icon.pixelColor(int(100 + u * 82.4), int(100 + v * 82.4)); };
    struct Case {
        const char* what;
        double u, v;
        QColor colour;
    };
    // Colours are compared exactly, so each point has to lie inside a flat field or bar and not on
    // a softened edge.
    const Case cases[] = {
        {"red field", 3, 3, QColor(0xd6, 0x28, 0x28)},   {"blue field", 8.5, 8.5, QColor(0x1e, 0x50, 0xaa)},
        {"yellow field", 1.2, 8.5, QColor(0xf0, 0xc8, 0x28)}, {"cream top right", 8.5, 1.5, QColor(0xf5, 0xf2, 0xea)},
        {"cream right", 8.5, 4.8, QColor(0xf5, 0xf2, 0xea)},  {"cream bottom", 4.5, 8.5, QColor(0xf5, 0xf2, 0xea)},
        {"upright bar", 6.5, 3, QColor(0x19, 0x19, 0x19)},    {"crossing bar", 3, 6.5, QColor(0x19, 0x19, 0x19)},
        {"short upright bar", 2.8, 8.5, QColor(0x19, 0x19, 0x19)}, {"short crossing bar", 8.5, 3.3, QColor(0x19, 0x19, 0x19)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.u, c.v), c.colour) << c.what;
    EXPECT_EQ(icon.pixelColor(5, 5).alpha(), 0) << "outside the rounded square";
    // This pixel is only 4 in from the square's own corner, so it is inside the square's bounds
    // and empty just because the corner is rounded. The pixel at 5, 5 lies in the margin instead.
    EXPECT_EQ(icon.pixelColor(104, 104).alpha(), 0) << "the rounded corner";
}

TEST_F(StartupShowcase, TitleImagesEndWithTheMajorVersionDigit)
{
    struct Case {
        const char* version;
        const char* last;
        std::size_t count;
    };
    // Seven letters come first and a digit is added as the eighth. Only the first character of the
    // version counts, so "12.3" ends in 1. An empty version or one that starts with a letter adds
    // nothing.
    const Case cases[] = {
        {"0.1.0", "StartupWindowLetters_0", 8},
        {"12.3", "StartupWindowLetters_1", 8},
        {"", "StartupWindowLetters_l", 7},
        {"beta", "StartupWindowLetters_l", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto names = AppTitleShowcaseView::titleImageNamesForVersion(c.version);
        // Asserted first because front() and back() are undefined on an empty list.
        ASSERT_EQ(names.size(), c.count);
        EXPECT_EQ(names.front(), "StartupWindowLetters_M");
        EXPECT_EQ(names.back(), c.last);
    }
    // Every digit has its image, so a later major version still shows.
    for (char digit = '0'; digit <= '9'; ++digit)
        for (bool high : {false, true})
            EXPECT_FALSE(startupShowcaseImageNamed(QString("StartupWindowLetters_") + digit, high).isNull()) << digit;
}

TEST_F(StartupShowcase, TitleScalesDownToFitAndNeverUp)
{
    const QString version = QString::fromStdString(mondrelCoreVersionString());
    // A character's scale is its frame height over the natural height of its mask. The mask's size
    // is taken without its pixel ratio, so a mask 100 pixels high at ratio 2 counts as 50, and a
    // frame of 25 gives 0.5.
    auto scales = [](const AppTitleShowcaseView& view) {
        std::vector<double> factors;
        for (const auto& character : view.characters())
            factors.push_back(character.frame.height() / character.mask.deviceIndependentSize().height());
        return factors;
    };
    {
        Shown<AppTitleShowcaseView> shown({900, 200}, false, version);
        const AppTitleShowcaseView& wide = *shown.view;
        ASSERT_EQ(wide.characters().size(), 8u);
        for (double s : scales(wide))
            EXPECT_DOUBLE_EQ(s, 1.0);
        // The characters follow each other left to right, centred as a block.
        const auto& first = wide.characters().front().frame;
        const auto& last = wide.characters().back().frame;
        // The block's centre is expected at half the width of 900, with some slack, and the line's
        // at half the height of 200.
        EXPECT_NEAR((first.left() + last.right()) / 2, 450, 12);
        EXPECT_NEAR(first.center().y(), 100, 1);
    }
    Shown<AppTitleShowcaseView> shown({120, 50}, false, version);
    const AppTitleShowcaseView& narrow = *shown.view;
    const auto factors = scales(narrow);
    ASSERT_EQ(factors.size(), 8u);
    EXPECT_LT(factors.front(), 1.0);
    // All characters share one factor; scaling each by itself would break the proportions of the
    // word.
    for (double s : factors)
        EXPECT_NEAR(s, factors.front(), 1e-9);
    // At 120 wide the characters have to keep 10 free on either side, so they lie between 10 and
    // 110, give or take one.
    for (const auto& character : narrow.characters()) {
        EXPECT_GE(character.frame.left(), 10 - 1.0);
        EXPECT_LE(character.frame.right(), 110 + 1.0);
        EXPECT_LE(character.frame.height(), 50.0 + 1e-9);
    }
}

// Covers a view without a version, where the text has a null rectangle, and one with it, where the
// text waits for the characters.
TEST_F(StartupShowcase, VersionTextStandsBelowTheThirdCharacterAndSlidesInLast)
{
    Shown<AppTitleShowcaseView> empty({300, 50}, false, QString());
    EXPECT_FALSE(empty.view->hasVersionText());
    EXPECT_TRUE(empty.view->versionTextRect().isNull());

    Shown<AppTitleShowcaseView> shown({300, 50}, false, QString("0.1.0"));
    AppTitleShowcaseView& view = *shown.view;
    ASSERT_TRUE(view.hasVersionText());
    const QRectF n = view.characters()[2].frame;
    // The text's lower left corner is tied to the third character's lower right one, 2 further
    // down and rounded to whole units. A right edge of 101.4 and a bottom of 38.7 would give 101
    // and 41.
    EXPECT_EQ(view.versionTextRect().bottomLeft(), QPointF(std::round(n.right()), std::round(n.bottom() + 2)));
    EXPECT_FALSE(view.hasBadge());

    view.addOrderInAnimations();
    ASSERT_NE(view.orderInAnimation(), nullptr);
    view.orderInAnimation()->pause();
    // Three seconds in, the first character has arrived, the eighth is on its way and still larger
    // than its final size, and the version text has not begun.
    view.orderInAnimation()->setCurrentTime(3000);
    EXPECT_EQ(view.versionTextOpacity(), 0.0); // the characters first
    EXPECT_DOUBLE_EQ(view.characters()[0].opacity, 1.0);
    EXPECT_GT(view.characters()[7].opacity, 0.0);
    EXPECT_LT(view.characters()[7].opacity, 1.0);
    EXPECT_GT(view.characters()[7].scale, 1.0);
    view.orderInAnimation()->setCurrentTime(view.orderInAnimation()->duration());
    EXPECT_DOUBLE_EQ(view.versionTextOpacity(), 1.0);
    for (const auto& character : view.characters()) {
        EXPECT_DOUBLE_EQ(character.opacity, 1.0);
        EXPECT_DOUBLE_EQ(character.scale, 1.0);
        // A leftover offset would keep a character beside its laid-out frame after the flight.
        EXPECT_EQ(character.offset, QPointF());
    }
}

TEST_F(StartupShowcase, BetaBadgeAppearsLastTiltedNearTheRightEdge)
{
    Shown<AppTitleShowcaseView> shown({300, 50}, true, QString("0.1.0"));
    AppTitleShowcaseView& view = *shown.view;
    ASSERT_TRUE(view.hasBadge());
    // In a view of 300 by 50 this is 70 from the right edge and 10 above the bottom.
    EXPECT_EQ(view.badgeCentre(), QPointF(230, 40));
    view.addOrderInAnimations();
    view.orderInAnimation()->pause();
    // At 4.9 seconds the badge must still be invisible; only the end of the animation is checked
    // after that.
    view.orderInAnimation()->setCurrentTime(4900);
    EXPECT_EQ(view.badgeOpacity(), 0.0);
    view.orderInAnimation()->setCurrentTime(view.orderInAnimation()->duration());
    EXPECT_DOUBLE_EQ(view.badgeOpacity(), 1.0);
}

// The order-in animation is not started here, so the characters stand at full opacity from the
// beginning and a change of colour must not set one going.
TEST_F(StartupShowcase, ANewAppearanceRecoloursTheTitleWithoutPlayingItAgain)
{
    Shown<AppTitleShowcaseView> shown({300, 50}, false, QString("0.1.0"));
    AppTitleShowcaseView& view = *shown.view;
    // Looks row by row for the first fully opaque pixel, because the soft edges of a letter are
    // translucent. An image without one gives an invalid colour, which matches neither black nor
    // white.
    auto inkOf = [](const AppTitleShowcaseView::Character& character) {
        const QImage& image = character.tinted;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255)
                    return image.pixelColor(x, y);
        return QColor();
    };
    EXPECT_EQ(inkOf(view.characters()[0]), QColor(Qt::black)); // on the light appearance
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObjectForKey(platform::Value(std::int64_t(MNAppearanceHelper::kGeneralTintDark)),
                             "MNAppearanceHelper_UserDefaults_GeneralTintKey");
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    // The results are kept in locals and the preference is removed before anything is asserted. A
    // failing assertion would otherwise leave the dark setting behind for the tests that follow.
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
    const QColor darkInk = inkOf(view.characters()[0]);
    const bool animating = view.orderInAnimation() != nullptr;
    defaults.removeObjectForKey("MNAppearanceHelper_UserDefaults_GeneralTintKey");
    MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
    ASSERT_TRUE(dark);
    EXPECT_EQ(darkInk, QColor(Qt::white));
    EXPECT_FALSE(animating);
    EXPECT_EQ(view.characters()[0].opacity, 1.0);
    // The way back is checked too: the same view has to turn its ink black again once the
    // preference is gone.
    EXPECT_EQ(inkOf(view.characters()[0]), QColor(Qt::black));
}
