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
#include "core/compositor/MNCompositorPlaneBands.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Dispatch.h"

#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <mutex>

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
    auto addLayer = [&](ChannelBlocks channels, const PixelArea& area, const std::string& name, std::uint32_t blendKey) -> bool {
        Layer layer;
        layer.channels = std::move(channels);
        std::vector<std::uint8_t>& r = layer.record;
        append4Bytes(std::uint32_t(area.top), r);
        append4Bytes(std::uint32_t(area.left), r);
        append4Bytes(std::uint32_t(area.bottom), r);
        append4Bytes(std::uint32_t(area.right), r);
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

    const PixelArea wholeCanvas{0, 0, width, height};
    if (const auto background = platformBackgroundColorToUseWhenExportingObjectsContainer(canvas))
        addLayer(rleChannelBlocksForColor(*background, width, height), wholeCanvas, std::string(),
                 HVImageHelper::photoshopPSDBlendModeForBlendingMode(0));
    // The planes and the merged picture are drawn at the same time from the same
    // representations, so whatever still needs rebuilding is rebuilt before either starts.
    compositor.rebuildAndRenderObjectRepresentationsSynchronously();
    const PlaneList planes = orderedVisiblePlanesOfCompositor(compositor);
    struct PlaneLayer {
        ChannelBlocks channels;
        PixelArea area{0, 0, 1, 1};
        bool failed = false;
    };
    std::vector<PlaneLayer> planeLayers(planes.size());
    ChannelBlocks mergedChannels;
    // What drawing would make on first use and share between threads is made now, once: from
    // here on the planes are only read, by the merged picture's bands and by every plane's own
    // drawing at the same time.
    MNCompositorPlaneBands::prepareToDrawFromSeveralThreads(planes);
    {
        // The merged picture, drawn over exactly W x H pixels and packed like the layers, beside
        // the planes: it is a whole rendering of its own, which the planes need not wait for.
        // The objects are gathered here, on the calling thread: gathering settles the model's
        // lists, which nothing else may do while the planes draw.
        const auto objects = objectsToDrawInObjectsContainer(canvas);
        auto mergedPicture = [&] {
            auto merged =
                compositor
                    .compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                        objects, platform::Rect(0, 0, size.width, size.height), false,
                        platformBackgroundColorToUseWhenExportingObjectsContainer(canvas), zoom);
            const platform::Image mergedImage = merged ? merged->createCGImageRef().convertedToBGRA() : platform::Image();
            if (merged)
                merged->teardown();
            mergedChannels = rleChannelBlocksForImage(mergedImage, width, height);
        };
        // Every plane is drawn and compressed on a worker of its own, into a picture of its own
        // over the pixels it covers; only the compressed channels are kept. A plane alone is
        // small: the compositor would cut its drawing into a band per thread of the arena, which
        // took twice as long as one band while the other cores have planes of their own. So each
        // is drawn in an arena of one thread (the same pixels: bands only share the rows out).
        std::mutex progressLock;
        std::size_t planesDone = 0;
        auto planeLayer = [&](std::size_t i) {
            PlanePicture picture;
            tbb::task_arena drawing(1);
            drawing.execute([&] { picture = pictureOfPlaneWithinCanvas(planes[i], compositor, canvas, width, height); });
            const PixelArea& visible = picture.visible;
            PlaneLayer& layer = planeLayers[i];
            if (visible.isEmpty()) {
                layer.channels = rleChannelBlocksForImageArea(platform::Image(), 0, 0, 1, 1);
            } else {
                layer.area = PixelArea{visible.left + picture.toCanvasX, visible.top + picture.toCanvasY,
                                       visible.right + picture.toCanvasX, visible.bottom + picture.toCanvasY};
                auto zipped = channelBlocksForImageArea(picture.image, visible.left, visible.top, visible.right - visible.left,
                                                        visible.bottom - visible.top);
                if (zipped)
                    layer.channels = std::move(*zipped);
                else
                    layer.failed = true;
            }
            std::lock_guard lock(progressLock);
            ++planesDone;
            sendProgress(0.6 + 0.3 * double(planesDone) / double(planes.size()), localized("_MNExportController_Progress_CreatingImage"));
        };
        // The merged picture first, as the longest piece. Each piece is isolated, so that a
        // worker waiting for its own rows or strips takes no other piece and holds no second
        // picture meanwhile.
        platform::Dispatch::apply(planes.size() + 1, [&](std::size_t piece) {
            tbb::this_task_arena::isolate([&] {
                if (piece == 0)
                    mergedPicture();
                else
                    planeLayer(piece - 1);
            });
        });
    }
    for (std::size_t i = 0; i < planes.size(); ++i) {
        PlaneLayer& layer = planeLayers[i];
        if (layer.failed)
            return encodeError(localized("_MNExportController_NoImage"));
        const auto& representation = planes[i]->objectRepresentation();
        const std::string name = layerNameForObject(representation ? representation->object() : nullptr);
        if (!addLayer(std::move(layer.channels), layer.area, name, HVImageHelper::photoshopPSDBlendModeForBlendingMode(planes[i]->blendMode())))
            return psdTooLargeError();
    }


    const std::uint64_t padding = recordsAndChannels % 2;
    const std::uint64_t layerInfoLength = 2 + recordsAndChannels + padding;
    const std::uint64_t sectionLength = 4 + layerInfoLength + 4;
    if (sectionLength > 0xFFFFFFFFull)
        return psdTooLargeError();

    std::vector<std::uint8_t> data;
    data.reserve(26 + 4 + 4 + 4 + sectionLength + byteCountOf(mergedChannels));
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
    // The merged picture: PackBits, then the packed length of every row of red, green, blue and
    // transparency, then those rows in the same order. Each channel block holds its own
    // compression word, its row lengths and its rows.
    append2Bytes(1, data);
    const std::size_t lengthsPerChannel = 2 * std::size_t(height);
    for (const auto& channel : mergedChannels)
        data.insert(data.end(), channel.begin() + 2, channel.begin() + 2 + std::ptrdiff_t(lengthsPerChannel));
    for (auto& channel : mergedChannels) {
        data.insert(data.end(), channel.begin() + 2 + std::ptrdiff_t(lengthsPerChannel), channel.end());
        std::vector<std::uint8_t>().swap(channel);
    }
    return data;
}

MNPSDExportControllerJob::PlanePicture MNPSDExportControllerJob::pictureOfPlaneWithinCanvas(const PlanePointer& plane,
                                                                                          MNCompositor& compositor,
                                                                                          const MNObjectsContainer& canvas,
                                                                                          std::int64_t width, std::int64_t height) const
{
    // A plane draws within its rectangle; a few pixels more leave room for the edge's
    // anti-aliasing. Planes of an anti-aliasing group share an underlay drawn over the whole
    // canvas, so they are drawn over all of it.
    const double zoom = zoomFactorForUse();
    constexpr std::int64_t kMargin = 2;
    const platform::Rect r = plane->rect();
    const bool bounded = !plane->antiAliasingGroupIdentifier() && std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
                         std::isfinite(r.size.width) && std::isfinite(r.size.height) && r.size.width >= 0 && r.size.height >= 0;
    if (bounded) {
        auto pixel = [&](double value, bool up, std::int64_t limit) {
            const double scaled = up ? std::ceil(value * zoom) : std::floor(value * zoom);
            return std::int64_t(std::clamp(scaled + double(up ? kMargin : -kMargin), 0.0, double(limit)));
        };
        const std::int64_t x0 = pixel(r.origin.x, false, width), x1 = pixel(r.origin.x + r.size.width, true, width);
        const std::int64_t y0 = pixel(r.origin.y, false, height), y1 = pixel(r.origin.y + r.size.height, true, height);
        if (x1 <= x0 || y1 <= y0)
            return {};
        PlanePicture picture;
        picture.image = imageOfPlaneAloneInPixelArea(plane, compositor, x0, y0, x1, y1);
        if (picture.image.isNull())
            return {};
        picture.image = picture.image.convertedToBGRA();
        const std::int64_t imageHeight = picture.image.height();
        picture.area = PixelArea{0, imageHeight - (y1 - y0), x1 - x0, imageHeight};
        picture.toCanvasX = x0;
        picture.toCanvasY = (height - y1) - picture.area.top;
        // Drawing that reaches an edge of the area inside the canvas may go on beyond it: then
        // the plane is drawn over the whole canvas after all.
        const PixelArea visible = visibleAreaOfImageWithinArea(picture.image, picture.area);
        const bool cut = !visible.isEmpty() && ((visible.left == picture.area.left && x0 > 0) ||
                                                 (visible.right == picture.area.right && x1 < width) ||
                                                 (visible.top == picture.area.top && y1 < height) ||
                                                 (visible.bottom == picture.area.bottom && y0 > 0));
        if (!cut) {
            picture.visible = visible;
            return picture;
        }
    }
    PlanePicture picture;
    picture.image = imageOfPlaneAloneInCompositor(plane, compositor, canvas);
    if (picture.image.isNull())
        return {};
    picture.image = picture.image.convertedToBGRA();
    const std::int64_t top = std::int64_t(picture.image.height()) - height;
    picture.area = PixelArea{0, top, width, top + height};
    picture.toCanvasX = 0;
    picture.toCanvasY = -top;
    picture.visible = visibleAreaOfImageWithinArea(picture.image, picture.area);
    return picture;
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
