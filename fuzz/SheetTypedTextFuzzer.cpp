// Feeds bytes, as text a person could type or paste, to the canvas size sheet's and the line
// dash sheet's readers: two sides in each unit, and a dash value. Whatever comes in, a size is
// either refused or lies within the limits, and a dash value lies within 1 ... 10,000.
//
//   build-fuzz/fuzz/fuzz_sheet_typed_text -max_total_time=300 corpus/ tests/fixtures/typed-text/seeds

#include "app/sheets/EditCanvasSheetSizeRules.h"
#include "app/sheets/EditLineDashSheetValueRules.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const std::string_view width = text.substr(0, split);
    const std::string_view height = split == std::string_view::npos ? text : text.substr(split + 1);

    const double dash = EditLineDashSheetValueRules::dashValueForTypedText(text);
    if (!(dash >= EditLineDashSheetValueRules::kSmallestValue && dash <= EditLineDashSheetValueRules::kLargestValue))
        std::abort();

    static const auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    static const auto manager = MNMeasurementUnitManager::create(document);
    for (std::int32_t unit = 0; unit <= 6; ++unit) {
        document->setMeasurementUnit(unit);
        const auto typed = EditCanvasSheetSizeRules::sizeForTypedTexts(width, height, *manager);
        if (typed && !(typed->width > EditCanvasSheetSizeRules::kSideMustExceed &&
                       typed->width < EditCanvasSheetSizeRules::kSideMustStayBelow &&
                       typed->height > EditCanvasSheetSizeRules::kSideMustExceed &&
                       typed->height < EditCanvasSheetSizeRules::kSideMustStayBelow))
            std::abort();
    }
    return 0;
}
