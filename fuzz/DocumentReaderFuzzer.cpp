// Feeds bytes to the document reader as a document file and as clipboard objects. Seeds are
// small saved documents in tests/fixtures/documents/seeds; the ordinary test suite replays
// them and every crash input kept in tests/fixtures/documents.
//
//   build-fuzz/fuzz/fuzz_document_reader -max_total_time=600 corpus/ tests/fixtures/documents/seeds

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/DocumentTestSupport.h" // tests/core/model

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    doctest::Rect::classInfo();
    const platform::ValueData bytes(data, data + size);
    auto read = MNDocument::readDocumentWithData(bytes);
    if (read)
        if (auto document = std::dynamic_pointer_cast<MNDocument>(*read)) {
            // Walk what was read the way saving and the layers panel do.
            // Every object's outline is requested the way the compositor asks for masks.
            for (const auto& object : document->allObjectsFromObjectsContainersIncludingSubObjects())
                if (object && object->supportsPathDescriptor()) {
                    (void)object->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
                        platform::Size(120, 80), std::nullopt);
                } else if (object) {
                    // Bitmap objects decode their kept image bytes here.
                    std::shared_ptr<MNPathDescriptor> clip;
                    (void)object
                        ->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
                            platform::Size(120, 80), std::nullopt, "", nullptr, &clip);
                }
            (void)MNDocument::archiveDocument(document);
            document->teardown();
        }

    static const auto canvas = MNObjectsContainer::create();
    if (auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(bytes, nullptr))
        canvas->deleteObjects(canvas->objects());
    return 0;
}
