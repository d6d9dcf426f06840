/*
 * Converts canvas lengths to and from the document's display unit by multiplying with factors from
 * a fixed table, and takes fraction digits and names from the same table. The static functions are
 * given a unit number, while the instance versions ask the document for its unit on each call, so
 * only the number formatter is cached. A change of the document's unit drops that formatter, is
 * announced to the manager's own observers and then reaches the delegates. An instance must
 * already be owned by a shared_ptr when it is given its document.
 */
#include "core/model/MNMeasurementUnitManager.h"

#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManagerDelegate.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct UnitRow {
    double toUnit;
    double toCanvas;
    std::int64_t fractionDigits;
    const char* nameKey;
    const char* abbreviationKey;
};

// The factors are multiplied in, never divided, so conversions match to the last bit.
constexpr UnitRow kUnits[] = {
    {1, 1, 2, "_MeasurementUnit_Pixels", "_MeasurementUnit_Pixels_Abbreviation"},
    {0.08333333333333333, 12, 2, "_MeasurementUnit_Picas", "_MeasurementUnit_Picas_Abbreviation"},
    {0.013888888888888888, 72, 3, "_MeasurementUnit_Inches", "_MeasurementUnit_Inches_Abbreviation"},
    {0.35277777777777775, 2.834645669291339, 1, "_MeasurementUnit_Millimeters", "_MeasurementUnit_Millimeters_Abbreviation"},
    {0.035277777777777776, 28.346456692913385, 2, "_MeasurementUnit_Centimeters", "_MeasurementUnit_Centimeters_Abbreviation"},
    {1, 1, 2, "_MeasurementUnit_Points", "_MeasurementUnit_Points_Abbreviation"},
};

const UnitRow* rowFor(std::int32_t unit)
{
    // Negative numbers compare as large unsigned values: no row.
    const auto index = static_cast<std::uint32_t>(unit);
    return index < std::size(kUnits) ? &kUnits[index] : nullptr;
}

std::optional<std::string> localized(const char* key)
{
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key);
    // Without the bundle the key itself is returned, so a known unit still has some text.
    return std::string(key);
}

} // namespace

// --- Number formatter ---

std::string MNMeasurementUnitManager::NumberFormatter::stringFromNumber(double value) const
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+∞" : "-∞";
    // With at most 15 fraction digits even the largest double, 309 integer digits long, fits the
    // buffer with its sign and point.
    const int digits = std::clamp(maximumFractionDigits, 0, 15);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string text = buffer;
    // Zeros are stripped only behind a point: "2.50" becomes "2.5" and "3.00" becomes "3", but
    // "100" printed with no fraction digits must stay whole.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A tiny negative value such as -0.001 prints as "-0.00" with two digits and is stripped to
    // "-0".
    if (text == "-0")
        text = "0";
    // At least the minimum number of integer digits.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t dot = text.find('.');
    const std::size_t integerDigits = (dot == std::string::npos ? text.size() : dot) - start;
    // Zeros go in behind the sign, so -5 with a minimum of 3 becomes "-005". A negative minimum
    // counts as 0, since converted to unsigned it would be huge.
    if (integerDigits < static_cast<std::size_t>(std::max(minimumIntegerDigits, 0)))
        text.insert(start, static_cast<std::size_t>(minimumIntegerDigits) - integerDigits, '0');
    return text;
}

std::optional<double> MNMeasurementUnitManager::NumberFormatter::numberFromString(std::string_view text) const
{
    // strtod needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The whole text must be a number: empty text and "12 pt" give nullopt. Leading white space is
    // accepted, trailing white space is not.
    if (end == copy.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

// --- Manager ---

const platform::ClassInfo& MNMeasurementUnitManager::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNMeasurementUnitManager>("MNMeasurementUnitManager", platform::Object::classInfo())
            .property("measurementUnit", &MNMeasurementUnitManager::measurementUnit)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNMeasurementUnitManager)

std::shared_ptr<MNMeasurementUnitManager> MNMeasurementUnitManager::create(const std::shared_ptr<MNDocument>& document)
{
    auto manager = std::make_shared<MNMeasurementUnitManager>();
    // Runs after make_shared because it calls shared_from_this(), which throws while no shared_ptr
    // owns the object.
    manager->initWithDocument(document);
    return manager;
}

MNMeasurementUnitManager::~MNMeasurementUnitManager()
{
    // After an earlier teardown m_document is null, so the observer is not removed twice.
    MNMeasurementUnitManager::teardown();
}

void MNMeasurementUnitManager::initWithDocument(const std::shared_ptr<MNDocument>& document)
{
    m_document = document;
    m_delegates.clear();
    // Without a document nothing is observed and the unit reads as 0.
    if (!m_document)
        return;
    // The manager holds the document strongly, so the callback registered there captures it
    // weakly; a strong capture would let the two keep each other alive.
    std::weak_ptr<MNMeasurementUnitManager> weak =
        std::static_pointer_cast<MNMeasurementUnitManager>(shared_from_this());
    m_observation = m_document->addObserver(weak, "measurementUnit", platform::ObservingOptions::None,
                                            [weak](const platform::ObservedChange&) {
                                                if (auto manager = weak.lock())
                                                    manager->documentMeasurementUnitDidChange();
                                            });
}

void MNMeasurementUnitManager::teardown()
{
    // The observer is removed while the document is still held, since the token is handed back to
    // that document.
    if (m_document) {
        m_document->removeObserver(m_observation);
        m_observation = {};
    }
    m_document.reset();
    m_delegates.clear();
    m_cachedNumberFormatter.reset();
    platform::Object::teardown();
}

void MNMeasurementUnitManager::documentMeasurementUnitDidChange()
{
    // The formatter goes first, so that anyone who asks for one during the announcement or a
    // delegate call gets the new unit's digits.
    invalidateCachedNumberFormatter();
    {
        // The braces end the announcement before the first delegate is called.
        platform::ChangeAnnouncement announce(this, "measurementUnit");
    }
    // Iterates over a copy, so a delegate may add or remove delegates during its call. One removed
    // meanwhile is still told this time.
    for (const auto& delegate : std::vector(m_delegates))
        delegate->measurementUnitManagerDidChangeMeasurementUnit(*this);
}

void MNMeasurementUnitManager::addDelegate(const std::shared_ptr<MNMeasurementUnitManagerDelegate>& delegate)
{
    // Null and already listed delegates are ignored, so each is told once per change.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNMeasurementUnitManager::removeDelegate(const std::shared_ptr<MNMeasurementUnitManagerDelegate>& delegate)
{
    std::erase(m_delegates, delegate);
}

std::int32_t MNMeasurementUnitManager::measurementUnit() const
{
    return m_document ? m_document->measurementUnit() : 0;
}

double MNMeasurementUnitManager::convertFromCanvasToMeasurementUnitWithMeasurementUnit(double value, std::int32_t unit)
{
    const UnitRow* row = rowFor(unit);
    // Unit 2 turns 144 points into 2 inches; a number without a row returns the value unchanged.
    return row ? value * row->toUnit : value;
}

double MNMeasurementUnitManager::convertToCanvasFromMeasurementUnitWithMeasurementUnit(double value, std::int32_t unit)
{
    const UnitRow* row = rowFor(unit);
    return row ? value * row->toCanvas : value;
}

std::int64_t MNMeasurementUnitManager::maximumFractionDigitsForMeasurementUnit(std::int32_t unit)
{
    const UnitRow* row = rowFor(unit);
    return row ? row->fractionDigits : 2;
}

double MNMeasurementUnitManager::convertFromCanvasToMeasurementUnit(double value) const
{
    return convertFromCanvasToMeasurementUnitWithMeasurementUnit(value, measurementUnit());
}

double MNMeasurementUnitManager::convertToCanvasFromMeasurementUnit(double value) const
{
    return convertToCanvasFromMeasurementUnitWithMeasurementUnit(value, measurementUnit());
}

platform::Point MNMeasurementUnitManager::convertPositionFromCanvasToMeasurementUnit(platform::Point p) const
{
    return {convertFromCanvasToMeasurementUnit(p.x), convertFromCanvasToMeasurementUnit(p.y)};
}

platform::Point MNMeasurementUnitManager::convertPositionToCanvasFromMeasurementUnit(platform::Point p) const
{
    return {convertToCanvasFromMeasurementUnit(p.x), convertToCanvasFromMeasurementUnit(p.y)};
}

platform::Point MNMeasurementUnitManager::convertScaleFromCanvasToMeasurementUnit(platform::Point s) const
{
    // A scale is treated like a position, each component multiplied by the unit's factor.
    return convertPositionFromCanvasToMeasurementUnit(s);
}

platform::Point MNMeasurementUnitManager::convertScaleToCanvasFromMeasurementUnit(platform::Point s) const
{
    return convertPositionToCanvasFromMeasurementUnit(s);
}

std::int64_t MNMeasurementUnitManager::maximumFractionDigits() const
{
    return maximumFractionDigitsForMeasurementUnit(measurementUnit());
}

std::optional<std::string> MNMeasurementUnitManager::abbreviationForMeasurementUnit() const
{
    return abbreviationForMeasurementUnit(measurementUnit());
}

const MNMeasurementUnitManager::NumberFormatter& MNMeasurementUnitManager::numberFormatterForMeasurementUnit()
{
    // The returned reference points into the cache, so it must not be kept across a unit change or
    // teardown. For millimetres the formatter has one fraction digit and writes 12.34 as "12.3".
    if (!m_cachedNumberFormatter) {
        NumberFormatter formatter;
        formatter.maximumFractionDigits = static_cast<int>(maximumFractionDigits());
        formatter.minimumIntegerDigits = 1;
        m_cachedNumberFormatter = formatter;
    }
    return *m_cachedNumberFormatter;
}

platform::ValueArray MNMeasurementUnitManager::allAvailableMeasurementUnitEnumsAsNumbers()
{
    platform::ValueArray units;
    // The upper bound is the last row of kUnits, so a new row needs a new bound here.
    for (std::int32_t unit = 0; unit <= 5; ++unit)
        units.emplace_back(unit);
    return units;
}

std::optional<std::string> MNMeasurementUnitManager::localizedNameForMeasurementUnit(std::int32_t unit)
{
    const UnitRow* row = rowFor(unit);
    // Only a number without a row gives nullopt here; a missing bundle gives the key.
    return row ? localized(row->nameKey) : std::nullopt;
}

std::optional<std::string> MNMeasurementUnitManager::abbreviationForMeasurementUnit(std::int32_t unit)
{
    const UnitRow* row = rowFor(unit);
    return row ? localized(row->abbreviationKey) : std::nullopt;
}
