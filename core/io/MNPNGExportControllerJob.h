#pragma once

// Exports one canvas as a PNG file. The file's resolution tag always says 72 dpi, whatever
// the job's dpi: the dpi only sets how many pixels are written.

#include "core/io/MNBitmapExportControllerJob.h"

class MNPNGExportControllerJob : public MNBitmapExportControllerJob {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNPNGExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "png"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;
    bool usesDPI() const override { return true; }
    bool usesCompression() const override { return false; }

protected:
    platform::Result<std::vector<std::uint8_t>> encodeImage(const platform::Image& image) const override;
};
