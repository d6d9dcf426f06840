#include "core/io/MNPSDExportControllerJob.h"

#include "core/io/MNExportJobClassSupport.h"
#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint16_t kTransparencyChannelID = 0xFFFF;

std::int64_t floorSingle(double value)
{
    const float product = float(value);
    return std::isfinite(product) ? std::int64_t(std::floor(product)) : 0;
}

platform::Error psdTooLargeError()
{
    return platform::Error{"Export", 1501, MNBaseExportControllerJob::localized("_MNExportController_PSDSizeTooLarge"), {}};
}

void appendSignature(const char (&signature)[5], std::vector<std::uint8_t>& data)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(std::uint8_t(signature[i]));
}

// Four channel blocks of one layer, and the bytes they take.
using ChannelBlocks = std::array<std::vector<std::uint8_t>, 4>;

std::uint64_t byteCountOf(const ChannelBlocks& blocks)
{
    std::uint64_t total = 0;
    for (const auto& block : blocks)
        total += block.size();
    return total;
}

} // namespace

const platform::ClassInfo& MNPSDExportControllerJob::classInfo()
{
    static const platform::ClassInfo& info = registerExportJobClass<MNPSDExportControllerJob>(
        "MNPSDExportControllerJob", [](auto& builder) -> auto& { return addLayeredProperties(builder); });
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPSDExportControllerJob)

std::shared_ptr<MNPSDExportControllerJob> MNPSDExportControllerJob::create()
{
    return newExportJob<MNPSDExportControllerJob>();
}

std::optional<std::string> MNPSDExportControllerJob::jobDisplayName() const
{
    return localized("_PSDExportControllerJob_Name");
}

PlatformImage MNPSDExportControllerJob::jobPlatformIcon() const
{
    return HVImageHelper::platformImageFromPNGNamed("Export_PSDIcon");
}

// --- Execution ---------------------------------------------------------------------------------

void MNPSDExportControllerJob::executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                                      ProgressBlock progress,
                                                                                      CompletionBlock completion)
{
    auto complete = [&completion](const std::optional<platform::Error>& error) {
        if (completion)
            completion(error);
    };
    auto canvas = document ? objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true) : nullptr;
    if (!canvas) {
        complete(encodeError(localized("_MNExportController_NothingToExport")));
        return;
    }
    keepProgressBlock(std::move(progress));
    auto compositor = createCompositorForObjectsContainer(canvas);
    prepareCompositorForExecution(*compositor);
    auto finish = [&](const std::optional<platform::Error>& error) {
        forgetProgressBlock();
        complete(error);
        compositor->teardown();
    };
    const double zoom = zoomFactorForUse();
    const platform::Size size = canvas->size();
    if (size.width * zoom > kMaximumExportSide || size.height * zoom > kMaximumExportSide) {
        finish(exportSizeTooLargeError());
        return;
    }
    if (floorSingle(size.width * zoom) > kMaximumPSDSide || floorSingle(size.height * zoom) > kMaximumPSDSide) {
        finish(psdTooLargeError());
        return;
    }
    sendProgress(0.1, localized("_MNExportController_Progress_RenderingObjects"));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    sendProgress(0.6, localized("_MNExportController_Progress_CreatingImage"));
    auto data = psdDataForObjectsContainerWithCompositor(*canvas, *compositor);
    if (!data) {
        finish(data.error());
        return;
    }
    finish(writeResultData(*data));
}

platform::Result<std::vector<std::uint8_t>> MNPSDExportControllerJob::psdDataForObjectsContainerWithCompositor(
    const MNObjectsContainer& canvas, MNCompositor& compositor)
{
    const double zoom = zoomFactorForUse();
    const platform::Size size = canvas.size();
    const std::int64_t width = std::max<std::int64_t>(1, floorSingle(size.width * zoom));
    const std::int64_t height = std::max<std::int64_t>(1, floorSingle(size.height * zoom));
    if (width > kMaximumPSDSide || height > kMaximumPSDSide)
        return psdTooLargeError();

    // Layers, bottom first: the background colour, then every visible plane alone.
    struct Layer {
        std::vector<std::uint8_t> record;
        ChannelBlocks channels;
    };
    std::vector<Layer> layers;
    std::uint64_t recordsAndChannels = 0;
    auto addLayer = [&](ChannelBlocks channels, const std::string& name, std::uint32_t blendKey) -> bool {
        Layer layer;
        layer.channels = std::move(channels);
        std::vector<std::uint8_t>& r = layer.record;
        append4Bytes(0, r);
        append4Bytes(0, r);
        append4Bytes(std::uint32_t(height), r);
        append4Bytes(std::uint32_t(width), r);
        append2Bytes(4, r);
        const std::uint16_t identifiers[4] = {0, 1, 2, kTransparencyChannelID};
        for (int c = 0; c < 4; ++c) {
            append2Bytes(identifiers[c], r);
            append4Bytes(std::uint32_t(std::min<std::uint64_t>(layer.channels[c].size(), 0xFFFFFFFFull)), r);
        }
        appendSignature("8BIM", r);
        append4Bytes(blendKey, r);
        append1Byte(255, r); // opacity: the plane's opacity is in its pixels
        append1Byte(0, r);   // clipping: base
        append1Byte(0, r);   // flags
        append1Byte(0, r);   // filler
        const std::vector<std::uint8_t> nameBytes = pascalLayerNameBytes(name);
        append4Bytes(std::uint32_t(nameBytes.size() + 32), r);
        append4Bytes(0, r); // no layer mask
        append4Bytes(24, r);
        for (int range = 0; range < 6; ++range) {
            append2Bytes(0x0000, r);
            append2Bytes(0xFFFF, r);
        }
        r.insert(r.end(), nameBytes.begin(), nameBytes.end());
        recordsAndChannels += r.size() + byteCountOf(layer.channels);
        layers.push_back(std::move(layer));
        return recordsAndChannels <= kMaximumSectionLength;
    };

    if (const auto background = platformBackgroundColorToUseWhenExportingObjectsContainer(canvas))
        addLayer(rleChannelBlocksForColor(*background, width, height), std::string(),
                 HVImageHelper::photoshopPSDBlendModeForBlendingMode(0));
    const PlaneList planes = orderedVisiblePlanesOfCompositor(compositor);
    std::size_t done = 0;
    for (const auto& plane : planes) {
        // One plane's pictures at a time; only the packed rows are kept.
        ChannelBlocks channels = rleChannelBlocksForImage(imageOfPlaneAloneInCompositor(plane, compositor, canvas), width, height);
        const auto& representation = plane->objectRepresentation();
        const std::string name = layerNameForObject(representation ? representation->object() : nullptr);
        if (!addLayer(std::move(channels), name, HVImageHelper::photoshopPSDBlendModeForBlendingMode(plane->blendMode())))
            return psdTooLargeError();
        sendProgress(0.6 + 0.3 * double(++done) / double(planes.size()), localized("_MNExportController_Progress_CreatingImage"));
    }

    // The merged picture, uncompressed, drawn over exactly W x H pixels.
    const auto objects = objectsToDrawInObjectsContainer(canvas);
    auto merged =
        compositor
            .compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                objects, platform::Rect(0, 0, size.width, size.height), true,
                platformBackgroundColorToUseWhenExportingObjectsContainer(canvas), zoom);
    const platform::Image mergedImage = merged ? merged->createCGImageRef().convertedToBGRA() : platform::Image();
    if (merged)
        merged->teardown();

    const std::uint64_t padding = recordsAndChannels % 2;
    const std::uint64_t layerInfoLength = 2 + recordsAndChannels + padding;
    const std::uint64_t sectionLength = 4 + layerInfoLength + 4;
    if (sectionLength > 0xFFFFFFFFull)
        return psdTooLargeError();
    const std::uint64_t pixelCount = std::uint64_t(width) * std::uint64_t(height);

    std::vector<std::uint8_t> data;
    data.reserve(26 + 4 + 4 + 4 + sectionLength + 2 + 4 * pixelCount);
    // Header.
    appendSignature("8BPS", data);
    append2Bytes(1, data);
    data.insert(data.end(), 6, 0);
    append2Bytes(4, data);
    append4Bytes(std::uint32_t(height), data);
    append4Bytes(std::uint32_t(width), data);
    append2Bytes(8, data);
    append2Bytes(3, data);
    // Colour-mode data and image resources: none.
    append4Bytes(0, data);
    append4Bytes(0, data);
    // Layer and mask information.
    append4Bytes(std::uint32_t(sectionLength), data);
    append4Bytes(std::uint32_t(layerInfoLength), data);
    append2Bytes(std::uint16_t(std::int16_t(layers.size())), data);
    for (const auto& layer : layers)
        data.insert(data.end(), layer.record.begin(), layer.record.end());
    for (auto& layer : layers)
        for (auto& channel : layer.channels) {
            data.insert(data.end(), channel.begin(), channel.end());
            std::vector<std::uint8_t>().swap(channel);
        }
    if (padding)
        append1Byte(0, data);
    append4Bytes(0, data); // global layer mask info
    // The merged picture: red, green, blue and transparency planes, raw.
    append2Bytes(0, data);
    const std::size_t planeStart = data.size();
    data.resize(planeStart + 4 * pixelCount, 0);
    if (!mergedImage.isNull()) {
        const std::int64_t top = std::int64_t(mergedImage.height()) - height;
        const std::int64_t columns = std::min<std::int64_t>(width, mergedImage.width());
        std::uint8_t* planesOut = data.data() + planeStart;
        platform::Dispatch::apply(std::size_t(height), [&](std::size_t y) {
            const std::int64_t sourceRow = top + std::int64_t(y);
            if (sourceRow < 0 || sourceRow >= mergedImage.height())
                return;
            const std::uint8_t* source = mergedImage.data() + std::size_t(sourceRow) * mergedImage.bytesPerRow();
            const std::size_t row = y * std::size_t(width);
            for (std::int64_t x = 0; x < columns; ++x) {
                const std::uint8_t* p = source + 4 * x;
                const std::uint8_t a = p[3];
                planesOut[row + x] = platform::unpremultiplyComponent(p[2], a);
                planesOut[pixelCount + row + x] = platform::unpremultiplyComponent(p[1], a);
                planesOut[2 * pixelCount + row + x] = platform::unpremultiplyComponent(p[0], a);
                planesOut[3 * pixelCount + row + x] = a;
            }
        });
    }
    return data;
}

// --- Names ---------------------------------------------------------------------------------------

std::string MNPSDExportControllerJob::layerNameForObject(const std::shared_ptr<MNBaseObject>& object)
{
    auto nameOf = [](const MNBaseObject& o) {
        const auto& user = o.userName();
        return user && !user->empty() ? *user : o.displayName();
    };
    if (!object)
        return std::string();
    std::string name = nameOf(*object);
    // Groups nest only a few deep; the bound only guards against a damaged document.
    int depth = 0;
    for (auto group = object->enclosingGroupObject(); group && depth < 1000; group = group->enclosingGroupObject(), ++depth)
        if (const std::string groupName = nameOf(*group); !groupName.empty())
            name += " <- " + groupName;
    return name;
}

std::vector<std::uint8_t> MNPSDExportControllerJob::pascalLayerNameBytes(const std::string& name)
{
    std::vector<std::uint8_t> text;
    // One byte per character: printable ASCII stays, any other character (a whole UTF-8
    // sequence, or a stray byte) becomes "?".
    for (std::size_t i = 0; i < name.size() && text.size() < kMaximumLayerNameLength;) {
        const auto lead = std::uint8_t(name[i]);
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4;
        bool whole = i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (std::uint8_t(name[i + k]) & 0xC0) == 0x80;
        if (!whole)
            length = 1;
        text.push_back(length == 1 && lead >= 0x20 && lead < 0x7F ? lead : std::uint8_t('?'));
        i += length;
    }
    // Length byte and text, padded with zeros to a multiple of 4.
    std::vector<std::uint8_t> bytes((1 + text.size() + 3) / 4 * 4, 0);
    bytes[0] = std::uint8_t(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}
