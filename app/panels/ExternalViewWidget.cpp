#include "app/panels/ExternalViewWidget.h"

ExternalViewWidget::~ExternalViewWidget()
{
    // Out of the frame before the frame goes, so the client's view survives it.
    if (m_externalView) {
        m_externalView->hide();
        m_externalView->setParent(nullptr);
    }
}

std::shared_ptr<ExternalViewWidget> ExternalViewWidget::create(QWidget* contentView)
{
    auto widget = std::make_shared<ExternalViewWidget>();
    widget->initWithContentView(contentView);
    return widget;
}

void ExternalViewWidget::initWithContentView(QWidget* contentView)
{
    m_externalView = contentView;
    setContentView(contentView);
}
