#pragma once

// The settings the vector jobs share (PDF, EPS and the SVG writer): a zoom factor (output
// points per canvas point) and an image scale factor (the resolution of the bitmaps embedded
// in the vector output, shown to the user as dpi = round(image scale x 72)). Each page is the
// canvas times the zoom; no side may exceed 64000 at zoom x image scale.
//
// Not a class of its own in archives: each format job registers itself directly under the job
// base and writes "zoomFactor" and "imageScaleFactor" after the base keys.

#include "core/io/MNBaseExportControllerJob.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/GraphicsContext.h"

class MNVectorExportControllerJob : public MNBaseExportControllerJob {
public:
    void init() override;

    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double zoom);
    double imageScaleFactor() const { return m_imageScaleFactor; }
    void setImageScaleFactor(double scale);
    // round(image scale x 72), halves away from zero; setting it sets the image scale to dpi / 72.
    double dpi() const;
    void setDpi(double dpi);

    // In range for use; NaN gives the new-job value.
    double zoomFactorForUse() const;
    double imageScaleFactorForUse() const;
    // Title, creator and creation date written into PDF and EPS files (not archived). A fixed
    // creation date makes the PDF bytes repeatable.
    const platform::VectorOutputOptions& vectorOutputOptions() const { return m_vectorOutputOptions; }
    void setVectorOutputOptions(const platform::VectorOutputOptions& options) { m_vectorOutputOptions = options; }

    // Whether the canvas at zoom x image scale exceeds 64000 on a side.
    bool exceedsExportSizeLimit(const MNObjectsContainer& canvas) const;

    // Base preparation, then contents scale = image scale x zoom.
    void prepareCompositorForExecution(MNCompositor& compositor) override;
    void compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
        MNCompositor& compositor, std::int64_t completed, std::int64_t total) override;
    platform::ValueDictionary infoDictionaryForUserDisplayForDocument(const MNDocument& document) const override;
    platform::ValueArray propertyEditorDictionariesForDocument(const MNDocument& document) const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    bool isEqual(const platform::Object& other) const override;

protected:
    struct Page {
        std::shared_ptr<MNObjectsContainer> canvas;
        std::shared_ptr<MNCompositor> compositor;
    };
    // Creates and prepares one compositor per canvas, in order, testing each canvas against the
    // size limit; on the first canvas that is too large every compositor made is torn down and
    // the 1501 error answered. Reports the "creating image" step and then renders the
    // compositors on this thread, so the page drawing on the main thread finds them current.
    std::optional<platform::Error> makePagesForObjectsContainers(const CanvasList& canvases, std::vector<Page>& pages);
    // Hands the pages to the main queue, which draws them into one document of the kind (PDF
    // pages in order; EPS holds one), writes it to the temporary location, forgets the progress
    // handler and completes exactly once with the write error or none. The document is kept
    // alive until then.
    void finishPagesOnMainQueue(std::vector<Page> pages, platform::ContextKind kind,
                                const std::shared_ptr<MNDocument>& document, CompletionBlock completion);

    // Turns the compositor's anti-aliasing underlays on (PDF and SVG), rebuilding a compositor
    // that rebuilds by itself.
    static void turnOnAntiAliasingBitmapUnderlays(MNCompositor& compositor);

    template <class T>
    static platform::ClassBuilder<T>& addVectorProperties(platform::ClassBuilder<T>& builder)
    {
        return builder.property("zoomFactor", &MNVectorExportControllerJob::zoomFactor, &MNVectorExportControllerJob::setZoomFactor)
            .property("imageScaleFactor", &MNVectorExportControllerJob::imageScaleFactor,
                      &MNVectorExportControllerJob::setImageScaleFactor)
            .property("dpi", &MNVectorExportControllerJob::dpi, &MNVectorExportControllerJob::setDpi)
            .dependentKey("dpi", {"imageScaleFactor"});
    }

private:
    double m_zoomFactor = 1.0;
    double m_imageScaleFactor = 1.0;
    platform::VectorOutputOptions m_vectorOutputOptions;
};
