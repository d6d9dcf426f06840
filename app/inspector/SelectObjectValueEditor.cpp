#include "app/inspector/SelectObjectValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/SelectObjectWidget.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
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

std::shared_ptr<MNDocument> SelectObjectValueEditor::document() const
{
    return std::dynamic_pointer_cast<MNDocument>(PropertyDescription::value(valueDescription(), "Document").asObject());
}

std::shared_ptr<MNBaseObject> SelectObjectValueEditor::object() const
{
    return std::dynamic_pointer_cast<MNBaseObject>(targetValue().asObject());
}

void SelectObjectValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_objectNameLabel = new QLabel(this);
    m_objectNameLabel->setObjectName("ObjectName");
    m_objectNameLabel->setFont(PropertyEditorAppearance::systemFontOfSize(13));
    m_objectNameLabel->setAlignment(Qt::AlignCenter);
    m_objectNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_objectNameLabel->setTextFormat(Qt::PlainText);
    m_objectNameLabel->show();
    m_selectButton = new QPushButton(QString::fromStdString(coreString("_SelectObjectValueEditor_SelectObject")), this);
    m_selectButton->setObjectName("SelectButton");
    QObject::connect(m_selectButton, &QPushButton::clicked, this, [this] { selectButtonClicked(); });
    m_selectButton->show();
    valueInTargetDidChange();
}

void SelectObjectValueEditor::updateNameLabel()
{
    if (!m_objectNameLabel)
        return;
    const QFontMetrics metrics(m_objectNameLabel->font());
    m_objectNameLabel->setText(metrics.elidedText(m_objectName, Qt::ElideMiddle, std::max(0, m_objectNameLabel->width())));
    m_objectNameLabel->setToolTip(m_objectName);
}

void SelectObjectValueEditor::valueInTargetDidChange()
{
    const auto chosen = object();
    if (!chosen)
        m_objectName = QString::fromStdString(coreString("_SelectObjectValueEditor_NoObjectSelected"));
    else if (chosen->userName() && !chosen->userName()->empty())
        m_objectName = QString::fromStdString(*chosen->userName());
    else
        m_objectName = QString::fromStdString(chosen->displayName());
    updateNameLabel();
}

void SelectObjectValueEditor::layoutContent()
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

std::shared_ptr<SelectObjectWidget> SelectObjectValueEditor::selectButtonClicked()
{
    const auto doc = document();
    if (!doc || !m_selectButton)
        return nullptr;
    SelectObjectWidget::ObjectSet objects;
    if (const auto* list = PropertyDescription::value(valueDescription(), "ObjectsToSelect").asArray())
        for (const auto& entry : *list)
            if (auto candidate = entry.asObject())
                objects.insert(candidate);
    auto widget = std::make_shared<SelectObjectWidget>();
    widget->initWithObjectsToSelectInDocument(objects, doc);
    QPointer<SelectObjectValueEditor> self(this);
    widget->setCommitAction([self](BaseFloatingWidget& chooser) {
        if (self)
            self->selectObjectWidgetDidCommit(static_cast<SelectObjectWidget&>(chooser));
    });
    widget->showAttachedToViewWithSizeAndPreferredEdge(m_selectButton, QSize(), BaseFloatingWidget::MinXEdge);
    return widget;
}

void SelectObjectValueEditor::selectObjectWidgetDidCommit(SelectObjectWidget& widget)
{
    const auto chosen = widget.selectedObject();
    const platform::Value value = chosen ? platform::Value(std::static_pointer_cast<platform::Object>(chosen)) : platform::Value();
    // The chosen object is this object's own reference: not handed on, nobody else told.
    writeValueAndCompleteCommonEditingSteps(value, std::nullopt, false, false);
}

void SelectObjectValueEditor::setEnable(bool enabled)
{
    if (m_selectButton)
        m_selectButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void SelectObjectValueEditor::teardown()
{
    if (m_selectButton)
        QObject::disconnect(m_selectButton, nullptr, this, nullptr);
    m_selectButton = nullptr;
    m_objectNameLabel = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
