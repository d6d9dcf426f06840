#pragma once

// Exports one canvas as a folder of PNG files, one per visible plane in z order, each the size
// of the whole canvas at the zoom with the plane drawn in its place on a transparent ground,
// so that stacking the files in name order gives the picture back. A background colour comes
// first as a file of its own. Files are named "Layer 0001.png" (the background) and
// "Layer 0002 (Star).png" after the plane's object; the result is the folder itself.

#include "core/io/MNLayeredExportControllerJob.h"

class MNBaseObject;

class MNPNGLayersExportControllerJob : public MNLayeredExportControllerJob {
public:
    // Longest object name (in bytes) put into a file name, so that names stay within the file
    // system's 255 bytes.
    static constexpr std::size_t kMaximumNameBytesInFileName = 200;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNPNGLayersExportControllerJob> create();

    // A folder: no extension.
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;

    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;

    // "Layer 0002 (A B C)" (without ".png") for the number and the object named "A/B:C": the user
    // name, else the kind of object; "/", ":" and control characters become spaces, so the name
    // is one file name and never a path.
    static std::string fileNameForLayerNumberAndObject(std::int64_t number, const std::shared_ptr<MNBaseObject>& object);
    // Encodes the picture (72 dpi) and writes folder/name.png; the encoder's or the file
    // system's error.
    static std::optional<platform::Error> savePlatformImageToFolderWithName(const platform::Image& image, const std::string& folder,
                                                                           const std::string& name);
};
