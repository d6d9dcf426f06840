#pragma once

// Draws one canvas, through its compositor, straight into a one-page PDF document of its own:
// the same page as MNCompositorEPSPDFGenerationView's PDF, without replacing any blend mode.
// Lives for one generation and tears its compositor and its context provider down with it.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNCompositor;
class MNDrawingContextProvider;

class MNCompositorPDFWriter : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNCompositorPDFWriter> create(const std::shared_ptr<MNCompositor>& compositor, double zoom,
                                                         double additionalContentsScale);
    void initWithCompositorAndZoomAndAdditionalContentsScale(const std::shared_ptr<MNCompositor>& compositor, double zoom,
                                                             double additionalContentsScale);
    ~MNCompositorPDFWriter() override;

    double zoomFactor() const { return m_zoomFactor; }
    double additionalContentsScale() const { return m_additionalContentsScale; }
    void setVectorOutputOptions(const platform::VectorOutputOptions& options) { m_outputOptions = options; }

    // Empty data when nothing could be made.
    std::vector<std::uint8_t> generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(
        const std::optional<platform::Color>& color, bool includeBackgroundObjects);

    void teardown() override;

private:
    std::shared_ptr<MNCompositor> m_compositor;
    double m_zoomFactor = 1.0;
    double m_additionalContentsScale = 1.0;
    std::shared_ptr<MNDrawingContextProvider> m_contextProvider;
    platform::VectorOutputOptions m_outputOptions;
};
