// Feeds bytes to what a paste or a drop on the canvas reads: the first byte picks the kind of
// payload (copied objects, a copied style, image data, text, a file list), the rest is the
// payload. Whatever it is, the canvas must either take it or report failure with nothing added,
// and a file list must yield only absolute paths without NUL bytes. A style is pasted onto a
// selected shape (with nothing selected it is never read). File lists are parsed, not opened:
// the fuzzer must not read the machine's files.
//
//   build-fuzz/fuzz/fuzz_canvas_pasteboard -max_total_time=300 corpus/ tests/fixtures/pasteboard/seeds

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/MemoryClipboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// One document and view for the whole run, emptied after each input: making and tearing down a
// view (its layers, compositor and rulers) cost a hundred times what reading the payload does.
struct Canvas {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNDocumentCanvasView> view = MNDocumentCanvasView::create(platform::Size(64, 48));

    Canvas()
    {
        document->primaryObjectsContainer()->setShowRulers(false);
        view->setDocument(document);
    }

    // A shape to paste a style onto, selected as a person would before pasting one.
    void selectAShape()
    {
        const auto canvas = document->primaryObjectsContainer();
        auto shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        canvas->addObject(shape);
        view->setSelectedObjects({shape});
    }

    void empty()
    {
        view->setSelectedObjects({});
        const auto canvas = document->primaryObjectsContainer();
        for (const auto& object : MNBaseObjectList(canvas->objects()))
            canvas->removeObject(object);
        if (auto undo = document->undoManager())
            undo->removeAllActions();
        // What the edits posted for later (delegate calls, compositor updates) runs now instead
        // of piling up over the run.
        platform::RunLoop::main().runUntilIdle();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // A pasted text becomes one object per letter, each with its own outline, so a long text
    // measures the layout (half a millisecond a letter under the fuzzer) rather than how the paste reads what
    // it is given; the typed-text fuzzer covers long texts.
    constexpr std::size_t kLongestText = 64;
    const std::size_t payloadSize = data[0] % 5 == 3 ? std::min(size - 1, kLongestText) : size - 1;
    const platform::ValueData payload(data + 1, data + 1 + payloadSize);
    if (data[0] % 5 == 4) {
        for (const auto& path : MNDocumentCanvasView::pathsFromFileURLList(payload))
            if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
                std::abort();
        return 0;
    }
    static const char* const types[] = {"MNBaseObjects", MNDocumentCanvasView::kStylePresetPasteboardType,
                                        MNDocumentCanvasView::kImagePasteboardType,
                                        MNDocumentCanvasView::kStringPasteboardType};
    static Canvas shared;
    const bool style = data[0] % 5 == 1;
    if (style)
        shared.selectAShape();
    platform::MemoryClipboard pasteboard;
    pasteboard.setDataForType(payload, types[data[0] % 5]);
    const bool added = shared.view->addObjectsFromPasteboard(pasteboard);
    const auto canvas = shared.document->primaryObjectsContainer();
    const std::size_t before = style ? 1 : 0;
    if (!added && canvas && canvas->objects().size() != before)
        std::abort();
    shared.empty();
    return 0;
}
