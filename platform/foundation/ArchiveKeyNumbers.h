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

    // The number of this text (numbered now when it is new), or kUnnumbered.
    std::uint32_t numberOfText(std::string_view text);
    // The number of the text of string object `index`, kNotText for any other object, or
    // kUnnumbered.
    std::uint32_t numberOfObject(const BinaryPropertyListView& view, std::uint32_t index);
    // Equal texts, compared a word at a time: keys are short, and a call into the C library
    // cost more than comparing them.
    static bool sameText(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        std::size_t i = 0;
        for (; i + 8 <= a.size(); i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y)
                return false;
        }
        for (; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // Numbers run from 1 to below this.
    std::uint32_t limit() const { return static_cast<std::uint32_t>(m_texts.size() + 1); }

private:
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
    // lies, and trusted only while the text there is still the numbered one.
    struct Place
    {
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint32_t number = 0;
    };
    std::vector<Place> m_places = std::vector<Place>(256);

    std::vector<std::string> m_texts;  // by number - 1
    std::vector<TextSlot> m_textSlots; // open addressing by hash of the text
    std::vector<ObjectSlot> m_objectSlots; // open addressing by object index
    std::size_t m_objects = 0;
};

} // namespace platform
