#pragma once

// Draws one canvas, through its compositor, as one vector page: into a PDF or EPS document of
// its own (generatePDFData / generateEPSData), or as a page of a document the caller is making
// (drawPageInGraphicsContext). The page is the canvas times the zoom, in points; planes with
// blend mode 27 (plus lighter) are drawn as screen in PDF, which has no such mode, and keep
// their mode in EPS.
//
// Not a view here: a plain object that lives for one generation and tears its compositor and
// its context provider down with it. Use it on one thread at a time.

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class MNBaseObject;
class MNCompositor;
class MNDrawingContextProvider;
class MNObjectsContainer;

class MNCompositorEPSPDFGenerationView : public platform::Object {
public:
    // The blend mode that PDF output draws in place of plus lighter.
    static constexpr std::int32_t kPlusLighterBlendMode = 27;
    static constexpr std::int32_t kScreenBlendMode = 2;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNCompositorEPSPDFGenerationView>
    create(const std::shared_ptr<MNCompositor>& compositor, double zoom, double additionalContentsScale);
    void initWithCompositorAndZoomAndAdditionalContentsScale(const std::shared_ptr<MNCompositor>& compositor, double zoom,
                                                             double additionalContentsScale);
    ~MNCompositorEPSPDFGenerationView() override;

    // (0, 0, canvas width x zoom, canvas height x zoom).
    platform::Rect bounds() const;
    const std::shared_ptr<MNCompositor>& compositor() const { return m_compositor; }
    double zoomFactor() const { return m_zoomFactor; }
    double additionalContentsScale() const { return m_additionalContentsScale; }
    const std::optional<platform::Color>& platformBackgroundColor() const { return m_platformBackgroundColor; }
    bool renderBackgroundObjects() const { return m_renderBackgroundObjects; }
    bool isGeneratingPDF() const { return m_isGeneratingPDF; }
    bool isGeneratingEPS() const { return m_isGeneratingEPS; }

    // Options written into the documents made here (title, creator, creation date).
    void setVectorOutputOptions(const platform::VectorOutputOptions& options) { m_outputOptions = options; }

    // One-page documents; empty data when nothing could be made.
    std::vector<std::uint8_t> generatePDFDataAndUseBackgroundColorAndIncludeBackgroundObjects(
        const std::optional<platform::Color>& color, bool includeBackgroundObjects);
    std::vector<std::uint8_t> generateEPSDataAndUseBackgroundColorAndIncludeBackgroundObjects(
        const std::optional<platform::Color>& color, bool includeBackgroundObjects);
    // Draws the page into the current page of a PDF or EPS context whose page has the size of
    // bounds(): the background, then the planes (rebuilt first).
    void drawPageInGraphicsContextUseBackgroundColorAndIncludeBackgroundObjects(
        platform::GraphicsContext& context, const std::optional<platform::Color>& color, bool includeBackgroundObjects);

    void teardown() override;

    // One page of the compositor's canvas into the current page of a vector context of the
    // page's size: the background, then the planes (rebuilt first), at `zoom` output points per
    // canvas point; plus lighter drawn as screen when asked. Nothing for a page below a point.
    static void drawCompositorPageInGraphicsContext(MNCompositor& compositor, MNDrawingContextProvider& provider,
                                                    platform::GraphicsContext& context, platform::Size page,
                                                    const std::optional<platform::Color>& backgroundColor,
                                                    bool includeBackgroundObjects, double zoom, bool plusLighterAsScreen);
    // Every object of the canvas, sub-objects included, that is not a background object.
    static std::unordered_set<std::shared_ptr<MNBaseObject>> objectsExcludingBackgroundObjects(const MNObjectsContainer& canvas);

private:
    void drawRect(platform::GraphicsContext& context);
    std::vector<std::uint8_t> generateDataOfKind(platform::ContextKind kind, const std::optional<platform::Color>& color,
                                                 bool includeBackgroundObjects);

    std::shared_ptr<MNCompositor> m_compositor;
    double m_zoomFactor = 1.0;
    double m_additionalContentsScale = 1.0;
    std::optional<platform::Color> m_platformBackgroundColor;
    bool m_renderBackgroundObjects = true;
    std::shared_ptr<MNDrawingContextProvider> m_contextProvider;
    bool m_isGeneratingPDF = false;
    bool m_isGeneratingEPS = false;
    platform::VectorOutputOptions m_outputOptions;
};
