#pragma once

class MNMeasurementUnitManager;

// Told when the document's display unit changed (rulers, inspector, canvas-size sheet).
class MNMeasurementUnitManagerDelegate {
public:
    virtual ~MNMeasurementUnitManagerDelegate() = default;
    virtual void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager) {}
};
