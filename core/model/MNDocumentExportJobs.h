#pragma once

// The export jobs a document keeps with itself. Their list's class belongs to the export engine,
// which stands above the model: it registers here, when the library loads, how a document makes,
// copies, archives and lets go of a list. Without a registration a document keeps none.

#include <memory>

class MNExportControllerJobContainer;

namespace platform {
class Object;
}

class MNDocumentExportJobs {
public:
    virtual ~MNDocumentExportJobs() = default;

    virtual std::shared_ptr<MNExportControllerJobContainer> makeEmptyJobList() const = 0;
    virtual std::shared_ptr<MNExportControllerJobContainer> copyOfJobList(const MNExportControllerJobContainer& jobs) const = 0;
    // The list as the object the archive and teardown see.
    virtual std::shared_ptr<platform::Object>
    jobListAsObject(const std::shared_ptr<MNExportControllerJobContainer>& jobs) const = 0;
    // The decoded object when it is a job list, otherwise none.
    virtual std::shared_ptr<MNExportControllerJobContainer>
    jobListFromObject(const std::shared_ptr<platform::Object>& object) const = 0;

    static const MNDocumentExportJobs* registered();
    static void setRegistered(const MNDocumentExportJobs* jobs);
};
