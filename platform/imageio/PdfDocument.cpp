/*
 * Opens a PDF from memory with poppler and draws its pages into bitmaps or into a vector context
 * through cairo. createWithData does the checking: it parses the bytes, validates the first page
 * and records the size of each page, and only then hands out a document. The render methods rely
 * on those stored sizes to work out their scale. Calls into poppler, including the release of its
 * objects, are made under one lock shared by all documents.
 */
#include "platform/imageio/PdfDocument.h"

#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace platform {

namespace {
// Poppler shares its colour-management profiles (lcms) between documents and releases them
// through reference counts of its own: two documents drawn or closed on two threads at once free
// and use the same profiles. Every call into poppler takes this one lock; recursive because a
// failed open closes its handles while it holds it.
std::recursive_mutex& popplerLock()
{
    // Created on first use, which C++ makes thread-safe, so it does not depend on the order in
    // which globals are set up.
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

// Owns one reference to each object and releases them from the dependent to its source: page,
// document, then bytes. Members may still be null when opening stopped halfway.
struct PdfDocument::Handles {
    GBytes* bytes = nullptr;
    PopplerDocument* document = nullptr;
    PopplerPage* firstPage = nullptr;
    ~Handles()
    {
        std::lock_guard lock(popplerLock());
        if (firstPage)
            g_object_unref(firstPage);
        if (document)
            g_object_unref(document);
        if (bytes)
            g_bytes_unref(bytes);
    }
};

namespace {
Error pdfError(std::int64_t code, std::string text)
{
    Error error;
    error.domain = PdfDocument::kErrorDomain;
    error.code = code;
    error.localizedDescription = std::move(text);
    return error;
}
} // namespace

Result<std::shared_ptr<PdfDocument>> PdfDocument::createWithData(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return pdfError(kUnreadableError, "The PDF data is empty.");
    // Declared before handles, so on an early return handles is destroyed first, while the lock is
    // still held; its destructor then takes the lock a second time on this thread.
    std::lock_guard lock(popplerLock());
    auto handles = std::make_unique<Handles>();
    // g_bytes_new copies the data, so the caller's vector need not outlive this call.
    handles->bytes = g_bytes_new(bytes.data(), bytes.size());
    GError* error = nullptr;
    handles->document = poppler_document_new_from_bytes(handles->bytes, nullptr, &error);
    if (!handles->document) {
        std::string text = "The PDF data cannot be read";
        if (error && error->message)
            text += std::string(": ") + error->message;
        // The GError belongs to this function and is freed once its message has been copied into
        // text.
        if (error)
            g_error_free(error);
        return pdfError(kUnreadableError, text + ".");
    }
    const int pages = poppler_document_get_n_pages(handles->document);
    if (pages < 1)
        return pdfError(kNoPagesError, "The PDF has no pages.");
    handles->firstPage = poppler_document_get_page(handles->document, 0);
    if (!handles->firstPage)
        return pdfError(kNoPagesError, "The PDF's first page cannot be read.");
    double width = 0;
    double height = 0;
    poppler_page_get_size(handles->firstPage, &width, &height);
    PopplerRectangle crop{};
    poppler_page_get_crop_box(handles->firstPage, &crop);
    const bool finite = std::isfinite(width) && std::isfinite(height) && std::isfinite(crop.x1) && std::isfinite(crop.x2) &&
                        std::isfinite(crop.y1) && std::isfinite(crop.y2);
    // Pages beyond a few kilometres are not drawings of ours either.
    if (!finite || !(width >= 1e-3) || !(height >= 1e-3) || width > 1e7 || height > 1e7)
        return pdfError(kBadPageSizeError, "The PDF's first page has no usable size.");

    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<PdfDocument> document(new PdfDocument());
    document->m_handles = std::move(handles);
    document->m_pageCount = pages;
    document->m_firstPageSize = Size(width, height);
    document->m_pageSizes.reserve(std::size_t(pages));
    // A bad later page does not fail the document: its size is stored as 0 x 0, which keeps the
    // indexes aligned, and renderPage gives a null image for it.
    for (int index = 0; index < pages; ++index) {
        double pageWidth = 0;
        double pageHeight = 0;
        if (PopplerPage* page = poppler_document_get_page(document->m_handles->document, index)) {
            poppler_page_get_size(page, &pageWidth, &pageHeight);
            // poppler_document_get_page returns a new reference each time, to be released here.
            g_object_unref(page);
        }
        if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth < 0 || pageHeight < 0 || pageWidth > 1e7 ||
            pageHeight > 1e7)
            pageWidth = pageHeight = 0;
        document->m_pageSizes.push_back(Size(pageWidth, pageHeight));
    }
    return document;
}

PdfDocument::~PdfDocument() = default;

// Needs no lock: the sizes are filled in before the document is handed out and do not change
// afterwards.
Size PdfDocument::pageSize(int index) const
{
    return index >= 0 && index < int(m_pageSizes.size()) ? m_pageSizes[std::size_t(index)] : Size();
}

Image PdfDocument::renderPage(int index, int width, int height, double drawWidth, double drawHeight) const
{
    const Size size = pageSize(index);
    // A page outside the document has size zero, so this test covers a bad index as well and
    // protects the divisions below. Written as a negation, it also refuses NaN.
    if (!(size.width > 0) || !(size.height > 0) || width < 1 || height < 1 || width > kMaximumRenderSide ||
        height > kMaximumRenderSide || !std::isfinite(drawWidth) || !std::isfinite(drawHeight))
        return Image();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of a surface object, not a null pointer, and that
    // object still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return Image();
    }
    cairo_t* cr = cairo_create(surface);
    // The draw size sets the scale and is independent of the bitmap size. A 612 x 792 page drawn
    // at 1224 x 1584 is scaled by 2, so a 612 x 792 bitmap shows only its top left quarter.
    cairo_scale(cr, drawWidth / size.width, drawHeight / size.height);
    {
        // The inner scope ends the lock before the pixels are copied, so other threads do not wait
        // for the copy.
        std::lock_guard lock(popplerLock());
        if (PopplerPage* page = poppler_document_get_page(m_handles->document, index)) {
            poppler_page_render(page, cr);
            g_object_unref(page);
        }
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // The pixels belong to the surface, so they are copied before it is destroyed. The stride is
    // passed along because cairo chooses the row length.
    Image image = Image::createByCopyingBytes(cairo_image_surface_get_data(surface), width, height,
                                              std::size_t(cairo_image_surface_get_stride(surface)),
                                              ImageFormat::bgraPremultiplied());
    cairo_surface_destroy(surface);
    return image;
}

// Works like renderPage but uses the page handle kept since creation, so there is no page to load
// or release and no index to check.
Image PdfDocument::renderFirstPage(int width, int height, double drawWidth, double drawHeight) const
{
    if (width < 1 || height < 1 || width > kMaximumRenderSide || height > kMaximumRenderSide ||
        !std::isfinite(drawWidth) || !std::isfinite(drawHeight))
        return Image();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return Image();
    }
    cairo_t* cr = cairo_create(surface);
    // Creation refused first pages smaller than 1e-3 points a side, so neither divisor can be
    // zero.
    cairo_scale(cr, drawWidth / m_firstPageSize.width, drawHeight / m_firstPageSize.height);
    {
        std::lock_guard lock(popplerLock());
        poppler_page_render(m_handles->firstPage, cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Cairo's ARGB32 in native byte order is BGRA premultiplied on the machines we build for.
    Image image = Image::createByCopyingBytes(cairo_image_surface_get_data(surface), width, height,
                                              std::size_t(cairo_image_surface_get_stride(surface)),
                                              ImageFormat::bgraPremultiplied());
    cairo_surface_destroy(surface);
    return image;
}

void PdfDocument::drawFirstPageIntoPage(GraphicsContext& context) const
{
    cairo_t* cr = context.cairoContext();
    if (!cr || !context.isVectorContext())
        return;
    // The caller's transform and clip are both replaced below; the matching cairo_restore brings
    // them back.
    cairo_save(cr);
    // The page's own space: origin at the top left, y down, as poppler draws.
    cairo_identity_matrix(cr);
    // A clip left by the caller would otherwise cut off parts of the page.
    cairo_reset_clip(cr);
    {
        std::lock_guard lock(popplerLock());
        poppler_page_render_for_printing(m_handles->firstPage, cr);
    }
    cairo_restore(cr);
}

} // namespace platform
