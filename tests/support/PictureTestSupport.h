#pragma once

// What the picture tests of every filter family share: a canvas drawn by a fresh compositor of
// either family, pixel comparisons, a sheet that stacks pictures for a person to look at, and a
// document's trip through its own bytes.

#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/PixelComparison.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace picturetest {

// The whole canvas drawn by a new compositor of the family (0 cairo, 1 accelerated) at the scale,
// as BGRA bytes; a null image when nothing could be drawn.
inline platform::Image renderCanvas(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family,
                                    double scale, std::int32_t renderingMode = 0)
{
    auto compositor = MNCompositor::create(canvas, nullptr, family);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    if (renderingMode)
        compositor->setRenderingMode(renderingMode);
    compositor->setContentsScale(scale);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

enum class SheetLayout { Stacked, SideBySide };

// The pictures on one sheet for a person to look at, `gap` pixels apart over the background: the
// first on top (stacked) or on the left (side by side), each top-aligned.
inline platform::Image sheetOf(const std::vector<platform::Image>& pictures, SheetLayout layout,
                               platform::Color background = platform::Color::rgb(1, 1, 1, 1), int gap = 20)
{
    const bool stacked = layout == SheetLayout::Stacked;
    int width = 0, height = 0;
    for (const auto& picture : pictures) {
        width = stacked ? std::max(width, picture.width()) : width + picture.width();
        height = stacked ? height + picture.height() : std::max(height, picture.height());
    }
    const int gaps = gap * int(pictures.empty() ? 0 : pictures.size() - 1);
    (stacked ? height : width) += gaps;
    auto sheet = platform::GraphicsContext::createBitmap(platform::Size(width, height));
    sheet->setFillColor(background);
    sheet->fillRect(platform::Rect(0, 0, width, height));
    // The sheet's y runs up: the top of the sheet is at `height`.
    double x = 0, top = height;
    for (const auto& picture : pictures) {
        sheet->drawImage(platform::Rect(x, top - picture.height(), picture.width(), picture.height()), picture);
        if (stacked)
            top -= picture.height() + gap;
        else
            x += picture.width() + gap;
    }
    return sheet->makeImageCopy();
}

inline void writeForALook(const platform::Image& image, const std::string& path)
{
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, image)) << path;
}

// The document read back from the bytes it writes; `bytes` keeps them for a byte-for-byte
// comparison. Null (with the failure recorded) when either step fails.
inline std::shared_ptr<MNDocument> reopenedDocument(const std::shared_ptr<MNDocument>& document,
                                            std::optional<platform::ValueData>* bytes = nullptr)
{
    auto written = MNDocument::archiveDocument(document);
    if (!written) {
        ADD_FAILURE() << "the document did not archive";
        return nullptr;
    }
    auto read = MNDocument::readDocumentWithData(*written);
    if (!read) {
        ADD_FAILURE() << read.error().description();
        return nullptr;
    }
    auto made = std::dynamic_pointer_cast<MNDocument>(*read);
    if (!made)
        ADD_FAILURE() << "the bytes read as something other than a document";
    if (bytes)
        *bytes = *written;
    return made;
}

// Writes the document that `build` makes as a seed of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder, and skips the test otherwise.
inline void writeDocumentSeedWhenAsked(const std::string& fileName,
                                       const std::function<void(const std::shared_ptr<MNObjectsContainer>&)>& build)
{
    const char* folder = std::getenv("MONDREL_WRITE_DOCUMENT_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_DOCUMENT_SEEDS to write the seed";
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    build(document->primaryObjectsContainer());
    auto bytes = MNDocument::archiveDocument(document);
    document->teardown();
    ASSERT_TRUE(bytes);
    const std::string path = std::string(folder) + "/" + fileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file) << path;
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_TRUE(written) << path;
}

} // namespace picturetest
