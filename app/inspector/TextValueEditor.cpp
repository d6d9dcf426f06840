/*
 * Links a plain text view to the target's string value, with two flags that break the loop between
 * them. m_isShowingValue marks text set by the editor, so textDidChange does not write it;
 * m_controlTextIsChanging marks a write in progress, so the refresh it causes does not replace the
 * text being typed.
 */
#include "app/inspector/TextValueEditor.h"

#include "app/inspector/PropertyEditorViewTextView.h"

using platform::Value;

void TextValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_textView = new PropertyEditorViewTextView(this);
    m_textView->setObjectName("TextView");
    // Filled before the signal is connected, so the first text does not count as an edit.
    showValue();
    QObject::connect(m_textView, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
    m_textView->show();
}

void TextValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_textView)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    m_textView->setGeometry(widgetRectForFrame(platform::Rect(t, 2, w - t, kHeight - 4)));
}

void TextValueEditor::showValue()
{
    const Value value = targetValue();
    const QString text = value.asString() ? QString::fromStdString(*value.asString()) : QString();
    // Setting equal text again would reset the caret and the view's own undo history.
    if (m_textView->toPlainText() == text)
        return;
    // Unlike QLineEdit's textEdited, textChanged is also sent for setPlainText, which is why this
    // flag is needed.
    m_isShowingValue = true;
    m_textView->setPlainText(text);
    m_isShowingValue = false;
}

void TextValueEditor::valueInTargetDidChange()
{
    if (!m_textView || m_controlTextIsChanging)
        return;
    showValue();
}

void TextValueEditor::textDidChange()
{
    // Only the user's changes are written, not the text shown from the value.
    if (!m_textView || m_isShowingValue)
        return;
    m_controlTextIsChanging = true;
    writeValueAndCompleteCommonEditingSteps(Value(m_textView->toPlainText().toStdString()), std::nullopt);
    m_controlTextIsChanging = false;
}

QWidget* TextValueEditor::controlForFirstResponder() const
{
    // Null before buildContent and after teardown.
    return m_textView;
}

void TextValueEditor::setEnable(bool enabled)
{
    if (m_textView)
        m_textView->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void TextValueEditor::teardown()
{
    if (m_textView)
        QObject::disconnect(m_textView, nullptr, this, nullptr);
    m_textView = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
