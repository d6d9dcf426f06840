#pragma once

// Stands for a property editor view among the delegates of its measurement unit manager: the
// manager keeps its delegates alive, and a widget is owned by its parent, so the manager holds
// this forwarder, which holds the view weakly.

#include "core/model/MNMeasurementUnitManagerDelegate.h"

#include <QPointer>

class PropertyEditorView;

class PropertyEditorViewUnitObserver : public MNMeasurementUnitManagerDelegate {
public:
    explicit PropertyEditorViewUnitObserver(PropertyEditorView* view);
    void measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager) override;

private:
    QPointer<PropertyEditorView> m_view;
};
