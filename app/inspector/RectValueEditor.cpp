#include "app/inspector/RectValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"

using platform::Value;

void RectValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    const char* names[] = {"XField", "YField", "WidthField", "HeightField"};
    for (int i = 0; i < 4; ++i) {
        auto* field = new PropertyEditorViewTextField(this);
        field->setObjectName(names[i]);
        QObject::connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
        field->show();
        m_fields[std::size_t(i)] = field;
    }
    valueInTargetDidChange();
}

void RectValueEditor::valueInTargetDidChange()
{
    if (!m_fields[0] || m_controlTextIsChanging)
        return;
    const Value value = targetValue();
    const platform::Rect rect = value.asRect() ? *value.asRect() : platform::Rect(0, 0, 0, 0);
    const double components[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    const std::string usage = usageIdentifier();
    for (int i = 0; i < 4; ++i)
        m_fields[std::size_t(i)]->setText(
            QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger(components[i], usage, false)));
}

std::int64_t RectValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void RectValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_fields[0])
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    const double column = (w - t) / 4;
    for (int i = 0; i < 4; ++i)
        m_fields[std::size_t(i)]->setGeometry(
            widgetRectForFrame(platform::Rect(t + i * column, height() / 2.0 - 11, column - 4, 22)));
}

void RectValueEditor::controlTextDidChange()
{
    if (!m_fields[0])
        return;
    const std::string usage = usageIdentifier();
    float components[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto number = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(
            m_fields[std::size_t(i)]->text().toStdString(), usage, false);
        if (!number) {
            beep();
            return;
        }
        components[i] = static_cast<float>(*number);
    }
    const platform::Rect newRect(components[0], components[1], components[2], components[3]);
    const Value old = targetValue();
    const platform::Rect oldRect = old.asRect() ? *old.asRect() : platform::Rect(0, 0, 0, 0);
    const platform::Rect change(newRect.origin.x - oldRect.origin.x, newRect.origin.y - oldRect.origin.y,
                                newRect.size.width - oldRect.size.width, newRect.size.height - oldRect.size.height);
    m_controlTextIsChanging = true;
    writeValueAndCompleteCommonEditingSteps(Value(newRect), Value(change));
    m_controlTextIsChanging = false;
}

void RectValueEditor::setEnable(bool enabled)
{
    for (PropertyEditorViewTextField* field : m_fields)
        if (field)
            field->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void RectValueEditor::teardown()
{
    for (PropertyEditorViewTextField*& field : m_fields) {
        if (field)
            QObject::disconnect(field, nullptr, this, nullptr);
        field = nullptr;
    }
    BaseTextDescriptionValueEditor::teardown();
}
