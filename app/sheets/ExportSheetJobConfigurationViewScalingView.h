#pragma once

// The output scale of an export job: scale factor, resolution (for the formats that have one),
// and the resulting width and height in the document's unit. Typing into any field sets the job
// and refills the others; entries that are no number, zero or negative change nothing, and any
// entry that would make a side larger than 15000 pixels is reduced to the largest that fits.

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class ExportSheetJobDelegateRelay;
class MNBaseExportControllerJob;
class MNDocument;
class MNMeasurementUnitManager;
class QLabel;
class QLineEdit;

class ExportSheetJobConfigurationViewScalingView : public QWidget {
public:
    static constexpr double kMaximumSide = 15000;

    ExportSheetJobConfigurationViewScalingView(const std::shared_ptr<MNBaseExportControllerJob>& job,
                                               const std::shared_ptr<MNDocument>& document, std::string keyForZoomFactor,
                                               std::optional<std::string> keyForDPI, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationViewScalingView() override;
    void teardown();

    double zoomFactorFromJob() const;
    double dpiFromJob() const;
    void setZoomFactorInJob(double zoom);
    void setDPIInJob(double dpi);
    // Refills every field but the one being edited.
    void updateTextFieldsWithEditedTextField(QLineEdit* edited);
    void controlTextDidChange(QLineEdit* field);

    // The zoom that keeps both sides (canvas size x dpi scale x zoom) within the limit.
    static double limitedZoomFactor(double zoom, double canvasWidth, double canvasHeight, double dpiScale);
    // The dpi scale (dpi / 72) that keeps both sides within the limit at the zoom.
    static double limitedDPIScale(double dpiScale, double canvasWidth, double canvasHeight, double zoom);

    QLineEdit* scaleTextField() const { return m_scaleTextField; }
    QLineEdit* dpiTextField() const { return m_dpiTextField; }
    QLineEdit* widthTextField() const { return m_widthTextField; }
    QLineEdit* heightTextField() const { return m_heightTextField; }
    QLabel* widthUnitTextField() const { return m_widthUnitTextField; }

private:
    // The size in canvas points of the canvas the job exports first.
    QSizeF referenceCanvasSize() const;

    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNMeasurementUnitManager> m_measurementUnitManager;
    std::string m_keyForZoomFactor;
    std::optional<std::string> m_keyForDPI;
    std::shared_ptr<ExportSheetJobDelegateRelay> m_relay;
    QLineEdit* m_scaleTextField = nullptr;
    QLabel* m_scaleUnitTextField = nullptr;
    QLabel* m_dpiTextFieldLabel = nullptr;
    QLineEdit* m_dpiTextField = nullptr;
    QLabel* m_dpiUnitTextField = nullptr;
    QLineEdit* m_widthTextField = nullptr;
    QLabel* m_widthUnitTextField = nullptr;
    QLineEdit* m_heightTextField = nullptr;
    QLabel* m_heightUnitTextField = nullptr;
    bool m_updating = false;
};
