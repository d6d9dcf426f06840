/*
 * Shows the current value's name in a label above a push button, both in the value column. A
 * change of the value stores the full name, and both that path and a layout pass end in the same
 * label update, which shortens the text to the width at hand. Subclasses supply the name, the
 * title key and the reaction to a click.
 */
#include "app/inspector/ChooserButtonValueEditor.h"

#include "app/inspector/PropertyEditorAppearance.h"
#include "platform/foundation/Bundle.h"

#include <QLabel>
#include <QPushButton>

std::string ChooserButtonValueEditor::coreString(const std::string& key)
{
    // Without the bundle the key itself is returned, so the button still has a title.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

void ChooserButtonValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_objectNameLabel = new QLabel(this);
    m_objectNameLabel->setObjectName("ObjectName");
    m_objectNameLabel->setFont(PropertyEditorAppearance::systemFontOfSize(13));
    m_objectNameLabel->setAlignment(Qt::AlignCenter);
    m_objectNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_objectNameLabel->setTextFormat(Qt::PlainText);
    m_objectNameLabel->show();
    m_selectButton = new QPushButton(QString::fromStdString(coreString(selectButtonTitleKey())), this);
    m_selectButton->setObjectName("SelectButton");
    QObject::connect(m_selectButton, &QPushButton::clicked, this, [this] { selectButtonWasClicked(); });
    m_selectButton->show();
    // The label has no laid-out width yet; this first fill stores the name, and the layout pass
    // shortens it again to the real width.
    valueInTargetDidChange();
}

void ChooserButtonValueEditor::updateNameLabel()
{
    if (!m_objectNameLabel)
        return;
    const QFontMetrics metrics(m_objectNameLabel->font());
    // Shortening in the middle keeps both ends of a long name readable, and the tooltip carries
    // the whole name. The width is held at 0 or more.
    m_objectNameLabel->setText(metrics.elidedText(m_objectName, Qt::ElideMiddle, std::max(0, m_objectNameLabel->width())));
    m_objectNameLabel->setToolTip(m_objectName);
}

void ChooserButtonValueEditor::valueInTargetDidChange()
{
    m_objectName = QString::fromStdString(nameOfCurrentValue());
    updateNameLabel();
}

void ChooserButtonValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_objectNameLabel || !m_selectButton)
        return;
    const double w = width(), h = height();
    const double t = double(valueColumnStartForWidth(w));
    // Frames count y from the bottom: at the height of 48 the label covers 30 to 48 and the button
    // 0 to 24, which leaves a gap of 6.
    m_objectNameLabel->setGeometry(widgetRectForFrame(platform::Rect(t, h - 18, std::max(0.0, w - 4 - t), 18)));
    m_selectButton->setGeometry(widgetRectForFrame(platform::Rect(t, 0, std::max(0.0, w - t), 24)));
    // The shortened text depends on the width just set, so it is made anew from the stored full
    // name.
    updateNameLabel();
}

void ChooserButtonValueEditor::setEnable(bool enabled)
{
    if (m_selectButton)
        m_selectButton->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void ChooserButtonValueEditor::teardown()
{
    if (m_selectButton)
        QObject::disconnect(m_selectButton, nullptr, this, nullptr);
    // With both pointers null, a late layout, enable or value change skips the controls.
    m_selectButton = nullptr;
    m_objectNameLabel = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
