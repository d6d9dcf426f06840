#pragma once

// What the layered PSD and the PNG-per-layer jobs share: one canvas (the first chosen, else the
// primary one) split into its visible compositor planes in z order, each rendered alone over
// the whole canvas at the zoom. The additional content scale (1 to 4) renders filter effects at
// a higher resolution without changing the size of the pictures written.
//
// Not a class of its own in archives: each format job registers itself directly under the job
// base and writes "zoomFactor" and "additionalContentScaleFactor" after the base keys. Both are
// read whether present or not (absent reads 0) and brought into range where they are used.

#include "core/io/MNBaseExportControllerJob.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Image.h"

class MNCompositorObjectRepresentationBasePlane;

class MNLayeredExportControllerJob : public MNBaseExportControllerJob {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;

    static constexpr double kMinimumContentScale = 1, kMaximumContentScale = 4;

    void init() override;

    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double zoom);
    double additionalContentScaleFactor() const { return m_additionalContentScaleFactor; }
    void setAdditionalContentScaleFactor(double factor);
    double zoomFactorForUse() const;
    double additionalContentScaleFactorForUse() const;

    // Base preparation, then contents scale = additional scale x zoom; the compositor's
    // anti-aliasing settings stay as they are.
    void prepareCompositorForExecution(MNCompositor& compositor) override;
    void compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
        MNCompositor& compositor, std::int64_t completed, std::int64_t total) override;
    platform::ValueDictionary infoDictionaryForUserDisplayForDocument(const MNDocument& document) const override;
    platform::ValueArray propertyEditorDictionariesForDocument(const MNDocument& document) const override;

    // The visible planes of the compositor's representations in z order (bottom first); planes
    // of background objects only when they are shown.
    PlaneList orderedVisiblePlanesOfCompositor(const MNCompositor& compositor) const;
    // The plane alone over the canvas rectangle (canvas points) at the zoom, transparent
    // elsewhere: ceil(W x zoom) x ceil(H x zoom) pixels, the canvas origin at the bottom left.
    platform::Image imageOfPlaneAloneInCompositor(const PlanePointer& plane, MNCompositor& compositor,
                                                 const MNObjectsContainer& canvas) const;
    // The plane alone over the canvas pixels [x0, x1) x [y0, y1) at the zoom, rows counted from
    // the bottom as the canvas origin lies there: the same pixels as that part of the picture
    // over the whole canvas, at its bottom left (an area under one point a side is drawn one
    // point large).
    platform::Image imageOfPlaneAloneInPixelArea(const PlanePointer& plane, MNCompositor& compositor, std::int64_t x0,
                                                 std::int64_t y0, std::int64_t x1, std::int64_t y1) const;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    bool isEqual(const platform::Object& other) const override;

protected:
    template <class T>
    static platform::ClassBuilder<T>& addLayeredProperties(platform::ClassBuilder<T>& builder)
    {
        return builder
            .property("zoomFactor", &MNLayeredExportControllerJob::zoomFactor, &MNLayeredExportControllerJob::setZoomFactor)
            .property("additionalContentScaleFactor", &MNLayeredExportControllerJob::additionalContentScaleFactor,
                      &MNLayeredExportControllerJob::setAdditionalContentScaleFactor);
    }

private:
    double m_zoomFactor = 1.0;
    double m_additionalContentScaleFactor = 1.0;
};
