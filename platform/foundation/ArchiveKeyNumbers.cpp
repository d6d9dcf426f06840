/*
 * Numbers key texts through two open-addressing tables, one probed by text hash and one by object
 * index. An object met for the first time has its text read and numbered through the text table,
 * and the answer is kept under its index so that a later ask reads no text. Both tables have
 * power-of-two sizes and stay at most half full, so a probe always reaches an empty slot and ends.
 * Entries are not removed, so a number once given stays valid.
 */
#include "platform/foundation/ArchiveKeyNumbers.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {

std::uint64_t hashOfText(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// The high half of the product mixes in all bits of the index, so neighbouring indexes land far
// apart: index 1 gives 0x9E3779B9, slot 441 of 512.
std::size_t hashOfIndex(std::uint32_t index)
{
    std::uint64_t v = index;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(v >> 32);
}

} // namespace

std::uint32_t ArchiveKeyNumbers::findText(std::string_view text, std::uint64_t hash) const
{
    // With no slots the mask would wrap around to its largest value and the probe would read
    // outside the table.
    if (m_textSlots.empty())
        return 0;
    const std::size_t mask = m_textSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const TextSlot& slot = m_textSlots[i];
        if (slot.number == 0)
            return 0;
        // Different texts can share a hash, so the text decides; the hash only spares most
        // comparisons.
        if (slot.hash == hash && sameText(m_texts[slot.number - 1], text))
            return slot.number;
    }
}

std::uint32_t ArchiveKeyNumbers::numberOfTextNotPlaced(std::string_view text, Place* set)
{
    const std::uint64_t hash = hashOfText(text);
    if (const std::uint32_t known = findText(text, hash)) {
        // The newer place moves back and the older one drops out. A text numbered for the first
        // time is not placed until it is asked for again.
        std::copy_backward(set, set + kPlaceWays - 1, set + kPlaceWays);
        set[0] = Place{text.data(), static_cast<std::uint32_t>(text.size()), known};
        return known;
    }
    // Checked after the lookup, so a full table still answers for the texts it holds.
    if (m_texts.size() >= kMaximumTexts || text.size() > kMaximumTextLength)
        return kUnnumbered;
    // 256 slots take 128 texts; the 129th needs 258 and doubles the table.
    if ((m_texts.size() + 1) * 2 > m_textSlots.size()) {
        std::vector<TextSlot> old = std::move(m_textSlots);
        m_textSlots.assign(std::max<std::size_t>(256, old.size() * 2), TextSlot{});
        const std::size_t mask = m_textSlots.size() - 1;
        for (const TextSlot& slot : old) {
            if (slot.number == 0)
                continue;
            // The mask has changed, so each entry is probed anew from its stored hash.
            std::size_t i = slot.hash & mask;
            while (m_textSlots[i].number != 0)
                i = (i + 1) & mask;
            m_textSlots[i] = slot;
        }
    }
    m_texts.emplace_back(text);
    const auto number = static_cast<std::uint32_t>(m_texts.size());
    const std::size_t mask = m_textSlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_textSlots[i].number != 0)
        i = (i + 1) & mask;
    m_textSlots[i] = TextSlot{hash, number};
    return number;
}

std::uint32_t ArchiveKeyNumbers::numberOfObject(const BinaryPropertyListView& view, std::uint32_t index)
{
    if (!m_objectSlots.empty()) {
        const std::size_t mask = m_objectSlots.size() - 1;
        for (std::size_t i = hashOfIndex(index) & mask;; i = (i + 1) & mask) {
            const ObjectSlot& slot = m_objectSlots[i];
            if (slot.number == 0)
                break;
            if (slot.index == index)
                return slot.number == kNotTextMark ? kNotText : slot.number;
        }
    }
    std::uint32_t number = kNotText;
    if (view.type(index) == BinaryPropertyListView::Type::String) {
        if (auto plain = view.plainText(index))
            number = numberOfText(*plain);
        else
            number = numberOfText(view.text(index));
    }
    // Past the limit the number is still right, but the object's text is read again at each ask.
    if (m_objects >= kMaximumObjects || number == kUnnumbered)
        return number;
    if ((m_objects + 1) * 2 > m_objectSlots.size()) {
        std::vector<ObjectSlot> old = std::move(m_objectSlots);
        m_objectSlots.assign(std::max<std::size_t>(512, old.size() * 2), ObjectSlot{});
        const std::size_t mask = m_objectSlots.size() - 1;
        for (const ObjectSlot& slot : old) {
            if (slot.number == 0)
                continue;
            std::size_t i = hashOfIndex(slot.index) & mask;
            while (m_objectSlots[i].number != 0)
                i = (i + 1) & mask;
            m_objectSlots[i] = slot;
        }
    }
    const std::size_t mask = m_objectSlots.size() - 1;
    std::size_t i = hashOfIndex(index) & mask;
    while (m_objectSlots[i].number != 0)
        i = (i + 1) & mask;
    m_objectSlots[i] = ObjectSlot{index, number == kNotText ? kNotTextMark : number};
    ++m_objects;
    return number;
}

} // namespace platform
