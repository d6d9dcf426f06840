/*
 * Puts a layers tree into the object chooser and sends a clicked row back to it. registerClass
 * gives the chooser a factory that builds a container with this view in it and ties the two
 * together; the chooser's objects then become the filter for the tree's rows.
 */
#include "app/panels/SelectObjectWidgetLayersContentView.h"

#include "app/inspector/SelectObjectWidget.h"
#include "app/panels/ContainerView.h"
#include "app/panels/LayersContentViewBaseRowView.h"
#include "core/model/MNBaseObject.h"

void SelectObjectWidgetLayersContentView::registerClass()
{
    if (!isContentViewClassRegistered(kClassName))
        registerContentViewClass(kClassName, [](ContainerView& container) -> BaseContainerContentView* {
            return new SelectObjectWidgetLayersContentView(container);
        });
    SelectObjectWidget::setLayersViewFactory([](SelectObjectWidget& widget, QWidget* parent) -> QWidget* {
        auto* container = new ContainerView(parent);
        container->setObjectName("SelectObjectWidgetContainerView");
        container->resize(SelectObjectWidget::kWidth, SelectObjectWidget::kHeight);
        container->setDocument(widget.document());
        container->setContentViewClassNames({kClassName});
        if (!container->allContentViews().empty())
            if (auto* layers = dynamic_cast<SelectObjectWidgetLayersContentView*>(container->allContentViews().back()))
                layers->setSelectObjectWidget(&widget);
        return container;
    });
}

void SelectObjectWidgetLayersContentView::setSelectObjectWidget(SelectObjectWidget* widget)
{
    m_selectObjectWidget = widget;
    m_objectsToSelect.clear();
    // The set holds bare addresses for comparison and keeps no object alive. It is refilled before
    // the rows are rebuilt, because it is their filter.
    if (widget)
        for (const auto& object : widget->objectsToSelect())
            m_objectsToSelect.insert(object.get());
    rebuildRowsAnimated(false);
}

void SelectObjectWidgetLayersContentView::rowHasBeenClicked(LayersContentViewBaseRowView& row, int, Qt::KeyboardModifiers)
{
    if (!m_selectObjectWidget || row.kind() == LayersRowKind::Canvas)
        return;
    auto object = row.representedBaseObject();
    if (!object)
        return;
    // The choice has to be stored first, since commit takes no argument.
    m_selectObjectWidget->setSelectedObject(object);
    m_selectObjectWidget->commit();
}
