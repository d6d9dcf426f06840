// Writes the documents of the configurable presets (resources/core/ConfigurableObjectsContainerPresets
// in the source tree, the folder given as the first argument), each drawn from the design table
// (ConfigurablePresetDesigns.h) with the real objects and filters, and checks every one through
// its preset class: the class must read it and find, under each user name of its table, an object
// that carries what its editor needs. With "--contact-sheet <png>" it also draws the start-up
// window's thumbnails of the presets side by side; with "--review-sheet <png>" every canvas of
// every document, larger, for a closer look.
//
// Run through scripts/make-configurable-presets.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/ConfigurablePresetDocumentFinishing.h"

#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::Rect;
using platform::Size;

// The size the start-up window asks its tiles' thumbnails in, at the scale of a sharp screen.
constexpr Size kThumbnailSize(154, 114);
constexpr double kThumbnailScale = 2;

std::shared_ptr<MNBaseFileConfigurableObjectsContainerPreset> presetOfClass(const char* className)
{
    const platform::ClassInfo* info = platform::ClassRegistry::shared().classNamed(className);
    if (!info)
        return nullptr;
    return std::dynamic_pointer_cast<MNBaseFileConfigurableObjectsContainerPreset>(
        MNBaseConfigurableObjectsContainerPreset::createPresetOfClass(*info));
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, Size size, double scale)
{
    auto descriptor =
        MNCompositor::imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, size, scale, true, false, std::nullopt);
    return descriptor ? descriptor->createCGImageRef() : platform::Image();
}

bool writeDesign(const std::string& folder, const ConfigurablePresetDesign& design)
{
    auto document = design.build();
    if (auto preset = presetOfClass(design.presetClassName)) {
        if (const auto* table = preset->presetTable())
            presetkit::giveNamedObjectsTheirEditorsEffects(document, *table);
        preset->teardown();
    }
    const std::string path = MNBaseFileConfigurableObjectsContainerPreset::documentPathForNameInFolder(design.documentName, folder);
    const auto written = MNDocument::writeDocumentToPath(document, path);
    document->teardown();
    if (!written)
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), written.error().description().c_str());
    return bool(written);
}

// Through the preset class, as the application reads it.
bool checkDesign(const ConfigurablePresetDesign& design)
{
    auto preset = presetOfClass(design.presetClassName);
    if (!preset) {
        std::fprintf(stderr, "%s: no preset class %s\n", design.documentName, design.presetClassName);
        return false;
    }
    const auto problems = preset->problemsOfDocumentForTable();
    for (const auto& problem : problems)
        std::fprintf(stderr, "%s: %s\n", design.documentName, problem.c_str());
    preset->teardown();
    return problems.empty();
}

// Cells of the thumbnail's size plus a margin, `columns` to a row, on a light ground, each
// canvas image centred in its cell.
bool writeSheet(const std::string& path, const std::vector<platform::Image>& images, Size cell, int columns, double scale)
{
    const double margin = 12;
    const int rows = int((images.size() + columns - 1) / columns);
    const Size pixels((columns * (cell.width + margin) + margin) * scale, (rows * (cell.height + margin) + margin) * scale);
    auto context = platform::GraphicsContext::createBitmap(pixels);
    if (!context)
        return false;
    context->setFillColor(platform::Color::rgb(0.93, 0.93, 0.95));
    context->fillRect(Rect(0, 0, pixels.width, pixels.height));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int column = int(i % columns), row = int(i / columns);
        // Rows from the top: the context's origin is at the bottom left.
        const Rect box((margin + column * (cell.width + margin)) * scale, pixels.height - (row + 1) * (cell.height + margin) * scale,
                       cell.width * scale, cell.height * scale);
        const platform::Image& image = images[i];
        if (image.isNull())
            continue;
        const double w = image.width(), h = image.height();
        context->saveGState();
        context->setShadow(Size(0, -2 * scale), 6 * scale, platform::Color::rgb(0, 0, 0, 0.25));
        context->drawImage(Rect(box.origin.x + (box.size.width - w) / 2, box.origin.y + (box.size.height - h) / 2, w, h), image);
        context->restoreGState();
    }
    return bool(platform::ImageEncoder::writePNGFile(path, context->takeImage()));
}

bool writeContactSheet(const std::vector<ConfigurablePresetDesign>& designs, const std::string& path)
{
    std::vector<platform::Image> thumbnails;
    for (const auto& design : designs) {
        auto preset = presetOfClass(design.presetClassName);
        const auto document = preset ? preset->document() : nullptr;
        thumbnails.push_back(document ? render(document->primaryObjectsContainer(), kThumbnailSize, kThumbnailScale)
                                      : platform::Image());
        if (preset)
            preset->teardown();
    }
    return writeSheet(path, thumbnails, kThumbnailSize, 7, kThumbnailScale);
}

bool writeReviewSheet(const std::vector<ConfigurablePresetDesign>& designs, const std::string& path)
{
    const Size cell(300, 180);
    std::vector<platform::Image> canvases;
    for (const auto& design : designs) {
        auto preset = presetOfClass(design.presetClassName);
        const auto document = preset ? preset->document() : nullptr;
        if (document)
            for (const auto& canvas : document->objectsContainers())
                canvases.push_back(render(canvas, cell, 2));
        if (preset)
            preset->teardown();
    }
    return writeSheet(path, canvases, cell, 4, 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--contact-sheet <png>] [--review-sheet <png>] [--only <document name>]\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::string contactSheet, reviewSheet, only;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--contact-sheet")
            contactSheet = argv[i + 1];
        else if (option == "--review-sheet")
            reviewSheet = argv[i + 1];
        else if (option == "--only")
            only = argv[i + 1];
    }
    (void)platform::FileSystem::createDirectories(folder);
    // The presets read the documents just written: the folder is the resources' own.
    const std::string core = platform::FileSystem::deletingLastPathComponent(folder);
    if (platform::FileSystem::lastPathComponent(folder) == MNBaseFileConfigurableObjectsContainerPreset::kPresetDocumentsFolderName &&
        platform::FileSystem::lastPathComponent(core) == "core")
        platform::Bundle::setResourcesRoot(platform::FileSystem::deletingLastPathComponent(core));
    else
        std::fprintf(stderr, "note: %s is not a core resources folder; the presets check the shipped documents\n",
                     folder.c_str());

    std::vector<ConfigurablePresetDesign> designs;
    for (auto& design : allConfigurablePresetDesigns())
        if (only.empty() || only == design.documentName)
            designs.push_back(std::move(design));
    bool ok = true;
    for (const auto& design : designs)
        ok &= writeDesign(folder, design);
    for (const auto& design : designs)
        ok &= checkDesign(design);
    if (ok && !contactSheet.empty())
        ok = writeContactSheet(designs, contactSheet);
    if (ok && !reviewSheet.empty())
        ok = writeReviewSheet(designs, reviewSheet);
    return ok ? 0 : 1;
}
