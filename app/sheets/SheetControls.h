#pragma once

// What the sheets with a Cancel / Apply row build alike: their texts, their outer layout and the
// row itself, and Return kept on the confirming button.

#include <QString>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace SheetControls {

// The text of `key` in the named bundle; `fallback` where the bundle lacks it (or only echoes the key).
QString localizedText(const char* bundleName, const char* key, const char* fallback);
inline QString appText(const char* key, const char* fallback) { return localizedText("app", key, fallback); }
inline QString coreText(const char* key, const char* fallback) { return localizedText("core", key, fallback); }

// A sheet's content of the given size: rows whose first, stretching row is a set of columns.
struct ColumnsContent {
    QWidget* content = nullptr;
    QVBoxLayout* rows = nullptr;
    QHBoxLayout* columns = nullptr;
};
ColumnsContent makeColumnsContent(const char* objectName, int width, int height, int columnSpacing);

// Cancel and the default Apply, right-aligned in a last row of `rows`.
struct CancelApplyButtons {
    QPushButton* cancel = nullptr;
    QPushButton* apply = nullptr;
};
CancelApplyButtons addCancelApplyRow(QWidget* content, QVBoxLayout* rows);

// OK (the default, named `okName`) and Cancel (named "cancel"), 100 by 28 each, the row's right
// end at `rightEdge` and its top at `top`, for sheets laid out by hand. The texts come from the
// sheet, which knows how its bundle's missing keys read.
struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelButtons placeOkCancelButtons(QWidget* content, const QString& okText, const char* okName, const QString& cancelText,
                                     int rightEdge, int top);

// Return always confirms: a focused button of the sheet does not take it over. Call once every
// button of `content` exists.
void letReturnConfirmWith(QWidget* content, QPushButton* confirm);

} // namespace SheetControls
