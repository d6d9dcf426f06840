/*
 * Walks the box structure of a HEIF file and refuses sizes, locations and references that the data
 * cannot hold or the memory budget cannot pay, without decoding a pixel. Boxes are listed level by
 * level; the readers then collect types, locations, sizes and references into maps keyed by item
 * id. Once these are complete, a recursive pass starts at the primary item and follows derived and
 * auxiliary images, testing their areas. Bounded reads go through a cursor whose failure sticks,
 * and an empty optional means that nothing was found to refuse.
 */
#include "platform/imageio/HeifStructureCheck.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageIOTypes.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

namespace {

// Packs four characters big-endian, as box types are read: "meta" gives 0x6d657461. Being
// constexpr, it can serve as a case label, and the casts to unsigned bytes keep a negative char
// from spreading into the higher bits.
constexpr std::uint32_t fourCC(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// The reverse of fourCC, for error messages. Bytes outside printable ASCII come from the file and
// are shown as question marks.
std::string nameOf(std::uint32_t type)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((type >> shift) & 0xff);
        name += c >= 32 && c < 127 ? c : '?';
    }
    return name;
}

// More boxes, items or references than any real picture has: past these the file is refused
// rather than walked, so the check's own work stays small.
constexpr std::size_t kMaximumBoxes = 4096;
// Tested in the three readers that can add an item, before the insertion. An id already known
// still passes when the limit is reached.
constexpr std::size_t kMaximumItems = 65536;
// Grids of grids and overlays of grids are followed this deep.
constexpr int kMaximumDerivationDepth = 4;

// For contradictions in the structure and for the count limits; tooLarge is for pictures whose
// sides or memory need exceed what is allowed.
Error corrupt(const std::string& reason)
{
    return ImageIOError::make(ImageIOErrorCode::CorruptData, "cannot read HEIF: " + reason);
}

Error tooLarge(const std::string& reason)
{
    return ImageIOError::make(ImageIOErrorCode::TooLarge, "cannot read HEIF: " + reason);
}

// Big-endian reads inside [position, end) that turn to failure instead of reading past it.
class Cursor {
public:
    // position must not be past end, or remaining() would wrap round. Box ranges from boxesIn meet
    // this, since a box is at least as long as its header.
    Cursor(const std::uint8_t* bytes, std::size_t position, std::size_t end) : m_bytes(bytes), m_position(position), m_end(end) {}

    // Failure sticks, so callers may do several reads and test once, provided they do so before
    // relying on the values.
    bool ok() const { return m_ok; }
    std::size_t position() const { return m_position; }
    std::size_t end() const { return m_end; }
    std::size_t remaining() const { return m_end - m_position; }

    // Bytes 01 02 read as 0x0102 = 258. Asking for 0 bytes succeeds with 0 and does not move,
    // which readLocations uses for fields the file leaves out. Eight bytes are the most the result
    // can hold.
    std::uint64_t read(int bytes)
    {
        if (!m_ok || bytes < 0 || std::size_t(bytes) > remaining()) {
            m_ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | m_bytes[m_position++];
        return value;
    }
    std::uint8_t u8() { return std::uint8_t(read(1)); }
    std::uint16_t u16() { return std::uint16_t(read(2)); }
    std::uint32_t u32() { return std::uint32_t(read(4)); }
    // A skip that does not fit leaves the position alone and marks the cursor as failed.
    void skip(std::size_t n)
    {
        if (!m_ok || n > remaining())
            m_ok = false;
        else
            m_position += n;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_position;
    std::size_t m_end;
    bool m_ok = true;
};

// Both offsets count from the start of the file, at any nesting level. A 24-byte box at 100 with
// an 8-byte header has contents 108 and end 124.
struct Box {
    std::uint32_t type = 0;
    std::size_t contents = 0; // first byte after the header
    std::size_t end = 0;
};

// Holds resolved values: the base offset is already added, and a length of 0 in the file has been
// replaced by the real one.
struct Extent {
    std::uint64_t offset = 0; // in the file, or in the item data box
    std::uint64_t length = 0;
};

// Pieced together by different readers, in whatever order their boxes come, so a field may still
// be unset until they have all run. Type 0 means no description was seen.
struct Item {
    std::uint32_t type = 0;
    bool located = false;
    bool inItemDataBox = false;
    std::vector<Extent> extents;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size; // from its ispe property
};

// Holds the state of a single pass: run() fills the maps and counters once, so a new object is
// needed for each file.
class Check {
public:
    Check(const std::uint8_t* bytes, std::size_t length, std::size_t budget) : m_bytes(bytes), m_length(length), m_budget(budget) {}

    std::optional<Error> run()
    {
        std::vector<Box> top;
        // Leads to the one meta box, the readers of its children, and then the image pass.
        if (auto error = boxesIn(0, m_length, top))
            return error;
        if (auto error = refuseRepeated(top, {fourCC("meta")}))
            return error;
        const auto meta = std::find_if(top.begin(), top.end(), [](const Box& b) { return b.type == fourCC("meta"); });
        // Without a meta box there are no items to measure, so the check has nothing to refuse.
        if (meta == top.end())
            return std::nullopt;
        // The contents begin with four bytes of version and flags, which the child walk below
        // steps over.
        if (meta->end - meta->contents < 4)
            return corrupt("the meta box is empty");
        std::vector<Box> children;
        if (auto error = boxesIn(meta->contents + 4, meta->end, children))
            return error;
        // Which of two such boxes libheif would believe is not ours to guess.
        if (auto error = refuseRepeated(children, {fourCC("pitm"), fourCC("iinf"), fourCC("iloc"), fourCC("iprp"),
                                                   fourCC("iref"), fourCC("idat")}))
            return error;
        // Found in a pass of its own, because the location box may precede the item data box and
        // readLocations needs its bounds.
        for (const auto& box : children)
            if (box.type == fourCC("idat"))
                m_itemData = box;
        // The order of these boxes in the file does not matter: the readers fill separate fields,
        // and what depends on several of them waits for checkImage.
        for (const auto& box : children) {
            std::optional<Error> error;
            switch (box.type) {
            case fourCC("pitm"): error = readPrimary(box); break;
            case fourCC("iinf"): error = readItemInfo(box); break;
            case fourCC("iloc"): error = readLocations(box); break;
            case fourCC("iprp"): error = readProperties(box); break;
            case fourCC("iref"): error = readReferences(box); break;
            default: break;
            }
            if (error)
                return error;
        }
        if (!m_primary)
            return std::nullopt; // libheif reports the missing primary item
        // Areas are tested for what the primary image reaches; an item that nothing links to it is
        // not measured.
        return checkImage(*m_primary, 0);
    }

private:
    // Lists the boxes that fill [begin, end) without entering them. Callers descend by calling it
    // again on a box's contents.
    std::optional<Error> boxesIn(std::size_t begin, std::size_t end, std::vector<Box>& out)
    {
        std::size_t position = begin;
        while (position < end) {
            // The count runs across all calls for the file, so nesting cannot get round the limit.
            if (++m_boxCount > kMaximumBoxes)
                return corrupt("too many boxes");
            Cursor cursor(m_bytes, position, end);
            std::uint64_t size = cursor.u32();
            const std::uint32_t type = cursor.u32();
            if (!cursor.ok())
                return corrupt("a box header runs past the end of the data");
            // Size 1 means a 64-bit size follows the type, and size 0 means the box runs to the
            // end of its parent.
            if (size == 1) {
                size = cursor.read(8);
                if (!cursor.ok())
                    return corrupt("a box header runs past the end of the data");
            } else if (size == 0) {
                size = end - position;
            }
            // The header is 8 bytes, or 16 with the long size. A box claiming 5 bytes is refused:
            // its end would lie before its contents. The minimum also guarantees that the loop
            // advances.
            const std::size_t header = cursor.position() - position;
            if (size < header || size > end - position)
                return corrupt("box '" + nameOf(type) + "' claims " + std::to_string(size) + " bytes where " +
                               std::to_string(end - position) + " remain");
            out.push_back({type, cursor.position(), position + std::size_t(size)});
            position += std::size_t(size);
        }
        return std::nullopt;
    }

    static std::optional<Error> refuseRepeated(const std::vector<Box>& boxes, std::initializer_list<std::uint32_t> types)
    {
        for (std::uint32_t type : types)
            if (std::count_if(boxes.begin(), boxes.end(), [type](const Box& b) { return b.type == type; }) > 1)
                return corrupt("the file has more than one '" + nameOf(type) + "' box");
        return std::nullopt;
    }

    // Creates the item on first mention, hence the limit tests ahead of the calls that may add
    // one.
    Item& item(std::uint32_t id) { return m_items[id]; }

    std::optional<Error> readPrimary(const Box& box)
    {
        Cursor cursor(m_bytes, box.contents, box.end);
        const std::uint8_t version = cursor.u8();
        cursor.skip(3);
        // Version 0 stores a 16-bit id, later versions a 32-bit one.
        const std::uint32_t id = version == 0 ? cursor.u16() : cursor.u32();
        if (!cursor.ok())
            return corrupt("the primary item box is truncated");
        m_primary = id;
        return std::nullopt;
    }

    std::optional<Error> readItemInfo(const Box& box)
    {
        Cursor cursor(m_bytes, box.contents, box.end);
        const std::uint8_t version = cursor.u8();
        cursor.skip(3);
        // The entry count is read just to get past it; the entries are found by walking boxes to
        // the end.
        cursor.read(version == 0 ? 2 : 4);
        if (!cursor.ok())
            return corrupt("the item information box is truncated");
        std::vector<Box> entries;
        if (auto error = boxesIn(cursor.position(), box.end, entries))
            return error;
        for (const auto& entry : entries) {
            if (entry.type != fourCC("infe"))
                continue;
            Cursor info(m_bytes, entry.contents, entry.end);
            const std::uint8_t entryVersion = info.u8();
            info.skip(3);
            if (entryVersion < 2)
                continue; // no item type: nothing this check relies on
            const std::uint32_t id = entryVersion == 2 ? info.u16() : info.u32();
            info.u16(); // protection index
            const std::uint32_t type = info.u32();
            if (!info.ok())
                return corrupt("an item information entry is truncated");
            if (m_items.size() >= kMaximumItems && !m_items.count(id))
                return corrupt("too many items");
            // An item first mentioned by its location or size has type 0 and passes; a nonzero
            // type shows an earlier description.
            if (item(id).type != 0)
                return corrupt("item " + std::to_string(id) + " is described twice");
            item(id).type = type;
        }
        return std::nullopt;
    }

    std::optional<Error> readLocations(const Box& box)
    {
        Cursor cursor(m_bytes, box.contents, box.end);
        const std::uint8_t version = cursor.u8();
        cursor.skip(3);
        // Field widths in bytes, packed as half-bytes: 0x44 then 0x00 means 4-byte offsets, 4-byte
        // lengths and no base offset.
        const std::uint8_t sizes = cursor.u8();
        const std::uint8_t moreSizes = cursor.u8();
        const int offsetSize = sizes >> 4, lengthSize = sizes & 15, baseOffsetSize = moreSizes >> 4;
        // Versions 1 and 2 keep an extent index width in the low half-byte; in version 0 those
        // bits are ignored.
        const int indexSize = version == 1 || version == 2 ? moreSizes & 15 : 0;
        auto validSize = [](int s) { return s == 0 || s == 4 || s == 8; };
        if (version > 2 || !validSize(offsetSize) || !validSize(lengthSize) || !validSize(baseOffsetSize) ||
            !validSize(indexSize))
            return corrupt("the item location box has invalid field sizes");
        const std::uint32_t count = version < 2 ? cursor.u16() : cursor.u32();
        if (!cursor.ok())
            return corrupt("the item location box is truncated");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t id = version < 2 ? cursor.u16() : cursor.u32();
            // Where the offsets count from: 0 is the file, 1 the item data box. Higher methods are
            // refused below.
            const int method = version == 1 || version == 2 ? cursor.u16() & 15 : 0;
            const std::uint16_t dataReference = cursor.u16();
            const std::uint64_t base = cursor.read(baseOffsetSize);
            const std::uint16_t extentCount = cursor.u16();
            if (!cursor.ok())
                return corrupt("the item location box is truncated");
            if (m_items.size() >= kMaximumItems && !m_items.count(id))
                return corrupt("too many items");
            Item& located = item(id);
            if (located.located)
                return corrupt("item " + std::to_string(id) + " is located twice");
            located.located = true;
            located.inItemDataBox = method == 1;
            located.extents.clear();
            if (dataReference != 0 || method > 1)
                return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat,
                                          "cannot read HEIF: item data in other files or other items");
            // What the extents may address: the whole file, or the item data box.
            const std::uint64_t available =
                method == 1 ? (m_itemData ? m_itemData->end - m_itemData->contents : 0) : m_length;
            // Refused here by name; with no bytes available, an item without extents would
            // otherwise get through.
            if (method == 1 && !m_itemData)
                return corrupt("item " + std::to_string(id) + " lies in an item data box the file does not have");
            // The sum is bounded as well as each extent, so extents that overlap cannot add up to
            // more than the data there is.
            std::uint64_t total = 0;
            for (std::uint16_t e = 0; e < extentCount; ++e) {
                // Read to step over the extent index, whose value is not used.
                cursor.read(indexSize);
                const std::uint64_t offset = cursor.read(offsetSize);
                std::uint64_t length = cursor.read(lengthSize);
                if (!cursor.ok())
                    return corrupt("the item location box is truncated");
                // Compared by subtraction so that a huge offset cannot wrap round. With 1000 bytes
                // available, base 900 and offset 200, the test is 200 > 100 and the item is
                // refused.
                if (base > available || offset > available - base)
                    return corrupt("item " + std::to_string(id) + " starts past the end of its data");
                const std::uint64_t start = base + offset;
                // With 1000 bytes available and a start of 900, a length of 0 stands for 100.
                if (length == 0)
                    length = available - start; // to the end
                if (length > available - start)
                    return corrupt("item " + std::to_string(id) + " claims " + std::to_string(length) + " bytes where " +
                                   std::to_string(available - start) + " remain");
                total += length;
                if (total > available)
                    return corrupt("item " + std::to_string(id) + " claims more bytes than the file holds");
                located.extents.push_back({start, length});
            }
        }
        return std::nullopt;
    }

    // Properties are stored once in a list, and the association box links items to them by
    // position. The list is therefore gathered first, and image sizes are then copied to the items
    // that point at them.
    std::optional<Error> readProperties(const Box& box)
    {
        std::vector<Box> children;
        if (auto error = boxesIn(box.contents, box.end, children))
            return error;
        if (auto error = refuseRepeated(children, {fourCC("ipco")}))
            return error;
        std::vector<Box> properties;
        for (const auto& child : children)
            if (child.type == fourCC("ipco"))
                if (auto error = boxesIn(child.contents, child.end, properties))
                    return error;
        for (const auto& child : children) {
            if (child.type != fourCC("ipma"))
                continue;
            Cursor cursor(m_bytes, child.contents, child.end);
            const std::uint8_t version = cursor.u8();
            const std::uint32_t flags = std::uint32_t(cursor.read(3));
            const std::uint32_t count = cursor.u32();
            for (std::uint32_t i = 0; i < count && cursor.ok(); ++i) {
                const std::uint32_t id = version < 1 ? cursor.u16() : cursor.u32();
                const std::uint8_t associations = cursor.u8();
                for (std::uint8_t a = 0; a < associations && cursor.ok(); ++a) {
                    // The top bit is a flag and is masked off: a byte of 0x83 gives index 3.
                    // Indices count from 1, so that is properties[2], and 0 means no property.
                    const std::uint32_t index = flags & 1 ? cursor.u16() & 0x7fff : cursor.u8() & 0x7f;
                    if (!cursor.ok() || index == 0 || index > properties.size())
                        continue;
                    const Box& property = properties[index - 1];
                    if (property.type != fourCC("ispe"))
                        continue;
                    Cursor size(m_bytes, property.contents, property.end);
                    // Steps over the property's version and flags.
                    size.skip(4);
                    const std::uint32_t width = size.u32();
                    const std::uint32_t height = size.u32();
                    if (!size.ok())
                        return corrupt("an image size property is truncated");
                    if (m_items.size() >= kMaximumItems && !m_items.count(id))
                        return corrupt("too many items");
                    // The same size given twice is accepted; two different ones are refused, since
                    // the area test must know which applies.
                    if (item(id).size && *item(id).size != std::make_pair(width, height))
                        return corrupt("item " + std::to_string(id) + " has two sizes");
                    item(id).size = std::make_pair(width, height);
                }
            }
            // A failed read ends both loops above, and it is reported here.
            if (!cursor.ok())
                return corrupt("the property association box is truncated");
        }
        return std::nullopt;
    }

    std::optional<Error> readReferences(const Box& box)
    {
        Cursor header(m_bytes, box.contents, box.end);
        const std::uint8_t version = header.u8();
        header.skip(3);
        if (!header.ok())
            return corrupt("the item reference box is truncated");
        std::vector<Box> references;
        if (auto error = boxesIn(header.position(), box.end, references))
            return error;
        // The version of the enclosing box sets the id width for the references inside it.
        const int idSize = version == 0 ? 2 : 4;
        for (const auto& reference : references) {
            Cursor cursor(m_bytes, reference.contents, reference.end);
            const std::uint32_t from = std::uint32_t(cursor.read(idSize));
            const std::uint16_t count = cursor.u16();
            std::vector<std::uint32_t> to;
            for (std::uint16_t i = 0; i < count && cursor.ok(); ++i)
                to.push_back(std::uint32_t(cursor.read(idSize)));
            if (!cursor.ok())
                return corrupt("an item reference is truncated");
            // Derivation is stored as written, from the derived image to its parts. Auxiliary
            // links are turned round: if item 3 is auxiliary to item 1, the file says 3 to 1, and
            // the map lists 3 under 1 so that checking 1 finds it.
            if (reference.type == fourCC("dimg"))
                m_derivedFrom[from] = std::move(to);
            else if (reference.type == fourCC("auxl"))
                for (std::uint32_t target : to)
                    m_auxiliaryOf[target].push_back(from);
        }
        return std::nullopt;
    }

    // The first `count` bytes of an item's data, or none when it has fewer.
    std::optional<std::vector<std::uint8_t>> itemBytes(const Item& it, std::size_t count) const
    {
        // Data may be split over extents, so it is joined here: for 8 bytes from extents of 3 and
        // 10 it takes 3, then 5. readLocations has already bounded the extents, which keeps the
        // pointers inside the data.
        std::vector<std::uint8_t> out;
        // Extents in the item data box count from its contents; the others count from the start of
        // the file.
        const std::size_t origin = it.inItemDataBox && m_itemData ? m_itemData->contents : 0;
        for (const auto& extent : it.extents) {
            const std::size_t take = std::size_t(std::min<std::uint64_t>(extent.length, count - out.size()));
            out.insert(out.end(), m_bytes + origin + extent.offset, m_bytes + origin + extent.offset + take);
            if (out.size() == count)
                return out;
        }
        return std::nullopt;
    }

    std::optional<Error> checkArea(std::uint32_t id, std::uint64_t width, std::uint64_t height, const char* what)
    {
        // The sides are bounded before they are multiplied, which also bounds the product compared
        // with the budget.
        if (width < 1 || height < 1)
            return corrupt(std::string(what) + " " + std::to_string(id) + " has no pixels");
        if (width > std::uint64_t(kMaxImageDimension) || height > std::uint64_t(kMaxImageDimension))
            return tooLarge(std::string(what) + " " + std::to_string(id) + " of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is too large");
        const std::uint64_t bytes = width * height * HeifStructureCheck::kWorkingBytesPerPixel;
        if (bytes > m_budget)
            return tooLarge(std::string(what) + " " + std::to_string(id) + " of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels needs more memory than the budget allows");
        return std::nullopt;
    }

    // The item types libheif makes images of.
    bool isImageItem(std::uint32_t id) const
    {
        // Looked up with find so that asking about an unknown id does not create an item.
        const auto found = m_items.find(id);
        if (found == m_items.end())
            return false;
        const std::uint32_t type = found->second.type;
        return type == fourCC("hvc1") || type == fourCC("av01") || type == fourCC("grid") || type == fourCC("iovl") ||
               type == fourCC("iden");
    }

    // Checks image `id` and everything its decode decodes with it.
    std::optional<Error> checkImage(std::uint32_t id, int depth)
    {
        // The primary image is at depth 0, so depth 4 is still accepted and 5 refused. Auxiliary
        // links count as steps too.
        if (depth > kMaximumDerivationDepth)
            return corrupt("images are derived from each other too deeply");
        // An image already visited is not checked again. This ends reference cycles and keeps an
        // image shared by many parents from being walked repeatedly.
        if (!m_checked.insert(id).second)
            return std::nullopt;
        const auto found = m_items.find(id);
        if (found == m_items.end())
            return std::nullopt; // libheif reports the unknown item
        const Item& it = found->second;
        const bool grid = it.type == fourCC("grid");
        const bool overlay = it.type == fourCC("iovl");
        const bool identity = it.type == fourCC("iden");
        // libheif looks a derived image's parts up among the images it knows and asserts that
        // it finds them: a part that is missing or not an image stopped the whole application.
        if (grid || overlay || identity)
            if (const auto parts = m_derivedFrom.find(id); parts != m_derivedFrom.end())
                for (std::uint32_t part : parts->second)
                    if (!isImageItem(part))
                        return corrupt("derived image " + std::to_string(id) + " is made of item " +
                                       std::to_string(part) + ", which is not an image");
        // An identity image has no canvas description of its own to read; its sources carry the
        // sizes, so they are checked in its place.
        if (identity) {
            const auto parts = m_derivedFrom.find(id);
            if (parts != m_derivedFrom.end())
                for (std::uint32_t part : parts->second)
                    if (auto error = checkImage(part, depth + 1))
                        return error;
        }
        if (grid || overlay) {
            // The canvas size is in the item's own data: a grid's after four bytes, an overlay's
            // after its four fill values.
            const std::size_t skip = grid ? 4 : 4 + 8;
            // The second byte holds flags, and its lowest bit says whether width and height take
            // 32 bits or 16.
            auto head = itemBytes(it, 2);
            if (!head)
                return corrupt("derived image " + std::to_string(id) + " has no description");
            const bool wide = ((*head)[1] & 1) != 0;
            // A grid needs 8 bytes in all, or 12 with wide fields; an overlay needs 16 or 20.
            auto description = itemBytes(it, skip + (wide ? 8 : 4));
            if (!description)
                return corrupt("derived image " + std::to_string(id) + " has a truncated description");
            // Reads from the joined copy, as the item's bytes need not be contiguous in the file.
            Cursor cursor(description->data(), skip, description->size());
            const std::uint64_t width = wide ? cursor.u32() : cursor.u16();
            const std::uint64_t height = wide ? cursor.u32() : cursor.u16();
            if (auto error = checkArea(id, width, height, grid ? "grid" : "overlay"))
                return error;
            const auto parts = m_derivedFrom.find(id);
            if (parts != m_derivedFrom.end()) {
                // Tiles are decoded a few at a time into the canvas: the canvas and that many
                // of the largest tile are in memory together.
                std::uint64_t largestTile = 0;
                // Parts are checked as images in their own right before their sizes enter the sum;
                // a part without a size adds nothing to it.
                for (std::uint32_t part : parts->second) {
                    if (auto error = checkImage(part, depth + 1))
                        return error;
                    const auto tile = m_items.find(part);
                    if (tile != m_items.end() && tile->second.size)
                        largestTile = std::max<std::uint64_t>(
                            largestTile, std::uint64_t(tile->second.size->first) * tile->second.size->second);
                }
                // A canvas of 4000 x 3000 is 12,000,000 pixels. With tiles of 512 x 512, another
                // 262,144 are added for each tile decoded at once, and the total is multiplied by
                // the working bytes a pixel.
                if ((width * height + largestTile * HeifStructureCheck::kTilesDecodedAtOnce) *
                        HeifStructureCheck::kWorkingBytesPerPixel >
                    m_budget)
                    return tooLarge("grid " + std::to_string(id) + " and its tiles need more memory than the budget allows");
            }
        } else if (it.located || it.size) {
            // An image with data but no stated size is refused, since its cost cannot be worked
            // out beforehand.
            if (!it.size)
                return corrupt("image " + std::to_string(id) + " does not say its size");
            if (auto error = checkArea(id, it.size->first, it.size->second, "image"))
                return error;
        }
        // Auxiliary images, such as an alpha plane, can be decoded along with the main one, so
        // they must pass the same tests.
        const auto auxiliaries = m_auxiliaryOf.find(id);
        if (auxiliaries != m_auxiliaryOf.end())
            for (std::uint32_t auxiliary : auxiliaries->second)
                if (auto error = checkImage(auxiliary, depth + 1))
                    return error;
        return std::nullopt;
    }

    // Borrowed from the caller and not copied, so it has to outlive this object.
    const std::uint8_t* m_bytes;
    std::size_t m_length;
    std::size_t m_budget;
    std::size_t m_boxCount = 0;
    std::optional<Box> m_itemData;
    std::optional<std::uint32_t> m_primary;
    std::map<std::uint32_t, Item> m_items;
    // Keyed by the derived image, with its parts in file order.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_derivedFrom;
    // Keyed by the main image, listing the items that are auxiliary to it.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_auxiliaryOf;
    std::set<std::uint32_t> m_checked;
};

} // namespace

// An empty result lets the decode go on. It does not mean that the file is valid, because some
// omissions are left for libheif to report.
std::optional<Error> HeifStructureCheck::check(const std::uint8_t* bytes, std::size_t length, std::size_t memoryBudget)
{
    if (bytes == nullptr)
        return corrupt("no data");
    return Check(bytes, length, memoryBudget).run();
}

} // namespace platform
