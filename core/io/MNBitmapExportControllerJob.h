#pragma once

// What the PNG, JPEG and HEIF jobs share: one canvas rendered at a zoom, a resolution (PNG and
// JPEG) and an anti-aliasing factor, over the chosen background, encoded into one file.
//
// Output scale s (pixels per canvas point): zoom x dpi / 72 for PNG and JPEG, zoom for HEIF.
// With anti-aliasing a > 1 the canvas is drawn a times larger and reduced (Lanczos); 0 draws
// without anti-aliasing and without anti-aliasing underlays. Pixel size: floor(Wi x s x a) / a
// rounded, Wi the canvas width truncated to whole points.
//
// Not a class of its own in archives: each format job registers itself directly under the
// job base and writes these keys after the base keys, in this order: "zoomFactor", "dpi" (PNG
// and JPEG), "antiAliasingFactor", "compression" (JPEG and HEIF).

#include "core/io/MNBaseExportControllerJob.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Image.h"

class MNBitmapExportControllerJob : public MNBaseExportControllerJob {
public:
    static constexpr double kMinimumAntiAliasing = 0, kMaximumAntiAliasing = 4;
    // The largest side a picture can be drawn at on this system (cairo's image surfaces).
    static constexpr double kLargestDrawableSide = 32767;

    void init() override;

    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double zoom);
    double dpi() const { return m_dpi; }
    void setDpi(double dpi);
    double antiAliasingFactor() const { return m_antiAliasingFactor; }
    void setAntiAliasingFactor(double factor);
    double compression() const { return m_compression; }
    void setCompression(double compression);

    // The settings as used for exporting (in range, NaN replaced by the new-job value).
    double zoomFactorForUse() const;
    double dpiForUse() const;
    double antiAliasingFactorForUse() const;
    double compressionForUse() const;
    // Pixels per canvas point of the written file (without the anti-aliasing factor).
    double outputScale() const;

    // Whether this format has a resolution and a quality setting.
    virtual bool usesDPI() const = 0;
    virtual bool usesCompression() const = 0;

    void prepareCompositorForExecution(MNCompositor& compositor) override;
    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;
    void compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
        MNCompositor& compositor, std::int64_t completed, std::int64_t total) override;
    platform::ValueDictionary infoDictionaryForUserDisplayForDocument(const MNDocument& document) const override;
    platform::ValueArray propertyEditorDictionariesForDocument(const MNDocument& document) const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    bool isEqual(const platform::Object& other) const override;

protected:
    // The file's bytes for the rendered picture, or the encoder's error.
    virtual platform::Result<std::vector<std::uint8_t>> encodeImage(const platform::Image& image) const = 0;

    // The key-value properties of the family, for the registration of each format job.
    template <class T>
    static platform::ClassBuilder<T>& addBitmapProperties(platform::ClassBuilder<T>& builder)
    {
        return builder.property("zoomFactor", &MNBitmapExportControllerJob::zoomFactor, &MNBitmapExportControllerJob::setZoomFactor)
            .property("dpi", &MNBitmapExportControllerJob::dpi, &MNBitmapExportControllerJob::setDpi)
            .property("antiAliasingFactor", &MNBitmapExportControllerJob::antiAliasingFactor,
                      &MNBitmapExportControllerJob::setAntiAliasingFactor)
            .property("compression", &MNBitmapExportControllerJob::compression, &MNBitmapExportControllerJob::setCompression);
    }

private:
    double m_zoomFactor = 1.0;
    double m_dpi = 72.0;
    double m_antiAliasingFactor = 1.0;
    double m_compression = 0.8;
};
