/*
 * Creates drawing contexts over cairo for pixel buffers, PDF, EPS or a cairo context the caller
 * already has, and carries them through pages to their result. Each factory fills an Impl with a
 * cairo context and a base matrix that puts the origin at the lower left with y growing upwards.
 * Bitmaps deliver through data, makeImageCopy or takeImage, which first bring gathered fills and
 * grey conversion up to date. PDF and EPS contexts run through beginPage and endPage, and their
 * output is complete only after close.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <execinfo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

// Takes over the caller's reference: the deleter drops it, so the caller must not destroy the
// pattern as well.
PatternRef adoptPattern(cairo_pattern_t* pattern)
{
    return PatternRef(pattern, [](cairo_pattern_t* p) { cairo_pattern_destroy(p); });
}

namespace {

void logContextFailure(Size size)
{
    std::fprintf(stderr, "CONTEXT FAILED {%g, %g}\n", size.width, size.height);
    void* frames[32];
    const int count = backtrace(frames, 32);
    // Writes straight to descriptor 2, standard error, without allocating memory for the symbol
    // strings.
    backtrace_symbols_fd(frames, count, 2);
}

// Maps y to height - y: at height 100, user y 0 lands on 100, the bottom edge in cairo's downward
// coordinates.
cairo_matrix_t yUpBase(double height)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
    return m;
}

// cairo calls this with pieces of the document as it produces them. The closure is the Impl's
// output vector, so the Impl must stay at its address while the surface lives; it sits on the
// heap, and moving its unique_ptr does not move it.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The context goes before the surface it draws on. Finishing can still write document bytes into
// output or touch pixel memory, and both exist at this point because members are destroyed after
// the destructor's body. A context from createForCairo has no surface here and just drops its
// reference.
GraphicsContext::Impl::~Impl()
{
    if (cr != nullptr) {
        cairo_destroy(cr);
    }
    if (surface != nullptr) {
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}

// Replaces the current matrix too, so transformations made so far are lost.
void GraphicsContext::Impl::resetBase(const cairo_matrix_t& newBase)
{
    base = newBase;
    if (cr != nullptr) {
        cairo_set_matrix(cr, &base);
    }
}

// Works one way, from the ARGB drawing buffer to the grey bytes. The flush makes cairo finish
// pending drawing before the memory is read.
void GraphicsContext::Impl::syncGray()
{
    if (!gray || !argb || !bytes || surface == nullptr) {
        return;
    }
    cairo_surface_flush(surface);
    const std::uint8_t* src = argb.get();
    std::uint8_t* dst = bytes.get();
    const std::size_t n = static_cast<std::size_t>(width) * height;
    // The weights 77, 150 and 29 add up to 256, so a grey pixel v gives (256 * v + 128) >> 8 = v
    // and untouched pixels come back unchanged. Pure green gives 149.
    for (std::size_t i = 0; i < n; ++i, src += 4) {
        // Colour premultiplied over black: what an opaque grey buffer shows.
        dst[i] = static_cast<std::uint8_t>((src[2] * 77u + src[1] * 150u + src[0] * 29u + 128u) >> 8);
    }
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GraphicsContext::~GraphicsContext()
{
    // Bytes handed in by the caller outlive the context: what was gathered reaches them.
    if (impl_)
        impl_->drawGatheredFills();
}

std::unique_ptr<GraphicsContext> GraphicsContext::createBitmap(Size size, bool flipped, ColorSpace space, bool withAlpha)
{
    return createBitmapWithBytes(nullptr, size, flipped, space, withAlpha);
}

// Ownership of the pixels follows the arguments: null bytes are allocated here, bytes with a
// release function are handed to it when their last holder goes, and other bytes stay the
// caller's. A refused size or layout returns before the bytes are adopted, so release does not run
// then; later failures do run it.
std::unique_ptr<GraphicsContext> GraphicsContext::createBitmapWithBytes(void* bytes, Size size, bool flipped,
                                                                        ColorSpace space, bool withAlpha,
                                                                        std::function<void(void*)> release)
{
    // The negated comparisons also reject NaN. The limit of 1048576 a side keeps the row length, 4
    // * width, well inside int.
    if (!(size.width >= 1) || !(size.height >= 1) || !std::isfinite(size.width) || !std::isfinite(size.height) ||
        size.width > 1048576 || size.height > 1048576) {
        logContextFailure(size);
        return nullptr;
    }
    const bool gray = space == ColorSpace::Gray;
    if (gray == withAlpha) {
        // Grey with alpha and RGB without alpha are layouts we do not draw into.
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Fractions are cut off: a width of 10.9 makes 10 pixels.
    impl->width = static_cast<int>(size.width);
    impl->height = static_cast<int>(size.height);
    impl->space = space;
    impl->gray = gray;
    // Widened before multiplying, as two sides at the limit give 2^40 pixels, beyond 32 bits.
    const std::size_t pixels = static_cast<std::size_t>(impl->width) * impl->height;
    const std::size_t byteCount = pixels * (gray ? 1 : 4);
    if (bytes == nullptr) {
        // Zeroed memory means transparent pixels in ARGB and black ones in grey.
        void* p = std::calloc(byteCount, 1);
        if (p == nullptr) {
            return nullptr;
        }
        impl->bytes = std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(p), [](std::uint8_t* q) { std::free(q); });
    } else if (release) {
        impl->bytes = std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(bytes),
                                                    [release](std::uint8_t* q) { release(q); });
    } else {
        // The empty deleter leaves the bytes to the caller, who must keep them alive as long as
        // the context or an image obtained from takeImage.
        impl->bytes = std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(bytes), [](std::uint8_t*) {});
    }
    std::uint8_t* drawBytes = impl->bytes.get();
    if (gray) {
        // cairo has no grey format: draw in ARGB and bring the result back into the grey bytes.
        void* p = std::malloc(pixels * 4);
        if (p == nullptr) {
            return nullptr;
        }
        impl->argb = std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(p), [](std::uint8_t* q) { std::free(q); });
        // Existing grey content becomes opaque pixels, so drawing blends over it. Every byte is
        // written here, which is why malloc is enough.
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t v = impl->bytes.get()[i];
            std::uint8_t* px = impl->argb.get() + 4 * i;
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
        drawBytes = impl->argb.get();
    }
    impl->surface = cairo_image_surface_create_for_data(drawBytes, CAIRO_FORMAT_ARGB32, impl->width, impl->height,
                                                        4 * impl->width);
    // cairo reports failure through an error surface rather than null; the Impl's destructor
    // releases it on this return.
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    impl->cr = cairo_create(impl->surface);
    impl->kind = ContextKind::Bitmap;
    impl->resetBase(yUpBase(impl->height));
    // Applied on top of the base, which stays y-up. At height 100, user y 10 becomes -10, then 90,
    // and the base turns it into 10 from the top. Swapping translate and scale would push the
    // drawing off the surface.
    if (flipped) {
        cairo_translate(impl->cr, 0, impl->height);
        cairo_scale(impl->cr, 1, -1);
    }
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

namespace {

// An empty path selects output into memory, any other path a file. Returns null for a box without
// positive finite sides or when cairo cannot make the surface.
std::unique_ptr<GraphicsContext::Impl> makeVectorImpl(ContextKind kind, const std::string& path, const Rect& box,
                                                      const VectorOutputOptions& options)
{
    const double w = box.size.width;
    const double h = box.size.height;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        return nullptr;
    }
    auto impl = std::make_unique<GraphicsContext::Impl>();
    impl->kind = kind;
    // The reported size is rounded up, 612.5 to 613, while the surface keeps the exact size.
    impl->width = static_cast<int>(std::ceil(w));
    impl->height = static_cast<int>(std::ceil(h));
    if (kind == ContextKind::PDF) {
        impl->surface = path.empty() ? cairo_pdf_surface_create_for_stream(appendToVector, &impl->output, w, h)
                                     : cairo_pdf_surface_create(path.c_str(), w, h);
    } else {
        impl->surface = path.empty() ? cairo_ps_surface_create_for_stream(appendToVector, &impl->output, w, h)
                                     : cairo_ps_surface_create(path.c_str(), w, h);
    }
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    if (kind == ContextKind::PDF) {
        if (!options.creationDate.empty()) {
            cairo_pdf_surface_set_metadata(impl->surface, CAIRO_PDF_METADATA_CREATE_DATE, options.creationDate.c_str());
        }
        if (!options.title.empty()) {
            cairo_pdf_surface_set_metadata(impl->surface, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
        }
        if (!options.creator.empty()) {
            cairo_pdf_surface_set_metadata(impl->surface, CAIRO_PDF_METADATA_CREATOR, options.creator.c_str());
        }
    } else {
        // The EPS flag must be set before anything is drawn on the page. Comments emitted this
        // early, before any setup section, land in the document header.
        cairo_ps_surface_set_eps(impl->surface, 1);
        if (!options.title.empty()) {
            cairo_ps_surface_dsc_comment(impl->surface, ("%%Title: " + options.title).c_str());
        }
        if (!options.creator.empty()) {
            cairo_ps_surface_dsc_comment(impl->surface, ("%%Creator: " + options.creator).c_str());
        }
    }
    impl->cr = cairo_create(impl->surface);
    cairo_matrix_t base;
    // Puts the box's lower left corner at the page's: for origin (20, 30) and height 200, the
    // point (20, 30) maps to x 0 and y 230 - 30 = 200, the bottom edge.
    cairo_matrix_init(&base, 1, 0, 0, -1, -box.origin.x, h + box.origin.y);
    impl->resetBase(base);
    impl->pageOpen = true;
    return impl;
}

} // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::createPDF(const Rect& mediaBox, const VectorOutputOptions& options)
{
    auto impl = makeVectorImpl(ContextKind::PDF, {}, mediaBox, options);
    return impl ? std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))) : nullptr;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createPDFFile(const std::string& path, const Rect& mediaBox,
                                                                const VectorOutputOptions& options)
{
    // Refused here because makeVectorImpl would take an empty path as a request for memory output.
    if (path.empty()) {
        return nullptr;
    }
    auto impl = makeVectorImpl(ContextKind::PDF, path, mediaBox, options);
    return impl ? std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))) : nullptr;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createEPS(const Rect& boundingBox, const VectorOutputOptions& options)
{
    auto impl = makeVectorImpl(ContextKind::EPS, {}, boundingBox, options);
    return impl ? std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))) : nullptr;
}

std::unique_ptr<GraphicsContext> GraphicsContext::createEPSFile(const std::string& path, const Rect& boundingBox,
                                                                const VectorOutputOptions& options)
{
    if (path.empty()) {
        return nullptr;
    }
    auto impl = makeVectorImpl(ContextKind::EPS, path, boundingBox, options);
    return impl ? std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl))) : nullptr;
}

// Shares the caller's cairo context by taking a reference of its own; the new matrix is set on
// that same object, so the caller sees it too. No surface is recorded, which keeps close from
// finishing a surface that belongs to someone else.
std::unique_ptr<GraphicsContext> GraphicsContext::createForCairo(_cairo* cr, double height, ContextKind kind)
{
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !std::isfinite(height)) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->kind = kind;
    impl->cr = cairo_reference(cr);
    impl->height = static_cast<int>(std::ceil(height));
    cairo_matrix_t current;
    cairo_get_matrix(cr, &current);
    cairo_matrix_t flip = yUpBase(height);
    cairo_matrix_t base;
    // cairo applies the first factor first: points are flipped, then pass through the matrix the
    // caller had set, so existing scaling and offsets still hold.
    cairo_matrix_multiply(&base, &flip, &current);
    impl->resetBase(base);
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

ContextKind GraphicsContext::kind() const { return impl_->kind; }
int GraphicsContext::width() const { return impl_->width; }
int GraphicsContext::height() const { return impl_->height; }

// Rows are packed without padding. Answers 0 once takeImage has moved the bytes away.
std::size_t GraphicsContext::bytesPerRow() const
{
    if (impl_->kind != ContextKind::Bitmap || !impl_->bytes) {
        return 0;
    }
    return static_cast<std::size_t>(impl_->width) * (impl_->gray ? 1 : 4);
}

int GraphicsContext::bitsPerPixel() const { return impl_->gray ? 8 : 32; }
ColorSpace GraphicsContext::colorSpace() const { return impl_->space; }

AlphaInfo GraphicsContext::alphaInfo() const
{
    return impl_->gray ? AlphaInfo::None : AlphaInfo::PremultipliedFirst;
}

std::uint32_t GraphicsContext::bitmapInfo() const
{
    return impl_->gray ? 0u : kBitmapInfoPremultipliedFirstLittle;
}

// The order counts: gathered fills are drawn, cairo is flushed, then grey is converted from the
// finished pixels. In a grey context later drawing shows up only after another call, and values
// written through the pointer are overwritten by the next conversion.
std::uint8_t* GraphicsContext::data()
{
    if (!impl_->bytes) {
        return nullptr;
    }
    impl_->drawGatheredFills();
    if (impl_->surface != nullptr) {
        cairo_surface_flush(impl_->surface);
    }
    impl_->syncGray();
    return impl_->bytes.get();
}

namespace {

ImageFormat formatOf(const GraphicsContext& c)
{
    ImageFormat f = c.colorSpace() == ColorSpace::Gray ? ImageFormat::gray8() : ImageFormat::bgraPremultiplied();
    // Keeps a device RGB context's space in its images instead of the one the format starts with.
    f.colorSpace = c.colorSpace();
    return f;
}

} // namespace

// Hands the pixels to the image without copying and ends drawing in this context; data returns
// null afterwards.
Image GraphicsContext::takeImage()
{
    if (impl_->kind != ContextKind::Bitmap || !impl_->bytes || !impl_->usable()) {
        return {};
    }
    data();
    // Must be read before the bytes are moved, since bytesPerRow then answers 0.
    const std::size_t row = bytesPerRow();
    cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    // The surface is finished and released before argb is freed, because in a grey context it
    // draws into that memory.
    cairo_surface_finish(impl_->surface);
    cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
    impl_->argb.reset();
    std::shared_ptr<const std::uint8_t> bytes = std::move(impl_->bytes);
    return Image::createWithBytes(impl_->width, impl_->height, row, formatOf(*this), std::move(bytes));
}

// Copies the pixels, so the context can go on drawing without changing the image. A context
// without pixel bytes gives an empty image.
Image GraphicsContext::makeImageCopy()
{
    std::uint8_t* bytes = data();
    if (bytes == nullptr) {
        return {};
    }
    return Image::createByCopyingBytes(bytes, impl_->width, impl_->height, bytesPerRow(), formatOf(*this));
}

// The pageOpen flag lets repeated calls emit the page once instead of adding blank ones.
void GraphicsContext::endPage()
{
    if (!impl_->usable() || !isVectorContext() || !impl_->pageOpen) {
        return;
    }
    cairo_show_page(impl_->cr);
    impl_->pageOpen = false;
}

void GraphicsContext::beginPage(const Rect* mediaBox)
{
    if (!impl_->usable() || !isVectorContext()) {
        return;
    }
    // The old page has to be shown before the size changes, because cairo applies a new size to
    // the current page.
    endPage();
    // Undoes saves the last page left open, so the new page starts from the outermost state. The
    // loop relies on restoreGState dropping an entry each time.
    while (impl_->states.size() > 1) {
        restoreGState();
    }
    if (mediaBox != nullptr && mediaBox->size.width > 0 && mediaBox->size.height > 0) {
        const double w = mediaBox->size.width;
        const double h = mediaBox->size.height;
        if (impl_->kind == ContextKind::PDF) {
            cairo_pdf_surface_set_size(impl_->surface, w, h);
        } else {
            cairo_ps_surface_set_size(impl_->surface, w, h);
        }
        impl_->width = static_cast<int>(std::ceil(w));
        impl_->height = static_cast<int>(std::ceil(h));
        cairo_matrix_t base;
        cairo_matrix_init(&base, 1, 0, 0, -1, -mediaBox->origin.x, h + mediaBox->origin.y);
        impl_->resetBase(base);
    } else {
        // Without a usable box the page keeps the previous size and base, and only the
        // transformations are undone.
        cairo_set_matrix(impl_->cr, &impl_->base);
    }
    impl_->pageOpen = true;
}

// Finishing the surface writes the rest of the document to the file or to output, and drawing is
// over after that. Bitmaps and borrowed cairo contexts are left as they are, and a second call
// changes nothing.
void GraphicsContext::close()
{
    if (!impl_->usable()) {
        return;
    }
    if (impl_->kind == ContextKind::Bitmap || impl_->surface == nullptr) {
        return;
    }
    cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    cairo_surface_finish(impl_->surface);
    cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
}

// Whole only after close, and empty for documents written to a file.
const std::vector<std::uint8_t>& GraphicsContext::outputData() const { return impl_->output; }

// The pointer stays owned by this context and is null after takeImage or after close has ended a
// document.
_cairo* GraphicsContext::cairoContext() const
{
    // Whoever draws with cairo itself draws after what was gathered.
    impl_->drawGatheredFills();
    return impl_->cr;
}

} // namespace platform
