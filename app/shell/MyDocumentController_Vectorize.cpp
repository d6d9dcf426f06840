// Vectorizing a picture file: the vectorization sheet on the start-up window, which ends in a
// new document of editable, grouped, coloured paths.

#include "app/shell/MyDocumentController.h"

#include "app/inspector/DocumentFileDialogs.h"
#include "app/sheets/VectoriziationSheet.h"
#include "app/shell/StartupWindowController.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"

#include <QFileInfo>

void MyDocumentController::vectorize()
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    const std::string filter = "Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.heic *.heif)";
    DocumentFileDialogs::runPlacementPanel(startup.window(), DocumentFileDialogs::Kind::AddImage,
                                           platform::Bundle::named("app")->localizedStringForKey("_MyDocument_Vectorize_OpenPanelMessage"),
                                           filter, [this](std::optional<std::string> path) {
                                               if (path)
                                                   beginVectorizationOfImageAtURL(*path);
                                           });
}

void MyDocumentController::beginVectorizationOfImageAtURL(const std::string& path)
{
    std::optional<platform::Error> error;
    // Read with its orientation applied; a file that holds no picture ends here without a word.
    const platform::Image image = readPicture(path, error);
    if (image.isNull())
        return;
    auto descriptor = MNImageDescriptor::initWithCGImageRef(image);
    // Only the last extension goes: "logo.final.png" proposes "logo.final".
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    auto sheet = VectoriziationSheet::initWithDocumentCanvasViewAndImageDescriptorAndProposedGroupName(nullptr, descriptor, name);
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    // The open sheet keeps itself alive.
    sheet->openAsSheetModalForWindow(startup.window());
}
