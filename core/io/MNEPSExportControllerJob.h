#pragma once

// Exports one canvas (the first chosen, else the primary one) as an EPS file of the canvas
// times the zoom, in points. Blend modes are kept. The compositor is made and rendered on the
// controller's thread; the page is drawn, the file written and the completion handler called
// on the main thread, exactly once.

#include "core/io/MNVectorExportControllerJob.h"

class MNEPSExportControllerJob : public MNVectorExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNEPSExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "eps"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;

    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;
};
