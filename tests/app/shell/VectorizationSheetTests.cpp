// The vectorization sheet in the window, by real clicks: from the start-up window (Vectorize
// Image, File > Vectorize Image…, the open-picture alert) it ends in a new document; from an
// image object's inspector button it adds the result over the picture or as a new canvas.

#include "DocumentCommandsTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "app/panels/InspectorContentView.h"
#include "app/sheets/VectoriziationSheet.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdlib>

namespace {

// The seven stored options of the sheet. Both the clean-up in forgetOptions() and the check that
// one change stores them all walk this list, so a new option has to be added here or its value
// will carry over between tests unnoticed.
const char* const kKeys[] = {VectoriziationSheet::kSimplificationFactorKey, VectoriziationSheet::kUseGradientsKey,
                             VectoriziationSheet::kCurveSmoothingKey,       VectoriziationSheet::kShouldAddContoursKey,
                             VectoriziationSheet::kContoursBaseWidthKey,    VectoriziationSheet::kGroupMatchingPathObjectsKey,
                             VectoriziationSheet::kUseWaifuKey};

// Drives the sheet through its window and finds it again by searching the open widgets, since the
// actions that open it hand nothing back. Results arrive while the event loop runs, so tests
// alternate between an action, waitForResult() and checks. The stored options are shared by the
// whole process and are removed before and after a test.
class VectorizationSheet : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        forgetOptions();
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave its sheet open, so it is closed here, and
        // the loop runs once before the options are removed and the start-up window is hidden.
        if (auto* window = openSheetWindow())
            if (window->baseSheet())
                window->baseSheet()->close();
        pump();
        forgetOptions();
        StartupWindowController::sharedStartupWindowController().hide();
        DocumentCommands::TearDown();
    }
    static void forgetOptions()
    {
        for (const char* key : kKeys)
            platform::UserDefaults::standard().removeObjectForKey(key);
    }
    // Four flat blocks and a band of shading.
    std::string writePicture(const std::string& name, int width, int height)
    {
        // Four bytes a pixel with no padding between rows. The sizes are widened before
        // multiplying, so the product is not computed in int.
        std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // For a picture 1000 wide, the pixel at x 600, y 100 starts at byte (100 * 1000 +
                // 600) * 4 = 402400.
                std::uint8_t* p = bgra.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                // The column adds 0 or 1 and the row 0 or 2, which numbers the quarters 0 to 3. In
                // a 1000 x 500 picture, x 600, y 100 gives 1 + 0 = 1, the upper right, and x 600,
                // y 300 gives 1 + 2 = 3, the lower right.
                const int block = (x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2);
                const std::uint8_t colours[4][3] = {{30, 40, 200}, {200, 60, 20}, {40, 180, 60}, {230, 230, 230}};
                // The byte order is blue, green, red, alpha: {30, 40, 200} is therefore a red, not
                // a blue. Alpha 255 makes the pixel opaque.
                p[0] = colours[block][0], p[1] = colours[block][1], p[2] = colours[block][2], p[3] = 255;
            }
        const std::string path = pathInFolder(name);
        // EXPECT and not ASSERT, because the function returns a value; after a failed write the
        // path is still returned and the test fails further on as well.
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile(path, platform::Image::createBGRAFromBytes(bgra.data(), width, height)).ok());
        return path;
    }
    // Recognises the sheet by its content widget's object name, so other sheets do not match. The
    // visibility test matters after closing: a hidden window can still be among the top-level
    // widgets, and it must count as closed.
    static HVBaseSheetWindow* openSheetWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<HVBaseSheetWindow*>(widget))
                if (window->isVisible() && window->findChild<QWidget*>("VectoriziationSheetContent"))
                    return window;
        return nullptr;
    }
    // Null when no sheet window is open, and also when the open one holds a sheet of another type,
    // so callers assert the result before using it.
    static VectoriziationSheet* openSheet()
    {
        auto* window = openSheetWindow();
        return window ? dynamic_cast<VectoriziationSheet*>(window->baseSheet()) : nullptr;
    }
    // Needs both conditions: a controller that has finished and no update under way. An update
    // must already have started when this is called, or the earlier result satisfies it at once.
    // It returns false when the time runs out, and callers assert that.
    static bool waitForResult(VectoriziationSheet& sheet, double seconds = 180)
    {
        return pumpUntil(
            [&] {
                return sheet.vectorizationController() && sheet.vectorizationController()->state() == MNVectorizationController::Finished &&
                       !sheet.vectorizationController()->isUpdating();
            },
            seconds);
    }
    // The panel may sit in one of four places around the canvas, so all four containers are
    // searched, and those that are null are skipped. The first inspector found is returned, or
    // null if there is none.
    static InspectorContentView* inspector(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(), window.rightTopContainerView(),
                                         window.rightBottomContainerView()})
            if (container)
                for (auto* panel : container->allContentViews())
                    if (auto* found = dynamic_cast<InspectorContentView*>(panel))
                        return found;
        return nullptr;
    }
    // Editors can be nested in groups, so the tree is first flattened by a walk that calls itself,
    // which is why it is a std::function. The button is then chosen by its action, "vectorize",
    // and not by its title. Null means that the inspector offers no such button.
    static QPushButton* vectorizeButton(InspectorContentView& panel)
    {
        std::vector<BaseValueEditor*> found;
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                found.push_back(editor);
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                    if (group->subPropertyEditorView())
                        walk(group->subPropertyEditorView());
            }
        };
        if (panel.propertyEditorView())
            walk(panel.propertyEditorView());
        for (BaseValueEditor* editor : found)
            if (auto* button = dynamic_cast<ButtonValueEditor*>(editor))
                if (PropertyDescription::stringOrEmpty(button->valueDescription(), MNPropertyDescriptionKeys::kAction) == "vectorize")
                    for (auto* push : button->findChildren<QPushButton*>())
                        return push;
        return nullptr;
    }
    // A click on a check box's box, where a person clicks it. The loop does not run: an update
    // it starts is still running afterwards.
    static void toggle(QCheckBox* box)
    {
        // A failed ASSERT leaves only this helper; the test that called it continues with the box
        // unclicked.
        ASSERT_TRUE(box && box->isVisible());
        QStyleOptionButton option;
        option.initFrom(box);
        // The style decides where the box lies within the widget. The middle of the whole widget
        // could fall beside both the box and its title when the widget is wider than they are.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }
    static std::shared_ptr<MyDocument> documentWithPicture(const std::string& path)
    {
        auto document = MyDocumentController::sharedDocumentController().newDocumentWithImageAtURL(path);
        // A null document is passed on untouched, so that the caller's ASSERT reports it instead
        // of a crash here.
        if (document) {
            document->mainWindow()->resize(1200, 800);
            pump(0.1);
        }
        return document;
    }
};

} // namespace

TEST(VectorizationSheetSize, OnTheStartupWindowTheSheetTakesThreeQuartersOfTheScreenAtLeast)
{
    // Three quarters of a 1440 x 900 screen is 1080 x 675, which wins over what the 1000 x 700
    // window would allow.
    EXPECT_EQ(VectoriziationSheet::initialSizeForParent(QSize(1000, 700), QSize(1440, 900), true), QSize(1080, 675));
    // Here the window is the larger: the width is 1600 - 24 = 1576 and the height 1000 - 38 = 962,
    // both above the 1080 x 675 minimum.
    EXPECT_EQ(VectoriziationSheet::initialSizeForParent(QSize(1600, 1000), QSize(1440, 900), true), QSize(1576, 962));
    // Away from the start-up window the width is again 24 less, 1176, but the height is 64 less,
    // 736.
    EXPECT_EQ(VectoriziationSheet::initialSizeForParent(QSize(1200, 800), QSize(1440, 900), false), QSize(1176, 736));
}

// From the start-up window: the controls show the controller's first values, only Create
// Document is offered, one change stores all seven options, controls rest while an update runs,
// and Create Document opens an edited document of grouped paths at most 750 points a side.
TEST_F(VectorizationSheet, FromTheStartupWindowItEndsInANewEditedDocument)
{
    const std::string picture = writePicture("two.blocks.png", 1000, 500);
    // The answer of the file panel has to be in place before the click that opens the panel.
    chooseFiles({{picture}});
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump();
    // The button is taken by its position, so reordering the left bar's other buttons breaks this
    // line.
    auto* vectorize = startup.leftView()->otherButtons()[1];
    ASSERT_TRUE(vectorize->isEnabled());
    QTest::mouseClick(vectorize, Qt::LeftButton, {}, vectorize->rect().center());
    pump();
    // Stops the test before back() would be called on an empty list.
    ASSERT_FALSE(m_panels.empty());
    EXPECT_EQ(m_panels.back(), DocumentFileDialogs::Kind::AddImage);
    VectoriziationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet) << "the sheet opens on the start-up window";
    EXPECT_EQ(sheet->windowForSheet(), startup.window());
    EXPECT_GE(sheet->sheet()->width(), 1000);
    EXPECT_GE(sheet->sheet()->height(), 600);

    // The first values, before any result.
    EXPECT_NEAR(sheet->propertiesDetailsSlider()->value() / double(VectoriziationSheet::kSliderSteps), 0.3935, 0.001);
    EXPECT_TRUE(sheet->propertiesUseGradientsCheckbox()->isChecked());
    EXPECT_EQ(sheet->propertiesCurveSmoothingFactorSlider()->value(), 250);
    EXPECT_FALSE(sheet->propertiesShouldAddContoursCheckbox()->isChecked());
    // Disabled because contours are off; it is checked again, as enabled, once contours are on and
    // the update has ended.
    EXPECT_FALSE(sheet->propertiesContoursBaseWidthSlider()->isEnabled());
    EXPECT_EQ(sheet->propertiesContoursBaseWidthSlider()->value(), 1000);
    EXPECT_TRUE(sheet->propertiesGroupMatchingPathObjectsCheckbox()->isChecked());
    EXPECT_TRUE(sheet->propertiesUseWaifuCheckbox()->isChecked());
    EXPECT_FALSE(sheet->addToCurrentArtboardButton()->isVisible());
    EXPECT_FALSE(sheet->addToNewArtboardButton()->isVisible());
    EXPECT_TRUE(sheet->createDocumentButton()->isVisible());
    EXPECT_FALSE(sheet->pathsUsedLabel()->isVisible()) << "no result yet";
    EXPECT_TRUE(sheet->progressContentView()->isVisible());
    EXPECT_FALSE(sheet->mainContentView()->isVisible());
    // Only the last extension is dropped: "two.blocks.png" becomes "two.blocks", keeping the inner
    // dot.
    EXPECT_EQ(sheet->vectorizationController()->rootGroupName(), "two.blocks");

    // Enhancement off for the rest: clicked like any option.
    ASSERT_TRUE(waitForResult(*sheet));
    EXPECT_TRUE(sheet->pathsUsedLabel()->isVisible());
    EXPECT_TRUE(sheet->pathsUsedCountLabel()->isVisible());
    // toLongLong gives 0 for text that is not a plain number, so the label has to show bare digits
    // to equal a count above 0.
    EXPECT_EQ(sheet->pathsUsedCountLabel()->text().toLongLong(), sheet->vectorizationController()->pathsUsedCount());
    EXPECT_TRUE(sheet->mainContentView()->isVisible());
    // Removes what is stored so far, so that the keys found below can only have been written by
    // the one click that follows.
    forgetOptions();
    toggle(sheet->propertiesShouldAddContoursCheckbox());
    for (const char* key : kKeys)
        EXPECT_TRUE(platform::UserDefaults::standard().hasStoredValueForKey(key)) << key;
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(VectoriziationSheet::kShouldAddContoursKey));
    // Read straight after the click, with no pump between: once the loop runs, the update may
    // finish and the state and the disabled controls would be gone.
    EXPECT_EQ(sheet->vectorizationController()->state(), MNVectorizationController::LaterUpdateRunning);
    EXPECT_FALSE(sheet->propertiesUseWaifuCheckbox()->isEnabled()) << "controls rest while an update runs";
    EXPECT_FALSE(sheet->createDocumentButton()->isEnabled());
    EXPECT_TRUE(sheet->documentCanvasViewPreviewZoomSlider()->isEnabled());
    ASSERT_TRUE(waitForResult(*sheet));
    EXPECT_TRUE(sheet->propertiesContoursBaseWidthSlider()->isEnabled());

    auto& controller = MyDocumentController::sharedDocumentController();
    // With no document open beforehand, the first one to appear is the one made by the sheet, and
    // front() below is sure to be it.
    ASSERT_TRUE(controller.documents().empty());
    click(sheet->createDocumentButton());
    ASSERT_TRUE(pumpUntil([&] { return !controller.documents().empty(); }));
    EXPECT_FALSE(openSheetWindow());
    const auto document = controller.documents().front();
    EXPECT_TRUE(document->isDocumentEdited());
    auto canvas = document->document()->primaryObjectsContainer();
    // The longer side is limited to 750: 1000 x 500 is scaled by 0.75 to 750 x 375, keeping its
    // proportions.
    EXPECT_NEAR(canvas->size().width, 750, 1e-6);
    EXPECT_NEAR(canvas->size().height, 375, 1e-6);
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto root = std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().front());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->userName().value_or(""), "two.blocks");
    std::size_t paths = 0;
    // Counts paths at any depth; groups fail the cast and add 0. Four is the least that can show
    // the picture's four blocks.
    for (const auto& object : root->collectAllSubObjectsRecursively())
        paths += std::dynamic_pointer_cast<MNPathObject>(object) ? 1 : 0;
    EXPECT_GE(paths, 4u);

    // Saved and read back, the result is the same.
    const std::string saved = pathInFolder("vectorized.mondrel");
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document->document(), saved).ok());
    auto reread = MNDocument::readDocumentFromPath(saved);
    ASSERT_TRUE(reread.ok());
    auto again = std::dynamic_pointer_cast<MNDocument>(reread.value())->primaryObjectsContainer();
    EXPECT_EQ(again->size(), canvas->size());
    EXPECT_EQ(again->allObjectsIncludingSubObjects().size(), canvas->allObjectsIncludingSubObjects().size());
    // Compared for equality without a tolerance, so saving must not round the placement of the
    // root group.
    EXPECT_EQ(again->objects().front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt),
              root->transformedMaskRectWithAdditionalTransformToApply(std::nullopt));
    // As the last statement of the test this can only answer alerts raised during TearDown, when
    // the edited document is still open.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
}

// The File menu and the open-picture alert's Vectorize open the same sheet; Cancel during an
// update closes it and adds nothing.
TEST_F(VectorizationSheet, TheMenuAndTheOpenPictureAlertOpenItAndCancelAddsNothing)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setBoolForKey(false, VectoriziationSheet::kUseWaifuKey);
    // Remembered values beyond the sliders are limited by them, and the limit is stored back.
    defaults.setDoubleForKey(9.0, VectoriziationSheet::kSimplificationFactorKey);
    defaults.setDoubleForKey(-4.0, VectoriziationSheet::kCurveSmoothingKey);
    defaults.setDoubleForKey(7.0, VectoriziationSheet::kContoursBaseWidthKey);
    const std::string picture = writePicture("badge.png", 300, 200);
    chooseFiles({{picture}});
    auto& controller = MyDocumentController::sharedDocumentController();
    controller.performMenuAction("vectorize:");
    pump();
    VectoriziationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet) << "File > Vectorize Image…";
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(VectoriziationSheet::kSimplificationFactorKey), 1.86) << "details 0";
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(VectoriziationSheet::kCurveSmoothingKey), 0);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(VectoriziationSheet::kContoursBaseWidthKey), 3);
    // The controller must run with the limited width, not with the 7.0 that was remembered.
    EXPECT_DOUBLE_EQ(sheet->vectorizationController()->runContoursBaseLineWidth(), 3);
    // Cancelled without waiting for a first result. The half second of pumping that follows gives
    // a late result the chance to arrive, and it must not create a document.
    click(sheet->cancelButton());
    EXPECT_FALSE(openSheetWindow());
    pump(0.5);
    EXPECT_TRUE(controller.documents().empty());

    // The first button is the alert's "Vectorize", as the check of buttons.front() below confirms.
    // The answer is set before the call that raises the alert.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    controller.openImageAtURL(picture);
    pump();
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().buttons.front(), "Vectorize");
    sheet = openSheet();
    ASSERT_TRUE(sheet) << "the alert's Vectorize";
    // A finished first result is needed here, so that the toggle below starts a later update and
    // not a change during the first one.
    ASSERT_TRUE(waitForResult(*sheet));
    // A re-trace is quick: the events go in without the loop running, so the update is still
    // on its way when Cancel is clicked.
    toggle(sheet->propertiesUseGradientsCheckbox());
    ASSERT_TRUE(sheet->vectorizationController()->isUpdating());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton, {}, sheet->cancelButton()->rect().center());
    EXPECT_FALSE(openSheetWindow());
    pump(0.5);
    EXPECT_TRUE(controller.documents().empty());

    // An unreadable file ends without a word.
    writeBytes(pathInFolder("notes.png"), {'n', 'o'});
    // Earlier steps have already raised alerts, so the count is remembered and compared instead of
    // expecting an empty list.
    const auto shown = alerts().size();
    controller.beginVectorizationOfImageAtURL(pathInFolder("notes.png"));
    pump();
    EXPECT_FALSE(openSheetWindow());
    EXPECT_EQ(alerts().size(), shown);
}

// From an image object: the inspector's Vectorize Image opens the sheet; Add places the group
// exactly over the picture in one undo step; Add as New Canvas makes a canvas of its own.
TEST_F(VectorizationSheet, FromAnImageObjectTheResultLiesExactlyOverThePicture)
{
    platform::UserDefaults::standard().setBoolForKey(false, VectoriziationSheet::kUseWaifuKey);
    auto document = documentWithPicture(writePicture("photo.png", 240, 160));
    ASSERT_TRUE(document);
    // The document was made from the picture, so the first object on its canvas is the image
    // object.
    auto image = std::dynamic_pointer_cast<MNImageObject>(canvas(*document).objects().front());
    ASSERT_TRUE(image);
    // Moved and stretched, so placing over it is more than a copy of the picture's frame.
    image->moveByDelta(30, 20);
    // The two factors differ, so the proportions change too, and a result that merely kept the
    // picture's own proportions would not fit the frame.
    image->scaleByDelta(1.5, 1);
    document->documentCanvasView()->setSelectedObjects({image});
    pump();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    // The panel may lie behind another one in its container; it is brought to the front so that
    // its button can be clicked.
    panel->containerView()->setCurrentFrontContentView(panel);
    pump();
    QPushButton* button = vectorizeButton(*panel);
    ASSERT_TRUE(button) << "the sheet is registered, so the inspector offers it";
    click(button);
    VectoriziationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The reverse of the start-up window case: with a document behind the sheet, the two Add
    // buttons are offered and Create Document is not.
    EXPECT_TRUE(sheet->addToCurrentArtboardButton()->isVisible());
    EXPECT_TRUE(sheet->addToNewArtboardButton()->isVisible());
    EXPECT_FALSE(sheet->createDocumentButton()->isVisible());
    ASSERT_TRUE(waitForResult(*sheet));
    // The first result is fitted into the preview, and the zoom slider follows the canvas.
    auto preview = sheet->previewDocumentCanvasView();
    ASSERT_TRUE(preview && preview->document());
    EXPECT_EQ(preview->document(), sheet->vectorizationController()->previewDocument());
    const platform::Size shown = preview->document()->primaryObjectsContainer()->size();
    QWidget* area = sheet->sheet()->findChild<QWidget*>("documentCanvasViewContainerView");
    ASSERT_TRUE(area);
    // The canvas is fitted with 20 to spare in both directions, and the tighter direction decides.
    // An area of 820 x 520 and a canvas of 400 x 400 give 800 / 400 = 2 and 500 / 400 = 1.25, so
    // the zoom is 1.25.
    EXPECT_NEAR(preview->zoomFactor(), std::min((area->width() - 20) / shown.width, (area->height() - 20) / shown.height), 0.01);
    EXPECT_NEAR(sheet->documentCanvasViewPreviewZoomSlider()->value() / double(VectoriziationSheet::kSliderSteps), preview->zoomFactor(), 0.001);
    // Taken before the result is added, as the reference for both ways of adding it.
    const platform::Rect picture = frameOf(*image);
    click(sheet->addToCurrentArtboardButton());
    EXPECT_FALSE(openSheetWindow());
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    // The picture stays and the group is appended after it, so back() is the group.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas(*document).objects().back());
    ASSERT_TRUE(group);
    const platform::Rect placed = frameOf(*group);
    EXPECT_NEAR(placed.origin.x, picture.origin.x, 1e-6);
    EXPECT_NEAR(placed.origin.y, picture.origin.y, 1e-6);
    EXPECT_NEAR(placed.size.width, picture.size.width, 1e-6);
    EXPECT_NEAR(placed.size.height, picture.size.height, 1e-6);
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList {group});
    EXPECT_NE(group->userName().value_or("").find("photo"), std::string::npos);
    // A single undo has to take the count from 2 to 1; if adding the group, placing it and naming
    // it were separate steps, one undo would not remove it.
    document->undoManager()->undo();
    pump();
    EXPECT_EQ(canvas(*document).objects().size(), 1u) << "adding is one undo step";
    document->undoManager()->redo();
    pump();
    EXPECT_EQ(canvas(*document).objects().size(), 2u);

    // As a new canvas.
    document->documentCanvasView()->setSelectedObjects({image});
    pump();
    click(vectorizeButton(*panel));
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForResult(*sheet));
    // Counted before the click, so the check holds however many canvases the document already has.
    const auto before = document->document()->objectsContainers().size();
    click(sheet->addToNewArtboardButton());
    ASSERT_EQ(document->document()->objectsContainers().size(), before + 1);
    auto added = document->document()->objectsContainers().back();
    ASSERT_EQ(added->objects().size(), 1u);
    const platform::Rect onNew = frameOf(*added->objects().front());
    EXPECT_NEAR(onNew.size.width, picture.size.width, 1e-6);
    // One undo removes the new canvas together with its content, leaving only the redone group
    // from before for the saved file.
    document->undoManager()->undo();
    pump();
    EXPECT_EQ(document->document()->objectsContainers().size(), before);

    const std::string saved = pathInFolder("with vectors.mondrel");
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document->document(), saved).ok());
    auto reread = MNDocument::readDocumentFromPath(saved);
    ASSERT_TRUE(reread.ok());
    auto again = std::dynamic_pointer_cast<MNDocument>(reread.value())->primaryObjectsContainer();
    // The picture and the group placed over it, in the same order as before saving, which the next
    // line relies on when it takes back() for the group.
    ASSERT_EQ(again->objects().size(), 2u);
    // Frames are compared without a tolerance, and with the frame measured before undo and redo,
    // so neither those nor saving may shift the group.
    EXPECT_EQ(frameOf(*again->objects().back()), placed);
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
}

// Pictures a person looks at: the sheet over a photo at details 0.2, 0.4 and 0.8, with contours
// on, and the document made from it.
TEST_F(VectorizationSheet, PicturesOfThePhotoAtThreeDetailsWithContoursAndTheDocument)
{
    platform::UserDefaults::standard().setBoolForKey(false, VectoriziationSheet::kUseWaifuKey);
    const std::string photo = std::string(MONDREL_FIXTURES_DIR) + "/ml/enhance-photo.png";
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    // Starts with the path directly, so no file panel has to be answered.
    MyDocumentController::sharedDocumentController().beginVectorizationOfImageAtURL(photo);
    pump();
    VectoriziationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForResult(*sheet));
    // Pumps first so that pending painting is done before the sheet is grabbed. The sheet is
    // captured by reference, so this may only be called while it is open.
    auto shoot = [&](const std::string& name) {
        pump(0.2);
        const std::string path = mondrel::test::picturePath("vectorize-sheet-" + name + ".png");
        EXPECT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(path))) << path;
    };
    for (const auto& [details, name] : {std::pair {0.2, "details-0.2"}, std::pair {0.4, "details-0.4"}, std::pair {0.8, "details-0.8"}}) {
        // The conversion to int cuts off any fraction, and the check below allows only 1e-9, so a
        // details value has to fall on a whole slider step. QSlider reports a change only when the
        // value differs, so repeating a value would start no update.
        sheet->propertiesDetailsSlider()->setValue(int(details * VectoriziationSheet::kSliderSteps));
        ASSERT_TRUE(waitForResult(*sheet));
        EXPECT_NEAR(sheet->vectorizationController()->detailsFactor(), details, 1e-9);
        shoot(name);
    }
    // The slider is still at 0.8 from the last pass, so the contours picture shows that level of
    // detail.
    toggle(sheet->propertiesShouldAddContoursCheckbox());
    ASSERT_TRUE(waitForResult(*sheet));
    shoot("contours");
    auto& controller = MyDocumentController::sharedDocumentController();
    click(sheet->createDocumentButton());
    // The document does not have to exist when the click returns, so its arrival is awaited before
    // front() is taken.
    ASSERT_TRUE(pumpUntil([&] { return !controller.documents().empty(); }));
    auto document = controller.documents().front();
    document->mainWindow()->resize(1200, 800);
    // Gives the resized window time to lay out and paint before it is grabbed.
    pump(0.5);
    const std::string path = mondrel::test::picturePath("vectorize-document.png");
    EXPECT_TRUE(document->mainWindow()->grab().save(QString::fromStdString(path))) << path;
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
}
