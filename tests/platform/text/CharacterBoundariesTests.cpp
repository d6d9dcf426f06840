/*
 * Runs one table of UTF-16 strings through the three boundary functions, so that stepping back,
 * stepping forward and testing an index all agree on what counts as one character.
 */
#include "platform/text/CharacterBoundaries.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterBoundaries, ClustersAreSteppedOverWhole)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::size_t index, previous, next;
        bool boundary;
    };
    // Indices count UTF-16 units: the joined family takes 2 + 1 + 2 = 5, so stepping back from 5
    // lands on 0. Index 9 in a text of 2 units is clamped: back gives 1, forward gives 2.
    const Case cases[] = {
        {"plain letters", u"abc", 1, 0, 2, true},
        {"inside a surrogate pair", u"a\U0001F600b", 2, 1, 3, false},
        {"after a surrogate pair", u"a\U0001F600b", 3, 1, 4, true},
        {"a letter and its mark", u"xe\u0301y", 2, 1, 3, false},
        {"a flag of two regional indicators", u"\U0001F1E9\U0001F1EA!", 2, 0, 4, false},
        {"a joined family", u"\U0001F468\u200D\U0001F469.", 5, 0, 6, true},
        {"the start", u"ab", 0, 0, 1, true},
        {"the end", u"ab", 2, 1, 2, true},
        {"beyond the end", u"ab", 9, 1, 2, false},
        {"empty text", u"", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::previousCharacterBoundary(c.text, c.index), c.previous);
        EXPECT_EQ(platform::nextCharacterBoundary(c.text, c.index), c.next);
        EXPECT_EQ(platform::isCharacterBoundary(c.text, c.index), c.boundary);
    }
}

} // namespace
