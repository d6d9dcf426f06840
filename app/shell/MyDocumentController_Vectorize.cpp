// Vectorizing a picture into a new document of editable, filled, coloured paths.

#include "app/shell/MyDocumentController.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/shell/MyDocument.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNVectorizationPathMaker.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"
#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// A new document is at most this many points a side.
constexpr double kMaximumDocumentSide = 750;

QWidget* windowForAlerts()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    auto& startup = StartupWindowController::sharedStartupWindowController();
    return startup.isVisible() ? startup.window() : nullptr;
}

} // namespace

void MyDocumentController::vectorize()
{
    const std::string filter = "Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.heic *.heif)";
    DocumentFileDialogs::runPlacementPanel(windowForAlerts(), DocumentFileDialogs::Kind::AddImage,
                                           platform::Bundle::named("core")->localizedStringForKey("_StartupWindow_VectorizationButton"),
                                           filter, [this](std::optional<std::string> path) {
                                               if (path)
                                                   beginVectorizationOfImageAtURL(*path);
                                           });
}

void MyDocumentController::beginVectorizationOfImageAtURL(const std::string& path)
{
    std::optional<platform::Error> error;
    const platform::Image image = readPicture(path, error);
    if (image.isNull()) {
        ApplicationAlert::runErrorAlert(*error, windowForAlerts());
        return;
    }
    auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(MNImageDescriptor::initWithCGImageRef(image));
    // Enhancement needs its model, which a plain run of the window does not load.
    generator->setWaifuEnhanceImageBeforeSegmentation(false);
    const double pictureWidth = image.width(), pictureHeight = image.height();
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    // The generator lives until its run completes.
    auto running = std::make_shared<std::shared_ptr<MNVectorizationSegmentationGenerator>>(generator);
    generator->startWithCompletionBlock([this, running, pictureWidth, pictureHeight, name] {
        auto generator = std::move(*running);
        MNMeanShiftImage* segmented = generator ? generator->segmentedMeanShiftImage() : nullptr;
        const MNVectorizationLabelMap map =
            segmented ? MNVectorizationPathMaker::labelMapOfMeanShiftImage(*segmented) : MNVectorizationLabelMap{};
        if (map.width <= 0 || map.height <= 0) {
            ApplicationAlert::runErrorAlert({kMyDocumentErrorDomain, 301, "The picture \u201C" + name + "\u201D could not be vectorized.",
                                             "Its regions could not be found."},
                                            windowForAlerts());
            if (generator)
                generator->teardown();
            return;
        }
        // The segmentation may be smaller than the picture; the document is the picture's
        // shape, at most the largest side.
        const double fit = std::min(1.0, kMaximumDocumentSide / std::max(pictureWidth, pictureHeight));
        const double scale = pictureWidth * fit / map.width;
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = model->primaryObjectsContainer();
        const auto paths = MNVectorizationPathMaker::pathObjectsForLabelMap(map, canvas, scale);
        MNBaseObjectList objects(paths.begin(), paths.end());
        canvas->addObjects(objects);
        canvas->sizeToFit();
        generator->teardown();
        auto document = MyDocument::initWithDocument(model);
        document->setUntitledName(name);
        addDocument(document);
        document->showWindows();
        document->updateChangeCount(MyDocument::ChangeType::Done);
    });
}
