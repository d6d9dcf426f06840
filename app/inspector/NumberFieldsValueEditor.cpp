/*
 * Shows a value of several numbers in one text field per name, while subclasses translate between
 * the value and its numbers. An edit in one field reads them all and writes one combined value; a
 * change of the target refills them all. A flag raised during the write keeps the refill from
 * replacing text that is being typed. The field pointers are null before buildContent and after
 * teardown, and the methods check for that.
 */
#include "app/inspector/NumberFieldsValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"

// The second initializer reads m_fieldNames because the parameter has already been moved from, so
// the members must stay declared in this order. At least one name is needed, since other methods
// test m_fields[0].
NumberFieldsValueEditor::NumberFieldsValueEditor(std::vector<const char*> fieldNames)
    : m_fieldNames(std::move(fieldNames)), m_fields(m_fieldNames.size(), nullptr)
{
}

void NumberFieldsValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        auto* field = new PropertyEditorViewTextField(this);
        field->setObjectName(m_fieldNames[i]);
        // textEdited fires for the user's edits but not for setText, so refilling the fields does
        // not write back.
        QObject::connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
        field->show();
        m_fields[i] = field;
    }
    valueInTargetDidChange();
}

void NumberFieldsValueEditor::valueInTargetDidChange()
{
    if (!m_fields[0] || m_controlTextIsChanging)
        return;
    const auto components = componentsOfTarget();
    if (!components)
        return;
    const std::string usage = usageIdentifier();
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger((*components)[i], usage, false)));
}

std::int64_t NumberFieldsValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void NumberFieldsValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_fields[0])
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // With a width of 200, a value column starting at 80 and two fields, column is 60: the fields
    // start at 80 and 140, each 56 wide with 4 left free.
    const double column = (w - t) / double(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setGeometry(widgetRectForFrame(platform::Rect(t + double(i) * column, height() / 2.0 - 11, column - 4, 22)));
}

void NumberFieldsValueEditor::controlTextDidChange()
{
    if (!m_fields[0])
        return;
    const std::string usage = usageIdentifier();
    std::vector<float> components(m_fields.size(), 0.0f);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const auto number = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(m_fields[i]->text().toStdString(), usage, false);
        // One unreadable field stops the whole write, so the target never receives a mix of new
        // and default components.
        if (!number) {
            beep();
            return;
        }
        components[i] = static_cast<float>(*number);
    }
    // Worked out before the write, while the target still holds the old value that the change is
    // measured against.
    const ValueAndChange written = valueAndChangeForComponents(components);
    m_controlTextIsChanging = true;
    writeValueAndCompleteCommonEditingSteps(written.value, written.change);
    m_controlTextIsChanging = false;
}

void NumberFieldsValueEditor::setEnable(bool enabled)
{
    for (PropertyEditorViewTextField* field : m_fields)
        if (field)
            field->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void NumberFieldsValueEditor::teardown()
{
    for (PropertyEditorViewTextField*& field : m_fields) {
        // The fields stay children of this widget; disconnecting them keeps a late edit from
        // reaching an editor already torn down.
        if (field)
            QObject::disconnect(field, nullptr, this, nullptr);
        field = nullptr;
    }
    BaseTextDescriptionValueEditor::teardown();
}
