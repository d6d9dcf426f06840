// Documents open fitted to their window while the zoom pop-up says "Fit"; Ctrl+wheel ends the
// fit and the pop-up shows the zoom reached; every percentage follows the user's locale and
// every entry of the zoom and rendering pop-ups fits its button.

#include "DocumentCommandsTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestOutput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLocale>
#include <QWheelEvent>

namespace {

// Drives the zoom pop-up through real document windows. A model of a chosen canvas size is written
// to a file and opened through the shared controller, and its canvas corners are then converted to
// widget coordinates, so a fit can be checked as one rectangle inside another. The tests touch
// state shared by the whole process: one clears the stored zoom default before the first document
// and after each one, the other puts Qt's default locale back at its end.
class FittedZoom : public DocumentCommands {
protected:
    std::shared_ptr<MyDocument> openDocumentOfSize(const std::string& name, platform::Size size)
    {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        model->primaryObjectsContainer()->setSize(size);
        const auto path = pathInFolder(name);
        EXPECT_TRUE(MNDocument::writeDocumentToPath(model, path).ok());
        // The model only serves to produce the file. The window works on the document read back
        // from disk, so the size under test has been through saving and loading.
        model->teardown();
        std::shared_ptr<MyDocument> document;
        // The callback fills the local that is returned after the pump. It stays null when no
        // document is handed over, which callers have to check.
        MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
            path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
        pump(0.2);
        return document;
    }
    // The canvas's frame in the canvas widget's coordinates (y down).
    static QRectF canvasInWidget(MyDocument& document)
    {
        auto* area = document.mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document.activeObjectsContainer());
        const auto size = document.activeObjectsContainer()->size();
        const auto a = layer->convertObjectSpacePointToView(platform::Point(0, 0));
        const auto b = layer->convertObjectSpacePointToView(platform::Point(size.width, size.height));
        const double h = area->canvasWidget()->height();
        // View y runs upwards and widget y downwards, so the larger view y becomes the top edge.
        // With h = 600 and corners at y 100 and 550, the rectangle runs from 50 to 500. Taking min
        // and max makes the result independent of which corner converts to which side.
        return QRectF(QPointF(std::min(a.x, b.x), h - std::max(a.y, b.y)), QPointF(std::max(a.x, b.x), h - std::min(a.y, b.y)));
    }
};

} // namespace

TEST_F(FittedZoom, ATallDocumentOpensWhollyInViewAndCtrlWheelShowsTheZoomReached)
{
    // As on a fresh profile: earlier zooms of this process chose a zoom of their own.
    platform::UserDefaults::standard().removeObjectForKey("AutoAdjustZoomLevelIsDefault");
    for (const auto& [name, size] : {std::pair{"Tall.mondrel", platform::Size(600, 850)},
                                     std::pair{"Large.mondrel", platform::Size(2000, 2000)}}) {
        SCOPED_TRACE(name);
        auto document = openDocumentOfSize(name, size);
        ASSERT_TRUE(document);
        MainWindow& window = *document->mainWindow();
        auto* area = window.documentCanvasView();
        const QRectF canvas = canvasInWidget(*document);
        const QRectF widget(QPointF(0, 0), QSizeF(area->canvasWidget()->size()));
        EXPECT_TRUE(widget.contains(canvas)) << "the whole canvas shows: " << canvas.x() << "," << canvas.y() << " "
                                             << canvas.width() << "x" << canvas.height();
        EXPECT_LT(area->zoomFactor(), 1.0);
        // A fit fills the widget along one axis only, so the larger ratio counts. A 600 x 850
        // canvas at zoom 0.8 in an 800 x 700 widget covers 480 x 680: 0.6 of the width but 0.97 of
        // the height, which passes.
        EXPECT_GT(std::max(canvas.width() / widget.width(), canvas.height() / widget.height()), 0.7)
            << "fitted, not merely shrunk";
        EXPECT_TRUE(area->autoAdjustZoomSizeToFitIfViewIsResized());
        EXPECT_EQ(window.zoomPopupButton()->currentText().toStdString(), "Fit");
        if (std::string(name) == "Tall.mondrel")
            window.grab().save(mondrel::test::picturePath("mondrel-tall-document-fitted.png").c_str());

        // Ctrl+wheel zooms: the fit ends and the pop-up names the zoom.
        QWidget* target = area->canvasWidget();
        const QPointF at = widget.center();
        // An angle delta of 120 is one notch of an ordinary wheel. The pixel delta stays empty, as
        // with a mouse that reports whole notches.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        pump(0.6);
        EXPECT_FALSE(area->autoAdjustZoomSizeToFitIfViewIsResized());
        const QString shown = window.zoomPopupButton()->currentText();
        EXPECT_NE(shown.toStdString(), "Fit");
        EXPECT_TRUE(shown.endsWith(" %")) << shown.toStdString();
        document->close();
        pump();
        // The next document opens fitted all the same, only no longer refitted on resizes.
        platform::UserDefaults::standard().removeObjectForKey("AutoAdjustZoomLevelIsDefault");
    }
}

TEST_F(FittedZoom, PercentagesFollowTheLocaleAndEntriesFitTheirButtons)
{
    // A locale with the texts it must give for the factors 0.125 and 10.
    struct Case {
        QLocale locale;
        const char* eighth;
        const char* tenfold;
    };
    // A default-constructed QLocale is a copy of the current default, kept for putting back at the
    // end.
    const QLocale before;
    for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), "12.5 %", "1000 %"},
                          Case{QLocale(QLocale::German, QLocale::Germany), "12,5 %", "1000 %"}}) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Set before the document is made, so the new window builds its pop-up entries in this
        // locale.
        QLocale::setDefault(c.locale);
        auto document = newDocument();
        MainWindow& window = *document->mainWindow();
        QComboBox* zoom = window.zoomPopupButton();
        QStringList entries;
        for (int i = 0; i < zoom->count(); ++i)
            entries << zoom->itemText(i);
        EXPECT_TRUE(entries.contains(c.eighth)) << entries.join(" | ").toStdString();
        EXPECT_TRUE(entries.contains(c.tenfold)) << entries.join(" | ").toStdString();
        // The separator that is not this locale's decimal point. Under German it is the full stop,
        // so both "12.5 %" and a grouped "1.000 %" would fail; under English "1,000 %" would.
        const QChar other = c.locale.decimalPoint() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (const QString& entry : entries)
            EXPECT_FALSE(entry.contains(other)) << entry.toStdString();
        // A zoom of no entry is written in the same locale.
        document->documentCanvasView()->setAutoAdjustZoomSizeToFitIfViewIsResized(false);
        // 2.655 is 265.5 percent, expected as "265.5 %" in English and "265,5 %" in German. The
        // fit is off by now, so the pop-up has to name the number.
        document->documentCanvasView()->setZoomFactor(2.655);
        window.canvasViewDidChangeZoomFactor();
        EXPECT_EQ(zoom->currentText(), c.locale.toString(265.5, 'f', 1) + " %");

        if (c.locale.language() == QLocale::German) {
            // The open pop-up as a person sees it (looked at by hand).
            zoom->showPopup();
            pump(0.05);
            // The list of a combo box opens in a top-level window of its own, so grabbing the main
            // window would miss it.
            zoom->view()->window()->grab().save(mondrel::test::picturePath("mondrel-zoom-popup.png").c_str());
            zoom->hidePopup();
            pump();
        }
        for (QComboBox* box : {zoom, window.mainWindowRenderModePopupButton()}) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QFontMetrics metrics(box->font());
            // Each text must leave 20 pixels of the button free: on a button 100 wide, an entry
            // may take 80 at most.
            for (int i = 0; i < box->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(box->itemText(i)), box->width() - 20)
                    << box->itemText(i).toStdString() << " is cut off";
        }
        document->close();
        pump();
    }
    QLocale::setDefault(before);
}
