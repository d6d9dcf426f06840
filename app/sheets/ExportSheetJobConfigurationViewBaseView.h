#pragma once

// The base of the per-format settings views: a stack of setting blocks laid out top to bottom
// (12 points from the top, 20 from the sides, 24 between blocks). Every control writes straight
// into the job; the job tells its list row and the preview. Subclasses build their stack in
// nibDidLoad from the block makers here.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseExportControllerJob;
class MNDocument;
class QLabel;
class QLineEdit;
class QSlider;

class ExportSheetJobConfigurationViewBaseView : public QWidget {
public:
    static constexpr int kHorizontalInset = 20, kVerticalInset = 12, kBlockSpacing = 24;

    ExportSheetJobConfigurationViewBaseView(const QRect& frame, const std::shared_ptr<MNBaseExportControllerJob>& job,
                                            const std::shared_ptr<MNDocument>& document, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationViewBaseView() override;
    // Builds the stack (call once, right after construction).
    void load();

    virtual void teardown();
    void placeAndAlignViewsInContentView(const std::vector<QWidget*>& views);
    std::int64_t requiredHeight() const { return m_requiredHeight; }
    const std::shared_ptr<MNBaseExportControllerJob>& job() const { return m_job; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    const std::vector<QWidget*>& blocks() const { return m_blocks; }

    QWidget* antiAliasingSettings() const { return m_antiAliasingSettings; }
    QSlider* antiAliasingSlider() const { return m_antiAliasingSlider; }
    QWidget* compressionSettings() const { return m_compressionSettings; }
    QSlider* compressionSlider() const { return m_compressionSlider; }
    QWidget* imageDPIScalingSettings() const { return m_imageDPIScalingSettings; }
    QLineEdit* imageDPIScalingTextField() const { return m_imageDPIScalingTextField; }

    // Slider positions per unit of the job's value.
    static constexpr int kSliderStepsPerUnit = 100;
    // The image DPI field's text as the job's image scale factor: the number / 72, kept only
    // when above 0 and below 1000.
    static std::optional<double> imageScaleFactorForDPIText(const std::string& text);

protected:
    virtual void nibDidLoad() {}
    virtual std::string nibName() const { return {}; }
    void resizeEvent(QResizeEvent* event) override;

    // The block makers, in the order a stack uses them.
    // The canvases block, only for documents of two or more canvases (else null).
    QWidget* makeObjectContainersBlockIfNeeded();
    QWidget* makeScalingBlock(const std::optional<std::string>& keyForDPI);
    // A labelled slider bound to a number setting of the job.
    QWidget* makeSliderBlock(const char* titleKey, const char* key, double minimum, double maximum, QSlider** slider);
    QWidget* makeImageDPIBlock();
    QWidget* makeBackgroundBlock(bool supportsTransparentBackground);
    QWidget* makeLabelsBlock();
    // Stacks the blocks that are not null.
    void placeBlocks(const std::vector<QWidget*>& blocks);

    QWidget* m_antiAliasingSettings = nullptr;
    QSlider* m_antiAliasingSlider = nullptr;
    QWidget* m_compressionSettings = nullptr;
    QSlider* m_compressionSlider = nullptr;
    QWidget* m_imageDPIScalingSettings = nullptr;
    QLineEdit* m_imageDPIScalingTextField = nullptr;

private:
    void relayout();

    std::shared_ptr<MNBaseExportControllerJob> m_job;
    std::shared_ptr<MNDocument> m_document;
    std::int64_t m_requiredHeight = kVerticalInset;
    std::vector<QWidget*> m_blocks;
};
