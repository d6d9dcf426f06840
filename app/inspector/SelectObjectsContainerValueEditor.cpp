#include "app/inspector/SelectObjectsContainerValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/SelectObjectsContainerWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <QLabel>
#include <QPushButton>

namespace {

std::string coreString(const std::string& key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

} // namespace

std::shared_ptr<MNDocument> SelectObjectsContainerValueEditor::document() const
{
    return std::dynamic_pointer_cast<MNDocument>(PropertyDescription::value(valueDescription(), "Document").asObject());
}

std::shared_ptr<MNObjectsContainer> SelectObjectsContainerValueEditor::objectsContainer() const
{
    return std::dynamic_pointer_cast<MNObjectsContainer>(targetValue().asObject());
}

void SelectObjectsContainerValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_objectNameLabel = new QLabel(this);
    m_objectNameLabel->setObjectName("ObjectName");
    m_objectNameLabel->setFont(PropertyEditorAppearance::systemFontOfSize(13));
    m_objectNameLabel->setAlignment(Qt::AlignCenter);
    m_objectNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_objectNameLabel->setTextFormat(Qt::PlainText);
    m_objectNameLabel->show();
    m_selectButton = new QPushButton(QString::fromStdString(coreString("_SelectObjectsContainerValueEditor_SelectObject")), this);
    m_selectButton->setObjectName("SelectButton");
    QObject::connect(m_selectButton, &QPushButton::clicked, this, [this] { selectButtonClicked(); });
    m_selectButton->show();
    valueInTargetDidChange();
}

void SelectObjectsContainerValueEditor::updateNameLabel()
{
    if (!m_objectNameLabel)
        return;
    const QFontMetrics metrics(m_objectNameLabel->font());
    m_objectNameLabel->setText(metrics.elidedText(m_objectName, Qt::ElideMiddle, std::max(0, m_objectNameLabel->width())));
    m_objectNameLabel->setToolTip(m_objectName);
}

void SelectObjectsContainerValueEditor::valueInTargetDidChange()
{
    const auto container = objectsContainer();
    m_objectName = container
                       ? QString::fromStdString(container->userReadableTitleOrPlaceholderInDocument(document().get()))
                       : QString::fromStdString(coreString("_SelectObjectsContainerValueEditor_NoObjectsContainerSelected"));
    updateNameLabel();
}

void SelectObjectsContainerValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_objectNameLabel || !m_selectButton)
        return;
    const double w = width(), h = height();
    const double t = double(valueColumnStartForWidth(w));
    m_objectNameLabel->setGeometry(widgetRectForFrame(platform::Rect(t, h - 18, std::max(0.0, w - 4 - t), 18)));
    m_selectButton->setGeometry(widgetRectForFrame(platform::Rect(t, 0, std::max(0.0, w - t), 24)));
    updateNameLabel();
}

std::shared_ptr<SelectObjectsContainerWidget> SelectObjectsContainerValueEditor::selectButtonClicked()
{
    const auto doc = document();
    if (!doc || !m_selectButton)
        return nullptr;
    SelectObjectsContainerWidget::ObjectsContainerList all(doc->objectsContainers().begin(), doc->objectsContainers().end());
    SelectObjectsContainerWidget::ObjectsContainerList current;
    if (auto container = objectsContainer())
        current.push_back(container);
    auto widget = std::make_shared<SelectObjectsContainerWidget>();
    widget->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        all, current, doc, false, PropertyDescription::boolean(valueDescription(), "SupportsNoneOption"));
    QPointer<SelectObjectsContainerValueEditor> self(this);
    widget->setDidChangeSelectionAction([self](SelectObjectsContainerWidget& chooser) {
        if (self)
            self->selectObjectsContainerWidgetDidChange(chooser);
    });
    widget->showAttachedToViewWithSizeAndPreferredEdge(m_selectButton, QSize(), BaseFloatingWidget::MinXEdge);
    return widget;
}

void SelectObjectsContainerValueEditor::selectObjectsContainerWidgetDidChange(SelectObjectsContainerWidget& widget)
{
    const auto selected = widget.selectedObjectsContainers();
    const platform::Value value =
        selected.empty() ? platform::Value() : platform::Value(std::static_pointer_cast<platform::Object>(selected.front()));
    // The chosen canvas is this object's own reference: not handed on, nobody else told.
    writeValueAndCompleteCommonEditingSteps(value, std::nullopt, false, false);
}

void SelectObjectsContainerValueEditor::setEnable(bool enabled)
{
    if (m_selectButton)
        m_selectButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void SelectObjectsContainerValueEditor::teardown()
{
    if (m_selectButton)
        QObject::disconnect(m_selectButton, nullptr, this, nullptr);
    m_selectButton = nullptr;
    m_objectNameLabel = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
