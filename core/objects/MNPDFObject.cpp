/*
 * Draws the first page of the held PDF bytes as a bitmap mask, and saves, copies and exports those
 * bytes. Questions about the page go through parsed(), which turns m_pdfData into a document or an
 * error on first use and keeps the outcome in m_parsed. Both fields are guarded by m_snapshotLock,
 * and setPdfData() drops the old parse in the same locked step that replaces the bytes. The lock
 * is not recursive, so no method here calls another that takes it while holding it.
 */
#include "core/objects/MNPDFObject.h"

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/PdfDocument.h"

#include <cmath>
#include <fstream>

const platform::ClassInfo& MNPDFObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPDFObject>("MNPDFObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPDFObject)

void MNPDFObject::teardown()
{
    {
        // Both fields go in one locked step, before the base is torn down. A render that already
        // took the document holds its own reference and can finish.
        std::lock_guard lock(m_snapshotLock);
        m_parsed.reset();
        m_pdfData.reset();
    }
    MNBaseAffineTransformRectObject::teardown();
}

// --- Bytes and document ----------------------------------------------------------------------

std::shared_ptr<const MNPDFObject::Bytes> MNPDFObject::pdfData() const
{
    std::lock_guard lock(m_snapshotLock);
    return m_pdfData;
}

void MNPDFObject::setPdfData(std::shared_ptr<const Bytes> bytes)
{
    auto previous = pdfData();
    // Compares pointers, not contents: an equal file in another buffer counts as a change, while
    // setting the held buffer again records no undo step and keeps the parse.
    if (bytes == previous)
        return;
    // The undo step shares the old buffer instead of copying it, and replays through this setter
    // so that the parse is dropped then too.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [previous](MNPDFObject& o) { o.setPdfData(previous); });
    {
        std::lock_guard lock(m_snapshotLock);
        m_pdfData = std::move(bytes);
        m_parsed.reset();
    }
    // Comes after the lock is released, because reading the bytes or the document in response
    // takes the lock again.
    markContentAsDirty();
}

MNPDFObject::Parsed MNPDFObject::parsed() const
{
    std::shared_ptr<const Bytes> bytes;
    {
        std::lock_guard lock(m_snapshotLock);
        if (m_parsed)
            return *m_parsed;
        bytes = m_pdfData;
    }
    // Without bytes there is neither a document nor an error, and nothing is remembered.
    if (!bytes)
        return {};
    // Parsed outside the lock (it may take long); the result is kept only if the bytes are
    // still the ones parsed, and a failure is kept like a success: no parse per frame.
    auto made = std::make_shared<Parsed>();
    auto result = platform::PdfDocument::createWithData(*bytes);
    if (result)
        made->document = *result;
    else
        made->error = result.error();
    std::lock_guard lock(m_snapshotLock);
    // When two threads parse the same bytes at once, the first result stored stays and the later
    // caller simply returns its own.
    if (m_pdfData == bytes && !m_parsed)
        m_parsed = made;
    return *made;
}

std::shared_ptr<platform::PdfDocument> MNPDFObject::pdfDocumentRef() const
{
    return parsed().document;
}

std::optional<platform::Error> MNPDFObject::pdfLoadingError() const
{
    return parsed().error;
}

// --- Compositor ----------------------------------------------------------------------------------

platform::Size MNPDFObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
    const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const
{
    const platform::Size size =
        MNBaseAffineTransformRectObject::transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
            transform, contentsScale, compositor);
    // Each side of the base's size is multiplied by the scale: 200 x 100 at scale 2 asks for a 400
    // x 200 bitmap.
    return platform::Size(size.width * contentsScale, size.height * contentsScale);
}

platform::AffineTransform MNPDFObject::
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& local, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const
{
    return contentsScaledTransformFromUntransformedMaskRectToCanvas(local, objectMaskTransform, additionalTransform,
                                                                    contentsScale, compositor);
}

std::shared_ptr<MNImageDescriptor> MNPDFObject::
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform&, const std::string&, MNBaseCompositor*,
        std::shared_ptr<MNPathDescriptor>*) const
{
    // Narrowed to float before rounding up, so that tiny rounding noise adds no pixel: 100.0000001
    // gives 100, while 100.2 gives 101.
    const double width = std::ceil(float(maskSize.width));
    const double height = std::ceil(float(maskSize.height));
    // The negated test refuses NaN along with zero and negative sizes. The upper limit keeps the
    // casts to int and the buffer below within bounds.
    if (!(width >= 1 && height >= 1) || width > platform::PdfDocument::kMaximumRenderSide ||
        height > platform::PdfDocument::kMaximumRenderSide)
        return nullptr;
    // Taken once: the document stays alive for this render even if the bytes change meanwhile.
    auto document = pdfDocumentRef();
    platform::Image image;
    if (document)
        image = document->renderFirstPage(int(width), int(height), maskSize.width, maskSize.height);
    // Also reached when there is a document but rendering gave no image. The buffer takes 4 bytes
    // per pixel, so 200 x 100 needs 80000.
    if (!image) {
        // Nothing to draw: a transparent bitmap of the asked size.
        std::vector<std::uint8_t> clear(std::size_t(width) * std::size_t(height) * 4, 0);
        image = platform::Image::createBGRAFromBytes(clear.data(), int(width), int(height));
    }
    return MNImageDescriptor::initWithCGImageRef(image);
}

// --- Behaviour ---------------------------------------------------------------------------------------

float MNPDFObject::proposedAspectRatio() const
{
    auto document = pdfDocumentRef();
    if (!document)
        return MNBaseAffineTransformRectObject::proposedAspectRatio();
    const platform::Size size = document->firstPageSize();
    // Width over height: a page of 612 x 792 proposes about 0.77.
    return float(size.width / size.height);
}

std::string MNPDFObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_PDFDisplayName");
}

bool MNPDFObject::exportContentsToURL(const std::string& path)
{
    auto bytes = pdfData();
    if (!bytes)
        return false;
    // The bytes go out as held, without a parse, so data that is no readable PDF is exported too.
    // An existing file is emptied on opening, and an empty but present buffer leaves an empty
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return bool(out);
}

// --- Copy and archive --------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNPDFObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNPDFObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    // The copy shares the immutable buffer but not the parse, so it parses for itself when its
    // document is first asked for.
    made->setPdfData(pdfData());
    made->endCopyWithZone();
    return made;
}

void MNPDFObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
    // A data object (or the null marker), as readers of this key expect.
    auto bytes = pdfData();
    coder.encodeObject(bytes ? platform::Value(platform::ValueData(*bytes)) : platform::Value(), "pdfData");
}

void MNPDFObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    if (!coder.containsValueForKey("pdfData"))
        return;
    const platform::Value value = coder.decodeObjectOfClasses({platform::ArchiveClass::Data}, "pdfData");
    std::lock_guard lock(m_snapshotLock);
    // Assigned directly rather than through setPdfData(), so loading records no undo step and
    // marks nothing dirty. The null marker holds no data and leaves the field as it was.
    if (const platform::ValueData* bytes = value.asData())
        m_pdfData = std::make_shared<const Bytes>(*bytes);
}
