/*
 * Hosts a layers tree that a registered factory builds, and holds the objects on offer and the
 * current pick for it. The factory is shared by all choosers and has to be set before the content
 * view is created; otherwise the view stays empty.
 */
#include "app/inspector/SelectObjectWidget.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

SelectObjectWidget::LayersViewFactory& layersViewFactory()
{
    // A function-local static is built on first use, so a factory can be registered at any point
    // of start-up.
    static SelectObjectWidget::LayersViewFactory factory;
    return factory;
}

} // namespace

SelectObjectWidget::SelectObjectWidget() = default;

SelectObjectWidget::~SelectObjectWidget() = default;

void SelectObjectWidget::initWithObjectsToSelectInDocument(const ObjectSet& objectsToSelect, const std::shared_ptr<MNDocument>& document)
{
    m_objectsToSelect = objectsToSelect;
    m_document = document;
}

void SelectObjectWidget::setLayersViewFactory(LayersViewFactory factory)
{
    layersViewFactory() = std::move(factory);
}

bool SelectObjectWidget::hasLayersViewFactory()
{
    return static_cast<bool>(layersViewFactory());
}

QWidget* SelectObjectWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("SelectObjectWidget");
    content->resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const auto& factory = layersViewFactory())
        m_layersContentContainerView = factory(*this, content);
    if (m_layersContentContainerView)
        layout->addWidget(m_layersContentContainerView);
    return content;
}

// Releases the candidates and the pick, so selectedObject has to be read before this runs. The
// document reference is kept.
void SelectObjectWidget::widgetDidClose()
{
    BaseFloatingWidget::widgetDidClose();
    m_objectsToSelect.clear();
    m_selectedObject.reset();
}
