#pragma once

// Exports canvases as one PDF document, one page per canvas in the order chosen (every canvas
// when none is chosen). Each page is the canvas times the zoom, in points, drawn as vectors;
// plus-lighter planes are drawn as screen. The compositors are made and rendered on the
// controller's thread; the pages are drawn, the file written and the completion handler called
// on the main thread, exactly once.

#include "core/io/MNVectorExportControllerJob.h"

class MNPDFExportControllerJob : public MNVectorExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNPDFExportControllerJob> create();

    bool supportsMultipleObjectsContainerInSingleExportPass() const override { return true; }
    std::optional<std::string> resultPathExtension() const override { return "pdf"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;

    // Base preparation and contents scale, then anti-aliasing underlays on.
    void prepareCompositorForExecution(MNCompositor& compositor) override;
    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;
};
