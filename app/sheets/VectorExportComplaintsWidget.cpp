#include "app/sheets/VectorExportComplaintsWidget.h"

#include <QLabel>

void VectorExportComplaintsWidget::initWithObjectsContainerAndActionToRevealObject(
    const std::shared_ptr<MNObjectsContainer>& container, RevealAction reveal)
{
    m_objectsContainer = container;
    m_reveal = std::move(reveal);
}

void VectorExportComplaintsWidget::revealObject(const std::shared_ptr<MNBaseObject>& object) const
{
    if (m_reveal)
        m_reveal(object);
}

QWidget* VectorExportComplaintsWidget::createContentView(QWidget* parent)
{
    auto* label = new QLabel("The vector export check is not available in this version.", parent);
    label->setObjectName("VectorExportComplaintsList");
    label->setWordWrap(true);
    label->setFixedWidth(240);
    return label;
}
