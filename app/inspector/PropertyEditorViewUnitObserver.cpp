/*
 * Forwards a unit change to the view, and does nothing once the view has been destroyed.
 */
#include "app/inspector/PropertyEditorViewUnitObserver.h"

#include "app/inspector/PropertyEditorView.h"

PropertyEditorViewUnitObserver::PropertyEditorViewUnitObserver(PropertyEditorView* view) : m_view(view) {}

void PropertyEditorViewUnitObserver::measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager& manager)
{
    if (m_view)
        m_view->measurementUnitManagerDidChangeMeasurementUnit(manager);
}
