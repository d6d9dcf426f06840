/*
 * Builds the common pieces of the sheets: localized texts, an outer layout of rows and columns,
 * and the confirming and cancelling buttons. The builders return plain structs of pointers, while
 * the widgets belong to their Qt parents. makeColumnsContent comes first, addCancelApplyRow
 * appends to its rows, and letReturnConfirmWith goes last.
 */
#include "app/sheets/SheetControls.h"

#include "platform/foundation/Bundle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace SheetControls {

QString localizedText(const char* bundleName, const char* key, const char* fallback)
{
    auto bundle = platform::Bundle::named(bundleName);
    // A missing bundle gives an empty text and so takes the same path to the fallback as a missing
    // key. With "" as the fallback the result is an empty string.
    const std::string text = bundle ? bundle->localizedStringForKey(key, "") : std::string();
    return QString::fromStdString(text.empty() || text == key ? fallback : text);
}

ColumnsContent makeColumnsContent(const char* objectName, int width, int height, int columnSpacing)
{
    ColumnsContent made;
    // Created without a parent, so the caller has to give it one or delete it.
    made.content = new QWidget;
    made.content->setObjectName(objectName);
    made.content->resize(width, height);
    made.rows = new QVBoxLayout(made.content);
    made.rows->setContentsMargins(20, 12, 20, 20);
    made.rows->setSpacing(12);
    made.columns = new QHBoxLayout;
    made.columns->setSpacing(columnSpacing);
    made.rows->addLayout(made.columns, 1);
    return made;
}

CancelApplyButtons addCancelApplyRow(QWidget* content, QVBoxLayout* rows)
{
    CancelApplyButtons made;
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    made.cancel = new QPushButton(coreText("_Common_Cancel", "Cancel"), content);
    made.cancel->setObjectName("CancelButton");
    made.apply = new QPushButton(coreText("_Common_Apply", "Apply"), content);
    made.apply->setObjectName("ApplyButton");
    made.apply->setDefault(true);
    bottom->addWidget(made.cancel);
    bottom->addWidget(made.apply);
    rows->addLayout(bottom);
    return made;
}

OkCancelButtons placeOkCancelButtons(QWidget* content, const QString& okText, const char* okName, const QString& cancelText,
                                     int rightEdge, int top)
{
    OkCancelButtons made;
    made.ok = new QPushButton(okText, content);
    made.ok->setObjectName(okName);
    made.ok->setDefault(true);
    // With a rightEdge of 400, OK spans 300 to 400 and Cancel 192 to 292, which leaves a gap of 8.
    made.ok->setGeometry(rightEdge - 100, top, 100, 28);
    made.cancel = new QPushButton(cancelText, content);
    made.cancel->setObjectName("cancel");
    made.cancel->setGeometry(rightEdge - 208, top, 100, 28);
    return made;
}

void letReturnConfirmWith(QWidget* content, QPushButton* confirm)
{
    // A focused button with autoDefault would take Return for itself in a dialog, so only the
    // confirming one keeps it. The search includes nested children.
    for (QPushButton* button : content->findChildren<QPushButton*>())
        button->setAutoDefault(button == confirm);
}

} // namespace SheetControls
