// The showroom's main road on a real X display at scale 2, drawn by Qt Quick 3D: a red logo on
// the canvas, a click on the toolbar's Showroom, the pack's download from a server on 127.0.0.1
// (the ask and the downloading views pictured), the showroom sheet with the logo on the cup and
// its editors (pictured), another scene chosen in the editors and back, and the still saved as a
// PNG that carries the logo's red. The pictures go to the pictures folder for a person to look at.

#include "tests/app/shell/LoopbackRouteServer.h"
#include "tests/app/shell/ShowroomWindowTestSupport.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomModelLocation.h"

#include <QImage>
#include <QProgressBar>

using namespace showroomwindowtest;

namespace {

class ShowroomMainRoad : public DocumentCommands {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplicationOnXvfb(2.0);
        DocumentCommands::SetUp();
        showroomtest::installTestShowroom();
    }
    void TearDown() override
    {
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = openSheet<ShowroomSheet>(*document))
                sheet->closeSheet();
        pump(0.05);
        setDownloadServer("");
        setPackPresent(true);
        DocumentCommands::TearDown();
    }
    static QImage picture(QWidget* window, const std::string& name)
    {
        QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(QString::fromStdString(mondrel::test::picturePath("showroom/" + name))));
        return image;
    }
    static int redPixels(const QImage& image)
    {
        int count = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb p = rgb.pixel(x, y);
                if (qRed(p) > 120 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p))
                    ++count;
            }
        return count;
    }
};

TEST_F(ShowroomMainRoad, ALogoGoesFromTheCanvasThroughTheDownloadOntoTheCupAndIntoASavedStill)
{
    packZip();
    setPackPresent(false);
    apptest::LoopbackRouteServer server;
    setDownloadServer(server.address("/showroom/"));
    // Slow enough to see the downloading view with some progress.
    routePack(server, "/showroom/", {200, packZip(), "application/zip", true, 250});

    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.resize(1200, 760);
    window.move(20, 20);
    window.show();
    send(*document, "addRect:");
    auto logo = canvas(*document).objects().back();
    fillWith(logo, platform::Color::rgb(0.9, 0.1, 0.1, 1));
    pump(0.2);

    window.validateToolbar();
    QWidget* showroomButton = nullptr;
    for (QAction* item : window.mainToolbar()->actions())
        if (item->objectName() == "Showroom")
            showroomButton = window.mainToolbar()->widgetForAction(item);
    ASSERT_TRUE(showroomButton && showroomButton->isEnabled());
    click(showroomButton);
    auto* download = openSheet<ShowroomDownloadResourcesSheet>(*document);
    ASSERT_TRUE(download);
    pump(0.2);
    picture(download->sheet(), "DownloadSheetAsk.png");
    click(download->downloadButton());
    ASSERT_TRUE(pumpUntil([&] { return download->progressIndicator()->value() > 0; }, 10));
    picture(download->sheet(), "DownloadSheetDownloading.png");

    ASSERT_TRUE(pumpUntil([&] { return openSheet<ShowroomSheet>(*document) != nullptr; }, 60));
    auto* sheet = openSheet<ShowroomSheet>(*document);
    ASSERT_TRUE(pumpUntil([&] { return sheet->showroomUIController()->showroomController()->showroomScene() != nullptr; }, 30));
    const auto chooseScene = [&](const char* name) {
        QComboBox* popUp = popUpOffering(sheet->propertyEditorView(), name);
        ASSERT_TRUE(popUp) << name;
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, name));
        ASSERT_TRUE(pumpUntil([&] {
            auto id = sheet->showroomUIController()->showroomController()->showroomSceneIdentifier();
            return id && MNShowroomController::localizedShowroomSceneNameForShowroomSceneWithItentifier(*id) == std::string(name);
        }, 30));
    };
    chooseScene("Test Room");
    ASSERT_TRUE(pumpUntil([&] {
        auto scene = sheet->showroomUIController()->showroomController()->showroomScene();
        if (!scene)
            return false;
        auto cup = scene->modelLocationWithIdentifier("CupAnchor");
        return cup && cup->model() && cup->modelRootNode() && cup->modelRootNode()->parent();
    }, 30));
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isShowroomViewHidden(); }, 20)) << "the busy indicator goes once a frame is drawn";
    pump(2.0); // the pop and the camera's move
    picture(sheet->sheet(), "ShowroomSheet.png");

    // Another scene and back, through the editors.
    for (const char* name : {"Living Room", "Test Room"})
        chooseScene(name);
    ASSERT_TRUE(pumpUntil([&] {
        auto scene = sheet->showroomUIController()->showroomController()->showroomScene();
        auto cup = scene ? scene->modelLocationWithIdentifier("CupAnchor") : nullptr;
        return cup && cup->model() && cup->modelRootNode() && cup->modelRootNode()->parent();
    }, 30));
    pump(2.0);

    const std::string still = mondrel::test::picturePath("showroom/SavedStill.png");
    std::error_code ignored;
    fs::remove(still, ignored);
    chooseFiles({{still}});
    click(sheet->saveAsImageButton());
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(still) && fs::file_size(still) > 0; }, 20));
    const auto bytes = readBytes(still);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    QImage saved;
    ASSERT_TRUE(saved.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
    QWidget* view = sheet->showroomViewWidget();
    EXPECT_EQ(saved.size(), view->size() * 2);
    EXPECT_GT(redPixels(saved), 200) << "the logo's red is on the cup";
    click(sheet->closeButton());
    EXPECT_TRUE(document->document()->showroomSaveState());
}

} // namespace
