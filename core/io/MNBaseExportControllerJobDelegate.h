#pragma once

// What an export job tells the objects that show or preview it. Every message is optional;
// messages arrive on the thread of the setter that caused them (the main thread).

class MNBaseExportControllerJob;

class MNBaseExportControllerJobDelegate {
public:
    virtual ~MNBaseExportControllerJobDelegate() = default;

    // A setting changed that changes the rendered result (the preview must render again).
    virtual void exportControllerJobDidChangePropertiesAffectingCompositor(MNBaseExportControllerJob& job) {}
    // Offered for settings that only change the encoding of an already rendered image.
    virtual void exportControllerJobDidChangePropertiesAffectingOnlyCompressionAfterCompositorIsDone(
        MNBaseExportControllerJob& job)
    {
    }
    // The final location was set.
    virtual void exportControllerJobDidChangePropertiesAffectingURLs(MNBaseExportControllerJob& job) {}
    // Offered for the end of an execution.
    virtual void exportControllerHasFinishedExecution(MNBaseExportControllerJob& job) {}
};
