// The first logo, made in the window as a person makes it, by real clicks and keys only: a new
// document from the File menu, a rectangle from the tools palette, a colour fill from the styles
// panel's add-filter bar with its colour typed into the picker of the fill's row, a colour border
// added and coloured the same way, a typed text given its own colour fill, then exported through
// the export sheet as PNG and read back pixel by pixel. Then gold lettering: a typed word given
// a shaded-material fill and an inner bevel from the add-filter bar, saved and reopened.

#include "ExportSheetTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"

#include "app/color/ColorPickerWidget.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <QImage>
#include <QScrollArea>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

bool near(const QColor& pixel, const QColor& colour, int tolerance = 40)
{
    return std::abs(pixel.red() - colour.red()) <= tolerance && std::abs(pixel.green() - colour.green()) <= tolerance &&
           std::abs(pixel.blue() - colour.blue()) <= tolerance && pixel.alpha() > 200;
}

std::string describe(const QColor& colour)
{
    return colour.name(QColor::HexArgb).toStdString();
}

template <class Filter>
std::shared_ptr<Filter> filterOf(const MNBaseObject& object)
{
    for (const auto& filter : object.filterCollection()->filters())
        if (auto typed = std::dynamic_pointer_cast<Filter>(filter))
            return typed;
    return nullptr;
}

} // namespace

class FirstLogo : public ExportSheetTest {
protected:
    std::string picturePath(const std::string& name) const
    {
        const char* dir = mondrel::test::keptPicturesFolder();
        return (dir && *dir ? std::string(dir) : folder()) + "/" + name;
    }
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
    // The visible widget of the class (and name) under the root; the panel classes carry no
    // meta-object of their own, so they are told apart by their C++ type.
    template <class T>
    static T* visibleChild(QWidget* root, const QString& name = {})
    {
        for (QWidget* child : root->findChildren<QWidget*>(name))
            if (auto* typed = dynamic_cast<T*>(child); typed && child->isVisible())
                return typed;
        return nullptr;
    }
    // The styles panel the window shows (in the standard layout it sits inside the inspector).
    static StylesContentView* stylesPanel(MyDocument& document)
    {
        return visibleChild<StylesContentView>(document.mainWindow());
    }
    // Scrolls the widget into view in the scroll areas around it, as a person scrolls to it.
    static void bringIntoView(QWidget* widget)
    {
        for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent))
                area->ensureWidgetVisible(widget);
        pump(0.05);
    }
    // A press on the category's button opens the picker; a click on the cell adds that filter.
    static void addFromBar(MyDocument& document, int category, const std::string& cellIdentifier)
    {
        StylesContentView* panel = stylesPanel(document);
        ASSERT_TRUE(panel) << "the styles panel is in the window";
        ASSERT_TRUE(pumpUntil([&] { return panel->addFilterViewIsVisible(); }, 2)) << "the add-filter bar shows";
        auto* button = visibleChild<StylesContentViewAddFiltersViewButton>(panel, QString("AddFilterButton_%1").arg(category));
        ASSERT_TRUE(button) << "a button for category " << category;
        bringIntoView(button);
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        ASSERT_TRUE(picker) << "the picker opens on the press";
        QWidget* cell = picker->cellWithIdentifier(cellIdentifier);
        ASSERT_TRUE(cell) << cellIdentifier;
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        pump(0.1);
    }
    // The colour well in the panel's row of the filter.
    static ColorHandleValueEditor* colourEditorOfRow(MyDocument& document, const std::shared_ptr<MNBaseFilter>& filter)
    {
        StylesContentView* panel = stylesPanel(document);
        if (!panel)
            return nullptr;
        for (auto* row : panel->subviews()) {
            auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row);
            if (!filterRow || filterRow->filter() != filter || !filterRow->propertyEditorView())
                continue;
            ColorHandleValueEditor* found = nullptr;
            std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
                for (BaseValueEditor* editor : view->valueEditors()) {
                    if (auto* colour = dynamic_cast<ColorHandleValueEditor*>(editor); colour && !found)
                        found = colour;
                    if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                        walk(group->subPropertyEditorView());
                }
            };
            walk(filterRow->propertyEditorView());
            return found;
        }
        return nullptr;
    }
    // A click on the row's colour well opens the picker; the colour is typed into its "#" field.
    static void typeColourIntoRow(MyDocument& document, const std::shared_ptr<MNBaseFilter>& filter, const QColor& colour)
    {
        ASSERT_TRUE(pumpUntil([&] { return colourEditorOfRow(document, filter) != nullptr; }, 2))
            << "the new filter's row shows its colour";
        ColorPickerControlView* well = colourEditorOfRow(document, filter)->colorPickerControlView();
        ASSERT_TRUE(well);
        bringIntoView(well);
        sheettest::typeColourIntoWell(well, colour);
    }
    static QColor colourOf(const std::shared_ptr<MNColorHandle>& handle)
    {
        if (!handle || !handle->color())
            return {};
        const auto& c = handle->color();
        return QColor::fromRgbF(float(c->r()), float(c->g()), float(c->b()), float(c->a()));
    }
};

TEST_F(FirstLogo, IsMadeInTheWindowAndExportedAsPNG)
{
    const QColor red(0xd9, 0x1a, 0x1a), green(0x1a, 0x8c, 0x33), blue(0x1a, 0x40, 0xe6);
    // The window the application opens at launch; the logo gets its own from File > New.
    auto launch = newDocument();
    ASSERT_TRUE(launch);
    clickMenuEntry(menu(*launch, "File"), "newDocument:");
    auto logo = MyDocumentController::sharedDocumentController().documents().back();
    ASSERT_NE(logo, launch);
    logo->mainWindow()->resize(1200, 800);
    pump(0.2);
    ASSERT_TRUE(canvas(*logo).objects().empty());

    // A rectangle from the tools palette, then a colour fill and a colour border from the bar.
    choose(*logo, "AddShape", "addRect:");
    ASSERT_EQ(canvas(*logo).objects().size(), 1u);
    auto rect = canvas(*logo).objects().back();
    ASSERT_TRUE(rect->isKindOfClass("MNRectObject"));
    ASSERT_EQ(logo->documentCanvasView()->selectedObjects(), MNBaseObjectList{rect});
    // Asked whether the colour fill replaces a fill the new rectangle already has: it does.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    addFromBar(*logo, 0, "MNFillWithColorFilter");
    auto fill = filterOf<MNFillWithColorFilter>(*rect);
    ASSERT_TRUE(fill) << "the rectangle has a colour fill";
    typeColourIntoRow(*logo, fill, red);
    EXPECT_EQ(colourOf(fill->colorHandle()).name(), red.name());

    addFromBar(*logo, 1, "MNColorBorderFilter");
    auto border = filterOf<MNColorBorderFilter>(*rect);
    ASSERT_TRUE(border) << "the rectangle has a colour border";
    typeColourIntoRow(*logo, border, green);
    EXPECT_EQ(colourOf(border->colorHandle()).name(), green.name());

    // A text from the palette, typed into, and filled blue the same way.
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
    if (logo->documentCanvasView()->selectedObjects() != MNBaseObjectList{text})
        clickCanvas(*logo, centreOf(*text));
    ASSERT_EQ(logo->documentCanvasView()->selectedObjects(), MNBaseObjectList{text});
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    addFromBar(*logo, 0, "MNFillWithColorFilter");
    auto textFill = filterOf<MNFillWithColorFilter>(*text);
    ASSERT_TRUE(textFill) << "the text has a colour fill";
    typeColourIntoRow(*logo, textFill, blue);
    EXPECT_EQ(colourOf(textFill->colorHandle()).name(), blue.name());
    EXPECT_EQ(colourOf(fill->colorHandle()).name(), red.name()) << "the rectangle keeps its colour";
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

    auto pixelAt = [&](double x, double y) { return png.pixelColor(int(x), int(canvasSize.height - y - 1)); };
    // The rectangle's inside near a corner the text does not reach, and its outer border just
    // beyond each side, a quarter of the way along (the text crosses the middle).
    const platform::Rect r = frameOf(*rect);
    const double band = border->radius();
    ASSERT_GE(band, 3) << "a border wide enough to find";
    EXPECT_TRUE(near(pixelAt(r.origin.x + 4, r.origin.y + 4), red)) << describe(pixelAt(r.origin.x + 4, r.origin.y + 4));
    const std::pair<double, double> outside[] = {{r.origin.x - band / 2, r.origin.y + r.size.height / 4},
                                                 {r.origin.x + r.size.width + band / 2, r.origin.y + r.size.height / 4},
                                                 {r.origin.x + r.size.width / 4, r.origin.y - band / 2},
                                                 {r.origin.x + r.size.width / 4, r.origin.y + r.size.height + band / 2}};
    for (const auto& [x, y] : outside)
        EXPECT_TRUE(near(pixelAt(x, y), green)) << "border at " << x << ", " << y << ": " << describe(pixelAt(x, y));
    const platform::Rect t = frameOf(*text);
    int bluePixels = 0;
    for (int y = int(t.origin.y); y < int(t.origin.y + t.size.height); ++y)
        for (int x = int(t.origin.x); x < int(t.origin.x + t.size.width); ++x)
            bluePixels += near(pixelAt(x, y), blue) ? 1 : 0;
    EXPECT_GT(bluePixels, 20) << "the text is blue";
}

TEST_F(FirstLogo, GoldLetteringGetsAShadedFillAndABevelFromTheBarAndReopensFromItsFile)
{
    auto launch = newDocument();
    ASSERT_TRUE(launch);
    clickMenuEntry(menu(*launch, "File"), "newDocument:");
    auto logo = MyDocumentController::sharedDocumentController().documents().back();
    ASSERT_NE(logo, launch);
    logo->mainWindow()->resize(1200, 800);
    pump(0.2);

    // A word typed into a new text.
    choose(*logo, "AddText", "addText:");
    auto text = std::dynamic_pointer_cast<MNTextObject>(canvas(*logo).objects().back());
    ASSERT_TRUE(text);
    clickCanvas(*logo, centreOf(*text));
    QWidget* canvasWidget = ExportSheetTest::canvasWidget(*logo);
    canvasWidget->setFocus();
    QTest::keyClicks(canvasWidget, "GOLD");
    pump();
    QTest::keyClick(canvasWidget, Qt::Key_Escape);
    pump();
    if (logo->documentCanvasView()->selectedObjects() != MNBaseObjectList{text})
        clickCanvas(*logo, centreOf(*text));
    ASSERT_EQ(logo->documentCanvasView()->selectedObjects(), MNBaseObjectList{text});
    pump(0.3);
    const QImage plain = logo->mainWindow()->grab().toImage();

    // The shaded material from the Fill button, the inner bevel from the Effects button.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    addFromBar(*logo, 0, "MNShadedMaterialFilter");
    auto material = filterOf<MNShadedMaterialFilter>(*text);
    ASSERT_TRUE(material) << "the text has a shaded-material fill";
    addFromBar(*logo, 4, "MNInnerBevelFilter");
    auto bevel = filterOf<MNInnerBevelFilter>(*text);
    ASSERT_TRUE(bevel) << "the text has an inner bevel";
    ASSERT_TRUE(material->shadedMaterial());
    EXPECT_EQ(material->shadedMaterial()->lights().size(), 2u);
    pump(0.5);
    const QImage lit = logo->mainWindow()->grab().toImage();
    lit.save(QString::fromStdString(picturePath("gold-lettering-window.png")));
    ASSERT_EQ(lit.size(), plain.size());
    // The word's pixels change, and the relief shades them: many tones inside the word.
    const QPointF topLeft = widgetPointOf(*logo, platform::Point(frameOf(*text).origin.x,
                                                                 frameOf(*text).origin.y + frameOf(*text).size.height));
    const QPointF bottomRight = widgetPointOf(*logo, platform::Point(frameOf(*text).origin.x + frameOf(*text).size.width,
                                                                     frameOf(*text).origin.y));
    const QPoint offset = canvasWidget->mapTo(logo->mainWindow(), QPoint(0, 0));
    int changed = 0;
    std::set<int> tones;
    for (int y = int(topLeft.y()); y < int(bottomRight.y()); ++y)
        for (int x = int(topLeft.x()); x < int(bottomRight.x()); ++x) {
            const QPoint at = (QPoint(x, y) + offset) * lit.devicePixelRatio();
            if (!lit.rect().contains(at))
                continue;
            changed += lit.pixel(at) != plain.pixel(at) ? 1 : 0;
            tones.insert(qGray(lit.pixel(at)) / 8);
        }
    EXPECT_GT(changed, 50) << "the fill and the bevel show in the window";
    EXPECT_GT(tones.size(), 6u) << "a lit relief, not one flat colour";

    // Saved through File > Save As, closed, and opened again from the file.
    material->setRotation(30);
    bevel->setLightAngle(200);
    const std::string path = pathInFolder("Gold.mondrel");
    chooseFiles({{path}});
    clickMenuEntry(menu(*logo, "File"), "saveDocumentAs:");
    ASSERT_TRUE(std::filesystem::exists(path));
    clickMenuEntry(menu(*logo, "File"), "performClose:");
    std::shared_ptr<MyDocument> reopened;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { reopened = opened; });
    ASSERT_TRUE(reopened);
    pump(0.3);
    std::shared_ptr<MNTextObject> readText;
    for (const auto& object : canvas(*reopened).objects())
        if (auto t = std::dynamic_pointer_cast<MNTextObject>(object))
            readText = t;
    ASSERT_TRUE(readText);
    auto readMaterial = filterOf<MNShadedMaterialFilter>(*readText);
    auto readBevel = filterOf<MNInnerBevelFilter>(*readText);
    ASSERT_TRUE(readMaterial && readBevel);
    EXPECT_EQ(readMaterial->rotation(), 30);
    EXPECT_EQ(readMaterial->radius(), material->radius());
    ASSERT_TRUE(readMaterial->shadedMaterial());
    EXPECT_EQ(readMaterial->shadedMaterial()->lights().size(), 2u);
    EXPECT_EQ(readBevel->lightAngle(), 200);
    EXPECT_EQ(readBevel->radius(), bevel->radius());
    reopened->mainWindow()->grab().save(QString::fromStdString(picturePath("gold-lettering-reopened.png")));
}
