// The showroom's main road on a real X display at scale 2, drawn by Qt Quick 3D: a logo on
// the canvas, a click on the toolbar's Showroom, the download of the pack we ship from a server on
// 127.0.0.1 (the ask and the downloading views pictured), the showroom sheet with the logo on the
// pack's mug and its editors (pictured), the scene changed to "Living Room" in the editors, and
// the still saved as a PNG that carries the logo's colour. The pictures go to the pictures folder for
// a person to look at.

#include "tests/app/shell/LoopbackRouteServer.h"
#include "tests/app/shell/ShowroomWindowTestSupport.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestOutput.h"
#include "tests/support/XvfbDisplay.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"

#include <QImage>
#include <QProgressBar>

#include <fstream>
#include <functional>
#include <iterator>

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
    static int logoPixels(const QImage& image)
    {
        int count = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb p = rgb.pixel(x, y);
                if (qBlue(p) > 40 && qBlue(p) > qGreen(p) + 30 && qRed(p) > qGreen(p) + 30)
                    ++count;
            }
        return count;
    }
};

// The pack a person downloads: the zip shipped in resources/showroom.
std::string shippedPackZip()
{
    std::ifstream in(std::string(MONDREL_RESOURCES_DIR) + "/showroom/ShowroomResources_1.zip", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ShowroomMainRoad, ALogoGoesFromTheCanvasThroughTheDownloadOntoTheMugAndIntoASavedStillOfTheLivingRoom)
{
    const std::string pack = shippedPackZip();
    ASSERT_GT(pack.size(), 100000u) << "the shipped pack is in resources/showroom";
    setPackPresent(false);
    apptest::LoopbackRouteServer server;
    setDownloadServer(server.address("/showroom/"));
    // Slow enough to see the downloading view with some progress.
    routePack(server, "/showroom/", {200, pack, "application/zip", true, 250});

    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.resize(1200, 760);
    window.move(20, 20);
    window.show();
    send(*document, "addRect:");
    auto logo = canvas(*document).objects().back();
    // Magenta: no product or room of the pack has that colour (the mug is red), so the
    // pixels of that hue are the logo's.
    fillWith(logo, platform::Color::rgb(0.95, 0.05, 0.9, 1));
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
    auto controller = [&] { return sheet->showroomUIController()->showroomController(); };
    ASSERT_TRUE(pumpUntil([&] { return controller()->showroomScene() != nullptr; }, 30));
    // Picks an entry of one of the editors' pop-ups (a scene or a point of view) by its title.
    const auto choose = [&](const char* title, const std::function<bool()>& done) {
        QComboBox* popUp = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (popUp = popUpOffering(sheet->propertyEditorView(), title)) != nullptr; }, 20))
            << title;
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, title));
        ASSERT_TRUE(pumpUntil(done, 30)) << title;
    };
    const auto sceneIs = [&](const char* name) {
        return [&, name] {
            auto id = controller()->showroomSceneIdentifier();
            return id && MNShowroomController::localizedShowroomSceneNameForShowroomSceneWithItentifier(*id) == std::string(name);
        };
    };
    const auto pointOfViewIs = [&](const char* identifier) {
        return [&, identifier] {
            auto scene = controller()->showroomScene();
            auto current = scene ? scene->currentCameraPointOfView() : nullptr;
            return current && current->identifier() == identifier;
        };
    };
    // The pack's mug, standing and drawn, at the scene's location.
    const auto mugShownAt = [&](const char* anchor) {
        auto scene = controller()->showroomScene();
        auto location = scene ? scene->modelLocationWithIdentifier(anchor) : nullptr;
        return location && location->model() && location->model()->showroomModelIdentifier() == "ShowroomMugModel" &&
               location->modelRootNode() && location->modelRootNode()->parent() && !sheet->isShowroomViewHidden();
    };

    choose("Dining Room", sceneIs("Dining Room"));
    choose("Table Close-up, Right", pointOfViewIs("TableCloseupRight"));
    ASSERT_TRUE(pumpUntil([&] { return mugShownAt("TableAnker1"); }, 30)) << "the dining table's mug";
    pump(2.0); // the pop and the camera's move
    const QImage withEditors = picture(sheet->sheet(), "ShowroomSheet.png");
    const QRect viewArea(sheet->showroomViewWidget()->mapTo(sheet->sheet(), QPoint(0, 0)) * 2,
                         sheet->showroomViewWidget()->size() * 2);
    EXPECT_GT(logoPixels(withEditors.copy(viewArea)), 200) << "the logo is on the mug";

    // The living room, through the editors, looking at its kitchen table's mug.
    choose("Living Room", sceneIs("Living Room"));
    choose("Kitchen Table Close-up", pointOfViewIs("KitchenTableCloseup"));
    ASSERT_TRUE(pumpUntil([&] { return mugShownAt("TableAnker3"); }, 30)) << "the kitchen table's mug";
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
    EXPECT_GT(logoPixels(saved), 200) << "the logo is on the mug";
    click(sheet->closeButton());
    EXPECT_TRUE(document->document()->showroomSaveState());
}

} // namespace
