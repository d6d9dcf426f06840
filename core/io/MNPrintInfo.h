#pragma once

// What one print knows about its paper and its options: the paper size and the part of it the
// printer can reach (points, y up, origin at the paper's lower-left corner), the scaling factor
// and the settings dictionary that holds the document's own print options under the "mondrel…"
// keys. The settings dictionary is the one the document archives, so the options of the last
// print come back with the file.
//
// The options come from documents, that is from outside: reading them clamps every number to a
// range that lays out a sane page (see MNPrintOptions::fromSettings).

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kMNPrintCutMarksKey = "mondrelPrintCutMarks";
inline constexpr const char* kMNPrintCanvasBorderKey = "mondrelPrintCanvasBorder";
inline constexpr const char* kMNPrintBackgroundObjectsKey = "mondrelPrintBackgroundObjects";
inline constexpr const char* kMNRasterDPIKey = "mondrelRasterDPI";
inline constexpr const char* kMNColumnsPerPageKey = "mondrelColumnsPerPage";
inline constexpr const char* kMNRowsPerPageKey = "mondrelRowsPerPage";
inline constexpr const char* kMNCopiesPerObjectContainerKey = "mondrelCopiesPerObjectContainer";
inline constexpr const char* kMNMarginsFactorKey = "mondrelMarginsFactor";
inline constexpr const char* kMNObjectContainerIdentifiersToPrintKey = "mondrelObjectContainerIdentifiersToPrint";

struct MNPrintInfo {
    platform::Size paperSize;
    platform::Rect imageablePageBounds;
    double scalingFactor = 1.0;
    platform::ValueDictionary printSettings;
};

// The options as the print view uses them, each within its range.
struct MNPrintOptions {
    static constexpr std::int64_t kMinimumCount = 1;
    static constexpr std::int64_t kMaximumCount = 100;
    static constexpr float kMinimumDPI = 1.0f;
    static constexpr float kMaximumDPI = 2400.0f;
    static constexpr float kDefaultDPI = 300.0f;
    static constexpr double kMaximumMarginsFactor = 0.9;

    std::optional<std::vector<std::string>> objectContainerIdentifiersToPrint;
    bool printCutMarks = false;
    bool printCanvasBorder = false;
    bool printBackgroundObjects = true;
    float dpi = kDefaultDPI;
    std::int64_t columnsPerPage = 1;
    std::int64_t rowsPerPage = 1;
    std::int64_t copiesPerObjectContainer = 1;
    double marginsFactor = 0;

    // Reads the settings over `previous`: the three switches read NO and the margins 0 when
    // absent; columns, rows and copies change only when present and are brought into 1…100;
    // a missing resolution, or one outside 1…2400 dots per inch, reads 300 (a resolution of 0
    // would render raster content at scale 0); margins are clamped into 0…0.9; an identifier
    // list that is not a list of strings reads as none.
    static MNPrintOptions fromSettings(const platform::ValueDictionary& settings, const MNPrintOptions& previous);

    // The settings of a document that never printed: 300 dpi, one column, one row, one copy, no
    // margins, background objects printed, no decorations, no canvases chosen.
    static platform::ValueDictionary initialSettings();
    // The settings with every option key that is missing taken from initialSettings().
    static platform::ValueDictionary settingsWithMissingOptionsSeeded(platform::ValueDictionary settings);
};
