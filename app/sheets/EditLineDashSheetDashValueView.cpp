/*
 * Turns typing in one field into a number and hands it to a callback. The constructor stacks the
 * field over the label and connects the field's edits to controlTextDidChange, which reads the
 * text through value() and reports it. Numbers set by code go the other way, through setValue.
 */
#include "app/sheets/EditLineDashSheetDashValueView.h"

#include "app/sheets/EditLineDashSheetValueRules.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "platform/foundation/Bundle.h"

#include <QLabel>
#include <QLineEdit>

namespace {

QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

} // namespace

EditLineDashSheetDashValueView::EditLineDashSheetDashValueView(std::int64_t index, bool isGap, ValueChanged changed, QWidget* parent)
    : QWidget(parent), m_index(index), m_isGap(isGap), m_changed(std::move(changed)), m_textField(new QLineEdit(this)),
      m_gapLabel(new QLabel(this))
{
    resize(kWidth, kHeight);
    setObjectName("dashValueView");
    // Bottom-up, the field lies along the top edge and the label along the bottom one.
    m_textField->setObjectName("dashValueTextField");
    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setGeometry(0, 0, kWidth, 24);
    m_gapLabel->setObjectName("gapLabel");
    m_gapLabel->setAlignment(Qt::AlignCenter);
    m_gapLabel->setText(appText(isGap ? "_EditLineDashSheet_IsGap" : "_EditLineDashSheet_IsLine"));
    m_gapLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_gapLabel->setStyleSheet("color: gray; background: transparent;");
    m_gapLabel->setGeometry(0, kHeight - 28, kWidth, 28);
    // textEdited fires for the user's typing but not for setText, which is what keeps setValue
    // silent.
    QObject::connect(m_textField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
}

void EditLineDashSheetDashValueView::setValue(double value)
{
    m_textField->setText(QString::fromStdString(MNMeasurementUnitManager::NumberFormatter{}.stringFromNumber(value)));
}

double EditLineDashSheetDashValueView::value() const
{
    // Only the result is bounded and the text stays as typed: with 0 in the field this returns 1
    // while the field still shows 0, so a number can be typed step by step.
    return EditLineDashSheetValueRules::dashValueForTypedText(m_textField->text().trimmed().toStdString());
}

void EditLineDashSheetDashValueView::controlTextDidChange()
{
    // Calling an empty std::function throws, so a view made without a callback just stays quiet.
    if (m_changed)
        m_changed(*this, value());
}
