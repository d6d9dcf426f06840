#pragma once

// Exports one canvas as a layered Photoshop document (version 1, RGB, 8 bits per channel):
// an optional solid background layer over the whole canvas, then one layer per visible plane
// (bottom first) holding that plane alone, cut to the pixels it covers (a plane that covers
// none keeps one clear pixel at the top left, so every reader gets a layer with a size); the
// plane is drawn only over the pixels its rectangle covers, not over the whole canvas. A plane
// layer's channel is PackBits where that packs it well, else ZIP with prediction, deflated in
// parallel strips of rows; the background colour layer and the merged picture (the composite
// of all planes) are PackBits, packed in parallel by rows, which every reader of the format
// reads, also those that read no ZIP. Layer colours are stored un-premultiplied; the plane's
// blend mode
// becomes the layer's blend key and its name is the object's name followed by the names of
// its groups ("Star <- Logo <- Group").
//
// Version 1 documents hold at most 30000 pixels a side and lengths of 32 bits: larger exports
// are refused with "Export" 1501. The file is assembled in memory and written at the end.

#include "core/io/MNLayeredExportControllerJob.h"

#include <array>
#include <optional>

class MNBaseObject;

class MNPSDExportControllerJob : public MNLayeredExportControllerJob {
public:
    static constexpr std::int64_t kMaximumPSDSide = 30000;
    // Every length field of the layer section is 32 bits.
    static constexpr std::uint64_t kMaximumSectionLength = 0xFFFFFFFFull - 16;
    static constexpr std::size_t kMaximumLayerNameLength = 240;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNPSDExportControllerJob> create();

    std::optional<std::string> resultPathExtension() const override { return "psd"; }
    std::optional<std::string> jobDisplayName() const override;
    PlatformImage jobPlatformIcon() const override;

    void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                ProgressBlock progress, CompletionBlock completion) override;
    // The whole document for a rendered compositor of the canvas, or the 1501 error.
    platform::Result<std::vector<std::uint8_t>> psdDataForObjectsContainerWithCompositor(const MNObjectsContainer& canvas,
                                                                                       MNCompositor& compositor);

    // --- The pieces of the format (big-endian numbers)
    static void append1Byte(std::uint8_t value, std::vector<std::uint8_t>& data);
    static void append2Bytes(std::uint16_t value, std::vector<std::uint8_t>& data);
    static void append4Bytes(std::uint32_t value, std::vector<std::uint8_t>& data);
    // PackBits: runs of 3 to 128 equal bytes as (1 - length, byte), everything else as literals
    // of 1 to 128 bytes (length - 1, bytes). At most n + ceil(n / 128) bytes.
    static std::vector<std::uint8_t> rlePackBitsInData(const std::uint8_t* bytes, std::size_t length);
    // The same into `out`, which has room for the worst case; answers the packed length.
    static std::size_t rlePackBitsInDataIntoBuffer(const std::uint8_t* bytes, std::size_t length, std::uint8_t* out);
    // The un-premultiplying of both channel compressions, one lookup per byte: entry a x 256 + c
    // is trunc(c x 255 / a), at most 255; 0 where a is 0.
    static const std::uint8_t* straightColourTable();
    // The four channel blocks (red, green, blue, transparency) of a W x H layer whose pixels
    // are the bottom-left W x H of `image` (premultiplied B G R A, as the compositor draws):
    // each block is compression 1, the packed length of every row, then the packed rows, top
    // first. Colours are un-premultiplied (trunc(c x 255 / a), at most 255; 0 where a is 0).
    // Rows are packed in parallel.
    static std::array<std::vector<std::uint8_t>, 4> rleChannelBlocksForImage(const platform::Image& image, std::int64_t width,
                                                                             std::int64_t height);
    // The same for the W x H pixels of `image` whose top-left one is (left, top), rows counted
    // from the top; pixels outside the picture are clear.
    static std::array<std::vector<std::uint8_t>, 4> rleChannelBlocksForImageArea(const platform::Image& image, std::int64_t left,
                                                                                 std::int64_t top, std::int64_t width,
                                                                                 std::int64_t height);
    // Of those channels only the ones `channels` names; the others are left empty.
    static std::array<std::vector<std::uint8_t>, 4> rleChannelBlocksForImageArea(const platform::Image& image, std::int64_t left,
                                                                                 std::int64_t top, std::int64_t width,
                                                                                 std::int64_t height,
                                                                                 const std::array<bool, 4>& channels);
    // The straight channels of such an area, row by row (rows counted from the top of the area).
    struct ChannelRows {
        platform::Image bgra;
        std::int64_t left = 0, top = 0;
        std::size_t width = 0, height = 0;
        std::size_t firstColumn = 0, endColumn = 0; // of the area, the columns the picture has

        static ChannelRows of(const platform::Image& image, std::int64_t left, std::int64_t top, std::int64_t width,
                              std::int64_t height);
        // Row y of all four channels, `width` bytes each.
        void straightRow(std::size_t y, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::uint8_t* alpha) const;
        // Row y of channel c alone (0 red, 1 green, 2 blue, 3 transparency).
        void straightChannelRow(int c, std::size_t y, std::uint8_t* out) const;
    };
    // Each channel's PackBits block length, estimated from about kSampledRows rows spread over
    // the area: what decides between PackBits and ZIP without packing every row first.
    static constexpr std::size_t kSampledRows = 32;
    static std::array<std::size_t, 4> estimatedPackBitsLengths(const ChannelRows& source);
    // Pixels [left, right) x [top, bottom), rows counted from the top.
    struct PixelArea {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
        bool isEmpty() const { return right <= left || bottom <= top; }
        bool operator==(const PixelArea&) const = default;
    };
    // The smallest area holding every pixel of `area` in the BGRA `image` that is not fully
    // transparent; empty when there is none.
    static PixelArea visibleAreaOfImageWithinArea(const platform::Image& image, const PixelArea& area);

    // The same area as ZIP with prediction: each block is compression 3, then one zlib stream
    // of the rows, top first, every byte stored as its difference to the byte on its left (the
    // first of a row as it is). Deflated by our own coder, set for speed, in strips of
    // zipChannelRowsPerStrip rows, on many threads, with the same bytes on any number of
    // them; kZipChannelLevel is the level the stream's header names. None when memory runs
    // out. With `channels`, only those blocks are made; the others are left empty.
    static constexpr int kZipChannelLevel = 1;
    // The zlib stream's checksum (Adler-32) of `length` bytes, carried on from `adler` (1 to
    // start with).
    static std::uint32_t adler32OfBytes(std::uint32_t adler, const std::uint8_t* bytes, std::size_t length);
    static constexpr std::size_t kZipChannelStripBytes = 128 * 1024;
    static std::size_t zipChannelRowsPerStrip(std::size_t width);
    static std::optional<std::array<std::vector<std::uint8_t>, 4>> zipChannelBlocksForImageArea(const platform::Image& image,
                                                                                                std::int64_t left, std::int64_t top,
                                                                                                std::int64_t width,
                                                                                                std::int64_t height);
    static std::optional<std::array<std::vector<std::uint8_t>, 4>>
    zipChannelBlocksForImageArea(const platform::Image& image, std::int64_t left, std::int64_t top, std::int64_t width,
                                 std::int64_t height, const std::array<bool, 4>& channels);
    // The blocks a plane's layer is written with: each channel PackBits when that packs it to
    // at most 1 / kPackBitsEnough of its bytes (block included, as estimated from sampled
    // rows), else ZIP with prediction. Each channel is compressed one way only.
    static constexpr std::size_t kPackBitsEnough = 10;
    static std::optional<std::array<std::vector<std::uint8_t>, 4>> channelBlocksForImageArea(const platform::Image& image,
                                                                                             std::int64_t left, std::int64_t top,
                                                                                             std::int64_t width,
                                                                                             std::int64_t height);

    // The same for a layer of one straight colour (0...1 components).
    static std::array<std::vector<std::uint8_t>, 4> rleChannelBlocksForColor(const platform::Color& color, std::int64_t width,
                                                                             std::int64_t height);
    // "Star <- Logo <- Group": the object's name (user name, else kind) and those of its
    // enclosing groups, innermost first.
    static std::string layerNameForObject(const std::shared_ptr<MNBaseObject>& object);
    // The name as stored: at most 240 characters, one ASCII byte each ("?" for anything else),
    // as a Pascal string padded with zeros to a multiple of 4.
    static std::vector<std::uint8_t> pascalLayerNameBytes(const std::string& name);

private:
    // A plane drawn alone (BGRA), the part of the picture that lies on the canvas, the part of
    // that with any pixel not fully transparent, and where the picture's pixels lie on the
    // canvas (rows from the top): canvas = picture + offset.
    struct PlanePicture {
        platform::Image image;
        PixelArea area;
        PixelArea visible;
        std::int64_t toCanvasX = 0, toCanvasY = 0;
    };
    // Over the pixels the plane's rectangle covers, or over the whole canvas when its drawing
    // reaches beyond them.
    PlanePicture pictureOfPlaneWithinCanvas(const PlanePointer& plane, MNCompositor& compositor, const MNObjectsContainer& canvas,
                                            std::int64_t width, std::int64_t height) const;
};
