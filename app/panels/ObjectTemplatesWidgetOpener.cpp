/*
 * Registers a handler that turns a click on a styles panel button into a floating widget for the
 * request's filter. The handler checks the filter first, then closes what is open, and builds a
 * new widget only when the button had none.
 */
#include "app/panels/ObjectTemplatesWidgetOpener.h"

#include "app/inspector/ObjectTemplatesWidget.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "core/filters/fills/MNBaseEmbeddedDocumentFilter.h"
#include "core/presets/MNObjectTemplatesManager.h"

#include <QWidget>

void ObjectTemplatesWidgetOpener::registerClass()
{
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget, [](const StylesContentViewFilterSubViewOpenRequest& request) {
            const auto filter = std::dynamic_pointer_cast<MNBaseEmbeddedDocumentFilter>(request.filter);
            // The cast gives null for a missing filter as well as for one of another type, and
            // neither closes an open widget.
            if (!filter)
                return;
            QWidget* button = request.sender.data();
            // A second click on the button that opened the widget only closes it.
            if (BaseFloatingWidget::closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(button))
                return;
            auto widget = std::make_shared<ObjectTemplatesWidget>();
            widget->initWithEmbeddedDocumentFilterAndTemplateType(filter, MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
            widget->setOpenerInformation(button);
            widget->showAttachedToViewWithSizeAndPreferredEdge(button, QSize(), BaseFloatingWidget::MinXEdge);
        });
}
