#pragma once

// The pack as the application downloads it: a zip of the pack folder (its name at the root of
// every entry) and a ".sha256" file beside it with the zip's digest.

#include "platform/foundation/Error.h"

#include <string>

namespace showroompack {

// Zips `packRoot` (".../ShowroomResources_1") into `zipPath` with entries in name order and a
// fixed date, so the same pack gives the same bytes, and writes `zipPath`.sha256.
platform::Result<void> writePackZip(const std::string& packRoot, const std::string& zipPath);

} // namespace showroompack
