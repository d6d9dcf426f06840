#pragma once

// Exports one canvas as a HEIF file at the job's compression as quality. Offered only where an
// HEVC encoder is present.

#include "core/io/MNBitmapExportControllerJob.h"

class MNHEIFExportControllerJob : public MNBitmapExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNHEIFExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "heic"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;
    bool usesDPI() const override { return false; }
    bool usesCompression() const override { return true; }

protected:
    platform::Result<std::vector<std::uint8_t>> encodeImage(const platform::Image& image) const override;
};
