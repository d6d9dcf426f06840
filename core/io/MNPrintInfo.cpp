/*
 * Turns a loosely typed settings dictionary into print options and builds the dictionary a fresh
 * document starts from. fromSettings begins with a copy of the previous options and overwrites
 * each field through small lookup helpers, which treat a stored null like a missing key. What an
 * unusable value becomes depends on the option: a fixed fallback, the nearer end of a range, or
 * the previous count.
 */
#include "core/io/MNPrintInfo.h"

#include <algorithm>
#include <cmath>

namespace {

const platform::Value* valueForKey(const platform::ValueDictionary& settings, const char* key)
{
    auto it = settings.find(key);
    return it == settings.end() || it->second.isNull() ? nullptr : &it->second;
}

bool boolForKey(const platform::ValueDictionary& settings, const char* key)
{
    const platform::Value* value = valueForKey(settings, key);
    return value && value->boolValue();
}

std::int64_t countForKey(const platform::ValueDictionary& settings, const char* key, std::int64_t previous)
{
    const platform::Value* value = valueForKey(settings, key);
    if (!value || !value->toInt64())
        return previous;
    // A number outside the range moves to the nearer end: 0 gives 1 and 250 gives 100. The
    // `previous` returned above is passed on as it came, without clamping.
    return std::clamp(*value->toInt64(), MNPrintOptions::kMinimumCount, MNPrintOptions::kMaximumCount);
}

std::optional<std::vector<std::string>> identifiersForKey(const platform::ValueDictionary& settings, const char* key)
{
    const platform::Value* value = valueForKey(settings, key);
    const platform::ValueArray* array = value ? value->asArray() : nullptr;
    if (!array)
        return std::nullopt;
    std::vector<std::string> identifiers;
    identifiers.reserve(array->size());
    for (const platform::Value& element : *array) {
        const std::string* identifier = element.asString();
        // One element that is no string discards the whole list. An empty array still gives a
        // list, only an empty one, which is not the same as none.
        if (!identifier)
            return std::nullopt;
        identifiers.push_back(*identifier);
    }
    return identifiers;
}

} // namespace

MNPrintOptions MNPrintOptions::fromSettings(const platform::ValueDictionary& settings, const MNPrintOptions& previous)
{
    MNPrintOptions options = previous;
    options.objectContainerIdentifiersToPrint = identifiersForKey(settings, kMNObjectContainerIdentifiersToPrintKey);
    options.printCutMarks = boolForKey(settings, kMNPrintCutMarksKey);
    options.printCanvasBorder = boolForKey(settings, kMNPrintCanvasBorderKey);
    // Absent means off here, although the member's default and initialSettings() say on, so an
    // unseeded dictionary turns background objects off.
    options.printBackgroundObjects = boolForKey(settings, kMNPrintBackgroundObjectsKey);

    options.dpi = kDefaultDPI;
    if (const platform::Value* dpi = valueForKey(settings, kMNRasterDPIKey)) {
        const float read = dpi->floatValue();
        // NaN fails both comparisons and so leaves the default in place.
        if (read >= kMinimumDPI && read <= kMaximumDPI)
            options.dpi = read;
    }
    options.columnsPerPage = countForKey(settings, kMNColumnsPerPageKey, previous.columnsPerPage);
    options.rowsPerPage = countForKey(settings, kMNRowsPerPageKey, previous.rowsPerPage);
    options.copiesPerObjectContainer = countForKey(settings, kMNCopiesPerObjectContainerKey, previous.copiesPerObjectContainer);

    options.marginsFactor = 0;
    if (const platform::Value* margins = valueForKey(settings, kMNMarginsFactorKey)) {
        const double read = double(margins->floatValue());
        // std::clamp would hand NaN through, hence the test; 1.5 becomes 0.9 and -0.2 becomes 0.
        if (!std::isnan(read))
            options.marginsFactor = std::clamp(read, 0.0, kMaximumMarginsFactor);
    }
    return options;
}

platform::ValueDictionary MNPrintOptions::initialSettings()
{
    return platform::ValueDictionary{
        {kMNPrintCutMarksKey, platform::Value(false)},
        {kMNPrintCanvasBorderKey, platform::Value(false)},
        {kMNPrintBackgroundObjectsKey, platform::Value(true)},
        {kMNRasterDPIKey, platform::Value(kDefaultDPI)},
        {kMNColumnsPerPageKey, platform::Value(std::int64_t(1))},
        {kMNRowsPerPageKey, platform::Value(std::int64_t(1))},
        {kMNCopiesPerObjectContainerKey, platform::Value(std::int64_t(1))},
        {kMNMarginsFactorKey, platform::Value(0.0f)},
    };
}

platform::ValueDictionary MNPrintOptions::settingsWithMissingOptionsSeeded(platform::ValueDictionary settings)
{
    // Nulls are replaced as well, matching valueForKey; values already set stay.
    for (auto& [key, value] : initialSettings())
        if (auto it = settings.find(key); it == settings.end() || it->second.isNull())
            settings[key] = value;
    return settings;
}
