#pragma once

// The showroom reached from a document window as a person reaches it: the test showroom's pack
// on the computer or not (and, as a download server on 127.0.0.1 offers it, the zip of it), a
// logo on the canvas, the toolbar's Showroom item clicked, and the two sheets found over the
// window.

#include "DocumentCommandsTestSupport.h"
#include "LoopbackRouteServer.h"
#include "SheetTestSupport.h"
#include "tests/core/showroom/ShowroomTestSupport.h"
#include "tests/support/TestPackages.h"

#include "app/sheets/ShowroomDownloadResourcesSheet.h"
#include "app/sheets/ShowroomSheet.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNPreferenceController.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/zip/ZipUnpacker.h"

#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <string>

namespace showroomwindowtest {

namespace fs = std::filesystem;

inline std::shared_ptr<MNShowroomDownloadResourcesController> downloads()
{
    return MNShowroomDownloadResourcesController::sharedShowroomDownloadResourcesController();
}

// The pack folder zipped as the server offers it ("ShowroomResources_1/..." entries).
inline const std::string& packZip()
{
    static const std::string bytes = [] {
        showroomtest::installTestShowroom();
        const fs::path base(MNShowroomController::showroomResourcesLocalBaseURL());
        const fs::path scratch = fs::temp_directory_path() / ("showroom-pack-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        const std::string zipped = testpackages::zipBytes(scratch, testpackages::entriesOfFolder(base));
        fs::remove_all(scratch);
        return zipped;
    }();
    return bytes;
}

// Puts the pack on the computer or takes it away, and lets the shared controller look again.
inline void setPackPresent(bool present)
{
    (void)packZip();
    const fs::path base(MNShowroomController::showroomResourcesLocalBaseURL());
    const bool there = fs::exists(MNShowroomController::showroomResourcesLocalURL());
    if (present && !there) {
        std::error_code ignored;
        fs::remove_all(base, ignored);
        const fs::path scratch = fs::temp_directory_path() / ("showroom-unpack-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        const fs::path archive = scratch / "pack.zip";
        {
            std::ofstream out(archive, std::ios::binary);
            out << packZip();
        }
        const std::string folder = base.string().substr(0, base.string().size() - 1);
        ASSERT_TRUE(platform::zip::ZipUnpacker::unpack(archive.string(), folder, {}).ok());
        fs::remove_all(scratch);
    } else if (!present) {
        MNShowroomDownloadResourcesController::removeLocalShowroomResources();
    }
    downloads()->setStatus(MNShowroomResourcesStatusUnknown);
    downloads()->checkStatus();
}

// Offers the pack's zip (or whatever the reply holds) in the server's folder with the ".sha256"
// beside it that the download checks the zip against.
inline void routePack(apptest::LoopbackRouteServer& server, const std::string& folder,
                      const apptest::LoopbackRouteServer::Reply& reply)
{
    const std::string name = MNShowroomDownloadResourcesController::showroomResourcesZipFileName();
    server.route(folder + name, reply);
    const fs::path scratch = fs::temp_directory_path() / ("showroom-digest-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    apptest::LoopbackRouteServer::Reply digest;
    digest.body = testpackages::sha256Of(scratch, reply.body) + "  " + name + "\n";
    digest.contentType = "text/plain";
    fs::remove_all(scratch);
    server.route(folder + name + ".sha256", digest);
}

inline void setDownloadServer(const std::string& showroomFolderAddress)
{
    MNPreferenceController::userDefaults().setStringForKey(showroomFolderAddress,
                                                           MNShowroomDownloadResourcesController::kRemoteBaseURLKey);
}

// A red disc of a logo: a rectangle filled with one colour on the canvas.
inline void fillWith(const std::shared_ptr<MNBaseObject>& object, platform::Color color)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    fill->setColor(color);
    fill->setEnabled(true);
    object->filterCollection()->setFilters({fill});
}

template <class Sheet>
Sheet* openSheet(MyDocument& document)
{
    return sheettest::sheetShownOver<Sheet>(*document.mainWindow(), true);
}

inline QComboBox* popUpOffering(QWidget* editors, const QString& title)
{
    if (!editors)
        return nullptr;
    for (auto* popUp : editors->findChildren<QComboBox*>())
        if (popUp->findText(title) >= 0 && popUp->isVisible())
            return popUp;
    return nullptr;
}

} // namespace showroomwindowtest
