// The first logo, made in the window as a person makes it: a rectangle from the tools palette,
// its colour, a typed text with its own colour, exported through the export sheet as PNG and
// read back.
//
// Colours reach objects in the window today through Object > Copy Style and Paste Style (from a
// document that already holds the colours); the styles panel's add-filter bar and the colour
// border are not part of this build, so the border step is not made here.

#include "ExportSheetTestSupport.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

#include <QImage>

#include <cstdlib>

namespace {

std::shared_ptr<MNRectObject> colouredSquare(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame,
                                             const platform::Color& colour)
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(frame.size.width, frame.size.height),
                                                     platform::transformMakeTranslation(frame.origin.x, frame.origin.y)));
    canvas->addObject(rect);
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    fill->setColor(colour);
    return rect;
}

bool near(const QColor& pixel, const platform::Color& colour, int tolerance = 40)
{
    return std::abs(pixel.red() - int(colour.red() * 255)) <= tolerance &&
           std::abs(pixel.green() - int(colour.green() * 255)) <= tolerance &&
           std::abs(pixel.blue() - int(colour.blue() * 255)) <= tolerance && pixel.alpha() > 200;
}

} // namespace

class FirstLogo : public ExportSheetTest {
protected:
    std::string picturePath(const std::string& name) const
    {
        const char* dir = std::getenv("MONDREL_SCREENSHOT_DIR");
        return (dir && *dir ? std::string(dir) : folder()) + "/" + name;
    }
    std::shared_ptr<MyDocument> open(const std::string& path)
    {
        std::shared_ptr<MyDocument> opened;
        MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
            path, true, [&](std::shared_ptr<MyDocument> document, bool, const auto&) { opened = document; });
        pumpUntil([&] { return opened != nullptr; });
        if (opened) {
            opened->mainWindow()->resize(1200, 800);
            pump(0.2);
        }
        return opened;
    }
    // A click on the canvas at a point of the active canvas.
    static void clickCanvas(MyDocument& document, platform::Point point)
    {
        sendCanvasMouse(document, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
        sendCanvasMouse(document, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
    static QMenu* menu(MyDocument& document, const char* name)
    {
        return ApplicationMenu::findMenu(*document.mainWindow()->menuBar(), name);
    }
    static platform::Point centreOf(const MNBaseObject& object)
    {
        const platform::Rect frame = frameOf(object);
        return platform::Point(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    }
};

TEST_F(FirstLogo, IsMadeInTheWindowAndExportedAsPNG)
{
    const platform::Color red = platform::Color::rgb(0.85, 0.1, 0.1), blue = platform::Color::rgb(0.1, 0.25, 0.9);
    // A document holding the two colours, as a person keeps one (a sample, an earlier logo).
    const std::string coloursPath = pathInFolder("Colours.mondrel");
    {
        auto colours = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        colours->primaryObjectsContainer()->setSize(platform::Size(400, 200));
        colouredSquare(colours->primaryObjectsContainer(), platform::Rect(20, 20, 160, 160), red);
        colouredSquare(colours->primaryObjectsContainer(), platform::Rect(220, 20, 160, 160), blue);
        ASSERT_TRUE(MNDocument::writeDocumentToPath(colours, coloursPath));
        colours->teardown();
    }
    // The standard window layout: the tools palette in its column.
    MainWindow::setStandardSubViewPlacementValuesInPreferences();
    auto colours = open(coloursPath);
    ASSERT_TRUE(colours);

    // A new document from the File menu; a rectangle from the tools palette.
    clickMenuEntry(menu(*colours, "File"), "newDocument:");
    auto logo = MyDocumentController::sharedDocumentController().documents().back();
    ASSERT_NE(logo, colours);
    logo->mainWindow()->resize(1200, 800);
    pump(0.2);
    choose(*logo, "AddShape", "addRect:");
    ASSERT_EQ(canvas(*logo).objects().size(), 1u);
    auto rect = canvas(*logo).objects().back();
    ASSERT_TRUE(rect->isKindOfClass("MNRectObject"));

    // Its colour: the red square's style copied and pasted onto it.
    clickCanvas(*colours, platform::Point(100, 100));
    clickMenuEntry(menu(*colours, "Object"), "copyFilters:");
    clickCanvas(*logo, centreOf(*rect));
    ASSERT_EQ(logo->documentCanvasView()->selectedObjects(), MNBaseObjectList{rect});
    clickMenuEntry(menu(*logo, "Object"), "pasteFilters:");
    ASSERT_FALSE(rect->filterCollection()->filters().empty());

    // A text from the palette, typed into, coloured blue the same way.
    choose(*logo, "AddText", "addText:");
    auto text = std::dynamic_pointer_cast<MNTextObject>(canvas(*logo).objects().back());
    ASSERT_TRUE(text);
    clickCanvas(*logo, centreOf(*text));
    QWidget* canvasWidget = ExportSheetTest::canvasWidget(*logo);
    canvasWidget->setFocus();
    QTest::keyClicks(canvasWidget, "LOGO");
    pump();
    QTest::keyClick(canvasWidget, Qt::Key_Escape);
    pump();
    // The caret starts after the placeholder's letters.
    EXPECT_EQ(text->textContainer()->text(), u"TextLOGO");
    clickCanvas(*colours, platform::Point(300, 100));
    clickMenuEntry(menu(*colours, "Object"), "copyFilters:");
    logo->documentCanvasView()->setSelectedObjects({text});
    clickMenuEntry(menu(*logo, "Object"), "pasteFilters:");
    pump(0.3);
    logo->mainWindow()->grab().save(QString::fromStdString(picturePath("first-logo-window.png")));

    // Exported through the sheet as PNG.
    const std::string exported = pathInFolder("FirstLogo.png");
    chooseFiles({{exported}});
    auto sheet = openSheet(*logo, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    click(sheet->exportButton());
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
    const QImage png(QString::fromStdString(exported));
    ASSERT_FALSE(png.isNull());
    png.save(QString::fromStdString(picturePath("first-logo-export.png")));
    const platform::Size canvasSize = canvas(*logo).size();
    ASSERT_EQ(png.size(), QSize(int(canvasSize.width), int(canvasSize.height)));

    auto pixelAt = [&](platform::Point point) {
        return png.pixelColor(int(point.x), int(canvasSize.height - point.y - 1));
    };
    const platform::Rect rectFrame = frameOf(*rect);
    EXPECT_TRUE(near(pixelAt(platform::Point(rectFrame.origin.x + 6, rectFrame.origin.y + 6)), red))
        << "the rectangle's corner is red";
    const platform::Rect textFrame = frameOf(*text);
    int bluePixels = 0;
    for (int y = int(textFrame.origin.y); y < int(textFrame.origin.y + textFrame.size.height); ++y)
        for (int x = int(textFrame.origin.x); x < int(textFrame.origin.x + textFrame.size.width); ++x)
            bluePixels += near(pixelAt(platform::Point(x, y)), blue) ? 1 : 0;
    EXPECT_GT(bluePixels, 20) << "the text is blue";
}
