// Feeds bytes to the reader of a document's export jobs, with the document reader's handling
// of class names (a job class of a newer build reads as nothing), then uses what was read the
// way the export sheet does: copies, descriptions, editors, canvases and backgrounds, and
// writes it back. Seeds are containers of every job class (tests/fixtures/export/seeds), the
// SVG, layered PSD and PNG-per-layer jobs among them (writer-jobs.archive).
//
//   build-fuzz/fuzz/fuzz_export_job_container -max_total_time=600 corpus/ tests/fixtures/export/seeds

#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::shared_ptr<MNDocument> document = [] {
        auto made = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        made->addNewObjectsContainer();
        return made;
    }();
    const platform::ValueData bytes(data, data + size);
    auto reader = MNDocumentUnarchiver::create();
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNExportControllerJobContainer"}, reader);
    if (!read)
        return 0;
    auto container = read->objectAs<MNExportControllerJobContainer>();
    if (!container)
        return 0;
    auto copy = platform::copyAs<MNExportControllerJobContainer>(container);
    for (const auto& [key, jobs] : copy->modeToJobDictionary()) {
        (void)MNExportControllerJobContainer::modeForKey(key);
        for (const auto& job : jobs) {
            (void)job->infoStringForUserDisplayForDocument(*document);
            (void)job->propertyEditorDictionariesForDocument(*document);
            for (const auto& canvas : job->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true))
                (void)job->platformBackgroundColorToUseWhenExportingObjectsContainer(*canvas);
            (void)job->urlToFinallySaveToIsDuplicateInAllJobs(jobs);
        }
    }
    (void)platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(copy)));
    copy->teardown();
    container->teardown();
    return 0;
}
