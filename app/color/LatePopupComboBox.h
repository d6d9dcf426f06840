#pragma once

#include <QComboBox>

// A combo box whose pop-up list is made when it first opens. QComboBox makes its pop-up (a window
// holding a list view) at its first font change, to hand the font on to it. A bar's or a panel's
// small combo box gets its font as soon as it is made, and most windows never open it: the pop-up
// would be built for nothing in every window. This box lets a font change that comes before the
// pop-up exists, and before any size was asked, reach only the box itself; the pop-up gets the font
// as it opens, the way QComboBox would have given it.
class LatePopupComboBox : public QComboBox {
public:
    explicit LatePopupComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether a font change still waits for the pop-up.
    bool popupFontIsPending() const { return m_popupFontPending; }

    // QComboBox::setIconSize, which makes the pop-up to tell its list. While the box already
    // shows icons of `size` (the style's, none having been asked) and has no pop-up, only the
    // list waits for the size, until the pop-up opens or the style changes.
    void setIconSizeOfBoxAndPopup(const QSize& size);
    bool popupIconSizeIsPending() const { return m_pendingPopupIconSize.isValid(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool hasPopup() const;
    void applyPendingPopupIconSize();

    bool m_popupFontPending = false;
    mutable bool m_sizeWasAsked = false;
    QSize m_pendingPopupIconSize;
};
