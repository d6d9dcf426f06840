// Pictures of the newsletter sign-up sheet on a real X display at scale 2, for a person to look
// at: the header at the start of its animation, in the middle and at rest, in the light and the
// dark appearance. Each is also checked for what it must show.

#include "app/shell/startup/AppIconShowcaseView.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/canvas/qt/MNQtAppearancePlatform.h"
#include "core/render/MNAppearanceHelper.h"
#include "newsletter/HeaderAnimationView.h"
#include "newsletter/QuillonNewsletter.h"
#include "newsletter/QuillonNewsletterViewController_macOS.h"
#include "platform/foundation/RunLoop.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>

using Sheet = QuillonNewsletterViewController_macOS;

namespace {

// The folder from the environment is used as it is, without being created here.
std::string pictureFolder()
{
    if (const char* folder = std::getenv("MONDREL_PICTURE_DIR"))
        return folder;
    // Runs once per process, so all pictures of a run share one folder. mkdtemp writes the final
    // name over the X's in place, which is why the pattern is a modifiable string.
    static const std::string made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "newsletter-pictures-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return made;
}

// How many pixels of the picture are near the colour.
int pixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance = 24)
{
    // The area is in the image's own pixels, not in widget units, so callers scale it first.
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. Each channel is compared separately: with a tolerance of 24, a red of 200 accepts 176
    // to 224.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace

TEST(NewsletterSheetPictures, TheHeaderOpensItsEnvelopeInLightAndDark)
{
    // The scale has to be settled before the first widget exists, and the pixel positions below
    // count on a factor of 2.
    mondreltest::ensureQtApplicationOnXvfb(2.0);
    auto& service = QuillonNewsletter::shared();
    service.setTintColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor());
    service.setAppLogo(AppIconShowcaseView::composedIconPNG());
    service.setFacebookURL("https://social.example/mondrel");
    ASSERT_FALSE(service.appLogo().empty());
    // Fixed names keep the pictures the same whichever account runs the test.
    Sheet::setNameSourceForTesting([] { return std::pair<std::string, std::string> {"Ada", "Lovelace"}; });

    QMainWindow window;
    window.resize(900, 760);
    window.move(10, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QColor tint = service.tintColor() ? QColor::fromRgbF(float(service.tintColor()->red()), float(service.tintColor()->green()),
                                                               float(service.tintColor()->blue()))
                                            : QColor();

    // Each appearance gets a new sheet on the same window, so the second starts with an animation
    // that has not run.
    for (const bool dark : {false, true}) {
        auto sheet = HVBaseSheet::create<Sheet>();
        sheet->openAsSheetModalForWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->sheet()));
        sheet->sheet()->setPalette(dark ? MNQtAppearancePlatform::darkPalette() : MNQtAppearancePlatform::lightPalette());
        HeaderAnimationView& header = *sheet->headerAnimationView;
        EXPECT_EQ(header.isLightAppearance(), !dark);
        // A fixed seed and a clock set by hand make the frames repeatable. The clock is set to
        // 50.0 before the animation starts, so 50.0 is its beginning.
        header.setRandomSeedForTesting(11);
        header.setMediaTimeForTesting(50.0);
        header.layout();
        header.startEnvelopeAnimation();
        // Drops the delayed calls waiting on the sheet, so that its own timed start of the header
        // cannot restart the animation between two pictures.
        platform::RunLoop::main().cancelPerformRequestsWithTarget(sheet.get());

        struct Moment {
            const char* name;
            double time;
        };
        const std::string suffix = dark ? "-dark.png" : "-light.png";
        // Times on the hand-set clock: 0, 2.2 and 8 seconds after the start at 50.0.
        for (const Moment& moment : {Moment {"newsletter-sheet-start", 50.0}, Moment {"newsletter-sheet-middle", 52.2},
                                     Moment {"newsletter-sheet-rest", 58.0}}) {
            header.setMediaTimeForTesting(moment.time);
            header.update();
            // update() only asks for a repaint; the events have to run for the header to be drawn
            // at the new time.
            QApplication::processEvents();
            const QImage picture = sheet->sheet()->grab().toImage();
            EXPECT_EQ(picture.devicePixelRatio(), 2.0);
            const std::string path = pictureFolder() + "/" + moment.name + suffix;
            EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;

            // The envelope's body (its front flap in the tint) sits in the header's envelope square.
            const QPoint headerOrigin = header.mapTo(sheet->sheet(), QPoint(0, 0));
            // Header units are moved to the sheet's origin and then doubled into picture pixels.
            // The 80 by 25 strip becomes 160 by 50, or 8000 pixels, so the limits below are 20
            // stray pixels at the start and 5 percent tinted later.
            const QRect envelope(QPoint(headerOrigin.x() + 60, headerOrigin.y() + 120) * 2, QSize(80, 25) * 2);
            const int tinted = pixelsNear(picture, envelope, tint);
            // The exact comparison holds because the time is copied from the same literal in the
            // list above.
            if (moment.time == 50.0)
                EXPECT_LT(tinted, 20) << "the envelope is still clear at the start";
            else
                EXPECT_GT(tinted, 400) << moment.name << suffix;
            // At rest the paper stands white above the envelope.
            if (moment.time == 58.0) {
                // 72 by 10 units become 144 by 20 pixels, so more than 1440 of 2880 must be within
                // 10 of white on every channel.
                const QRect paper(QPoint(headerOrigin.x() + 64, headerOrigin.y() + 62) * 2, QSize(72, 10) * 2);
                EXPECT_GT(pixelsNear(picture, paper, Qt::white, 10), paper.width() * paper.height() / 2) << suffix;
            }
        }
        std::cout << "pictures in " << pictureFolder() << "\n";
        sheet->close();
        // Lets the closing finish before the next sheet opens on this window.
        QApplication::processEvents();
    }
    // The name source is static and would otherwise stay in force for later tests in this process.
    Sheet::setNameSourceForTesting({});
}
