// The configurable preset window, used as a person uses it: from the start-up window's business
// cards to a filled-in card as a new document, by clicks on markers, typing in the point widget,
// a colour picked in its well, pictures and cliparts chosen, and the bottom bar's buttons.

#include "tests/app/shell/SheetTestSupport.h"

#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerWidget.h"
#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewTextView.h"
#include "app/inspector/TextValueEditor.h"
#include "app/mainwindow/MainWindow.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewWidget.h"
#include "app/panels/SelectClipartObjectToolsModeContentView.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "app/shell/startup/StartupWindowControllerSectionViews.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "app/sheets/ConfigurableObjectsContainerPresetWindowController.h"
#include "app/sheets/ConfigurableObjectsContainerPresetWindowPointOfInterestWidget.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewBaseExternalCustomLayer.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/CanonicalArchive.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>

using namespace apptest;
using Controller = ConfigurableObjectsContainerPresetWindowController;
using Preset = MNBaseConfigurableObjectsContainerPreset;

namespace {

// Builds the registered class name from the number, so 7 asks for
// "MNBusinessCard7FileConfigurableObjectsContainerPreset". The lookup goes by text, which means
// that a renamed preset class shows up here at run time and not when compiling.
const platform::ClassInfo& cardClass(int number)
{
    const auto* info =
        platform::ClassRegistry::shared().classNamed("MNBusinessCard" + std::to_string(number) + "FileConfigurableObjectsContainerPreset");
    EXPECT_TRUE(info);
    return *info;
}

// A preset whose document is not there.
class MissingDocumentPreset : public MNBaseFileConfigurableObjectsContainerPreset {
public:
    // Registers the class on the first call and returns the same record afterwards, because the
    // reference is a function-local static. Naming the base's class info as parent places it under
    // the file presets in the registry.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<MissingDocumentPreset>("PresetWindowTestsMissingDocumentPreset",
                                                          MNBaseFileConfigurableObjectsContainerPreset::classInfo())
                .registerClass();
        return info;
    }
    // Reports the registered class of the object itself, so that code asking an instance for its
    // class gets this one and not the parent.
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // A well-formed name for which no document exists. The preset can be created as usual and only
    // loading its document fails, which is the case the alert test needs.
    std::optional<std::string> documentFileNameForPreset() const override { return std::string("No Such Card"); }
};

// Pictures meant for a person go into MONDREL_PICTURE_DIR when it is set and not empty. Otherwise
// they go into the fallback, for which the tests pass their own temporary folder.
std::string pictureDirectory(const std::string& fallback)
{
    const char* directory = std::getenv("MONDREL_PICTURE_DIR");
    return directory && *directory ? std::string(directory) : fallback;
}

// Fixture for the preset window. A test opens a controller by card number or class name, clicks a
// marker to get the widget of that point, picks an editor out of the widget by type, and then
// reads the result from the preset's objects by user name. Create turns the preset into a
// document, which createAndCheckDocument can then put through undo, saving and reopening.
class PresetWindow : public AppShellTest {
protected:
    void TearDown() override
    {
        for (const auto& controller : Controller::openControllers())
            if (controller->window())
                controller->window()->close();
        // Point widgets, colour pickers and the clipart chooser float outside the preset window,
        // so they are closed separately, and the event loop then runs once more before the base
        // class tears down.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        pump(0.05);
        AppShellTest::TearDown();
    }

    std::shared_ptr<Controller> openPreset(const std::string& className)
    {
        const auto* info = platform::ClassRegistry::shared().classNamed(className);
        EXPECT_TRUE(info) << className;
        auto controller = Controller::initWithPresetClass(*info);
        // Opening can fail, for instance for a preset without its document, so the result is
        // checked here. The controller is returned either way.
        EXPECT_TRUE(controller->open());
        pump(0.1);
        return controller;
    }
    // Create, then the new document: an edit of it undoes and redoes, and it saves and reopens
    // as it was.
    std::shared_ptr<MyDocument> createAndCheckDocument(Controller& controller, const std::string& editedName)
    {
        QTest::mouseClick(controller.createButton(), Qt::LeftButton);
        pump(0.1);
        auto& documents = MyDocumentController::sharedDocumentController().documents();
        // The check counts all open documents, so a test using this helper must not have another
        // one open.
        EXPECT_EQ(documents.size(), 1u);
        if (documents.size() != 1u)
            return nullptr;
        const auto document = documents.front();
        const auto model = document->document();
        EXPECT_TRUE(document->isDocumentEdited());
        const auto undo = document->undoManager();
        // Filling in the preset must not appear in the undo history of the new document, which
        // starts out empty but already marked as edited.
        EXPECT_TRUE(undo && !undo->canUndo());
        std::shared_ptr<MNBaseObject> edited;
        // The canvases are searched in order and the first object with this name is taken, so a
        // name that occurs on both sides of a card means the one on the first side.
        for (const auto& canvas : model->objectsContainers())
            if (!edited)
                edited = canvas->findFirstObjectWithUserName(editedName);
        EXPECT_TRUE(edited) << editedName;
        // Without the object or the undo manager the later steps have nothing to work on. The
        // document is still returned, so the caller can go on with its own checks.
        if (!edited || !undo)
            return document;
        const float before = edited->opacity();
        // Any undoable property would do; opacity exists on each object whatever its type. The old
        // value is noted first, since the designs do not all have to start at 1.
        edited->setOpacity(0.25f);
        pump(0.05);
        EXPECT_TRUE(undo->canUndo());
        undo->undo();
        EXPECT_FLOAT_EQ(edited->opacity(), before);
        undo->redo();
        EXPECT_FLOAT_EQ(edited->opacity(), 0.25f);
        // The file is named after the edited object, so "Logo" is saved as "Logo.mondrel" in the
        // folder of the test.
        const std::string path = pathInFolder(editedName + ".mondrel");
        EXPECT_TRUE(document->saveToURL(path).ok());
        auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
        EXPECT_TRUE(reopened);
        if (reopened) {
            // Both documents are turned into a canonical archive and compared as a whole, so a
            // property lost in saving is found without being listed here. The redone opacity of
            // 0.25 is part of the comparison.
            EXPECT_EQ(canonicalarchive::canonicalArchiveOf(reopened), canonicalarchive::canonicalArchiveOf(model));
            // The reopened copy belongs to no window or controller, so it is torn down here. The
            // model is still in use by the open document and is left alone.
            reopened->teardown();
        }
        return document;
    }
    // The window as a person sees it, into the picture folder.
    void savePicture(Controller& controller, const std::string& name)
    {
        // Lets pending layout and drawing finish, so that the grab shows the window's final state.
        pump(0.2);
        EXPECT_TRUE(controller.window()->grab().save(QString::fromStdString(pictureDirectory(folder()) + "/" + name)));
    }

    // Like openPreset, for the numbered business cards.
    std::shared_ptr<Controller> openCard(int number)
    {
        auto controller = Controller::initWithPresetClass(cardClass(number));
        EXPECT_TRUE(controller->open());
        pump(0.1);
        return controller;
    }
    // Finds the point of interest behind a named object. A point may identify itself by the
    // object's unique identifier or by its user name, so both are accepted. The result is null
    // when the object is missing or has no point.
    static Preset::PointOfInterestPointer pointOf(Controller& controller, const std::string& userName)
    {
        const auto object = controller.preset()->objectInObjectsContainerWithUserName(userName);
        if (!object)
            return nullptr;
        for (const auto& point : controller.preset()->pointsOfInterest())
            if (point->identifier() == object->uniqueIdentifier() || point->identifier() == userName)
                return point;
        return nullptr;
    }
    // A real click on the point's marker.
    static std::shared_ptr<ConfigurableObjectsContainerPresetWindowPointOfInterestWidget> clickMarker(Controller& controller,
                                                                                                       const std::string& userName)
    {
        const auto point = pointOf(controller, userName);
        EXPECT_TRUE(point) << userName;
        if (!point)
            return nullptr;
        QWidget* canvas = controller.canvasViewWidget();
        // The controller works out where the marker lies in the canvas widget at its present zoom
        // and window size, so the position has to be asked for anew for each click.
        const QPoint at = controller.widgetPointForPointOfInterest(*point);
        // The pointer moves there first, as it would under a person's hand, so hover handling has
        // run before the press.
        QTest::mouseMove(canvas, at);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
        pump(0.05);
        // The widget that is open after the click. It belongs to the controller, which replaces it
        // when another marker is clicked, and it can be null if the click opened none.
        return controller.pointOfInterestWidget();
    }
    template <class Editor>
    static Editor* editorIn(ConfigurableObjectsContainerPresetWindowPointOfInterestWidget& widget, int nth = 0)
    {
        // Because of the &&, nth is counted down only on editors of the wanted type. With nth = 1
        // the first match compares 1 with 0 and moves on, and the second compares 0 with 0 and is
        // returned. Null means there were too few.
        for (auto* editor : widget.propertyEditorView()->valueEditors())
            if (auto* typed = dynamic_cast<Editor*>(editor); typed && nth-- == 0)
                return typed;
        return nullptr;
    }
    static void typeText(TextValueEditor* editor, const QString& text)
    {
        ASSERT_TRUE(editor);
        auto* view = editor->textView();
        // In a scrolling text view the mouse events belong to the viewport, while the keys below
        // go to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().center());
        // Selecting everything first makes the typed text replace the old one instead of being
        // added to it.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(view, text);
        pump(0.05);
    }
    // Reads the text from the preset's object and not from the editor, so a match shows that the
    // typing has reached the design. The object must exist, as there is no check for it here.
    static std::string textOf(Controller& controller, const std::string& userName)
    {
        return controller.preset()->objectInObjectsContainerWithUserName(userName)->valueForKeyPath("textContainer.text").stringValue();
    }
    // Returns the colour of the first plain colour fill among the object's filters, without its
    // alpha. An object without such a fill gives an invalid QColor, whose name() reads "#000000",
    // so a comparison with black could not tell the two apart.
    static QColor fillColourOf(const MNBaseObject& object)
    {
        for (const auto& filter : object.filterCollection()->filters())
            if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter)) {
                const auto& color = fill->colorHandle()->color();
                return QColor::fromRgbF(float(color->r()), float(color->g()), float(color->b()));
            }
        return {};
    }
    // Writes a PNG of one plain colour. The tests recognise a chosen picture by its pixel size, so
    // each test gives its files sizes that differ where it matters.
    static void writePicture(const std::string& path, platform::Color color, platform::Size size)
    {
        auto context = platform::GraphicsContext::createBitmap(size);
        context->setFillColor(color);
        context->fillRect(platform::Rect(0, 0, size.width, size.height));
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, context->takeImage()).ok());
    }
};

} // namespace

TEST_F(PresetWindow, FromTheStartupWindowToAFilledInCardAsANewDocument)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump(0.1);
    auto& sections = *startup.startupWindowControllerSectionsContainerView();
    // The new "Business Cards" button of the left bar, enabled.
    StartupWindowControllerLeftBarSectionButtonView* cardsButton = nullptr;
    // Found by title, so the test does not depend on the order of the buttons. With no match the
    // pointer stays null and the ASSERT stops the test.
    for (auto* button : startup.leftView()->sectionButtons())
        if (button->title() == "Business Cards")
            cardsButton = button;
    ASSERT_TRUE(cardsButton);
    EXPECT_TRUE(cardsButton->isEnabled());
    QTest::mouseClick(cardsButton, Qt::LeftButton, Qt::NoModifier, cardsButton->rect().center());
    ASSERT_EQ(sections.frontSection(), cardsButton->section());
    auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections.frontSectionView());
    ASSERT_TRUE(view);
    view->startQueryingImages();
    // Thumbnails are made in the background. The wait ends as soon as the query does, and after
    // 400 rounds at the latest, so a query that hangs leads to a failed check below instead of a
    // test that never ends.
    for (int i = 0; i < 400 && view->section()->isQueryingThumbnails(); ++i)
        pump(0.02);
    pump(0.1);
    // The first modern card: the first tile of the "Modern" row.
    ASSERT_FALSE(view->subSectionViews().empty());
    EXPECT_EQ(view->subSectionViews().front()->subSection()->title(), "Modern");
    auto* tile = view->subSectionViews().front()->documentViews().front();
    // The rectangle also serves as the target of the click, so it must not be empty.
    ASSERT_FALSE(tile->rectForImage().isEmpty()) << "the card's thumbnail";
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rectForImage().center());
    // The click only schedules the opening. No controller may exist right after it, and exactly
    // one after the event loop has run.
    EXPECT_TRUE(Controller::openControllers().empty()) << "the window opens a moment later";
    pump(0.3);
    ASSERT_EQ(Controller::openControllers().size(), 1u);
    auto controller = Controller::openControllers().front();
    EXPECT_FALSE(startup.isVisible()) << "the preset window takes the start-up window's place";
    EXPECT_EQ(controller->window()->windowTitle(), "Business Cards - Modern");

    // The name: its marker, its widget, "Ada Lovelace" typed.
    auto nameWidget = clickMarker(*controller, "Name");
    ASSERT_TRUE(nameWidget);
    EXPECT_EQ(nameWidget->currentSize().width(), ConfigurableObjectsContainerPresetWindowPointOfInterestWidget::kWidth);
    typeText(editorIn<TextValueEditor>(*nameWidget), "Ada Lovelace");
    EXPECT_EQ(textOf(*controller, "Name"), "Ada Lovelace");
    // The window with the widget floating over it, as a person sees them.
    QImage withWidget = controller->window()->grab().toImage();
    {
        QPainter painter(&withWidget);
        QWidget* popover = nameWidget->popover();
        ASSERT_TRUE(popover && popover->isVisible());
        // Both corners are taken in screen coordinates and subtracted. With the popover at (500,
        // 300) and the window at (100, 50), it is drawn at (400, 250).
        painter.drawPixmap(popover->mapToGlobal(QPoint(0, 0)) - controller->window()->mapToGlobal(QPoint(0, 0)), popover->grab());
    }
    const std::string pictures = pictureDirectory(folder());
    EXPECT_TRUE(withWidget.save(QString::fromStdString(pictures + "/preset-window-name-widget.png")));

    // The background's marker and a colour picked in its well.
    auto backgroundWidget = clickMarker(*controller, "Background Front");
    ASSERT_TRUE(backgroundWidget);
    // nameWidget is a shared pointer, so the closed widget can still be asked about its state
    // here.
    EXPECT_FALSE(nameWidget->isOpen()) << "the second marker closes the first widget";
    auto* colour = editorIn<ColorHandleValueEditor>(*backgroundWidget);
    ASSERT_TRUE(colour);
    QTest::mouseClick(colour->colorPickerControlView(), Qt::LeftButton);
    pump(0.05);
    auto picker = colour->colorPickerControlView()->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    colorpickertest::typeColourIntoPicker(picker.get(), QColor("#2a9d8f"));
    // The picker is closed before going on, so that it does not lie over the Create button that is
    // clicked next.
    picker->close();
    pump(0.05);
    const auto background = controller->preset()->objectInObjectsContainerWithUserName("Background Front");
    EXPECT_EQ(fillColourOf(*background).name(), QString("#2a9d8f"));

    // Create: a document window with both sides of the card, unsaved.
    QTest::mouseClick(controller->createButton(), Qt::LeftButton);
    pump(0.1);
    EXPECT_FALSE(controller->isOpen());
    auto& documents = MyDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), 1u);
    const auto document = documents.front();
    EXPECT_FALSE(startup.isVisible()) << "a document is open now";
    ASSERT_TRUE(document->document());
    ASSERT_EQ(document->document()->objectsContainers().size(), 2u);
    EXPECT_TRUE(document->isDocumentEdited());
    // Canvas 0 is the front and canvas 1 the back. The typed name has to arrive in the new
    // document on the side where the design puts it.
    const auto name = document->document()->objectsContainers()[1]->findFirstObjectWithUserName("Name");
    ASSERT_TRUE(name) << "the name is on the back";
    EXPECT_EQ(name->valueForKeyPath("textContainer.text").stringValue(), "Ada Lovelace");
    // While the card is being filled in, its canvases hide rulers and guides. The created document
    // is for normal editing and has both switched on.
    for (const auto& side : document->document()->objectsContainers()) {
        EXPECT_TRUE(side->showRulers());
        EXPECT_TRUE(side->showRulerGuides());
    }
    ASSERT_TRUE(document->mainWindow());
    pump(0.3);
    EXPECT_TRUE(document->mainWindow()->grab().save(QString::fromStdString(pictures + "/preset-created-document.png")));

    // Closing asks to save; "don't save" lets it go.
    answerAlertsWith({ApplicationAlert::kThirdButtonReturn});
    document->performClose();
    pump(0.2);
    EXPECT_EQ(alerts().size(), 1u) << "closing asks to save";
}

TEST_F(PresetWindow, ACardWidensTheWindowButNeverBeyondTheScreen)
{
    auto controller = openCard(3);
    QScreen* screen = controller->window()->screen();
    ASSERT_TRUE(screen);
    // The widest the window may get: the free width of its screen less a fixed margin.
    const int limit = screen->availableGeometry().width() - Controller::kScreenWidthMargin;
    const platform::Rect content = controller->canvasView()->requiredRectOfAllObjectContainerLayers(false, false, false);
    // The part of the window's width that does not belong to the canvas area and so stays the same
    // whatever the card's shape.
    const int chrome = controller->window()->width() - controller->canvasViewContainerView()->width();
    // The canvas area keeps its height and takes on the card's proportions. With content of 1000 x
    // 500, an area 400 high and 20 of chrome, the window wants 2 * 400 + 20 = 820. A limit of 1800
    // leaves that as it is, and a limit of 800 cuts it to 800.
    const int wanted = int(float(content.size.width) / float(content.size.height) * float(controller->canvasViewContainerView()->height())) + chrome;
    EXPECT_GT(controller->window()->width(), Controller::kInitialWidth / 2);
    EXPECT_EQ(controller->window()->width(), std::min(wanted, limit));
    EXPECT_LE(controller->window()->width(), limit);
    // The preset's canvases show without rulers, guides or overhang.
    for (const auto& side : controller->preset()->currentDocument()->objectsContainers()) {
        EXPECT_FALSE(side->showRulers());
        EXPECT_FALSE(side->showRulerGuides());
        EXPECT_TRUE(side->clipsToBounds());
    }
    // The card is changed through its markers only, so direct editing and zooming on the canvas
    // are switched off.
    EXPECT_FALSE(controller->canvasView()->isUserEditable());
    EXPECT_FALSE(controller->canvasView()->isUserZoomable());
    // The markers are drawn as external layers of the canvas view, one for each point of interest.
    // An unequal count would mean a point that cannot be clicked or a marker without a point.
    EXPECT_EQ(controller->canvasView()->customExternalLayers().size(), controller->preset()->pointsOfInterest().size());
}

TEST_F(PresetWindow, ResetBringsTheCardAndItsMarkersBack)
{
    auto controller = openCard(1);
    auto widget = clickMarker(*controller, "Company");
    ASSERT_TRUE(widget);
    typeText(editorIn<TextValueEditor>(*widget), "Changed Inc.");
    // Makes sure the card really differs from the design first. Otherwise the check after the
    // reset would pass without anything having been reset.
    ASSERT_EQ(textOf(*controller, "Company"), "Changed Inc.");
    const auto before = controller->preset();
    QTest::mouseClick(controller->resetButton(), Qt::LeftButton);
    pump(0.05);
    EXPECT_NE(controller->preset(), before) << "a new preset of the same class";
    EXPECT_EQ(textOf(*controller, "Company"), "HARBOR & CO.");
    EXPECT_FALSE(widget->isOpen());
    // The view must show the document of the new preset. If it stayed on the old one, edits would
    // go into the new preset and not be seen.
    EXPECT_EQ(controller->canvasView()->document(), controller->preset()->currentDocument());
    // The markers of the old preset are gone and the new ones are in place. Leftover layers would
    // make the count too high.
    EXPECT_EQ(controller->canvasView()->customExternalLayers().size(), controller->preset()->pointsOfInterest().size());
    EXPECT_TRUE(clickMarker(*controller, "Company")) << "the new markers answer";
}

TEST_F(PresetWindow, DiscardingTheLastWindowBringsTheStartupWindowBackAndCreatingDoesNot)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    auto first = openCard(2);
    EXPECT_FALSE(startup.isVisible());
    QTest::mouseClick(first->discardButton(), Qt::LeftButton);
    pump(0.05);
    EXPECT_FALSE(first->isOpen());
    // The start-up window was hidden while the preset window was open, and comes back because
    // nothing else is left on the screen.
    EXPECT_TRUE(startup.isVisible()) << "no document is open";
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());

    // From here on there is an open document, which is what decides the rest of the test: neither
    // Create nor the closing of a third preset window may bring the start-up window back.
    auto second = openCard(2);
    QTest::mouseClick(second->createButton(), Qt::LeftButton);
    pump(0.1);
    EXPECT_FALSE(second->isOpen());
    EXPECT_FALSE(startup.isVisible());
    EXPECT_EQ(MyDocumentController::sharedDocumentController().documents().size(), 1u);
    // The window's close button does what Discard does.
    auto third = openCard(4);
    third->window()->close();
    pump(0.05);
    EXPECT_FALSE(third->isOpen());
    EXPECT_FALSE(startup.isVisible()) << "a document is still open";
}

TEST_F(PresetWindow, APresetWithoutItsDocumentShowsAnAlertInsteadOfAnEmptyWindow)
{
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    auto controller = Controller::initWithPresetClass(MissingDocumentPreset::classInfo());
    // A failed open leaves nothing behind: the controller is not open and is not in the list of
    // open controllers, and the user gets a single alert.
    EXPECT_FALSE(controller->open());
    pump(0.05);
    EXPECT_FALSE(controller->isOpen());
    EXPECT_TRUE(Controller::openControllers().empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front().messageText, "This design cannot be opened.");
    // Its start-up tile has no thumbnail.
    StartupWindowControllerSectionPresetDocument tile(std::make_shared<MissingDocumentPreset>());
    tile.generateThumbnailWithSizeAndContentsScale(QSize(154, 114), 2);
    EXPECT_FALSE(tile.hasThumbnailImage());
}

TEST_F(PresetWindow, APictureChosenInThePanelTakesItsSlot)
{
    const std::string picture = pathInFolder("Portrait.PNG");
    writePicture(picture, platform::Color::rgb(0.9, 0.2, 0.1), platform::Size(60, 40));
    // One entry for each panel in the order they open: the first picks the file and the empty
    // second one stands for a cancelled panel. The upper-case extension of the file has to be
    // accepted as well.
    chooseFiles({{picture}, {}});
    auto controller = openCard(7);
    auto widget = clickMarker(*controller, "Picture 3 Back");
    ASSERT_TRUE(widget);
    auto* button = editorIn<ButtonValueEditor>(*widget);
    ASSERT_TRUE(button) << "the slot's select-picture button";
    QTest::mouseClick(button->button(), Qt::LeftButton);
    pump(0.05);
    const auto slot = std::dynamic_pointer_cast<MNImageObject>(controller->preset()->objectInObjectsContainerWithUserName("Picture 3 Back"));
    ASSERT_TRUE(slot);
    // 60 x 40 is the size written above, so the slot holds the chosen file and not the picture of
    // the design.
    EXPECT_EQ(slot->imageRef().width(), 60);
    EXPECT_EQ(slot->imageRef().height(), 40);
    // A cancelled panel changes nothing.
    widget = clickMarker(*controller, "Picture 3 Back");
    QTest::mouseClick(editorIn<ButtonValueEditor>(*widget)->button(), Qt::LeftButton);
    pump(0.05);
    EXPECT_EQ(slot->imageRef().width(), 60);
    // Both clicks must really have opened a panel. Otherwise the unchanged width after the second
    // one would prove nothing.
    ASSERT_EQ(m_panels.size(), 2u);
    EXPECT_EQ(m_panels.front(), DocumentFileDialogs::Kind::AddImage);
}

TEST_F(PresetWindow, AClipartPickedInTheChooserReshapesTheSlotThatAsked)
{
    auto controller = openCard(21);
    auto widget = clickMarker(*controller, "Clip Art Front");
    ASSERT_TRUE(widget);
    auto* button = editorIn<ButtonValueEditor>(*widget);
    ASSERT_TRUE(button);
    // The chooser takes the widget's place, so the controller has to remember which slot asked
    // after the widget has closed.
    QTest::mouseClick(button->button(), Qt::LeftButton);
    pump(0.3);
    auto chooser = controller->clipartWidget();
    ASSERT_TRUE(chooser) << "the clipart chooser opens in place of the widget";
    EXPECT_FALSE(widget->isOpen());
    ContainerView* container = chooser->containerViewForContentViewClass();
    ASSERT_TRUE(container && container->allContentViews().size() == 1u);
    auto* panel = dynamic_cast<SelectClipartObjectToolsModeContentView*>(container->allContentViews().front());
    ASSERT_TRUE(panel);
    auto& browser = *panel->clipartSelectionImageBrowserView();
    // Front and back have a clipart slot each. Both paths are noted now, so the test can show that
    // one changes and the other does not.
    const auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(controller->preset()->objectInObjectsContainerWithUserName("Clip Art Front"));
    const auto backClipart = std::dynamic_pointer_cast<MNPathClipartObject>(controller->preset()->objectInObjectsContainerWithUserName("Clip Art Back"));
    const auto before = clipart->pathRef();
    const auto backBefore = backClipart->pathRef();
    ASSERT_FALSE(browser.items().empty());
    // Two picks in a row, of two cliparts the grid shows: both reach the slot that asked.
    pump(0.2);
    std::vector<ImageBrowserItemView*> shown;
    // The browser may hold views that are hidden or have no item at the moment. Only those that a
    // person could click are collected.
    for (auto* itemView : browser.itemViews())
        if (auto* view = dynamic_cast<ImageBrowserItemView*>(itemView); view && view->isVisible() && view->item())
            shown.push_back(view);
    ASSERT_GE(shown.size(), 2u);
    // The first and the last visible tile are two different cliparts, as at least two are shown.
    // The second pick must reach the same slot although the first has already changed it.
    for (auto* view : {shown.front(), shown.back()}) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        pump(0.05);
        // Later clicks must not read as double clicks.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        const auto chosen = view->item()->representedObject().objectAs<MNPathClipartObject>();
        ASSERT_TRUE(chosen && clipart->pathRef());
        // The paths are compared by value. The slot may hold a copy of the chosen path rather than
        // the same object.
        EXPECT_TRUE(*clipart->pathRef() == *chosen->pathRef());
    }
    // After both picks the slot must differ from the design's own clipart. The null checks come
    // first because either side may have no path to look into.
    EXPECT_FALSE(before && clipart->pathRef() && *before == *clipart->pathRef());
    EXPECT_TRUE(backClipart->pathRef() == backBefore) << "only the slot that asked";
}

TEST_F(PresetWindow, TheCreatedDocumentUndoesRedoesSavesAndReopensAsItWas)
{
    auto controller = openCard(12);
    auto widget = clickMarker(*controller, "Name");
    // This text is typed before Create, so it is part of the document's starting state. Undoing
    // all later steps has to end at "Grace Hopper", not at the name in the design.
    typeText(editorIn<TextValueEditor>(*widget), "Grace Hopper");
    QTest::mouseClick(controller->createButton(), Qt::LeftButton);
    pump(0.1);
    auto& documents = MyDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), 1u);
    const auto document = documents.front();
    const auto model = document->document();
    const auto undo = document->undoManager();
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->canUndo()) << "the document starts with nothing to undo";

    // Edits of the new document: a text and a colour, each one step.
    const auto name = model->objectsContainers()[1]->findFirstObjectWithUserName("Name");
    ASSERT_TRUE(name);
    name->setValueForKeyPath(platform::Value(std::string("Rear Admiral Hopper")), "textContainer.text");
    // The event loop runs between the two edits, so that they are recorded as two steps. The undo
    // and redo pairs below count on exactly that.
    pump(0.05);
    const auto logo = model->objectsContainers()[0]->findFirstObjectWithUserName("Logo");
    ASSERT_TRUE(logo);
    const auto& fill = logo->filterCollection()->filters().front();
    auto handle = fill->valueForKey("colorHandle").objectAs<MNColorHandle>();
    ASSERT_TRUE(handle);
    // The handle is passed along as the one making the change, and all four components are set in
    // one call, so the new colour is a single step.
    handle->color()->setRAndGAndBAndAFromColorHandle(0.8, 0.1, 0.3, 1, handle);
    pump(0.05);
    ASSERT_TRUE(undo->canUndo());
    // Steps come back in reverse order: this one takes back the logo's colour and the next one the
    // name.
    undo->undo();
    pump(0.05);
    // Compared by name(), which rounds to 8 bits per component, so small floating-point
    // differences do not matter.
    EXPECT_NE(fillColourOf(*logo).name(), QColor::fromRgbF(0.8f, 0.1f, 0.3f).name());
    undo->undo();
    pump(0.05);
    EXPECT_EQ(name->valueForKeyPath("textContainer.text").stringValue(), "Grace Hopper");
    // Two redos bring back both edits, so that the document is saved below with them in it.
    undo->redo();
    undo->redo();
    pump(0.05);
    EXPECT_EQ(name->valueForKeyPath("textContainer.text").stringValue(), "Rear Admiral Hopper");
    EXPECT_EQ(fillColourOf(*logo).name(), QColor::fromRgbF(0.8f, 0.1f, 0.3f).name());

    const std::string path = pathInFolder("Card.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    // Saving clears the edited mark that the document has had since it was created.
    EXPECT_FALSE(document->isDocumentEdited());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(canonicalarchive::canonicalArchiveOf(reopened), canonicalarchive::canonicalArchiveOf(model));
    reopened->teardown();
}

TEST_F(PresetWindow, TheCircleLogoTakesANewTextAndAStarAndBecomesALogoDocument)
{
    auto controller = openPreset("MNCircleClipartLogoConfigurableObjectsContainerPreset");
    auto widget = clickMarker(*controller, "Text");
    ASSERT_TRUE(widget);
    typeText(editorIn<TextValueEditor>(*widget), "Sun Rise");
    EXPECT_EQ(textOf(*controller, "Text"), "Sun Rise");
    // The design repeats its text in a second object. One marker serves both, so the two must not
    // drift apart.
    EXPECT_EQ(textOf(*controller, "SubText"), "Sun Rise") << "both rings of text change";

    widget = clickMarker(*controller, "Clipart");
    ASSERT_TRUE(widget);
    auto* button = editorIn<ButtonValueEditor>(*widget);
    ASSERT_TRUE(button) << "Select Clipart";
    QTest::mouseClick(button->button(), Qt::LeftButton);
    pump(0.3);
    auto chooser = controller->clipartWidget();
    ASSERT_TRUE(chooser);
    auto* panel = dynamic_cast<SelectClipartObjectToolsModeContentView*>(
        chooser->containerViewForContentViewClass()->allContentViews().front());
    ASSERT_TRUE(panel);
    // The stars of the library, then a click on the first one shown.
    QComboBox* categories = panel->clipartCategoryPopupButton();
    const int stars = categories->findText("Stars");
    ASSERT_GE(stars, 0);
    categories->setCurrentIndex(stars);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user.
    // The signal is emitted by hand so that the panel loads the category.
    emit categories->activated(stars);
    pump(0.3);
    ImageBrowserItemView* star = nullptr;
    // The check of !star keeps the first visible tile with an item. Later ones are passed over.
    for (auto* itemView : panel->clipartSelectionImageBrowserView()->itemViews())
        if (auto* view = dynamic_cast<ImageBrowserItemView*>(itemView); !star && view && view->isVisible() && view->item())
            star = view;
    ASSERT_TRUE(star);
    QTest::mouseClick(star, Qt::LeftButton, Qt::NoModifier, star->rect().center());
    pump(0.05);
    const auto chosen = star->item()->representedObject().objectAs<MNPathClipartObject>();
    ASSERT_TRUE(chosen && chosen->pathRef());
    // The main clipart and its second copy must both take the chosen path, just as the two texts
    // did.
    for (const char* name : {"Clipart", "SubClipart"}) {
        const auto clipart = std::dynamic_pointer_cast<MNPathClipartObject>(controller->preset()->objectInObjectsContainerWithUserName(name));
        ASSERT_TRUE(clipart && clipart->pathRef()) << name;
        EXPECT_TRUE(*clipart->pathRef() == *chosen->pathRef()) << "a star replaces both cliparts: " << name;
    }
    chooser->close();
    // Nothing may float over the window when its picture is taken, and Create must be free to be
    // clicked afterwards.
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    savePicture(*controller, "circle-logo-sun-rise-star.png");

    const auto document = createAndCheckDocument(*controller, "Logo");
    ASSERT_TRUE(document);
    // The repeated text is looked up in the created document, so the test covers the copy that has
    // no marker clicked for it.
    const auto text = document->document()->primaryObjectsContainer()->findFirstObjectWithUserName("SubText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->valueForKeyPath("textContainer.text").stringValue(), "Sun Rise");
}

TEST_F(PresetWindow, PhotoCompositionTakesTheUsersJPEGSharpAndAsTheBlurredBackground)
{
    const std::string jpeg = pathInFolder("Holiday.JPG");
    {
        auto context = platform::GraphicsContext::createBitmap(platform::Size(90, 60));
        context->setFillColor(platform::Color::rgb(0.95, 0.6, 0.1));
        context->fillRect(platform::Rect(0, 0, 90, 60));
        context->setFillColor(platform::Color::rgb(0.1, 0.3, 0.7));
        // A second colour over part of the picture gives it an edge, so that sharp and blurred can
        // be told apart in the saved image.
        context->fillRect(platform::Rect(0, 0, 90, 24));
        ASSERT_TRUE(platform::ImageEncoder::writeJPEGFile(jpeg, context->takeImage()).ok());
    }
    std::vector<std::string> others;
    const platform::Color colours[] = {platform::Color::rgb(0.8, 0.1, 0.3), platform::Color::rgb(0.2, 0.7, 0.4),
                                       platform::Color::rgb(0.3, 0.2, 0.8)};
    for (int i = 0; i < 3; ++i) {
        others.push_back(pathInFolder("Picture" + std::to_string(i) + ".png"));
        // The widths come out as 40, 50 and 60, and the JPEG is 90 wide. The width alone therefore
        // tells which file a slot has taken.
        writePicture(others.back(), colours[i], platform::Size(40 + 10 * i, 50));
    }
    // The files are handed out in the order in which the slots are clicked below: the JPEG to
    // Picture 2, then 40 to Picture 1, 50 to Picture 3 and 60 to Picture 4.
    chooseFiles({{jpeg}, {others[0]}, {others[1]}, {others[2]}});
    auto controller = openPreset("MNPhotoCompositionConfigurableObjectsContainerPreset");
    // An ASSERT in this lambda leaves the lambda only. The failure is recorded and the size checks
    // after the calls then fail as well.
    auto choose = [&](const char* slot) {
        auto widget = clickMarker(*controller, slot);
        ASSERT_TRUE(widget) << slot;
        auto* button = editorIn<ButtonValueEditor>(*widget);
        ASSERT_TRUE(button) << slot;
        QTest::mouseClick(button->button(), Qt::LeftButton);
        pump(0.05);
    };
    choose("Picture 2");
    // Looks the object up again on each call, so it shows the preset's present state.
    auto image = [&](const char* name) {
        return std::dynamic_pointer_cast<MNImageObject>(controller->preset()->objectInObjectsContainerWithUserName(name));
    };
    ASSERT_TRUE(image("Picture 2") && image("Background Blurry Image"));
    EXPECT_EQ(image("Picture 2")->imageRef().width(), 90);
    EXPECT_EQ(image("Background Blurry Image")->imageRef().width(), 90) << "shown sharp and as the blurred background";
    choose("Picture 1");
    choose("Picture 3");
    choose("Picture 4");
    EXPECT_EQ(image("Picture 1")->imageRef().width(), 40);
    EXPECT_EQ(image("Picture 4")->imageRef().width(), 60);
    // Still the JPEG after three more choices: only the picture in slot 2 is carried over to the
    // background.
    EXPECT_EQ(image("Background Blurry Image")->imageRef().width(), 90);
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    savePicture(*controller, "photo-composition-four-pictures.png");
    createAndCheckDocument(*controller, "Picture 2");
}

TEST_F(PresetWindow, AHolidayCardIsFilledInAndBecomesACardDocument)
{
    auto controller = openPreset("MNChristmasTreeConfigurableObjectsContainerPreset");
    auto widget = clickMarker(*controller, "Signature");
    ASSERT_TRUE(widget);
    // The number of editors shows that the widget offers both properties of this point, although
    // only the text is used here.
    EXPECT_EQ(widget->propertyEditorView()->valueEditors().size(), 2u) << "text and colour";
    typeText(editorIn<TextValueEditor>(*widget), "The Lindqvists");
    EXPECT_EQ(textOf(*controller, "Signature"), "The Lindqvists");
    // The helper edits the tree, not the signature, so the signature typed before must come
    // through undo, redo and saving unchanged.
    const auto document = createAndCheckDocument(*controller, "Tree");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->document()->objectsContainers().size(), 2u);
    const auto signature = document->document()->objectsContainers()[1]->findFirstObjectWithUserName("Signature");
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->valueForKeyPath("textContainer.text").stringValue(), "The Lindqvists");
}

// The start-up window's logos and photos, for a person to look at.
TEST_F(PresetWindow, PicturesOfTheStartupWindowOnTheLogosAndThePhotos)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump(0.1);
    auto& sections = *startup.startupWindowControllerSectionsContainerView();
    std::vector<QString> titles;
    for (const auto& section : sections.presetSections())
        titles.push_back(section->title());
    // The order counts as well as the names: the test of the business cards below takes its
    // section by position.
    EXPECT_EQ(titles, (std::vector<QString>{"Cards", "Business Cards", "Logos", "Photos"}));
    // Room for a few columns of tiles, as on a person's screen.
    startup.window()->resize(1000, 760);
    pump(0.1);
    for (const QString& title : {QString("Logos"), QString("Photos")}) {
        StartupWindowControllerLeftBarSectionButtonView* button = nullptr;
        for (auto* candidate : startup.leftView()->sectionButtons())
            if (candidate->title() == title)
                button = candidate;
        ASSERT_TRUE(button && button->isEnabled()) << title.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections.frontSectionView());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->section()->title(), title);
        view->startQueryingImages();
        // The same bounded wait as for the cards, with more rounds. It ends early when the query
        // is done.
        for (int i = 0; i < 600 && view->section()->isQueryingThumbnails(); ++i)
            pump(0.02);
        pump(0.4);
        // The section's title in lower case becomes part of the file name, giving
        // startup-logos.png and startup-photos.png.
        EXPECT_TRUE(startup.window()->grab().save(
            QString::fromStdString(pictureDirectory(folder()) + "/startup-" + title.toLower().toStdString() + ".png")));
    }
}

// The start-up window's business cards, for a person to look at.
TEST_F(PresetWindow, PictureOfTheStartupWindowOnTheBusinessCards)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    auto& sections = *startup.startupWindowControllerSectionsContainerView();
    ASSERT_EQ(sections.presetSections().size(), 4u);
    const auto& cards = sections.presetSections()[1];
    ASSERT_EQ(cards->title(), "Business Cards");
    std::vector<std::string> titles;
    std::size_t tiles = 0;
    // Collects the titles of the rows and the number of tiles over all of them, so a card that is
    // missing from its row changes the total of 21.
    for (const auto& subSection : cards->subSections()) {
        titles.push_back(subSection->title().toStdString());
        tiles += subSection->documents().size();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Modern", "Initials", "Photo", "Clipart"}));
    EXPECT_EQ(tiles, 21u);
    // The section is set directly instead of through its button. The way through the left bar is
    // covered by the test that starts from the start-up window.
    sections.setFrontSection(cards);
    if (auto* view = dynamic_cast<StartupWindowControllerSectionContainerView*>(sections.frontSectionView())) {
        view->startQueryingImages();
        for (int i = 0; i < 400 && view->section()->isQueryingThumbnails(); ++i)
            pump(0.02);
    }
    pump(0.6);
    // Looks at each entry of the section and not only at the tiles in view, so a single design
    // that cannot be drawn fails the test.
    for (const auto& subSection : cards->subSections())
        for (const auto& entry : subSection->documents())
            EXPECT_TRUE(entry->hasThumbnailImage());
    EXPECT_TRUE(startup.window()->grab().save(QString::fromStdString(pictureDirectory(folder()) + "/startup-business-cards.png")));
}
