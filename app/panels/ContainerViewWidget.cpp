/*
 * Hosts a single panel class in a ContainerView of its own inside a floating widget. create()
 * builds the shared object and runs the init method, which sets the container up and makes it the
 * widget's content; the destructor tears the container down again.
 */
#include "app/panels/ContainerViewWidget.h"

#include "app/panels/ContainerView.h"

ContainerViewWidget::~ContainerViewWidget()
{
    // The QPointer reads null if a parent widget has already deleted the container, and then there
    // is nothing left to tear down.
    ContainerView* container = containerViewForContentViewClass();
    if (!container)
        return;
    container->teardown();
    // Never shown: the container is still outside any frame.
    if (!container->parentWidget())
        delete container;
}

std::shared_ptr<ContainerViewWidget> ContainerViewWidget::create(const std::string& panelClassName,
                                                                 const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                                 platform::Value userData)
{
    auto widget = std::make_shared<ContainerViewWidget>();
    widget->initWithBaseContainerContentViewClassAndDocumentCanvasViewAndUserDataForContainerView(panelClassName, canvasView,
                                                                                                 std::move(userData));
    return widget;
}

void ContainerViewWidget::initWithBaseContainerContentViewClassAndDocumentCanvasViewAndUserDataForContainerView(
    const std::string& panelClassName, const std::shared_ptr<MNDocumentCanvasView>& canvasView, platform::Value userData)
{
    // A second call changes nothing: the first container and its panel class stay.
    if (m_container)
        return;
    m_contentViewClass = panelClassName;
    auto* container = new ContainerView(nullptr);
    container->setGeometry(0, 0, 500, 600);
    container->setBackgroundMode(0);
    container->setUserDataForContentViews(std::move(userData));
    container->setDocumentCanvasView(canvasView);
    m_container = container;
    setContentView(container);
    // Named last, when the canvas view and the user data are already in the container.
    container->setContentViewClassNames({panelClassName});
}

ContainerView* ContainerViewWidget::containerViewForContentViewClass() const
{
    // The cast holds because init stores nothing but a ContainerView in this pointer.
    return static_cast<ContainerView*>(m_container.data());
}
