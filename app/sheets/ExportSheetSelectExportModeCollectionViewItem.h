#pragma once

// One tile of the export sheet's first screen: the mode's icon, name and explanation on a
// rounded background that lightens while the pointer is over it. A click chooses the mode.

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

class ExportSheetSelectExportModeCollectionViewItem : public QWidget {
public:
    static constexpr double kCornerRadius = 10;

    explicit ExportSheetSelectExportModeCollectionViewItem(QWidget* parent = nullptr);

    // Fills the labels and the icon from the export catalogue.
    void configureWithMode(std::int32_t mode);
    std::int32_t mode() const { return m_mode; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    void setSelectionHandler(std::function<void(std::int32_t mode)> handler) { m_selectionHandler = std::move(handler); }

    QLabel* modeLabel() const { return m_modeLabel; }
    QLabel* modeExplanationLabel() const { return m_modeExplanationLabel; }
    QLabel* modeImageView() const { return m_modeImageView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::int32_t m_mode = -1;
    bool m_mouseIsInside = false;
    std::function<void(std::int32_t)> m_selectionHandler;
    QLabel* m_modeLabel = nullptr;
    QLabel* m_modeExplanationLabel = nullptr;
    QLabel* m_modeImageView = nullptr;
};
