// Where the jobs write: the save panel of one job and the check of all locations before an
// export runs.

#include "app/sheets/ExportSheet.h"

#include "app/inspector/DocumentFileDialogs.h"
#include "app/sheets/ExportSheetJobListView.h"
#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// The opener sits in a function-local static, so it is built on first use and shared by every
// sheet; while it is empty, folders go to the desktop services instead.
ExportSheet::FolderOpener& folderOpenerForTesting()
{
    static ExportSheet::FolderOpener opener;
    return opener;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of a non-ASCII name can be.
std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// The extension is appended, not swapped in: with "png", "Plan.v2" becomes "Plan.v2.png", while
// "Plan.PNG" stays as it is. Only the last path component is searched, so a dot in a folder name
// doesn't count.
std::string ExportSheet::proposedNameWithResultExtension(const std::string& name, const std::optional<std::string>& extension)
{
    if (!extension || extension->empty())
        return name;
    const std::string fileName = std::filesystem::path(name).filename().string();
    const auto dot = fileName.find_last_of('.');
    // A dot in first place starts a hidden file's name, not an extension, so ".png" counts as
    // having none and becomes ".png.png".
    const std::string current = dot == std::string::npos || dot == 0 ? std::string() : fileName.substr(dot + 1);
    if (lowercased(current) == lowercased(*extension))
        return name;
    return name + "." + *extension;
}

void ExportSheet::bringUpSaveSheetForJobWithInformativeStringWithCompletionHandler(
    const JobPointer& job, const std::optional<std::string>& informative, SavePanelCompletion completion)
{
    if (!job) {
        completion(std::nullopt);
        return;
    }
    std::string directory;
    std::string proposedName;
    if (const auto& url = job->urlToFinallySaveTo()) {
        const std::filesystem::path path(*url);
        std::error_code ignored;
        // The error_code overload reports a failed lookup as false instead of throwing. A folder
        // that is gone leaves the directory empty, but its file name is still proposed.
        if (std::filesystem::exists(path.parent_path(), ignored))
            directory = path.parent_path().string();
        proposedName = path.filename().string();
    } else if (!m_defaultNameForDocument.empty()) {
        proposedName = m_defaultNameForDocument;
    }
    const auto extension = job->resultPathExtension();
    // An empty name is left empty; adding the extension would propose a bare ".png".
    if (!proposedName.empty())
        proposedName = proposedNameWithResultExtension(proposedName, extension);
    DocumentFileDialogs::ExportPanelRequest request;
    request.directory = directory;
    request.proposedName = proposedName;
    request.allowedExtension = extension;
    request.formatName = job->jobDisplayName().value_or("");
    if (informative && !informative->empty())
        request.message = *informative;
    DocumentFileDialogs::runExportPanel(sheet(), request, std::move(completion));
}

// The completion gets an error to show, if there is one, and whether the export may go on. No
// error together with false means that the user dismissed the panel.
void ExportSheet::bringUpSaveSheetForJobsIfNecessaryWithCompletionBlock(LocationCheckCompletion completion)
{
    const auto jobs = m_jobListView->currentJobs();
    const auto weak = weakSelf();
    // A single job outside batch mode gets the panel even if it already has a location, which then
    // only fills in the panel's folder and name.
    if (jobs.size() == 1 && m_exportMode != MNExportController::kModeBatch) {
        const JobPointer job = jobs.front();
        bringUpSaveSheetForJobWithInformativeStringWithCompletionHandler(
            job, std::nullopt, [job, completion](const std::optional<std::string>& path) {
                if (!path) {
                    completion(std::nullopt, false);
                    return;
                }
                // The panel's answer is handled once the panel has gone.
                QTimer::singleShot(0, qApp, [job, completion, path] {
                    job->setUrlToFinallySaveTo(path);
                    completion(std::nullopt, job->urlToFinallySaveTo().has_value());
                });
            });
        return;
    }
    // A missing location ends the check at once, while unwriteable ones are collected. Say A can't
    // be written and B and C share a path: the loop stops at B, the panel asks for A's new
    // location, and the next pass reports the duplicate.
    std::vector<JobPointer> reselect;
    for (const auto& job : jobs) {
        if (!job->urlToFinallySaveTo()) {
            completion(locationError("_ExportSheet_BatchExport_URLsMissingError"), false);
            return;
        }
        if (!job->checkIfURLToFinallySaveToIsWriteable()) {
            reselect.push_back(job);
            continue;
        }
        if (job->urlToFinallySaveToIsDuplicateInAllJobs(jobs)) {
            // A location still to be chosen comes first; the check then runs again.
            if (!reselect.empty())
                break;
            completion(locationError("_ExportSheet_BatchExport_URLsDuplicateError"), false);
            return;
        }
    }
    if (reselect.empty()) {
        completion(std::nullopt, true);
        return;
    }
    // One job is asked about per pass; further unwriteable ones come up when the check runs again.
    const JobPointer job = reselect.front();
    std::string informative = localized("_ExportSheet_BatchExport_NeedToReSelectURL");
    if (const auto at = informative.find("%@"); at != std::string::npos)
        informative.replace(at, 2, job->jobDisplayName().value_or(""));
    bringUpSaveSheetForJobWithInformativeStringWithCompletionHandler(
        job, informative, [weak, job, completion](const std::optional<std::string>& path) {
            if (!path) {
                completion(std::nullopt, false);
                return;
            }
            // The panel's answer may arrive after the sheet has gone. In that case the job stays
            // unchanged and the completion isn't called.
            QTimer::singleShot(0, qApp, [weak, job, completion, path] {
                auto sheet = weak.lock();
                if (!sheet)
                    return;
                job->setUrlToFinallySaveTo(path);
                // The whole check runs again because the new location may itself be unwriteable or
                // clash with another job's.
                sheet->bringUpSaveSheetForJobsIfNecessaryWithCompletionBlock(completion);
            });
        });
}

void ExportSheet::setFolderOpenerForTesting(FolderOpener opener)
{
    folderOpenerForTesting() = std::move(opener);
}

// Files "/out/a.png", "/out/b.png" and "/tmp/c.png" open "/out" and then "/tmp"; an empty list
// opens nothing.
void ExportSheet::revealPathsInFileManager(const std::vector<std::string>& paths)
{
    // Each containing folder once, in the order the files were written.
    std::vector<QString> folders;
    for (const auto& path : paths) {
        const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const QString& folder : folders) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (folderOpenerForTesting())
            folderOpenerForTesting()(url.toString().toStdString());
        else
            QDesktopServices::openUrl(url);
    }
}
