/*
 * Decodes one buffer twice and walks both results in step, returning at the first difference with
 * a text that names the object's index where there is one. The checks run from coarse to fine:
 * acceptance, error text, object count and root, then type and contents. That order matters, since
 * each check makes the accesses after it valid. The buffer must stay alive and unchanged until the
 * function returns, because the view reads from it in place.
 */
#pragma once

// Reads bytes with both property list readers -- the in-place view and the table of decoded
// objects -- and answers what differs: whether they accept the bytes, and every object's type
// and contents. Empty when they agree. Used by the tests and the fuzz target.

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BinaryPropertyListView.h"

#include <bit>
#include <cstdint>
#include <string>

namespace foundationtest {

inline std::string propertyListReadersDisagree(const std::uint8_t* bytes, std::size_t size)
{
    using T = platform::PropertyListObject::Type;
    const auto table = platform::BinaryPropertyList::read(bytes, size);
    const auto view = platform::BinaryPropertyListView::open(bytes, size);
    if (bool(table) != bool(view))
        return table ? "only the table reader accepts the bytes" : "only the view accepts the bytes";
    // Both readers succeeded or both failed by now, so testing the table alone is enough, and
    // view.error() is there to be read.
    if (!table)
        return table.error().localizedDescription == view.error().localizedDescription
                   ? std::string()
                   : "the readers give different reasons: " + table.error().localizedDescription + " / " +
                         view.error().localizedDescription;
    // The loop below takes its indices from the table and uses them on the view, so the counts
    // have to match first.
    if (table->objects.size() != view->count() || table->root != view->root())
        return "different object counts or roots";
    for (std::uint32_t i = 0; i < table->objects.size(); ++i) {
        const auto& o = table->objects[i];
        const std::string where = "object " + std::to_string(i) + ": ";
        // The switch picks the view's accessor by the table's type, so the types must agree before
        // any contents are read.
        if (view->type(i) != o.type)
            return where + "different types";
        switch (o.type) {
        case T::Boolean:
            if (view->boolean(i) != o.boolean)
                return where + "different booleans";
            break;
        case T::Integer:
        case T::Uid:
            // Uid shares the integer field, but wideInteger is compared for Integer objects only.
            if (view->integer(i) != o.integer || (o.type == T::Integer && view->wideInteger(i) != o.wideInteger))
                return where + "different integers";
            break;
        case T::Real32:
        case T::Real64:
        case T::Date:
            // Compares bit patterns, because == would call a NaN different from itself and would
            // let 0.0 pass for -0.0.
            if (std::bit_cast<std::uint64_t>(view->real(i)) != std::bit_cast<std::uint64_t>(o.real))
                return where + "different reals";
            break;
        case T::Data:
            // Copies the view's byte range into a ValueData, so one comparison covers both length
            // and contents.
            if (platform::ValueData(view->dataBytes(i), view->dataBytes(i) + view->dataLength(i)) != o.data)
                return where + "different bytes";
            break;
        case T::String:
            // Also asks textEquals(), so that the view's own comparison is checked against the
            // table's text and not just the string it returns.
            if (view->text(i) != o.text || !view->textEquals(i, o.text))
                return where + "different text";
            break;
        case T::Array:
        case T::Dictionary: {
            const auto refs = view->references(i);
            if (refs.size() != o.references.size())
                return where + "different reference counts";
            // The sizes are equal here, so k is in range for both lists. The list from
            // references() and the single lookup by reference() are each held against the table,
            // position by position, so order counts.
            for (std::size_t k = 0; k < refs.size(); ++k)
                if (refs[k] != o.references[k] || view->reference(i, k) != o.references[k])
                    return where + "different references";
            break;
        }
        }
    }
    return {};
}

} // namespace foundationtest
