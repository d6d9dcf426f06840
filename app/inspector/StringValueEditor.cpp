/*
 * Links a line edit to the target's string value. Typing goes through controlTextDidChange to the
 * base class's write, and changes of the target come back through valueInTargetDidChange. The
 * field pointer is null before buildContent and after teardown, so the methods that may run then
 * check it.
 */
#include "app/inspector/StringValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"

using platform::Value;

void StringValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_stringField = new PropertyEditorViewTextField(this);
    m_stringField->setObjectName("StringField");
    // textEdited is sent for the user's edits but not for setText, so showing a value does not
    // write it.
    QObject::connect(m_stringField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    m_stringField->show();
    valueInTargetDidChange();
}

std::int64_t StringValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void StringValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_stringField)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // Centres a field 22 high: an editor height of 26 leaves 2 above and below.
    m_stringField->setGeometry(widgetRectForFrame(platform::Rect(t, height() / 2.0 - 11, w - t, 22)));
}

void StringValueEditor::valueInTargetDidChange()
{
    if (!m_stringField)
        return;
    const Value value = targetValue();
    // A target without a string shows an empty field.
    const QString text = value.asString() ? QString::fromStdString(*value.asString()) : QString();
    // Setting the same text again would move the caret to the end.
    if (m_stringField->text() != text)
        m_stringField->setText(text);
}

void StringValueEditor::controlTextDidChange()
{
    if (!m_stringField)
        return;
    // A string has no difference to pass along, so the change argument stays empty.
    writeValueAndCompleteCommonEditingSteps(Value(m_stringField->text().toStdString()), std::nullopt);
}

void StringValueEditor::setEnable(bool enabled)
{
    if (m_stringField)
        m_stringField->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void StringValueEditor::teardown()
{
    if (m_stringField)
        QObject::disconnect(m_stringField, nullptr, this, nullptr);
    // With the pointer cleared, a late refresh or layout returns early.
    m_stringField = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
