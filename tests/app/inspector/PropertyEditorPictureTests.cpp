// Pictures a person looks at: a 300-point property editor view at double scale over a list
// that uses every editor kind (groups two deep), and over a rectangle's own descriptions.
// They are written to the temporary folder as mondrel-property-editor-*.png.

#include "app/color/PanelAppearance.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// The view drawn at twice its size over the panels' background.
QImage pictureOf(PropertyEditorView& view)
{
    // No caret or focus ring in the picture.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // For a view 300 points wide the image gets 600 pixels. The device pixel ratio of 2 set on the
    // next line keeps painting in points, so one render call fills the whole image instead of its
    // upper left quarter. Both the size and the ratio have to double together.
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // A new QImage holds undefined pixels, so the fill has to come before the render; parts the
    // view leaves transparent then show the panel colour.
    image.fill(PanelAppearance::opaqueBackgroundColor());
    view.render(&image);
    return image;
}

// Hands the path back so that a failed expectation can print where the picture to look at lies. A
// second run with the same name writes to the same path.
QString savePicture(const QImage& image, const char* name)
{
    const QString path = QDir::temp().filePath(QString("mondrel-property-editor-%1.png").arg(name));
    image.save(path);
    return path;
}

// How many distinct colours a picture has: a blank or one-colour picture has drawn nothing.
int distinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    // Reads every third pixel in both directions, about one in nine, which is enough to tell a
    // drawn view from a flat one. A picture holding just the background fill gives 1.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

using PropertyEditorPictures = PropertyEditorTest;

TEST_F(PropertyEditorPictures, EveryEditorKindDrawsIntoAPictureAtDoubleScale)
{
    // Unit 3 is millimetres, so the length of 72 points set below is shown as 25.4. The document
    // is a local of the test and is gone before the fixture's TearDown runs.
    UnitDocument millimetres(3);
    thing->set("amount", Value(72.0));
    thing->set("time", Value(75.5f));
    thing->set("notes", Value("Two lines of notes\nabout the thing"));
    thing->set("flag", Value(true));

    ValueDictionary opacity = row("SliderValueEditor", "opacity", "Opacity");
    opacity[Keys::kMinValue] = 0.0f;
    opacity[Keys::kMaxValue] = 1.0f;
    ValueDictionary length = row("NumberValueEditor", "amount", "Length");
    length[Keys::kUsageIdentifier] = "Length";
    ValueDictionary position = row("PointValueEditor", "position", "Position");
    position[Keys::kUsageIdentifier] = "Position";
    ValueDictionary mode = row("PopUpValueEditor", "choice", "Path mode");
    mode[Keys::kPopUpMenuTitles] = Value(strings({"Fill", "Stroke"}));
    mode[Keys::kPopUpMenuIconImages] = Value(strings({"PathModeFill", "PathModeStroke"}));
    // Written out instead of built with row(), because a button carries a target and an action in
    // place of a value key and a text description.
    ValueDictionary button{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                           {Keys::kTitle, "Edit Path"},
                           {Keys::kTarget, Value(thing)},
                           {Keys::kAction, "doSomething:"}};
    ValueDictionary label = row("LabelValueEditor", "name", "Label");
    ValueDictionary help{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                         {Keys::kLabelString, "Drag the handles on the canvas to shape the path; hold Shift to keep "
                                              "the angles."},
                         {Keys::kIcon, "FilterPrincipalCategory_Shadow"}};
    // This group becomes one entry of the next one, which gives the two levels: General holds
    // Geometry, and Geometry holds the four rows.
    ValueDictionary inner = group("Geometry", "Geometry",
                                  list({length, position, row("VectorValueEditor", "vector", "Vector"),
                                        row("RectValueEditor", "frame", "Frame")}));
    ValueDictionary outer = group("General", "General",
                                  list({opacity, inner, row("TimeValueEditor", "time", "Time"), mode,
                                        row("BoolValueEditor", "flag", "Visible")}));
    ValueDictionary text = group("Text", "Text",
                                 list({row("StringValueEditor", "name", "Name"), row("TextValueEditor", "notes", "Notes"),
                                       label, button, help, row("ColorValueEditor", "tint", "Colour")}));
    makeView(list({outer, text}), nullptr, millimetres.manager);
    const QImage picture = pictureOf(*view);
    const QString path = savePicture(picture, "every-kind");
    EXPECT_EQ(picture.width(), 600);
    // fitView cuts the required height to a whole number before it sizes the view, so this
    // equality also needs the required height to have no fraction.
    EXPECT_EQ(picture.height(), 2 * view->requiredHeightForWidth(300));
    EXPECT_GT(distinctColours(picture), 20) << path.toStdString();
    // Anything the runtime diagnostic handler received since SetUp would be listed here, so one
    // complaint from one editor kind fails the test.
    EXPECT_TRUE(runtimeProblems.empty());
    // Done here while the unit manager and its document still exist; the fixture's TearDown calls
    // teardown on the same view again.
    view->teardown();
}

TEST_F(PropertyEditorPictures, ARectanglesOwnDescriptionsDrawIntoAPicture)
{
    MNRectObject::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setMeasurementUnit(3);
    auto canvas = document->primaryObjectsContainer();
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    rect->setPosition(platform::Point(120, 80));
    rect->setUserName("Badge");
    canvas->addObject(rect);
    auto manager = MNMeasurementUnitManager::create(document);
    // The rectangle supplies both the descriptions and the values, so the fixture's thing plays no
    // part in this picture.
    makeView(rect->propertyEditDictionaries(), rect, manager);
    const QImage picture = pictureOf(*view);
    const QString path = savePicture(picture, "rectangle");
    EXPECT_GT(distinctColours(picture), 20) << path.toStdString();
    // The order runs from user to used: the view lets go first, then the manager made from the
    // document, then the document itself.
    view->teardown();
    manager->teardown();
    document->teardown();
}

} // namespace
} // namespace inspectortest
