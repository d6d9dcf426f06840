#pragma once

// The pop-up of the pop-up editor: a QComboBox that elides a long title in the middle, both
// in the button and in its menu. Its icons come scaled to fit 14 x 14 points.

#include <QComboBox>

#include <functional>

class PropertyEditorViewPopUpButton : public QComboBox {
public:
    explicit PropertyEditorViewPopUpButton(QWidget* parent = nullptr);

    void showPopup() override;
    // Called just before the menu opens (editors fill in late item images there).
    void setWillPopUpHandler(std::function<void()> handler) { m_willPopUp = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_willPopUp;
};
