#pragma once

// A job delegate that hands each report to a function, for widgets: a job owns its delegates,
// while a widget belongs to Qt, so the widget keeps a relay and cuts it loose (forget) when it
// stops showing the job or goes away. A forgotten relay reports nothing, even while the job still
// holds it.

#include "core/io/MNBaseExportControllerJob.h"
#include "core/io/MNBaseExportControllerJobDelegate.h"

#include <functional>
#include <memory>

class ExportSheetJobDelegateRelay : public MNBaseExportControllerJobDelegate,
                                    public std::enable_shared_from_this<ExportSheetJobDelegateRelay> {
public:
    enum class Change { Compositor, CompressionOnly, URLs, FinishedExecution };
    using Handler = std::function<void(MNBaseExportControllerJob& job, Change change)>;

    explicit ExportSheetJobDelegateRelay(Handler handler) : m_handler(std::move(handler)) {}

    // Becomes a delegate of the job (after leaving the previous one).
    void attachToJob(const std::shared_ptr<MNBaseExportControllerJob>& job)
    {
        detach();
        m_job = job;
        if (job)
            job->addDelegate(shared_from_this());
    }
    void detach()
    {
        if (auto job = m_job.lock())
            job->removeDelegate(shared_from_this());
        m_job.reset();
    }
    // Detaches and reports nothing from now on.
    void forget()
    {
        detach();
        m_handler = nullptr;
    }

    void exportControllerJobDidChangePropertiesAffectingCompositor(MNBaseExportControllerJob& job) override
    {
        report(job, Change::Compositor);
    }
    void exportControllerJobDidChangePropertiesAffectingOnlyCompressionAfterCompositorIsDone(
        MNBaseExportControllerJob& job) override
    {
        report(job, Change::CompressionOnly);
    }
    void exportControllerJobDidChangePropertiesAffectingURLs(MNBaseExportControllerJob& job) override
    {
        report(job, Change::URLs);
    }
    void exportControllerHasFinishedExecution(MNBaseExportControllerJob& job) override
    {
        report(job, Change::FinishedExecution);
    }

private:
    void report(MNBaseExportControllerJob& job, Change change)
    {
        // A copy: the handler may forget this relay while it runs.
        if (auto handler = m_handler)
            handler(job, change);
    }

    Handler m_handler;
    std::weak_ptr<MNBaseExportControllerJob> m_job;
};
