#pragma once

// A PDF file read from bytes, for showing its first page. Parsing and rendering go through
// poppler; one page is rendered at a time per document (the parser's state is not shared
// between threads), so several threads may hold the same document.
//
// Hostile bytes are expected: garbage, a truncated file, no pages, a crop box of zero or
// non-finite size all give a clear error at creation, and nothing is rendered.

#include "platform/foundation/Error.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class GraphicsContext;

class PdfDocument {
public:
    static constexpr const char* kErrorDomain = "MondrelPDF";
    static constexpr std::int64_t kUnreadableError = 1;
    static constexpr std::int64_t kNoPagesError = 2;
    static constexpr std::int64_t kBadPageSizeError = 3;
    // Renders ask for at most this many pixels a side (the largest bitmap context).
    static constexpr int kMaximumRenderSide = 32767;

    static Result<std::shared_ptr<PdfDocument>> createWithData(const std::vector<std::uint8_t>& bytes);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int pageCount() const { return m_pageCount; }
    // The first page's crop box in points, turned by the page's rotation.
    Size firstPageSize() const { return m_firstPageSize; }
    // A page's size in points (as poppler reports it); zero for a page outside the document.
    Size pageSize(int index) const;
    // A page stretched over a transparent bitmap, as renderFirstPage does for the first; a null
    // image for a page outside the document.
    Image renderPage(int index, int width, int height, double drawWidth, double drawHeight) const;
    // The first page stretched over a transparent bitmap of width x height pixels (BGRA,
    // premultiplied, rows top first): the page scaled by (drawWidth / page width, drawHeight /
    // page height). A null image for sides below 1 or above kMaximumRenderSide.
    Image renderFirstPage(int width, int height, double drawWidth, double drawHeight) const;
    // Draws the first page, as vectors, into the current page of a PDF or EPS context whose page
    // has the first page's size (page origin at the page's corner; the context's own transform
    // is not applied). Nothing happens for other kinds of context.
    void drawFirstPageIntoPage(GraphicsContext& context) const;

private:
    PdfDocument() = default;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    int m_pageCount = 0;
    Size m_firstPageSize;
    std::vector<Size> m_pageSizes;
};

} // namespace platform
