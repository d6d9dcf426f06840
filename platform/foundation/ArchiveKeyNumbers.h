#pragma once

// Numbers the key texts of a keyed archive being read, so that finding a key compares numbers
// instead of text. Two key objects, or a key object and a text asked for, get the same number
// exactly when their texts (as BinaryPropertyListView::text reads them) are equal.
//
// An archive we wrote holds each key's string object once, shared by every dictionary that
// uses it, so a document of a hundred thousand objects has only a few hundred key objects to
// number. Numbers are remembered per key object; a file that repeats its key strings (or a
// hostile one that makes up many) fills the table, and what does not fit answers kUnnumbered:
// the caller then compares the text as it would without the table. The table never grows past
// its limits, whatever the file holds.

#include "platform/foundation/BinaryPropertyListView.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ArchiveKeyNumbers
{
public:
    static constexpr std::uint32_t kNotText = 0;             // the object is not a string
    static constexpr std::uint32_t kUnnumbered = 0xFFFFFFFFu; // the table is full
    static constexpr std::size_t kMaximumTexts = 4096;
    static constexpr std::size_t kMaximumObjects = 8192;
    static constexpr std::size_t kMaximumTextLength = 256;

    // The number of this text (numbered now when it is new), or kUnnumbered. Asked for every
    // key a reader reads, so a text asked for before is answered inline.
    std::uint32_t numberOfText(std::string_view text)
    {
        Place* set = placesOf(text.data());
        for (int way = 0; way < kPlaceWays; ++way)
            if (isPlaceOf(set[way], text))
                return set[way].number;
        return numberOfTextNotPlaced(text, set);
    }
    // The number of the text of string object `index`, kNotText for any other object, or
    // kUnnumbered.
    std::uint32_t numberOfObject(const BinaryPropertyListView& view, std::uint32_t index);
    // Equal texts, compared a word at a time: keys are short, and a call into the C library
    // cost more than comparing them. The last word is read where it ends, overlapping the one
    // before, so that no text ends in a loop over its last bytes.
    static bool sameText(std::string_view a, std::string_view b)
    {
        const std::size_t size = a.size();
        if (size != b.size())
            return false;
        if (size >= 8) {
            for (std::size_t i = 0; i + 8 < size; i += 8)
                if (word<std::uint64_t>(a, i) != word<std::uint64_t>(b, i))
                    return false;
            return word<std::uint64_t>(a, size - 8) == word<std::uint64_t>(b, size - 8);
        }
        if (size >= 4)
            return word<std::uint32_t>(a, 0) == word<std::uint32_t>(b, 0) &&
                   word<std::uint32_t>(a, size - 4) == word<std::uint32_t>(b, size - 4);
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // Numbers run from 1 to below this.
    std::uint32_t limit() const { return static_cast<std::uint32_t>(m_texts.size() + 1); }

private:
    template <class Word> static Word word(std::string_view text, std::size_t at)
    {
        Word w;
        std::memcpy(&w, text.data() + at, sizeof w);
        return w;
    }

    struct TextSlot
    {
        std::uint64_t hash = 0;
        std::uint32_t number = 0; // 0: empty
    };
    struct ObjectSlot
    {
        std::uint32_t index = 0;
        std::uint32_t number = 0; // 0: empty (kNotText is kept as kNotTextMark)
    };
    static constexpr std::uint32_t kNotTextMark = 0xFFFFFFFEu;

    std::uint32_t findText(std::string_view text, std::uint64_t hash) const;

    // Texts asked for are nearly always literals: the answer is remembered by where the text
    // lies, and trusted only while the text there is still the numbered one. A reader asks
    // for a few hundred keys; with fewer places, keys that shared one kept pushing each other
    // out. Only numbered texts are placed, so a size fits 32 bits.
    struct Place
    {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t number = 0;
    };
    // Places come in sets of two, newest first: two keys an object reads in turn whose places
    // fell in one set kept taking it from each other.
    static constexpr int kPlaceBits = 10;
    static constexpr int kPlaceWays = 2;
    std::vector<Place> m_places = std::vector<Place>(std::size_t(1) << kPlaceBits);
    Place* placesOf(const char* data)
    {
        constexpr int setBits = kPlaceBits - 1;
        const auto set = (reinterpret_cast<std::uintptr_t>(data) * 0x9E3779B97F4A7C15ull) >> (64 - setBits);
        return m_places.data() + set * kPlaceWays;
    }
    bool isPlaceOf(const Place& place, std::string_view text) const
    {
        return place.data == text.data() && place.size == text.size() && place.number != 0 &&
               sameText(m_texts[place.number - 1], text);
    }
    std::uint32_t numberOfTextNotPlaced(std::string_view text, Place* set);

    std::vector<std::string> m_texts;  // by number - 1
    std::vector<TextSlot> m_textSlots; // open addressing by hash of the text
    std::vector<ObjectSlot> m_objectSlots; // open addressing by object index
    std::size_t m_objects = 0;
};

} // namespace platform
