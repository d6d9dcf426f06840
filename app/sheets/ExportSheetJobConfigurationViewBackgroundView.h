#pragma once

// The background of an export job: whether background objects are drawn, and the colour behind
// everything (transparent, the canvas's colour, or a colour of one's own). Formats without
// transparency offer the transparent entry disabled.

#include <QWidget>

#include <memory>

class ColorPickerControlView;
class MNBaseExportControllerJob;
class MNColorHandle;
class MNDocument;
class QCheckBox;
class QComboBox;

class ExportSheetJobConfigurationViewBackgroundView : public QWidget {
public:
    ExportSheetJobConfigurationViewBackgroundView(const std::shared_ptr<MNBaseExportControllerJob>& job,
                                                  const std::shared_ptr<MNDocument>& document,
                                                  bool supportsTransparentBackground, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationViewBackgroundView() override;
    void teardown();

    void updateControls();
    void showBackgroundObjectDidChange();
    void backgroundColorModePopupButtonDidChange();
    void customBackgroundColorPickerControlViewDidChange();

    bool supportsTransparentBackground() const { return m_supportsTransparentBackground; }
    QCheckBox* showBackgroundObjectsButton() const { return m_showBackgroundObjectsButton; }
    QComboBox* backgroundColorModePopupButton() const { return m_backgroundColorModePopupButton; }
    ColorPickerControlView* customBackgroundColorPickerControlView() const { return m_customBackgroundColorPickerControlView; }
    // Whether the pop-up's entry for a mode can be chosen.
    bool isModeItemEnabled(int mode) const;

private:
    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    bool m_supportsTransparentBackground;
    std::shared_ptr<MNColorHandle> m_colorHandle;
    QCheckBox* m_showBackgroundObjectsButton = nullptr;
    QComboBox* m_backgroundColorModePopupButton = nullptr;
    ColorPickerControlView* m_customBackgroundColorPickerControlView = nullptr;
    bool m_updating = false;
};
