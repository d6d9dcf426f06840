#pragma once

// Exports one canvas (the first chosen, else the primary one) as an SVG 1.1 file: the
// compositor's planes in z order as paths painted by their fills, and as embedded PNGs where a
// plane has no single vector form. The zoom scales the document; the image scale sets the
// resolution of the embedded pictures only. Runs wholly on the controller's thread.

#include "core/io/MNVectorExportControllerJob.h"

class MNSVGExportControllerJob : public MNVectorExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNSVGExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "svg"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;

    // Base preparation and contents scale, then anti-aliasing underlays on.
    void prepareCompositorForExecution(MNCompositor& compositor) override;
    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;
};
