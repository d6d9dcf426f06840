#pragma once

// The first page of a PDF file on the unit square. The object keeps the file's bytes (saved
// and exported unchanged) and gives the compositor a bitmap rendered at the size it asks for,
// so the page stays sharp at every zoom; the page is stretched over the object's rectangle.
//
// The parsed document is a shared snapshot taken under its own lock: rendering threads keep
// it alive while the main thread replaces the bytes. Bytes that do not parse (garbage, a
// truncated file, no pages, a crop box without usable size) are parsed once; the failure is
// remembered until the bytes change, the object draws nothing and proposes the aspect 1.

#include "core/objects/MNBaseAffineTransformRectObject.h"

#include "platform/foundation/Error.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class PdfDocument;
}

class MNPDFObject : public MNBaseAffineTransformRectObject {
public:
    using Bytes = std::vector<std::uint8_t>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // The file's bytes; none when nothing is held.
    std::shared_ptr<const Bytes> pdfData() const;
    void setPdfData(std::shared_ptr<const Bytes> bytes);
    void setPdfData(const Bytes& bytes) { setPdfData(std::make_shared<const Bytes>(bytes)); }
    // The parsed document (parsed on first use); none without bytes or when they do not parse.
    std::shared_ptr<platform::PdfDocument> pdfDocumentRef() const;
    // Why there is no document for the bytes held; none when there is one or no bytes.
    std::optional<platform::Error> pdfLoadingError() const;

    // --- Compositor
    platform::Size transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
        const OptionalTransform& transform, double contentsScale, MNBaseCompositor* compositor) const override;
    platform::AffineTransform
    transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
        const platform::Rect& localRect, const OptionalTransform& objectMaskTransform,
        const OptionalTransform& additionalTransform, double contentsScale, MNBaseCompositor* compositor) const override;
    std::shared_ptr<MNImageDescriptor>
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size maskSize, const OptionalTransform& transform, const std::string& colorSpace,
        MNBaseCompositor* compositor, std::shared_ptr<MNPathDescriptor>* invertedImageClipPath) const override;

    // --- Behaviour
    float proposedAspectRatio() const override;
    std::string displayName() const override;
    bool needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent() const override { return true; }
    bool canMakeEducatedGuessAboutFinalOutlineOfObject() const override { return false; }
    bool canExportContentsAsFile() const override { return pdfData() != nullptr; }
    std::optional<std::string> fileSuffixForExportContents() const override { return std::string("pdf"); }
    bool exportContentsToURL(const std::string& path) override;

private:
    struct Parsed {
        std::shared_ptr<platform::PdfDocument> document;
        std::optional<platform::Error> error;
    };
    // The parse of the bytes held, made once per bytes.
    Parsed parsed() const;

    std::shared_ptr<const Bytes> m_pdfData;
    mutable std::shared_ptr<const Parsed> m_parsed;
    // Guards the shared snapshots that rendering threads take. Not propertyLock(): that one is
    // held while the geometry asks this object's content questions.
    mutable std::mutex m_snapshotLock;
};
