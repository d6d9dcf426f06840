#pragma once

// Converts numbers between canvas points and the document's display unit, formats them with
// the unit's fraction digits, names the units, and tells its delegates when the document's
// unit changes. Units: 0 pixels, 1 picas, 2 inches, 3 millimetres, 4 centimetres, 5 points;
// any other number converts with factor 1 and has no name.

#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNDocument;
class MNMeasurementUnitManagerDelegate;

class MNMeasurementUnitManager : public platform::Object {
public:
    // Formats numbers with at most maximumFractionDigits fraction digits (trailing zeros
    // dropped) and at least minimumIntegerDigits integer digits.
    struct NumberFormatter {
        int maximumFractionDigits = 2;
        int minimumIntegerDigits = 1;
        std::string stringFromNumber(double value) const;
        std::optional<double> numberFromString(std::string_view text) const;
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // make_shared + initWithDocument().
    static std::shared_ptr<MNMeasurementUnitManager> create(const std::shared_ptr<MNDocument>& document);
    ~MNMeasurementUnitManager() override;
    void initWithDocument(const std::shared_ptr<MNDocument>& document);
    void teardown() override;

    // Retained, listed once.
    void addDelegate(const std::shared_ptr<MNMeasurementUnitManagerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNMeasurementUnitManagerDelegate>& delegate);

    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    std::int32_t measurementUnit() const;

    double convertFromCanvasToMeasurementUnit(double value) const;
    double convertToCanvasFromMeasurementUnit(double value) const;
    double convertLengthFromCanvasToMeasurementUnit(double value) const { return convertFromCanvasToMeasurementUnit(value); }
    double convertLengthToCanvasFromMeasurementUnit(double value) const { return convertToCanvasFromMeasurementUnit(value); }
    platform::Point convertPositionFromCanvasToMeasurementUnit(platform::Point point) const;
    platform::Point convertPositionToCanvasFromMeasurementUnit(platform::Point point) const;
    platform::Point convertScaleFromCanvasToMeasurementUnit(platform::Point scale) const;
    platform::Point convertScaleToCanvasFromMeasurementUnit(platform::Point scale) const;
    std::int64_t maximumFractionDigits() const;
    std::optional<std::string> abbreviationForMeasurementUnit() const;
    // Made on first use, dropped when the unit changes.
    const NumberFormatter& numberFormatterForMeasurementUnit();
    void invalidateCachedNumberFormatter() { m_cachedNumberFormatter.reset(); }
    bool hasCachedNumberFormatter() const { return m_cachedNumberFormatter.has_value(); }

    static double convertFromCanvasToMeasurementUnitWithMeasurementUnit(double value, std::int32_t unit);
    static double convertToCanvasFromMeasurementUnitWithMeasurementUnit(double value, std::int32_t unit);
    static std::int64_t maximumFractionDigitsForMeasurementUnit(std::int32_t unit);
    static platform::ValueArray allAvailableMeasurementUnitEnumsAsNumbers();
    static std::optional<std::string> localizedNameForMeasurementUnit(std::int32_t unit);
    static std::optional<std::string> abbreviationForMeasurementUnit(std::int32_t unit);

private:
    void documentMeasurementUnitDidChange();

    std::shared_ptr<MNDocument> m_document;
    std::vector<std::shared_ptr<MNMeasurementUnitManagerDelegate>> m_delegates;
    std::optional<NumberFormatter> m_cachedNumberFormatter;
    platform::ObservationToken m_observation;
};
