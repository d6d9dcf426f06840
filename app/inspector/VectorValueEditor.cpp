#include "app/inspector/VectorValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"
#include "core/helpers/HVVectorValue.h"

using platform::Value;

std::shared_ptr<HVVectorValue> VectorValueEditor::makeValue(float x, float y, float z) const
{
    return HVVectorValue::create(x, y, z);
}

void VectorValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    const char* names[] = {"XField", "YField", "ZField"};
    for (int i = 0; i < 3; ++i) {
        auto* field = new PropertyEditorViewTextField(this);
        field->setObjectName(names[i]);
        QObject::connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
        field->show();
        m_fields[std::size_t(i)] = field;
    }
    valueInTargetDidChange();
}

void VectorValueEditor::valueInTargetDidChange()
{
    if (!m_fields[0] || m_controlTextIsChanging)
        return;
    const auto vector = targetValue().objectAs<HVVectorValue>();
    if (!vector)
        return;
    const float components[] = {vector->x(), vector->y(), vector->z()};
    const std::string usage = usageIdentifier();
    for (int i = 0; i < 3; ++i)
        m_fields[std::size_t(i)]->setText(
            QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger(components[i], usage, false)));
}

std::int64_t VectorValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void VectorValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_fields[0])
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    const double column = (w - t) / 3;
    for (int i = 0; i < 3; ++i)
        m_fields[std::size_t(i)]->setGeometry(
            widgetRectForFrame(platform::Rect(t + i * column, height() / 2.0 - 11, column - 4, 22)));
}

void VectorValueEditor::controlTextDidChange()
{
    if (!m_fields[0])
        return;
    const std::string usage = usageIdentifier();
    float components[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto number = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(
            m_fields[std::size_t(i)]->text().toStdString(), usage, false);
        if (!number) {
            beep();
            return;
        }
        components[i] = static_cast<float>(*number);
    }
    const auto newVector = makeValue(components[0], components[1], components[2]);
    const auto old = targetValue().objectAs<HVVectorValue>();
    const auto change = HVVectorValue::create(newVector->x() - (old ? old->x() : 0.0f),
                                              newVector->y() - (old ? old->y() : 0.0f),
                                              newVector->z() - (old ? old->z() : 0.0f));
    m_controlTextIsChanging = true;
    writeValueAndCompleteCommonEditingSteps(Value(newVector), Value(change));
    m_controlTextIsChanging = false;
}

void VectorValueEditor::setEnable(bool enabled)
{
    for (PropertyEditorViewTextField* field : m_fields)
        if (field)
            field->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void VectorValueEditor::teardown()
{
    for (PropertyEditorViewTextField*& field : m_fields) {
        if (field)
            QObject::disconnect(field, nullptr, this, nullptr);
        field = nullptr;
    }
    BaseTextDescriptionValueEditor::teardown();
}
