#include "core/vectorize/MNMaskHistory.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cstring>

namespace {

// The form: a header byte h, then either h + 1 literal bytes (h < 128) or one byte repeated
// h - 125 times (h >= 128, runs of 3 ... 130). Pieces of the form simply follow one another,
// so parts of a mask can be packed apart and joined.
std::vector<std::uint8_t> packed(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<std::uint8_t> out;
    out.reserve(count / 64 + 16);
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < 130 && bytes[i + run] == bytes[i])
            ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(run + 125));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        // A literal stretch up to the next run of three.
        std::size_t end = i;
        while (end < count && end - i < 128) {
            if (end + 2 < count && bytes[end] == bytes[end + 1] && bytes[end] == bytes[end + 2])
                break;
            ++end;
        }
        out.push_back(static_cast<std::uint8_t>(end - i - 1));
        out.insert(out.end(), bytes + i, bytes + end);
        i = end;
    }
    return out;
}

constexpr std::size_t kPieceLength = std::size_t(1) << 20;

} // namespace

// Large masks are packed in pieces on the pool: recording a step of a large mask is part of
// every edit.
std::vector<std::uint8_t> MNMaskHistory::compress(const std::uint8_t* bytes, std::size_t count)
{
    if (count <= kPieceLength) {
        auto out = packed(bytes, count);
        out.shrink_to_fit();
        return out;
    }
    const std::size_t pieces = (count + kPieceLength - 1) / kPieceLength;
    std::vector<std::vector<std::uint8_t>> parts(pieces);
    platform::Dispatch::apply(pieces, [&](std::size_t i) {
        const std::size_t start = i * kPieceLength;
        parts[i] = packed(bytes + start, std::min(kPieceLength, count - start));
    });
    std::size_t total = 0;
    for (const auto& part : parts)
        total += part.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

bool MNMaskHistory::decompress(const std::vector<std::uint8_t>& packed, std::uint8_t* out, std::size_t count)
{
    std::size_t written = 0, i = 0;
    while (i < packed.size()) {
        const std::uint8_t header = packed[i++];
        if (header < 128) {
            const std::size_t length = std::size_t(header) + 1;
            if (i + length > packed.size() || written + length > count)
                return false;
            std::memcpy(out + written, packed.data() + i, length);
            i += length;
            written += length;
        } else {
            const std::size_t length = std::size_t(header) - 125;
            if (i >= packed.size() || written + length > count)
                return false;
            std::memset(out + written, packed[i++], length);
            written += length;
        }
    }
    return written == count;
}

void MNMaskHistory::pushUndo(const std::uint8_t* bytes, std::size_t count)
{
    m_undo.push_back(compress(bytes, count));
    m_bytesHeld += m_undo.back().size();
    enforceBudget();
}

void MNMaskHistory::pushRedo(const std::uint8_t* bytes, std::size_t count)
{
    m_redo.push_back(compress(bytes, count));
    m_bytesHeld += m_redo.back().size();
    enforceBudget();
}

bool MNMaskHistory::pop(std::deque<std::vector<std::uint8_t>>& stack, std::size_t& held, std::uint8_t* out, std::size_t count)
{
    if (stack.empty())
        return false;
    const bool restored = decompress(stack.back(), out, count);
    held -= stack.back().size();
    stack.pop_back();
    return restored;
}

bool MNMaskHistory::popUndoInto(std::uint8_t* out, std::size_t count)
{
    return pop(m_undo, m_bytesHeld, out, count);
}

bool MNMaskHistory::popRedoInto(std::uint8_t* out, std::size_t count)
{
    return pop(m_redo, m_bytesHeld, out, count);
}

void MNMaskHistory::discardLastUndo()
{
    if (m_undo.empty())
        return;
    m_bytesHeld -= m_undo.back().size();
    m_undo.pop_back();
}

void MNMaskHistory::clearRedo()
{
    for (const auto& step : m_redo)
        m_bytesHeld -= step.size();
    m_redo.clear();
}

void MNMaskHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_bytesHeld = 0;
}

void MNMaskHistory::setBudgetInBytes(std::size_t budget)
{
    m_budget = budget;
    enforceBudget();
}

// The newest copy always stays, so the last change can be undone even when it alone passes the
// budget.
void MNMaskHistory::enforceBudget()
{
    while (m_bytesHeld > m_budget && m_undo.size() + m_redo.size() > 1) {
        auto& stack = m_undo.size() > (m_redo.empty() ? 1u : 0u) ? m_undo : m_redo;
        m_bytesHeld -= stack.front().size();
        stack.pop_front();
    }
}
