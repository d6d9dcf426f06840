#pragma once

// Prints a document as a grid of canvases: each chosen canvas, repeated for the copies asked
// for, fills the cells of a grid of columns and rows on each page, row by row from the top and
// left to right, scaled by the print info's scaling factor, shrunk to fit its cell (never
// enlarged) and centred in it, optionally with cut marks and a thin border. Each canvas draws
// through a compositor of its own as vector output; raster effects render at the chosen dpi.
//
// Not a view here: a plain object in the view's coordinates (y up). Pages lie side by side with
// one empty page width between them, so page n's rectangle starts at 2 x paper width x (n - 1);
// a printing run (MNPrintOperation) asks for the page range, calls beginDocument, drawRect per
// page and endDocument. The view prints the live document, not a copy, on the thread that
// prints; compositors are made and rebuilt synchronously there.
//
// Sound choices where the options are not: identifiers that name no canvas are left out of the
// page count as well as the drawing (no blank pages), and the options are read within their
// ranges (MNPrintOptions).

#include "core/io/MNPrintInfo.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNCompositor;
class MNDocument;
class MNDrawingContextProvider;
class MNBaseDrawingContext;
class MNObjectsContainer;
class MNPrintOperation;

namespace platform {
class GraphicsContext;
}

class MNMacPrintView {
public:
    // Length and spacing of the cut marks; the marks take this much room on every side.
    static constexpr double kCutMarkLength = 8;
    static constexpr double kCutMarkSpacing = 2;
    static constexpr double kCutMarksRoom = 20;

    static std::shared_ptr<MNMacPrintView> initWithDocument(std::shared_ptr<MNDocument> document);
    ~MNMacPrintView();
    MNMacPrintView(const MNMacPrintView&) = delete;
    MNMacPrintView& operator=(const MNMacPrintView&) = delete;

    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    // Stores the operation and reads its print info at once.
    void setPrintOperation(std::shared_ptr<MNPrintOperation> operation);
    const std::shared_ptr<MNPrintOperation>& printOperation() const { return m_printOperation; }

    // --- Layout
    // Reads the settings and computes the page geometry and the grid.
    void updateProperties();
    std::int64_t pageCount() const;
    // Updates the properties; the range starts at page 1 and is pageCount long.
    bool knowsPageRange(std::int64_t& firstPage, std::int64_t& length);
    // (pageRect.x + 2 x paper width x (number - 1), pageRect.y, paper width, paper height).
    platform::Rect rectForPage(std::int64_t number) const;
    platform::Rect frame() const { return m_frame; }

    const MNPrintOptions& options() const { return m_options; }
    platform::Rect pageRect() const { return m_pageRect; }
    platform::Rect imageablePageBounds() const { return m_imageablePageBounds; }
    platform::Rect availableRectOnPage() const { return m_availableRectOnPage; }
    platform::Size availableOuterSizeForEachCanvas() const { return m_availableOuterSizeForEachCanvas; }
    platform::Size availableInnerSizeForEachCanvas() const { return m_availableInnerSizeForEachCanvas; }

    // The canvases that print, in print order: the chosen ones that exist, else the primary.
    std::vector<std::shared_ptr<MNObjectsContainer>> objectsContainersToPrint() const;

    // --- Printing
    void beginDocument();
    void endDocument() {}
    // Draws the page whose rectangle is given into a context in the view's coordinates.
    void drawRect(const platform::Rect& rect, platform::GraphicsContext& context);

    // --- Compositors
    void prepareCompositors();
    const std::vector<std::shared_ptr<MNCompositor>>& preparedCompositors() const { return m_preparedCompositors; }
    // Each prepared compositor repeated for the copies, copies of a canvas adjacent.
    std::vector<std::shared_ptr<MNCompositor>> allCompositorsToPrint() const;
    // The part of allCompositorsToPrint on the page (0-based); empty past the end.
    std::vector<std::shared_ptr<MNCompositor>> compositorsToPrintForPageAtIndex(std::int64_t index) const;

    // Where a canvas of `canvasSize` lands in cell `position` of a page (page coordinates):
    // the cell's centre, at the scaling factor, shrunk to the inner size when larger.
    platform::Rect drawnRectForCanvasSizeAtPosition(platform::Size canvasSize, std::int64_t position) const;

    // --- Decoration (page coordinates)
    static void drawCanvasBorderAroundRect(const platform::Rect& rect, platform::GraphicsContext& context);
    static void drawCutMarkFromPointToPoint(platform::Point from, platform::Point to, platform::GraphicsContext& context);
    static void drawCutMarksAroundRect(const platform::Rect& rect, platform::GraphicsContext& context, double length,
                                       double spacing);

    void renderCompositorInRectInDrawingContext(MNCompositor& compositor, const platform::Rect& rect,
                                                MNBaseDrawingContext& context);

private:
    MNMacPrintView() = default;
    void tearDownPreparedCompositors();
    const MNPrintInfo* printInfo() const;
    std::int64_t chosenCanvasCount() const;

    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNDrawingContextProvider> m_contextProvider;
    std::shared_ptr<MNPrintOperation> m_printOperation;
    MNPrintOptions m_options;
    platform::Rect m_pageRect;
    platform::Rect m_imageablePageBounds;
    platform::Rect m_availableRectOnPage;
    platform::Size m_availableOuterSizeForEachCanvas;
    platform::Size m_availableInnerSizeForEachCanvas;
    platform::Rect m_frame = platform::Rect(0, 0, 100, 100);
    std::vector<std::shared_ptr<MNCompositor>> m_preparedCompositors;
    std::vector<std::shared_ptr<MNCompositor>> m_compositorsNeedingRebuild;
};
