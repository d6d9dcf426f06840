// Feeds bytes to the document reader as a document file and as clipboard objects, then does
// with what it read what the application does right after opening: the layers panel copies the
// document for its previews and draws a thumbnail of each row, and saving archives it again. A
// document read as sound must survive all of that (a document that shows itself inside an
// embedded document read as sound, and its copy recursed until the stack ran out). Seeds are
// small saved documents in tests/fixtures/documents/seeds and the hostile ones in
// tests/fixtures/documents/hostile; the ordinary test suite replays both.
//
//   build-fuzz/fuzz/fuzz_document_reader -max_total_time=600 corpus/ tests/fixtures/documents/{seeds,hostile}

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNImageDescriptor.h"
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
            // The previews: a copy of the document, and a small thumbnail of its first objects.
            if (auto copy = platform::copyAs<MNDocument>(document)) {
                for (const auto& container : copy->objectsContainers()) {
                    std::size_t drawn = 0;
                    for (const auto& object : container->objects())
                        if (object && drawn++ < 4)
                            (void)object->createThumbnailImageWithMaximumSizeAndColorSpace(platform::Size(24, 24), std::nullopt);
                }
                copy->teardown();
            }
            (void)MNDocument::archiveDocument(document);
            document->teardown();
        }

    static const auto canvas = MNObjectsContainer::create();
    if (auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(bytes, nullptr))
        canvas->deleteObjects(canvas->objects());
    return 0;
}
