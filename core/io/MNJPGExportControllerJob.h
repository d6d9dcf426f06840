#pragma once

// Exports one canvas as a JPEG file, tagged with the job's dpi truncated to a whole number, at
// the job's compression as the encoder's quality (1 best, 0 smallest).

#include "core/io/MNBitmapExportControllerJob.h"

class MNJPGExportControllerJob : public MNBitmapExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNJPGExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "jpg"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;
    bool usesDPI() const override { return true; }
    bool usesCompression() const override { return true; }

protected:
    platform::Result<std::vector<std::uint8_t>> encodeImage(const platform::Image& image) const override;
};
