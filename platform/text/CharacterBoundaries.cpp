#include "platform/text/CharacterBoundaries.h"

#include "platform/foundation/ThreadKept.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// ICU break iterators are expensive to make and not thread-safe: one per thread. The iterator
// keeps a reference to the string it was given, so the string lives as long as the session.
icu::BreakIterator* sharedIterator()
{
    struct Kept {
        std::unique_ptr<icu::BreakIterator> it = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            return U_SUCCESS(status) ? std::move(b) : nullptr;
        }();
    };
    return platform::ThreadKept<Kept>::mine().it.get();
}

// One use of the iterator over a text.
class Session {
public:
    explicit Session(const std::u16string& text)
        : m_string(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size())),
          m_iterator(sharedIterator())
    {
        if (m_iterator)
            m_iterator->setText(m_string);
    }
    ~Session()
    {
        // Leave no reference to this string behind.
        if (m_iterator)
            m_iterator->setText(icu::UnicodeString());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    icu::BreakIterator* iterator() const { return m_iterator; }

private:
    icu::UnicodeString m_string;
    icu::BreakIterator* m_iterator;
};

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::size_t previousCharacterBoundary(const std::u16string& text, std::size_t index)
{
    index = std::min(index, text.size());
    if (index == 0)
        return 0;
    Session session(text);
    if (icu::BreakIterator* it = session.iterator()) {
        int32_t from = static_cast<int32_t>(index);
        // Inside a cluster: its start, found back from the cluster's end.
        if (!it->isBoundary(from)) {
            from = it->following(from);
            if (from == icu::BreakIterator::DONE)
                from = static_cast<int32_t>(text.size());
        }
        const int32_t b = it->preceding(from);
        return b == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(b);
    }
    // Without ICU data: at least keep surrogate pairs whole.
    std::size_t i = index - 1;
    if (i > 0 && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1]))
        --i;
    return i;
}

std::size_t nextCharacterBoundary(const std::u16string& text, std::size_t index)
{
    if (index >= text.size())
        return text.size();
    Session session(text);
    if (icu::BreakIterator* it = session.iterator()) {
        const int32_t b = it->following(static_cast<int32_t>(index));
        return b == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(b);
    }
    std::size_t i = index + 1;
    if (i < text.size() && isHighSurrogate(text[index]) && isLowSurrogate(text[i]))
        ++i;
    return i;
}

bool isCharacterBoundary(const std::u16string& text, std::size_t index)
{
    if (index == 0 || index == text.size())
        return true;
    if (index > text.size())
        return false;
    Session session(text);
    if (icu::BreakIterator* it = session.iterator())
        return it->isBoundary(static_cast<int32_t>(index));
    return !(isLowSurrogate(text[index]) && isHighSurrogate(text[index - 1]));
}

} // namespace platform
